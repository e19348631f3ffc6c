#pragma once

#include <cstdint>

class Document;
class Endings;
class GraphicPort;
class MarkEndings;
class Measure;
class Page;
class WindowSheet;

// The endings command's change of the score: a repeat ending (volta
// bracket) over a run of measures, with one anchor in every measure, its
// label changed when a bracket already spans exactly that run, or that
// bracket removed with an empty label. A run that meets another bracket, or
// part of a longer one, changes nothing. The bracket is filed in the window
// sheet (and taken out of it) only when it shows on the window's page. Runs
// inside the caller's edit step; the caller redraws or updates afterwards.
namespace EndInsertion {

// fromNumber not after toNumber (FindMeasureByNumber's numbers; none fails
// with "(Measure*)measStart && (Measure*)measEnd", a measure without a system
// with "(System*)sysStart && (System*)sysEnd"). windowPage is the page the
// window shows. True when the score changed.
bool InsertEnding(GraphicPort* port, Document* document, Page* windowPage, int16_t fromNumber,
                  int16_t toNumber, const char* text, WindowSheet* sheet);
// The first ending anchor among the measure's symbols and its bracket; false when it has none.
bool FindMeasureEnding(Measure* measure, Endings*& bracket, MarkEndings*& anchor);
// Takes the bracket out of the sheet, unlinks and deletes its anchors, then deletes it.
void DeleteEnding(GraphicPort* port, Document* document, Endings* bracket, WindowSheet* sheet);
// The label of the passes 1 .. 8 whose flags are set: "1.", "2." ... in pass order.
void EndingLabel(const bool passes[8], char* label);

} // namespace EndInsertion
