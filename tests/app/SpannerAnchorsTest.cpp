// Every door that makes, moves or cuts a slur, hairpin or line lays its
// anchors by one rule: an anchor in every measure staff it spans, on every
// staff it touches (SpannerAnchorRule), through the started program: a score
// written before the rule opens with its anchors laid; a slur clicked with
// the slur tool from one staff to another is marked on both, its end handle
// dragged into the next measure takes its marks along on both, a copy of it
// pasted elsewhere is marked as it is, every part of its staves takes it,
// and "Effacer" carries its points on both staves with their chords.
#include "HandsScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "PartExtractingShell.h"
#include "ShellPress.h"
#include "SlurToolClicks.h"
#include "SpacingDialog.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "display/InsertionCaret.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "edit/ArrowSelection.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "support/AttachedSymbols.h"
#include "support/PageInk.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The builder's staves: a violin and a piano.
constexpr int kViolinInSpannerAnchors = 0;
constexpr int kTrebleInSpannerAnchors = 1;
constexpr int kBassInSpannerAnchors = 2;

class SpannerAnchorsTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
        DropPendingSlurPoints();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        ClearShownHandleKinds();
        ResetPaletteToolState();
        DropPendingSlurPoints();
        PartExtractingShell::TearDown();
    }

    // A score of one page, `systems` systems of `measures` measures each, as
    // `build` changes it, written and opened in a shown window.
    CZunaWinView* Open(int systems, int measures, const std::function<void(ScoreBuilder&)>& build) {
        const QString path = folder.filePath(QStringLiteral("spanners-%1.zun").arg(++files));
        if (!WriteBuilderScore(path, 1, systems, measures, build)) return nullptr;
        return OpenShownScore(path);
    }

    static const char* Fault(CZunaWinView* view) { return DocumentCheck::FirstFault(*view->GetPool()); }

    Document* Doc() const { return view->WindowZuna::GetDocument(); }
    // The measure staff of the staff (from 0) in the measure of that number.
    MeasureStaff* Cell(int number, int staff) const {
        return DocMeasureStaffRel::FindMeasureStaff(
            FindMeasureByNumber(Doc(), int16_t(number)),
            CollectChildren<DocumentDocStaffRel>(Doc()).at(size_t(staff)));
    }

    // A slur clicked with the slur tool from one measure staff to another;
    // the arrow chosen again.
    void ClickSlur(const std::array<Point, 4>& points) {
        ASSERT_TRUE(slur_tool::Choose(*app, frame));
        ASSERT_TRUE(slur_tool::Click(view, points));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }
    void ClickSlur(MeasureStaff* from, MeasureStaff* to) {
        ClickSlur(slur_tool::Across(view->GetPage(), from, to));
    }

    // Every slur anchored in the document, each once, in score order.
    static std::vector<Slur*> SlursOf(Document* document) {
        std::vector<Slur*> slurs;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                            if (auto* mark = dynamic_cast<MarkSlur*>(symbol))
                                if (Slur* slur = SlurMarkSlurRel::GetSlur(mark);
                                    slur && std::find(slurs.begin(), slurs.end(), slur) == slurs.end())
                                    slurs.push_back(slur);
        return slurs;
    }
    // A slur as a score and a part of it both read it: each point's measure
    // number, its staff counted from the first point's, and its place.
    static std::string Described(Document* document, Slur* slur) {
        std::string described;
        const int first = DocStaffIndex(document, DocMeasureStaffRel::GetDocStaff(slur->GetAnchor(0)));
        for (int k = 0; k < Slur::kPoints; ++k) {
            MeasureStaff* cell = slur->GetAnchor(k);
            described +=
                " measure " + std::to_string(DocMeasureStaffRel::GetMeasure(cell)->GetNumber()) + " staff +" +
                std::to_string(DocStaffIndex(document, DocMeasureStaffRel::GetDocStaff(cell)) - first) +
                " at " + std::to_string(slur->GetOffset(k).h) + ";";
        }
        return described;
    }
    // The staves (from 0) of a slur's points.
    static std::set<int> StavesOf(Document* document, Slur* slur) {
        std::set<int> staves;
        for (int k = 0; k < Slur::kPoints; ++k)
            staves.insert(DocStaffIndex(document, DocMeasureStaffRel::GetDocStaff(slur->GetAnchor(k))));
        return staves;
    }

    // The measure staves that hold an anchor of the kind, in the order of the symbol's anchors.
    template <class Rel, class Symbol> static std::vector<MeasureStaff*> AnchorCells(Symbol* symbol) {
        std::vector<MeasureStaff*> cells;
        for (auto* anchor : CollectChildren<Rel>(symbol))
            cells.push_back(MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor));
        return cells;
    }

    QTemporaryDir folder;
    int files = 0;
    CZunaWinView* view = nullptr;
};

// A slur from the treble to the bass marked on the treble alone, as the slur
// tool made it, and a hairpin over three measures without its middle anchor,
// as a line over measures added later had it: the score opens with the
// slur's marks on both staves and the hairpin's anchor in the middle
// measure, and the opening is no edit.
TEST_F(SpannerAnchorsTest, AScoreWrittenBeforeTheRuleOpensWithItsAnchorsLaid) {
    std::vector<Measure*> measures;
    view = Open(1, 3, [&](ScoreBuilder& score) {
        measures = score.MeasuresOf(0);
        Slur* slur = score.SlurIn(measures[0], kTrebleInSpannerAnchors,
                                  {{100, 0}, {300, -500}, {600, 1500}, {900, 1000}}, 10);
        slur->SetAnchor(2, score.MeasureStaffAt(measures[0], kBassInSpannerAnchors));
        slur->SetAnchor(3, score.MeasureStaffAt(measures[0], kBassInSpannerAnchors));
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 100, 5000, 600, 4700);
        for (int index : {0, 2}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(
                score.MeasureStaffAt(measures[size_t(index)], kViolinInSpannerAnchors), mark);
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
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell(0, kTrebleInSpannerAnchors)))
        if (!slurMark) slurMark = dynamic_cast<MarkSlur*>(symbol);
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell(0, kViolinInSpannerAnchors)))
        if (!hairpinMark) hairpinMark = dynamic_cast<MarkHairpin*>(symbol);
    ASSERT_TRUE(slurMark && hairpinMark);
    EXPECT_EQ(AnchorCells<SlurMarkSlurRel>(SlurMarkSlurRel::GetSlur(slurMark)),
              (std::vector<MeasureStaff*>{cell(0, kTrebleInSpannerAnchors), cell(0, kBassInSpannerAnchors)}));
    EXPECT_EQ(AnchorCells<HairpinMarkHairpinRel>(HairpinMarkHairpinRel::GetHairpin(hairpinMark)),
              (std::vector<MeasureStaff*>{cell(0, kViolinInSpannerAnchors), cell(1, kViolinInSpannerAnchors),
                                          cell(2, kViolinInSpannerAnchors)}));
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(view->ui::ScrollView::GetDocument()->IsModified());
}

// Four slurs clicked with the slur tool: from the piano's upper staff to its
// lower in measure 1, from its upper staff in measure 1 to its lower in
// measure 2, from the violin to the piano's upper staff in measure 3, and
// one on the upper staff alone. Each is marked on every staff its points
// stand on, in every measure from its first point's to its last's; every
// part extracted holds each slur all of whose points stand on its staves,
// with its points in the same measures, staves apart and places (the piano
// part took one of three before, the part of every staff two of four).
TEST_F(SpannerAnchorsTest, ASlurClickedFromOneStaffToAnotherIsMarkedOnBothAndEveryPartOfItsStavesHoldsIt) {
    view = Open(1, 3, {});
    ASSERT_NE(view, nullptr);
    ClickSlur(Cell(1, kTrebleInSpannerAnchors), Cell(1, kBassInSpannerAnchors));
    ClickSlur(Cell(1, kTrebleInSpannerAnchors), Cell(2, kBassInSpannerAnchors));
    ClickSlur(Cell(3, kViolinInSpannerAnchors), Cell(3, kTrebleInSpannerAnchors));
    ClickSlur(Cell(3, kTrebleInSpannerAnchors), Cell(3, kTrebleInSpannerAnchors));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Fault(view), nullptr);
    const std::vector<Slur*> slurs = SlursOf(Doc());
    ASSERT_EQ(slurs.size(), 4u);
    for (Slur* slur : slurs)
        if (slur->GetAnchor(3) == Cell(2, kBassInSpannerAnchors))
            EXPECT_EQ(AnchorCells<SlurMarkSlurRel>(slur),
                      (std::vector<MeasureStaff*>{
                          Cell(1, kTrebleInSpannerAnchors), Cell(1, kBassInSpannerAnchors),
                          Cell(2, kTrebleInSpannerAnchors), Cell(2, kBassInSpannerAnchors)}));

    const struct {
        const char* name;
        std::vector<int> lines;
        std::set<int> staves;
        size_t slurs;
    } parts[] = {
        {"the piano", {1}, {kTrebleInSpannerAnchors, kBassInSpannerAnchors}, 3},
        {"every staff", {0, 1}, {kViolinInSpannerAnchors, kTrebleInSpannerAnchors, kBassInSpannerAnchors}, 4},
        {"the violin", {0}, {kViolinInSpannerAnchors}, 0}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        std::multiset<std::string> expected;
        for (Slur* slur : slurs) {
            const std::set<int> staves = StavesOf(Doc(), slur);
            if (std::includes(part.staves.begin(), part.staves.end(), staves.begin(), staves.end()))
                expected.insert(Described(Doc(), slur));
        }
        view->MakeCurrent();
        ASSERT_TRUE(Extract(part.lines, folder.filePath(QString("part-%1.zun").arg(++files))));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* partView = opened->ScoreView();
        ASSERT_NE(partView, nullptr);
        EXPECT_EQ(DocumentCheck::FirstFault(*partView->GetPool()), nullptr);
        Document* extracted = partView->WindowZuna::GetDocument();
        std::multiset<std::string> found;
        for (Slur* slur : SlursOf(extracted))
            found.insert(Described(extracted, slur));
        EXPECT_EQ(found, expected);
        EXPECT_EQ(found.size(), part.slurs);
        partView->resize(1000, 700);
        {
            BorrowedDeviceContext bracket(*partView);
            partView->Redraw();
        }
        partView->UpdateNow();
        EXPECT_TRUE(partView->GetSurface().Image().save(
            QString(ZUNA_TEST_ARTIFACTS) + "/slurs-across-staves-" + QString::number(files) + ".png"));
    }
}

// The last point of a slur from the upper staff to the lower, dragged by
// its handle over the bar line into the next measure: the slur's marks
// follow on both staves. Before, the drag laid marks along one staff only,
// and kept those it had when its ends stood on two staves.
TEST_F(SpannerAnchorsTest, ASlurFromOneStaffToAnotherDraggedIntoTheNextMeasureTakesItsMarksAlongOnBoth) {
    view = Open(1, 3, {});
    ASSERT_NE(view, nullptr);
    view->resize(1200, 900);
    view->UpdateNow();
    QCoreApplication::processEvents();
    ClickSlur(Cell(1, kTrebleInSpannerAnchors), Cell(1, kBassInSpannerAnchors));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunCommand(kCmdHandlesSlurs));
    SlurCP* handle = nullptr;
    WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* each) {
        if (auto* set = dynamic_cast<SlurAllCP*>(each))
            for (SlurCP* point : set->Points())
                if (point->GetIndex() == Slur::kPoints - 1) handle = point;
    });
    ASSERT_NE(handle, nullptr);
    Slur* slur = handle->GetSlur();
    const Rect square = handle->DrawnSquare(view->GetPort());
    const QPoint at = PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                                   handle->OriginY() + (square.top + square.bottom) / 2);
    // Half the measure's width to the right, past its bar line.
    Measure* first = FindMeasureByNumber(Doc(), 1);
    const QPoint by = PageToDevice(view, first->GetWidth() / 2, 0) - PageToDevice(view, 0, 0);
    ASSERT_TRUE(DragBy(view->viewport(), at, by, "the slur's last handle", 8));
    {
        BorrowedDeviceContext borrowed(*view);
        ArrowSelection::DeselectAllHandles(view, view->GetPort());
    }
    ASSERT_EQ(slur->GetAnchor(Slur::kPoints - 1), Cell(2, kBassInSpannerAnchors));
    EXPECT_EQ(AnchorCells<SlurMarkSlurRel>(slur),
              (std::vector<MeasureStaff*>{Cell(1, kTrebleInSpannerAnchors), Cell(1, kBassInSpannerAnchors),
                                          Cell(2, kTrebleInSpannerAnchors), Cell(2, kBassInSpannerAnchors)}));
    EXPECT_EQ(Fault(view), nullptr);
}

// A slur from the upper staff to the lower, copied with a band over the
// upper staff alone and pasted at the upper staff two measures on: the copy
// is marked on both staves, once each. Before, both its marks went onto the
// upper staff, where a copy of one staff pastes, and none onto the lower,
// where its last points went.
TEST_F(SpannerAnchorsTest, ASlurFromOneStaffToAnotherPastedFromACopyOfOneStaffIsMarkedOnBoth) {
    view = Open(1, 3, {});
    ASSERT_NE(view, nullptr);
    ClickSlur(Cell(1, kTrebleInSpannerAnchors), Cell(1, kBassInSpannerAnchors));
    if (HasFatalFailure()) return;
    Measure* first = FindMeasureByNumber(Doc(), 1);
    System* system = SystemMeasureRel::GetSystem(first);
    Staff* treble = Cell(1, kTrebleInSpannerAnchors)->GetStaff();
    const int32_t left = view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
    MarkPageBand(
        *view, Point{left + 1, system->GetTop() + treble->GetTop() - treble->GetLineSpace()},
        Point{left + first->GetWidth() - 1, system->GetTop() + treble->GetBottom() + treble->GetLineSpace()});
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    Measure* third = FindMeasureByNumber(Doc(), 3);
    {
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), Doc(), view->GetPage(),
                                 view->GetPage()->GetLeftMargin() + third->GetLeft() - system->GetLeft() + 1,
                                 system->GetTop() + treble->GetTop() + 2 * treble->GetLineSpace());
        view->GetCaret()->Enable();
    }
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(Fault(view), nullptr);
    Slur* copy = nullptr;
    for (Slur* slur : SlursOf(Doc()))
        if (slur->GetAnchor(0) == Cell(3, kTrebleInSpannerAnchors)) copy = slur;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAnchor(Slur::kPoints - 1), Cell(3, kBassInSpannerAnchors));
    EXPECT_EQ(AnchorCells<SlurMarkSlurRel>(copy),
              (std::vector<MeasureStaff*>{Cell(3, kTrebleInSpannerAnchors), Cell(3, kBassInSpannerAnchors)}));
}

// A piano's right hand of four quarters over the left hand's two halves,
// laid out by "Espacement"; a slur clicked with the slur tool from the left
// hand's second half to the right hand's last quarter. "Effacer" over the
// left hand's first half lays the measure out anew by time, the second half
// now first: the slur's points on both staves stay with their chords.
// Before, its points on the lower staff stayed behind where no note stands.
TEST_F(SpannerAnchorsTest, ASlurFromOneStaffToAnotherStaysWithItsChordsWhenEffacerLaysTheMeasureOut) {
    const QString path = folder.filePath("hands.zun");
    ASSERT_TRUE(WriteHandsScore(path, 1));
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 1));
    const auto chordsOf = [&](int staff) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Cell(1, staff)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    };
    const auto head = [&](Chords* chord) {
        return NoteHeadPoint(view, dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()));
    };
    const std::vector<Chords*> right = chordsOf(0), left = chordsOf(1);
    ASSERT_EQ(right.size(), 4u);
    ASSERT_EQ(left.size(), 2u);
    const int32_t space = Cell(1, 1)->GetStaff()->GetLineSpace();
    const Point from = head(left[1]), to = head(right[3]);
    ClickSlur({from, Point{from.h + 2 * space, from.v}, Point{to.h - space, to.v}, to});
    if (HasFatalFailure()) return;
    const int32_t halfBefore = left[1]->GetChordSymbol()->GetX();
    const AttachedSymbols before = AttachedSymbols::Read(Doc());
    Rect ink{};
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        left[0]->GetChordSymbol()->GetBounds(ink, view->GetPort());
    }
    MarkPageBand(*view, Point{ink.left, ink.top}, Point{ink.right, ink.bottom});
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    view->GetPort()->DeleteSelection();
    ASSERT_EQ(chordsOf(1).size(), 1u);
    ASSERT_NE(left[1]->GetChordSymbol()->GetX(), halfBefore) << "the measure was not laid out anew";
    AttachedSymbols::Edit edit;
    edit.removes = true;
    EXPECT_EQ(before.FaultsAfter(AttachedSymbols::Read(Doc()), edit), std::vector<std::string>{});
    EXPECT_EQ(Fault(view), nullptr);
}

// The same hands, a slur clicked from the right hand's second quarter to the
// left hand's second half, its inner points after the quarter and before
// the half. "Effacer" over the left hand's first half brings the second half
// to the measure's start, before the quarter: the slur's two ends come to
// stand the other way round, and once the page is drawn, which puts a slur's
// points in order, its ends are still the quarter and the half, its inner
// points between them. Before, the points were carried each with its own
// chords and the drawing sorted them: the slur ran from its inner point
// before the half to its inner point after the quarter, where no note
// stands.
TEST_F(SpannerAnchorsTest, ASlurWhoseEndsComeToStandTheOtherWayRoundKeepsThemAtItsChords) {
    const QString path = folder.filePath("turned.zun");
    ASSERT_TRUE(WriteHandsScore(path, 1));
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 1));
    const auto chordsOf = [&](int staff) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Cell(1, staff)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    };
    const auto head = [&](Chords* chord) {
        return NoteHeadPoint(view, dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()));
    };
    const std::vector<Chords*> right = chordsOf(0), left = chordsOf(1);
    ASSERT_EQ(right.size(), 4u);
    ASSERT_EQ(left.size(), 2u);
    const int32_t space = Cell(1, 1)->GetStaff()->GetLineSpace();
    const Point from = head(right[1]), to = head(left[1]);
    ClickSlur({from, Point{from.h + 2 * space, from.v}, Point{to.h - 2 * space, to.v}, to});
    if (HasFatalFailure()) return;
    const std::vector<Slur*> slurs = SlursOf(Doc());
    ASSERT_EQ(slurs.size(), 1u);
    Slur* slur = slurs.front();
    const auto drawn = [&] {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    };
    drawn();
    ASSERT_EQ(slur->GetAnchor(0), Cell(1, 0));
    ASSERT_EQ(slur->GetAnchor(Slur::kPoints - 1), Cell(1, 1));
    // Each end: its measure staff, its chord, where it stands from the
    // chord (the slur tool sets it by the head clicked), and how far it may
    // stray from there and still read as that end: less than half the way to
    // the inner point beside it.
    struct End {
        MeasureStaff* cell;
        Chords* chord;
        int32_t fromChord;
        int32_t reach;
    };
    constexpr int kLast = Slur::kPoints - 1;
    const auto endAt = [&](int k, int inner, Chords* chord) {
        return End{slur->GetAnchor(k), chord, slur->GetOffset(k).h - chord->GetChordSymbol()->GetX(),
                   std::abs(slur->GetOffset(inner).h - slur->GetOffset(k).h) / 2};
    };
    const std::vector<End> ends{endAt(0, 1, right[1]), endAt(kLast, kLast - 1, left[1])};
    Rect ink{};
    {
        BorrowedDeviceContext bracket(*view);
        left[0]->GetChordSymbol()->GetBounds(ink, view->GetPort());
    }
    MarkPageBand(*view, Point{ink.left, ink.top}, Point{ink.right, ink.bottom});
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    view->GetPort()->DeleteSelection();
    ASSERT_EQ(chordsOf(1).size(), 1u);
    ASSERT_LT(left[1]->GetChordSymbol()->GetX(), right[1]->GetChordSymbol()->GetX())
        << "the half now stands before the quarter";
    drawn();
    for (const End& end : ends) {
        const int k = slur->GetAnchor(0) == end.cell ? 0 : kLast;
        ASSERT_EQ(slur->GetAnchor(k), end.cell) << "an end on each staff";
        EXPECT_LT(std::abs(slur->GetOffset(k).h - end.chord->GetChordSymbol()->GetX() - end.fromChord),
                  end.reach)
            << "the end stays at its chord:" << Described(Doc(), slur);
    }
    const int32_t low = std::min(slur->GetOffset(0).h, slur->GetOffset(Slur::kPoints - 1).h);
    const int32_t high = std::max(slur->GetOffset(0).h, slur->GetOffset(Slur::kPoints - 1).h);
    for (int k = 1; k + 1 < Slur::kPoints; ++k) {
        EXPECT_GE(slur->GetOffset(k).h, low) << Described(Doc(), slur);
        EXPECT_LE(slur->GetOffset(k).h, high) << Described(Doc(), slur);
    }
    EXPECT_EQ(Fault(view), nullptr);
}

// A slur clicked from the upper staff of the piano at a system's end, rising
// there, to the lower staff at the next system's start, falling there: each
// system draws its half bent as the user drew it on that side, not flat
// through the lower staff where the rise and the fall cancel.
TEST_F(SpannerAnchorsTest, ASlurBentLikeAnSOverASystemBreakArchesEachHalfAsItWasDrawn) {
    view = Open(2, 2, {});
    ASSERT_NE(view, nullptr);
    ClickSlur(Cell(2, kTrebleInSpannerAnchors), Cell(3, kBassInSpannerAnchors));
    if (HasFatalFailure()) return;
    const std::vector<Slur*> slurs = SlursOf(Doc());
    ASSERT_EQ(slurs.size(), 1u);
    Slur* slur = slurs.front();
    const std::vector<System*> systems = CollectChildren<PageSystemRel>(view->GetPage());
    ASSERT_EQ(systems.size(), 2u);
    const int32_t quarterSpace = Cell(3, kBassInSpannerAnchors)->GetStaff()->GetLineSpace() / 4;
    // The inner points' height off the half's ends, page units down.
    const auto bend = [&](System* system) {
        RecordingPort port;
        slur->DrawShape(&port, Doc(), view->GetPage(), system);
        const std::vector<PortCall> curves = port.CallsNamed("DrawBezier");
        if (curves.empty()) return 0LL;
        const std::vector<long long>& a = curves.front().args;
        return (a[3] + a[5]) / 2 - (a[1] + a[7]) / 2;
    };
    EXPECT_LT(bend(systems[0]), -quarterSpace) << "the first half does not rise as it was clicked";
    EXPECT_GT(bend(systems[1]), quarterSpace) << "the second half does not fall as it was clicked";
}

// A crescendo on the violin's staff from measure 1 into measure 2, through
// the staff's lower lines, and "Nb. de mesures par système" set to one: the
// hairpin now goes on into the next system, whose part of it starts after
// that system's clefs and key, as a broken slur's does, instead of running
// through the clef.
TEST_F(SpannerAnchorsTest, AHairpinDealtOverASystemBreakGoesOnAfterTheNextSystemsClef) {
    const QString path = folder.filePath(QStringLiteral("hairpin-over-a-break.zun"));
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        const std::vector<Measure*> measures = score.MeasuresOf(0);
        score.Clef(port, measures.front(), kViolinInSpannerAnchors, ClafKinds::kTreble);
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 3500, 600, 3200);
        for (Measure* measure : measures) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(measure, kViolinInSpannerAnchors), mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
    }));
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        DriveModalDialog<DBattutePerSistema>([this] { ASSERT_TRUE(RunCommand(kCmdMeasuresPerSystem)); },
                                             [](DBattutePerSistema& dialog) {
                                                 dialog.SetItemText(LayoutCountFields::kCountField, "1");
                                                 ClickItem(dialog, LayoutCountFields::kAll);
                                                 ClickItem(dialog, ui::kIdOk);
                                             }));
    ASSERT_NE(SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(Cell(1, kViolinInSpannerAnchors))),
              SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(Cell(2, kViolinInSpannerAnchors))));
    for (Page* page : Children<DocumentPageRel>(Doc()))
        for (const std::string& fault : InkFaults(page))
            EXPECT_EQ(fault.find("MarkHairpin"), std::string::npos) << fault;
}

} // namespace
