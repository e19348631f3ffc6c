/*
 * Ties one handle of a tuplet to the tuplet and the voice that place it, and leaves redrawing to
 * the base and ownership lookup to the set.
 */
#include "display/handles/IrregCP.h"

#include "display/handles/IrregularCP.h"
#include "model/marks/Irregular.h"
#include "platform/AssertFailed.h"

IrregCP::IrregCP(int32_t x, int32_t y, const IrregularCrd& tuplet, const VoiceCrd& voice, uint8_t index)
    : ControlPoint(x, y), _voiceCrd(voice), _irregularCrd(tuplet), _index(index) {
    // Points at the member copy, not at the caller's argument, so it stays valid as long as the
    // handle does.
    SetSystemCrd(&_voiceCrd);
    Irregular* irregular = _irregularCrd.GetIrregular();
    Staff* staff = irregular ? irregular->GetStaff(_voiceCrd.GetVoice()) : nullptr;
    Check(staff != nullptr, "_staff", "IrregCP", 26);
    SetStaff(staff);
}

IrregCP::~IrregCP() = default;

IrregularCP* IrregCP::GetSet(IrregCP* point) {
    return IrregularCP::SetOf(point);
}

void IrregCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

bool IrregCP::IsBoundTo(const void* object) const {
    // Null is refused first, because a level the coordinates lack could compare equal to it.
    if (!object) return false;
    return object == _irregularCrd.GetIrregular() || object == _voiceCrd.GetVoice() ||
           object == _voiceCrd.GetMeasureStaff() || object == _voiceCrd.GetMeasure() || IsPlacedFrom(object);
}
