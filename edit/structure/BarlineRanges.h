#pragma once

#include <cstddef>
#include <cstdint>

class Document;
class Measure;
class StaticClaf;
class TimeSignature;

// Small services of the measure commands: barline kinds over a range of
// measure numbers, the glyph name of a time signature, and the time signature
// and system-start clef at the start of a measure.

// Every measure numbered from..to in every system gets the start (end)
// barline kind; the end (start) barline of the measure before (after) it in
// the same system is made to agree. Systems without measures are passed over.
// A null document fails with "doc", from > to with "from<=to".
void SetStartBarlines(Document* document, uint8_t kind, int16_t from, int16_t to);
void SetEndBarlines(Document* document, uint8_t kind, int16_t from, int16_t to);

// The glyph name of a time signature under the published time-signature
// font, offsets and format: the head by meter style (0 common time, 1 cut
// time, else the numbers), the font's face, the additive pair when both
// numbers are non-zero, the two offsets and the format word. At most
// size - 1 bytes are written, always terminated; the result is the full
// length of the name, so a result of size or more means it was cut.
size_t TimeSignatureGlyphKey(char* out, size_t size, int32_t numerator, int32_t firstAdded,
                             int32_t secondAdded, int32_t denominator, uint8_t meterStyle);

// The first time signature (start clef) of the measure's first measure staff;
// null when there is none.
TimeSignature* FindTimeSignature(Measure* measure);
StaticClaf* FindStaticClaf(Measure* measure);
