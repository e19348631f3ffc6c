/*
 * Moves a rest along the first axis to pass the lock distance, writing its offset at each step.
 * Sideways it goes by thousandths of the measure's usable width, between its neighbours in the
 * voice; vertically by thousandths of the line space, with some rests jumping whole spaces. The
 * constructor finds the measure staff through the voice, and without it the rest does not move.
 * The finish fits a beam through the rest, ends the sheet's drag and has Refile redraw what hangs
 * on the rest.
 */
#include "tools/drag/PauseDrag.h"
#include "tools/drag/VoiceNeighbours.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/notes/BeamFitting.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/drag/TupletHandleRebuild.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kRestStaffSpace = MeasureUnits::kWhole;
// Whole and half rests (codes up to 2) and the code 11 move by whole staff spaces.
constexpr uint8_t kLongestRestCode = 2;
constexpr uint8_t kMeasureRestCode = 11;

} // namespace

PauseDrag::PauseDrag(int32_t x, int32_t y, WindowZuna* window, Pause* rest)
    : Dragger(x, y, window ? window->GetSheet() : nullptr), _window(window), _rest(rest), _cell(nullptr),
      _trackY(rest->GetOffset().v), _startX(rest->GetOffset().h) {
    VoiceSymbol* symbol = AsVoiceSymbol(rest);
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    _cell = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    _dragged.Add(rest);
    GetSheet()->BeginDrag(&_dragged, true);
}

PauseDrag::~PauseDrag() {
    EndSheetDrag();
}

bool PauseDrag::CanMove(int32_t dx, int32_t dy) {
    if (_horizontal) return dx != 0;
    if (_vertical) return dy != 0;
    // Sideways is tested first, so a step long enough on both axes locks sideways.
    if (std::abs(dx) > kLockDistance) return _horizontal = true;
    if (std::abs(dy) > kLockDistance) return _vertical = true;
    return false;
}

void PauseDrag::SidewaysLimits(int32_t& low, int32_t& high) const {
    low = 0;
    // The constant stands here for the full usable width, which is also 1000 units.
    high = kRestStaffSpace;
    BoundByVoiceNeighbours(AsVoiceSymbol(_rest), &StoredVoiceSymbolX, low, high);
    // A rest that already stands outside its neighbours is not pulled back.
    low = std::min(low, _startX);
    high = std::max(high, _startX);
}

void PauseDrag::MoveElement(GraphicPort* port, void*, int32_t dx, int32_t dy, bool) {
    if (!_cell || !_cell->GetStaff()) return;
    Staff* staff = _cell->GetStaff();
    const int32_t lineSpace = staff->GetLineSpace();
    Point offset = _rest->GetOffset();
    if (_horizontal) {
        int32_t low = 0, high = 0;
        SidewaysLimits(low, high);
        const int32_t step = MeasureUnits::StepX(port, DocMeasureStaffRel::GetMeasure(_cell), lineSpace, dx);
        // The step adds to the x already held within the limits, so travel beyond them is
        // forgotten. The limits include _startX, which keeps low from exceeding high.
        offset.h = std::clamp(offset.h + step, low, high);
    } else if (_vertical && lineSpace >= MeasureUnits::kSmallestLineSpace) {
        const int32_t step = MeasureUnits::StepY(lineSpace, dy);
        const uint8_t code = _rest->GetValueCode();
        if (code <= kLongestRestCode || code == kMeasureRestCode) {
            // By whole staff spaces counted from the bottom line.
            const int32_t bottom =
                int32_t(int64_t(staff->GetBottom() - staff->GetTop()) * kRestStaffSpace / lineSpace);
            // _trackY gathers the full travel while offset.v moves only by whole spaces; without
            // it, steps smaller than a space would be lost.
            _trackY += step;
            // Both heights are turned into a count of spaces above the bottom line, and the rest
            // moves by the difference. With a staff 40 high and a line space of 10, bottom is
            // 4000; an offset of 2000 gives from = 3, a track of 2900 gives to = 1100 / 1000 + 1 =
            // 2, and the offset becomes 3000.
            const int32_t from = (bottom - offset.v) / kRestStaffSpace + 1;
            const int32_t to = (bottom - _trackY) / kRestStaffSpace + 1;
            if (from != to) offset.v -= (to - from) * kRestStaffSpace;
        } else {
            // Other rests follow the pointer directly and may stop between lines.
            offset.v += step;
        }
    }
    if (!(offset == _rest->GetOffset())) _rest->SetOffset(offset.h, offset.v);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void PauseDrag::FinishElement(GraphicPort* port, void*) {
    // The beam through the rest runs through its new place.
    if (BeamMarker* marker = _rest->GetBeamMarker())
        if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker))
            if (Measure* measure = _cell ? DocMeasureStaffRel::GetMeasure(_cell) : nullptr)
                FitStemsToBeam(port, beam, SystemMeasureRel::GetSystem(measure));
    // The beam is fitted before this point, so Refile files and paints its new line.
    EndSheetDrag();
    Refile(port);
}

void PauseDrag::Refile(GraphicPort*) {
    if (!_window) return;
    SetDrawContext(_window->GetPort(), _window->GetDocument(), _window->GetPage(), GetSheet());
    VoiceSymbol* symbol = AsVoiceSymbol(_rest);
    // A rest that yields no voice symbol skips its attributes and tuplet handles, but its beam is
    // still filed again below.
    if (symbol) {
        RedrawVoiceSymbolAttributes(symbol);
        RebuildTupletHandlesOf(_window, symbol);
    }
    if (BeamMarker* marker = _rest->GetBeamMarker())
        if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker))
            for (BeamMarker* each : Children<BeamBeamMarkerRel>(beam)) {
                // The first marker draws the beam: filed again, it repaints the line.
                GetSheet()->Remove(each, false, true);
                GetSheet()->Insert(GetSheet()->GetPage(), each, false);
                break;
            }
    _window->Update();
}
