#pragma once

#include <cstdint>

// How the objects of the interchange variant of the document file differ from
// their memory layout, and how its pointers name objects.
//
// An interchange object lacks the 4-byte virtual-table word at its start, and
// a few classes order their fields differently; ToNativeLayout moves the
// fields of an object read from such a file to their places in memory. Its
// pointers are (object number × 256 + distance in 16-bit words); for some
// pairs of holding class, field and named class the stored distance needs a
// correction, and some pointers are marked, which decides where a pointer at
// the start of a special object lands.
class InterchangeLayout {
public:
    // Class ids of the program whose layouts or pointers the variant treats apart.
    enum ClassId : int16_t {
        kDocument = 1,
        kPage = 2,
        kSystem = 3,
        kSimpleStaff = 5,
        kAllStaff = 6,
        kStaffCustom = 7,
        kStaffBot = 8,
        kMeasure = 10,
        kStringa = 11,
        kZunaFont = 12,
        kMeasureStaff = 15,
        kDocStaff = 16,
        kChordSymbol = 19,
        kNote = 21,
        kStem = 22,
        kCompositeSymbol = 23,
        kSimpleFont = 24,
        kFlag = 25,
        kPause = 26,
        kGrace = 29,
        kTime = 32,
        kMarkEndings = 42,
        kCoda = 44,
        kBeamMarker = 64,
        kTimeOn = 75,
        kTimeOff = 76,
        kTempo = 99,
        kMultiMeasure = 105,
        kCrossBeam = 107,
    };

    // The largest offset + 1 that the moves of a class reach: an object of the
    // class must be at least this large.
    static uint32_t BytesMoved(int16_t classId);
    // Moves the fields of an object of the class from the interchange layout to
    // the memory layout, in place. The object must have BytesMoved bytes.
    static void ToNativeLayout(int16_t classId, uint8_t* object, uint32_t size);

    struct Correction {
        int32_t delta; // added to the stored value, that is to the distance in words
        bool marked;
    };
    // The correction of a pointer held at a field offset (memory layout) of an
    // object of the holding class and naming an object of the named class.
    static Correction CorrectionFor(int16_t holdingClass, int32_t fieldOffset, int16_t namedClass);
};
