#include "support/ScoreBuilder.h"

#include "model/structure/Document.h"
#include "model/structure/DocumentPageRel.h"
#include "model/structure/DocumentPreferencesRel.h"
#include "model/structure/MeasurePreferences.h"
#include "model/structure/PagePref.h"
#include "model/structure/PageSystemRel.h"

ScoreBuilder::ScoreBuilder() : _document(new Document(0)) {}

ScoreBuilder& ScoreBuilder::Pages(std::initializer_list<int> systemsPerPage) {
    for (int count : systemsPerPage) {
        Page* page = DocumentPageRel::NewPage(_document);
        page->SetLeftMargin(kMargin);
        page->SetRightMargin(kMargin);
        page->SetTopMargin(kMargin);
        page->SetBottomMargin(kMargin);
        _pages.push_back(page);
        _systems.emplace_back();
        for (int i = 0; i < count; ++i) {
            int32_t top = kMargin + i * (kSystemHeight + kSystemGap);
            auto* system = new System(_nextLeft, top, _nextLeft + kSystemWidth, kSystemHeight);
            _nextLeft += kSystemWidth;
            PageSystemRel::Link(page, system);
            _systems.back().push_back(system);
        }
        page->SetSystemCount(PageSystemRel::CountSystems(page));
    }
    return *this;
}

ScoreBuilder& ScoreBuilder::Preferences() {
    DocumentPreferencesRel::Link(_document,
                                 new MeasurePreferences(MeasurePreferences::NewDocumentValues(nullptr)));
    DocumentPreferencesRel::Link(_document, new PagePref(PagePref::NewDocumentValues(nullptr)));
    return *this;
}

ScoreBuilder& ScoreBuilder::AllPreferences(GraphicPort* port) {
    CreateDefaultDocumentFonts(port, _document);
    return *this;
}
