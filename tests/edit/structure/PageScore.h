#pragma once

// A score of several pages for the page, dealing and staff-addition tests:
// the test-support score (a violin staff and a piano pair) with every
// preference applied, shown in a window sheet over a white surface. Helpers
// walk the whole document (pages, systems, measures and their numbers),
// count the document's references to its glyphs and text fonts, check the
// document, and record what the edits ask of the playback timeline.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/RecordedTimeline.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "support/TieLinks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PageScore : public ScoreFixture {
protected:
    using References = std::map<std::string, int32_t>;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        calls.clear();
        // Only the splits of tied notes are recorded.
        PlaybackUpkeep::Timeline timeline{};
        timeline.splitTiedNoteEvents = RecordingTimeline(calls).splitTiedNoteEvents;
        PlaybackUpkeep::Install(timeline);
    }
    void TearDown() override {
        RecordedTimelineEnd();
        sheet.reset();
        ScoreFixture::TearDown();
    }

    // Pages of that many systems, violin and piano (the piano alone with
    // pianoOnly), `perSystem` measures in each system, shown in a sheet on the
    // first page.
    void Build(std::initializer_list<int> systemsPerPage, int perSystem, bool pianoOnly = false) {
        score.emplace().Pages(systemsPerPage).AllPreferences(&port);
        if (pianoOnly)
            score->PianoStaves(&port);
        else
            score->Staves(&port);
        score->Measures(perSystem);
        ApplyAllPreferences(Doc());
        sheet = std::make_unique<WindowSheet>(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(score->PageAt(0));
        SetDrawContext(&port, Doc(), score->PageAt(0), sheet.get());
    }
    void Show() {
        surface.Clear();
        DrawPage();
    }

    Document* Doc() const { return score->GetDocument(); }

    std::vector<Page*> Pages() const {
        std::vector<Page*> pages;
        for (Page* page : Children<DocumentPageRel>(Doc()))
            pages.push_back(page);
        return pages;
    }
    static std::vector<System*> SystemsOf(Page* page) {
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(page))
            systems.push_back(system);
        return systems;
    }
    static std::vector<Measure*> MeasuresOf(System* system) {
        std::vector<Measure*> measures;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        return measures;
    }
    // The systems held by each page, in page order.
    std::vector<int> SystemsPerPage() const {
        std::vector<int> counts;
        for (Page* page : Pages())
            counts.push_back(static_cast<int>(SystemsOf(page).size()));
        return counts;
    }
    // The number_of_systems of each page.
    std::vector<int> SystemCounts() const {
        std::vector<int> counts;
        for (Page* page : Pages())
            counts.push_back(page->GetSystemCount());
        return counts;
    }
    std::vector<int> PageNumbers() const {
        std::vector<int> numbers;
        for (Page* page : Pages())
            numbers.push_back(page->GetNumber());
        return numbers;
    }
    // Every page number follows the one before, every measure number too, the
    // document's page count is the number of its pages, and the model holds.
    void ExpectWholeDocument() const {
        int pageNumber = 0;
        for (Page* page : Pages())
            EXPECT_EQ(page->GetNumber(), ++pageNumber);
        EXPECT_EQ(Doc()->GetPageCount(), pageNumber);
        int measureNumber = 0;
        for (Measure* measure : DocumentMeasures(Doc()))
            EXPECT_EQ(measure->GetNumber(), ++measureNumber);
        EXPECT_EQ(Fault(), "");
    }

    // Every glyph and text font of the document with its count of holders.
    References Counts() const { return HolderCounts(Doc()); }

    // A quarter on the step in voice 1 of the document staff.
    Note* NoteIn(Measure* measure, int32_t x, int16_t step, int docStaff = 0) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        ChordSymbol* chordSymbol = score->Chord(&port, measure, spec);
        return static_cast<Note*>(Children<ChordSymbolStemRel>(chordSymbol).Next()->FirstNote());
    }
    static TieValue* Tie(Note* first, Note* last) { return LinkTie(first, last); }

    using Call = TimelineCall;
    std::vector<Call> calls;

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::unique_ptr<WindowSheet> sheet;
};
