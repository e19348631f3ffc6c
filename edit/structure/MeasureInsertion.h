#pragma once

#include <cstdint>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class Note;
class WindowSheet;
class WindowZuna;

// "Ajout de mesures": empty measures, each with one measure staff per
// document staff, inserted after or before the measure of a number; the ties
// that would run across them are removed (their notes sounding on their own
// again) and the systems after the insertion are dealt again, the surplus
// going into new systems and pages. Inside the caller's edit step; a null
// sheet means that no window shows the score.

// `count` measures after the measure numbered `number`, with its meter,
// natural width and barline connections. A count of 0 fails with "n".
void InsertMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count, int16_t number);
// The same on the score window's port, sheet and document.
void InsertMeasures(WindowZuna* window, int16_t count, int16_t number);
// `count` measures before the measure numbered `number`, with the meter of
// the measure before it in its system (its own at a system start, where the
// start clef, key and time signatures move onto the first new measure).
void InsertMeasuresBefore(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                          int16_t number);
void InsertMeasuresBefore(WindowZuna* window, int16_t count, int16_t number);
// The ties that end on the first chord of every voice of the measure (with
// `ownMeasure` false: of the measure after it, when there is one), on the
// document staff's measure staff or, for a null staff, on every one.
void RemoveTiesIntoMeasure(WindowSheet* sheet, Document* document, Measure* measure, bool ownMeasure,
                           DocStaff* docStaff);
// Every tie that ends on the note goes, its first note getting its note-off
// and this note its note-on.
void RemoveTieEndingAtNote(WindowSheet* sheet, Note* note);
