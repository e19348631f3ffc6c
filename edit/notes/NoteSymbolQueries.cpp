/*
 * Answers small questions about ties, chords and pages by walking the relations of the document
 * structure, and applies the tuplet settings. The tie queries build on one another: a tie's marks
 * are read in child order, a mark gives its stored measure, and a measure gives its system. A tie
 * without the needed mark fails a Check, while a missing chord, other mark or preferences record
 * is an ordinary result that gives null or changes nothing.
 */
#include "edit/notes/NoteSymbolQueries.h"

#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

namespace {

constexpr const char* kNoteSymbolQueriesModule = "ZunaNoteSym";

// Returns from the first pass of the loop: the first mark in child order, or null for a tie
// without marks.
MarkValue* FirstMarkInNoteSymbolQueries(TieValue* tie) {
    for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
        return mark;
    return nullptr;
}

// Runs through all the children; with a single mark it gives the same one as the first-mark
// helper, so TieStartMeasure and TieEndMeasure then agree.
MarkValue* LastMarkInNoteSymbolQueries(TieValue* tie) {
    MarkValue* last = nullptr;
    for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
        last = mark;
    return last;
}

Measure* MeasureOfMark(MarkValue* mark) {
    return mark->GetStoredMeasure();
}

System* SystemOfMark(MarkValue* mark) {
    Measure* measure = MeasureOfMark(mark);
    return measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
}

// Shape and variant of each style button.
struct TupletStyleRow {
    int16_t code;
    uint8_t shape;
    // Stored through SetNumberFormat, apart from the bracket shape.
    uint8_t variant;
};
// Codes 19 and 20 have no row because they are the bracket-end buttons. Code 23, for example,
// gives shape 2 and variant 1.
constexpr TupletStyleRow kTupletStyles[] = {
    {15, 0, 0}, {16, 0, 1}, {17, 1, 0}, {18, 1, 1}, {21, 4, 0},
    {22, 2, 0}, {23, 2, 1}, {24, 3, 0}, {25, 3, 1}, {26, 4, 1},
};

constexpr uint8_t kBracketEndPlain = 1;
constexpr uint8_t kBracketEndHooked = 2;

} // namespace

ChordSymbol* ChordSymbolOf(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    return chord ? chord->GetChordSymbol() : nullptr;
}

// Searches downwards from the page and compares pointers, so the cost grows with the symbols that
// stand before the one sought.
Measure* FindMeasureOfSymbol(VoiceSymbol* symbol, Page* page) {
    for (System* system : Children<PageSystemRel>(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    for (VoiceSymbol* held : Children<VoiceVoiceSymbolRel>(voice))
                        if (held == symbol) return measure;
    AssertFailed("0", kNoteSymbolQueriesModule, __LINE__);
}

Measure* TieStartMeasure(TieValue* tie) {
    Check(tie != nullptr, "tie", kNoteSymbolQueriesModule, __LINE__);
    MarkValue* mark = FirstMarkInNoteSymbolQueries(tie);
    Check(mark != nullptr, "mrk1", kNoteSymbolQueriesModule, __LINE__);
    return MeasureOfMark(mark);
}

Measure* TieEndMeasure(TieValue* tie) {
    Check(tie != nullptr, "tie", kNoteSymbolQueriesModule, __LINE__);
    MarkValue* mark = LastMarkInNoteSymbolQueries(tie);
    Check(mark != nullptr, "mrk1", kNoteSymbolQueriesModule, __LINE__);
    return MeasureOfMark(mark);
}

// With marks A, B and C in child order, asking for the other of C gives A, and asking for the
// other of A gives B.
MarkValue* TieOtherMark(TieValue* tie, MarkValue* mark) {
    for (MarkValue* other : Children<TieValueMarkValueRel>(tie))
        if (other != mark) return other;
    return nullptr;
}

bool TieInOneSystem(TieValue* tie) {
    MarkValue* first = FirstMarkInNoteSymbolQueries(tie);
    Check(first != nullptr, "mrk1", kNoteSymbolQueriesModule, __LINE__);
    MarkValue* second = TieOtherMark(tie, first);
    if (!second) return true;
    // Compares the systems, not the measures, so a tie across a barline still counts as in one
    // system.
    return SystemOfMark(first) == SystemOfMark(second);
}

void SetTupletStyle(GraphicPort* port, Document* document, const char* face, int16_t size, uint8_t style,
                    int16_t styleCode, int16_t bracketCode) {
    auto* record = DocumentPreferencesRel::Get<IrregPref>(document);
    if (!record) return;
    // The record holds one reference: the font it already holds keeps its
    // own, untouched, so that confirming the same look changes nothing.
    ZunaFont* held = record->GetFont();
    // FindFont only looks the font up; AcquireFont runs when no font is held or the held one is
    // not the font found.
    if (!held || held != DocumentFontRel::FindFont(document, face, size, static_cast<int8_t>(style)))
        record->SetFont(DocumentFontRel::AcquireFont(port, document, face, size, static_cast<int8_t>(style)));
    // The codes in the table are unique, so at most one row applies; a code without a row leaves
    // shape and number format as they were.
    for (const TupletStyleRow& row : kTupletStyles)
        if (row.code == styleCode) {
            record->SetBracketShape(row.shape);
            record->SetNumberFormat(row.variant);
        }
    if (bracketCode == kTupletBracketPlain) record->SetBracketEnd(kBracketEndPlain);
    if (bracketCode == kTupletBracketHooked) record->SetBracketEnd(kBracketEndHooked);
    // Runs even when neither code matched, since the font may have changed.
    record->Apply();
}
