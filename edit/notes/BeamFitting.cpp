#include "edit/notes/BeamFitting.h"

#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"

#include <vector>

void FitStemsToBeam(GraphicPort* port, Beam* beam, System*) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    if (markers.size() < 3) return;
    const Point first = markers.front()->GetPoint(port);
    const Point last = markers.back()->GetPoint(port);
    for (size_t i = 1; i + 1 < markers.size(); ++i) {
        const Point at = markers[i]->GetPoint(port);
        const int32_t y = last.h == first.h
                              ? first.v
                              : first.v + (last.v - first.v) * (at.h - first.h) / (last.h - first.h);
        BeamSymbol* holder = markers[i]->GetHolder();
        if (auto* rest = dynamic_cast<Pause*>(holder))
            rest->SetStaffY(y);
        else if (auto* stem = dynamic_cast<Stem*>(holder))
            stem->SetLengthToY(port, at.h, y);
    }
}
