#pragma once

#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/structure/AggregationRel.h"

// The markers of a beam (relation 900), kept by horizontal position by the ordered insertions. A single
// aggregation of kind 3; every link write passes the undo barrier.
class BeamBeamMarkerRel
    : private SingleAggregationRel<Beam, Top2T<Beam, 900, 3>, BeamMarker, Bot2T<BeamMarker, 900, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Beam* beam, BeamMarker* marker);
    static void Unlink(BeamMarker* marker);
    // The beam of the marker, null when it is unlinked.
    static Beam* GetBeam(BeamMarker* marker);
};
