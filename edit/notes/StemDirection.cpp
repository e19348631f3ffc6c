#include "edit/notes/StemDirection.h"

#include "display/ListElem.h"
#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/BeamFitting.h"
#include "edit/notes/BeamLayout.h"
#include "edit/notes/MarkRoom.h"
#include "edit/notes/SharedStaffVoices.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr const char* kStemDirectionModule = "ZunaNote";
// The highest staff step at which a lone voice's stem points up: the middle line.
constexpr int16_t kStemDirectionMiddleLineStep = 5;

MeasureStaff* MeasureStaffOfInStemDirection(Voice* voice) {
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

Document* DocumentOfInStemDirection(Voice* voice) {
    MeasureStaff* measureStaff = MeasureStaffOfInStemDirection(voice);
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    return docStaff ? DocumentDocStaffRel::GetDocument(docStaff) : nullptr;
}

VoicePref* VoiceSettings(Voice* voice) {
    Document* document = DocumentOfInStemDirection(voice);
    return document ? DocumentPreferencesRel::Get<VoicePref>(document) : nullptr;
}

Voice* VoiceOfNoteInStemDirection(Note* note) {
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    return chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
}

uint8_t StemCode(bool up, bool hidden) {
    if (hidden) return up ? Stem::kUpHidden : Stem::kDownHidden;
    return up ? Stem::kUp : Stem::kDown;
}

// The voice's symbols in order.
std::vector<VoiceSymbol*> SymbolsOfInStemDirection(Voice* voice) {
    std::vector<VoiceSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        symbols.push_back(symbol);
    return symbols;
}

// The beams the stem's markers belong to.
std::vector<Beam*> BeamsOfStemInStemDirection(Stem* stem) {
    std::vector<Beam*> beams;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem)) {
        auto* marker = dynamic_cast<BeamMarker*>(attribute);
        Beam* beam = marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
        if (beam) beams.push_back(beam);
    }
    return beams;
}

} // namespace

bool OtherVoiceInUse(MeasureStaff* measureStaff, uint16_t number) {
    bool inUse = false;
    if (!measureStaff) return false;
    for (Voice* voice : LinkedChildrenOf<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() != number && !voice->IsEmpty()) inUse = true;
    return inUse;
}

bool VoiceIsEmpty(Voice* voice) {
    return voice->IsEmpty();
}

bool AreVoiceNeighbours(VoiceSymbol* a, VoiceSymbol* b) {
    Voice* voice = VoiceVoiceSymbolRel::par(a);
    if (!voice) return false;
    const std::vector<VoiceSymbol*> symbols = SymbolsOfInStemDirection(voice);
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] != a) continue;
        const bool before = i > 0 && symbols[i - 1] == b;
        const bool after = i + 1 < symbols.size() && symbols[i + 1] == b;
        return before || after;
    }
    return false;
}

bool StemsFollowVoiceSettings(Voice* voice) {
    VoicePref* settings = VoiceSettings(voice);
    if (!settings || !voice) return false;
    return !settings->GetSingleVoiceOff() ||
           OtherVoiceInUse(MeasureStaffOfInStemDirection(voice), voice->GetNumber());
}

namespace {

// The voice that points down where the voice settings leave every voice of
// the measure staff up: the lowest, as an import turns them
// (SharedStaffVoices::DownVoice), by the voices' heights over the measures
// of the staff where they stand together, this one among them, so that a
// measure written or edited later points as the imported measures around it
// and a voice's notes where it stands alone do not turn it down beside a
// voice it lies above. A voice whose first chord in the measure is being
// entered at `enteredStep` counts in use, and stands at that step where it
// has no notes in those measures yet.
uint16_t DownVoiceOfSharedStaff(Voice* voice, MeasureStaff* measureStaff,
                                std::optional<int16_t> enteredStep) {
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(measureStaff);
    std::map<uint16_t, double> heights;
    if (docStaff) heights = SharedStaffVoices::SharedVoiceHeights(docStaff, measureStaff);
    const bool entering = enteredStep && voice->IsEmpty();
    if (entering) heights.try_emplace(voice->GetNumber(), *enteredStep);
    return SharedStaffVoices::DownVoice(measureStaff, heights, entering ? voice->GetNumber() : 0);
}

} // namespace

std::optional<bool> ForcedStemsUp(Voice* voice, std::optional<int16_t> enteredStep) {
    VoicePref* settings = VoiceSettings(voice);
    if (!settings || !voice) return std::nullopt;
    const uint16_t number = voice->GetNumber();
    MeasureStaff* measureStaff = MeasureStaffOfInStemDirection(voice);
    if (!OtherVoiceInUse(measureStaff, number)) {
        if (settings->GetSingleVoiceOff()) return std::nullopt;
        return settings->GetStemUp(number) != 0;
    }
    // The voices that share the measure staff, this one among them.
    bool setApart = settings->GetStemUp(number) == 0;
    for (Voice* other : LinkedChildrenOf<MeasureStaffVoiceRel>(measureStaff))
        if (!other->IsEmpty()) setApart = setApart || settings->GetStemUp(other->GetNumber()) == 0;
    // Flags that set the voices apart are the user's; every one up, as a new
    // or imported document leaves them, would run one voice's stems through
    // the other's heads: the lowest voice points down under the others, as
    // engravers set a lower voice and as the import turned them.
    if (setApart) return settings->GetStemUp(number) != 0;
    return number != DownVoiceOfSharedStaff(voice, measureStaff, enteredStep);
}

Voice* SharedStaffVoiceOf(Stem* stem) {
    for (GenericNote* note : Children<StemNoteRel>(stem)) {
        Chords* chord = ChordNoteRel::GetChord(note);
        Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
        if (voice && OtherVoiceInUse(MeasureStaffOfInStemDirection(voice), voice->GetNumber())) return voice;
    }
    return nullptr;
}

uint8_t ChooseStemDirection(Voice* voice, uint8_t valueCode, int16_t step) {
    const bool hidden = !NoteValue::HasStem(valueCode);
    return StemCode(ForcedStemsUp(voice, step).value_or(step <= kStemDirectionMiddleLineStep), hidden);
}

uint8_t ChooseChordStemDirection(Stem* stem) {
    Note* first = stem->FirstNote();
    Note* last = stem->LastNote();
    Voice* voice = VoiceOfNoteInStemDirection(first);
    if (!first || !last || !voice || stem->IsCrossStaff()) return stem->GetDirection();
    if (StemsFollowVoiceSettings(voice)) return stem->GetDirection();
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    const uint8_t value = chordSymbol ? chordSymbol->GetValue() : stem->GetOwnerValue();
    const bool hidden = !NoteValue::HasStem(value) || !stem->IsVisible();
    // The sum of both outer notes' steps against twice the middle line's.
    const bool up = first->GetStep() + last->GetStep() <= 2 * kStemDirectionMiddleLineStep;
    return StemCode(up, hidden);
}

bool ChooseTieAbove(Note* first, Note* second) {
    Voice* voice = VoiceOfNoteInStemDirection(first);
    VoicePref* settings = VoiceSettings(voice);
    if (!settings) return true;
    const uint16_t number = voice->GetNumber();
    if (settings->GetSingleVoiceOff() && !OtherVoiceInUse(MeasureStaffOfInStemDirection(voice), number) &&
        !OtherVoiceInUse(MeasureStaffOfInStemDirection(VoiceOfNoteInStemDirection(second)), number))
        return true;
    return settings->GetTieUp(number) != 0;
}

void RefitStemBeams(GraphicPort* port, Stem* stem) {
    for (Beam* beam : BeamsOfStemInStemDirection(stem))
        FitStemsToBeam(port, beam, SystemMeasureRel::GetSystem(stem->GetMeasure()));
}

namespace {

// The beams the stems belong to, each once.
void GatherBeamsOfStem(Stem* stem, std::vector<Beam*>& beams) {
    for (Beam* beam : BeamsOfStemInStemDirection(stem))
        if (std::find(beams.begin(), beams.end(), beam) == beams.end()) beams.push_back(beam);
}

// Each beam takes its side and its line anew, as a new beam does, and its
// stems end on it; a cross-staff beam or a partial beam on one stem, laid
// out by hand, is only refitted to its stems.
void LayBeamsAnew(GraphicPort* port, const std::vector<Beam*>& beams) {
    for (Beam* beam : beams) {
        const std::vector<BeamMarker*> markers = beam->Markers();
        if (beam->IsCrossBeam() || markers.size() < 2) {
            for (BeamMarker* marker : markers)
                if (auto* stem = dynamic_cast<Stem*>(marker->GetHolder())) {
                    RefitStemBeams(port, stem);
                    break;
                }
            continue;
        }
        FitBeamSymbolsToLine(port, beam, nullptr, ComputeBeamLine(port, beam));
        SetSideChangeLevels(beam);
    }
}

} // namespace

void StemsFollowMovedNotes(GraphicPort* port, const std::vector<Stem*>& stems) {
    std::vector<Beam*> beams;
    for (Stem* stem : stems) {
        if (stem->HasBeamMarker()) {
            GatherBeamsOfStem(stem, beams);
            continue;
        }
        // Setting the direction, changed or not, also re-sides the heads.
        stem->SetDirection(ChooseChordStemDirection(stem), port);
        stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
    }
    LayBeamsAnew(port, beams);
}

uint32_t VoicesInUseOf(MeasureStaff* measureStaff) {
    constexpr uint16_t kHighestCountedVoice = 31;
    uint32_t voices = 0;
    if (!measureStaff) return voices;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (!voice->IsEmpty() && voice->GetNumber() >= 1 && voice->GetNumber() <= kHighestCountedVoice)
            voices |= uint32_t(1) << voice->GetNumber();
    return voices;
}

namespace {

// The stems of the chord's own notes: voices that meet at a unison share a
// chord symbol, not a stem.
std::vector<Stem*> OwnStemsOf(Chords* chord) {
    std::vector<Stem*> stems;
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        if (Stem* stem = StemNoteRel::GetStem(note);
            stem && std::find(stems.begin(), stems.end(), stem) == stems.end())
            stems.push_back(stem);
    return stems;
}

// The stem code the rule gives the stem of the voice: the voice's direction
// where the settings direct it, else where the notes stand.
uint8_t StemCodeInUse(Stem* stem, ChordSymbol* chordSymbol, std::optional<bool> up) {
    if (!up) return ChooseChordStemDirection(stem);
    const bool hidden = !NoteValue::HasStem(chordSymbol->GetValue()) || !stem->IsVisible();
    return StemCode(*up, hidden);
}

} // namespace

bool StemsFollowVoicesInUse(GraphicPort* port, MeasureStaff* measureStaff, uint32_t before) {
    if (!measureStaff || VoicesInUseOf(measureStaff) == before) return false;
    // A score without voice settings (one built in parts, never a document
    // the program made or opened) has no rule to follow.
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(measureStaff);
    Document* document = docStaff ? DocumentDocStaffRel::GetDocument(docStaff) : nullptr;
    if (!document || !DocumentPreferencesRel::FindPreferences(document, VoicePref::Record.Name()))
        return false;
    // The beams to lay again: on the side the voice's direction gives, or,
    // for a voice left alone, on the side its notes choose as a new beam's.
    std::vector<std::pair<Beam*, std::optional<bool>>> beams;
    std::vector<std::pair<Stem*, bool>> beamedWere;
    bool turned = false;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        const std::optional<bool> up = ForcedStemsUp(voice);
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = KindCast<Chords>(symbol);
            ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
            if (!chordSymbol) continue;
            for (Stem* stem : OwnStemsOf(chord)) {
                if (stem->IsCrossStaff()) continue;
                if (stem->HasBeamMarker()) {
                    if (up && stem->IsUp() == *up) continue;
                    for (Beam* beam : BeamsOfStemInStemDirection(stem))
                        if (std::find_if(beams.begin(), beams.end(), [beam](const auto& laid) {
                                return laid.first == beam;
                            }) == beams.end())
                            beams.emplace_back(beam, up);
                    beamedWere.emplace_back(stem, stem->IsUp());
                    continue;
                }
                const uint8_t code = StemCodeInUse(stem, chordSymbol, up);
                if (code == stem->GetDirection()) continue;
                turned = true;
                stem->SetDirection(code, port);
                stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
            }
        }
    }
    for (const auto& [beam, side] : beams) {
        if (!side || beam->IsCrossBeam() || beam->Markers().size() < 2) {
            LayBeamsAnew(port, {beam});
            continue;
        }
        // The voice's side, whatever the notes or an import's turning would choose.
        FitBeamOnSide(port, beam, *side);
        SetSideChangeLevels(beam);
    }
    for (const auto& [stem, wasUp] : beamedWere)
        turned = turned || stem->IsUp() != wasUp;
    return turned;
}

VoicesInUseBefore::VoicesInUseBefore(Document* document) : _document(document) {
    if (!document) return;
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            _before[measureStaff] = VoicesInUseOf(measureStaff);
}

bool VoicesInUseBefore::StemsFollow(GraphicPort* port) const {
    bool turned = false;
    if (!_document) return turned;
    for (Measure* measure : DocumentMeasures(_document))
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
            const auto found = _before.find(measureStaff);
            turned = StemsFollowVoicesInUse(port, measureStaff, found == _before.end() ? 0 : found->second) ||
                     turned;
        }
    return turned;
}

namespace {

// Whether every stem of the beam points up (`up`) or every one down.
bool AllStemsPoint(Beam* beam, bool up) {
    for (BeamMarker* marker : beam->Markers())
        if (auto* stem = KindCast<Stem>(marker->GetHolder()); stem && stem->IsUp() != up) return false;
    return true;
}

} // namespace

void SetStemsDirection(GraphicPort* port, WindowSheet* sheet, Selection& stems, uint8_t up) {
    std::vector<Beam*> turnedBeams;
    SelectionIterator first(stems);
    for (ListElem* element : first) {
        auto* stem = static_cast<Stem*>(element->GetObject());
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        const uint8_t value = chordSymbol ? chordSymbol->GetValue() : 0;
        const bool hidden = !NoteValue::HasStem(value) || !stem->IsVisible();
        const uint8_t code = StemCode(up != 0, hidden);
        if (code == stem->GetDirection()) continue;
        // Setting the direction also re-sides the heads of notes a second apart.
        stem->SetDirection(code, port);
        for (Beam* beam : BeamsOfStemInStemDirection(stem))
            if (std::find(turnedBeams.begin(), turnedBeams.end(), beam) == turnedBeams.end())
                turnedBeams.push_back(beam);
    }
    // A beam whose stems turned goes over to their side, rest ends included:
    // one whose stems now all point that way is laid anew there by the beam
    // rule, as a new beam is, its stems ending on its line; one the user
    // turned only some stems of keeps its line, bent over to them.
    for (Beam* beam : turnedBeams)
        if (AllStemsPoint(beam, up != 0) && !beam->IsCrossBeam() && beam->Markers().size() > 1)
            FitBeamOnSide(port, beam, up != 0);
        else
            PutRestEndsOnStemLine(port, beam);
    SelectionIterator second(stems);
    std::vector<Measure*> measures;
    for (ListElem* element : second) {
        auto* stem = static_cast<Stem*>(element->GetObject());
        RefitStemBeams(port, stem);
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        Note* note = stem->FirstNote();
        Check(note != nullptr, "n", kStemDirectionModule, __LINE__);
        RedrawChangedChord(sheet, chordSymbol);
        if (Measure* measure = chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(chordSymbol) : nullptr)
            measures.push_back(measure);
    }
    // Stems turned towards a mark push it away from its staff.
    MarkRoom::ClearMarksOf(port, measures);
}

void SetStemDirectionAllStaves(GraphicPort* port, WindowSheet* sheet, bool up, int16_t voice) {
    Document* document = PageDrawContext::Current().document;
    if (document)
        for (DocStaff* docStaff : SelectAllDocStaves(document)) {
            Selection stems = SelectStems(port, sheet, docStaff, voice);
            SetStemsDirection(port, sheet, stems, up ? 1 : 0);
        }
    FlushPendingRedraws();
}
