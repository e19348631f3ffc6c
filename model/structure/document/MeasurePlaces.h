#pragma once

#include <unordered_map>
#include <vector>

class Document;
class Measure;

// Where each measure of a score stands in score order, walked once through
// its pages, systems and measures: the measures that several objects hang on
// (the points of a slur in measures of different staves) are put in order
// without a walk of the score for each.
class MeasurePlaces {
public:
    static MeasurePlaces Of(Document* document);

    // The measure's place from 0, -1 for a measure outside the score.
    int PlaceOf(const Measure* measure) const;
    // The measure at the place, null for a place outside the score.
    Measure* MeasureAt(int place) const;

private:
    std::unordered_map<const Measure*, int> _places;
    std::vector<Measure*> _measures;
};
