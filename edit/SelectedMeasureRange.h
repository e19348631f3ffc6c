#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Document;
class Measure;

// The measures of the current page that lie in the current selection, as the
// score window gives them: the document and the measures (null document when
// no score window is current). The score window installs the source.
struct SelectedMeasures {
    Document* document = nullptr;
    std::vector<Measure*> measures;
};
using SelectedMeasuresSource = std::function<SelectedMeasures()>;
void SetSelectedMeasuresSource(SelectedMeasuresSource source);
// The source of the program: the edit range is set to the first and the last
// system of the current score window's page, and the measures of that page
// whose columns meet the marked area are taken (SelectMeasuresInRegion).
SelectedMeasures SelectedMeasuresOfCurrentWindow();
void InstallSelectedMeasuresOfCurrentWindow();

// The first and last measure numbers of the selection when it is one unbroken
// run of measures (a multi-measure rest of n measures numbered from m counts
// m .. m + n - 1); otherwise both are the document's first measure number.
// Both are 0 without a current score window. `run`, when given, tells
// whether the numbers are those of a selected run.
void GetSelectedMeasureRange(int32_t& first, int32_t& last, bool* run = nullptr);
