#include "support/ScoreBuilder.h"

#include "model/structure/DocMeasureStaffRel.h"
#include "model/structure/DocStaff.h"
#include "model/structure/DocStaffStaffRel.h"
#include "model/structure/Document.h"
#include "model/structure/DocumentDocStaffRel.h"
#include "model/structure/DocumentPageRel.h"
#include "model/structure/DocumentPreferencesRel.h"
#include "model/structure/Measure.h"
#include "model/structure/MeasurePreferences.h"
#include "model/structure/PagePref.h"
#include "model/structure/PageSystemRel.h"
#include "model/structure/SimpleStaff.h"
#include "model/structure/System.h"
#include "model/structure/SystemMeasureRel.h"
#include "model/structure/SystemStaffRel.h"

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

ScoreBuilder& ScoreBuilder::Grid(System* system, std::initializer_list<int32_t> staffTops, int32_t lineSpace,
                                 std::initializer_list<int32_t> barlines) {
    _staves.clear();
    _measures.clear();
    _cells.clear();
    std::vector<DocStaff*> docStaves;
    for (int32_t top : staffTops) {
        auto* docStaff = new DocStaff(0);
        DocumentDocStaffRel::Link(_document, docStaff);
        auto* staff = new SimpleStaff(top, system->GetLeft(), system->GetRight(), 5, lineSpace, 1);
        SystemStaffRel::Link(system, staff);
        DocStaffStaffRel::Link(docStaff, staff);
        docStaves.push_back(docStaff);
        _staves.push_back(staff);
        _cells.emplace_back();
    }
    const std::vector<int32_t> bars(barlines);
    for (size_t i = 1; i < bars.size(); ++i) {
        auto* measure = new Measure(0);
        measure->SetLeft(bars[i - 1]);
        measure->SetRight(bars[i]);
        SystemMeasureRel::Link(system, measure);
        _measures.push_back(measure);
        for (size_t row = 0; row < _staves.size(); ++row)
            _cells[row].push_back(DocMeasureStaffRel::NewMeasureStaff(docStaves[row], measure, _staves[row]));
    }
    return *this;
}

ScoreBuilder& ScoreBuilder::AllPreferences(GraphicPort* port) {
    CreateDefaultDocumentFonts(port, _document);
    return *this;
}
