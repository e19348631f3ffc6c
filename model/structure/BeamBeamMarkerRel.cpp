#include "model/structure/BeamBeamMarkerRel.h"

void BeamBeamMarkerRel::Link(Beam* beam, BeamMarker* marker) {
    SingleAggregationRel::Link(beam, marker);
}
void BeamBeamMarkerRel::Unlink(BeamMarker* marker) {
    SingleAggregationRel::Unlink(marker);
}
Beam* BeamBeamMarkerRel::GetBeam(BeamMarker* marker) {
    return Parent(marker);
}
