/*
 * Links markers to their beam, either appended or sorted by horizontal position. The ordered
 * insertions compute a key from each marker's carrier, let FindOrderedPlace choose the spot and
 * pass it to LinkAt. They differ only in the key, so one beam's markers should be compared by one
 * kind of key at a time.
 */
#include "model/structure/relations/BeamBeamMarkerRel.h"

#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/OrderedPlace.h"
#include "model/structure/document/SymbolKeys.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "platform/AssertFailed.h"

namespace {
// The stem or rest that carries the marker; every marker of a beam has one.
BeamSymbol* CarrierOf(BeamMarker* marker, int line) {
    BeamSymbol* carrier = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    Check(carrier != nullptr, "bs", "BeamBeamMarkerRel", line);
    return carrier;
}

// The stored horizontal position of a beam symbol, told apart by its kind.
int32_t StoredPositionInBeamBeamMarkerRel(BeamSymbol* carrier) {
    if (auto* stem = dynamic_cast<Stem*>(carrier)) return SymbolKeys::StemPosition(stem);
    if (auto* rest = dynamic_cast<Pause*>(carrier)) return SymbolKeys::RestX(rest);
    // Any other kind of symbol sorts as if it stood at 0.
    return 0;
}
} // namespace

void BeamBeamMarkerRel::Link(Beam* beam, BeamMarker* marker) {
    AggregationRel::Link(beam, marker);
}
void BeamBeamMarkerRel::Unlink(BeamMarker* marker) {
    AggregationRel::Unlink(marker);
}
Beam* BeamBeamMarkerRel::GetBeam(BeamMarker* marker) {
    return Parent(marker);
}

void BeamBeamMarkerRel::InsertByBeamX(Beam* beam, BeamMarker* marker) {
    GraphicPort* port = CurrentWindowPort::Get();
    // The port is fetched once and captured, so all keys are measured against the same one.
    auto keyOf = [port](BeamMarker* m) { return SymbolKeys::BeamX(CarrierOf(m, __LINE__), port); };
    auto place = FindOrderedPlace<BeamBeamMarkerRel>(beam, keyOf(marker), keyOf);
    LinkAt(beam, marker, place);
}

void BeamBeamMarkerRel::InsertByPosition(Beam* beam, BeamMarker* marker) {
    auto keyOf = [](BeamMarker* m) { return StoredPositionInBeamBeamMarkerRel(CarrierOf(m, __LINE__)); };
    // With keys 10, 20, 30 in the beam, a new marker of key 20 goes between 20 and 30.
    auto place = FindOrderedPlace<BeamBeamMarkerRel>(beam, keyOf(marker), keyOf);
    LinkAt(beam, marker, place);
}
