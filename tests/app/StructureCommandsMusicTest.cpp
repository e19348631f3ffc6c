// The measure, page, staff and key commands run from their menu items on a score
// that holds music across the places they change: ties over a bar line, a
// system break and a page break, a key of two sharps, 3/4, a clef change
// inside a measure, on the violin and the piano's two staves. After every
// command the document check and the sound-timeline check find no fault, the
// document saved and opened again is the same, one Undo gives back the bytes
// of before and Redo those of the command.
#include "MarkedPage.h"
#include "StructureCommandShell.h"
#include "dialogs/commands/DAggiungiPentagrammo.h"
#include "dialogs/commands/DRimuoviPentagramma.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/TimelineCheck.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/TempoMarks.h"
#include "support/TieLinks.h"

#include <QListWidget>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

constexpr int kMusicPages = 2;
// The violin's notes: a step that the key of two sharps raises.
constexpr int16_t kMusicStep = 2;
constexpr int8_t kTwoSharps = 2;
constexpr int16_t kThreeBeats = 3;
constexpr int16_t kQuarterUnit = 4;
// The measures (from 0) whose last violin note is tied to the next measure's
// first: over a bar line, a system break and a page break.
constexpr int kTiedOver[] = {0, 2, 5};
// The violin measure with a bass clef between its first and second note;
// the next one has the treble clef back there.
constexpr int kClefChangeMeasure = 4;
constexpr int32_t kClefChangeX = 300;
constexpr uint8_t kClefChangeSize = 80;

class StructureCommandsMusicTest : public StructureCommandShell {
protected:
    int PageCount() const override { return kMusicPages; }

    void Change(ScoreBuilder& built, GraphicPort* port) override {
        std::vector<Measure*> measures;
        for (size_t system = 0; system < built.Systems().size(); ++system)
            for (Measure* measure : built.MeasuresOf(int(system)))
                measures.push_back(measure);
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            built.Key(port, measures.front(), staff, staff == 2 ? kBassClef : ClafKinds::kTreble, kTwoSharps);
            built.Time(port, measures.front(), staff, kThreeBeats, kQuarterUnit);
        }
        std::vector<std::vector<Note*>> violin;
        for (Measure* measure : measures) {
            violin.emplace_back();
            for (int32_t x : {200, 500, 800}) {
                ChordSpec spec;
                spec.x = x;
                spec.steps = {kMusicStep};
                violin.back().push_back(built.Chord(port, measure, spec)->FirstStem()->FirstNote());
            }
            ChordSpec lower;
            lower.docStaff = 2;
            lower.value = 2;
            lower.x = 300;
            built.Chord(port, measure, lower);
        }
        for (int measure : kTiedOver)
            LinkTie(violin.at(size_t(measure)).back(), violin.at(size_t(measure) + 1).front());
        // A bass clef between the first and second note, and the treble clef
        // back between the first and second note of the next measure, as
        // clef insertion puts clef changes.
        for (auto [measure, kind] : {std::pair{kClefChangeMeasure, kBassClef},
                                     std::pair{kClefChangeMeasure + 1, ClafKinds::kTreble}})
            MeasureStaffMeasStaffSymRel::NewMovingClaf(
                built.MeasureStaffAt(measures.at(size_t(measure)), 0),
                AcquireFontSymbol(port, built.GetDocument(), ClafKinds::GlyphName(kind)), kind, 0,
                kClefChangeSize, kClefChangeX, ClafKinds::Y(kind));
        TimelineCheck::Rebuild(built.GetDocument());
    }

    // Every measure of every staff is in the key of two sharps.
    void ExpectTwoSharpsThroughout(const std::string& after) const {
        const int measures = int(DocumentMeasures(score).size());
        for (DocStaff* staff : Children<DocumentDocStaffRel>(score))
            for (int number = 1; number <= measures; ++number)
                EXPECT_EQ(KeyAt(number, staff), kTwoSharps) << after << ", measure " << number;
    }

    void ExpectSoundMusic(const std::string& after) {
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "") << after;
        EXPECT_EQ(TimelineCheck::Faults(score), std::vector<std::string>{}) << after;
        const std::vector<uint8_t> bytes = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(bytes) == bytes) << "reopened " << after;
    }

    struct Case {
        const char* name;
        std::function<void(StructureCommandsMusicTest&)> run;
    };

    // Runs each case on the score as opened: the command, its Undo, its Redo
    // and the Undo that sets the score back for the next case.
    void RunCases(const std::vector<Case>& cases) {
        ExpectSoundMusic("opening");
        for (const Case& c : cases) {
            const std::vector<uint8_t> before = SavedBytes();
            c.run(*this);
            EXPECT_TRUE(messages.empty()) << c.name;
            ExpectSoundMusic(c.name);
            const std::vector<uint8_t> after = SavedBytes();
            EXPECT_FALSE(after == before) << c.name;
            ASSERT_TRUE(RunCommand(kCmdEditUndo)) << c.name;
            EXPECT_TRUE(SavedBytes() == before) << "Undo of " << c.name;
            ExpectSoundMusic(std::string("Undo of ") + c.name);
            ASSERT_TRUE(RunCommand(kCmdEditRedo)) << c.name;
            EXPECT_TRUE(SavedBytes() == after) << "Redo of " << c.name;
            ASSERT_TRUE(RunCommand(kCmdEditUndo)) << c.name;
            messages.clear();
        }
    }

public:
    void RemoveGroup(int line) {
        RunWithDialog<DRimuoviPentagramma>(kCmdRemoveStaves, [&](DRimuoviPentagramma& dialog) {
            auto* list = static_cast<QListWidget*>(dialog.Item(DRimuoviPentagramma::kStaffList).Widget());
            list->clearSelection();
            list->item(line)->setSelected(true);
            Click(dialog, DRimuoviPentagramma::kRemove);
            Click(dialog, ui::kIdOk);
        });
    }
};

TEST_F(StructureCommandsMusicTest, MeasureCommandsKeepTheMusicSound) {
    using T = StructureCommandsMusicTest;
    RunCases({
        {"2 measures after 1", [](T& t) { t.AddMeasures(false, 1, 2); }},
        {"1 measure before 4", [](T& t) { t.AddMeasures(true, 4, 1); }},
        {"2 measures before 2", [](T& t) { t.AddMeasures(true, 2, 2); }},
        {"3 measures after 12", [](T& t) { t.AddMeasures(false, 12, 3); }},
        {"4 measures after 6", [](T& t) { t.AddMeasures(false, 6, 4); }},
        {"measure 2 removed", [](T& t) { t.RemoveMeasures(2, 2); }},
        {"measures 1 to 2 removed", [](T& t) { t.RemoveMeasures(1, 2); }},
        {"measures 4 to 6 removed", [](T& t) { t.RemoveMeasures(4, 6); }},
        {"measure 5 removed", [](T& t) { t.RemoveMeasures(5, 5); }},
        {"measures 3 to 8 removed", [](T& t) { t.RemoveMeasures(3, 8); }},
        {"measures 10 to 12 removed", [](T& t) { t.RemoveMeasures(10, 12); }},
    });
}

TEST_F(StructureCommandsMusicTest, PageCommandsKeepTheMusicSound) {
    using T = StructureCommandsMusicTest;
    RunCases({
        {"a page before 1", [](T& t) { t.AddPages(false, 1, 1); }},
        {"2 pages after 1", [](T& t) { t.AddPages(true, 1, 2); }},
        {"a page after 2", [](T& t) { t.AddPages(true, 2, 1); }},
        {"page 1 removed", [](T& t) { t.RemovePages(1, 1); }},
        {"page 2 removed", [](T& t) { t.RemovePages(2, 2); }},
    });
}

TEST_F(StructureCommandsMusicTest, StaffCommandsKeepTheMusicSound) {
    using T = StructureCommandsMusicTest;
    RunCases({
        {"a single staff", [](T& t) { t.AddStaff(DAggiungiPentagrammo::kSimple); }},
        {"a double staff", [](T& t) { t.AddStaff(DAggiungiPentagrammo::kDouble); }},
        {"an organ staff", [](T& t) { t.AddStaff(DAggiungiPentagrammo::kOrgan); }},
        {"the violin removed", [](T& t) { t.RemoveGroup(0); }},
        {"the piano removed", [](T& t) { t.RemoveGroup(1); }},
    });
}

// A tempo change on the last beat of a deleted measure stays in force from
// the first beat of the measure after it.
TEST_F(StructureCommandsMusicTest, ATempoChangeOfDeletedMeasuresHoldsFromTheNextMeasuresFirstBeat) {
    constexpr int16_t kFirstTempo = 120, kChangedTempo = 90, kLastBeat = 3;
    {
        GraphicPort* port = view->GetPort();
        AddTempoMark(port, score, FindMeasureByNumber(score, 1), kFirstTempo);
        AddTempoMark(port, score, FindMeasureByNumber(score, 2), kChangedTempo, kLastBeat);
    }
    RemoveMeasures(2, 2);
    const std::vector<Time*> marks = TempoMarksOf(FindMeasureByNumber(score, 2));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front()->GetTempo(), kChangedTempo);
    EXPECT_EQ(marks.front()->GetBeat(), 1);
    ExpectSoundMusic("measure 2 removed after a tempo change");
}

// Pages added after a page keep the key in force on every staff, on the new
// pages and on the music after them, though the system before them shows no
// key signature of its own.
TEST_F(StructureCommandsMusicTest, PagesAddedAfterAPageKeepTheKeyInForce) {
    const struct { int page, count; } cases[] = {{1, 2}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        AddPages(true, c.page, c.count);
        ExpectSoundMusic("pages added");
        ExpectTwoSharpsThroughout(std::to_string(c.count) + " pages after " + std::to_string(c.page));
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

// The page that set the key goes, and the music after it stays in its key:
// its first measure shows the key signature on every staff.
TEST_F(StructureCommandsMusicTest, RemovingThePageThatSetTheKeyKeepsTheKeyAfterIt) {
    const std::vector<uint8_t> before = SavedBytes();
    RemovePages(1, 1);
    ExpectSoundMusic("page 1 removed");
    ExpectTwoSharpsThroughout("page 1 removed");
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == before);
}

TEST_F(StructureCommandsMusicTest, KeyCommandsKeepTheMusicSound) {
    using T = StructureCommandsMusicTest;
    RunCases({
        {"3 sharps in 5", [](T& t) { t.SetKey(5, 5, 3); }},
        {"2 flats in 4 to 7, up", [](T& t) { t.SetKey(4, 7, -2, 1); }},
        {"no key in 2, down", [](T& t) { t.SetKey(2, 2, 0, -1); }},
        {"the key in force in 3", [](T& t) { t.SetKey(3, 3, kTwoSharps); }},
    });
    SetKey(5, 5, -3);
    SetKey(8, 8, 4);
    RunCases({
        {"the key change removed", [](T& t) { t.RemoveMeasures(5, 5); }},
        {"up to the key change removed", [](T& t) { t.RemoveMeasures(3, 5); }},
        {"both key changes removed", [](T& t) { t.RemoveMeasures(5, 9); }},
    });
}

// A key signature shows its accidentals at the places of the clef in force
// where it stands, at the measure's start: a clef change inside the measure
// comes after it and counts from the next measure on.
TEST_F(StructureCommandsMusicTest, AKeySignatureFollowsTheClefAtItsMeasuresStart) {
    SetKey(kClefChangeMeasure + 1, kClefChangeMeasure + 1, -3);
    const auto clefOfKey = [this](int number, int staff) {
        std::vector<DocStaff*> staves;
        for (DocStaff* each : Children<DocumentDocStaffRel>(score))
            staves.push_back(each);
        ClafSignature* key =
            FindKeySignature(FindMeasureByNumber(score, int16_t(number)), staves.at(size_t(staff)));
        return key && key->GetGlyph() ? std::string(key->GetGlyph()->GetName()).substr(0, 3) : std::string();
    };
    EXPECT_EQ(clefOfKey(kClefChangeMeasure + 1, 0), "cs1"); // treble before the bass clef of the measure
    EXPECT_EQ(clefOfKey(kClefChangeMeasure + 2, 0), "cs2"); // the bass clef is in force at the start
    EXPECT_EQ(clefOfKey(kClefChangeMeasure + 1, 2), "cs2");
    ExpectSoundMusic("a key beside clef changes");
}

// The measure after deleted measures that held a key change keeps one key
// signature on each staff, in the key it had, with the naturals against the
// key before the deleted ones; the silent one it held gives way.
TEST_F(StructureCommandsMusicTest, TheMeasureAfterADeletedKeyChangeKeepsOneKeySignature) {
    SetKey(5, 5, -3);
    SetKey(6, 6, -3); // measure 6 repeats the key: a silent key signature
    RemoveMeasures(5, 5);
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(FindMeasureByNumber(score, 5))) {
        std::vector<ClafSignature*> keys;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* key = dynamic_cast<ClafSignature*>(symbol)) keys.push_back(key);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys.front()->GetKey(), -3);
        ASSERT_NE(keys.front()->GetGlyph(), nullptr);
        EXPECT_NE(std::string(keys.front()->GetGlyph()->GetName()).find("$bbBBB"), std::string::npos);
    }
    ExpectSoundMusic("a key change removed before a silent key signature");
}

// One system a page: a measure added after the last one starts a page of its
// own, and the window shows that page, so that the measure is seen where it
// went; Undo shows the page of before again. A measure added on the page shown
// leaves the window where it is.
class OneSystemAPageTest : public StructureCommandsMusicTest {
protected:
    int SystemsPerPage() const override { return 1; }
    int MeasuresPerSystem() const override { return 4; }
};

TEST_F(OneSystemAPageTest, AnAddedMeasureIsShownOnThePageItWentTo) {
    constexpr int kLastMeasure = kMusicPages * 4;
    ASSERT_EQ(view->GetPage()->GetNumber(), 1);
    AddMeasures(false, kLastMeasure, 1);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(score->GetPageCount(), kMusicPages + 1);
    EXPECT_EQ(view->GetPage()->GetNumber(), kMusicPages + 1);
    EXPECT_EQ(
        PageSystemRel::GetPage(SystemMeasureRel::GetSystem(FindMeasureByNumber(score, kLastMeasure + 1))),
        view->GetPage());
    ExpectSoundMusic("a measure after the last");
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(score->GetPageCount(), kMusicPages);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(view->GetPage()->GetNumber(), kMusicPages + 1);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));

    AddMeasures(true, 2, 1);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
}

} // namespace
