#include "edit/notes/BeamLineCommands.h"

#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "edit/BeamSelections.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"

#include <algorithm>

namespace {

constexpr int16_t kFirstVoice = 1;
constexpr int16_t kLastVoice = 8;
// One beam line is the eighth (2^3), five the 128th (2^7).
constexpr int kOneLine = 3;
constexpr int kBeamLineCommandsFiveLines = 7;

// The number of lines of a beam value as a power of two: 3 for 8 .. 7 for
// 128; a value below 8 (a damaged file) counts as 8.
int LinesExponent(uint8_t value) {
    int exponent = 0;
    for (unsigned v = std::max<unsigned>(value, 1u << kOneLine); v > 1; v >>= 1)
        ++exponent;
    return exponent;
}

} // namespace

bool SameBeam(BeamMarker* a, BeamMarker* b) {
    return BeamBeamMarkerRel::GetBeam(a) == BeamBeamMarkerRel::GetBeam(b);
}

void ModifyBeamLines(const std::vector<BeamMarker*>& markers, int16_t step) {
    if (step == 0) return;
    for (size_t i = 0; i < markers.size(); ++i)
        for (size_t j = i + 1; j < markers.size(); ++j) {
            if (markers[i] == markers[j] || !SameBeam(markers[i], markers[j])) continue;
            // Kept within one to five lines before the value is formed, so
            // that adding a line to a 128th never wraps round to one line.
            const int exponent = std::clamp(LinesExponent(markers[i]->GetBeamValue()) + (step > 0 ? 1 : -1),
                                            kOneLine, kBeamLineCommandsFiveLines);
            markers[i]->SetBeamValue(static_cast<uint8_t>(1u << exponent));
        }
}

// A side byte other than 'L' or 'R' comes only from a damaged file, whose
// beam draws nothing for it: it is left as it is rather than ending the program.
void InvertBeamSides(const std::vector<BeamMarker*>& markers) {
    for (BeamMarker* marker : markers) {
        const uint8_t side = marker->GetSide();
        if (side == BeamMarker::kRight)
            marker->ChangeSide(BeamMarker::kLeft);
        else if (side == BeamMarker::kLeft)
            marker->ChangeSide(BeamMarker::kRight);
    }
}

void ApplyBeamLineCommand(GraphicPort* port, WindowSheet* sheet, BeamLineCommand command) {
    DocStaffCrd work(EditRange::From().document, nullptr);
    for (int16_t voice = kFirstVoice; voice <= kLastVoice; ++voice) {
        Selection selection = SelectBeamMarkers(work, voice);
        std::vector<BeamMarker*> markers;
        for (ListElem* element : SelectionIterator(selection))
            markers.push_back(static_cast<BeamMarker*>(element->GetObject()));
        if (markers.empty()) continue;
        if (command == BeamLineCommand::kInvertSides)
            InvertBeamSides(markers);
        else
            ModifyBeamLines(markers, command == BeamLineCommand::kAddLine ? 1 : -1);
        std::vector<Beam*> beams;
        for (BeamMarker* marker : markers)
            if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
                beam && std::find(beams.begin(), beams.end(), beam) == beams.end())
                beams.push_back(beam);
        for (Beam* beam : beams)
            RedrawBeam(port, sheet, beam);
    }
    ClearRegionObjectCache();
}
