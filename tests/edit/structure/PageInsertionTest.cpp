// Pages inserted into a score on the model of an existing page, and page
// margins: the new pages copy the prototype's margins and systems, the later
// pages are numbered on, pages put in front take over the time signatures,
// the key in force before new pages is repeated at each of their systems,
// and Undo brings the score back byte for byte.
#include "edit/structure/PageInsertion.h"
#include "PageScore.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/PageMargins.h"
#include "edit/structure/SystemGeometry.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include <algorithm>

namespace {

// Each test builds a small score with Build, given the number of systems for every page, changes
// it inside InStep and then compares page order, numbers, symbols or saved bytes with values
// worked out by hand. Most insertions go through the fixture's Insert, which adds the pages,
// carries the keys and shifts the systems within one step, so that a single Undo is expected to
// take all three back. Pointers to old pages and measures are taken before the insertion, because
// positions in the page list move afterwards.
constexpr uint8_t kPageInsertionTestBassClef = 2;

class PageInsertionTest : public PageScore {
protected:
    void SetUp() override {
        PageScore::SetUp();
        // The setting lives outside the score, so it is read before a test can change it and put
        // back in TearDown. Otherwise the last value set by the margin tests would reach the tests
        // that run after them.
        savedMarginsSetting = GetPrefMarginsToAllPages();
    }
    void TearDown() override {
        SetPrefMarginsToAllPages(savedMarginsSetting);
        PageScore::TearDown();
    }
    // Start clefs and a meter on every staff of the first measure of every system.
    void Openings(int16_t beats) {
        for (System* system : score->Systems()) {
            Measure* first = MeasuresOf(system).front();
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                score->Clef(&port, first, staff,
                            staff == 2 ? kPageInsertionTestBassClef : ClafKinds::kTreble);
        }
        // Unlike the clefs, the meter goes only into the first measure of the document, once on
        // each staff. The test of pages put in front relies on this when it expects three
        // signatures to move.
        Measure* first = DocumentMeasures(Doc()).front();
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            score->Time(&port, first, staff, beats, 4);
    }
    // Collects the symbols staff by staff through the measure's cells. The cast also accepts
    // classes derived from Kind, and a measure without a match gives an empty vector.
    template <class Kind> static std::vector<Kind*> Symbols(Measure* measure) {
        std::vector<Kind*> found;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* kind = dynamic_cast<Kind*>(symbol)) found.push_back(kind);
        return found;
    }
    // The argument `after` is the number of pages that stay in front of the new ones, so 0 puts
    // them before the first page. The result is the last new page, or null when InsertPages
    // refuses.
    Page* Insert(int16_t after, int16_t count) {
        Page* last = nullptr;
        InStep([&] {
            last = InsertPages(Doc(), after, count, &port);
            // Keys need a system to stand in. The last new page is asked for one, and a refused
            // insertion or pages without music skip the carrying.
            if (last && Children<PageSystemRel>(last).Next())
                CarryKeySignaturesOntoNewPages(Doc(), after, count, &port, sheet.get());
            ShiftSystemsToLeftMargin(Doc());
        });
        return last;
    }
    // Every system has a staff per document staff and every measure a measure
    // staff per document staff, drawn on that staff of its system.
    void ExpectStavesPaired() const {
        int docStaves = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(Doc())) {
            (void)docStaff;
            ++docStaves;
        }
        for (Page* page : Pages())
            for (System* system : SystemsOf(page)) {
                int staves = 0;
                for (Staff* staff : SystemStaffIterator(system)) {
                    (void)staff;
                    ++staves;
                }
                EXPECT_EQ(staves, docStaves);
                for (Measure* measure : MeasuresOf(system))
                    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(Doc())) {
                        // The link is followed both ways: from the document staff to its cell in
                        // this measure, then from the cell's staff back to the document staff. A
                        // cell drawn on the wrong staff would pass the first check and fail the
                        // second.
                        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
                        // A failed ASSERT leaves only this helper, not the test that called it.
                        ASSERT_NE(cell, nullptr);
                        EXPECT_EQ(DocStaffStaffRel::GetDocStaff(cell->GetStaff()), docStaff);
                    }
            }
    }

    int16_t savedMarginsSetting = 0;
};

TEST_F(PageInsertionTest, PagesAfterAPageCopyItsMarginsSystemsAndMeter) {
    // Only the third page has two systems, so new pages modelled on another page would show in the
    // counts.
    Build({1, 1, 2, 1, 1}, 2);
    Page* prototype = score->PageAt(2);
    prototype->SetTopMargin(700);
    prototype->SetBottomMargin(900);
    Measure* model = MeasuresOf(SystemsOf(prototype).back()).back();
    // Only the last measure of the prototype gets 3 beats. All eight new measures, two in each of
    // two systems on two pages, must report 3, so the meter comes from the end of the page.
    model->SetBeats(3);
    Page* oldFourth = score->PageAt(3);
    Page* oldFifth = score->PageAt(4);

    Page* last = Insert(3, 2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetNumber(), 5);
    EXPECT_EQ(oldFourth->GetNumber(), 6);
    EXPECT_EQ(oldFifth->GetNumber(), 7);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 1, 2, 2, 2, 1, 1}));
    for (Page* page : {Pages().at(3), Pages().at(4)}) {
        EXPECT_EQ(page->GetSystemCount(), 2);
        EXPECT_EQ(page->GetTopMargin(), 700);
        EXPECT_EQ(page->GetBottomMargin(), 900);
        EXPECT_EQ(page->GetLeftMargin(), prototype->GetLeftMargin());
        for (System* system : SystemsOf(page)) {
            EXPECT_EQ(MeasuresOf(system).size(), 2u);
            for (Measure* measure : MeasuresOf(system))
                EXPECT_EQ(measure->GetBeats(), 3);
        }
    }
    ExpectWholeDocument();
    ExpectStavesPaired();
}

TEST_F(PageInsertionTest, PagesInFrontTakeOverTheTimeSignatures) {
    Build({1, 1}, 2);
    Openings(3);
    Measure* oldFirst = DocumentMeasures(Doc()).front();
    Page* oldFirstPage = score->PageAt(0);
    const References before = Counts();

    Insert(0, 2);
    // Each new system holds two treble clefs and a bass clef more.
    References expected = before;
    // Two new pages with one system each give 2 x 2 treble clefs and 2 x 1 bass clefs. The time
    // signature's glyph gets no addition, since the signatures are moved and not copied.
    expected[std::string("glyph ") + ClafKinds::GlyphName(ClafKinds::kTreble)] += 4;
    expected[std::string("glyph ") + ClafKinds::GlyphName(kPageInsertionTestBassClef)] += 2;
    // The brace and bracket counts are taken from the result itself, which leaves them out of the
    // comparison. Every other name must match, and a glyph that appears only after the insertion
    // fails too.
    for (auto& [name, count] : expected)
        if (name == "glyph Brace" || name == "glyph Bracket") count = Counts()[name];
    EXPECT_EQ(Counts(), expected);
    EXPECT_EQ(oldFirstPage->GetNumber(), 3);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 1, 1, 1}));
    Measure* newFirst = DocumentMeasures(Doc()).front();
    EXPECT_TRUE(Symbols<TimeSignature>(oldFirst).empty());
    const std::vector<TimeSignature*> moved = Symbols<TimeSignature>(newFirst);
    ASSERT_EQ(moved.size(), 3u);
    // The new first measure has the start clefs of the page it was modelled
    // on and no key: each signature stands after the clef.
    for (TimeSignature* signature : moved) {
        Point offset{};
        signature->GetOffset(offset);
        EXPECT_EQ(offset.h, 500);
    }
    EXPECT_EQ(Symbols<StaticClaf>(newFirst).size(), 3u);
    ExpectWholeDocument();
    ExpectStavesPaired();
}

TEST_F(PageInsertionTest, TheKeyInForceIsRepeatedAtEveryNewSystemWithoutItsNaturals) {
    Build({1, 1}, 3);
    // The key stands in the second of three measures, so neither the first nor the last measure of
    // the page shows it. It has to be found as the key in force at the end of the page.
    Measure* keyed = MeasuresOf(score->SystemAt(0, 0)).at(1);
    for (int staff = 0; staff < 2; ++staff)
        score->Key(&port, keyed, staff, ClafKinds::kTreble, 2);
    // The bass shows a change from two flats to one sharp, with its naturals.
    const std::string withNaturals = ClafSignature::GlyphName(kPageInsertionTestBassClef, -2, 1);
    // Without a 'b' in the name the erasing below would change nothing, and the test could not
    // tell a key with naturals from one without.
    ASSERT_NE(withNaturals.find('b'), std::string::npos);
    MeasureStaffMeasStaffSymRel::NewClafSignature(
        score->MeasureStaffAt(keyed, 2), AcquireFontSymbol(&port, Doc(), withNaturals.c_str()), 100, 0, 1, 0);
    const std::string twoSharps(FindKeySignature(keyed, score->DocStaffAt(0))->GetGlyph()->GetName());
    std::string oneSharp = withNaturals;
    // std::remove only moves the kept letters forward, and erase then cuts off the tail.
    oneSharp.erase(std::remove(oneSharp.begin(), oneSharp.end(), 'b'), oneSharp.end());

    Insert(1, 2);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 1, 1, 1}));
    for (int page : {1, 2}) {
        Measure* opening = MeasuresOf(SystemsOf(Pages().at(page)).front()).front();
        for (int staff = 0; staff < 3; ++staff) {
            ClafSignature* key = FindKeySignature(opening, score->DocStaffAt(staff));
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->GetKey(), staff == 2 ? 1 : 2);
            EXPECT_EQ(std::string(key->GetGlyph()->GetName()), staff == 2 ? oneSharp : twoSharps);
        }
    }
    // The page after the new ones keeps what it had.
    EXPECT_EQ(FindKeySignature(MeasuresOf(SystemsOf(Pages().at(3)).front()).front(), score->DocStaffAt(0)),
              nullptr);
    ExpectWholeDocument();
}

// A page number is 16-bit: pages that would carry the count past its range are refused too.
TEST_F(PageInsertionTest, APlaceBeyondTheLastPageOrNoPageChangesNothing) {
    Build({1, 1}, 2);
    const std::vector<uint8_t> before = SaveBytes();
    // With two pages in the score, place 3 is past the end, -1 is before the start and a count of
    // 0 asks for nothing. The last case would make 2 + 32766 = 32768 pages, one more than a 16-bit
    // number holds.
    for (auto [after, count] : {std::pair<int16_t, int16_t>{3, 1}, {-1, 1}, {1, 0}, {1, INT16_MAX - 1}}) {
        // InsertPages is called directly, because Insert would also shift the systems and could
        // change the bytes by itself.
        InStep([&] { EXPECT_EQ(InsertPages(Doc(), after, count, &port), nullptr); });
        EXPECT_EQ(SaveBytes(), before) << after << " " << count;
    }
}

TEST_F(PageInsertionTest, ADocumentWithoutPagesGetsEmptyPages) {
    auto* empty = new Document(0);
    Page* last = InsertPages(empty, 0, 2, &port);
    ASSERT_NE(last, nullptr);
    std::vector<int> numbers;
    for (Page* page : Children<DocumentPageRel>(empty)) {
        numbers.push_back(page->GetNumber());
        EXPECT_EQ(Children<PageSystemRel>(page).Next(), nullptr);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(empty->GetPageCount(), 2);
}

TEST_F(PageInsertionTest, AfterAnEmptyPageTheNearestPageWithMusicLendsItsSystems) {
    Build({1, 2, 0}, 2);
    // The empty page gets a margin of its own, so the check below shows that the margins come from
    // the page that lends the systems, not from the page just before the place.
    score->PageAt(2)->SetTopMargin(900);
    Page* last = Insert(3, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 2, 0, 2}));
    EXPECT_EQ(last->GetTopMargin(), score->PageAt(1)->GetTopMargin());
    ExpectWholeDocument();
    ExpectStavesPaired();
}

TEST_F(PageInsertionTest, WithoutMusicOnAnyPageTheNewPagesAreEmpty) {
    Build({0, 0}, 2);
    score->PageAt(0)->SetTopMargin(900);
    // The second round inserts between the page made in the first round and the old first page,
    // both with a top margin of 900.
    for (int16_t after : {0, 1}) {
        Page* last = Insert(after, 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetTopMargin(), 900);
        EXPECT_EQ(Children<PageSystemRel>(last).Next(), nullptr);
    }
    EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Doc()->GetPageCount(), 4);
}

TEST_F(PageInsertionTest, UndoTakesTheNewPagesAwayByteForByte) {
    Build({1, 2}, 2);
    Openings(3);
    score->Key(&port, MeasuresOf(score->SystemAt(0, 0)).front(), 0, ClafKinds::kTreble, -3);
    Show();
    // The places are in front, between the two pages and after the last. Each round starts from
    // two pages again because the one before was undone.
    for (int16_t after : {0, 1, 2}) {
        const std::vector<uint8_t> before = SaveBytes();
        Insert(after, 2);
        EXPECT_EQ(Fault(), "");
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before) << after;
    }
}

TEST_F(PageInsertionTest, MarginsGoToEveryPageOrToOneAsTheSettingSays) {
    Build({2, 2, 1}, 1);
    for (int16_t allPages : {1, 0}) {
        SetPrefMarginsToAllPages(allPages);
        // The margins are passed as top, left, bottom, right. The top is 801 in the first round
        // and 800 in the second, so pages left alone in the second still have 801 and can be told
        // from the changed one.
        InStep([&] { SetPageMargins(Pages().at(1), 800 + allPages, 600, 700, 400); });
        for (Page* page : Pages()) {
            const bool changed = allPages || page == Pages().at(1);
            EXPECT_EQ(page->GetTopMargin() == 800 + allPages, changed);
            // Unchanged pages still hold the other three margins from the first round, so checking
            // those would prove nothing.
            if (!changed) continue;
            EXPECT_EQ(page->GetLeftMargin(), 600);
            EXPECT_EQ(page->GetBottomMargin(), 700);
            EXPECT_EQ(page->GetRightMargin(), 400);
            EXPECT_EQ(SystemsOf(page).front()->GetTop(), 800 + allPages);
        }
    }
}

TEST_F(PageInsertionTest, UndoOfNewMarginsIsByteForByte) {
    Build({2, 2, 1}, 1);
    for (int16_t allPages : {1, 0}) {
        // The setting is changed before the bytes are saved and outside the step, so the
        // comparison is about the margins alone.
        SetPrefMarginsToAllPages(allPages);
        const std::vector<uint8_t> before = SaveBytes();
        InStep([&] { SetPageMargins(Pages().at(1), 800, 600, 700, 400); });
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before) << allPages;
    }
}

} // namespace
