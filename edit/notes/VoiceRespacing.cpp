#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kVoiceRespacingModule = "ZunaNote";
// An accidental without an offset asks for a whole line space of room.
constexpr int32_t kDefaultAccidentalRoom = 1000;
constexpr int32_t kRoomDivisor = 10;

// The stored position of a voice symbol: a chord's through the stem of its
// first note, a rest's own.
int32_t StoredPositionInVoiceRespacing(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest->GetOffset().h;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) return stem->GetPlacement().x;
    return 0;
}

} // namespace

int32_t ChordAccidentalRoom(Chords* chord) {
    int32_t room = 0;
    for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
        for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
            if (auto* accidental = dynamic_cast<Accident*>(attribute)) {
                const int32_t offset = accidental->GetOffset().h;
                room = offset == 0 ? kDefaultAccidentalRoom : -offset;
            }
    return room / kRoomDivisor;
}

void ShiftCrossStaffStem(Stem* stem, int32_t& position, int32_t previous) {
    Voice* lastVoice = nullptr;
    for (GenericNote* note : Children<StemNoteRel>(stem)) {
        Chords* chord = ChordNoteRel::GetChord(note);
        Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
        if (!voice || voice == lastVoice) continue;
        lastVoice = voice;
        VoiceSymbol* before = nullptr;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (symbol == chord) break;
            before = symbol;
        }
        if (!before) continue;
        const int32_t otherPosition = StoredPositionInVoiceRespacing(before);
        if (position <= otherPosition) position = position - previous + otherPosition;
    }
}

namespace {

// Chords moved across a clef change read another clef: their sound follows.
void FollowClefChanges(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        bool clef = false;
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
            clef = clef || dynamic_cast<MovingClaf*>(symbol) != nullptr;
        if (!clef) continue;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            PlaybackUpkeep::RefreshVoicePitches(voice);
    }
}

// Lays the measure out by time across its staves and lets the sound follow.
MeasureSpacing::Outcome LayOutMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                      bool crossStaffShift, bool mayGrow = true) {
    const MeasureSpacing::Outcome outcome =
        MeasureSpacing::Lay(port, measure, exempt, crossStaffShift, mayGrow);
    FollowClefChanges(measure);
    return outcome;
}

VoiceSymbol* LastSymbolOf(Voice* voice) {
    VoiceSymbol* last = nullptr;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
        last = symbol;
    return last;
}

// When the drawing context shows the page of the laid-out measure, re-files
// the measure staves that moved, and has the window drawn afresh when the
// measure took room from the others of its system.
void RefileLaidOut(Measure* measure, const MeasureSpacing::Outcome& outcome) {
    System* system = SystemMeasureRel::GetSystem(measure);
    const PageDrawContext& context = PageDrawContext::Current();
    if (!system || !context.sheet || !context.page || PageSystemRel::GetPage(system) != context.page) return;
    // Measures of the system changed their widths: everything on it moved,
    // and the page is drawn afresh after the step, as are its Undo and Redo.
    if (outcome.widthsChanged && WindowZuna::instance) {
        WindowZuna::instance->SetNeedsFullRedraw(true);
        WindowZuna::instance->RequestRedrawAfterStep();
    }
    for (MeasureStaff* measureStaff : outcome.moved)
        RedrawMeasureStaff(measureStaff);
}

} // namespace

void RespaceVoice(GraphicPort* port, Voice* voice) {
    Measure* measure = MeasureOfVoice(voice);
    VoiceSymbol* last = LastSymbolOf(voice);
    if (!measure || !last) return;
    RefileLaidOut(measure, LayOutMeasure(port, measure, last, true));
}

bool SpacesAutomatically(Document* document) {
    if (!document) return false;
    auto* notes =
        static_cast<NotePref*>(DocumentPreferencesRel::FindPreferences(document, NotePref::Record.Name()));
    return !notes || notes->GetAutoSpacing() != 0;
}

void RespaceMeasureForSign(GraphicPort* port, Document* document, Measure* measure) {
    if (!measure || !SpacesAutomatically(document)) return;
    const MeasureSpacing::Outcome outcome = MeasureSpacing::MakeRoom(port, measure);
    FollowClefChanges(measure);
    RefileLaidOut(measure, outcome);
}

void RespacePastedVoice(GraphicPort* port, Voice* voice) {
    Measure* measure = MeasureOfVoice(voice);
    if (measure) LayOutMeasure(port, measure, nullptr, false);
}

void RespaceMeasureRange(Document* document, GraphicPort* port, WindowSheet* sheet, uint8_t allStaves,
                         int16_t first, int16_t last) {
    Measure* from = FindMeasureByNumber(document, first);
    Measure* to = FindMeasureByNumber(document, last);
    Check(from && to, "(Measure*)measFrom && (Measure*)measTo", kVoiceRespacingModule, __LINE__);
    Check(SystemMeasureRel::GetSystem(from) && SystemMeasureRel::GetSystem(to),
          "(System*)sysFrom && (System*)sysTo", kVoiceRespacingModule, __LINE__);
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto walk = [&](auto respaceMeasure) {
        bool started = false;
        for (Measure* measure : measures) {
            if (measure == from) started = true;
            if (!started) continue;
            respaceMeasure(measure);
            if (measure == to) break;
        }
    };
    // The places of a measure are shared by all its staves: they are found
    // from every staff, and without allStaves only the symbols of the marked
    // staves move (the measure then takes no room from its neighbours).
    std::vector<DocStaff*> marked;
    if (!allStaves) marked = SelectRegionDocStaves(port, sheet, document);
    const auto onlyOf = [&](Measure* measure) {
        std::vector<MeasureStaff*> only;
        for (DocStaff* docStaff : marked)
            if (MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff))
                only.push_back(measureStaff);
        return only;
    };
    if (!allStaves) {
        walk([&](Measure* measure) {
            const std::vector<MeasureStaff*> only = onlyOf(measure);
            if (!only.empty()) MeasureSpacing::Lay(port, measure, nullptr, true, false, &only);
            FollowClefChanges(measure);
        });
        return;
    }
    // First every measure in the room it has; then those without room take
    // it from their neighbours, which by then hold their own places.
    std::vector<Measure*> cramped;
    walk([&](Measure* measure) {
        if (!LayOutMeasure(port, measure, nullptr, true, false).fits) cramped.push_back(measure);
    });
    for (Measure* measure : cramped)
        LayOutMeasure(port, measure, nullptr, true);
}
