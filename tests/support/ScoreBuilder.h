#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class Page;
class SimpleStaff;
class System;

// Builds a score in the current pool through the model's own operations: a new
// Document, pages from DocumentPageRel::NewPage, systems linked with
// PageSystemRel. Systems of a page stack down the page; all systems lie end to
// end on the document's horizontal axis. Grid gives one system staves and
// measures with their document staves and measure staves.
class ScoreBuilder {
public:
    static constexpr int32_t kMargin = 500;
    static constexpr int32_t kSystemWidth = 6000;
    static constexpr int32_t kSystemHeight = 2000;
    static constexpr int32_t kSystemGap = 500;

    ScoreBuilder();

    // Appends one page per entry, holding that many systems.
    ScoreBuilder& Pages(std::initializer_list<int> systemsPerPage);
    // Links the page and measure preference records with a new document's
    // values (no fonts: the shared text fonts are not made here).
    ScoreBuilder& Preferences();
    // Gives the system five-line staves at the given tops (relative to the
    // system) with the line space, each drawing a new document staff of the
    // document, and measures between consecutive bar lines (on the document's
    // axis), each with a measure staff per staff.
    ScoreBuilder& Grid(System* system, std::initializer_list<int32_t> staffTops, int32_t lineSpace,
                       std::initializer_list<int32_t> barlines);

    // Makes a new document's fonts and all its preference records on the port,
    // as the new-document routine does (CreateDefaultDocumentFonts).
    ScoreBuilder& AllPreferences(GraphicPort* port);

    Document* GetDocument() const { return _document; }
    Page* PageAt(int index) const { return _pages.at(index); }
    System* SystemAt(int page, int index) const { return _systems.at(page).at(index); }
    // Of the last grid.
    SimpleStaff* StaffAt(int row) const { return _staves.at(row); }
    Measure* MeasureAt(int column) const { return _measures.at(column); }
    MeasureStaff* CellAt(int row, int column) const { return _cells.at(row).at(column); }

private:
    Document* _document;
    std::vector<Page*> _pages;
    std::vector<std::vector<System*>> _systems;
    int32_t _nextLeft = 0;
    std::vector<SimpleStaff*> _staves;
    std::vector<Measure*> _measures;
    std::vector<std::vector<MeasureStaff*>> _cells;
};
