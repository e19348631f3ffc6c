/*
 * Removes ties between notes and repairs what depended on them: the sheet's entries, the spread of
 * the ties left between the same two stems, and the playback events. A tie is reached from a note
 * through the mark values among its attributes, and its other mark leads to the note at the far
 * end. The two functions that choose ties, by selection or by measure, both hand each pair of
 * notes to RemoveTieBetweenNotes, which does the actual removal.
 */
#include "edit/notes/TieBreaking.h"

#include "display/WindowSheet.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kTieBreakingFile = "ZunaNote";

// Returns a copy, so a caller can unlink and delete marks without disturbing a walk over the
// note's own attributes.
std::vector<MarkValue*> TieMarksOfInTieBreaking(Note* note) {
    std::vector<MarkValue*> marks;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) marks.push_back(mark);
    return marks;
}

// The note at the other end of the tie of the mark.
Note* OtherEnd(MarkValue* mark) {
    TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
    MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
    return other ? dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(other)) : nullptr;
}

// A tie that still joins a note of the first stem to one of the last.
TieValue* TieBetween(Stem* first, Stem* last) {
    // The tie may run either way between the stems, since only the far end of each mark is
    // compared. The first match is enough for the caller, which needs just one offset.
    for (GenericNote* generic : Children<StemNoteRel>(first))
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(generic))
            if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
                Note* other = OtherEnd(mark);
                if (other && StemNoteRel::GetStem(other) == last)
                    return TieValueMarkValueRel::GetTieValue(mark);
            }
    return nullptr;
}

} // namespace

// Removes every tie joining the two notes, whichever of them it starts from. The other note must
// not be null, because a mark without a far end would compare equal to it.
void RemoveTieBetweenNotes(WindowSheet* sheet, Note* note, Note* other) {
    for (MarkValue* mark : TieMarksOfInTieBreaking(note)) {
        if (!GenericNoteAttributeRel::GetGenericNote(mark) || OtherEnd(mark) != other) continue;
        TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
        // Both end notes are read now because the stem and playback steps further down need them
        // after the tie is deleted.
        Note* first = tie->FirstNote();
        Note* last = tie->LastNote();
        // The marks are copied first, as the loops below unlink them from the very relation being
        // walked here.
        std::vector<MarkValue*> marks;
        for (MarkValue* each : Children<TieValueMarkValueRel>(tie))
            marks.push_back(each);
        // Marks leave the sheet while they are still linked and alive. Without a sheet this step
        // is skipped, but the tie is deleted all the same.
        if (sheet)
            for (MarkValue* each : marks)
                sheet->Remove(each, true, true);
        for (MarkValue* each : marks) {
            if (GenericNoteAttributeRel::GetGenericNote(each)) GenericNoteAttributeRel::Unlink(each);
            TieValueMarkValueRel::Unlink(each);
            delete each;
        }
        // Its destructor takes the tie's handle out of the window.
        delete tie;
        Stem* firstStem = first ? StemNoteRel::GetStem(first) : nullptr;
        Stem* lastStem = last ? StemNoteRel::GetStem(last) : nullptr;
        // Where the two chords are still joined by another tie, their ties are spread afresh for
        // the smaller number. The remaining tie supplies the distance without its sign: an offset
        // of -6 or 6 both pass 6.
        if (firstStem && lastStem)
            if (TieValue* remaining = TieBetween(firstStem, lastStem))
                TieValue::SpreadChordTies(firstStem, lastStem, std::abs(remaining->GetOffset().v));
        PlaybackUpkeep::SplitTiedNoteEvents(first, last);
    }
}

// Ties with both ends in the selection stay. With A tied to B and only B selected, the tie's first
// note A is the far end and is not selected, so the tie goes; with both selected it is kept.
void BreakTiesToUnselectedNotes(WindowSheet* sheet, const std::vector<Note*>& selection) {
    auto selected = [&selection](Note* n) {
        return std::find(selection.begin(), selection.end(), n) != selection.end();
    };
    for (Note* note : selection) {
        // Removing a tie can take further marks of the note with it, so the
        // marks are looked at afresh after each removal.
        for (;;) {
            Note* unselected = nullptr;
            for (MarkValue* mark : TieMarksOfInTieBreaking(note)) {
                TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
                Note* other = tie ? tie->FirstNote() : nullptr;
                Check(other != nullptr, "n", kTieBreakingFile, __LINE__);
                // When the tie starts at this note, its far end is the last note instead.
                if (other == note) other = tie->LastNote();
                Check(other != nullptr, "n", kTieBreakingFile, __LINE__);
                if (!selected(other)) {
                    unselected = other;
                    break;
                }
            }
            // The loop ends once a full pass over the note's marks finds no far end outside the
            // selection.
            if (!unselected) break;
            RemoveTieBetweenNotes(sheet, note, unselected);
        }
    }
}

namespace {

// The notes of the first chord of each voice of the measure staff.
std::vector<Note*> FirstChordNotes(MeasureStaff* measureStaff) {
    std::vector<Note*> notes;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                    if (auto* note = dynamic_cast<Note*>(generic)) notes.push_back(note);
                // Leaves only this voice's symbols, so the next voice is still searched. Symbols
                // before the first chord that are not chords are passed over, so that chord counts
                // even when it does not open the measure.
                break;
            }
    return notes;
}

// The first notes of the ties that end on the note.
std::vector<Note*> IncomingTieStarts(Note* note) {
    std::vector<Note*> starts;
    for (MarkValue* mark : TieMarksOfInTieBreaking(note)) {
        TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
        // Ties that start on this note are left out, so they survive when the incoming ones are
        // broken.
        if (!tie || tie->LastNote() != note) continue;
        Note* first = tie->FirstNote();
        if (first && first != note) starts.push_back(first);
    }
    return starts;
}

} // namespace

// Breaks the ties that end on the first chord of each voice, either in this measure or, with
// thisMeasure false, in the measure staff that follows each of its own. For measure 4 and false,
// the ties into the first chords of measure 5 go. A null docStaff takes in all staves.
void BreakIncomingTies(GraphicPort*, WindowSheet* sheet, Measure* measure, bool thisMeasure,
                       DocStaff* docStaff) {
    if (!measure) return;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        if (docStaff && DocMeasureStaffRel::GetDocStaff(measureStaff) != docStaff) continue;
        MeasureStaff* target =
            thisMeasure ? measureStaff : DocMeasureStaffRel::NextMeasureStaff(measureStaff);
        // No measure staff follows, so there is nothing for a tie to run into.
        if (!target) continue;
        // Both lists are filled before their loops start, so removing a tie does not upset the
        // walk.
        for (Note* note : FirstChordNotes(target))
            for (Note* first : IncomingTieStarts(note))
                RemoveTieBetweenNotes(sheet, first, note);
    }
}
