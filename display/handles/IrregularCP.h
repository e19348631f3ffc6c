#pragma once

#include "display/handles/ControlPointSet.h"
#include "display/handles/IrregCP.h"

#include <array>

class Irregular;

// The handle set of a tuplet: the number handle, and while the tuplet style
// draws a bracket the four handles of its ends and hooks. The set's system
// coordinate is that of its number handle's voice, which the set does not own.
class IrregularCP : public ControlPointSet<IrregularCP, IrregCP, 200> {
public:
    // How far the end handles stand above the bracket's ends.
    static constexpr int32_t kAboveEnd = 100;

    // The places of the points 0 to 4, in the frame of the offsets.
    using Places = std::array<Point, IrregCP::kNumber + 1>;

    IrregularCP();
    ~IrregularCP() override;

    // The set of the tuplet's handles as the showing command makes it, the
    // points in index order (0 to 3 only while the style draws a bracket,
    // then 4), each square centred horizontally on its point: 2 and 3 just
    // above the ends of the bracket line, 0 and 1 just below the ends of the
    // hooks, 4 midway between 2 and 3 at the height of the right end. The
    // voice is that of the tuplet's notes. Null when the tuplet cannot be laid out.
    static IrregularCP* Make(GraphicPort* port, Irregular* tuplet, const VoiceCrd& voice);
    // Where Make puts the points of the tuplet as it stands now; false when
    // it cannot be laid out.
    static bool PlacesFor(GraphicPort* port, Irregular* tuplet, Places& places);
    // Every point moved to where Make would put it now: a drag changes the
    // tuplet, and the points follow what the tuplet became (a full redraw
    // builds them there), not the mouse.
    void FollowTuplet(GraphicPort* port);
    // The set of the tuplet in the window's ring, null when it shows none.
    static IrregularCP* FindIn(WindowZuna* window, Irregular* tuplet);

    // The tuplet of the first point.
    Irregular* GetIrregular();
};
