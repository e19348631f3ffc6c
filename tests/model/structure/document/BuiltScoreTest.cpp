// A score made by the model's own operations (the score builder): every level
// is linked both ways through its relations, a whole system draws each of its
// structure objects once with the geometry of the layout, and a score of
// several pages is saved and read back byte for byte.
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

using CallsInBuiltScoreTest = std::vector<std::string>;

class BuiltScoreTest : public ScoreFixture {
protected:
    void TearDown() override {
        port.reset();
        ScoreFixture::TearDown();
    }
    // Pages of 2, 1 and 2 systems, the three staves and 3 measures a system.
    ScoreBuilder& Build(bool fonts) {
        port.emplace();
        score.emplace().Pages({2, 1, 2}).Preferences(fonts ? &*port : nullptr).Staves(&*port).Measures(3);
        return *score;
    }

    std::optional<RecordingPort> port;
    std::optional<ScoreBuilder> score;
};

TEST_F(BuiltScoreTest, EveryLevelIsLinkedBothWays) {
    ScoreBuilder& s = Build(false);
    Document* doc = s.GetDocument();
    const std::vector<System*>& systems = s.Systems();
    ASSERT_EQ(systems.size(), 5u);
    EXPECT_EQ(ChildrenOf<DocumentDocStaffRel>(doc),
              (std::vector<DocStaff*>{s.DocStaffAt(0), s.DocStaffAt(1), s.DocStaffAt(2)}));

    for (int d = 0; d < ScoreBuilder::kStaffCount; ++d) {
        DocStaff* docStaff = s.DocStaffAt(d);
        std::vector<Staff*> staves;
        std::vector<MeasureStaff*> row;
        for (size_t i = 0; i < systems.size(); ++i) {
            staves.push_back(s.StaffAt(i, d));
            EXPECT_EQ(s.StaffAt(i, d)->GetNumber(), d + 1);
            for (Measure* measure : s.MeasuresOf(i))
                row.push_back(s.MeasureStaffAt(measure, d));
        }
        EXPECT_EQ(ChildrenOf<DocStaffStaffRel>(docStaff), staves);
        // One measure staff a measure, in score order, walked both ways.
        ASSERT_EQ(ChildrenOf<DocMeasureStaffRel>(docStaff), row);
        EXPECT_EQ(DocMeasureStaffRel::PreviousMeasureStaff(row.front()), nullptr);
        EXPECT_EQ(DocMeasureStaffRel::NextMeasureStaff(row.back()), nullptr);
        for (size_t k = 0; k + 1 < row.size(); ++k)
            EXPECT_EQ(DocMeasureStaffRel::NextMeasureStaff(row[k]), row[k + 1]);
    }

    int16_t number = 0;
    for (size_t i = 0; i < systems.size(); ++i) {
        System* system = systems[i];
        EXPECT_EQ(ChildrenOf<SystemMeasureRel>(system), s.MeasuresOf(i));
        EXPECT_EQ(system->GetMeasureCount(), 3);
        for (Measure* measure : s.MeasuresOf(i)) {
            EXPECT_EQ(measure->GetNumber(), ++number);
            std::vector<MeasureStaff*> measureStaves = ChildrenOf<MeasureMeasureStaffRel>(measure);
            ASSERT_EQ(measureStaves.size(), 3u);
            for (int d = 0; d < 3; ++d) {
                MeasureStaff* measureStaff = measureStaves[d];
                EXPECT_EQ(measureStaff->GetStaff(), s.StaffAt(i, d));
                EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(measureStaff), s.DocStaffAt(d));
                EXPECT_EQ(DocMeasureStaffRel::GetMeasure(measureStaff), measure);
                std::vector<Voice*> voices = ChildrenOf<MeasureStaffVoiceRel>(measureStaff);
                ASSERT_EQ(voices.size(), 1u);
                EXPECT_EQ(voices[0]->GetNumber(), 1);
                EXPECT_EQ(MeasureStaffVoiceRel::FindMeasureStaff(measure, voices[0]), measureStaff);
            }
        }

        // The staff entries and their groups; the piano's two staves are its sub-staves.
        EXPECT_EQ(ChildrenOf<SystemStaffRel>(system),
                  (std::vector<MultiStaff*>{s.EntryAt(i, 0), s.EntryAt(i, 1)}));
        EXPECT_EQ(AllMultiStaffRel::GetAllStaff(s.EntryAt(i, 0)), s.ViolinGroup());
        EXPECT_EQ(AllMultiStaffRel::GetAllStaff(s.EntryAt(i, 1)), s.PianoGroup());
        auto* piano = static_cast<StaffCustom*>(s.EntryAt(i, 1));
        for (int d : {1, 2})
            EXPECT_EQ(StaffCustomStaffBotRel::GetStaffCustom(static_cast<StaffBot*>(s.StaffAt(i, d))), piano);

        // The bracket over the violin, the brace over the piano, each end on its staff.
        Connection* bracket = s.ConnectionAt(i, 0);
        Connection* brace = s.ConnectionAt(i, 1);
        EXPECT_EQ(ChildrenOf<ConnSystemRel>(system), (std::vector<Connection*>{bracket, brace}));
        Page* page = PageSystemRel::GetPage(system);
        EXPECT_EQ(ConnSystemRel::FindSystem(brace, page), system);
        EXPECT_EQ(bracket->GetKind(), Connection::kBracket);
        EXPECT_EQ(brace->GetKind(), Connection::kBrace);
        EXPECT_EQ(ChildrenOf<ConnConnStaffRel>(bracket).size(), 1u);
        EXPECT_EQ(StaffConnStaffRel::GetStaff(bracket->GetFirstConnStaff()), s.StaffAt(i, 0));
        EXPECT_EQ(ChildrenOf<ConnConnStaffRel>(brace).size(), 2u);
        EXPECT_EQ(StaffConnStaffRel::GetStaff(brace->GetFirstConnStaff()), s.StaffAt(i, 1));
        EXPECT_EQ(StaffConnStaffRel::GetStaff(brace->GetLastConnStaff()), s.StaffAt(i, 2));
        EXPECT_EQ(brace->GetTop(), ScoreBuilder::kTrebleTop);
        EXPECT_EQ(brace->GetBottom(), ScoreBuilder::kBassTop + 400);
    }
    EXPECT_EQ(ChildrenOf<AllMultiStaffRel>(s.ViolinGroup()).size(), systems.size());
    EXPECT_EQ(s.ViolinGroup()->GetName(), "Violon");
    EXPECT_EQ(s.PianoGroup()->GetName(), "Piano");
    EXPECT_EQ(s.PianoGroup()->GetLowerDistance(), ScoreBuilder::kStaffDistance);
    // One brace and one bracket symbol, shared by every system with one reference between them.
    EXPECT_EQ(s.ConnectionAt(0, 1)->GetSymbol(), s.ConnectionAt(4, 1)->GetSymbol());
    EXPECT_EQ(s.ConnectionAt(0, 1)->GetSymbol()->GetRefCount(), 1);
}

TEST_F(BuiltScoreTest, AStaffGroupMadeInAStepIsGoneWithItsUndo) {
    ScoreBuilder& s = Build(false);
    System* system = s.Systems().front();
    auto* staff = new SimpleStaff(2400, system->GetLeft(), system->GetRight(), 5, 100, 1);
    Manager().BeginEdit();
    AllStaff* group = AllMultiStaffRel::NewAllStaff("Sans titre", 500);
    AllMultiStaffRel::Link(group, staff);
    Manager().EndEdit();
    EXPECT_EQ(group->GetName(), "Sans titre");
    EXPECT_EQ(group->GetLowerDistance(), 500);
    EXPECT_EQ(AllMultiStaffRel::GetAllStaff(staff), group);
    Manager().Undo();
    EXPECT_EQ(AllMultiStaffRel::GetAllStaff(staff), nullptr);
}

TEST_F(BuiltScoreTest, AStaffNameNeedsTheDocumentsPagePreferences) {
    port.emplace();
    score.emplace().Pages({1}).Staves(&*port).Measures(1); // no preference records
    EXPECT_DEATH(score->EntryAt(0, 0)->Draw(&*port, score->PageAt(0), false),
                 AssertionText("cp", "DocumentPreferencesRel", 22));
}

// The program-wide values that drawing reads, set for a test and put back after it.
class SystemDrawTest : public BuiltScoreTest {
protected:
    void SetUp() override {
        BuiltScoreTest::SetUp();
        std::memcpy(savedSettings, gProgramSettings, sizeof savedSettings);
        savedMeasures = gMeasureDrawing;
        savedLayout = gPageLayout;
        SetProgramSettingsDefaults();
        ApplyPreferenceGlobals();
        MultiStaff::SetNameIndent(0);
        ScoreBuilder& s = Build(true);
        ApplyAllPreferences(s.GetDocument());
    }
    void TearDown() override {
        std::memcpy(gProgramSettings, savedSettings, sizeof savedSettings);
        ApplyPreferenceGlobals();
        gMeasureDrawing = savedMeasures;
        gPageLayout = savedLayout;
        BuiltScoreTest::TearDown();
    }

    // Draws a system as the page passes do: its staves, its measures, then the
    // names of its staff entries and its connection signs.
    void DrawSystem(System* system, Page* page) {
        for (Staff* staff : SystemStaffIterator(system))
            staff->Draw(&*port, page, false);
        for (Measure* measure : ChildrenOf<SystemMeasureRel>(system))
            measure->Draw(&*port, page, false);
        for (MultiStaff* entry : ChildrenOf<SystemStaffRel>(system))
            entry->Draw(&*port, page, false);
        for (Connection* connection : ChildrenOf<ConnSystemRel>(system))
            connection->Draw(&*port, page, false);
    }
    int Count(const std::string& call) const {
        CallsInBuiltScoreTest log = port->Log();
        return static_cast<int>(std::count(log.begin(), log.end(), call));
    }

    int16_t savedSettings[kProgramSettingCount];
    MeasureDrawingSettings savedMeasures;
    PageLayoutSettings savedLayout;
};

std::string LineInBuiltScoreTest(int h0, int v0, int h1, int v1) {
    return "DrawLine(" + std::to_string(h0) + "," + std::to_string(v0) + "," + std::to_string(h1) + "," +
           std::to_string(v1) + ")";
}
std::string DotInBuiltScoreTest(int h, int v) {
    return "DrawChar(46," + std::to_string(h) + "," + std::to_string(v) + ",108)";
}

// The second system of the first page: left 6000 on the document's axis, top
// 3000 on its page (left margin kLeftMargin), measures 4, 5 and 6 of 2000 each from
// 6000 to 12000, the first starting and the last ending a repeat.
TEST_F(SystemDrawTest, ASystemDrawsEachObjectOnceInPlace) {
    ScoreBuilder& s = *score;
    System* system = s.SystemAt(0, 1);
    const std::vector<Measure*>& measures = s.MeasuresOf(1);
    measures.front()->SetLeftBarline(Measure::kRepeat);
    measures.back()->SetRightBarline(Measure::kRepeat);
    port->Clear();
    DrawSystem(system, s.PageAt(0));

    // Every object draws with the origin at the system's place and sets it back.
    const std::string origin = "SetOrigin(" + std::to_string(6000 - ScoreBuilder::kLeftMargin) + ",-3000)";
    EXPECT_EQ(Count(origin.c_str()),
              3 + 3 * 3 + 2 + 2); // staves, barlines and numbers, names, signs
    EXPECT_EQ(Count(origin.c_str()), Count("SetOrigin(0,0)") - 3); // the measures reset first too

    // The lines of the violin, treble and bass staves, each drawn once.
    for (int top : {ScoreBuilder::kViolinTop, ScoreBuilder::kTrebleTop, ScoreBuilder::kBassTop})
        for (int line = 0; line < 5; ++line)
            EXPECT_EQ(Count(LineInBuiltScoreTest(6000, top + 100 * line, 12000, top + 100 * line)), 1)
                << top << " " << line;

    // Barlines through all staves (0 to 2000): a start repeat, single lines
    // between the measures (each measure draws its own side), an end repeat.
    EXPECT_EQ(Count("SetPenSize(84,1)"), 2); // the thick lines, twice the thick width 42
    EXPECT_EQ(Count(LineInBuiltScoreTest(6000, 0, 6000, 2000)), 1);
    EXPECT_EQ(Count(LineInBuiltScoreTest(6082, 0, 6082, 2000)),
              1); // thick width + the double-barline spacing 40
    for (int x : {8000, 10000})
        EXPECT_EQ(Count(LineInBuiltScoreTest(x, 0, x, 2000)), 2) << x;
    EXPECT_EQ(Count(LineInBuiltScoreTest(12000, 0, 12000, 2000)), 1);
    EXPECT_EQ(Count(LineInBuiltScoreTest(11959, 0, 11959, 2000)), 1);
    // Repeat dots around the middle of each staff: after the start repeat and
    // before the end repeat (two gaps and a dot's width from the thin line).
    for (int x : {6163, 11869})
        for (int v : {150, 250, 950, 1050, 1750, 1850})
            EXPECT_EQ(Count(DotInBuiltScoreTest(x, v)), 1) << x << " " << v;

    // Bar numbers 4, 5 and 6 centred on their left barlines, 300 above the top staff.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Count("DrawString(\"" + std::to_string(4 + k) + "\"," +
                        std::to_string(6000 + 2000 * k - 5) + ",-300)"),
                  1)
            << k;

    // The names end the name gap (50) left of the staves, centred on each entry.
    EXPECT_EQ(Count("DrawString(\"Violon\",5890,204)"), 1);
    EXPECT_EQ(Count("DrawString(\"Piano\",5900,1404)"), 1);

    // The bracket: a line twice the bracket thickness wide, the bracket spacing
    // (100) left of the violin staff; the brace: its glyphs at a quarter of the
    // piano's height, ending the brace spacing (100) left of the staves.
    EXPECT_EQ(Count("SetPenSize(100,1)"), 1);
    EXPECT_EQ(Count(LineInBuiltScoreTest(5900, 0, 5900, 400)), 1);
    Rect brace;
    s.ConnectionAt(1, 1)->GetSymbol()->GetBounds(brace, &*port, 300, 100);
    int braceChars = 0;
    for (const PortCall& call : port->CallsNamed("DrawChar"))
        if (call.args[0] == 167 || call.args[0] == 234) {
            ++braceChars;
            EXPECT_EQ(call.args[1], 5900 - (brace.right - brace.left));
        }
    EXPECT_EQ(braceChars, 2);
}

TEST_F(BuiltScoreTest, ASeveralPageScoreComesBackByteForByte) {
    Build(false);
    std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    auto* doc = static_cast<Document*>(Pool().RootDocument());
    EXPECT_TRUE(doc->IsLoadable());
    EXPECT_EQ(SaveBytes(), saved);

    // The loaded score is whole: pages, systems, staves, measures, connections.
    std::vector<Page*> pages = ChildrenOf<DocumentPageRel>(doc);
    ASSERT_EQ(pages.size(), 3u);
    std::vector<System*> lastPage = ChildrenOf<PageSystemRel>(pages[2]);
    ASSERT_EQ(lastPage.size(), 2u);
    std::vector<Connection*> signs = ChildrenOf<ConnSystemRel>(lastPage[1]);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(ConnSystemRel::FindSystem(signs[1], pages[2]), lastPage[1]);
    for (DocStaff* docStaff : ChildrenOf<DocumentDocStaffRel>(doc))
        EXPECT_EQ(ChildrenOf<DocMeasureStaffRel>(docStaff).size(), 15u);
    Measure* last = ChildrenOf<SystemMeasureRel>(lastPage[1]).back();
    EXPECT_EQ(last->GetNumber(), 15);
    EXPECT_EQ(ChildrenOf<MeasureMeasureStaffRel>(last).size(), 3u);
}

} // namespace
