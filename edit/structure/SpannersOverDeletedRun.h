#pragma once

#include <vector>

class Document;
class Measure;
class Spanner;
class WindowSheet;

// A slur, hairpin, line or repeat ending anchored in a run of measures about to be deleted
// ("Suppression de mesures", pages deleted) stays when some of it stands
// outside the run: a slur over the run whose points all stand outside it
// keeps them, and closes over the gap; an end or point that stands in the
// run moves to the nearest measure left on its side of the gap that the
// symbol still reaches: to the start of the first measure after the run
// when the symbol goes on after it, else to the end of the last measure
// before it (a hairpin whose end measure goes ends with the measure its
// start stands in). A repeat ending stays over those of its measures that
// stay, whose edges are its ends. A symbol that stands in the run alone
// goes with it.
//
// Takes the run's anchors off the symbols that stay, moves their ends, and
// returns them: once the run is gone, the caller lays their anchors by their
// rule (SpannerAnchorFit), which closes them over the gap. The run's measures
// are consecutive, in score order, and still in the document.
std::vector<Spanner*> KeepSpannersOverDeletedRun(Document* document, WindowSheet* sheet,
                                                 const std::vector<Measure*>& run);
