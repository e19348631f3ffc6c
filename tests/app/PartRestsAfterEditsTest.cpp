// A violin part extracted with "Extraction de parties" rests from its second
// measure to its sixth, shown as one multi-measure rest "5". The rest is
// what the part's reader counts: every later edit leaves it standing for its
// five bars, on every staff, with what the user drew over it, and nothing
// the note palette writes goes into it.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ObjectInk.h"
#include "PartBars.h"
#include "PartExtractingShell.h"
#include "ShellClicks.h"

#include "app/BorrowedDeviceContext.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DAggiungiPentagrammo.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "display/InsertionCaret.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/graphics/Linea.h"
#include "model/notes/MultiPause.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/StringTable.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRestPartMeasures = 7;
constexpr int kViolinLineInRestPart = 0;
// How many line spaces a note pressed into the rest is dragged up, in moves
// of one line space each.
constexpr int kDragLineSpaces = 2;
// How far a band marked over a measure reaches above and below its system.
constexpr int32_t kBandMarginInRestPart = 100;
// How far from its bar a printed line's end may stand, in bars: the pen's
// half width and the pixels, a tenth of a bar at most in the rest of five.
constexpr double kBarSlack = 0.1;
// The part's rest starts at bar 2.
constexpr int kFirstRestBar = 2;
// The meter picture for 3/4 in "Indication de mesure".
constexpr int kThreeFourButton = 3;

// For every multi-measure rest, the count of its signs on each of its staves.
std::vector<std::vector<int>> RestSignsOf(Document* document) {
    std::vector<std::vector<int>> signs;
    for (Measure* measure : DocumentMeasures(document)) {
        if (!dynamic_cast<MultiMeasure*>(measure)) continue;
        std::vector<int> perStaff;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            int count = 0;
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                count += dynamic_cast<MultiPause*>(symbol) != nullptr;
            perStaff.push_back(count);
        }
        signs.push_back(perStaff);
    }
    return signs;
}

class PartRestsAfterEditsTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("tacet.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, kRestPartMeasures,
                                            [](ScoreBuilder& built, GraphicPort* port) {
                                                const std::vector<Measure*>& at = built.MeasuresOf(0);
                                                ChordSpec piano;
                                                piano.docStaff = 1;
                                                for (Measure* measure : at)
                                                    built.Chord(port, measure, piano);
                                                built.Chord(port, at.front(), ChordSpec{});
                                                built.Chord(port, at.back(), ChordSpec{});
                                            }));
        CZunaWinView* score = OpenShownScore(path);
        ASSERT_NE(score, nullptr);
        score->MakeCurrent();
        ASSERT_TRUE(Extract(kViolinLineInRestPart, folder.filePath("violon.zun")));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        view = opened->ScoreView();
        ASSERT_NE(view, score);
        view->resize(QSize(900, 700));
        view->UpdateNow();
        part = view->WindowZuna::GetDocument();
        ASSERT_EQ(RestsAndEndings(part), "1 2x5 7");
    }
    void TearDown() override {
        ResetPaletteToolState();
        PartExtractingShell::TearDown();
    }

    MultiMeasure* TheRest() const {
        for (Measure* measure : DocumentMeasures(part))
            if (auto* rest = dynamic_cast<MultiMeasure*>(measure)) return rest;
        return nullptr;
    }
    // The rest's sign on its first staff.
    MultiPause* RestSign() const { return RestSignOf(TheRest()); }
    static MultiPause* RestSignOf(MultiMeasure* rest) {
        for (StaffMeasureSymbol* symbol :
             Children<MeasureStaffMeasStaffSymRel>(Children<MeasureMeasureStaffRel>(rest).Next()))
            if (auto* sign = dynamic_cast<MultiPause*>(symbol)) return sign;
        return nullptr;
    }
    // Where the rest's music stands on the page: from the end of its header
    // (clef, key, time signature) to its right edge, as its sign's drawing
    // measures them.
    struct Span {
        int32_t left;
        int32_t width;
    };
    Span RestMusicSpan() const {
        Measure* measure = TheRest();
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = PageSystemRel::GetPage(system);
        BorrowedDeviceContext bracket(*view);
        const StaffSymbolPlace place(view->GetPort(), RestSign());
        return Span{page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + place.headerWidth,
                    place.measureWidth - place.headerWidth};
    }

    // Where a page x of the rest's system stands among the part's bars, as a
    // reader counts them: the number of the bar it falls in and how far into
    // its music (after its clef, key or time signature). A multi-measure rest
    // shares its music equally among its bars.
    double BarAt(int32_t pageX) const {
        for (const BarSpan& span : BarSpans())
            if (pageX >= span.left && pageX <= span.right)
                return span.first + double(pageX - span.left) / (span.right - span.left) * span.bars;
        ADD_FAILURE() << "page x " << pageX << " stands over no bar of the system";
        return 0;
    }
    // The page x where a bar number (with its fraction) stands.
    int32_t PageXAtBar(double bar) const {
        for (const BarSpan& span : BarSpans())
            if (bar >= span.first && bar < span.first + span.bars)
                return span.left +
                       static_cast<int32_t>((bar - span.first) / span.bars * (span.right - span.left));
        ADD_FAILURE() << "bar " << bar << " is not in the rest's system";
        return 0;
    }
    // Each measure of the rest's system: its first bar, how many it stands
    // for, and the page x of its music.
    struct BarSpan {
        int32_t first;
        int32_t bars;
        int32_t left;
        int32_t right;
    };
    std::vector<BarSpan> BarSpans() const {
        std::vector<BarSpan> spans;
        Staff* staff = Children<MeasureMeasureStaffRel>(TheRest()).Next()->GetStaff();
        for (Measure* measure : Children<SystemMeasureRel>(SystemMeasureRel::GetSystem(TheRest()))) {
            const int32_t right = PageLeftOf(measure) + measure->GetRight() - measure->GetLeft();
            BorrowedDeviceContext bracket(*view);
            const int32_t left = PageLeftOf(measure) +
                                 MeasureHeaderWidths::Header(view->GetPort(), measure, staff->GetLineSpace());
            spans.push_back({measure->GetNumber(), MultiMeasure::MeasuresStoodFor(measure), left, right});
        }
        return spans;
    }

    // Draws a line with the line tool over the rest, from fifths `from` to
    // `to` of its music, just over the staff's top line.
    Linea* DrawLineOverTheRest(int from, int to) {
        return DrawLine(kFirstRestBar + from, kFirstRestBar + to);
    }

    // Draws a line with the line tool from bar `from` to bar `to` (the bar
    // numbers as a reader counts them, see BarAt), `raised` half line spaces
    // over the staff's top line.
    Linea* DrawLine(double from, double to, int raised = 1) {
        const std::vector<Linea*> earlier = LinesOfPart();
        Staff* staff = Children<MeasureMeasureStaffRel>(TheRest()).Next()->GetStaff();
        System* system = SystemMeasureRel::GetSystem(TheRest());
        const int32_t v = system->GetTop() + staff->GetTop() - staff->GetLineSpace() * raised / 2;
        EXPECT_TRUE(RunCommand(kCmdZoom100));
        // The line tool takes its two ends from two clicks.
        EXPECT_TRUE(RunCommand(kCmdGraphicsLine));
        for (double bar : {from, to}) {
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, PageXAtBar(bar), v)));
            app->OnIdle(0);
        }
        for (Linea* line : LinesOfPart())
            if (std::find(earlier.begin(), earlier.end(), line) == earlier.end()) return line;
        return nullptr;
    }
    std::vector<Linea*> LinesOfPart() const {
        std::vector<Linea*> lines;
        for (Measure* measure : DocumentMeasures(part))
            for (Linea* line : LinesOn(measure))
                lines.push_back(line);
        return lines;
    }
    static std::vector<Linea*> LinesOn(Measure* measure) {
        std::vector<Linea*> lines;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* line = dynamic_cast<Linea*>(symbol)) lines.push_back(line);
        return lines;
    }

    // The bars over which the printed line begins and ends.
    std::vector<double> BarsUnder(Linea* line) const {
        BorrowedDeviceContext bracket(*view);
        Measure* anchor = DocStaffMeasure(line);
        const ObjectInk ink =
            ObjectInk::Of(PageSystemRel::GetPage(SystemMeasureRel::GetSystem(anchor)), line);
        EXPECT_FALSE(ink.box.isEmpty());
        return {BarAt(ObjectInk::PageX(ink.box.left())), BarAt(ObjectInk::PageX(ink.box.right() + 1))};
    }
    static Measure* DocStaffMeasure(Linea* line) {
        return MeasureMeasureStaffRel::GetMeasure(MeasureStaffMeasStaffSymRel::GetMeasureStaff(line));
    }

    // Runs a measure command whose dialog takes the measures from `from` to
    // `to` and the choice that `choose` makes.
    template <typename D>
    void RunOnMeasures(CommandId command, int from, int to, const std::function<void(D&)>& choose) {
        ASSERT_TRUE(DriveModalDialog<D>([&] { ASSERT_TRUE(RunCommand(command)); },
                                        [&](D& dialog) {
                                            dialog.SetItemInt(MeasureRangeFields::kFromField, from);
                                            dialog.SetItemInt(MeasureRangeFields::kToField, to);
                                            choose(dialog);
                                            ClickItem(dialog, ui::kIdOk);
                                        }));
    }

    // The page x of the measure's left bar line.
    int32_t PageLeftOf(Measure* measure) const {
        System* system = SystemMeasureRel::GetSystem(measure);
        return view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    }

    // The chords and rests that the voices of the rest hold, on every staff.
    int VoiceSymbolsInTheRest() const {
        int count = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(TheRest()))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                    (void)symbol;
                    ++count;
                }
        return count;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* part = nullptr;
};

} // namespace

// "Ajout de portées" adds a staff to the part: the rest shows its "5" on the
// new staff as on the violin's, in the window and in the saved file.
TEST_F(PartRestsAfterEditsTest, AnAddedStaffShowsTheRestSignOfEveryMultiMeasureRest) {
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(DriveModalDialog<DAggiungiPentagrammo>([&] { ASSERT_TRUE(RunCommand(kCmdAddStaves)); },
                                                       [](DAggiungiPentagrammo& dialog) {
                                                           ClickItem(dialog, DAggiungiPentagrammo::kSimple);
                                                           ClickItem(dialog, ui::kIdOk);
                                                       }));
    EXPECT_EQ(RestsAndEndings(part), "1 2x5 7");
    EXPECT_EQ(RestSignsOf(part), (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    ASSERT_TRUE(app->m_pDocTemplate->Documents().back()->DoSave(folder.filePath("violon+1.zun"), false));
    CZunaWinView* reopened = OpenShownScore(folder.filePath("violon+1.zun"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(RestSignsOf(reopened->WindowZuna::GetDocument()), (std::vector<std::vector<int>>{{1, 1}}));
    view->MakeCurrent();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A line drawn with the line tool over the rest, from a fifth of its width to
// four fifths, then "Ajout de mesures" after the last bar: the rest still
// stands for five bars, and the line is drawn over the same part of it.
TEST_F(PartRestsAfterEditsTest, ALineOverTheRestStaysOverItAfterAMeasureCommand) {
    Linea* over = DrawLineOverTheRest(1, 4);
    // A second line reaches past the rest into the middle of bar 7.
    Linea* past = DrawLine(5, 7.5);
    ASSERT_NE(over, nullptr) << "the line hangs on the rest";
    ASSERT_NE(past, nullptr) << "the line hangs on the rest";
    const std::vector<double> drawnOver = BarsUnder(over);
    const std::vector<double> drawnPast = BarsUnder(past);
    ASSERT_GT(drawnPast[1], 7);
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>([&] { ASSERT_TRUE(RunCommand(kCmdAddMeasures)); },
                                                   [](DAggiungiBattuta& dialog) {
                                                       dialog.SetItemInt(DAggiungiBattuta::kCountField, 1);
                                                       dialog.SetItemInt(DAggiungiBattuta::kMeasureField, 7);
                                                       ClickItem(dialog, DAggiungiBattuta::kAfter);
                                                       ClickItem(dialog, ui::kIdOk);
                                                   }));
    EXPECT_EQ(RestsAndEndings(part), "1 2x5 7 8");
    ASSERT_NE(TheRest(), nullptr);
    for (Linea* line : {over, past})
        EXPECT_EQ(DocStaffMeasure(line), TheRest()) << "the line stays on the rest";
    for (const auto& [line, drawn] : {std::pair{over, drawnOver}, std::pair{past, drawnPast}}) {
        const std::vector<double> after = BarsUnder(line);
        for (size_t end = 0; end < drawn.size(); ++end)
            EXPECT_NEAR(after[end], drawn[end], kBarSlack) << "end " << end;
    }
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The rest stands for five empty bars: a note or a rest of the note palette
// clicked into it, or a note pressed there and dragged up as a user drags a
// new note to its pitch, writes nothing, and the status bar says why.
TEST_F(PartRestsAfterEditsTest, ANoteOrARestClickedOrDraggedIntoTheRestIsRefusedWithItsReason) {
    ASSERT_NE(TheRest(), nullptr);
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    view->UpdateNow();
    Staff* staff = Children<MeasureMeasureStaffRel>(TheRest()).Next()->GetStaff();
    System* system = SystemMeasureRel::GetSystem(TheRest());
    const Span span = RestMusicSpan();
    // On the staff's top line a fifth into the rest's music, away from its sign.
    const QPointF at(PageToDevice(view, span.left + span.width / 5, system->GetTop() + staff->GetTop()));
    int32_t lineSpace = staff->GetLineSpace();
    view->GetPort()->ScaleToDevice(lineSpace);
    struct Gesture {
        const char* what;
        CommandId tool;
        bool drag;
    };
    const Gesture gestures[] = {
        {"a quarter note clicked", kCmdToolQuarterNote, false},
        {"a quarter rest clicked", kCmdToolQuarterRest, false},
        {"a quarter note dragged", kCmdToolQuarterNote, true},
    };
    for (const Gesture& gesture : gestures) {
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)),
                                       gesture.tool));
        const std::vector<uint8_t> before = SavedBytes();
        frame->statusBar()->clearMessage();
        if (gesture.drag) {
            SendPress(view->viewport(), at);
            for (int move = 1; move <= kDragLineSpaces; ++move)
                SendMouse(view->viewport(), QEvent::MouseMove, at - QPointF(0, lineSpace * move),
                          Qt::LeftButton);
            SendMouse(view->viewport(), QEvent::MouseButtonRelease,
                      at - QPointF(0, lineSpace * kDragLineSpaces), Qt::NoButton);
        } else {
            PressAndRelease(view->viewport(), at);
        }
        app->OnIdle(0);
        view->UpdateNow();
        EXPECT_EQ(RestsAndEndings(part), "1 2x5 7") << gesture.what;
        ASSERT_NE(TheRest(), nullptr) << gesture.what;
        EXPECT_EQ(VoiceSymbolsInTheRest(), 0) << gesture.what;
        EXPECT_TRUE(SavedBytes() == before) << gesture.what;
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  ui::StringTable::Load(kStrMultiMeasureRestHoldsNoMusic).toStdString())
            << gesture.what;
    }
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The first measure's chord copied and pasted with the caret in the rest, at
// its start or a fifth into its music: the rest holds no music of its own, so
// the paste is refused with that reason (not a full measure's), and the part
// reads back as before, its rest standing for its five bars.
TEST_F(PartRestsAfterEditsTest, APasteIntoTheRestIsRefusedWithItsReason) {
    ASSERT_NE(TheRest(), nullptr);
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    Measure* first = DocumentMeasures(part).front();
    System* system = SystemMeasureRel::GetSystem(first);
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    const int32_t left = PageLeftOf(first);
    MarkPageBand(
        *view, Point{left, system->GetTop() - kBandMarginInRestPart},
        Point{left + first->GetWidth(), system->GetTop() + system->GetHeight() + kBandMarginInRestPart});
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    view->GetPort()->DeleteSelection();
    const std::vector<std::string> readBefore =
        ScoreReadingFaults(*view, "", page_reading::PageLayout::kPart);
    const Span span = RestMusicSpan();
    Staff* staff = Children<MeasureMeasureStaffRel>(TheRest()).Next()->GetStaff();
    const struct {
        const char* what;
        int32_t x;
    } carets[] = {
        {"at the rest's start", PageLeftOf(TheRest()) + 1},
        {"a fifth into its music", span.left + span.width / 5},
    };
    for (const auto& caret : carets) {
        SCOPED_TRACE(caret.what);
        {
            BorrowedDeviceContext bracket(*view);
            view->GetCaret()->MoveTo(view->GetPort(), part, view->GetPage(), caret.x,
                                     SystemMeasureRel::GetSystem(TheRest())->GetTop() + staff->GetTop() +
                                         staff->GetLineSpace());
            view->GetCaret()->Enable();
        }
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, TheRest());
        const std::vector<uint8_t> before = SavedBytes();
        const size_t told = messages.size();
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        app->OnIdle(0);
        view->UpdateNow();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + long(told), messages.end()),
                  std::vector<std::string>{ui::StringTable::Load(RestHoldsNoMusic::kMessage).toStdString()});
        EXPECT_EQ(RestsAndEndings(part), "1 2x5 7");
        EXPECT_EQ(VoiceSymbolsInTheRest(), 0);
        EXPECT_TRUE(SavedBytes() == before);
        EXPECT_EQ(ScoreReadingFaults(*view, "", page_reading::PageLayout::kPart), readBefore);
    }
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
}

// Three lines, drawn over the rest from bar 3 to the end of bar 5, from the
// middle of bar 1 into the rest, and from the middle of bar 7 back into the
// rest; then a command that breaks the rest (at bar 4, or at bar 3 so that
// bar 2, which holds the first line, stands alone), or one that changes the
// bars around it: each line stays over its bars, now drawn over parts of
// rests and the bars between them, and Undo restores the part byte for byte.
TEST_F(PartRestsAfterEditsTest, ALineOverTheRestStaysOverItsBarsWhenTheRestIsSplit) {
    struct Split {
        const char* command;
        std::function<void()> run;
        const char* bars;
    };
    const auto threeFour = [&](int from, int to) {
        return [&, from, to] {
            RunOnMeasures<DTempoBattuta>(kCmdTimeSignature, from, to, [](DTempoBattuta& dialog) {
                ClickItem(dialog, DTempoBattuta::kMeterButtons[kThreeFourButton]);
            });
        };
    };
    const auto twoSharps = [&](int from, int to) {
        return [&, from, to] {
            RunOnMeasures<DAlterazioniChiave>(kCmdKeySignature, from, to, [](DAlterazioniChiave& dialog) {
                auto* arrows =
                    static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
                arrows->UpArrow()->click();
                arrows->UpArrow()->click();
            });
        };
    };
    const std::vector<Split> splits = {
        {"3/4 on bar 4", threeFour(4, 4), "1 2x2 4 5x2 7"},
        {"2 sharps on bars 4 to 6", twoSharps(4, 6), "1 2x2 4x3 7"},
        {"2 sharps on bar 3 alone, which leaves bar 2 alone", twoSharps(3, 3), "1 2 3 4x3 7"},
        {"3/4 on bar 1", threeFour(1, 1), "1 2x5 7"},
        {"one bar added after bar 7",
         [&] {
             ASSERT_TRUE(
                 DriveModalDialog<DAggiungiBattuta>([&] { ASSERT_TRUE(RunCommand(kCmdAddMeasures)); },
                                                    [](DAggiungiBattuta& dialog) {
                                                        dialog.SetItemInt(DAggiungiBattuta::kCountField, 1);
                                                        dialog.SetItemInt(DAggiungiBattuta::kMeasureField, 7);
                                                        ClickItem(dialog, DAggiungiBattuta::kAfter);
                                                        ClickItem(dialog, ui::kIdOk);
                                                    }));
         },
         "1 2x5 7 8"},
    };
    const std::vector<Linea*> lines = {DrawLineOverTheRest(1, 4), DrawLine(1.5, 4.4, 3),
                                       DrawLine(7.5, 3.5, 5)};
    std::vector<std::vector<double>> drawn;
    for (Linea* line : lines) {
        ASSERT_NE(line, nullptr);
        drawn.push_back(BarsUnder(line));
    }
    ASSERT_EQ(DocStaffMeasure(lines[0]), TheRest()) << "the first line hangs on the rest";
    ASSERT_NEAR(drawn[0][0], 3, kBarSlack);
    ASSERT_NEAR(drawn[0][1], 6, kBarSlack);
    const std::vector<uint8_t> before = SavedBytes();
    for (const Split& split : splits) {
        SCOPED_TRACE(split.command);
        split.run();
        EXPECT_EQ(RestsAndEndings(part), split.bars);
        for (size_t line = 0; line < lines.size(); ++line) {
            const std::vector<double> after = BarsUnder(lines[line]);
            for (size_t end = 0; end < after.size(); ++end)
                EXPECT_NEAR(after[end], drawn[line][end], kBarSlack) << "line " << line << " end " << end;
        }
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_EQ(RestsAndEndings(part), "1 2x5 7");
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}
