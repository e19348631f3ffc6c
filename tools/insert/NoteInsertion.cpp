#include "tools/insert/NoteInsertion.h"

#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/UntiedNoteEvents.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/KindCast.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/InsertionRefusal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr const char* kGraceMark = "_Grace_";
constexpr int16_t kSmallNotesKind = 20;
constexpr uint8_t kNoteInsertionDoubleWholeCode = 11;
constexpr uint8_t kNoteInsertionWholeCode = 1;
constexpr int16_t kNoteInsertionMiddleLineStep = 5;
constexpr double kNoteInsertionWholeThousandths = 1000.0;

bool IsUpCode(uint8_t code) {
    return code == Stem::kUp || code == Stem::kUpHidden;
}

// The document's note preferences: automatic beaming off when the document
// has no record.
bool AutoBeam(Document* document) {
    auto* pref = DocumentPreferencesRel::Get<NotePref>(document);
    return pref && pref->GetAutoBeam() != 0;
}

bool StemIsBeamed(Stem* stem) {
    BeamSymbolAttribute* first = Children<BeamSymbolAttributeRel>(stem).Next();
    return KindCastUnless<BeamMarker, Flag>(first) != nullptr;
}

double ValueDuration(uint8_t valueCode) {
    if (valueCode == kNoteInsertionDoubleWholeCode) return 2.0;
    return valueCode ? 1.0 / valueCode : 0.0;
}

// The chord of the given voice number of the clicked measure staff that hangs
// on the stem's chord symbol.
Chords* ChordOfVoiceOnStem(Stem* stem, MeasureStaff* measureStaff, int16_t voice) {
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    if (!chordSymbol) return nullptr;
    for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol)) {
        Voice* owner = VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord));
        if (owner && owner->GetNumber() == uint16_t(voice) &&
            MeasureStaffVoiceRel::GetMeasureStaff(owner) == measureStaff)
            return chord;
    }
    return nullptr;
}

// Two notes next to each other in the chord's order both on the step.
bool ChordHasUnisonAt(Chords* chord, int16_t step) {
    Note* previous = nullptr;
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = KindCast<Note>(generic);
        if (!note) continue;
        if (previous && previous->GetStep() == step && note->GetStep() == step) return true;
        previous = note;
    }
    return false;
}

// A note of the chord on the step of the clicked staff that sounds as a head
// clicked there would: one without an alteration of its own takes the key's
// at its degree, as the new head does (ImpliedAccidental). A second such head
// would only double it; a head beside one altered by hand (F beside F sharp)
// is another note.
bool ChordHoldsClickedNote(GraphicPort* port, Chords* chord, Staff* staff, int16_t step) {
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = KindCast<Note>(generic);
        if (note && note->GetStep() == step && note->FindStaff() == staff &&
            note->GetAccidentalCode() == ImpliedAccidental(port, note))
            return true;
    }
    return false;
}

// The stem of the voice whose chord a head clicked at the point joins: the
// one under the point, or, for an ordinary note, one whose heads a new
// chord's head made there would cover (the click falling less than a line
// space left of them) when its chord could take the head: a new chord there
// would stand on the chord's heads and push it to a later moment. A grace
// note is written just before its main note, and a head of another value
// beside a chord makes a chord of its own, as before.
Stem* StemToJoin(GraphicPort* port, StemCrd& crd, int32_t x, int32_t y, int16_t voice, Staff* staff,
                 MeasureStaff* measureStaff, uint8_t value, bool grace) {
    if (Stem* stem = FindStemAtPoint(port, crd, x, y, voice)) return stem;
    if (grace) return nullptr;
    Stem* near = FindStemAtPoint(port, crd, x + staff->GetLineSpace(), y, voice);
    Chords* chord = near ? ChordOfVoiceOnStem(near, measureStaff, voice) : nullptr;
    if (chord && !KindCastUnless<GraceChord, Chords>(chord) &&
        ChordSymbolChordRel::GetChordSymbol(chord)->GetValue() == value)
        return near;
    crd.SetChordSymbol(nullptr);
    crd.SetStem(nullptr);
    return nullptr;
}

} // namespace

Voice* NoteInsertion::FindVoice(MeasureStaff* measureStaff, uint16_t number) {
    for (Voice* voice : LinkedChildrenOf<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return nullptr;
}

Voice* NoteInsertion::FindOrCreateVoice(MeasureStaff* measureStaff, uint16_t number) {
    Voice* voice = FindVoice(measureStaff, number);
    return voice ? voice : MeasureStaffVoiceRel::NewVoice(measureStaff, number);
}

bool NoteInsertion::WouldOverfill(Voice* voice, Measure* measure, double added) {
    double total = 0.0;
    if (voice) VoiceExceedsMeter(voice, total);
    constexpr double kTolerance = 0.0001;
    return total + added - MeterLength(measure) > kTolerance;
}

bool NoteInsertion::LaysOutClickedSymbol(bool autoSpacing, int32_t position) {
    return autoSpacing || position < 0 || position > int32_t(kNoteInsertionWholeThousandths);
}

bool NoteInsertion::PositionInMeasure(GraphicPort* port, Measure* measure, int32_t headerSize, int32_t xm,
                                      int32_t& position) {
    const int32_t header = MeasureHeaderWidth(port, measure, headerSize);
    const int32_t usable = measure->GetWidth() - header;
    if (usable <= 0) {
        InsertionRefusal::Set(InsertionRefusal::NoRoomForNotes);
        return false;
    }
    position = static_cast<int32_t>(std::trunc((xm - header) * (kNoteInsertionWholeThousandths / usable)));
    return true;
}

Stem* NoteInsertion::NewChordAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                Voice* voice, uint8_t valueCode, int32_t position, int16_t step,
                                const char* headName, bool grace, MeasureSymbol* after) {
    // Only a grace chord reads the grace notes' record, for its size.
    bool smallNotes = false;
    if (grace) {
        auto* gracePref = DocumentPreferencesRel::Get<GracePref>(document);
        smallNotes = gracePref && gracePref->GetKind() == kSmallNotesKind;
    }
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    Staff* staff = measureStaff->GetStaff();
    System* system = SystemMeasureRel::GetSystem(measure);

    FontSymbol* head = AcquireFontSymbol(port, document, headName);
    auto* chordSymbol = new ChordSymbol(valueCode);
    Chords* chord = grace ? new GraceChord(smallNotes ? 1 : 0) : new Chords();
    ChordSymbolChordRel::Append(chordSymbol, chord);
    const uint8_t direction = ChooseStemDirection(voice, valueCode, step);
    const uint8_t side = IsUpCode(direction) ? 1 : 0;
    Note* note = grace ? new Grace(head, side, step, 0, 0) : new Note(head, side, step, 0, 0, 0);
    auto* stem = new Stem(position, Stem::kNormalLength, direction, valueCode);
    ChordSymbolStemRel::Append(chordSymbol, stem);
    StemNoteRel::Link(document, measure, staff, stem, note);
    ChordNoteRel::Link(document, measure, staff, chord, note);
    VoiceVoiceSymbolRel::Link(voice, AsVoiceSymbol(chord));
    MeasureMeasureSymbolRel::InsertFrom(
        port, MeasureCrd(document, PageSystemRel::GetPage(system), system, measure), chordSymbol, after);
    VoiceVoiceSymbolRel::Reorder(port, staff, voice, AsVoiceSymbol(chord), measure, document);
    return stem;
}

GenericNote* NoteInsertion::AddNoteToChord(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                           Chords* chord, Stem* stem, int16_t step, const char* headName,
                                           bool grace) {
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    Staff* staff = measureStaff->GetStaff();
    FontSymbol* head = AcquireFontSymbol(port, document, headName);
    Note* note = grace ? new Grace(head, 0, step, 0, 0) : new Note(head, 0, step, 0, 0, 0);
    ChordNoteRel::Link(document, measure, staff, chord, note);
    StemNoteRel::Link(document, measure, staff, stem, note);

    auto* voicePref = DocumentPreferencesRel::Get<VoicePref>(document);
    Voice* voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord));
    if (!voicePref || !voicePref->GetSingleVoiceOff() || !voice ||
        OtherVoiceInUse(measureStaff, voice->GetNumber()))
        return note;
    Note* first = stem->FirstNote();
    Note* last = stem->LastNote();
    const int32_t t = first == last ? first->GetStep() - kNoteInsertionMiddleLineStep
                                    : first->GetStep() + last->GetStep() - 2 * kNoteInsertionMiddleLineStep;
    const uint8_t value = ChordSymbolStemRel::GetChordSymbol(stem)->GetValue();
    uint8_t direction = 0;
    if (value == kNoteInsertionDoubleWholeCode || value == kNoteInsertionWholeCode)
        direction = t > 0 ? Stem::kDownHidden : Stem::kUpHidden;
    else if (StemIsBeamed(stem))
        direction = stem->GetDirection();
    else
        direction = t > 0 ? Stem::kDown : Stem::kUp;
    if (direction != stem->GetDirection()) {
        for (GenericNote* generic : Children<StemNoteRel>(stem)) {
            auto* each = KindCast<Note>(generic);
            if (!each) continue;
            const uint8_t side = each->GetSide();
            if (side <= 1) each->SetSide(side == 0 ? 1 : 0);
        }
        stem->SetDirection(direction, port);
    }
    return note;
}

void NoteInsertion::SetDefaultStemLength(Stem* stem) {
    // The stem's length counts from its outer note in hundredths of the line
    // space, the unit of the preference's percentage; a stem of a note far
    // outside the staff is longer, so that it reaches the staff.
    stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
}

void NoteInsertion::ApplyInsertedNoteAccidental(GraphicPort* port, WindowSheet* sheet, GenericNote* generic) {
    auto* note = KindCast<Note>(generic);
    if (!note) return;
    RemoveNoteAccidentals(sheet, note);
    PropagateAccidental(port, sheet, note);
    if (Note* next = FindNextSamePositionNote(note)) {
        RemoveNoteAccidentals(sheet, next);
        PropagateAccidental(port, sheet, next);
    }
}

void NoteInsertion::AttachNoteSound(GraphicPort* port, GenericNote* generic) {
    auto* note = KindCast<Note>(generic);
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    if (!voice || KindCastUnless<GraceChord, Chords>(chord)) return;
    AttachUntiedNoteEvents(port, voice, chord, note);
}

bool NoteInsertion::InsertNoteAtPoint(SystemCrd& crd, int16_t voiceNumber, GraphicPort* port, int32_t x,
                                      int32_t y, const char* descriptor, WindowSheet* sheet, bool,
                                      WindowZuna* window) {
    Document* document = crd.document;
    if (!document || !crd.GetPage() || !crd.GetSystem()) return false;
    SetCurrentNotePref(document, port);
    const std::string head = HeadNameFromDescriptor(descriptor);
    const std::string flag = FlagNameFromDescriptor(descriptor);
    const uint8_t value = ValueCodeFromDescriptor(descriptor);
    const bool grace = std::strstr(descriptor, kGraceMark) != nullptr;

    MeasureStaffCrd msc(document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    MeasureStaff* measureStaff = FindMeasureStaffAt(msc, x, y);
    if (!measureStaff) return false;
    Measure* measure = msc.GetMeasure();
    Staff* staff = msc.GetStaff();
    System* system = crd.GetSystem();
    // A click off the paper names the step at the paper's edge: a note is
    // written where it can print.
    const int32_t onPaper = std::clamp(y, -system->GetTop(), Document::_pageHeight - system->GetTop());
    const int16_t step = static_cast<int16_t>(staff->StepFromY(onPaper));

    StemCrd stemCrd(document, crd.GetPage(), system, measure, nullptr, nullptr);
    Stem* stem = StemToJoin(port, stemCrd, x, y, voiceNumber, staff, measureStaff, value, grace);
    Chords* chord = stem ? ChordOfVoiceOnStem(stem, measureStaff, voiceNumber) : nullptr;
    GenericNote* note = nullptr;
    Voice* voice = nullptr;
    bool beamed = false;
    bool layOut = false;
    Point origin{0, 0};
    const bool spacing = SpacesAutomatically(document);

    const bool joined = chord != nullptr;
    if (joined) {
        // Joining: the same value and the same kind only, no head the chord
        // holds already, and no third head on a unison. A click that joins
        // nothing says why: it would otherwise look lost.
        if (ChordHasUnisonAt(chord, step) || ChordHoldsClickedNote(port, chord, staff, step)) {
            InsertionRefusal::Set(InsertionRefusal::HeadInChord);
            return false;
        }
        if (ChordSymbolChordRel::GetChordSymbol(chord)->GetValue() != value ||
            (KindCastUnless<GraceChord, Chords>(chord) != nullptr) != grace) {
            InsertionRefusal::Set(InsertionRefusal::OtherChord);
            return false;
        }
        if (sheet) sheet->Remove(ChordSymbolChordRel::GetChordSymbol(chord), false, true);
        beamed = StemIsBeamed(stem);
        // The reference point's y is kept from the top of the system, as the
        // length setter reads it: measured from its staff's top, it would be
        // off by that staff's place on every staff but the top one.
        origin = stem->ComputeOrigin(port);
        origin.v = stem->GetEndPageY(port);
        voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord));
        note = AddNoteToChord(port, document, measureStaff, chord, stem, step, head.c_str(), grace);
        // A grace note's run is timed anew through the timeline.
        if (!PlaybackUpkeep::AddChordNoteEvents(note)) AttachNoteSound(port, note);
    } else {
        if (FindSymbolAtPoint(msc, x, y)) return false;
        // The refusal comes before anything is made: a chord that would make
        // the voice outlast its meter is never created.
        if (spacing && !grace &&
            WouldOverfill(FindVoice(measureStaff, uint16_t(voiceNumber)), measure, ValueDuration(value))) {
            InsertionRefusal::Set(InsertionRefusal::MeasureFull);
            return false;
        }
        int32_t position = 0;
        if (!PositionInMeasure(port, measure, kVoiceSymbolHeaderSize,
                               x - (measure->GetLeft() - system->GetLeft()), position))
            return false;
        const uint32_t voicesBefore = VoicesInUseOf(measureStaff);
        voice = FindOrCreateVoice(measureStaff, uint16_t(voiceNumber));
        layOut = LaysOutClickedSymbol(spacing, position);
        stem = NewChordAt(port, document, measureStaff, voice, value, position, step, head.c_str(), grace);
        // The voices that were in use alone or beside others point as the
        // voices in use now ask, before the measure is laid out by them.
        if (StemsFollowVoicesInUse(port, measureStaff, voicesBefore) && window)
            window->SetNeedsFullRedraw(true);
        AttachFlag(port, document, stem, flag);
        note = stem->FirstNote();
        chord = ChordNoteRel::GetChord(note);
        if (grace)
            PlaybackUpkeep::UpdateVoiceGraceTiming(voice);
        else if (PlaybackUpkeep::Installed().insertSymbolEvents)
            PlaybackUpkeep::InsertSymbolEvents(AsVoiceSymbol(chord));
        else
            AttachNoteSound(port, note);
    }

    if (auto* plain = KindCast<Note>(note)) {
        plain->SetAccidentalCode(ImpliedAccidental(port, plain));
        PlaybackUpkeep::UpdateNotePitch(port, plain);
    }
    // The new note plays as loud as the dynamic before it says, as the notes
    // there already do and as opening the score gives it.
    ApplyGoverningDynamicVelocity(document, note);
    if (!beamed) SetDefaultStemLength(stem);
    ArrangeChordNoteHeads(stem);
    ApplyInsertedNoteAccidental(port, sheet, note);
    // Laid out with its accidental, which asks for room before the note.
    if (layOut) RespaceVoice(port, voice);
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    RedrawChangedChord(sheet, chordSymbol);
    if (AutoBeam(document) && !beamed) {
        RebeamVoice(port, sheet, voice);
        if (window) window->SetNeedsFullRedraw(true);
    }
    if (beamed) stem->SetLengthToY(port, origin.h, origin.v);
    // A head joined to a chord can take room the chord did not need: on the
    // other side of its stem, or with an accidental.
    if (joined) RespaceMeasureForSign(port, document, measure);
    return true;
}
