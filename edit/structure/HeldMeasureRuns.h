#pragma once

#include <cstdint>

class Document;
class Measure;

// A key, a meter and a tempo hold from the measure that sets them until the
// next measure that sets another. A command that sets one of them over a run
// of measures (the key signature, time signature and tempo dialogs) puts the
// value in force after its run back at the measure after it and removes the
// changes inside it: a run that stops short of the next change leaves the old
// value coming back, one that passes it wipes the change out. Such a
// command's run, when the user names none, is the one the value in force
// holds over.
enum class HeldValue : uint8_t {
    kNone,  // a command that sets nothing held: its run is its first measure alone
    kKey,   // a key signature on some staff
    kMeter, // a time signature or another meter
    kTempo, // a tempo mark
};

// Whether the held value changes at the measure: what it shows differs from
// the measure before it. The score's first measure changes nothing.
bool HeldValueChangesAt(Document* document, Measure* measure, HeldValue held);

// The last measure number of the run that starts at the measure numbered
// `fromNumber`: the number before the next measure where the value changes,
// the score's last measure number when none follows. With kNone, fromNumber.
int32_t HeldRunEnd(Document* document, int32_t fromNumber, HeldValue held);
