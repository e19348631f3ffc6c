// Every door that makes, moves or cuts a slur, hairpin or line lays its
// anchors by one rule: an anchor in every measure staff it spans, on every
// staff it touches (SpannerAnchorRule), through the started program: a score
// written before the rule opens with its anchors laid.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// The builder's staves: a violin and a piano.
constexpr int kViolin = 0;
constexpr int kTreble = 1;
constexpr int kBass = 2;

class SpannerAnchorsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ASSERT_TRUE(folder.isValid());
    }

    // A score of one page, `systems` systems of `measures` measures each, as
    // `build` changes it, written and opened in a shown window.
    CZunaWinView* Open(int systems, int measures, const std::function<void(ScoreBuilder&)>& build) {
        const QString path = folder.filePath(QStringLiteral("spanners-%1.zun").arg(++files));
        if (!WriteBuilderScore(path, 1, systems, measures, build)) return nullptr;
        return OpenShownScore(path);
    }

    static const char* Fault(CZunaWinView* view) { return DocumentCheck::FirstFault(*view->GetPool()); }

    // The measure staves that hold an anchor of the kind, in the order of the symbol's anchors.
    template <class Rel, class Symbol> static std::vector<MeasureStaff*> AnchorCells(Symbol* symbol) {
        std::vector<MeasureStaff*> cells;
        for (auto* anchor : CollectChildren<Rel>(symbol))
            cells.push_back(MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor));
        return cells;
    }

    QTemporaryDir folder;
    int files = 0;
};

// A slur from the treble to the bass marked on the treble alone, as the slur
// tool made it, and a hairpin over three measures without its middle anchor,
// as a line over measures added later had it: the score opens with the
// slur's marks on both staves and the hairpin's anchor in the middle
// measure, and the opening is no edit.
TEST_F(SpannerAnchorsTest, AScoreWrittenBeforeTheRuleOpensWithItsAnchorsLaid) {
    std::vector<Measure*> measures;
    CZunaWinView* view = Open(1, 3, [&](ScoreBuilder& score) {
        measures = score.MeasuresOf(0);
        Slur* slur =
            score.SlurIn(measures[0], kTreble, {{100, 0}, {300, -500}, {600, 1500}, {900, 1000}}, 10);
        slur->SetAnchor(2, score.MeasureStaffAt(measures[0], kBass));
        slur->SetAnchor(3, score.MeasureStaffAt(measures[0], kBass));
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 100, 5000, 600, 4700);
        for (int index : {0, 2}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(measures[size_t(index)], kViolin), mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
    });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Fault(view), nullptr);
    Document* document = view->WindowZuna::GetDocument();
    std::vector<Measure*> opened;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                opened.push_back(measure);
    ASSERT_EQ(opened.size(), 3u);
    const auto cell = [&](int measure, int staff) {
        return DocMeasureStaffRel::FindMeasureStaff(
            opened[size_t(measure)], CollectChildren<DocumentDocStaffRel>(document).at(size_t(staff)));
    };
    MarkSlur* slurMark = nullptr;
    MarkHairpin* hairpinMark = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell(0, kTreble)))
        if (!slurMark) slurMark = dynamic_cast<MarkSlur*>(symbol);
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell(0, kViolin)))
        if (!hairpinMark) hairpinMark = dynamic_cast<MarkHairpin*>(symbol);
    ASSERT_TRUE(slurMark && hairpinMark);
    EXPECT_EQ(AnchorCells<SlurMarkSlurRel>(SlurMarkSlurRel::GetSlur(slurMark)),
              (std::vector<MeasureStaff*>{cell(0, kTreble), cell(0, kBass)}));
    EXPECT_EQ(AnchorCells<HairpinMarkHairpinRel>(HairpinMarkHairpinRel::GetHairpin(hairpinMark)),
              (std::vector<MeasureStaff*>{cell(0, kViolin), cell(1, kViolin), cell(2, kViolin)}));
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(view->ui::ScrollView::GetDocument()->IsModified());
}

} // namespace
