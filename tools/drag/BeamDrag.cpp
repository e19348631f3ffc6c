/*
 * Turns a press on a beam into a vertical drag and settles the beam at the release. GripAt picks
 * the grip from the press position, and the grip decides in MoveElement which end or ends take
 * each delta. The stems are refitted after each such move, because they follow the line between
 * the two ends. FinishElement keeps a fixed order: members off the sheet, level, fit, members
 * back, sheet drag ended, tuplet handles rebuilt.
 */
#include "tools/drag/BeamDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/BeamFitting.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/drag/TupletHandleRebuild.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kBeamThirds = 3;

// The drawn objects of a beam's members: the chords of its stems and its rests.
std::vector<DrawPatch*> BeamMembers(Beam* beam) {
    // A marker whose holder is neither a rest nor a stem with a chord adds nothing, so the list
    // holds no null and its entries can go straight to the sheet.
    std::vector<DrawPatch*> members;
    for (BeamMarker* marker : beam->Markers()) {
        BeamSymbol* holder = marker->GetHolder();
        if (auto* rest = dynamic_cast<Pause*>(holder)) members.push_back(rest);
        if (auto* stem = dynamic_cast<Stem*>(holder))
            if (ChordSymbol* chord = ChordSymbolStemRel::GetChordSymbol(stem)) members.push_back(chord);
    }
    return members;
}

// The tuplets of the voice symbol, each once, added to the list.
void BeamDragAddTuplets(VoiceSymbol* symbol, std::vector<Irregular*>& tuplets) {
    // Callers pass the result of AsVoiceSymbol unchecked, so null is accepted and adds nothing.
    if (!symbol) return;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
            if (Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark))
                if (std::find(tuplets.begin(), tuplets.end(), tuplet) == tuplets.end())
                    tuplets.push_back(tuplet);
}
} // namespace

BeamDrag::Grip BeamDrag::GripAt(GraphicPort* port, Beam* beam, System* system, int32_t leftMargin,
                                int32_t x) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    Staff* staff = beam->GetStaff();
    if (markers.empty() || !staff || !system) return Grip::kNone;
    // The measure of the first marker, a stem's or a rest's: a beam may start on a rest.
    Measure* measure = markers.front()->GetMeasure();
    if (!measure) return Grip::kNone;
    const int32_t header = MeasureHeaderWidth(port, measure, staff->GetLineSpace());
    const int32_t usable = measure->GetWidth() - header;
    const int32_t left = measure->GetLeft() - system->GetLeft() + leftMargin;
    // Beam points are shares of the usable width, so they are scaled first and then shifted by the
    // header and the measure's left edge. With usable 800, header 60, left 100 and points at 250
    // and 700 of 1000, s is 360 and e is 720.
    const int32_t s = usable * beam->GetStartPoint(port).h / MeasureUnits::kWhole + header + left;
    const int32_t e = usable * beam->GetEndPoint(port).h / MeasureUnits::kWhole + header + left;
    const int32_t d = e - s;
    // With s 360 and e 720 the grips cover 361 to 479, 481 to 599 and 601 to 719. A beam whose end
    // is not right of its start matches none of the tests.
    if (s < x && x < s + d / kBeamThirds) return Grip::kStart;
    if (s + d / kBeamThirds < x && x < s + 2 * d / kBeamThirds) return Grip::kWhole;
    if (s + 2 * d / kBeamThirds < x && x < e) return Grip::kEnd;
    return Grip::kNone;
}

void BeamDrag::LevelBeam(GraphicPort* port, Beam* beam) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    if (markers.size() < 2) return;
    const Point start = markers.front()->GetPoint(port);
    const Point end = markers.back()->GetPoint(port);
    // Ends at the same h would divide by zero below.
    if (end.h == start.h) return;
    const float slope = float(end.v - start.v) / float(end.h - start.h);
    // The limit is a ratio, so the tolerated rise grows with the width: over 100 units a rise of 7
    // gives 0.07 and is levelled, a rise of 8 gives 0.08 and stays.
    if (!(-kLevelSlope < slope && slope < kLevelSlope) || end.v == start.v) return;
    BeamSymbol* holder = markers.back()->GetHolder();
    if (auto* rest = dynamic_cast<Pause*>(holder)) rest->SetStaffY(start.v);
    if (auto* stem = dynamic_cast<Stem*>(holder)) stem->SetLengthToY(port, end.h, start.v);
}

BeamDrag::BeamDrag(Grip grip, int32_t x, int32_t y, WindowZuna* window, Beam* beam, System* system)
    : Dragger(x, y, window->GetSheet()), _window(window), _grip(grip), _beam(beam), _system(system) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    // Only the first marker goes to the sheet's drag. A beam without markers starts none, which is
    // why MoveElement asks for dragged objects before it updates the sheet.
    if (!markers.empty()) _dragged.Add(markers.front());
    if (!_dragged.IsEmpty()) GetSheet()->BeginDrag(&_dragged, false);
}

BeamDrag::~BeamDrag() {
    // The list is a member and is gone before the base destructor runs, so the sheet must let go
    // of it here.
    EndSheetDrag();
}

void BeamDrag::MoveElement(GraphicPort* port, void*, int32_t, int32_t dy, bool) {
    // The middle grip passes both tests, so both ends get the same dy.
    if (_grip == Grip::kStart || _grip == Grip::kWhole) _beam->MoveStart(port, dy);
    if (_grip == Grip::kEnd || _grip == Grip::kWhole) _beam->MoveEnd(port, dy);
    FitStemsToBeam(port, _beam, _system);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void BeamDrag::FinishElement(GraphicPort* port, void*) {
    // The members leave the sheet while the beam settles and come back at their new bounds.
    WindowSheet* sheet = GetSheet();
    std::vector<DrawPatch*> members = BeamMembers(_beam);
    for (DrawPatch* member : members)
        if (sheet->Contains(member)) sheet->Remove(member, false, true);
    LevelBeam(port, _beam);
    // Levelling changes only the last marker's holder, so the stems between the ends match the old
    // line until this fit.
    FitStemsToBeam(port, _beam, _system);
    for (DrawPatch* member : members)
        sheet->Insert(sheet->GetPage(), member, false);
    EndSheetDrag();
    RebuildMemberTupletHandles();
}

// The stems under the beam moved, and with them the brackets of their tuplets.
void BeamDrag::RebuildMemberTupletHandles() {
    // Gathering first and rebuilding afterwards keeps a triplet with three notes under the beam to
    // one rebuild.
    std::vector<Irregular*> tuplets;
    for (BeamMarker* marker : _beam->Markers()) {
        BeamSymbol* holder = marker->GetHolder();
        if (auto* rest = dynamic_cast<Pause*>(holder)) BeamDragAddTuplets(AsVoiceSymbol(rest), tuplets);
        if (auto* stem = dynamic_cast<Stem*>(holder))
            if (ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem))
                for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                    BeamDragAddTuplets(AsVoiceSymbol(chord), tuplets);
    }
    for (Irregular* tuplet : tuplets)
        RebuildTupletHandles(_window, tuplet);
}
