// Runs of empty measures collapsed into multi-measure rests and expanded
// again on a score of three pages: a multi-measure rest neither starts nor
// joins a run, so no measure that holds music is ever deleted; numbers are
// renewed after each run; a rest standing for one measure expands without
// asking for no measures; Undo is byte for byte. Layout counts that would
// make the dealing endless are refused when a document is opened, and
// counted as 1 where a document already holds them.
#include "edit/structure/MultiMeasureRests.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureScore.h"
#include "model/notes/MultiPause.h"
#include "model/structure/document/ScoreLoadCheck.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include <functional>

namespace {

class MultiMeasureRestsTest : public MeasureScore {
protected:
    // A note on the violin in every measure but those of the given indices.
    void MusicExcept(std::initializer_list<int> empty) {
        InStep([&] {
            for (int i = 0; i < kMeasures; ++i)
                if (std::find(empty.begin(), empty.end(), i) == empty.end()) NoteAt(Built(i), 500, 5);
        });
    }
    int NoteCount() const {
        int n = 0;
        for (Measure* measure : Measures())
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                n += dynamic_cast<ChordSymbol*>(symbol) != nullptr;
        return n;
    }
    // The measures as (number, count) pairs, a count of 1 for ordinary measures.
    std::vector<std::pair<int, int>> Numbering() const {
        std::vector<std::pair<int, int>> numbering;
        for (Measure* measure : Measures()) {
            auto* rest = dynamic_cast<MultiMeasure*>(measure);
            numbering.emplace_back(measure->GetNumber(), rest ? rest->GetMeasureCount() : 1);
        }
        return numbering;
    }
    void Collapse() {
        InStep([&] { CollapseMultiMeasureRests(&port, sheet.get(), Doc()); });
    }
    void Expand() {
        InStep([&] { ExpandMultiMeasureRests(&port, sheet.get(), Doc()); });
    }
};

std::vector<std::pair<int, int>> Ordinary(int from, int to) {
    std::vector<std::pair<int, int>> numbering;
    for (int n = from; n <= to; ++n)
        numbering.emplace_back(n, 1);
    return numbering;
}

std::vector<std::pair<int, int>> Join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(MultiMeasureRestsTest, RunsOfEmptyMeasuresCollapseWithNumbersRenewedAfterEach) {
    // Empty: measures 3-6 (each with a whole rest on the violin), 10-12 and
    // the single measure 15.
    MusicExcept({2, 3, 4, 5, 9, 10, 11, 14});
    InStep([&] {
        for (int i : {2, 3, 4, 5}) {
            RestSpec whole;
            whole.value = 1;
            score->Rest(&port, Built(i), whole);
        }
    });
    const int notes = NoteCount();
    const std::map<std::string, int> references = References();
    const std::vector<uint8_t> before = SaveBytes();
    Collapse();
    ExpectConsistent();
    EXPECT_EQ(NoteCount(), notes);
    // The four rests went with their glyph references; nothing else changed hands.
    int given = 0;
    for (const auto& [name, count] : references) {
        const int now = References().count(name) ? References().at(name) : 0;
        EXPECT_LE(now, count) << name;
        given += count - now;
    }
    EXPECT_EQ(given, 4);
    EXPECT_EQ(Numbering(), Join({Ordinary(1, 2), {{3, 4}}, Ordinary(7, 9), {{10, 3}}, Ordinary(13, 18)}));
    for (Measure* measure : Measures())
        if (dynamic_cast<MultiMeasure*>(measure))
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                int pauses = 0;
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    pauses += dynamic_cast<MultiPause*>(symbol) != nullptr;
                EXPECT_EQ(pauses, 1);
            }
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MultiMeasureRestsTest, AMultiMeasureRestNeitherStartsNorJoinsARunSoNoMusicIsLost) {
    // The worked example: a multi-measure rest numbered 3 of four measures,
    // an empty measure 7, notes from 8 on. And an empty measure before a
    // second multi-measure rest.
    MusicExcept({2, 3, 6, 7, 8, 12, 13});
    InStep([&] {
        ReplaceWithMultiMeasure(&port, sheet.get(), Doc(), Built(2), 4);
        ReplaceWithMultiMeasure(&port, sheet.get(), Doc(), Built(13), 2);
        RenumberMeasures(Doc());
    });
    // Measure 7 (index 3) is empty between the first rest and music, measure
    // 16 (index 12) empty before the second rest: neither merges with a rest.
    // The empty run 10-12 (indices 6 to 8) collapses.
    const int notes = NoteCount();
    Collapse();
    ExpectConsistent();
    EXPECT_EQ(NoteCount(), notes);
    EXPECT_EQ(Numbering(), Join({Ordinary(1, 2),
                                 {{3, 4}},
                                 Ordinary(7, 9),
                                 {{10, 3}},
                                 Ordinary(13, 16),
                                 {{17, 2}},
                                 Ordinary(19, 22)}));
}

TEST_F(MultiMeasureRestsTest, ExpandingGivesBackEmptyMeasuresWithTheFinalBarline) {
    constexpr uint8_t kFinal = 2;
    MusicExcept({15, 16, 17});
    InStep([&] { Built(17)->SetRightBarline(kFinal); });
    Collapse();
    ASSERT_EQ(Numbering().back(), (std::pair<int, int>{16, 3}));
    EXPECT_EQ(Measures().back()->GetRightBarline(), kFinal);
    const std::vector<uint8_t> collapsed = SaveBytes();
    Expand();
    ExpectConsistent();
    EXPECT_TRUE(MultiMeasureRestsWereExpanded());
    EXPECT_EQ(Numbering(), Ordinary(1, kMeasures));
    EXPECT_EQ(Measures().back()->GetRightBarline(), kFinal);
    EXPECT_EQ(Measures()[15]->GetRightBarline(), 0);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), collapsed);

    // A measure command between them leaves the rest collapsed again.
    InStep([&] {
        ExpandMultiMeasureRests(&port, sheet.get(), Doc());
        InsertMeasures(&port, sheet.get(), Doc(), 1, 1);
        RecollapseMultiMeasureRests(&port, sheet.get(), Doc());
    });
    ExpectConsistent();
    EXPECT_EQ(Numbering().back(), (std::pair<int, int>{17, 3}));
}

TEST_F(MultiMeasureRestsTest, ARestStandingForOneMeasureExpandsIntoThatMeasure) {
    MusicExcept({4});
    InStep([&] {
        ReplaceWithMultiMeasure(&port, sheet.get(), Doc(), Built(4), 1);
        RenumberMeasures(Doc());
    });
    const std::vector<uint8_t> before = SaveBytes();
    Expand();
    ExpectConsistent();
    EXPECT_EQ(Numbering(), Ordinary(1, kMeasures));
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
    // Without multi-measure rests nothing is expanded nor collapsed.
    Manager().Undo();
    InStep([&] {
        ExpandMultiMeasureRests(&port, sheet.get(), Doc());
        RecollapseMultiMeasureRests(&port, sheet.get(), Doc());
    });
    EXPECT_FALSE(MultiMeasureRestsWereExpanded());
}

TEST_F(MultiMeasureRestsTest, CountsThatWouldNeverEndAreRefusedAtOpenAndCountedAsOne) {
    ASSERT_TRUE(ScoreStructureLoadable(Doc()));
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"system count 0", [&] { Systems().front()->SetMeasureCount(0); }},
        {"page count 0", [&] { Pages().back()->SetSystemCount(0); }},
        {"rest of -1", [&] { ReplaceWithMultiMeasure(&port, sheet.get(), Doc(), Built(4), -1); }},
        {"rests beyond the numbers",
         [&] { ReplaceWithMultiMeasure(&port, sheet.get(), Doc(), Built(4), INT16_MAX); }},
    };
    for (const auto& c : cases) {
        InStep(c.damage);
        EXPECT_FALSE(ScoreStructureLoadable(Doc())) << c.what;
        Manager().Undo();
        EXPECT_TRUE(ScoreStructureLoadable(Doc())) << c.what;
    }

    // Where such counts are already in a document, the dealing takes them as 1.
    InStep([&] {
        for (System* each : Systems())
            each->SetMeasureCount(0);
        for (Page* each : Pages())
            each->SetSystemCount(0);
    });
    InStep([&] { InsertMeasures(&port, sheet.get(), Doc(), 2, kMeasures); });
    EXPECT_EQ(LastMeasureNumber(Doc()), kMeasures + 2);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    for (System* each : Systems())
        EXPECT_GE(SystemMeasureRel::CountMeasures(each), 1);
}

} // namespace
