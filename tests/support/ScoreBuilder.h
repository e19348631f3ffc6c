#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class Document;
class GraphicPort;
class Page;
class System;

// Builds a score in the current pool through the model's own operations: a new
// Document, pages from DocumentPageRel::NewPage, systems linked with
// PageSystemRel. Systems of a page stack down the page; all systems lie end to
// end on the document's horizontal axis. Later needs (staves, measures) add
// their own steps here.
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
    // Makes a new document's fonts and all its preference records on the port,
    // as the new-document routine does (CreateDefaultDocumentFonts).
    ScoreBuilder& AllPreferences(GraphicPort* port);

    Document* GetDocument() const { return _document; }
    Page* PageAt(int index) const { return _pages.at(index); }
    System* SystemAt(int page, int index) const { return _systems.at(page).at(index); }

private:
    Document* _document;
    std::vector<Page*> _pages;
    std::vector<std::vector<System*>> _systems;
    int32_t _nextLeft = 0;
};
