/*
 * Hands marker links to the aggregation base; Link passes on no position, so ordering is left to
 * other insertions.
 */
#include "model/structure/BeamBeamMarkerRel.h"

void BeamBeamMarkerRel::Link(Beam* beam, BeamMarker* marker) {
    AggregationRel::Link(beam, marker);
}
void BeamBeamMarkerRel::Unlink(BeamMarker* marker) {
    AggregationRel::Unlink(marker);
}
Beam* BeamBeamMarkerRel::GetBeam(BeamMarker* marker) {
    return Parent(marker);
}
