#pragma once

#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"

#include <string>

// A part's measures as a musician reads them: each measure's number, "x" and
// the count of a multi-measure rest, and the label of an ending over it in
// brackets, as "1x2 3[1.] 4[1.] 5[2.] 6x6 12[3.]".
inline std::string RestsAndEndings(Document* document) {
    std::string reading;
    for (Measure* measure : DocumentMeasures(document)) {
        if (!reading.empty()) reading += ' ';
        reading += std::to_string(measure->GetNumber());
        if (auto* rest = dynamic_cast<MultiMeasure*>(measure))
            reading += 'x' + std::to_string(rest->GetMeasureCount());
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (auto* mark = dynamic_cast<MarkEndings*>(symbol))
                if (Endings* ending = EndingsMarkEndingsRel::GetEndings(mark))
                    reading += '[' + std::string(ending->GetTextView()) + ']';
    }
    return reading;
}
