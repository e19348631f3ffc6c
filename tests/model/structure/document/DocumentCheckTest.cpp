/*
 * Tests the document check, which walks a score in the memory pool and names the first broken
 * rule, or gives null. Most tests build a score, damage it, compare the fault text, then save and
 * load it to see that the damage survives the file and whether the document still counts as
 * loadable. Broken links make a document unloadable, while misplaced anchors of slurs and hairpins
 * are reported but do not stop it from opening. Other tests compare the rule table with the
 * registered pointer fields and watch when the check runs. Cases that share a test each start in a
 * new pool, so no damage carries over.
 */
#include "model/structure/document/DocumentCheck.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchorRule.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/PointerFieldRules.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/ClassRegistration.h"
#include "store/PersistentClasses.h"
#include "store/PointerFieldList.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreDamages.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"

#include <functional>
#include <set>

namespace {

// The port starts without a device context, so each test that draws on it first hands it the one
// of the surface. The score is declared last and is therefore destroyed before the port and the
// surface.
class DocumentCheckTest : public ScoreFixture {
protected:
    // The damage table's score, built in the current pool.
    ScoreBuilder& Build() {
        score.emplace();
        // Parentheses matter here: (3, 2) would give three pages of two systems, {2, 2, 2},
        // whereas braces would give the two entries {3, 2}.
        std::vector<int> layout(ScoreDamages::kPages, ScoreDamages::kSystemsPerPage);
        // The empty page list lets the preferences go in before the first page; the loop then adds
        // one page a call.
        score->Pages({}).AllPreferences(&port);
        for (int systems : layout)
            score->Pages({systems});
        score->Staves(&port).Measures(ScoreDamages::kMeasuresPerSystem);
        return *score;
    }
    // Reads whichever pool is current, so after a load it judges the loaded document and not the
    // built one.
    const char* Fault() { return DocumentCheck::FirstFault(Pool()); }

    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

// A null list gives an empty set, and an offset listed twice counts once.
std::set<int32_t> Offsets(const PointerFieldList* list) {
    std::set<int32_t> offsets;
    for (int i = 0; list && i < list->Size(); ++i)
        offsets.insert(list->At(i));
    return offsets;
}

TEST_F(DocumentCheckTest, EveryPointerFieldOfEveryClassADocumentHoldsHasExactlyOneRule) {
    for (int id = 1; id <= kStartupClassCount; ++id) {
        const ClassRegistration* record = BuiltRecordFor(id);
        // Not every id in the range has a record; the gaps are skipped.
        if (!record) continue;
        const PointerFieldRules::ClassRules* rules = PointerFieldRules::Instance().RulesOf(record);
        // A class that is never made (as the abstract Staff) has no rules: a document holding one is refused.
        if (!rules && Offsets(record->PointerFields()).empty()) continue;
        ASSERT_NE(rules, nullptr) << record->Name();
        // A multiset keeps repeats, so a field with two rules shows up: ruled {8, 8} does not
        // equal declared {8}. A missing rule or one for an undeclared field fails the same
        // comparison.
        std::multiset<int32_t> ruled;
        for (const auto& field : rules->fields)
            ruled.insert(field.offset);
        const std::set<int32_t> declared = Offsets(record->PointerFields());
        EXPECT_EQ(ruled, std::multiset<int32_t>(declared.begin(), declared.end())) << record->Name();
    }
}

TEST_F(DocumentCheckTest, ABuiltScorePassesInMemoryAndAfterASaveAndLoad) {
    port.SetHDC(&surface.dc);
    Build();
    EXPECT_EQ(Fault(), nullptr);
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_EQ(Fault(), nullptr);
    EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

// The reader takes each damaged file, as every pointer lands inside an
// object; the check finds the damage and the document is not loadable.
TEST_F(DocumentCheckTest, EveryDamageIsFoundBeforeAndAfterASaveAndLoad) {
    port.SetHDC(&surface.dc);
    for (const ScoreDamage& damage : ScoreDamages::All()) {
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        damage.apply(Build());
        // An unnoticed damage ends the whole test here, while a wrong fault text only marks a
        // failure and lets the loop go on to the next damage.
        ASSERT_NE(Fault(), nullptr) << damage.what;
        EXPECT_STREQ(Fault(), damage.fault) << damage.what;
        ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded) << damage.what;
        ASSERT_NE(Fault(), nullptr) << damage.what;
        EXPECT_STREQ(Fault(), damage.fault) << damage.what;
        EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable()) << damage.what;
    }
}

// Marks and notes that the drawing and the editing reach their spanner or
// staff through: a document without that link is refused at open, where the
// commands would otherwise end the program on it.
TEST_F(DocumentCheckTest, AnchorsWithoutTheirSpannerAndNotesWithoutAStaffAreRefused) {
    port.SetHDC(&surface.dc);
    const char* const memberWithoutOwner = "a member without its owner";
    const struct {
        const char* what;
        const char* fault;
        std::function<void(ScoreBuilder&)> apply;
    } cases[] = {
        {"a hairpin anchor without its hairpin", memberWithoutOwner,
         [](ScoreBuilder& s) {
             // The mark is linked to its measure staff alone and never to a hairpin.
             MeasureStaffMeasStaffSymRel::Link(s.MeasureStaffAt(s.MeasuresOf(0).at(0), 0), new MarkHairpin());
         }},
        {"a slur anchor taken off its slur", memberWithoutOwner,
         [](ScoreBuilder& s) {
             Slur* slur =
                 s.SlurIn(s.MeasuresOf(0).at(0), 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
             // Takes the first mark off the slur; the mark stays in the document with nothing to
             // belong to.
             SlurMarkSlurRel::Unlink(Children<SlurMarkSlurRel>(slur).Next());
         }},
        {"a note on a stem whose measure staff has no staff", "a note without a staff",
         [this](ScoreBuilder& s) {
             Measure* measure = s.MeasuresOf(0).at(0);
             ChordSpec spec;
             spec.steps = {3, 5};
             s.Chord(&port, measure, spec);
             // The chord is made while the staff is still there, and the link is cut only
             // afterwards.
             s.MeasureStaffAt(measure, 0)->SetStaff(nullptr);
         }},
    };
    for (const auto& c : cases) {
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        Build();
        // The score must pass before the damage, so that the fault found next comes from the case
        // itself.
        ASSERT_EQ(Fault(), nullptr) << c.what;
        c.apply(*score);
        EXPECT_STREQ(Fault(), c.fault) << c.what;
        ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded) << c.what;
        EXPECT_STREQ(Fault(), c.fault) << c.what;
        EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable()) << c.what;
    }
}

// A slur has its marks on every staff its points stand on, a hairpin or line
// one anchor in every measure staff between its ends: the check finds every
// break of the rule, which opening lays right itself (a file written before
// the program kept it opens), and the rule's own fit lays it right.
TEST_F(DocumentCheckTest, ASpanningSymbolHasAnAnchorInEveryMeasureStaffItSpansOnEveryStaffItTouches) {
    port.SetHDC(&surface.dc);
    // Gives a hairpin one mark for each cell, in the order of the list. The order and the repeats
    // of the cells are kept, which lets the cases below make doubled, stray and backward anchors.
    const auto hairpinIn = [](ScoreBuilder& s, std::vector<MeasureStaff*> cells) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 100, 1500, 600, 1300);
        for (MeasureStaff* cell : cells) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(cell, mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
        return static_cast<Spanner*>(hairpin);
    };
    const struct {
        const char* what;
        const char* fault;
        std::function<Spanner*(ScoreBuilder&)> apply;
    } cases[] = {
        {"a slur from the treble to the bass marked on the treble alone",
         "a spanning symbol without anchors on a staff it touches",
         [](ScoreBuilder& s) {
             Measure* measure = s.MeasuresOf(0).at(0);
             Slur* slur = s.SlurIn(measure, 1, {{100, 0}, {300, -500}, {600, 500}, {900, 0}}, 20);
             // Points count from 0, so the last two now stand on the bass while the marks made
             // with the slur remain on the treble.
             slur->SetAnchor(2, s.MeasureStaffAt(measure, 2));
             slur->SetAnchor(3, s.MeasureStaffAt(measure, 2));
             return slur;
         }},
        {"a slur over two measures marked in its first",
         "a spanning symbol without an anchor in a measure staff between its ends",
         [](ScoreBuilder& s) {
             Slur* slur =
                 s.SlurIn(s.MeasuresOf(0).at(0), 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
             // Only the end point moves to the second measure; no mark is added there.
             slur->SetAnchor(3, s.MeasureStaffAt(s.MeasuresOf(0).at(1), 0));
             return slur;
         }},
        {"a hairpin over three measures, two systems, without its middle anchor",
         "a spanning symbol without an anchor in a measure staff between its ends",
         [&](ScoreBuilder& s) {
             return hairpinIn(
                 s, {s.MeasureStaffAt(s.MeasuresOf(0).at(0), 0), s.MeasureStaffAt(s.MeasuresOf(1).at(0), 0)});
         }},
        {"a hairpin with two anchors in one measure staff",
         "a spanning symbol with two anchors in one measure staff",
         [&](ScoreBuilder& s) {
             // The same cell twice gives two marks in one measure staff.
             MeasureStaff* cell = s.MeasureStaffAt(s.MeasuresOf(0).at(0), 0);
             return hairpinIn(s, {cell, cell});
         }},
        {"a hairpin with an anchor on another staff",
         "a spanning symbol with an anchor outside the measure staves it spans",
         [&](ScoreBuilder& s) {
             return hairpinIn(
                 s, {s.MeasureStaffAt(s.MeasuresOf(0).at(0), 0), s.MeasureStaffAt(s.MeasuresOf(0).at(1), 1)});
         }},
        {"a hairpin whose anchors run backwards", "a spanning symbol whose anchors are out of score order",
         [&](ScoreBuilder& s) {
             // The later measure comes first in the list, so the first anchor lies after the last
             // one.
             return hairpinIn(
                 s, {s.MeasureStaffAt(s.MeasuresOf(0).at(1), 0), s.MeasureStaffAt(s.MeasuresOf(0).at(0), 0)});
         }},
    };
    for (const auto& c : cases) {
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        Build();
        ASSERT_EQ(Fault(), nullptr) << c.what;
        Spanner* spanner = c.apply(*score);
        EXPECT_STREQ(Fault(), c.fault) << c.what;
        // The stricter check above reports the fault, but the one that decides on loading lets it
        // pass, which is why IsLoadable is true further down.
        EXPECT_EQ(DocumentCheck::FirstLoadFault(Pool()), nullptr) << c.what;
        ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded) << c.what;
        EXPECT_STREQ(Fault(), c.fault) << c.what;
        EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable()) << c.what;
        ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded) << c.what;
        // The loads replaced the document that the builder and the spanner belong to, so score and
        // damage are made afresh before the fit is tried on them.
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        Build();
        spanner = c.apply(*score);
        // The places are worked out from the rebuilt document. Fit has to return true and leave
        // nothing for the full check to report.
        EXPECT_TRUE(SpannerAnchorRule::Fit(spanner, MeasurePlaces::Of(score->GetDocument()))) << c.what;
        EXPECT_EQ(Fault(), nullptr) << c.what;
    }
}

// A page count carried past 16 bits reads as negative: such a document is refused at open.
TEST_F(DocumentCheckTest, ADocumentWithANegativePageCountIsNotLoadable) {
    port.SetHDC(&surface.dc);
    Build();
    // One page more than 32767 wraps to -32768 in 16 bits, the value set here. The bytes still
    // load; only IsLoadable turns the document down.
    score->GetDocument()->SetPageCount(static_cast<int16_t>(INT16_MIN));
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

// CountCheck carries no state of its own, so the count lives here and the test sets it to zero
// before use.
int gChecks = 0;
void CountCheck(NewMemoryPool&) {
    ++gChecks;
}

TEST_F(DocumentCheckTest, TheInstalledCheckRunsAfterUndoAndRedo) {
    port.SetHDC(&surface.dc);
    Build();
    MemoryManager::SetAfterUndoCheck(CountCheck);
    gChecks = 0;
    Manager().BeginEdit();
    // Gives the edit step a change that undo can take back and redo can make again.
    score->StaffAt(0, 0)->SetTop(-10);
    Manager().EndEdit();
    Manager().Undo();
    Manager().Redo();
    // The hook is set for the whole memory manager and would otherwise keep running in later
    // tests.
    MemoryManager::SetAfterUndoCheck(nullptr);
    // One run for the undo and one for the redo; the edit itself adds none.
    EXPECT_EQ(gChecks, 2);
}

TEST_F(DocumentCheckTest, TheDebugCheckEndsTheProcessOnADamagedDocumentOnly) {
    port.SetHDC(&surface.dc);
    Build();
    // On an intact score this has to return, as it runs in the test's own process. The failing
    // call below runs in a child process, whose error output must contain the fault text.
    DocumentCheck::Assert(Pool());
    // Lifts the second staff above the first, which breaks the top-to-bottom order.
    score->StaffAt(0, 1)->SetTop(-2000);
    EXPECT_DEATH(DocumentCheck::Assert(Pool()), "staves not ordered top to bottom");
}

} // namespace
