// The tempo in force where a measure starts, and on each of its beats, is
// what it was after "Suppression de mesures" or "Suppression de pages" took
// away the measures that held the change to it, also when the measure that
// follows them has a tempo change of its own later in it: a score of two
// pages of six 4/4 measures, its tempo marks set with the "Tempo" dialog
// as a musician sets them.
#include "StructureCommandShell.h"
#include "dialogs/commands/DTempoMetronomo.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBeatsInTempoTest = 4;
constexpr int kLastMeasureInTempoTest = 12;
// What the player plays without any tempo mark: a quarter a second.
constexpr int kNoTempoMark = 60;

// A tempo set over a stretch, from a beat of a measure to the score's end.
struct TempoFrom {
    int measure;
    int beat;
    int bpm;
};

struct RemovalRow {
    const char* name;
    std::vector<TempoFrom> tempos;
    bool pages; // "Suppression de pages", else "Suppression de mesures"
    int from;
    int to;
};

std::ostream& operator<<(std::ostream& out, const RemovalRow& row) {
    return out << row.name;
}

class TempoInForceAfterRemovalTest : public StructureCommandShell,
                                     public ::testing::WithParamInterface<RemovalRow> {
protected:
    int PageCount() const override { return 2; }

    // "Tempo": `bpm` quarters a minute from the beat of the measure to the score's last beat.
    void SetTempo(const TempoFrom& tempo) {
        RunWithDialog<DTempoMetronomo>(kCmdTempo, [&](DTempoMetronomo& dialog) {
            dialog.SetItemText(MeasureRangeFields::kFromField, QString::number(tempo.measure));
            dialog.SetItemText(MeasureRangeFields::kToField, QString::number(kLastMeasureInTempoTest));
            dialog.SetItemText(DTempoMetronomo::kFromBeatField, QString::number(tempo.beat));
            dialog.SetItemText(DTempoMetronomo::kToBeatField, QString::number(kBeatsInTempoTest));
            dialog.SetItemText(DTempoMetronomo::kMetronomeField, QString::number(tempo.bpm));
            Click(dialog, ui::kIdOk);
        });
    }

    // The tempo each beat of each measure plays at, computed afresh from the
    // tempo elements as the player takes them: the last one at or before
    // the beat, in score order.
    std::map<Measure*, std::vector<int>> TemposByBeat() const {
        std::map<Measure*, std::vector<int>> tempos;
        int inForce = kNoTempoMark;
        for (Measure* measure : DocumentMeasures(score)) {
            std::vector<int>& beats = tempos[measure];
            std::vector<Tempo*> changes;
            for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
                if (auto* tempo = dynamic_cast<Tempo*>(element)) changes.push_back(tempo);
            for (int beat = 1; beat <= kBeatsInTempoTest; ++beat) {
                for (Tempo* tempo : changes)
                    if (tempo->GetBeat() == beat && tempo->GetClock() == 0) inForce = tempo->GetTempo();
                beats.push_back(inForce);
            }
        }
        return tempos;
    }
};

TEST_P(TempoInForceAfterRemovalTest, EveryKeptBeatPlaysTheTempoItPlayedBefore) {
    const RemovalRow& row = GetParam();
    for (const TempoFrom& tempo : row.tempos)
        SetTempo(tempo);
    const std::map<Measure*, std::vector<int>> before = TemposByBeat();
    if (row.pages)
        RemovePages(row.from, row.to);
    else
        RemoveMeasures(row.from, row.to);
    EXPECT_TRUE(messages.empty());
    const std::map<Measure*, std::vector<int>> after = TemposByBeat();
    ASSERT_LT(after.size(), before.size()) << "the removal took measures away";
    for (Measure* measure : DocumentMeasures(score)) {
        const auto was = before.find(measure);
        ASSERT_NE(was, before.end());
        EXPECT_EQ(after.at(measure), was->second)
            << "measure " << measure->GetNumber() << " after the removal";
    }
}

// 120 from measure 1, 80 from measure 2, 90 from beat 3 of measure 3, then
// measure 2 removed: the old measure 3 starts at 80, as it did, and takes 90
// on its third beat. The same with the pages: the first measure of page 2
// starts at 80, set on page 1, and takes 90 on its third beat.
INSTANTIATE_TEST_SUITE_P(
    Removals, TempoInForceAfterRemovalTest,
    ::testing::Values(RemovalRow{"Measures", {{1, 1, 120}, {2, 1, 80}, {3, 3, 90}}, false, 2, 2},
                      RemovalRow{"Pages", {{1, 1, 120}, {4, 1, 80}, {7, 3, 90}}, true, 1, 1}),
    [](const ::testing::TestParamInfo<RemovalRow>& info) { return std::string(info.param.name); });

} // namespace
