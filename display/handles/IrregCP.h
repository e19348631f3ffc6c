#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/IrregularCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "store/SingleAggregation.h"

class IrregularCP;

// One point of a tuplet's bracket, a member of the tuplet's handle set
// (IrregularCP): index 0 and 1 the ends of the left and right hooks, 2 and 3
// the left and right ends of the bracket line, 4 the number. It keeps copies
// of the tuplet's coordinate and of the coordinate of the voice of the
// tuplet's notes, which places it; its square has the line space of the
// tuplet's staff in that voice.
class IrregCP : public ControlPoint, public Bot2T<IrregCP, 200, 1> {
public:
    static constexpr uint8_t kLeftHook = 0;
    static constexpr uint8_t kRightHook = 1;
    static constexpr uint8_t kLeftEnd = 2;
    static constexpr uint8_t kRightEnd = 3;
    static constexpr uint8_t kNumber = 4;

    // A tuplet without a staff in the voice stops the program ("_staff").
    IrregCP(int32_t x, int32_t y, const IrregularCrd& tuplet, const VoiceCrd& voice, uint8_t index);
    // The set unlinks the point before.
    ~IrregCP() override;

    // The set that owns the point, null when it belongs to none.
    static IrregularCP* GetSet(IrregCP* point);

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    IrregularCrd* GetIrregularCrd() { return &_irregularCrd; }
    VoiceCrd* GetVoiceCrd() { return &_voiceCrd; }
    uint8_t GetIndex() const { return _index; }

private:
    VoiceCrd _voiceCrd;
    IrregularCrd _irregularCrd;
    uint8_t _index;
};
