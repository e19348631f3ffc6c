#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

class ZunaFont;

// The values of a new PagePref, in the order the record's constructor stores
// them.
struct PagePrefValues {
    int32_t pageHeight;
    int32_t pageWidth;
    ZunaFont* instrumentNameFont;
    int32_t instrumentNameGap;
    int32_t meterNoteGap;
    int32_t noteBarlineGap;
    int32_t reserved48;
    int32_t barlineClefGap;
    int32_t clefKeyGap;
    int32_t keyMeterGap;
    int16_t namePlacement;
    int16_t namePages;
    uint8_t shiftFirstSystem;
};

#pragma pack(push, 2)

// The page preferences of a document: the page size, the instrument-name font,
// gap and placement, and the horizontal gaps at the start of a measure and
// around its notes. Apply sets the class-wide page size of Document and the
// layout gaps (PageLayoutSettings); the name font and gap are read from the
// record by their users. Record of 70 bytes.
class PagePref : public ClassPreferences {
    PERSISTENT_OBJECT(PagePref);

public:
    explicit PagePref(const PagePrefValues& values);
    explicit PagePref(RestoreTag tag) : ClassPreferences(tag) {}
    // The font reference is dropped, not given back.
    ~PagePref() override { ClearPointer(this, _instrumentNameFont); }

    // The values of a new document, with its instrument-name font ("Courier
    // New", 189).
    static PagePrefValues NewDocumentValues(ZunaFont* instrumentNameFont);

    void Apply() override;
    // The largest page height or width a document holds: the custom sizes
    // entered in the page dialogs and the sizes a load brings are bounded by
    // it, so that page coordinates and their sums stay well inside 32 bits.
    static constexpr int32_t kMostPageSize = 160000;
    // The bounded fields: a page at least one unit and at most kMostPageSize
    // high and wide.
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetInstrumentNameFont() const { return _instrumentNameFont; }
    void SetInstrumentNameFont(ZunaFont* font) { StoreFont(PACKED_FIELD(_instrumentNameFont), font); }
    int32_t GetPageHeight() const { return _pageHeight; }
    void SetPageHeight(int32_t height) { Store(PACKED_FIELD(_pageHeight), height); }
    int32_t GetPageWidth() const { return _pageWidth; }
    void SetPageWidth(int32_t width) { Store(PACKED_FIELD(_pageWidth), width); }
    int32_t GetInstrumentNameGap() const { return _instrumentNameGap; }
    void SetInstrumentNameGap(int32_t gap) { Store(PACKED_FIELD(_instrumentNameGap), gap); }
    int32_t GetMeterNoteGap() const { return _meterNoteGap; }
    void SetMeterNoteGap(int32_t gap) { Store(PACKED_FIELD(_meterNoteGap), gap); }
    int32_t GetNoteBarlineGap() const { return _noteBarlineGap; }
    void SetNoteBarlineGap(int32_t gap) { Store(PACKED_FIELD(_noteBarlineGap), gap); }
    // Read only by the part extraction, which copies it.
    int32_t GetReserved48() const { return _reserved48; }
    int32_t GetBarlineClefGap() const { return _barlineClefGap; }
    void SetBarlineClefGap(int32_t gap) { Store(PACKED_FIELD(_barlineClefGap), gap); }
    int32_t GetClefKeyGap() const { return _clefKeyGap; }
    void SetClefKeyGap(int32_t gap) { Store(PACKED_FIELD(_clefKeyGap), gap); }
    int32_t GetKeyMeterGap() const { return _keyMeterGap; }
    void SetKeyMeterGap(int32_t gap) { Store(PACKED_FIELD(_keyMeterGap), gap); }
    int16_t GetNamePlacement() const { return _namePlacement; }
    void SetNamePlacement(int32_t placement) { Store(PACKED_FIELD(_namePlacement), placement); }
    int16_t GetNamePages() const { return _namePages; }
    void SetNamePages(int32_t pages) { Store(PACKED_FIELD(_namePages), pages); }
    uint8_t GetShiftFirstSystem() const { return _shiftFirstSystem; }
    void SetShiftFirstSystem(int32_t shift) { Store(PACKED_FIELD(_shiftFirstSystem), shift); }

private:
    ZunaFont* _instrumentNameFont; // 24
    int32_t _pageHeight;           // 28
    int32_t _pageWidth;            // 32
    int32_t _instrumentNameGap;    // 36: name to staff
    int32_t _meterNoteGap;         // 40: time signature to first note
    int32_t _noteBarlineGap;       // 44: last note to barline
    int32_t _reserved48;           // 48: no setter
    int32_t _barlineClefGap;       // 52
    int32_t _clefKeyGap;           // 56
    int32_t _keyMeterGap;          // 60
    int16_t _namePlacement;        // 64: 1 every system, 2 first system only
    int16_t _namePages;            // 66: 1 all, 2 odd, 3 even, 4 first page only
    uint8_t _shiftFirstSystem;     // 68
    uint8_t _reserved69;           // 69
};

#pragma pack(pop)

template <> struct RecordLayout<PagePref> {
    static_assert(sizeof(PagePref) == 70);
    static_assert(offsetof(PagePref, _instrumentNameFont) == 24 && offsetof(PagePref, _pageHeight) == 28 &&
                  offsetof(PagePref, _pageWidth) == 32 && offsetof(PagePref, _instrumentNameGap) == 36 &&
                  offsetof(PagePref, _meterNoteGap) == 40 && offsetof(PagePref, _noteBarlineGap) == 44 &&
                  offsetof(PagePref, _reserved48) == 48 && offsetof(PagePref, _barlineClefGap) == 52 &&
                  offsetof(PagePref, _clefKeyGap) == 56 && offsetof(PagePref, _keyMeterGap) == 60 &&
                  offsetof(PagePref, _namePlacement) == 64 && offsetof(PagePref, _namePages) == 66 &&
                  offsetof(PagePref, _shiftFirstSystem) == 68 && offsetof(PagePref, _reserved69) == 69);
};
