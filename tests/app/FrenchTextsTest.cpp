// The texts a French user reads in the editor are written as French is
// written: accents, agreement, the space before "!" and "?", French file
// filters and titles, and one name for each palette in its title and in the
// menu that shows it.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/DLiricheMFC.h"
#include "dialogs/commands/DModificaPagina.h"
#include "dialogs/commands/DNomiSize.h"
#include "dialogs/commands/DOpzioniMostraNascondi.h"
#include "dialogs/commands/DRimuoviBattuta.h"
#include "dialogs/commands/DRimuoviPagina.h"
#include "dialogs/commands/DRimuoviPentagramma.h"
#include "dialogs/commands/DSettaggiPentagramma.h"
#include "dialogs/commands/DSistemiPerPagina.h"
#include "dialogs/commands/DSpazia.h"
#include "dialogs/commands/DSymTable.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/options/DAcciaccature.h"
#include "dialogs/options/DOpzNomiStrumenti.h"
#include "dialogs/options/DOpzioniAlterazioni.h"
#include "dialogs/options/DOpzioniLegature.h"
#include "dialogs/options/DOpzioniSimboliRipet.h"
#include "dialogs/options/DOpzioniSpaziatura.h"
#include "dialogs/options/DOpzioniTempoBattuta.h"
#include "dialogs/options/DOpzioniTempoMetronomo.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "dialogs/options/OptionDialog.h"
#include "dialogs/options/OptionPage.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/StringTable.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// findChildren searches at every depth, so labels and buttons inside nested boxes are included.
// The title comes first and each text is set off by a newline, which lets a caller search for a
// whole text by putting a newline on both sides of it. The contents of lists and edit fields are
// not collected.
QString TextsOf(QWidget* widget) {
    QStringList texts{widget->windowTitle()};
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        texts << button->text();
    // The tab pages of an option dialog, shown only once it runs.
    if (auto* options = qobject_cast<OptionDialog*>(widget))
        for (int page = 0; page < options->PageCount(); ++page)
            texts << TextsOf(options->Page(page));
    // The newline also keeps the end of one text and the start of the next from forming a false
    // match.
    return texts.join(QLatin1Char('\n'));
}

// The text of the menu item of the command, its shortcut left out.
QString MenuTextOf(QMenuBar* menus, int command) {
    // Each menu action is matched by the command number in its data. The shortcut follows a tab in
    // the text, so "Open\tCtrl+O" would yield "Open".
    for (QAction* action : menus->findChildren<QAction*>())
        if (action->data().toInt() == command) return action->text().section(QLatin1Char('\t'), 0, 0);
    // An unknown command gives an empty string, so a comparison with a title fails with a readable
    // message.
    return QString();
}

} // namespace

TEST_F(ShellFixture, DialogsSpeakFrenchAsItIsWritten) {
    QTemporaryDir folder;
    const QString path = folder.filePath("score.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 2, 2, 2));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    // The qualified name picks the GetDocument of WindowZuna, which returns the score model that
    // the dialogs take, and not the window's CZunaWinDoc.
    Document* score = document->ScoreView()->WindowZuna::GetDocument();
    // Each row pairs a spelling that must appear with a slip that must not. A short slip needs its
    // newlines: a bare "a" would be found inside almost any word, while "\na\n" matches only a
    // text that is nothing else. The metronome dialog has three rows because a row holds one pair.
    const struct {
        const char* name;
        // The dialogs are built but never run, so their texts must be in place after construction.
        std::unique_ptr<QWidget> dialog;
        QString written;
        QString slip;
    } cases[] = {
        {"remove measures", std::make_unique<DRimuoviBattuta>(score), "Attention\u00a0!", "Attention!"},
        {"remove pages", std::make_unique<DRimuoviPagina>(score), "Attention\u00a0!", "Attention!"},
        {"remove staves", std::make_unique<DRimuoviPentagramma>(score), "Attention\u00a0!", "Attention!"},
        {"text", std::make_unique<DTesto>(score), "sélectionnée", "sélectionée"},
        {"spacing", std::make_unique<DSpazia>(score), "à", "\na\n"},
        // The lyrics' notes agree with "leurs".
        {"lyrics", std::make_unique<DLiricheMFC>(score), "à leurs notes", "à leur notes"},
        {"staff attributes", std::make_unique<DNomiSize>(NomiSizeValues{}, false), "inférieure",
         "inferieure"},
        // The marks' plural in the title and in the style page; the digits' font named in French.
        {"metronome marks", std::make_unique<DOpzioniTempoMetronomo>(score),
         "\nConfiguration des indications métronomiques\n", "\ndigit\n"},
        {"metronome styles", std::make_unique<DOpzioniTempoMetronomo>(score),
         "\nStyle des indications métronomiques:\n", "indications métronomique:"},
        {"metronome digits", std::make_unique<DOpzioniTempoMetronomo>(score), "\nchiffres:\n",
         "\nConfiguration des indications métronomique\n"},
    };
    // By reference, since a row owns its dialog through a unique_ptr and cannot be copied.
    for (const auto& c : cases) {
        // The added newlines let the first and last texts match as whole texts too: "Title\nOK"
        // becomes "\nTitle\nOK\n". Without the first one the metronome row that looks for the
        // whole window title would fail.
        const QString texts = QLatin1Char('\n') + TextsOf(c.dialog.get()) + QLatin1Char('\n');
        EXPECT_TRUE(texts.contains(c.written)) << c.name << ": " << texts.toStdString();
        EXPECT_FALSE(texts.contains(c.slip)) << c.name;
    }
}

TEST_F(ShellFixture, MessagesFiltersAndPaletteTitlesAreFrench) {
    EXPECT_EQ(ui::StringTable::Load(kStrAppTitle), QStringLiteral("Zuna"));
    // Qt separates the filters of a file dialog with ";;", so this one string becomes two entries
    // in the dialog below.
    EXPECT_EQ(app->m_pDocTemplate->FileFilter(),
              QStringLiteral("Fichiers Zuna (*.zun);;Tous les fichiers (*)"));
    // The "Ouvrir" dialog offers them, the documents' first.
    QStringList offered;
    // The timer has to be armed before the command runs, because the command does not return while
    // its modal dialog is open. A zero timeout fires as soon as events are processed, which is
    // then inside the dialog's own loop.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->nameFilters();
            // The selected filter is put in front of the full list, so the expected string names
            // the Zuna filter twice: once as the selection and once as the first entry.
            offered.push_front(dialog->selectedNameFilter());
            // Rejecting the dialog ends its loop and lets RunCommand return without opening a
            // file.
            dialog->reject();
        }
    });
    ASSERT_TRUE(RunCommand(kCmdFileOpen));
    EXPECT_EQ(offered.join(QLatin1Char('|')),
              QStringLiteral("Fichiers Zuna (*.zun)|Fichiers Zuna (*.zun)|Tous les fichiers (*)"));
    // Closing a changed score asks in French, under the program's name.
    QTemporaryDir folder;
    const QString path = folder.filePath("piano.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 1));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    QString caption;
    // This responder answers in place of a user. It records the text in the fixture's messages and
    // also keeps the caption, which is checked separately.
    ui::UserMessage::SetResponder([&](const ui::UserMessage::Request& request) {
        messages.push_back(request.text.toStdString());
        caption = request.caption;
        // Cancel is the answer that makes SaveModified return false, so the score is neither saved
        // nor given up.
        return ui::MessageResult::Cancel;
    });
    // The file was only just opened, so it must be marked as changed for the question to come up.
    document->SetModified(true);
    EXPECT_FALSE(document->SaveModified());
    // Exactly one question is expected, and the assertion also guards the access to messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(QString::fromStdString(messages[0]),
              QStringLiteral("Garder les changements à 'piano.zun'\u00a0?"));
    EXPECT_EQ(caption, QStringLiteral("Zuna"));
    // Clears the mark set above, as the change was only pretended.
    document->SetModified(false);
    const struct {
        int index;
        int command;
        const char* title;
    } palettes[] = {{CMainFrame::kSymbols1, kCmdPaletteSymbols1, "Symboles 1"},
                    {CMainFrame::kSymbols2, kCmdPaletteSymbols2, "Symboles 2"},
                    {CMainFrame::kSymbols3, kCmdPaletteSymbols3, "Symboles 3"}};
    // Title and menu text are compared with the same literal, so the two cannot drift apart
    // unnoticed.
    for (const auto& p : palettes) {
        EXPECT_EQ(frame->Palette(p.index)->windowTitle().toStdString(), p.title);
        EXPECT_EQ(MenuTextOf(frame->menuBar(), p.command).toStdString(), p.title);
    }
}

// The MIDI export's file dialog offers MIDI files in French, and the
// questions about systems are spelt right.
TEST_F(ShellFixture, TheMidiExportFilterAndTheSystemMessagesAreFrench) {
    QTemporaryDir folder;
    const QString path = folder.filePath("piano.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 1));
    ASSERT_NE(app->OpenDocument(path), nullptr);
    QStringList offered;
    // As with the "Ouvrir" dialog, the inspection is queued first and runs while the export
    // command waits on its file dialog. If another kind of window is active, the list stays empty
    // and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->nameFilters();
            dialog->reject();
        }
    });
    ASSERT_TRUE(RunCommand(kCmdExportMidi));
    // The whole list is compared, so a second filter beside the MIDI one would fail as well.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Fichiers MIDI (*.mid)")});
    EXPECT_EQ(ui::StringTable::Load(kStrAskManySystems),
              QStringLiteral("Êtes-vous sûr(e) de vouloir insérer plus de 15 systèmes?"));
    EXPECT_EQ(ui::StringTable::Load(kStrSystemsTooFew),
              QStringLiteral("Le nombre de systèmes doit être supérieur à 0!"));
}

// Every dialog shows its whole title: the dialogs whose titles are the
// longest are at least as wide as their titles need.
TEST_F(ShellFixture, DialogsAreWideEnoughForTheirTitles) {
    QTemporaryDir folder;
    const QString path = folder.filePath("score.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 2, 2, 2));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    Document* score = view->WindowZuna::GetDocument();
    // The vector holds the dialogs through their common base, which provides TitleWidth, and keeps
    // them all alive until the test ends.
    std::vector<std::unique_ptr<ui::Dialog>> dialogs;
    dialogs.push_back(std::make_unique<DOpzioniTempoMetronomo>(score));
    dialogs.push_back(std::make_unique<DOpzioniTempoBattuta>(score));
    dialogs.push_back(std::make_unique<DOpzNomiStrumenti>(score));
    dialogs.push_back(std::make_unique<DOpzioniSimboliRipet>(score));
    dialogs.push_back(std::make_unique<DOpzioniSpaziatura>(score));
    // This dialog edits one page and so takes the page in view besides the score. Others in the
    // list take the view itself, or nothing at all.
    dialogs.push_back(std::make_unique<DModificaPagina>(score, view->GetPage()));
    dialogs.push_back(std::make_unique<DValoriDinamiche>(score));
    dialogs.push_back(std::make_unique<DAcciaccature>(score));
    dialogs.push_back(std::make_unique<DSettaggiPentagramma>(score, view));
    dialogs.push_back(std::make_unique<DBattutePerSistema>(score));
    dialogs.push_back(std::make_unique<DOpzioniAlterazioni>(score));
    dialogs.push_back(std::make_unique<DOpzioniLegature>(score));
    dialogs.push_back(std::make_unique<DSymTable>(nullptr));
    dialogs.push_back(std::make_unique<DSistemiPerPagina>(view));
    dialogs.push_back(std::make_unique<DOpzioniMostraNascondi>());
    for (const auto& dialog : dialogs) {
        // Shown with show() and not run modally, so the loop goes on without anyone to close the
        // dialog.
        dialog->show();
        // Handling the pending events lets the layout settle, so that the width read next is the
        // one the user sees.
        QCoreApplication::processEvents();
        // The needed width is measured from each dialog's own title, so a title that grows longer
        // is checked without a number to update here.
        EXPECT_GE(dialog->width(), dialog->TitleWidth(dialog->windowTitle()))
            << dialog->windowTitle().toStdString();
        // Hidden again before the next one is shown, so only one dialog is on screen at a time.
        dialog->hide();
    }
}
