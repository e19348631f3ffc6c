#pragma once

#include "model/notes/Beam.h"
#include "model/notes/MeasureSymbol.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class Document;

#pragma pack(push, 2)

// A beam whose markers hang on stems of several staves. It is also a symbol of
// the measure in which it starts, so that the measure keeps it. It draws like
// any beam, through its first marker; its measure-symbol operations do
// nothing. Registered as "CrossBeam", record of 22 bytes, virtual-table words
// at 0 and 10, kind 1.
class CrossBeam : public Beam, public MeasureSymbol {
    PERSISTENT_OBJECT(CrossBeam);

public:
    CrossBeam() { SetKind(kCrossStaff); }
    // Rebuilds a loaded object in place: the class tables only; the kind
    // (saved as 1), the markers, the direction and the measure links stay as loaded.
    explicit CrossBeam(RestoreTag tag) : Beam(tag), MeasureSymbol(tag) {}
    // The beam part releases the marker list, the measure-symbol part its
    // measure links; each word is released once.
    ~CrossBeam() override;

    // A cross-staff beam sits at the start of its measure.
    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;

    // New cross-staff beams with the same direction and no markers, for the
    // clipboard and for part extraction (the callers copy the markers).
    CrossBeam* CloneCrossBeam();
    CrossBeam* CloneToDocument(Document* document);
};

#pragma pack(pop)

template <> struct RecordLayout<CrossBeam> { static_assert(sizeof(CrossBeam) == 22); };
