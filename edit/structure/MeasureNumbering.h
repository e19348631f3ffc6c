#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class Measure;

// The measure numbers of a document: consecutive from the first number of its
// "MeasurePreferences", a multi-measure rest taking as many numbers as the
// measures it stands for; the lookup of a measure by number; and the apply
// steps of the bar-number command, which store the dialog's choices in the
// record and publish it.

// The document a measure stands in: through its system and page; null for a
// measure outside any system (one held aside during a refill).
Document* DocumentOfMeasure(Measure* measure);
// Every measure of the document in order: pages, systems, measures.
std::vector<Measure*> DocumentMeasures(Document* document);
// The measure just before (after) the measure in that order; null at either
// end or for a measure that is not in the document.
Measure* MeasureBefore(Document* document, Measure* measure);
Measure* MeasureAfter(Document* document, Measure* measure);

// Gives every measure its number from the record's first number on.
void RenumberMeasures(Document* document);
// The measure that carries the number (a multi-measure rest carries every
// number it stands for). A number no measure carries fails with "mis".
Measure* FindMeasureByNumber(Document* document, int16_t number);
// The number of the last measure: the published first number plus the count
// of every measure, less 1.
int32_t LastMeasureNumber(Document* document);
// The numerator of the measure that carries the number; a number no measure
// carries fails with "mis".
int32_t MeasureBeatsAt(Document* document, int16_t number);
bool IsFirstMeasureOfDocument(Document* document, Measure* measure);

// The bar numbers' font: the document's text font of that face, size and style
// (one reference more), the previous one given back; then the record is applied.
void SetBarNumberFont(GraphicPort* port, Document* document, const char* face, int16_t size, uint8_t style);
// Placement kind 1 stores the offsets (SetBarNumberOffsets); any other kind
// changes nothing.
void SetBarNumberPlacement(Document* document, uint8_t kind, int32_t offset, int32_t distance);
// Stores the horizontal offset and distance, centres the numbers, applies the record.
void SetBarNumberOffsets(Document* document, int32_t offset, int32_t distance);

// The bar-number modes of the record.
constexpr uint8_t kNumberEveryN = 4;
constexpr uint8_t kNumberEverySystem = 5;
constexpr uint8_t kNumbersHidden = 6;

// Stores the mode (with the frequency for kNumberEveryN; another mode stores
// nothing), the measure numbers start to show from (with the from-first flag:
// the new first number, so that the first measure shows its number whatever
// it was called before) and the first number; renumbers; applies the record.
void SetBarNumbering(Document* document, uint8_t mode, int16_t firstNumber, uint8_t fromFirstMeasure,
                     int16_t numberFrom, int16_t frequency);
