#pragma once

#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"

#include <vector>

// A tempo mark of `tempo` quarters a minute on the beat, linked last among
// the measure's symbols, its fonts those of the metronome settings acquired
// in the document.
inline Time* AddTempoMark(GraphicPort* port, Document* document, Measure* measure, int16_t tempo,
                          int16_t beat = 1) {
    Time::Values values{DocumentFontRel::AcquireLike(port, document, gScoreSymbols.metronomeDigitFont),
                        DocumentFontRel::AcquireLike(port, document, gScoreSymbols.metronomeNoteFont),
                        tempo,
                        tempo,
                        beat,
                        Time::kQuarter,
                        0,
                        1,
                        1,
                        0,
                        0};
    auto* mark = new Time(values);
    MeasureMeasureSymbolRel::Link(measure, mark);
    return mark;
}

// The tempo marks of the measure in its order.
inline std::vector<Time*> TempoMarksOf(Measure* measure) {
    std::vector<Time*> marks;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<Time*>(symbol)) marks.push_back(mark);
    return marks;
}
