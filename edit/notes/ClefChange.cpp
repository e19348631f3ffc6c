/*
 * Keeps the music of a staff consistent when one of its clefs changes. The searches for the
 * neighbouring clefs give the stretch a clef governs; the notes and rests in that stretch are
 * shifted by the steps the two clef kinds differ in, their pitches are refreshed, and then the
 * ties leading across the clef are broken. Line-start clefs and key signatures of the later
 * measures follow separately, up to the next change. Changes to drawn symbols are wrapped in a
 * removal from the sheet and a new filing, done when the sheet shows their page.
 */
#include "edit/notes/ClefChange.h"

#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieBreaking.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kClefChangeFile = "ClafInsertion";
constexpr int32_t kBottomLine = 1;
// A rest moves half a line space per step; its offset counts thousandths of the line space.
constexpr int32_t kRestOffsetPerStep = 500;

// Gives a list of its own, so callers can change the clefs they go through without walking the
// relation at the same time.
std::vector<Claf*> ClefsOf(MeasureStaff* measureStaff) {
    std::vector<Claf*> clefs;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<Claf*>(symbol)) clefs.push_back(clef);
    return clefs;
}

MeasureStaff* HomeOf(Claf* clef) {
    return clef ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef) : nullptr;
}

// Whether the sheet shows the page on which the measure staff is drawn.
bool ShownInClefChange(WindowSheet* sheet, MeasureStaff* measureStaff) {
    if (!sheet || !measureStaff) return false;
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    // The sheet's page is tested for null first; otherwise a sheet without a page would match a
    // system without one.
    return system && sheet->GetPage() && PageSystemRel::GetPage(system) == sheet->GetPage();
}

// Runs the change of a drawn object between its removal from the sheet and
// its filing again, when the sheet shows it.
template <class Change>
void Redrawn(WindowSheet* sheet, MeasureStaff* home, DrawPatch* object, bool erase, Change change) {
    // Asked once, before the change, so that the removal and the filing are either both done or
    // both left out.
    const bool shown = ShownInClefChange(sheet, home);
    if (shown) sheet->Remove(object, erase, true);
    change();
    if (shown) sheet->Insert(sheet->GetPage(), object, erase);
}

// The key signature takes the name made for the clef kind.
void RenameKey(GraphicPort* port, WindowSheet* sheet, Document* document, MeasureStaff* home,
               ClafSignature* key, uint8_t kind) {
    FontSymbol* old = key->GetGlyph();
    if (!old) return;
    const std::string renamed = KeyNameForClef(old->GetName(), kind);
    // An unchanged name ends here, which spares the redraw and the exchange of glyph references.
    if (renamed == old->GetName()) return;
    Redrawn(sheet, home, key, true, [&] {
        // The new glyph is acquired and set before the old one is released, so the key does not
        // point at a glyph it has already given up.
        key->SetGlyph(AcquireFontSymbol(port, document, renamed.c_str()));
        ReleaseFontSymbol(document, old);
    });
}

void RenameKeys(GraphicPort* port, WindowSheet* sheet, Document* document, MeasureStaff* cell, uint8_t kind) {
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
        if (auto* key = dynamic_cast<ClafSignature*>(symbol))
            RenameKey(port, sheet, document, cell, key, kind);
}

// The line-start clef takes the clef's glyph, kind and y.
void FollowClefInClefChange(WindowSheet* sheet, Document* document, MeasureStaff* cell, StaticClaf* start,
                            Claf* clef, int32_t y) {
    FontSymbol* glyph = clef->GetGlyph();
    Point own;
    start->GetOffset(own);
    // When glyph, kind and height already agree there is nothing to redraw. The horizontal offset
    // is not compared, because the line-start clef keeps its own.
    if (start->GetGlyph() == glyph && start->GetKind() == clef->GetKind() && own.v == y) return;
    Redrawn(sheet, cell, start, false, [&] {
        FontSymbol* old = start->GetGlyph();
        if (glyph != old) {
            // Both clefs now share the glyph, so the line-start clef takes a reference of its own
            // before giving up the one it held on the old glyph. With the same glyph on both sides
            // the counts stay as they are.
            if (glyph) glyph->AddRef();
            start->SetGlyph(glyph);
            if (old) ReleaseFontSymbol(document, old);
        }
        start->SetKind(clef->GetKind());
        start->SetOffset(Point{own.h, y});
    });
}

// The place of a chord or a rest in its measure; false for other symbols.
bool PlaceOfSymbol(VoiceSymbol* symbol, int32_t& place) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* chordSymbol = chord->GetChordSymbol();
        // A chord without its chord symbol has no place. Callers skip it, which is also why
        // ShiftChord can use the symbol without a test.
        if (!chordSymbol) return false;
        place = chordSymbol->GetX();
        return true;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        place = rest->GetOffset().h;
        return true;
    }
    return false;
}

// The marks are copied out first, since callers remove marks from the sheet or break their ties
// while going through the list.
std::vector<MarkValue*> TieEndsOf(GenericNote* note) {
    std::vector<MarkValue*> marks;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) marks.push_back(mark);
    return marks;
}

// Adds the same shift to the step of each Note in the chord, so the intervals between them stay.
// The chord symbol is what leaves the sheet and is filed again around the change; tie ends are
// left to RefileTieEnds.
void ShiftChord(WindowSheet* sheet, MeasureStaff* cell, Chords* chord, int16_t shift) {
    ChordSymbol* chordSymbol = chord->GetChordSymbol();
    Redrawn(sheet, cell, chordSymbol, false, [&] {
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic))
                note->SetStep(static_cast<int16_t>(note->GetStep() + shift));
    });
}

void ShiftRest(WindowSheet* sheet, MeasureStaff* cell, Pause* rest, int16_t shift) {
    Staff* staff = cell->GetStaff();
    Redrawn(sheet, cell, rest, false, [&] {
        const Point offset = rest->GetOffset();
        // A positive shift raises a note's step and lowers the rest's vertical offset. A shift of
        // 2 takes off 1000 thousandths, one whole line space.
        rest->SetOffset(offset.h, offset.v - shift * kRestOffsetPerStep);
        // A beamed rest meets its beam where the moved stems now hold it.
        if (rest->GetBeamMarker() && staff)
            rest->SetStaffY(rest->GetStaffY() - staff->GetLineSpace() * shift / 2);
    });
}

// The tie ends of the chord's notes are filed again: their notes may have moved.
void RefileTieEnds(WindowSheet* sheet, MeasureStaff* cell, Chords* chord) {
    if (!ShownInClefChange(sheet, cell)) return;
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        for (MarkValue* mark : TieEndsOf(note)) {
            sheet->Remove(mark, false, true);
            sheet->Insert(sheet->GetPage(), mark, false);
        }
}

// The voice of that number in the measure staff; null when it has none.
Voice* VoiceNumberedInClefChange(MeasureStaff* measureStaff, uint16_t number) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return nullptr;
}

} // namespace

// A line-start clef, and null as well, counts as standing before everything in its measure. A
// caller for whom a missing clef means the end of the staff must test for null itself, as
// ShiftNotesInReach does.
int32_t ClefPlace(Claf* clef) {
    if (!clef || dynamic_cast<StaticClaf*>(clef)) return kBeforeEverything;
    Point offset;
    clef->GetOffset(offset);
    return offset.h;
}

// The shift is what must be added to a step for the note to read as before. If the bottom line
// reads 30 under the old kind and 18 under the new, the shift is 12: a note at step 3 moves to 15,
// and 30 + 3 equals 18 + 15. Equal kinds give 0.
int16_t ClefChangeShift(uint8_t fromKind, uint8_t toKind) {
    return static_cast<int16_t>(ClefPitchOffset(kBottomLine, fromKind) -
                                ClefPitchOffset(kBottomLine, toKind));
}

Claf* FindPreviousClef(Claf* clef) {
    MeasureStaff* home = HomeOf(clef);
    if (!home) return nullptr;
    const int32_t place = ClefPlace(clef);
    // The greatest place before the clef's in its own measure staff, else the
    // greatest place of the nearest earlier measure staff that has a clef.
    auto latest = [](MeasureStaff* cell, Claf* skip, int32_t below) {
        Claf* found = nullptr;
        for (Claf* other : ClefsOf(cell)) {
            const int32_t at = ClefPlace(other);
            if (other == skip || at >= below) continue;
            // Of two clefs at the same place the later one in the list wins.
            if (!found || at >= ClefPlace(found)) found = other;
        }
        return found;
    };
    // A line-start clef has nothing before it in its own measure staff, so its search begins in
    // the previous one. For a clef at 700 with others at the line start and at 300, the one at 300
    // is found; for the one at 300, the line-start clef.
    if (place != kBeforeEverything)
        if (Claf* found = latest(home, clef, place)) return found;
    for (MeasureStaff* cell = DocMeasureStaffRel::PreviousMeasureStaff(home); cell;
         cell = DocMeasureStaffRel::PreviousMeasureStaff(cell))
        if (Claf* found = latest(cell, nullptr, kPastTheEnd)) return found;
    return nullptr;
}

// Finds where the reach of the clef ends, or null when it runs to the end of the staff. The answer
// depends on the kind the clef has at the time of the call, because later line-start clefs are
// compared with it.
Claf* FindNextClef(Claf* clef) {
    MeasureStaff* home = HomeOf(clef);
    Check(home && DocMeasureStaffRel::GetDocStaff(home), "mis && doc_staff", kClefChangeFile, __LINE__);
    const int32_t place = ClefPlace(clef);
    Claf* found = nullptr;
    for (Claf* other : ClefsOf(home)) {
        // A clef at exactly the same place does not count as following.
        if (other == clef || !dynamic_cast<MovingClaf*>(other) || ClefPlace(other) <= place) continue;
        if (!found || ClefPlace(other) < ClefPlace(found)) found = other;
    }
    if (found) return found;
    for (MeasureStaff* cell = DocMeasureStaffRel::NextMeasureStaff(home); cell;
         cell = DocMeasureStaffRel::NextMeasureStaff(cell)) {
        // A line-start clef of the same kind ends the search at once, ahead of a change inside
        // that measure staff. One of another kind is passed over and the search goes on.
        for (Claf* other : ClefsOf(cell))
            if (dynamic_cast<StaticClaf*>(other) && other->GetKind() == clef->GetKind()) return other;
        for (Claf* other : ClefsOf(cell))
            if (dynamic_cast<MovingClaf*>(other) && (!found || ClefPlace(other) < ClefPlace(found)))
                found = other;
        if (found) return found;
    }
    return nullptr;
}

bool HasMovingClefAfter(Claf* clef) {
    MeasureStaff* home = HomeOf(clef);
    if (!home) return false;
    const int32_t place = ClefPlace(clef);
    for (Claf* other : ClefsOf(home))
        if (other != clef && dynamic_cast<MovingClaf*>(other) && ClefPlace(other) > place) return true;
    return false;
}

void PropagateClefToStaticClefs(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef,
                                int32_t y) {
    MeasureStaff* home = HomeOf(clef);
    // If another change follows in the same measure staff, that one governs what comes after, and
    // the later line starts are not this clef's to set.
    if (!home || HasMovingClefAfter(clef)) return;
    for (MeasureStaff* cell = DocMeasureStaffRel::NextMeasureStaff(home); cell;
         cell = DocMeasureStaffRel::NextMeasureStaff(cell)) {
        bool changeFollows = false;
        for (Claf* other : ClefsOf(cell)) {
            if (auto* start = dynamic_cast<StaticClaf*>(other))
                FollowClefInClefChange(sheet, document, cell, start, clef, y);
            else
                changeFollows = true;
        }
        // Key signatures stand at the measure's start, under its line-start clef.
        RenameKeys(port, sheet, document, cell, clef->GetKind());
        // Tested after the measure staff's line-start clef and keys are updated: those stand
        // before the change and still belong to this clef, while the measures beyond it do not.
        if (changeFollows) return;
    }
}

// Covers the key signature in the clef's own measure, which PropagateClefToStaticClefs leaves out,
// as it starts with the next one.
void UpdateKeySignatureForClef(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef) {
    MeasureStaff* home = HomeOf(clef);
    Measure* measure = home ? DocMeasureStaffRel::GetMeasure(home) : nullptr;
    DocStaff* docStaff = home ? DocMeasureStaffRel::GetDocStaff(home) : nullptr;
    if (!measure || !docStaff) return;
    if (ClafSignature* key = FindKeySignature(measure, docStaff))
        RenameKey(port, sheet, document, home, key, clef->GetKind());
}

void ShiftStaffPositionsInRange(GraphicPort*, WindowSheet* sheet, MeasureStaff* measureStaff, int16_t shift,
                                int32_t from, int32_t to) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            int32_t place = 0;
            if (!PlaceOfSymbol(symbol, place)) continue;
            // A clef change comes after a stem at its very place (the clef in
            // force reads so): the reach starts after `from` and takes `to` in.
            const bool inReach = from < place && place <= to && shift != 0;
            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                if (inReach) ShiftChord(sheet, measureStaff, chord, shift);
                // Done for chords outside the reach too, and after the shift, so that the marks of
                // a moved chord are filed with its notes at their new steps.
                RefileTieEnds(sheet, measureStaff, chord);
            } else if (auto* rest = dynamic_cast<Pause*>(symbol); rest && inReach) {
                ShiftRest(sheet, measureStaff, rest, shift);
            }
        }
}

// Walks the measure staves from the first to the one holding the next clef. With from 300 in the
// first and the next clef at 500 in the third, the first is shifted after 300, the second whole,
// and the third up to and including 500. If the next clef stands at a line start, nothing in its
// own measure staff moves.
void ShiftNotesInReach(GraphicPort* port, WindowSheet* sheet, MeasureStaff* first, int32_t from, Claf* next,
                       int16_t shift) {
    Check(first != nullptr && DocMeasureStaffRel::GetDocStaff(first) != nullptr, "first_mis && doc_staff",
          kClefChangeFile, __LINE__);
    MeasureStaff* last = HomeOf(next);
    // Null has to be handled here, since ClefPlace would put a missing clef before everything.
    // Without a next clef the last measure staff is null too, and the walk runs to the end of the
    // staff.
    const int32_t to = next ? ClefPlace(next) : kPastTheEnd;
    for (MeasureStaff* cell = first; cell; cell = DocMeasureStaffRel::NextMeasureStaff(cell)) {
        ShiftStaffPositionsInRange(port, sheet, cell, shift, cell == first ? from : kBeforeEverything,
                                   cell == last ? to : kPastTheEnd);
        if (cell == last) break;
    }
    // Moved by the steps the clefs differ in, a note sounds as before; one
    // that the move does not reach exactly (a clef kind read with another
    // octave) sounds what it now reads.
    PlaybackUpkeep::RefreshStaffPitches(first, last);
}

void ShiftNotesForClefChange(GraphicPort* port, WindowSheet* sheet, Claf* changed, Claf* next,
                             int16_t shift) {
    MeasureStaff* home = HomeOf(changed);
    Check(home != nullptr && DocMeasureStaffRel::GetDocStaff(home) != nullptr, "first_mis && doc_staff",
          kClefChangeFile, __LINE__);
    const int32_t from = ClefPlace(changed);
    ShiftNotesInReach(port, sheet, home, from, next, shift);
    // Notes before the clef keep their steps while those after it have moved, so ties leading out
    // of the last chords before it are cut.
    BreakTiesAtClef(sheet, home, from);
}

// Takes the last fitting chord in the voice's own order, and of that chord its last Note. Rests
// are passed over, and a null voice gives null, so the result of a voice lookup can be passed in
// directly.
Note* LastNoteAtOrBefore(Voice* voice, int32_t place) {
    Note* last = nullptr;
    if (!voice) return last;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        auto* chord = dynamic_cast<Chords*>(symbol);
        int32_t at = 0;
        if (!chord || !PlaceOfSymbol(symbol, at) || at > place) continue;
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic)) last = note;
    }
    return last;
}

void BreakTiesAtClef(WindowSheet* sheet, MeasureStaff* measureStaff, int32_t place) {
    Check(DocMeasureStaffRel::GetDocStaff(measureStaff) != nullptr, "ds", kClefChangeFile, __LINE__);
    // The voices are gathered before ties are broken, so the breaking does not happen during a
    // walk over the relation.
    std::vector<Voice*> voices;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        voices.push_back(voice);
    MeasureStaff* previous = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff);
    for (Voice* voice : voices) {
        Note* note = LastNoteAtOrBefore(voice, place);
        // A voice that the previous measure lacks has no tie coming in.
        if (!note && previous)
            note = LastNoteAtOrBefore(VoiceNumberedInClefChange(previous, voice->GetNumber()), kPastTheEnd);
        Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
        if (!chord) continue;
        // The note found only leads to its chord; the ties of all the chord's Notes are broken,
        // from a list made beforehand.
        std::vector<Note*> notes;
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* each = dynamic_cast<Note*>(generic)) notes.push_back(each);
        for (Note* each : notes)
            BreakTieFromNote(sheet, each);
    }
}

// Breaks the ties that start at the note and leaves those that end on it. A tie without a last
// note is passed over.
void BreakTieFromNote(WindowSheet* sheet, Note* note) {
    bool broken = false;
    for (;;) {
        Note* other = nullptr;
        // The marks are read afresh on each pass, since removing a tie can make the previous list
        // stale. The loop ends when no tie starting here is left.
        for (MarkValue* mark : TieEndsOf(note)) {
            TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
            if (tie && tie->FirstNote() == note && tie->LastNote()) {
                other = tie->LastNote();
                break;
            }
        }
        if (!other) break;
        RemoveTieBetweenNotes(sheet, note, other);
        broken = true;
    }
    // Cleared once after the last removal, and not at all when no tie was broken.
    if (broken) ClearRegionObjectCache();
}
