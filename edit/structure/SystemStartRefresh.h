#pragma once

#include <cstdint>

class Document;
class FontSymbol;
class GraphicPort;
class MeasureStaff;
class WindowSheet;

// The clef and key signature at every system start, made again after
// measures moved between systems. Each document staff is walked from its
// first measure to its last, carrying the clef and the key in force: every
// measure that starts a system gets a start clef of the clef in force and,
// when the key has sharps or flats, a key signature of the key in force;
// start clefs left inside a system go, and so do key signatures that only
// repeat the key in force. Clef changes and key changes stay. Runs inside the
// caller's edit step; a null sheet means that no window shows the score.

// The clef in force along one staff. The state holds one reference on its
// glyph, so that the glyph outlives the symbols that gave it.
struct StartClefState {
    FontSymbol* glyph = nullptr;
    uint8_t kind = 0;
    int32_t y = 0;
};

// The key in force along one staff, with the glyph of its last key signature
// (none while the key has no sharps or flats), also held by the state.
struct StartKeyState {
    FontSymbol* glyph = nullptr;
    int8_t key = 0;
    uint8_t mode = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The clef step of one measure staff: reads the clefs of the measure, removes
// its start clefs and, when the measure starts a system, sets the clef in
// force before it. At the start of a staff the clef in force is that of the
// last start clef of the measure (or of an earlier one); a staff without any
// has none, and no start clef is made for it until a clef is met. Returns the
// kind of the clef in force at the measure's start (0 for none).
uint8_t RefreshStartClef(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff, StartClefState& state);
// The key step of one measure staff: reads its key signatures, removes those
// that repeat the key in force and, when the measure starts a system and the
// key has sharps or flats, sets the key signature of the key in force, drawn
// for `clef`, the clef at the measure's start (a key change there keeps its
// own glyph).
void RefreshStartKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document,
                              MeasureStaff* measureStaff, StartKeyState& state, uint8_t clef);
// Both steps over every measure staff of every document staff.
void RefreshSystemStarts(GraphicPort* port, WindowSheet* sheet, Document* document);
// The pass on the port and sheet of the current drawing context when it draws
// this document, otherwise without a sheet: the refresher that scores without
// a shell install (RefreshSystemStartSymbols).
void RefreshSystemStartsInDrawContext(Document* document);
// Whether the measure of the measure staff is the first of its system.
bool StartsSystem(MeasureStaff* measureStaff);
