#pragma once

// The right hand's chords of the piano score of HandsScore.h as a score
// window shows them: found, placed, and marked the way the user marks them.
#include "MarkedPage.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/Point.h"
#include "port/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The right hand's chords of the shown page's first measure, in their order.
inline std::vector<Chords*> RightHandChords(CZunaWinView& view) {
    System* system = Children<PageSystemRel>(view.GetPage()).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    MeasureStaff* upper = Children<MeasureMeasureStaffRel>(measure).Next();
    std::vector<Chords*> chords;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(upper))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
    return chords;
}

// The stored places of the chords, in thousandths of their measure.
inline std::vector<int32_t> ChordPlaces(const std::vector<Chords*>& chords) {
    std::vector<int32_t> places;
    for (Chords* chord : chords)
        places.push_back(chord->GetChordSymbol()->GetX());
    return places;
}

// Marks the band around the drawn ink of the right hand's first `count` chords.
inline void MarkFirstRightHandChords(CZunaWinView& view, size_t count) {
    Rect band{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    {
        BorrowedDeviceContext bracket(view);
        view.Redraw();
        const std::vector<Chords*> chords = RightHandChords(view);
        ASSERT_GE(chords.size(), count);
        for (size_t i = 0; i < count; ++i) {
            Rect ink{};
            chords[i]->GetChordSymbol()->GetBounds(ink, view.GetPort());
            band = Rect{std::min(band.left, ink.left), std::min(band.top, ink.top),
                        std::max(band.right, ink.right), std::max(band.bottom, ink.bottom)};
        }
    }
    MarkPageBand(view, Point{band.left, band.top}, Point{band.right, band.bottom});
}
