#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

class ClafCrd;

// Coordinate of a clef inside a measure. It is also made from a clef
// coordinate whose clef the caller knows to be an in-measure clef; its kind
// is not tested.
// Built empty and filled through the setters of its levels.
class MovingClafCrd : public MeasureStaffCrd {
public:
    MovingClafCrd();
    MovingClafCrd(const MovingClafCrd& other);
    // Explicit: the clef is taken as an in-measure clef without a test.
    explicit MovingClafCrd(const ClafCrd& other);
    MovingClafCrd operator=(const MovingClafCrd& other);

    MovingClaf* GetMovingClaf() const { return movingClaf; }
    operator MovingClaf*() const { return movingClaf; }
    MovingClaf* SetMovingClaf(MovingClaf* value) { return movingClaf = value; }

    MovingClaf* movingClaf;

protected:
    // The measure-staff path of another coordinate, with the given symbol.
    MovingClafCrd(const MeasureStaffCrd& path, MovingClaf* movingClaf);

    void AssignLevels(const MovingClafCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        movingClaf = other.movingClaf;
    }
};
