#include "ShellFixture.h"
#include "platform/ui/ResourceImages.h"
#include "resources/PictureIds.h"

#include "app/BasePalette.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/PageRangeCommand.h"
#include "app/PalettePlacement.h"
#include "app/SymbolPalette.h"
#include "app/ToolbarCommands.h"
#include "app/ViewCommands.h"
#include "dialogs/commands/DImpostaToolbar.h"
#include "dialogs/commands/DZoom.h"
#include "dialogs/commands/DvaiPagina.h"
#include "edit/ToolbarState.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/ChildIterators.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "tools/insert/PaletteToolState.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// A started shell with the four-page example open in a score window.
class CommandLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        document = static_cast<CZunaWinDoc*>(
            app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        toolbar = DefaultToolbar::Instance();
        ASSERT_NE(toolbar, nullptr);
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    std::optional<bool> Checked(int command) { return app->EvaluateCommand(command).checked; }

    SymbolPalette* Palette(int index) { return static_cast<SymbolPalette*>(frame->Palette(index)); }

    // The mouse pressed and released on a palette's button, as the user does.
    static void Click(QWidget* widget) {
        Click(widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
    }
    static void Click(QWidget* widget, QPointF at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }

    // The pointer moved onto the pixel of a widget, no button held.
    static void MovePointer(QWidget* widget, QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    DefaultToolbar* toolbar = nullptr;
};

} // namespace

TEST_F(CommandLayerTest, APalettePressThenAButtonReleaseStoresTheItemAndSwitchesToInsertion) {
    ASSERT_TRUE(RunCommand(kCmdPaletteDynamics));
    SymbolPalette* dynamics = Palette(CMainFrame::kDynamics);
    ASSERT_TRUE(dynamics->isVisible());
    Click(dynamics->Button(4)); // the fifth button: item 5
    EXPECT_EQ(GetPaletteToolKind(), kToolDynamics);
    EXPECT_EQ(GetPaletteToolItem(kToolDynamics), 5);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kInsertMode);
    // The view shows the tool's own cursor: that of the fifth dynamic.
    const std::optional<QCursor> dynamicCursor = ui::ResourceImages::Cursor(kCursorDynamicsFirst + 4);
    ASSERT_TRUE(dynamicCursor.has_value());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view->viewport()->cursor().pixmap().toImage(), dynamicCursor->pixmap().toImage());

    // A press between the buttons chooses the kind and the mode, not the item.
    toolbar->SetCursorModeDirect(DefaultToolbar::kArrowMode);
    Palette(CMainFrame::kClefs)->OnPalettePress();
    EXPECT_EQ(GetPaletteToolKind(), kToolClefs);
    EXPECT_EQ(GetPaletteToolItem(kToolClefs), 0);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kInsertMode);
}

TEST_F(CommandLayerTest, TheChecksFollowTheCurrentItemAndTheSwitches) {
    EXPECT_EQ(Checked(kCmdToolEighthNote), true); // the start-up item
    EXPECT_EQ(Checked(kCmdToolQuarterNote), false);
    const struct {
        uint8_t kind;
        int command;
        int16_t item;
    } buttons[] = {{kToolNotes, kCmdToolQuarterNote, 7},    {kToolNotes, kCmdToolWholeRest, 4},
                   {kToolArticulations, kCmdToolTenuto, 3}, {kToolArticulations, kCmdToolStaccato, 4},
                   {kToolSymbols2, kCmdToolStringDamp, 22}, {kToolText, kCmdToolChordDiagram, 3}};
    for (const auto& button : buttons) {
        SetPaletteToolKind(button.kind);
        ASSERT_TRUE(RunCommand(button.command)) << button.command;
        EXPECT_EQ(GetPaletteToolItem(button.kind), button.item) << button.command;
        EXPECT_EQ(Checked(button.command), true) << button.command;
    }
    EXPECT_EQ(Checked(kCmdToolEighthNote), false);

    // The switches flip their modifier and leave the item as it was.
    SetPaletteToolKind(kToolNotes);
    ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
    EXPECT_EQ(GraceMode(), 1);
    EXPECT_EQ(Checked(kCmdToolGraceNoteSwitch), true);
    EXPECT_EQ(GetPaletteToolItem(kToolNotes), 4);

    // The C-clef button stores the C clef chosen last; with none chosen it is not checked.
    EXPECT_EQ(Checked(kCmdToolCClefVariant), false);
    SetPaletteToolKind(kToolClefs);
    SetCClefTool(12);
    ASSERT_TRUE(RunCommand(kCmdToolCClefVariant));
    EXPECT_EQ(GetPaletteToolItem(kToolClefs), 12);
    EXPECT_EQ(Checked(kCmdToolCClefVariant), true);
    EXPECT_FALSE(app->EvaluateCommand(kCmdToolClefUnused).enabled);
}

TEST_F(CommandLayerTest, WhileTheScorePlaysTheNotePaletteIgnoresTheMouseAndNoItemChanges) {
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    gPlaying = true;
    Click(Palette(CMainFrame::kNotes)->Button(6));
    EXPECT_EQ(GetPaletteToolItem(kToolNotes), kStartNoteItem);
    Click(Palette(CMainFrame::kDynamics)->Button(2)); // another palette still chooses its kind
    EXPECT_EQ(GetPaletteToolKind(), kToolDynamics);
    EXPECT_EQ(GetPaletteToolItem(kToolDynamics), 0);
}

TEST_F(CommandLayerTest, ADoubleClickOpensTheSetUpDialogOfTheCurrentItem) {
    using Dialog = SymbolPalette::SetupDialog;
    SetPaletteToolKind(kToolText);
    const struct {
        int palette;
        uint8_t kind;
        int16_t item;
        Dialog dialog;
    } cases[] = {
        {CMainFrame::kText, kToolText, 1, Dialog::Text},
        {CMainFrame::kText, kToolText, 2, Dialog::Lyrics},
        {CMainFrame::kText, kToolText, 3, Dialog::ChordDiagram},
        {CMainFrame::kDynamics, kToolDynamics, 0, Dialog::DynamicsValues},
        {CMainFrame::kClefs, kToolClefs, 1, Dialog::None}, // a clef that is no C clef
        {CMainFrame::kNotes, kToolNotes, 7, Dialog::None},
    };
    for (const auto& c : cases) {
        SetPaletteToolKind(c.kind);
        SetPaletteToolItem(c.item);
        EXPECT_EQ(Palette(c.palette)->DoubleClickDialog(), c.dialog) << c.palette << " " << c.item;
    }
    int opened = 0;
    SymbolPalette::SetDialogOpener(Dialog::DynamicsValues, [&opened] { ++opened; });
    Palette(CMainFrame::kDynamics)->OnPaletteDoubleClick();
    SymbolPalette::SetDialogOpener(Dialog::DynamicsValues, {});
    EXPECT_EQ(opened, 1);
}

// A double click on a button whose palette opens a set-up dialog: the
// first click chooses the item, the second opens the dialog, which takes the
// rest of the double click (its release comes while the dialog holds the
// mouse), so the button is not left pressed behind it. Where no dialog opens,
// the second click is a click on the button.
TEST_F(CommandLayerTest, ADoubleClickThatOpensTheDialogLeavesTheButtonReleased) {
    using Dialog = SymbolPalette::SetupDialog;
    int opened = 0;
    SymbolPalette::SetDialogOpener(Dialog::DynamicsValues, [&opened] { ++opened; });
    const struct {
        int palette;
        int button;
        int dialogs;
    } cases[] = {{CMainFrame::kDynamics, 2, 1}, {CMainFrame::kNotes, 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        opened = 0;
        ASSERT_TRUE(RunCommand(c.palette == CMainFrame::kDynamics ? kCmdPaletteDynamics : kCmdPaletteNotes));
        QToolButton* button = Palette(c.palette)->Button(c.button);
        Click(button);
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &twice);
        EXPECT_EQ(opened, c.dialogs);
        EXPECT_EQ(button->isDown(), c.dialogs == 0) << "the button's state after the second press";
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        EXPECT_FALSE(button->isDown());
    }
    SymbolPalette::SetDialogOpener(Dialog::DynamicsValues, {});
}

TEST_F(CommandLayerTest, TheTextPaletteStandsInOneColumnAndTheOthersInTwo) {
    SymbolPalette* text = Palette(CMainFrame::kText);
    EXPECT_TRUE(text->IsWrapped(0));
    EXPECT_TRUE(text->IsWrapped(1));
    SymbolPalette* notes = Palette(CMainFrame::kNotes);
    EXPECT_FALSE(notes->IsWrapped(0));
    EXPECT_TRUE(notes->IsWrapped(1));
    EXPECT_EQ(notes->Button(6)->toolTip(), "Noire"); // the quarter note, by its French name
}

TEST_F(CommandLayerTest, TheCursorModesAndUndoSetTheModeAndTheCursor) {
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kEraserMode);
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // An edit step to roll back; Undo goes back to the arrow.
    MemoryManager::Instance()->BeginEdit();
    view->GetPage()->SetLeftMargin(view->GetPage()->GetLeftMargin() + 100);
    MemoryManager::Instance()->EndEdit();
    ASSERT_TRUE(view->CanUndo());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kArrowMode);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(view->CanRedo());
    EXPECT_FALSE(app->EvaluateCommand(kCmdEditUndo).enabled);
    gPlaying = true;
    EXPECT_FALSE(app->EvaluateCommand(kCmdEditRedo).enabled);
}

TEST_F(CommandLayerTest, TheUserButtonsRunTheActionOfTheirStoredCode) {
    const struct {
        int16_t code;
        int command;
    } codes[] = {{6001, kCmdEditUndo},
                 {6006, kCmdEditErase},
                 {7001, kCmdPageLayout},
                 {7024, kCmdCenterStaves},
                 {7026, kCmdSystemsPerPage},
                 {8002, kCmdTuplets},
                 {8026, kCmdTransposition},
                 {9007, kCmdHideHandles},
                 {9008, kCmdPartExtraction},
                 {6000, 0},
                 {6007, 0},
                 {9009, 0},
                 {-1, 0}};
    for (const auto& c : codes)
        EXPECT_EQ(ToolbarCommands::CommandOfCode(c.code), c.command) << c.code;

    // Button 1 holds undo: it rolls the step back and leaves the eraser in force.
    SetPrefUserToolbarCode(1, 6001);
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    MemoryManager::Instance()->BeginEdit();
    view->GetPage()->SetLeftMargin(view->GetPage()->GetLeftMargin() + 100);
    MemoryManager::Instance()->EndEdit();
    ASSERT_TRUE(RunCommand(kCmdUserButtonFirst));
    EXPECT_TRUE(view->CanRedo());
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), DefaultToolbar::kEraserMode);
}

TEST_F(CommandLayerTest, ThePageListAndGoToPageShowEveryPage) {
    QComboBox* pages = toolbar->PageCombo();
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(pages->isEnabled());

    pages->activated(2);
    EXPECT_EQ(view->GetPage()->GetNumber(), 3);

    // "Aller à la page": a number past the last page becomes the last page.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DvaiPagina*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetItemInt(DvaiPagina::kPageField, 9);
        EXPECT_EQ(dialog->ItemInt(DvaiPagina::kPageField), 4);
        dialog->SetItemInt(DvaiPagina::kPageField, 2);
        dialog->OnOK();
    });
    ASSERT_TRUE(RunCommand(kCmdToolbarGoToPage));
    EXPECT_EQ(view->GetPage()->GetNumber(), 2);
    EXPECT_EQ(pages->currentIndex(), 1);
}

// The zoom list, "Régler le zoom" and the steps of "Zoom +" and "Zoom -" read
// one table: each entry draws at its own percentage on screen, the dialog
// opens on the number the list reads for it, within its 20 .. 400, and OK
// keeps the zoom and the entry; a number typed selects the entry that reads
// it; the steps walk the entries from "Aperçu" to "400" one by one and stop
// at both ends.
TEST_F(CommandLayerTest, TheZoomListTheZoomDialogAndTheStepsShareOneTable) {
    const struct {
        int entry;
        const char* text;
        int16_t zoom;
        const char* number; // what the dialog shows
    } entries[] = {{0, "Normale", 105, "100"}, {1, "Aperçu", 30, "30"}, {2, "50", 42, "50"},
                   {3, "75", 63, "75"},        {4, "100", 105, "100"},  {5, "150", 146, "150"},
                   {6, "200", 208, "200"},     {7, "400", 416, "400"}};
    // Runs "Autres" with the dialog given the action, then OK.
    auto zoomDialog = [&](const std::function<void(DZoom&)>& action) {
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DZoom*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            asked = true;
            action(*dialog);
            dialog->OnOK();
            EXPECT_FALSE(dialog->isVisible()) << "OK takes the number";
            EXPECT_EQ(dialog->BeepCount(), 0);
            if (dialog->isVisible()) dialog->OnCancel();
        });
        ASSERT_TRUE(RunCommand(kCmdZoomOther));
        EXPECT_TRUE(asked);
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        emit toolbar->ZoomCombo()->activated(e.entry);
        ASSERT_EQ(view->GetPort()->_zoomRatio, e.zoom);
        zoomDialog([&](DZoom& dialog) { EXPECT_EQ(dialog.ItemText(DZoom::kZoomField), e.number); });
        EXPECT_EQ(view->GetPort()->_zoomRatio, e.zoom);
        EXPECT_EQ(toolbar->ZoomCombo()->currentText().toStdString(), e.text);
        // The number typed after another entry's zoom selects its entry again.
        if (e.entry < WindowZuna::kChoiceFirstFixed) continue;
        emit toolbar->ZoomCombo()->activated(1);
        zoomDialog([&](DZoom& dialog) { dialog.SetItemText(DZoom::kZoomField, e.number); });
        EXPECT_EQ(view->GetPort()->_zoomRatio, e.zoom);
        EXPECT_EQ(toolbar->ZoomCombo()->currentText().toStdString(), e.zoom == 105 ? "Normale" : e.text);
    }
    emit toolbar->ZoomCombo()->activated(1);
    for (int step = 2; step <= 8; ++step) {
        ASSERT_TRUE(RunCommand(kCmdZoomIn));
        const auto& e = entries[std::min(step, 7)];
        EXPECT_EQ(view->GetPort()->_zoomRatio, e.zoom) << "Zoom + " << step;
        EXPECT_EQ(toolbar->ZoomCombo()->currentText().toStdString(), e.zoom == 105 ? "Normale" : e.text)
            << "Zoom + " << step;
    }
    EXPECT_EQ(Checked(kCmdZoom400), true);
    for (int step = 6; step >= 0; --step) {
        ASSERT_TRUE(RunCommand(kCmdZoomOut));
        const auto& e = entries[std::max(step, 1)];
        EXPECT_EQ(view->GetPort()->_zoomRatio, e.zoom) << "Zoom - " << step;
        EXPECT_EQ(toolbar->ZoomCombo()->currentText().toStdString(), e.zoom == 105 ? "Normale" : e.text)
            << "Zoom - " << step;
    }
    EXPECT_EQ(Checked(kCmdZoomOther), false);
    // A zoom between two steps goes to either.
    const struct {
        int16_t zoom, next, previous;
    } between[] = {{100, 105, 63}, {416, 416, 208}, {21, 30, 21}, {120, 146, 105}};
    for (const auto& b : between) {
        EXPECT_EQ(ViewCommands::NextZoomStep(b.zoom), b.next) << b.zoom;
        EXPECT_EQ(ViewCommands::PreviousZoomStep(b.zoom), b.previous) << b.zoom;
    }
}

TEST_F(CommandLayerTest, TheMarginsSwitchTogglesAndKeepsTheZoom) {
    const uint8_t before = gShowMargins;
    const int16_t zoom = view->GetPort()->_zoomRatio;
    ASSERT_TRUE(RunCommand(kCmdViewMargins));
    EXPECT_NE(gShowMargins, before);
    EXPECT_EQ(Checked(kCmdViewMargins), gShowMargins != 0);
    ASSERT_TRUE(RunCommand(kCmdViewMargins));
    EXPECT_EQ(gShowMargins, before);
    EXPECT_EQ(view->GetPort()->_zoomRatio, zoom);
}

namespace {

// A shell whose saved palette places lie off the screen.
class PalettePlacesTest : public ShellFixture {
protected:
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        SetPrefNotePaletteX(30000);
        SetPrefNotePaletteY(-40);
        SetPrefArticulationPaletteX(30000);
        SetPrefArticulationPaletteY(30000);
        SavePreferences();
    }
};

} // namespace

TEST_F(PalettePlacesTest, PalettesAreKeptOnTheScreenAndTheirPlacesAreSavedAtClose) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Every palette alike, the articulations too: the whole palette, title
    // bar and every button, comes inside the screen to the edges its saved
    // place lay beyond, where the pointer reaches each of its buttons.
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    for (int index : {CMainFrame::kNotes, CMainFrame::kArticulations}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(RunCommand(index == CMainFrame::kNotes ? kCmdPaletteNotes : kCmdPaletteArticulations));
        BasePalette* palette = frame->Palette(index);
        const QRect shown = palette->frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << "the palette stands off the screen";
        for (int button = 0; button < palette->ButtonCount(); ++button)
            EXPECT_TRUE(screen.contains(
                palette->Button(button)->geometry().translated(palette->mapToGlobal(QPoint(0, 0)))))
                << "button " << button << " lies off the screen";
    }
    EXPECT_LE(frame->Palette(CMainFrame::kNotes)->frameGeometry().top() - screen.top(),
              PalettePlacement::kGap);
    EXPECT_LE(screen.bottom() - frame->Palette(CMainFrame::kArticulations)->frameGeometry().bottom(),
              2 * PalettePlacement::kGap + QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight))
        << "not at the bottom edge";

    frame->Palette(CMainFrame::kDynamics)->move(321, 234);
    frame->close();
    EXPECT_EQ(GetPrefDynamicsPaletteX(), 321);
    EXPECT_EQ(GetPrefDynamicsPaletteY(), 234);
    LoadPreferences(); // and they are in the registry
    EXPECT_EQ(GetPrefDynamicsPaletteX(), 321);
}

TEST_F(CommandLayerTest, APageRangeCommandRunsOverThePageInOneUndoableStep) {
    std::vector<System*> systems;
    for (System* system : PageSystemIterator(view->GetPage()))
        systems.push_back(system);
    ASSERT_EQ(systems.size(), 3u);
    toolbar->VoiceCombo()->activated(3);
    int waitDepth = -1;
    PageRangeCommand::Run(PageRangeCommand::kWaitCursor | PageRangeCommand::kEditStep |
                              PageRangeCommand::kUpdate,
                          [&](const PageRangeCommand::Range& range) {
                              EXPECT_EQ(range.window, view);
                              EXPECT_EQ(range.from.GetSystem(), systems.front());
                              EXPECT_EQ(range.to.GetSystem(), systems.back());
                              EXPECT_EQ(range.voice, 3);
                              waitDepth = ui::WaitCursor::Depth();
                              view->GetPage()->SetLeftMargin(view->GetPage()->GetLeftMargin() + 10);
                          });
    EXPECT_EQ(waitDepth, 1);
    EXPECT_EQ(ui::WaitCursor::Depth(), 0);
    EXPECT_TRUE(view->CanUndo());
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled);
}

TEST_F(CommandLayerTest, TheToolbarSetUpGivesAUserButtonAnotherFunction) {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DImpostaToolbar*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Button 1 opens selected, under its group with its function shown.
        EXPECT_EQ(dialog->Selected(), 0);
        EXPECT_TRUE(dialog->IsItemChecked(DImpostaToolbar::kFirstRadio));
        EXPECT_EQ(dialog->Item(DImpostaToolbar::kFirstList).CurSel(), 0);
        EXPECT_FALSE(dialog->Item(DImpostaToolbar::kFirstList + 1).IsEnabled());
        // Button 3, from copy to the notes group: the entry that list shows.
        dialog->SelectButton(2);
        dialog->ChooseGroup(2);
        EXPECT_EQ(dialog->GetCode(2), 8001);
        dialog->Item(DImpostaToolbar::kFirstList + 2).SetCurSel(3);
        dialog->ChooseListEntry(2);
        EXPECT_EQ(dialog->GetCode(2), 8004);
        dialog->OnOK();
    });
    ASSERT_TRUE(RunCommand(kCmdToolbarSetup));
    EXPECT_EQ(GetPrefUserToolbarCode(3), 8004);
    EXPECT_EQ(toolbar->UserButtonCode(2), 8004);
    EXPECT_EQ(toolbar->UserButton(2)->toolTip(), "Grouper la sélection");

    // Cancel changes nothing; a code of no group is shown under the tools with nothing selected.
    SetPrefUserToolbarCode(1, 4321);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DImpostaToolbar*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsItemChecked(DImpostaToolbar::kFirstRadio + 3));
        EXPECT_EQ(dialog->Item(DImpostaToolbar::kFirstList + 3).CurSel(), -1);
        dialog->ChooseGroup(1);
        dialog->OnCancel();
    });
    ASSERT_TRUE(RunCommand(kCmdToolbarSetup));
    EXPECT_EQ(GetPrefUserToolbarCode(1), 4321);
}

// The pointer's path through the shown dialog: a user button clicked, a
// group's radio button clicked where the group changes, the group's list
// opened by a click, the pointer moved onto an entry of its popup and
// clicked there, then OK. The popup lets the release of the click that
// opened it go until a timer runs out or the pointer moves away from where
// it opened: the pointer moved onto the entry, as a user's is, gets the
// click taken however late the machine runs the timer.
TEST_F(CommandLayerTest, ThePointersChoiceInAToolbarSetUpListIsTaken) {
    const struct {
        int button;
        int group; // -1: the button's own group, its list enabled already
        int list;
        int entry;
        int16_t code;
    } cases[] = {{2, 2, 2, 3, 8004}, {0, -1, 0, 5, 6006}};
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<DImpostaToolbar*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Click(dialog->Item(DImpostaToolbar::kButtonIds[size_t(c.button)]).Widget());
            if (c.group >= 0) Click(dialog->Item(DImpostaToolbar::kFirstRadio + c.group).Widget());
            auto* list =
                qobject_cast<QComboBox*>(dialog->Item(DImpostaToolbar::kFirstList + c.list).Widget());
            ASSERT_NE(list, nullptr);
            Click(list);
            EXPECT_TRUE(list->view()->isVisible());
            QWidget* rows = list->view()->viewport();
            const QPointF entry =
                list->view()->visualRect(list->model()->index(c.entry, 0)).center().toPointF();
            MovePointer(rows, entry);
            Click(rows, entry);
            QApplication::processEvents();
            EXPECT_FALSE(list->view()->isVisible());
            EXPECT_EQ(list->currentIndex(), c.entry);
            EXPECT_EQ(dialog->GetCode(c.button), c.code);
            Click(dialog->Item(ui::kIdOk).Widget());
        });
        ASSERT_TRUE(RunCommand(kCmdToolbarSetup));
        EXPECT_EQ(GetPrefUserToolbarCode(c.button + 1), c.code);
        EXPECT_EQ(toolbar->UserButtonCode(c.button), c.code);
    }
}

TEST_F(CommandLayerTest, TheEditingCodeReadsTheToolbarsModeAndVoice) {
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    EXPECT_EQ(ToolbarState::CursorMode(), ToolbarState::kEraserMode);
    EXPECT_EQ(ToolbarState::CurrentVoice(), 1);
    EXPECT_TRUE(ToolbarState::AllVoicesShown());
    toolbar->VoiceCombo()->activated(3);
    EXPECT_EQ(ToolbarState::CurrentVoice(), 3);
    EXPECT_FALSE(ToolbarState::AllVoicesShown());
    // While the score plays the mode stays as it was.
    gPlaying = true;
    DefaultToolbar::SetCursorMode(DefaultToolbar::kArrowMode);
    EXPECT_EQ(ToolbarState::CursorMode(), ToolbarState::kEraserMode);
}

TEST_F(CommandLayerTest, ThePageListHoldsOneEntryPerPage) {
    const struct {
        int pages;
        int select;
        int count;
        int current;
    } cases[] = {{0, 1, 0, -1}, {1, 1, 1, 0}, {6, 4, 6, 3}};
    for (const auto& c : cases) {
        DefaultToolbar::FillPageCombo(c.pages);
        DefaultToolbar::SelectPage(c.select);
        EXPECT_EQ(toolbar->PageCombo()->count(), c.count) << c.pages;
        EXPECT_EQ(toolbar->PageCombo()->currentIndex(), c.current) << c.pages;
    }
    EXPECT_EQ(toolbar->PageCombo()->itemText(5), "6");
}

TEST_F(CommandLayerTest, TheToolbarLivesWhileAScoreViewDoes) {
    EXPECT_FALSE(toolbar->ControlsDisabled());
    view->Frame()->DestroyFrame();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toolbar->ControlsDisabled());
    EXPECT_FALSE(toolbar->PageCombo()->isEnabled());
}
