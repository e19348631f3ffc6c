// Slurs, hairpins and lines over the measures a measure command takes out or
// adds, through the commands' dialogs: "Suppression de mesures" and
// "Suppression de pages" leave each symbol over what stays of it (a slur over
// a deleted middle measure closes over the gap, a hairpin whose end measure
// goes ends with the measure its start stands in), and "Ajout de mesures"
// inside an octave or trill line gives the new measures its anchors, so that
// the page the line crosses draws it, and so does "Ajout de pages" between a
// slur's ends. A repeat ending keeps the same rule over measures: it stays
// over those of its measures that a deletion leaves, and the measures added
// inside it get its anchors.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "StructureCommandShell.h"

#include "dialogs/commands/DFinali.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "port/Point.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The builder's staves: a violin and a piano.
constexpr int kViolinOverCommands = 0;
constexpr int kTrebleOverCommands = 1;
constexpr int kBassOverCommands = 2;
// Heights of the lines, thousandths of the line space below the top line.
constexpr int32_t kAboveOverCommands = -2500, kBelowOverCommands = 6000;

// Links one new anchor of the kind in each measure staff, in order.
template <class Mark, class Rel, class Symbol>
void AnchorInOverCommands(Symbol* symbol, const std::vector<MeasureStaff*>& cells) {
    for (MeasureStaff* cell : cells) {
        auto* mark = new Mark();
        MeasureStaffMeasStaffSymRel::Link(cell, mark);
        Rel::Link(symbol, mark);
    }
}

// A slur on the violin over measures 1 to 3, its first two points in
// measure 1 and its last two in measure 3, and a crescendo under the piano's
// upper staff from measure 1 to measure 2: one page of two systems of three
// measures.
class SpannersOverDeletedMeasuresTest : public StructureCommandShell {
protected:
    void Change(ScoreBuilder& built, GraphicPort*) override {
        std::vector<Measure*> measures;
        for (int system = 0; system < PageCount() * SystemsPerPage(); ++system)
            for (Measure* measure : built.MeasuresOf(system))
                measures.push_back(measure);
        const auto cells = [&](int staff, std::vector<int> indices) {
            std::vector<MeasureStaff*> list;
            for (int index : indices)
                list.push_back(built.MeasureStaffAt(measures.at(size_t(index)), staff));
            return list;
        };
        const std::vector<MeasureStaff*> violin = cells(kViolinOverCommands, {0, 1, 2});
        auto* slur = new Slur(200, -500, 600, -1500, 300, -1500, 700, -500, violin[0], violin[0], violin[2],
                              violin[2], 10);
        AnchorInOverCommands<MarkSlur, SlurMarkSlurRel>(slur, violin);
        AnchorInOverCommands<MarkHairpin, HairpinMarkHairpinRel>(
            new Hairpin(Hairpin::kCrescendo, 200, kBelowOverCommands, 600, kBelowOverCommands - 300),
            cells(kTrebleOverCommands, {0, 1}));
    }

    template <class Mark> Mark* First() const {
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(score))
            for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (auto* mark = dynamic_cast<Mark*>(symbol)) return mark;
        return nullptr;
    }
    // The numbers of the measures that hold the symbol's anchors, in order.
    template <class Rel, class Symbol> static std::vector<int> Measures(Symbol* symbol) {
        std::vector<int> numbers;
        for (auto* anchor : CollectChildren<Rel>(symbol))
            numbers.push_back(
                DocMeasureStaffRel::GetMeasure(MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor))
                    ->GetNumber());
        return numbers;
    }
    // What stands of the slur: each point's measure number and place; empty when it is gone.
    std::string SlurLeft() const {
        auto* mark = First<MarkSlur>();
        Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
        if (!slur) return {};
        std::string left = "marks in";
        for (int number : Measures<SlurMarkSlurRel>(slur))
            left += " " + std::to_string(number);
        for (int k = 0; k < Slur::kPoints; ++k)
            left += "; point in " +
                    std::to_string(DocMeasureStaffRel::GetMeasure(slur->GetAnchor(k))->GetNumber()) + " at " +
                    std::to_string(slur->GetOffset(k).h);
        return left;
    }
    // What stands of the hairpin: its anchors' measures, its apex's and leg end's places.
    std::string HairpinLeft() const {
        auto* mark = First<MarkHairpin>();
        Hairpin* hairpin = mark ? HairpinMarkHairpinRel::GetHairpin(mark) : nullptr;
        if (!hairpin) return {};
        std::string left = "anchors in";
        for (int number : Measures<HairpinMarkHairpinRel>(hairpin))
            left += " " + std::to_string(number);
        return left + "; apex at " + std::to_string(hairpin->GetOffset().h) + ", open end at " +
               std::to_string(hairpin->GetEndOffset().h);
    }
};

TEST_F(SpannersOverDeletedMeasuresTest, EachSymbolStaysOverWhatIsLeftOfIt) {
    const struct {
        const char* what;
        int from, to;
        std::string slur;
        std::string hairpin;
    } cases[] = {
        // The middle measure under the slur: it closes over the gap; the
        // hairpin's end measure: it ends with the measure of its start.
        {"measure 2", 2, 2,
         "marks in 1 2; point in 1 at 200; point in 1 at 600; point in 2 at 300; point in 2 at 700",
         "anchors in 1; apex at 200, open end at 1000"},
        // The first measure: the slur's and the hairpin's starts go to the
        // start of the measure that is now the first.
        {"measure 1", 1, 1,
         "marks in 1 2; point in 1 at 0; point in 1 at 0; point in 2 at 300; point in 2 at 700",
         "anchors in 1; apex at 0, open end at 600"},
        // Every measure of both: both go.
        {"measures 1 to 3", 1, 3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = SavedBytes();
        RemoveMeasures(c.from, c.to);
        EXPECT_EQ(SlurLeft(), c.slur);
        EXPECT_EQ(HairpinLeft(), c.hairpin);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
    }
}

// The same symbols over pages of one system of one measure each: the slur
// from page 1 to page 3, the hairpin from page 1 to page 2. "Suppression de
// pages" of the second page closes the slur over the gap and ends the
// hairpin with its first measure; that of the first moves both starts to the
// start of the measure that is now the first.
class SpannersOverDeletedPagesTest : public SpannersOverDeletedMeasuresTest {
protected:
    int PageCount() const override { return 3; }
    int SystemsPerPage() const override { return 1; }
    int MeasuresPerSystem() const override { return 1; }
};

TEST_F(SpannersOverDeletedPagesTest, EachSymbolStaysOverWhatIsLeftOfIt) {
    const struct {
        const char* what;
        int from, to;
        std::string slur;
        std::string hairpin;
    } cases[] = {
        {"page 2", 2, 2,
         "marks in 1 2; point in 1 at 200; point in 1 at 600; point in 2 at 300; point in 2 at 700",
         "anchors in 1; apex at 200, open end at 1000"},
        {"page 1", 1, 1,
         "marks in 1 2; point in 1 at 0; point in 1 at 0; point in 2 at 300; point in 2 at 700",
         "anchors in 1; apex at 0, open end at 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = SavedBytes();
        RemovePages(c.from, c.to);
        EXPECT_EQ(SlurLeft(), c.slur);
        EXPECT_EQ(HairpinLeft(), c.hairpin);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
    }
}

// "Ajout de pages" between the pages the symbols cross: the new page's
// measure lies between their ends, and each symbol gets its anchor there, as
// the measures "Ajout de mesures" adds inside them do; Undo gives the score
// back. Before, the new measure got no anchors: the slur and the hairpin
// skipped the page, which drew neither.
TEST_F(SpannersOverDeletedPagesTest, APageAddedBetweenTheirEndsTakesTheirAnchors) {
    const struct {
        const char* what;
        bool after;
        int page;
        std::string slur;
        std::string hairpin;
    } cases[] = {
        {"after page 1", true, 1,
         "marks in 1 2 3 4; point in 1 at 200; point in 1 at 600; point in 4 at 300; point in 4 at 700",
         "anchors in 1 2 3; apex at 200, open end at 600"},
        {"before page 3", false, 3,
         "marks in 1 2 3 4; point in 1 at 200; point in 1 at 600; point in 4 at 300; point in 4 at 700",
         "anchors in 1 2; apex at 200, open end at 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = SavedBytes();
        AddPages(c.after, c.page, 1);
        EXPECT_EQ(SlurLeft(), c.slur);
        EXPECT_EQ(HairpinLeft(), c.hairpin);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
    }
}

// An octave line over the violin's measures 1 and 2 and a trill line over the
// piano's upper staff there, and "Ajout de mesures" of eleven measures after
// measure 1: each line has an anchor in every measure from 1 to 13, and the
// second page, which holds measures 7 to 12 and neither end of the lines,
// draws them: it differs from the same page of the score without them.
// Before, the new measures got no anchors and the page drew the same pixels
// with the lines as without.
class LinesOverAddedMeasuresTest : public StructureCommandShell {
protected:
    void Change(ScoreBuilder& built, GraphicPort* port) override {
        if (!withLines) return;
        const std::vector<Measure*> measures = built.MeasuresOf(0);
        const auto cells = [&](int staff) {
            return std::vector<MeasureStaff*>{built.MeasureStaffAt(measures.at(0), staff),
                                              built.MeasureStaffAt(measures.at(1), staff)};
        };
        Document* document = built.GetDocument();
        AnchorInOverCommands<MarkOttava, OttavaMarkOttavaRel>(
            new Ottava(AcquireFontSymbol(port, document, "_8vaSu_"), Ottava::kOttavaAlta, 200,
                       kAboveOverCommands, 800, kAboveOverCommands),
            cells(kViolinOverCommands));
        AnchorInOverCommands<MarkTrillo, TrilloMarkTrilloRel>(
            new Trillo(AcquireFontSymbol(port, document, Trillo::kSignName),
                       AcquireFontSymbol(port, document, Trillo::kWaveName), 200, kAboveOverCommands, 800,
                       kAboveOverCommands),
            cells(kTrebleOverCommands));
    }
    // The shell's score without the lines, and the same score with them in
    // a window of its own, the current one.
    void SetUp() override {
        StructureCommandShell::SetUp();
        bare = view;
        withLines = true;
        const int systems = PageCount() * SystemsPerPage();
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("lines.zun"), PageCount(), SystemsPerPage(), MeasuresPerSystem(),
            [this, systems](ScoreBuilder& built, GraphicPort* port) {
                for (int system = 0; system < systems; ++system)
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff,
                                   staff == kBassOverCommands ? kBassClef : ClafKinds::kTreble);
                Change(built, port);
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("lines.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }
    // The second page of the window after the measures were added.
    QImage SecondPage(CZunaWinView* window) {
        window->MakeCurrent();
        AddMeasures(false, 1, 11);
        window->ShowPage(2);
        return FullyRedrawnPage(window);
    }

    bool withLines = false;
    CZunaWinView* bare = nullptr;
};

TEST_F(LinesOverAddedMeasuresTest, TheAddedMeasuresGetTheLinesAnchorsAndThePageTheyCrossDrawsThem) {
    const QImage without = SecondPage(bare);
    const QImage with = SecondPage(view);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    std::vector<int> all;
    for (int number = 1; number <= 13; ++number)
        all.push_back(number);
    std::vector<int> ottava, trillo;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(score))
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                const int number = DocMeasureStaffRel::GetMeasure(cell)->GetNumber();
                if (dynamic_cast<MarkOttava*>(symbol)) ottava.push_back(number);
                if (dynamic_cast<MarkTrillo*>(symbol)) trillo.push_back(number);
            }
    EXPECT_EQ(ottava, all);
    EXPECT_EQ(trillo, all);
    EXPECT_NE(with, without) << "the second page draws the same pixels with the lines as without";
    EXPECT_TRUE(with.save(QString(ZUNA_TEST_ARTIFACTS) + "/lines-over-added-measures-page-2.png"));
}

// A repeat ending "1." made with "Terminaisons" over measures 2 to 4, over
// the break between the first system (measures 1 to 3) and the second (4 to
// 6). "Suppression de mesures" of a measure under it leaves it over the
// measures that stay, its label with it; "Ajout de mesures" inside it gives
// the new measures its anchors; each step is undone to the same bytes.
// Before, deleting any measure of the bracket deleted the whole bracket, and
// the measures added inside it had no anchor.
class EndingsOverMeasureCommandsTest : public StructureCommandShell {
protected:
    // The bracket's label and the numbers of the measures that hold its
    // anchors, in its anchors' order; empty when the score holds none.
    std::string EndingLeft() const {
        for (Page* page : Children<DocumentPageRel>(score))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                        if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) {
                            Endings* endings = EndingsMarkEndingsRel::GetEndings(mark);
                            std::string left = "\"" + std::string(endings->GetTextView()) + "\" in";
                            for (MarkEndings* anchor : CollectChildren<EndingsMarkEndingsRel>(endings))
                                left += " " + std::to_string(
                                                  MeasureMeasureSymbolRel::GetMeasure(anchor)->GetNumber());
                            return left;
                        }
        return {};
    }
};

TEST_F(EndingsOverMeasureCommandsTest, TheEndingStaysOverWhatIsLeftOfItAndSpansTheMeasuresAddedInIt) {
    RunWithDialog<DFinali>(kCmdEndings, [](DFinali& dialog) {
        dialog.SetItemText(MeasureRangeFields::kFromField, "2");
        dialog.SetItemText(MeasureRangeFields::kToField, "4");
        ClickItem(dialog, DFinali::kPassBoxes[0]);
        ClickItem(dialog, ui::kIdOk);
    });
    ASSERT_EQ(EndingLeft(), "\"1.\" in 2 3 4");
    const struct {
        const char* what;
        std::function<void()> step;
        std::string left;
    } cases[] = {
        {"measure 3 removed", [&] { RemoveMeasures(3, 3); }, "\"1.\" in 2 3"},
        {"measure 2 removed", [&] { RemoveMeasures(2, 2); }, "\"1.\" in 2 3"},
        {"measure 4 removed", [&] { RemoveMeasures(4, 4); }, "\"1.\" in 2 3"},
        {"measures 3 to 5 removed", [&] { RemoveMeasures(3, 5); }, "\"1.\" in 2"},
        {"measures 2 to 4 removed", [&] { RemoveMeasures(2, 4); }, ""},
        {"two measures added after measure 2", [&] { AddMeasures(false, 2, 2); }, "\"1.\" in 2 3 4 5 6"},
        {"a measure added before measure 4", [&] { AddMeasures(true, 4, 1); }, "\"1.\" in 2 3 4 5"},
        {"a measure added before measure 2", [&] { AddMeasures(true, 2, 1); }, "\"1.\" in 3 4 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = SavedBytes();
        c.step();
        EXPECT_EQ(EndingLeft(), c.left);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before);
    }
}

} // namespace
