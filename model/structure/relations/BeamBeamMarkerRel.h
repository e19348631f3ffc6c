#pragma once

#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/structure/relations/AggregationRel.h"

// The markers of a beam (relation 900), kept by horizontal position by the ordered insertions: each marker
// is placed before the first marker whose key is greater, so after every marker of equal key. The key of a
// marker is read from its beam symbol (the stem or rest that carries it, BeamSymbolAttributeRel) through
// SymbolKeys. A single aggregation of kind 3; every link write passes the undo barrier.
class BeamBeamMarkerRel
    : private SingleAggregationRel<Beam, Top2T<Beam, 900, 3>, BeamMarker, Bot2T<BeamMarker, 900, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Beam* beam, BeamMarker* marker);
    // Ordered by beam x (BeamSymbol::GetBeamX with the current score window's port); used when beams are
    // inserted with the mouse. The marker must have its beam symbol ("bs").
    static void InsertByBeamX(Beam* beam, BeamMarker* marker);
    // Ordered by the stored position of the beam symbol: a stem's placement, a rest's x offset, 0 for any
    // other kind; used where no window draws the beam (paste, part extraction). The marker must have its
    // beam symbol ("bs").
    static void InsertByPosition(Beam* beam, BeamMarker* marker);
    static void Unlink(BeamMarker* marker);
    // The beam of the marker, null when it is unlinked.
    static Beam* GetBeam(BeamMarker* marker);
};
