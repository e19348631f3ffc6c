/*
 * Drags a lyric by rewriting its offset while the sheet shows the drag. CanMove picks the axis
 * once and MoveElement obeys it, so the offset stays put until an axis is locked. Sideways steps
 * are added directly; vertical ones gather in _trackY until they reach another half line space.
 */
#include "tools/drag/VoiceSymbolAttributeDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/Liriche.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <cstdlib>

namespace {
// The staff of the syllable's note.
Staff* LyricStaff(VoiceSymbolAttribute* attribute) {
    VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(attribute);
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    MeasureStaff* cell = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return cell ? cell->GetStaff() : nullptr;
}
} // namespace

VoiceSymbolAttributeDrag::VoiceSymbolAttributeDrag(int32_t x, int32_t y, WindowSheet* sheet,
                                                   VoiceSymbolAttribute* attribute)
    : Dragger(x, y, sheet), _attribute(attribute) {
    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) _trackY = lyric->GetOffset().v;
    _dragged.Add(attribute);
    sheet->BeginDrag(&_dragged, true);
}

VoiceSymbolAttributeDrag::~VoiceSymbolAttributeDrag() {
    // Runs while _dragged, whose address the sheet received in BeginDrag, still exists; after
    // FinishElement this is a second EndSheetDrag.
    EndSheetDrag();
}

bool VoiceSymbolAttributeDrag::CanMove(int32_t dx, int32_t dy) {
    if (_horizontal) return dx != 0;
    if (_vertical) return dy != 0;
    // Tested first, so a diagonal step of 12 by 15 locks sideways; a step of exactly 10 locks
    // nothing.
    if (std::abs(dx) > kLockDistance) return _horizontal = true;
    if (std::abs(dy) > kLockDistance) return _vertical = true;
    return false;
}

void VoiceSymbolAttributeDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    auto* lyric = dynamic_cast<Liriche*>(_attribute);
    Staff* staff = lyric ? LyricStaff(_attribute) : nullptr;
    const int32_t half = staff ? staff->GetLineSpace() / 2 : 0;
    // A line space below 2 makes half zero, which the divisions below could not take.
    if (lyric && half > 0) {
        Point offset = lyric->GetOffset();
        if (_horizontal) offset.h += dx;
        if (_vertical) {
            // By half line spaces, counted from the staff's bottom line.
            const int32_t bottom = staff->GetBottom();
            _trackY += dy;
            // With bottom 0, half 12 and both offset.v and _trackY at 30, a dy of 10 brings
            // _trackY to 40: from is -1, to is -2, and offset.v becomes 42.
            const int32_t from = (bottom - offset.v) / half + 1;
            const int32_t to = (bottom - _trackY) / half + 1;
            if (from != to) offset.v -= (to - from) * half;
        }
        if (!(offset == lyric->GetOffset())) lyric->SetOffset(offset.h, offset.v);
    }
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void VoiceSymbolAttributeDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
