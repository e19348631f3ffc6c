/*
 * Connects a note to the tie that hangs on it and forwards bounds and drawing to that tie, after
 * setting the note attribute context from this mark. The measure and staff are found by walking up
 * from the note, independently of the stored measure, which has to be set separately.
 */
#include "model/marks/MarkValue.h"

#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttributeContext.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kMarkValuePointers[] = {4, 8, 20, 24, 28};
constexpr FieldSwap kMarkValueSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(MarkValue, "MarkValue", MarkValueCreator, kMarkValuePointers, kMarkValueSwaps);

MarkValue::~MarkValue() {
    ClearPointer(this, _measure);
    ReleaseLinks(_spanner);
}

// Climbs from the note to its stem, chord symbol and measure, checking each link before the next
// lookup uses it. The stored measure is neither read nor updated here.
Measure* MarkValue::GetMeasure() {
    // The relation yields a generic note; one that is not a Note becomes null in the cast and
    // fails the check below.
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(this));
    Check(note != nullptr, "n", "MarkValue", 142);
    Stem* stem = StemNoteRel::GetStem(note);
    Check(stem != nullptr, "st", "MarkValue", 144);
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    Check(chordSymbol != nullptr, "misSym", "MarkValue", 146);
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(chordSymbol);
    Check(measure != nullptr, "mis", "MarkValue", 148);
    return measure;
}

Staff* MarkValue::GetStaff() {
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(this));
    // Unlike GetMeasure, this accepts a mark without a note and returns null.
    return note ? note->FindStaff() : nullptr;
}

// The tie's pieces are filed once, by the first of its marks that the sheet meets.
void MarkValue::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    SetNoteAttributeContext(this, port);
    TieValue* tie = TieValueMarkValueRel::GetTieValue(this);
    // A mark without a tie adds nothing here, whereas Draw treats the same state as a failed
    // check.
    if (!tie) return;
    for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
        if (AnchorSheetQuery::SheetHolds(sheet, mark)) return;
    tie->AddBoundsToRegion(port, page, rects, sheet);
}

void MarkValue::Draw(GraphicPort* port, Page* page, bool printing) {
    SetNoteAttributeContext(this, port);
    TieValue* tie = TieValueMarkValueRel::GetTieValue(this);
    Check(tie != nullptr, "tie", "MarkValue", 189);
    tie->Draw(port, page, printing);
}
