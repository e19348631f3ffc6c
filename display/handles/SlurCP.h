#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "store/SingleAggregation.h"

class Slur;
class SlurAllCP;

// One of the four points of a slur, a member of the slur's handle set
// (SlurAllCP). It keeps the slur, the index of its point and a copy of the
// coordinate of the system that point lies in, which places it; its square
// has the line space of the staff to which the slur's point 0 is attached.
class SlurCP : public ControlPoint, public Bot2T<SlurCP, 201, 1> {
public:
    SlurCP(int32_t x, int32_t y, Slur* slur, uint8_t index, const SystemCrd& system);
    // The set unlinks the point before.
    ~SlurCP() override;

    // The offsets of the handle of point k: its square centred on the point
    // in the frame of its anchor's measure and staff. (0, 0) when the point
    // has no usable anchor.
    static Point PlaceFor(GraphicPort* port, Slur* slur, int k);
    // The set that owns the point, null when it belongs to none.
    static SlurAllCP* GetSet(SlurCP* point);

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    Slur* GetSlur() const { return _slur; }
    uint8_t GetIndex() const { return _index; }
    void SetIndex(uint8_t index) { _index = index; }
    // The point passed into a measure of another system: the handle is placed from that system.
    void MoveToSystem(const SystemCrd& system) { _systemCrd = system; }

private:
    Slur* _slur;
    SystemCrd _systemCrd;
    uint8_t _index;
};
