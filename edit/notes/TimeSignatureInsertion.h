#pragma once

#include <cstdint>
#include <string>

class Document;
class GraphicPort;
class Measure;
class TimeSignature;
class WindowSheet;

// The meter of a range of measures, kept twice: as numbers in every measure
// of the range (beats, beat unit, meter style) and as time-signature glyphs
// on every staff of the measure where the meter changes. Setting a meter
// writes the numbers, removes the glyphs inside the range, puts the new glyph
// on the range's first measure unless the meter in force before it is the
// same, and repairs the measure after the range so that the meter in force
// there stays what it was. Every time signature holds one reference to its
// glyph: a removed or replaced glyph is given back. The functions change the
// model inside the caller's edit step and draw nothing (removed signatures
// leave the sheet with their cells marked for repainting); the caller redraws
// the window. A null sheet means that no window shows the score.

// Where the numbers of a meter come from.
enum class MeterSource : uint8_t {
    kDefault = 0, // the new-document wizard's common time
    kPreset = 1,  // the numerator and denominator with the preset kind
    kCustom = 2,  // the custom numerator, its two summands and the custom denominator
};

// The preset kinds that name common and cut time; every other kind is numeric.
constexpr uint8_t kCommonTimeKind = 6;
constexpr uint8_t kCutTimeKind = 7;
// The meter styles a measure stores.
constexpr uint8_t kCommonTimeStyle = 0;
constexpr uint8_t kCutTimeStyle = 1;
constexpr uint8_t kNumericStyle = 2;

// The glyph that a measure without any time signature before it is given
// after a range: common time in the standard font.
inline constexpr const char* kDefaultTimeSignatureGlyph = "tsC 0 su 189*Brunatelo";

// Whether a meter can be stored and drawn: a numerator of at least 1, a
// denominator that is a power of two from 1 to 128, and (for a custom meter)
// summands of 0 or more.
bool IsValidMeter(int32_t numerator, int32_t denominator, int32_t summand1, int32_t summand2);

// Sets the meter of the measures numbered fromNumber..toNumber (fromNumber
// not after toNumber). With the custom source, the custom numerator and
// denominator replace the preset ones and the summands enter the glyph's
// name; with any other source the summands play no part. Refuses (false,
// nothing changed) a meter that IsValidMeter rejects, a reversed range and a
// number that no measure carries.
bool InsertTimeSignature(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                         int16_t toNumber, int16_t numerator, int16_t denominator, uint8_t presetKind,
                         int16_t customNumerator, int16_t summand1, int16_t summand2,
                         int16_t customDenominator, uint8_t source);

// The meter style of the preset kind and source: numeric for a custom meter,
// else common time for kind 6, cut time for kind 7, numeric for the others.
uint8_t MeterStyleOf(uint8_t presetKind, uint8_t source);
// Writes beats, beat unit and meter style into every measure from the first
// to the last inclusive, in score order.
void SetMeasureMeters(Measure* fromMeasure, Measure* toMeasure, int16_t numerator, int16_t summand1,
                      int16_t summand2, int16_t denominator, uint8_t presetKind, uint8_t source);
// The glyph name of a meter under the published time-signature font, offsets
// and format; the summands count only when both are non-zero.
std::string TimeSignatureGlyphName(int32_t numerator, int32_t summand1, int32_t summand2, int32_t denominator,
                                   uint8_t meterStyle);

// The time signature in force when the measure begins, the measure itself
// left out: the first one found on the first staff of the measures before
// it, walking back; null at the first measure or when none has one.
TimeSignature* FindTimeSignatureBefore(Measure* measure);
// The last time signature of the range: walking back from the last measure
// to the first; null when the range has none.
TimeSignature* FindLastTimeSignatureInRange(Measure* fromMeasure, Measure* toMeasure);
// The measure after the given one in score order; null after the last.
Measure* NextMeasureAfter(Measure* measure);

// Takes every time signature off every staff of the measure: out of the
// sheet, its glyph given back, unlinked and deleted.
void RemoveTimeSignaturesOfMeasure(GraphicPort* port, WindowSheet* sheet, Document* document,
                                   Measure* measure);
void RemoveTimeSignaturesInRange(GraphicPort* port, WindowSheet* sheet, Document* document,
                                 Measure* fromMeasure, Measure* toMeasure);

// Gives the measure the named glyph on every staff: a staff that has time
// signatures has the glyph of its first one replaced; a staff without one
// gets a new one after its clef and key signature, on the staff's middle
// line, with the hide, placement and format of the time-signature preferences.
void PlaceTimeSignatureGlyphs(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                              const std::string& glyphName);
// Replaces the measure's time signatures with copies of the source's: the
// glyph of the same name, x 0, the middle line, the source's hide, placement
// and format.
void CopyTimeSignatureToMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                                TimeSignature* source);
// Replaces the measure's time signatures with common time on every staff:
// kDefaultTimeSignatureGlyph, x 0, the middle line, shown, on each staff, format 5.
void InsertDefaultTimeSignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure);
// Keeps the meter in force at the measure after a range as it was before the
// range took its new glyph: the range's last signature is copied there when
// the next measure has none, a signature at next that now repeats the new
// meter is removed, and with no signature in or after the range the one in
// force before it (or common time without one) is copied unless it is the new
// meter itself.
void RestoreTimeSignatureAfterRange(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* next,
                                    TimeSignature* before, TimeSignature* lastInRange, TimeSignature* atNext,
                                    const std::string& glyphName);
