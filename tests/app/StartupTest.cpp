/*
 * Starts the whole application inside the test process and checks what its start-up, its close and
 * its command line leave behind. Tests on the shell fixture begin with a started program and a
 * frame, while those on the command-line fixture get an application that is only constructed, so
 * that they can pass their own arguments to InitInstance. Results are read from program-wide state
 * such as the preferences, the splash pointer and the play and record flags, so a test that starts
 * the program more than once must take each run down completely before the next.
 */
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CZunaWinView.h"
#include "platform/registry/RecentFileList.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "store/ClassTable.h"
#include "store/PointerHooks.h"
#include "support/HangBound.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// A registry written by an earlier run: a moved "Général" palette and one recent file.
class SeededStartupTest : public ShellFixture {
protected:
    // Saves the values, then puts the defaults back in memory, so the 123 and 77 that the test
    // later finds can only have come from the saved settings.
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        SetPrefGeneralPaletteX(123);
        SetPrefGeneralPaletteY(77);
        ASSERT_TRUE(SavePreferences());
        RecentFileList list;
        list.Add("/music/etude.zun");
        ASSERT_TRUE(list.Save());
        SetProgramSettingsDefaults(); // the program must read them back itself
        // Cleared so that the 1 expected after start-up is set by reading the saved list and is
        // not left over from here.
        gRecentFilesPresent = 0;
    }
};

} // namespace

TEST_F(SeededStartupTest, StartUpBuildsTheStoreReadsTheSettingsAndOpensTheFrame) {
    ASSERT_NE(_infoArray, nullptr);
    // Next is the index after the last entry. Numbering starts at 1, so 111 entries end with
    // "Cerchio" at 111 and leave 112 free.
    EXPECT_EQ(_infoArray->Next(), 112); // 111 registrations
    EXPECT_EQ(_infoArray->IndexOf("Tempo"), 99);
    EXPECT_EQ(_infoArray->IndexOf("Cerchio"), 111);
    EXPECT_NE(PointerHooks::Slot(PointerHook::RingLink), nullptr);

    EXPECT_EQ(GetPrefGeneralPaletteX(), 123);
    EXPECT_EQ(frame->Palette(CMainFrame::kGeneral)->pos(), QPoint(123, 77));
    EXPECT_EQ(gRecentFilesPresent, 1);
    EXPECT_EQ(app->RecentFiles().Count(), 1);

    ASSERT_EQ(app->DocumentTemplates().size(), 1u);
    EXPECT_EQ(app->m_pDocTemplate->ResourceId(), 129);
    EXPECT_EQ(app->GetMainFrame(), frame);
    EXPECT_EQ(frame->CurrentMenuId(), 128);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    // Maximised, the frame's client area is no larger than the screen's free area.
    const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
    // boundedTo takes the smaller width and the smaller height, so the result equals the frame's
    // size only when neither exceeds the free area. A 1000x700 frame on a 1280x680 area would give
    // 1000x680 and fail.
    EXPECT_EQ(frame->size().boundedTo(free), frame->size());
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        EXPECT_FALSE(frame->Palette(index)->isVisible()) << CMainFrame::PaletteTitle(index);
    ASSERT_NE(gSplashWindow, nullptr);
    EXPECT_TRUE(gSplashWindow->isVisible());
}

TEST_F(ShellFixture, ClosingSavesThePalettePositionsAndThePreferences) {
    frame->Palette(CMainFrame::kNotes)->move(210, 160);
    SetPrefSlantedBeams(1);
    EXPECT_TRUE(frame->close());

    // Wipes the values in memory, so what is read below comes from what closing the frame saved.
    SetProgramSettingsDefaults();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(GetPrefNotePaletteX(), 210);
    EXPECT_EQ(GetPrefNotePaletteY(), 160);
    EXPECT_EQ(GetPrefSlantedBeams(), 1);
    EXPECT_EQ(GetPrefGeneralPaletteX(), 564); // never shown: stays where it was placed
}

TEST_F(ShellFixture, ClosingIsRefusedWhilePlayingAndEndsARecordingFirst) {
    gPlaying = true;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // Playing refuses the close, so it has to be off before the recording case. Recording does not
    // refuse: the close goes through and clears the flag itself.
    gPlaying = false;
    gRecording = true;
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(gRecording);
}

TEST_F(ShellFixture, QuitClosesTheMainFrame) {
    EXPECT_TRUE(app->ExecuteCommand(kCmdAppExit));
    EXPECT_FALSE(frame->isVisible());
}

TEST(CommandLineTest, TheCommandLineNamesNothingAFileOrAFileToPrint) {
    using C = CommandLineInfo::ShellCommand;
    // An option that is not recognised is passed over and leaves the plain start with a new
    // document; after "-p" the next argument becomes the file name.
    const struct {
        QStringList arguments;
        C command;
        const char* file;
    } cases[] = {
        {{}, C::FileNew, ""},
        {{"score.zun"}, C::FileOpen, "score.zun"},
        {{"-p", "score.zun"}, C::FilePrint, "score.zun"},
        {{"-unknown"}, C::FileNew, ""},
    };
    for (const auto& c : cases) {
        const CommandLineInfo info = CommandLineInfo::Parse(c.arguments);
        EXPECT_EQ(info.command, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.fileName.toStdString(), c.file);
    }
}

namespace {
// Leaves the application constructed but not started. SetUp replaces the base version without
// calling it, so the flags, the default settings and the message responder are prepared here.
class FileOnCommandLineTest : public ShellFixture {
protected:
    void SetUp() override {
        ResetFlags();
        SetProgramSettingsDefaults();
        // Answers each message with Ok in place of a user, so a start that reports an error runs
        // on, and keeps the text for the test to compare.
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return ui::MessageResult::Ok;
        });
        app = std::make_unique<CZunaWinApp>();
    }
};
} // namespace

TEST_F(FileOnCommandLineTest, AFileThatCannotBeOpenedIsNamedAndTheProgramGoesOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString damaged = folder.filePath("damaged.zun");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a score");
    file.close();
    const struct {
        QString path;
        std::string message;
    } cases[] = {{folder.filePath("absent.zun"), "Fichier introuvable"},
                 {damaged, "Fichier non valide\nCe n'est pas un document Zuna."}};
    // The first pass replaces the unstarted application made by SetUp; the next finds the pointer
    // already empty.
    for (const auto& c : cases) {
        messages.clear();
        app = std::make_unique<CZunaWinApp>();
        EXPECT_TRUE(app->InitInstance({c.path}));
        const std::string named = QDir::toNativeSeparators(c.path).toStdString();
        // Comparing the whole list also proves that exactly one message appeared, with the path on
        // a line of its own after the reason.
        EXPECT_EQ(messages, std::vector<std::string>{c.message + "\n" + named});
        ASSERT_NE(app->m_pMainFrame, nullptr);
        EXPECT_TRUE(app->m_pMainFrame->isVisible());
        EXPECT_TRUE(app->m_pDocTemplate->Documents().empty());
        // The order matters: the frame closes, the application exits and is destroyed, and then
        // the deferred deletions are delivered by hand, since no event loop runs here to do it
        // before the next start.
        app->m_pMainFrame->close();
        app->ExitInstance();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FileOnCommandLineTest, PrintingFromTheCommandLinePrintsAndEndsWithItsStatus) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString score = folder.filePath("score.zun");
    ASSERT_TRUE(WriteBuilderScore(score, 2, 2, 2));
    const QString pdf = folder.filePath("score.pdf");
    // Supplies the output path without a dialog. The chooser is not tied to one application
    // object, so it serves both starts and is taken out again at the end.
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    const struct {
        QString path;
        int status;
    } cases[] = {{score, 0}, {folder.filePath("absent.zun"), 1}};
    for (const auto& c : cases) {
        app = std::make_unique<CZunaWinApp>();
        ASSERT_TRUE(app->InitInstance({"-p", c.path}));
        // InitInstance succeeds in both cases; the outcome is in the status, 0 for the printed
        // score and 1 for the absent one. An unset status would match neither.
        EXPECT_EQ(app->CommandLineExitStatus(), std::optional<int>(c.status)) << c.path.toStdString();
        // Nothing stands over the document: the splash is gone.
        EXPECT_EQ(gSplashWindow, nullptr);
        // A printing run may end without a frame, hence the check.
        if (app->m_pMainFrame) app->m_pMainFrame->close();
        app->ExitInstance();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The size is 0 for a missing file as well as for an empty one, so this covers both.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    CZunaWinView::SetPrintPathChooser(nullptr);
}

namespace {
// Watches the start-up's windows: when the splash first shows, whether the
// main frame stood by then and whether the splash had its picture; whether
// the splash was painted before the frame was shown, and again after the
// frame's first paint.
class SplashWatch : public QObject {
public:
    bool shown = false;
    bool frameUp = false;
    bool picture = false;
    bool framePainted = false;
    bool splashPaintedBeforeTheFrame = false;
    bool splashPaintedOverThePaintedFrame = false;

protected:
    // Installed on the application object, this sees events before their receivers do, and it
    // returns false throughout so that they are still delivered. The paint flags only ever go from
    // false to true, whereas the state at the splash's first show is recorded once and later shows
    // are ignored.
    bool eventFilter(QObject* watched, QEvent* event) override {
        CZunaWinApp* app = CZunaWinApp::Instance();
        const bool frameVisible = app && app->m_pMainFrame && app->m_pMainFrame->isVisible();
        if (event->type() == QEvent::Paint && app && watched == app->m_pMainFrame.data()) framePainted = true;
        auto* splash = qobject_cast<DSplash*>(watched);
        if (!splash) return false;
        if (event->type() == QEvent::Paint) {
            splashPaintedBeforeTheFrame = splashPaintedBeforeTheFrame || !frameVisible;
            // Counts only a splash paint that comes after a paint event of the frame; one that
            // comes while the frame is visible but unpainted sets neither flag.
            splashPaintedOverThePaintedFrame = splashPaintedOverThePaintedFrame || framePainted;
        }
        if (event->type() != QEvent::Show || shown) return false;
        shown = true;
        frameUp = frameVisible;
        for (const QLabel* label : splash->findChildren<QLabel*>())
            picture = picture || !label->pixmap().isNull();
        return false;
    }
};
} // namespace

// The splash shows, with its picture and painted, before the frame is built:
// on a slow machine the start-up takes seconds, and the screen is not left
// empty meanwhile.
TEST_F(FileOnCommandLineTest, TheSplashShowsPaintedWithItsPictureBeforeTheFrameIsBuilt) {
    SplashWatch watch;
    // Installed before InitInstance because the splash is first shown during that call.
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(app->InitInstance({}));
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown);
    EXPECT_FALSE(watch.frameUp);
    EXPECT_TRUE(watch.picture);
    EXPECT_TRUE(watch.splashPaintedBeforeTheFrame);
}

// The splash stands painted, over a painted frame, before the start-up hands
// over to the event loop: a window left for the loop to paint would stand
// black while the loop paints the frame and the score first.
TEST_F(FileOnCommandLineTest, TheSplashIsPaintedOverAPaintedFrameBeforeTheEventLoopRuns) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString score = folder.filePath("minuet.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), score));
    SplashWatch watch;
    qApp->installEventFilter(&watch);
    // No events are processed between this call and the checks, so the paints recorded by the
    // watch took place inside InitInstance.
    ASSERT_TRUE(app->InitInstance({score}));
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.splashPaintedOverThePaintedFrame);
    ASSERT_NE(gSplashWindow, nullptr);
    EXPECT_TRUE(gSplashWindow->isVisible());
}

TEST_F(FileOnCommandLineTest, TheSplashGoesByItselfOnceTheFrameIsUp) {
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_NE(gSplashWindow, nullptr);
    QElapsedTimer clock;
    clock.start();
    // Runs the events in slices of at most 50 ms until the splash pointer becomes null. The time
    // limit turns a splash that never goes into a failed expectation instead of an endless loop.
    while (gSplashWindow && clock.elapsed() < std::chrono::milliseconds(kHangBound).count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(gSplashWindow, nullptr);
}

TEST_F(ShellFixture, TheFrameworksOwnDialogsSpeakFrench) {
    // Texts of the standard dialogs' buttons and of the file dialog.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    // translate returns the source text when it finds no translation, so any difference shows that
    // one is loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}
