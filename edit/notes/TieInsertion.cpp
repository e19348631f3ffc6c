#include "edit/notes/TieInsertion.h"

#include "display/CrdElement.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/ChordTies.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kTieInsertionFile = "ZunaTie";
// Thousandths of the line space per line space, and per staff step.
constexpr int32_t kPerLineSpace = 1000;
constexpr int32_t kPerStep = 500;

std::vector<MarkValue*> TieMarksOfInTieInsertion(Note* note) {
    std::vector<MarkValue*> marks;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) marks.push_back(mark);
    return marks;
}

Voice* VoiceOfInTieInsertion(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    return chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
}

// The voice of that number in the measure staff, null when it has none.
Voice* VoiceNumberedInTieInsertion(MeasureStaff* measureStaff, uint16_t number) {
    if (!measureStaff) return nullptr;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return nullptr;
}

// The symbol after the given one in its voice, null for the last.
VoiceSymbol* NextInVoice(Voice* voice, VoiceSymbol* symbol) {
    bool found = false;
    for (VoiceSymbol* each : Children<VoiceVoiceSymbolRel>(voice)) {
        if (found) return each;
        found = each == symbol;
    }
    return nullptr;
}

VoiceSymbol* FirstInVoice(Voice* voice) {
    for (VoiceSymbol* each : Children<VoiceVoiceSymbolRel>(voice))
        return each;
    return nullptr;
}

// Whether the tie between the notes takes the voice's forced direction: with
// the single-voice switch off, or with another voice of either measure staff
// in use.
bool ForcedDirection(VoicePref* settings, Note* first, Note* second) {
    Voice* voice = VoiceOfInTieInsertion(first);
    const uint16_t number = voice ? voice->GetNumber() : 1;
    return !settings->GetSingleVoiceOff() || OtherVoiceInUse(MeasureStaffOfNote(first), number) ||
           OtherVoiceInUse(MeasureStaffOfNote(second), number);
}

uint8_t TieDirection(VoicePref* settings, Note* first, Note* second) {
    if (!ForcedDirection(settings, first, second)) return TieValue::kAutomatic;
    Voice* voice = VoiceOfInTieInsertion(first);
    return settings->GetTieUp(voice ? voice->GetNumber() : 1) ? TieValue::kAbove : TieValue::kBelow;
}

void RemoveTie(WindowSheet* sheet, Note* first, Note* second, MarkValue* firstMark, MarkValue* secondMark) {
    if (sheet) {
        sheet->Remove(firstMark, false, true);
        sheet->Remove(secondMark, false, true);
    }
    // The events are split in the tie's own order, whichever note comes first here.
    TieValue* tie = TieValueMarkValueRel::GetTieValue(firstMark);
    Note* tieFirst = tie->FirstNote();
    Note* tieLast = tie->LastNote();
    DeleteTie(firstMark, secondMark);
    PlaybackUpkeep::SplitTiedNoteEvents(tieFirst ? tieFirst : first, tieLast ? tieLast : second);
}

void AddTie(WindowSheet* sheet, VoicePref* settings, int32_t curvature, Note* first, Note* second) {
    MarkValue* firstMark = nullptr;
    MarkValue* secondMark = nullptr;
    CreateTie(first, second, firstMark, secondMark, TieDirection(settings, first, second));
    SetTieShape(firstMark, secondMark, curvature);
    // Filed, not drawn: its chords may still turn it (ArrangeChordTies), and
    // the repaint of its cells draws it as it ends up.
    if (sheet) sheet->Insert(sheet->GetPage(), firstMark, false);
    PlaybackUpkeep::JoinTiedNoteEvents(first, second);
}

// Ties and unties the selected notes of one staff, in the selection's
// order; the count of ties made and taken away.
int32_t ToggleTiesOfStaff(WindowSheet* sheet, GraphicPort* port, VoicePref* settings, int32_t curvature,
                          const std::vector<Note*>& notes) {
    int32_t toggled = 0;
    for (std::size_t a = 0; a < notes.size(); ++a) {
        Note* first = notes[a];
        for (std::size_t b = a + 1; b < notes.size(); ++b) {
            Note* second = notes[b];
            if (StemNoteRel::GetStem(first) == StemNoteRel::GetStem(second)) continue;
            if (!SamePitchAndAccidental(port, first, second)) continue;
            MarkValue* firstMark = nullptr;
            MarkValue* secondMark = nullptr;
            bool created = false;
            if (FindTieBetween(first, second, firstMark, secondMark)) {
                RemoveTie(sheet, first, second, firstMark, secondMark);
            } else if (FollowsInVoice(first, second)) {
                AddTie(sheet, settings, curvature, first, second);
                created = true;
            } else {
                continue;
            }
            ++toggled;
            if (!ForcedDirection(settings, first, second))
                ArrangeChordTies(sheet, StemNoteRel::GetStem(first), StemNoteRel::GetStem(second));
            if (created) break;
        }
    }
    return toggled;
}

} // namespace

bool SamePitchAndAccidental(GraphicPort*, Note* first, Note* second) {
    return first->GetStep() == second->GetStep() && first->GetAccidentalCode() == second->GetAccidentalCode();
}

bool FollowsInVoice(Note* first, Note* second) {
    Chords* firstChord = ChordNoteRel::GetChord(first);
    Chords* secondChord = ChordNoteRel::GetChord(second);
    Voice* voice = VoiceOfInTieInsertion(first);
    if (!firstChord || !secondChord || !voice) return false;
    if (VoiceSymbol* next = NextInVoice(voice, firstChord)) return next == secondChord;
    // The first chord ends its voice: the next measure's voice of that number
    // must begin with the second chord; a measure without that voice has none.
    MeasureStaff* following =
        DocMeasureStaffRel::NextMeasureStaff(MeasureStaffVoiceRel::GetMeasureStaff(voice));
    Voice* nextVoice = VoiceNumberedInTieInsertion(following, voice->GetNumber());
    return nextVoice && FirstInVoice(nextVoice) == secondChord;
}

bool FindTieBetween(Note* first, Note* second, MarkValue*& firstMark, MarkValue*& secondMark) {
    Check(first && second && first != second, "n1 && n2 && n1 != n2", kTieInsertionFile, __LINE__);
    for (MarkValue* a : TieMarksOfInTieInsertion(first)) {
        TieValue* tie1 = TieValueMarkValueRel::GetTieValue(a);
        Check(tie1 != nullptr, "tie1", kTieInsertionFile, __LINE__);
        for (MarkValue* b : TieMarksOfInTieInsertion(second)) {
            TieValue* tie2 = TieValueMarkValueRel::GetTieValue(b);
            Check(tie2 != nullptr, "tie2", kTieInsertionFile, __LINE__);
            if (tie1 != tie2) continue;
            firstMark = a;
            secondMark = b;
            return true;
        }
    }
    return false;
}

void DeleteTie(MarkValue* firstMark, MarkValue* secondMark) {
    TieValue* tie = TieValueMarkValueRel::GetTieValue(firstMark);
    for (MarkValue* mark : {firstMark, secondMark}) {
        TieValueMarkValueRel::Unlink(mark);
        if (GenericNoteAttributeRel::GetGenericNote(mark)) GenericNoteAttributeRel::Unlink(mark);
    }
    // Its destructor takes the tie's handle out of the window that shows it.
    delete tie;
    delete firstMark;
    delete secondMark;
}

TieValue* CreateTie(Note* first, Note* second, MarkValue*& firstMark, MarkValue*& secondMark,
                    uint8_t direction) {
    firstMark = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
    GenericNoteAttributeRel::Link(first, firstMark);
    secondMark = new MarkValue(StemNoteRel::GetStem(second)->GetMeasure());
    GenericNoteAttributeRel::Link(second, secondMark);
    auto* tie = new TieValue(0, 0, 0, 0, 0, 0, TieInsertion::kThickness, direction);
    TieValueMarkValueRel::Link(tie, firstMark);
    TieValueMarkValueRel::Link(tie, secondMark);
    return tie;
}

void SetTieShape(MarkValue* firstMark, MarkValue*, int32_t curvature) {
    TieValue* tie = TieValueMarkValueRel::GetTieValue(firstMark);
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(firstMark));
    Staff* staff = firstMark->GetStaff();
    // The staff's height in line spaces less the note's place above its
    // bottom line; the line space itself cancels out.
    const int32_t lines = staff ? staff->GetLineCount() : 1;
    const int32_t step = note ? note->GetStep() : 1;
    const int32_t height = (lines - 1) * kPerLineSpace - kPerStep * (step - 1);
    tie->SetStart(0, height);
    tie->SetOffset(0, curvature);
    tie->SetEnd(0, height);
    // With the ties already made between the same two chords, the ties of
    // the chord spread: the upper ones above, the lower ones below.
    Note* last = tie->LastNote();
    if (note && last && tie->GetDirection() == TieValue::kAutomatic)
        ArrangeChordTies(nullptr, StemNoteRel::GetStem(note), StemNoteRel::GetStem(last));
}

TieInsertion::Outcome ToggleTies(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice) {
    auto* ties = DocumentPreferencesRel::Get<TiePref>(document);
    auto* settings = DocumentPreferencesRel::Get<VoicePref>(document);
    Check(settings != nullptr, "vp", kTieInsertionFile, __LINE__);
    const int32_t curvature = ties ? ties->GetCurvature() : 0;
    TieInsertion::Outcome outcome;
    Selection staves = SelectAllDocStaves();
    for (ListElem* staffElement : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(staffElement)->GetCrd();
        // Tie marks are about to be destroyed: the next staff's selection
        // reads the sheet afresh, never a freed mark from the cache.
        const std::vector<Note*> notes = SelectedNotesOf(port, staff, voice);
        outcome.chosenNotes += static_cast<int32_t>(notes.size());
        outcome.toggled += ToggleTiesOfStaff(sheet, port, settings, curvature, notes);
    }
    ClearRegionObjectCache();
    return outcome;
}
