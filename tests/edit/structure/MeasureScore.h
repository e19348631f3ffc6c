#pragma once

// A score of several pages for the measure commands: violin and piano, two
// systems a page, three measures a system, with a window sheet on the first
// page, the playback seam recording the tie splits, and a walk of the whole
// document that checks what every measure command must leave behind.
#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "support/TieLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MeasureScore : public ScoreFixture {
protected:
    static constexpr int kPages = 3;
    static constexpr int kSystemsPerPage = 2;
    static constexpr int kPerSystem = 3;
    static constexpr int kMeasures = kPages * kSystemsPerPage * kPerSystem;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        // Laid out as the program lays scores out: every system as wide as
        // its page's usable width (the page size comes with the preferences).
        score.emplace().AllPreferences(&port);
        ApplyAllPreferences(Doc());
        score->SystemWidth(Document::_pageWidth - ScoreBuilder::kLeftMargin - ScoreBuilder::kMargin)
            .Pages({kSystemsPerPage, kSystemsPerPage, kSystemsPerPage});
        score->Staves(&port).Measures(kPerSystem);
        ApplyAllPreferences(Doc());
        sheet = std::make_unique<WindowSheet>(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(score->PageAt(0));
        SetDrawContext(&port, Doc(), score->PageAt(0), sheet.get());
        recorder = this;
        PlaybackUpkeep::Timeline timeline{};
        timeline.splitTiedNoteEvents = [](GenericNote* first, GenericNote* last) {
            recorder->splits.push_back({first, last});
        };
        PlaybackUpkeep::Install(timeline);
    }
    void TearDown() override {
        PlaybackUpkeep::Install({});
        recorder = nullptr;
        sheet.reset();
        ScoreFixture::TearDown();
    }

    Document* Doc() const { return score->GetDocument(); }
    // The measure of that index in the built score (0 is measure 1).
    Measure* Built(int index) const { return score->MeasuresOf(index / kPerSystem).at(index % kPerSystem); }

    Note* NoteAt(Measure* measure, int32_t x, int16_t step, int docStaff = 0) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        return score->Chord(&port, measure, spec)->FirstStem()->FirstNote();
    }
    TieValue* Tie(Note* first, Note* last) { return LinkTie(first, last); }
    static int Ties(Note* note) { return TieEndCount(note); }

    std::vector<Measure*> Measures() const {
        std::vector<Measure*> measures;
        for (Page* page : Children<DocumentPageRel>(Doc()))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    measures.push_back(measure);
        return measures;
    }
    std::vector<System*> Systems() const {
        std::vector<System*> systems;
        for (Page* page : Children<DocumentPageRel>(Doc()))
            for (System* system : Children<PageSystemRel>(page))
                systems.push_back(system);
        return systems;
    }
    std::vector<Page*> Pages() const {
        std::vector<Page*> pages;
        for (Page* page : Children<DocumentPageRel>(Doc()))
            pages.push_back(page);
        return pages;
    }
    // Measures per system, in order.
    std::vector<int> Layout() const {
        std::vector<int> counts;
        for (System* system : Systems())
            counts.push_back(SystemMeasureRel::CountMeasures(system));
        return counts;
    }
    std::map<std::string, int> References() const {
        std::map<std::string, int> counts;
        for (FontSymbol* glyph : Children<DocumentFontSymbolRel>(Doc()))
            counts[std::string(glyph->GetName())] = glyph->GetRefCount();
        return counts;
    }

    // What every measure command leaves behind, walked over the whole
    // document: the structural check; pages numbered 1.. and counted, each
    // holding 1 to its count of systems; systems holding 1 to their count of
    // measures, each starting on the strip where the one before it
    // starts plus its page's usable width; measures numbered consecutively;
    // every document staff's measure staves in score order, one per measure,
    // each drawn by the staff of its own system that draws its document staff.
    void ExpectConsistent() const {
        EXPECT_EQ(Fault(), "");
        const std::vector<Page*> pages = Pages();
        EXPECT_EQ(Doc()->GetPageCount(), static_cast<int16_t>(pages.size()));
        int16_t pageNumber = 0;
        for (Page* page : pages) {
            EXPECT_EQ(page->GetNumber(), ++pageNumber);
            const int16_t held = PageSystemRel::CountSystems(page);
            EXPECT_GE(held, 1) << "page " << pageNumber;
            EXPECT_LE(held, page->GetSystemCount()) << "page " << pageNumber;
        }
        const std::vector<System*> systems = Systems();
        for (size_t i = 0; i < systems.size(); ++i) {
            const int16_t held = SystemMeasureRel::CountMeasures(systems[i]);
            EXPECT_GE(held, 1) << "system " << i;
            EXPECT_LE(held, systems[i]->GetMeasureCount()) << "system " << i;
            if (i > 0) {
                EXPECT_EQ(systems[i]->GetLeft(),
                          systems[i - 1]->GetLeft() + UsablePageWidth(PageSystemRel::GetPage(systems[i - 1])))
                    << "system " << i;
            }
        }
        const std::vector<Measure*> measures = Measures();
        int32_t number = measures.empty() ? 0 : measures.front()->GetNumber();
        for (Measure* measure : measures) {
            EXPECT_EQ(measure->GetNumber(), number);
            auto* rest = dynamic_cast<MultiMeasure*>(measure);
            number += rest ? rest->GetMeasureCount() : 1;
        }
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(Doc())) {
            size_t i = 0;
            for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
                ASSERT_LT(i, measures.size());
                EXPECT_EQ(DocMeasureStaffRel::GetMeasure(cell), measures[i]) << "measure staff " << i;
                Staff* staff = cell->GetStaff();
                EXPECT_EQ(staff ? DocStaffStaffRel::GetDocStaff(staff) : nullptr, docStaff);
                bool ofSystem = false;
                for (Staff* each : SystemStaffIterator(SystemMeasureRel::GetSystem(measures[i])))
                    ofSystem = ofSystem || each == staff;
                EXPECT_TRUE(ofSystem) << "measure staff " << i;
                ++i;
            }
            EXPECT_EQ(i, measures.size());
        }
    }

    struct Split {
        const void* first;
        const void* last;
        bool operator==(const Split&) const = default;
    };
    std::vector<Split> splits;
    static inline MeasureScore* recorder = nullptr;

    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::unique_ptr<WindowSheet> sheet;
};
