#pragma once

#include "display/ListElem.h"
#include "store/TrackedAllocation.h"

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"

class Beam;
class BeamSymbol;
class Chords;
class Endings;
class Hairpin;
class Measure;
class Ottava;
class Pedale;
class Slur;
class Trillo;
class Voice;

// A selection element that owns a small record made from the tracked
// allocation, released when the element is destroyed.
template <class Record> class RecordElement : public ListElem {
public:
    explicit RecordElement(const Record& record)
        : ListElem(TrackedCreate<Record>("ZunaSelect", __LINE__, record)) {}
    ~RecordElement() override { TrackedDelete(Get()); }

    Record* Get() const { return static_cast<Record*>(GetObject()); }
};

// A spanning symbol with the measure-staff part of its coordinate.
template <class Spanner> struct SpannerRecord {
    Spanner* spanner;
    MeasureStaffCrd crd;
};
// A beam with the measure part of the coordinate where it was met.
struct BeamRecord {
    Beam* beam;
    MeasureCrd crd;
};
// A beam symbol (a stem, or the beam part of a rest) with its measure, its
// chord (null for a rest) and its voice.
struct BeamSymbolRecord {
    BeamSymbol* beamSymbol;
    Measure* measure;
    Chords* chord;
    Voice* voice;
};

using EndElement = RecordElement<SpannerRecord<Endings>>;
using HairpinElement = RecordElement<SpannerRecord<Hairpin>>;
using OttavaElement = RecordElement<SpannerRecord<Ottava>>;
using PedaleElement = RecordElement<SpannerRecord<Pedale>>;
using SlurElement = RecordElement<SpannerRecord<Slur>>;
using TrilloElement = RecordElement<SpannerRecord<Trillo>>;
using BeamElement = RecordElement<BeamRecord>;
using BeamSymbolElement = RecordElement<BeamSymbolRecord>;
