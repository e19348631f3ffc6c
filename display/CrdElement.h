#pragma once

#include "display/ListElem.h"
#include "store/TrackedAllocation.h"

#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/MovingClafCrd.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"

// A selection element that owns a heap copy of a score coordinate: it makes
// the copy from the tracked allocation and releases it when destroyed.
template <class Crd> class CrdElement : public ListElem {
public:
    explicit CrdElement(const Crd& crd) : ListElem(TrackedCreate<Crd>("ZunaSelect", __LINE__, crd)) {}
    ~CrdElement() override { TrackedDelete(GetCrd()); }

    Crd* GetCrd() const { return static_cast<Crd*>(GetObject()); }
};

// The elements of the selection builders, by the coordinate they hold.
using DocStaffElement = CrdElement<DocStaffCrd>;
using MeasureElement = CrdElement<MeasureCrd>;
using StemElement = CrdElement<StemCrd>;
using GenericNoteElement = CrdElement<GenericNoteCrd>;
using DinamicheElement = CrdElement<StaffMeasureSymbolCrd>;
using MovingClafElement = CrdElement<MovingClafCrd>;
using MeasureStaffElement = CrdElement<MeasureStaffCrd>;
// Arpeggios and staff texts stand on a measure staff: their coordinate is a staff-measure symbol's.
using ArpeggioElement = CrdElement<StaffMeasureSymbolCrd>;
using MeasureStaffTextElement = CrdElement<StaffMeasureSymbolCrd>;
using VoiceElement = CrdElement<VoiceCrd>;
