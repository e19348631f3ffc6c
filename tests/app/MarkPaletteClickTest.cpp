// The line marks, free symbols, dynamics and texts as the user reaches them:
// a palette opened by its command, a tool chosen by its button, then a click
// on a staff in the editor's view; the text and lyrics dialogs opened by a
// double click on the text palette. Each click and each confirmed dialog is
// one step that Undo takes back byte for byte.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/PaletteCommands.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DFrets.h"
#include "dialogs/commands/DLiriche.h"
#include "dialogs/commands/FontChoiceLists.h"
#include "dialogs/commands/Testo.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/Document.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {

class MarkPaletteClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("marks.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(700, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        score = view->WindowZuna::GetDocument();
        system = Children<PageSystemRel>(view->GetPage()).Next();
        measure = Children<SystemMeasureRel>(system).Next();
        cell = Children<MeasureMeasureStaffRel>(measure).Next();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    SymbolPalette* Choose(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        EXPECT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        QToolButton* button = nullptr;
        for (int i = 0; i < palette->ButtonCount(); ++i) {
            const auto found = PaletteCommands::Find(palette->CommandAt(i));
            if (found && found->kind == kind && found->item == item) button = palette->Button(i);
        }
        EXPECT_NE(button, nullptr);
        if (button) PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        EXPECT_EQ(GetPaletteToolKind(), kind);
        EXPECT_EQ(GetPaletteToolItem(kind), item);
        return palette;
    }
    // Clicks the first device pixel right of and below the point of the first
    // staff at the fraction (thousandths) of the first measure's usable width,
    // one line space below the top line.
    void ClickOnStaff(int32_t thousandths) {
        const QPoint at = StaffPixel(thousandths);
        if (at.x() < 0) return;
        PressAndRelease(view->viewport(), QPointF(at));
    }
    // The first device pixel right of and below that point of the staff.
    QPoint StaffPixel(int32_t thousandths) {
        Staff* staff = cell->GetStaff();
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t x = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          (measure->GetWidth() - header) * thousandths / 1000;
        const int32_t y = system->GetTop() + staff->GetTop() + staff->GetLineSpace();
        const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) { return h >= x && v >= y; });
        if (at.x() < 0) ADD_FAILURE() << "no pixel on the staff";
        return at;
    }
    // The hairpin of the first measure staff's last hairpin anchor; null when it has none.
    Hairpin* LastHairpin() {
        Hairpin* found = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<MarkHairpin*>(symbol))
                found = HairpinMarkHairpinRel::GetHairpin(mark);
        return found;
    }
    // The symbols of the first measure staff of the kinds named.
    int Count(const std::type_info& kind) {
        int count = 0;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (typeid(*symbol) == kind) ++count;
        return count;
    }
    // Runs the palette's double click, driving the dialog of class D while it runs.
    template <typename D>
    void DoubleClickWith(SymbolPalette* palette, const std::function<void(D&)>& action) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
            if (dialog->isVisible()) dialog->OnCancel();
        });
        palette->OnPaletteDoubleClick();
        EXPECT_TRUE(ran);
    }

    QTemporaryDir folder;
    QString path;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    System* system = nullptr;
    Measure* measure = nullptr;
    MeasureStaff* cell = nullptr;
};

} // namespace

TEST_F(MarkPaletteClickTest, EachPaletteFamilyPlacesItsMarkWhereTheStaffIsClicked) {
    struct Case {
        const char* what;
        int command;
        CMainFrame::PaletteIndex palette;
        uint8_t kind;
        int16_t item;
        const std::type_info& made;
    };
    const Case cases[] = {
        {"dynamic p", kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 4, typeid(Dinamiche)},
        {"hairpin", kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18, typeid(MarkHairpin)},
        {"trill line", kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 2, typeid(MarkTrillo)},
        {"trill sign", kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 1, typeid(SimboliVari)},
        {"arpeggio", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 1, typeid(Arpeggio)},
        {"octave", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 4, typeid(MarkOttava)},
        {"pedal line", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 13, typeid(MarkPedale)},
        {"coda sign", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 11, typeid(SimboliVari)},
        {"mallet", kCmdPaletteSymbols3, CMainFrame::kSymbols3, kToolSymbols3, 17, typeid(SimboliVari)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.command, c.palette, c.kind, c.item);
        view->ClearUndo();
        const std::vector<uint8_t> before = SavedBytes();
        ClickOnStaff(500);
        EXPECT_EQ(Count(c.made), 1);
        ASSERT_TRUE(view->CanUndo());
        view->Undo();
        EXPECT_EQ(Count(c.made), 0);
        EXPECT_EQ(SavedBytes(), before);
    }
}

// A click below the paper, under the staff's measure, places nothing with
// any of the tools that place a mark from the staff nearest to the click:
// placed there, it stood off the page and showed only in a full redraw.
TEST_F(MarkPaletteClickTest, AClickOffThePaperPlacesNothing) {
    const struct {
        const char* what;
        int command;
        CMainFrame::PaletteIndex palette;
        uint8_t kind;
        int16_t item;
    } cases[] = {
        {"dynamic p", kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 4},
        {"trill sign", kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 1},
        {"coda sign", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 11},
        {"mallet", kCmdPaletteSymbols3, CMainFrame::kSymbols3, kToolSymbols3, 17},
    };
    // Zoomed out, the paper ends inside the window.
    view->SetZoom(50);
    {
        BorrowedDeviceContext borrowed(*view);
        view->Redraw();
    }
    const QPoint staff = StaffPixel(500);
    const QPoint belowThePage = PageToDevice(view, 0, Document::_pageHeight + 200);
    ASSERT_LT(belowThePage.y(), view->viewport()->height());
    const QPoint at(staff.x(), belowThePage.y());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.command, c.palette, c.kind, c.item);
        const std::vector<uint8_t> before = SavedBytes();
        PressAndRelease(view->viewport(), QPointF(at));
        EXPECT_EQ(SavedBytes(), before);
    }
}

TEST_F(MarkPaletteClickTest, TheTextDialogPreparesTheTextThatTheNextClicksPlace) {
    SymbolPalette* palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 1);
    SetPaletteToolKind(kToolGraphics); // the dialog makes the text tool current again
    view->ClearUndo();
    const std::vector<uint8_t> before = SavedBytes();
    DoubleClickWith<Testo>(palette, [](Testo& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Insertion de texte");
        dialog.SetItemText(Testo::kTextField, "espressivo");
        static_cast<QAbstractButton*>(dialog.Item(DTesto::kOneStaff).Widget())->click();
        dialog.Item(FontChoiceLists::kStyleList).SetCurSel(2);
        emit static_cast<QComboBox*>(dialog.Item(FontChoiceLists::kStyleList).Widget())->activated(2);
        dialog.OnOK();
    });
    auto* record = DocumentPreferencesRel::Get<TextPref>(score);
    EXPECT_EQ(record->GetDefaultText(), "espressivo");
    EXPECT_EQ(record->GetTextKind(), TextPref::kSelectedStaff);
    EXPECT_EQ(record->GetFont()->GetStyle(), 1);
    EXPECT_EQ(GetPaletteToolKind(), kToolText);
    // The record's change is one step of its own.
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(record->GetDefaultText(), " ");
    view->Redo();

    // Every click places another copy of the text.
    ClickOnStaff(300);
    ClickOnStaff(700);
    EXPECT_EQ(Count(typeid(MeasureStaffText)), 2);
}

TEST_F(MarkPaletteClickTest, ACancelledTextDialogChangesNothing) {
    SymbolPalette* palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 1);
    view->ClearUndo();
    const std::vector<uint8_t> before = SavedBytes();
    DoubleClickWith<Testo>(palette, [](Testo& dialog) {
        dialog.SetItemText(Testo::kTextField, "dolce");
        dialog.OnCancel();
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_FALSE(view->CanUndo());
}

TEST_F(MarkPaletteClickTest, TheLyricsDialogStoresTheSyllablesForTheLyricTool) {
    SymbolPalette* palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 2);
    view->ClearUndo();
    const std::vector<uint8_t> before = SavedBytes();
    DoubleClickWith<DLiriche>(palette, [](DLiriche& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Insertion de paroles");
        dialog.SetItemText(DLiriche::kTextField, "Ky/ri/e");
        dialog.OnOK();
    });
    auto* record = DocumentPreferencesRel::Get<LirichePref>(score);
    EXPECT_EQ(record->GetText(), "Ky/ri/e");
    EXPECT_EQ(GetPaletteToolItem(kToolText), 2);
    view->Undo();
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(MarkPaletteClickTest, AScoreWithEveryPlacedMarkSavesAndOpensAgain) {
    auto* record = DocumentPreferencesRel::Get<TextPref>(score);
    MemoryManager::Instance()->BeginEdit();
    record->SetDefaultText("a tempo");
    record->SetTextKind(TextPref::kAllStaves);
    MemoryManager::Instance()->EndEdit();
    struct Tool {
        int command;
        CMainFrame::PaletteIndex palette;
        uint8_t kind;
        int16_t item;
    };
    const Tool tools[] = {
        {kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 7},
        {kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18},
        {kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 2},
        {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 1},
        {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 3},
        {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 13},
        {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 16},
        {kCmdPaletteText, CMainFrame::kText, kToolText, 1},
    };
    int32_t at = 100;
    for (const Tool& tool : tools) {
        Choose(tool.command, tool.palette, tool.kind, tool.item);
        ClickOnStaff(at);
        at += 100;
    }
    const QString saved = folder.filePath("placed.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    ASSERT_TRUE(document->DoSave(saved, false));
    auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(saved));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MarkPaletteClickTest, AGuitarChordChosenInItsDialogIsPlacedSavedAndOpenedAgain) {
    SymbolPalette* palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 3);
    view->ClearUndo();
    const std::vector<uint8_t> before = SavedBytes();
    DoubleClickWith<DFrets>(palette, [](DFrets& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Accords de guitare");
        auto* roots = static_cast<QComboBox*>(dialog.Item(DFrets::kRootList).Widget());
        roots->setCurrentIndex(7); // "G"
        emit roots->activated(7);
        static_cast<QListWidget*>(dialog.Item(DFrets::kChordList).Widget())->setCurrentRow(11); // "G7"
        auto* sizes = static_cast<QComboBox*>(dialog.Item(DFrets::kSizeList).Widget());
        sizes->setCurrentIndex(5); // 18 points
        EXPECT_EQ(dialog.GetChordName(), "G7");
        dialog.OnOK();
    });
    auto* record = DocumentPreferencesRel::Get<TextPref>(score);
    ASSERT_NE(record->GetFont(), nullptr);
    EXPECT_EQ(record->GetFont()->GetFace(), "ZunaFrets1");
    EXPECT_EQ(record->GetFont()->GetSize(), 378);
    EXPECT_EQ(record->GetFont()->GetStyle(), int8_t(0x90));
    EXPECT_EQ(record->GetDefaultText(), std::string(1, char(237)));
    EXPECT_EQ(GetPaletteToolKind(), kToolText);
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    EXPECT_EQ(SavedBytes(), before);
    view->Redo();

    ClickOnStaff(200);
    ClickOnStaff(650);
    ASSERT_EQ(Count(typeid(MeasureStaffText)), 2);
    view->UpdateNow();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->GetSurface().Image().save(ZUNA_TEST_ARTIFACTS "/guitar-chords-page.png"));
    // Printed as the user prints without a printer: the diagrams reach the PDF.
    CZunaWinView::SetPrintPathChooser(
        [] { return QStringLiteral(ZUNA_TEST_ARTIFACTS "/guitar-chords-page.pdf"); });
    EXPECT_TRUE(view->PrintDocument(false));
    CZunaWinView::SetPrintPathChooser(nullptr);

    const QString saved = folder.filePath("chords.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    ASSERT_TRUE(document->DoSave(saved, false));
    auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(saved));
    ASSERT_NE(reopened, nullptr);
    Document* again = reopened->ScoreView()->WindowZuna::GetDocument();
    Measure* first =
        Children<SystemMeasureRel>(Children<PageSystemRel>(reopened->ScoreView()->GetPage()).Next()).Next();
    int chords = 0;
    for (StaffMeasureSymbol* symbol :
         Children<MeasureStaffMeasStaffSymRel>(Children<MeasureMeasureStaffRel>(first).Next()))
        if (auto* text = dynamic_cast<MeasureStaffText*>(symbol)) {
            ++chords;
            EXPECT_EQ(text->GetText(), std::string(1, char(237)));
            EXPECT_EQ(text->GetFont()->GetFace(), "ZunaFrets1");
        }
    EXPECT_EQ(chords, 2);
    EXPECT_NE(again, score);
    EXPECT_TRUE(messages.empty());
}

// The text dialog opened on a guitar chord shows the chord's fret face, and
// confirming it with another choice of what the text is tied to keeps the
// face: the next click places the diagram, not the character in a letter face.
TEST_F(MarkPaletteClickTest, TheTextDialogConfirmedOnAGuitarChordKeepsItsFretFace) {
    SymbolPalette* palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 3);
    DoubleClickWith<DFrets>(palette, [](DFrets& dialog) { dialog.OnOK(); }); // "C" major, 36 points
    palette = Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 1);
    view->ClearUndo();
    const std::vector<uint8_t> before = SavedBytes();
    DoubleClickWith<Testo>(palette, [](Testo& dialog) {
        EXPECT_EQ(dialog.ItemText(Testo::kTextField), "C");
        ui::DialogControl fonts = dialog.Item(FontChoiceLists::kFontList);
        EXPECT_EQ(fonts.ItemText(fonts.CurSel()), "ZunaFrets1");
        EXPECT_EQ(dialog.Item(FontChoiceLists::kStyleList).CurSel(), 0);
        static_cast<QAbstractButton*>(dialog.Item(DTesto::kPage).Widget())->click();
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = DocumentPreferencesRel::Get<TextPref>(score);
    ASSERT_NE(record->GetFont(), nullptr);
    EXPECT_EQ(record->GetFont()->GetFace(), "ZunaFrets1");
    EXPECT_EQ(record->GetFont()->GetStyle(), 0);
    EXPECT_EQ(record->GetFont()->GetSize(), 756);
    EXPECT_EQ(record->GetDefaultText(), "C");
    EXPECT_EQ(record->GetTextKind(), TextPref::kPage);
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(MarkPaletteClickTest, AHairpinPlacedByAClickOrDraggedSidewaysShowsAsAnOpenWedge) {
    Choose(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18);
    // A click alone: a crescendo of some length, open at its end.
    ClickOnStaff(200);
    Hairpin* clicked = LastHairpin();
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->GetKind(), Hairpin::kCrescendo);
    EXPECT_GT(clicked->GetOpening(), 0);
    EXPECT_GT(clicked->GetLength(), 0);
    // A drag straight to the right: the wedge ends under the pointer, open.
    const QPoint from = StaffPixel(500);
    const QPoint to = StaffPixel(800);
    ASSERT_TRUE(DragBy(view->viewport(), from, QPoint(to.x() - from.x(), 0), "the new hairpin"));
    Hairpin* dragged = LastHairpin();
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(dragged, clicked);
    EXPECT_GT(dragged->GetOpening(), 0);
    EXPECT_NEAR(dragged->GetEndOffset().h, 800, 20);
    EXPECT_NEAR(dragged->GetOffset().h, 500, 20);
    // A hand's drag is never quite level: a new wedge drawn with the pointer
    // drifting down a little, or running down to the right, keeps its
    // opening of a line space at its end, as a hairpin is printed (a pixel's
    // drift down closed it to a sixth of a line space at this zoom); pulled
    // up, it opens wider, as its corner does when it is dragged.
    constexpr int32_t kLineSpaceOpening = 1000; // thousandths of the line space
    const struct {
        const char* name;
        int32_t from, to;
        int down; // pixels the pointer ends below where it started
    } drags[] = {{"drifting", 300, 700, 1}, {"down", 300, 700, 12}, {"up", 300, 700, -12}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        const QPoint start = StaffPixel(drag.from);
        const QPoint end = StaffPixel(drag.to);
        ASSERT_TRUE(
            DragBy(view->viewport(), start, QPoint(end.x() - start.x(), drag.down), "the new hairpin"));
        Hairpin* sized = LastHairpin();
        ASSERT_NE(sized, nullptr);
        if (drag.down >= 0)
            EXPECT_EQ(sized->GetOpening(), kLineSpaceOpening);
        else
            EXPECT_GT(sized->GetOpening(), kLineSpaceOpening);
        EXPECT_NEAR(sized->GetEndOffset().h, drag.to, 20);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        Choose(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18);
    }
    // Kept for a person to look at.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    ShownPage(view).save(QString(ZUNA_TEST_ARTIFACTS) + "/hairpins.png");
}
