#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class Selection;
class Staff;
class WindowSheet;

// The key-signature command ("Armure"): a key for a range of measures on some
// or all staves. The first measure of the range gets the key with the
// naturals that cancel the previous key, every later system of the range
// starts with the key, the key signatures inside the range go, and the key
// that followed the range is shown again right after it. On request the notes
// of the range are first transposed into the new key; in every case their
// accidental signs are derived again. The operations run inside the caller's
// edit step and draw nothing: removed key signatures leave the sheet (their
// cells marked for repainting) and the caller redraws the window. Each key
// signature with a glyph holds one reference on it, given back when it goes
// or changes glyph.

namespace KeyInsertion {
constexpr int16_t kUp = 1;   // "haut"
constexpr int16_t kDown = 2; // "bas"
constexpr int16_t kMajorChoice = 5;
constexpr int16_t kMinorChoice = 6;
constexpr int16_t kSelectedStaves = 1;
// Ordering keys of a new key signature with a glyph: after a clef of its
// measure staff, or alone.
constexpr int32_t kAfterClefX = 500;
constexpr int32_t kAloneX = 100;
} // namespace KeyInsertion

// Gives measures fromNumber .. toNumber (the smaller first) the key (-7 ..
// +7). A key out of range, or a number the document does not have, is
// refused and changes nothing. transpose nonzero transposes
// the notes first, upwards for direction kUp and downwards otherwise;
// modeChoice kMajorChoice is major, any other minor; staffChoice
// kSelectedStaves works on the staves under the marked area (which reads the
// edit range: the caller sets it just before), any other value on every staff.
void InsertKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                        int16_t toNumber, int32_t key, int16_t transpose, int16_t direction,
                        int16_t modeChoice, int16_t staffChoice);
// One staff: the key at the first measure of the range, and the key in force
// after the range shown again after it. Leaves in `name` the glyph name given
// to the first measure.
void SetKeySignatureAtRangeEnds(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                Measure* fromMeasure, Measure* toMeasure, int32_t key, uint8_t mode,
                                std::string& name, std::string_view newKeyName);
// One staff: the key at the first measure of every later system that the
// range reaches; `name` is the first measure's glyph name.
void SetSystemStartKeySignatures(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure,
                                 Measure* toMeasure, DocStaff* docStaff, std::string_view name, int32_t key,
                                 uint8_t mode);
// Makes the key signature of the measure on the staff show the glyph name
// with the key and mode, given the key in force in the measure before.
void SetMeasureKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                            DocStaff* docStaff, std::string_view glyphName, int32_t key, uint8_t mode,
                            int32_t previousKey);
// Removes the key signature of the measure on every staff of the selection.
void RemoveMeasureKeySignatures(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                                Selection& staves);
// The marker, the kept ("-") and cancelled ("b") accidentals of the previous
// key and the accidentals of the new key, from two glyph names. A name
// without a marker counts as no accidentals.
void BuildKeyTransitionName(std::string& name, std::string_view previousName, std::string_view newName);
// The staff of the measure's system that draws the document staff ("0" when none does).
Staff* FindSystemStaffOfDocStaff(Document* document, Measure* measure, DocStaff* docStaff);
// The staves to work on: those under the marked area for kSelectedStaves,
// else every document staff in document order.
Selection KeySignatureStaves(Document* document, int16_t staffChoice);
bool SelectionHasDocStaff(Selection& selection, DocStaff* docStaff);
bool IsFirstMeasureOfSystem(Measure* measure);
