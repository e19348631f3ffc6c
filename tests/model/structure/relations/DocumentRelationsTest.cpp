// The document relations: pages made and numbered by the document, found by
// number (also above 127), systems and pages found from each other, and the
// lookups along measures, document staves, voices and connections.
#include "model/structure/iterators/DescendantIterators.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <functional>
#include <string>

namespace {

class DocumentRelationsTest : public ScoreFixture {};

// The middle page has no systems, so the walk has to pass over it and go on with the third page
// instead of ending there.
TEST_F(DocumentRelationsTest, ABuiltScoreWalksPageBySystem) {
    ScoreBuilder score;
    score.Pages({2, 0, 1});
    Document* doc = score.GetDocument();
    EXPECT_EQ(doc->GetPageCount(), 3);
    std::vector<std::pair<Page*, System*>> walked;
    // The iterator moves this coordinate along as it walks, which is how the loop learns the page
    // of each system. It must therefore live as long as the iterator is used.
    SystemCrd crd(doc, nullptr, nullptr);
    DocumentSystemIterator systems;
    systems.Start(crd);
    for (System* system : systems)
        walked.emplace_back(crd.GetPage(), system);
    const std::vector<std::pair<Page*, System*>> expected = {{score.PageAt(0), score.SystemAt(0, 0)},
                                                             {score.PageAt(0), score.SystemAt(0, 1)},
                                                             {score.PageAt(2), score.SystemAt(2, 0)}};
    EXPECT_EQ(walked, expected);
    const int16_t counts[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(score.PageAt(i)->GetNumber(), i + 1);
        EXPECT_EQ(score.PageAt(i)->GetSystemCount(), counts[i]);
        // The count stored in the page and the count made by walking its systems are two separate
        // sources and must agree.
        EXPECT_EQ(PageSystemRel::CountSystems(score.PageAt(i)), counts[i]);
        EXPECT_EQ(DocumentPageRel::GetDocument(score.PageAt(i)), doc);
    }
    // Systems lie end to end on the document's axis.
    EXPECT_EQ(score.SystemAt(0, 1)->GetLeft(), score.SystemAt(0, 0)->GetRight());
    // The empty page takes no room on the axis: the third page's system starts where the last one
    // of the first page ends.
    EXPECT_EQ(score.SystemAt(2, 0)->GetLeft(), score.SystemAt(0, 1)->GetRight());
}

// A new page takes its number from the document's page count, not from the pages still linked.
// After the second of three pages is unlinked the count stays 3, so the new page becomes number 4
// although only two others are left.
TEST_F(DocumentRelationsTest, NewPageNumbersByTheCountAndIsUndoneWithItsStep) {
    ScoreBuilder score;
    score.Pages({0, 0, 0});
    Document* doc = score.GetDocument();
    DocumentPageRel::Unlink(doc, score.PageAt(1));
    Manager().BeginEdit();
    Page* page = DocumentPageRel::NewPage(doc);
    Manager().EndEdit();
    EXPECT_EQ(page->GetNumber(), 4);
    EXPECT_EQ(page->GetSystemCount(), 0);
    EXPECT_EQ(doc->GetPageCount(), 4);
    EXPECT_EQ(ChildrenOf<DocumentPageRel>(doc), (std::vector<Page*>{score.PageAt(0), score.PageAt(2), page}));
    Manager().Undo();
    // Undo lowers the count to 3 together with removing the page. The unlinking happened before
    // the step, so it is not taken back.
    EXPECT_EQ(doc->GetPageCount(), 3);
    EXPECT_EQ(ChildrenOf<DocumentPageRel>(doc), (std::vector<Page*>{score.PageAt(0), score.PageAt(2)}));
}

TEST_F(DocumentRelationsTest, FindPageByNumberReachesEveryPage) {
    ScoreBuilder score;
    Document* doc = score.GetDocument();
    // Null is the answer only while the document has no page at all.
    EXPECT_EQ(DocumentPageRel::FindPage(doc, 1), nullptr);
    for (int i = 0; i < 300; ++i)
        score.Pages({0});
    // Numbers above 127 (and above 255) are found as they are, not cut to 8 bits.
    const struct {
        int16_t number;
        int found; // index of the page found
    } cases[] = {{1, 0},     {127, 126}, {128, 127}, {200, 199}, {256, 255},
                 {300, 299}, {0, 0},     {301, 0},   {-56, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPageRel::FindPage(doc, c.number), score.PageAt(c.found)) << c.number;
}

// These lookups search downward from a given ancestor, so the caller must already know the
// document, page or measure in which the object lies.
TEST_F(DocumentRelationsTest, ParentsFoundByWalking) {
    ScoreBuilder score;
    score.Pages({1, 2});
    Document* doc = score.GetDocument();
    EXPECT_EQ(PageSystemRel::FindPage(doc, score.SystemAt(1, 1)), score.PageAt(1));
    EXPECT_EQ(PageSystemRel::FindPage(doc, score.SystemAt(0, 0)), score.PageAt(0));

    Connection* connection = New<Connection>();
    ConnSystemRel::Link(score.SystemAt(1, 1), connection);
    EXPECT_EQ(ConnSystemRel::FindSystem(connection, score.PageAt(1)), score.SystemAt(1, 1));

    Measure* measure = New<Measure>();
    DocStaff* first = New<DocStaff>();
    DocStaff* second = New<DocStaff>();
    MeasureStaff* upper = New<MeasureStaff>();
    MeasureStaff* lower = New<MeasureStaff>();
    DocMeasureStaffRel::Link(first, measure, upper);
    DocMeasureStaffRel::Link(second, measure, lower);
    // The second staff is asked for, so a lookup that simply returned the first measure staff of
    // the measure would fail. The voice below hangs on the lower staff for the same reason.
    EXPECT_EQ(DocMeasureStaffRel::FindMeasureStaff(measure, second), lower);
    Voice* voice = New<Voice>();
    MeasureStaffVoiceRel::Link(lower, voice);
    EXPECT_EQ(MeasureStaffVoiceRel::FindMeasureStaff(measure, voice), lower);
}

// The neighbours follow the order in which the measure staves were linked to the document staff,
// even though each belongs to a different measure. Null marks both ends.
TEST_F(DocumentRelationsTest, AMeasureStaffStepsAlongItsDocumentStaff) {
    DocStaff* docStaff = New<DocStaff>();
    std::vector<MeasureStaff*> staves;
    for (int i = 0; i < 3; ++i) {
        staves.push_back(New<MeasureStaff>());
        DocMeasureStaffRel::Link(docStaff, New<Measure>(), staves.back());
    }
    const struct {
        int from;
        MeasureStaff* next;
        MeasureStaff* previous;
    } cases[] = {{0, staves[1], nullptr}, {1, staves[2], staves[0]}, {2, nullptr, staves[1]}};
    for (const auto& c : cases) {
        EXPECT_EQ(DocMeasureStaffRel::NextMeasureStaff(staves[c.from]), c.next) << c.from;
        EXPECT_EQ(DocMeasureStaffRel::PreviousMeasureStaff(staves[c.from]), c.previous) << c.from;
    }
}

// Each object here exists but lies outside the place searched: the system belongs to another
// document, the connection to the first page. Unlike a page looked up by number, which falls back
// to the first page, these lookups assert, so callers may use the result without a null check.
TEST_F(DocumentRelationsTest, LookupsWithoutAnswerStop) {
    ScoreBuilder score;
    score.Pages({1, 1});
    Document* other = ScoreBuilder().Pages({1}).GetDocument();
    Measure* measure = New<Measure>();
    DocStaff* docStaff = New<DocStaff>();
    Connection* connection = New<Connection>();
    ConnSystemRel::Link(score.SystemAt(0, 0), connection);
    const struct {
        std::function<void()> call;
        const char* expression;
        const char* file;
        int line;
    } cases[] = {
        {[&] { PageSystemRel::FindPage(other, score.SystemAt(0, 0)); }, "0", "PageSystemRel", 19},
        {[&] { ConnSystemRel::FindSystem(connection, score.PageAt(1)); }, "found", "ConnSystemRel", 16},
        {[&] { DocMeasureStaffRel::FindMeasureStaff(measure, docStaff); }, "0", "DocMeasureStaffRel", 36},
        {[&] { DocMeasureStaffRel::FindMeasureStaff(nullptr, docStaff); }, "_m && doc_staff",
         "DocMeasureStaffRel", 32},
        {[&] { DocMeasureStaffRel::FindMeasureStaff(measure, nullptr); }, "_m && doc_staff",
         "DocMeasureStaffRel", 32},
        {[&] { MeasureStaffVoiceRel::FindMeasureStaff(measure, New<Voice>()); }, "0", "MeasureStaffVoiceRel",
         19},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(c.call(), AssertionText(c.expression, c.file, c.line)) << c.file;
}

} // namespace
