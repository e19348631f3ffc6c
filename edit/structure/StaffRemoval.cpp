/*
 * Takes staff groups out of a document together with what hangs on their staves: connection ends,
 * notes, slurs, measure cells, marks and the document staves. RemoveStaves unlinks each entry from
 * its system and group and hands it to DestroyMultiStaff, whose call into the model comes back
 * through the installed hook to RemoveStaffContents for the staves. The hook has no parameters for
 * port, sheet and document, so these travel in a file-wide context set around that call.
 * InstallStaffRemoval must therefore have run before an entry is destroyed. Document staves and
 * groups go last, because the steps before still look things up through them.
 */
#include "edit/structure/StaffRemoval.h"
#include "platform/HookSlots.h"

#include "display/ErasingPause.h"
#include "display/WindowSheet.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/structure/LyricsFollowStaves.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/StructureDestruction.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkText.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/SoloMode.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {

constexpr const char* kStaffRemovalModule = "Zuna-Staff";

// What the staff entries' removal works with while a staff entry is destroyed:
// the model calls it back per staff through an installed hook.
struct RemovalContext {
    GraphicPort* port = nullptr;
    WindowSheet* sheet = nullptr;
    Document* document = nullptr;
};
// Filled only while DestroyMultiStaff runs an entry's removal; otherwise its pointers are null.
RemovalContext gRemoval;
PendingCutFinisher gFinishPendingCut = nullptr;
// Exists for the side effect of its initialiser, which registers a query telling whether the
// finisher has been installed.
[[maybe_unused]] const bool kSlotInStaffRemoval =
    HookSlots::Register("StaffRemoval pending-cut finisher", [] { return gFinishPendingCut != nullptr; });

// Takes the object out of the sheet without drawing it away: a sub-staff has
// left its group, and an entry its staves, before they go, and neither can
// be drawn then. Their cells are marked, and the command draws the window
// again in full.
void EraseInStaffRemoval(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object && sheet->Contains(object)) sheet->Remove(object, false, true);
}

// Follows the note to its chord, voice and cell, and gives null as soon as one of these links is
// missing.
MeasureStaff* MeasureStaffOfNoteInStaffRemoval(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

// Gives 0 for a note whose chord or voice is missing.
int16_t VoiceNumberOf(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    return voice ? static_cast<int16_t>(voice->GetNumber()) : 0;
}

} // namespace

void DeleteNoteQuietly(GraphicPort* port, WindowSheet* sheet, Document* document, Note* note, int16_t voice) {
    // A note of another voice is left alone. RemoveStaffContents passes the note's own number, so
    // its notes get past this test.
    if (VoiceNumberOf(note) != voice) return;
    // Its staff or page goes with it: nothing is drawn again, the caller redraws.
    DeleteNote(port, sheet, document, note, voice, false, false);
}

// Deletes the slurs that have a mark in the measure and at least one of their four anchors on the
// given cell. All cells of the measure are searched, as the mark may sit in a different cell than
// the anchor.
void DeleteSlursOnMeasureStaff(WindowSheet* sheet, Measure* measure, MeasureStaff* measureStaff) {
    std::vector<Slur*> slurs;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) {
                Slur* slur = SlurMarkSlurRel::GetSlur(mark);
                Check(slur != nullptr, "slur", kStaffRemovalModule, __LINE__);
                bool touches = false;
                for (int k = 0; k < 4; ++k)
                    touches = touches || slur->GetAnchor(k) == measureStaff;
                // A slur with several marks in the measure is met once per mark but may be deleted
                // only once.
                if (touches && std::find(slurs.begin(), slurs.end(), slur) == slurs.end())
                    slurs.push_back(slur);
            }
    // Deletion waits until the search is over, so the child lists are not changed while they are
    // being walked.
    for (Slur* slur : slurs)
        DeleteSlur(sheet, slur);
}

// Empties one staff and cuts it from its document staff; the staff object itself is not deleted
// here. The staff must still be linked to its document staff, since the cells are looked up
// through it.
void RemoveStaffContents(GraphicPort* port, WindowSheet* sheet, Document* document, System* system,
                         Staff* staff) {
    Check(system != nullptr, "_sys", kStaffRemovalModule, __LINE__);
    EraseInStaffRemoval(sheet, staff);
    DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(staff);
    Check(docStaff != nullptr, "doc_staff", kStaffRemovalModule, __LINE__);

    // Connection ends on the staff; a sign left without ends goes.
    for (Connection* connection : CollectChildren<ConnSystemRel>(system)) {
        for (ConnStaff* end : CollectChildren<ConnConnStaffRel>(connection))
            if (StaffConnStaffRel::GetStaff(end) == staff) {
                // The end is released from both its staff and its connection before it is deleted,
                // so neither keeps a link to it.
                StaffConnStaffRel::Unlink(end);
                ConnConnStaffRel::Unlink(connection, end);
                delete end;
            }
        // A brace with ends on two staves survives the removal of the first with one end left, and
        // goes when the second is removed.
        if (Children<ConnConnStaffRel>(connection).Next() == nullptr)
            DestroyConnection(sheet, document, system, connection);
    }

    // The staff's notes, of its own chords and of chords shared with other
    // staves, collected before any goes.
    const std::vector<Measure*> measures = CollectChildren<SystemMeasureRel>(system);
    for (Measure* measure : measures) {
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
        Check(cell != nullptr, "mis_staff", kStaffRemovalModule, __LINE__);
        // Notes are found through the stems of the whole measure, because a chord may hold notes
        // of several staves. Only those whose own voice lies in this staff's cell are taken.
        std::vector<Note*> notes;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                    for (GenericNote* note : Children<StemNoteRel>(stem))
                        if (auto* plain = dynamic_cast<Note*>(note);
                            plain && MeasureStaffOfNoteInStaffRemoval(plain) == cell)
                            notes.push_back(plain);
        for (Note* note : notes)
            DeleteNoteQuietly(port, sheet, document, note, VoiceNumberOf(note));
    }
    // A second pass, so that the notes of every measure are gone before the first cell is
    // destroyed.
    for (Measure* measure : measures) {
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
        Check(cell != nullptr, "mis_staff", kStaffRemovalModule, __LINE__);
        // Must come before the cell is destroyed, because slurs are recognised by comparing their
        // anchors with it.
        DeleteSlursOnMeasureStaff(sheet, measure, cell);
        DestroyMeasureStaff(port, sheet, document, cell);
    }
    DocStaffStaffRel::Unlink(docStaff, staff);
}

// Destroys an entry and its staves. The system is passed in because the caller may already have
// unlinked the entry from it, as RemoveStaves does.
void DestroyMultiStaff(GraphicPort* port, WindowSheet* sheet, Document* document, MultiStaff* entry,
                       System* system) {
    Check(entry != nullptr, "_ms", "Zuna-Destroy", __LINE__);
    // Out of its system the entry's staves cannot be drawn: they leave the sheet unpainted.
    const ErasingPause pause(sheet);
    // The previous context is put back afterwards, so a nested call leaves the outer removal's
    // values intact.
    const RemovalContext saved = gRemoval;
    gRemoval = RemovalContext{port, sheet, document};
    // Calls back into RemoveStaffContents through the hook. The window argument may be null, since
    // the hook ignores it.
    entry->RemoveStaves(nullptr, system);
    gRemoval = saved;
    EraseInStaffRemoval(sheet, entry);
    delete entry;
}

// Replaces the finisher set before; null turns the step off.
void InstallPendingCutFinisher(PendingCutFinisher finisher) {
    gFinishPendingCut = finisher;
}

void FinishPendingCutBeforeStructureEdit(Document* document) {
    if (gFinishPendingCut) gFinishPendingCut(document);
}

void InstallStaffRemoval() {
    // The lambda captures nothing and takes port, sheet and document from the context that
    // DestroyMultiStaff has set.
    MultiStaff::SetStaffRemoval([](WindowZuna*, System* system, Staff* staff) {
        RemoveStaffContents(gRemoval.port, gRemoval.sheet, gRemoval.document, system, staff);
    });
}

void RemoveStaves(GraphicPort* port, WindowSheet* sheet, Document* document,
                  const std::vector<AllStaff*>& groups) {
    // Runs before any pointer is collected, so the lists below describe the document as the
    // finished cut leaves it.
    FinishPendingCutBeforeStructureEdit(document);
    Check(document != nullptr, "doc", kStaffRemovalModule, __LINE__);
    // Gathered before the entries go, because RemoveStaffContents cuts the link from a staff to
    // its document staff.
    std::vector<DocStaff*> docStaves;
    for (AllStaff* group : groups) {
        Check(group != nullptr, "as", kStaffRemovalModule, __LINE__);
        // The staves of one entry are enough to find the group's document staves. A group without
        // an entry fails with "ms".
        MultiStaff* first = Children<AllMultiStaffRel>(group).Next();
        Check(first != nullptr, "ms", kStaffRemovalModule, __LINE__);
        std::vector<Staff*> staves;
        // A group of sub-staves yields one document staff for each of them, any other group just
        // one.
        if (auto* custom = dynamic_cast<StaffCustom*>(first)) {
            for (StaffBot* subStaff : Children<StaffCustomStaffBotRel>(custom))
                staves.push_back(subStaff);
        } else {
            staves.push_back(first->FirstStaff());
        }
        for (Staff* staff : staves) {
            DocStaff* docStaff = staff ? DocStaffStaffRel::GetDocStaff(staff) : nullptr;
            Check(docStaff != nullptr, "doc_staff", kStaffRemovalModule, __LINE__);
            docStaves.push_back(docStaff);
        }
        for (MultiStaff* entry : CollectChildren<AllMultiStaffRel>(group)) {
            // Read before the unlink, as the entry cannot tell its system afterwards.
            System* system = SystemStaffRel::GetSystem(entry);
            SystemStaffRel::Unlink(entry);
            {
                // The staves below move up into the room the entry leaves,
                // and the lyrics under them go up with them.
                const LyricsFollowStaves lyrics(system);
                SystemStaffRel::CloseGap(entry, system);
            }
            AllMultiStaffRel::Unlink(entry);
            DestroyMultiStaff(port, sheet, document, entry, system);
        }
    }
    // Only now are the document staves free to go: the removal of each entry needed them to find
    // its cells in the measures.
    for (DocStaff* docStaff : docStaves)
        DestroyDocStaff(document, docStaff);
    for (AllStaff* group : groups) {
        for (MarkText* mark : CollectChildren<AllStaffMarkTextRel>(group)) {
            AllStaffMarkTextRel::Unlink(mark);
            // A mark may also be linked to a measure staff text; that link is cut too before the
            // mark is deleted.
            if (MeasureStaffTextMarkTextRel::GetMeasureStaffText(mark))
                MeasureStaffTextMarkTextRel::Unlink(mark);
            delete mark;
        }
        delete group;
    }
    // Closes the holes in the numbering: when staff 2 of 3 is removed, the remaining ones become 1
    // and 2.
    RenumberSystemStaves(document);
    // With the last soloed staff gone, the score is no longer in solo mode.
    SoloMode::FollowStaves(document);
}
