#pragma once

class Connection;
class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class MeasureSymbol;
class MultiStaff;
class Page;
class StaffMeasureSymbol;
class System;
class Voice;
class WindowSheet;

// The destruction of the score's structure objects with everything that hangs
// on them, children first: each erases what is drawn (a null sheet: no window
// shows the score), gives back the glyphs and fonts its symbols hold through
// the per-kind deletions, unlinks and frees. Notes go one by one through the
// note deletion, which also gives the notes tied to them their own events
// again; a chord, stem, voice or chord symbol goes with its last note. Every
// walk collects its children first and skips what an earlier deletion took
// with it. All of it runs inside the caller's edit step, so one Undo brings
// the structure back.

// The page's systems, then its page texts, then the page; the caller has
// taken it out of the document. The document keeps its document staves.
void DestroyPage(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page);
// Its connections, its staves (with their measure staves and music), its
// measures, then the system; the caller has taken it off its page.
void DestroySystem(GraphicPort* port, WindowSheet* sheet, Document* document, System* system);
// The entry's staves leave the system with their music and measure staves
// (RemoveStaffContents), then the entry is erased and freed; the caller has
// taken it out of its system and its staff group. (In StaffRemoval.cpp, with
// the per-staff removal it hands the entry.)
void DestroyMultiStaff(GraphicPort* port, WindowSheet* sheet, Document* document, MultiStaff* entry,
                       System* system);
// Out of the document and freed; its measure staves are gone before.
void DestroyDocStaff(Document* document, DocStaff* docStaff);
// A measure that the measure deletion takes out: its symbols (the notes of
// its chord symbols, endings, codas, tempo marks), its measure staves, its
// time elements with their events; then out of its system and freed.
void DestroyMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure);
// The same for a measure of a system being destroyed; the caller has taken it
// out of its system.
void DestroySystemMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure);
// Its symbols, its voices with their music, then out of its document staff
// and its measure, and freed.
void DestroyMeasureStaff(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff);
// The voice's chords (note by note) and rests; a voice emptied this way goes
// with its last symbol, an empty one is unlinked and freed here.
void DestroyVoice(GraphicPort* port, WindowSheet* sheet, Document* document, Voice* voice);
// A spanner anchor deletes its whole spanner; a text, a dynamic, an
// arpeggio or a various symbol goes through its deletion; any other symbol
// (clefs, key and time signatures, multi-measure rests) is erased, gives its
// glyph back, leaves its measure staff and is freed.
void DestroyStaffMeasureSymbol(WindowSheet* sheet, Document* document, StaffMeasureSymbol* symbol);
// A chord symbol note by note (an empty one and its empty stems directly),
// an ending bracket with all its marks, a coda, a tempo mark. A beam across
// staves that still joins chords or rests stays: it goes with them.
void DestroyMeasureSymbol(GraphicPort* port, WindowSheet* sheet, Document* document, MeasureSymbol* symbol);
// Out of the sheet and its system, each end leaves its staff and the
// connection, then the connection is freed; the last connection of the
// document that drew its symbol gives the connections' reference back.
void DestroyConnection(WindowSheet* sheet, Document* document, System* system, Connection* connection);
