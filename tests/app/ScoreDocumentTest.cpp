#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/InsertionCaret.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <sys/stat.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started shell with a piano score of three pages written to a file.
class ScoreDocumentTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        scorePath = folder.filePath("piano.zun");
        ASSERT_TRUE(WriteBuilderScore(scorePath, 3, 2, 4));
    }
    CZunaWinDoc* Open(const QString& path) { return static_cast<CZunaWinDoc*>(app->OpenDocument(path)); }
    static CZunaWinView* ViewOf(CZunaWinDoc* document) { return document ? document->ScoreView() : nullptr; }
    static int InkInRow(const QImage& image, int y, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    }

    // The view of the opened score at 100 %, 700 by 500 pixels, at the top of the page, drawn.
    CZunaWinView* OpenShown() {
        CZunaWinView* view = ViewOf(Open(scorePath));
        if (!view) return nullptr;
        view->resize(700, 500);
        view->ApplyZoomChoice(4); // "100": 105 percent
        view->UpdateNow();
        return view;
    }
    static void Wheel(CZunaWinView* view, int notches) {
        const QPointF at(100, 100);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    // The device pixel of a page point at the view's zoom and scroll.
    static QPoint DevicePoint(CZunaWinView* view, int32_t h, int32_t v) {
        view->GetPort()->ScaleToDevice(h);
        view->GetPort()->ScaleToDevice(v);
        return QPoint(h - view->HorizontalPosition() * view->HorizontalStep(),
                      v - view->VerticalPosition() * view->VerticalStep());
    }

    QTemporaryDir folder;
    QString scorePath;
};

} // namespace

TEST_F(ScoreDocumentTest, OpeningShowsTheFirstPageWithItsStaffLines) {
    CZunaWinDoc* document = Open(scorePath);
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(WindowZuna::instance, view);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(view->CanUndo());
    view->resize(700, 900);
    view->GetPort()->_zoomRatio = 100;
    view->SetScrollState(0, 0);
    view->GetPort()->SetDeviceOffset(0, 0);
    view->ApplyZoomChoice(4); // "100": 105 percent
    view->UpdateNow();
    const QImage& image = view->GetSurface().Image();
    ASSERT_GT(image.height(), 60);
    for (int line = 0; line < 5; ++line) {
        int32_t y = ScoreBuilder::kMargin + ScoreBuilder::kViolinTop + line * ScoreBuilder::kLineSpace;
        view->GetPort()->ScaleToDevice(y);
        EXPECT_GT(std::max(InkInRow(image, y, 60, 260), InkInRow(image, y + 1, 60, 260)), 150) << line;
    }
}

TEST_F(ScoreDocumentTest, SavingAnOpenedDocumentWritesTheSameBytesAndClearsTheModifiedMark) {
    CZunaWinDoc* document = Open(scorePath);
    ASSERT_NE(document, nullptr);
    const QString copy = folder.filePath("copy.zun");
    document->SetModified(true);
    EXPECT_TRUE(document->DoSave(copy, true));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Contents(copy), Contents(scorePath));
    EXPECT_TRUE(messages.empty());
    // Saved under a new name, the window bears it.
    EXPECT_EQ(ViewOf(document)->Frame()->windowTitle(), "copy.zun");
}

// "Enregistrer sous..." with a name typed without a suffix saves the score
// under the documents' suffix, so that "Ouvrir", which lists the score files,
// shows it; a name typed with the suffix is kept as typed.
TEST_F(ScoreDocumentTest, ANameTypedWithoutTheSuffixIsSavedAsAScoreFile) {
    CZunaWinDoc* document = Open(scorePath);
    ASSERT_NE(document, nullptr);
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"etude", "etude.zun"}, {"sonate.zun", "sonate.zun"}};
    for (const auto& c : cases) {
        ui::Document::SetSavePathChooser([&](ui::Document&) { return folder.filePath(c.typed); });
        EXPECT_TRUE(RunCommand(kCmdFileSaveAs));
        ui::Document::SetSavePathChooser(nullptr);
        EXPECT_EQ(document->PathName(), folder.filePath(c.saved));
        EXPECT_EQ(ViewOf(document)->Frame()->windowTitle(), c.saved);
        EXPECT_EQ(Contents(folder.filePath(c.saved)), Contents(scorePath)) << c.typed;
    }
    // The files "Ouvrir" lists: its filter's names.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.zun"}, QDir::Files),
              (QStringList{"etude.zun", "piano.zun", "sonate.zun"}));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("etude")));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScoreDocumentTest, AFailedSaveKeepsTheOldFileAndTheModifiedMark) {
    CZunaWinDoc* document = Open(scorePath);
    ASSERT_NE(document, nullptr);
    const QByteArray before = Contents(scorePath);
    document->SetModified(true);
    EXPECT_FALSE(document->DoSave(folder.filePath("missing/folder/piano.zun"), true));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->PathName(), scorePath);
    EXPECT_EQ(Contents(scorePath), before);
    EXPECT_EQ(messages.size(), 1u);
    // "Yes" to the question answers what the save did: it failed, the document stays open.
    ui::UserMessage::SetResponder([](const ui::UserMessage::Request&) { return ui::MessageResult::Yes; });
    document->SetPathName(folder.filePath("missing/piano.zun"));
    EXPECT_FALSE(document->SaveModified());
}

// A score file marked read-only opens, but "Enregistrer" does not replace it:
// the save says so, the file is the same file with the same bytes and the
// score stays marked changed; "Enregistrer sous..." under another name saves it.
TEST_F(ScoreDocumentTest, AReadOnlyFileIsNotReplacedBySave) {
    ASSERT_TRUE(QFile::setPermissions(scorePath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bytes = Contents(scorePath);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(scorePath).constData(), &before), 0);
    CZunaWinDoc* document = Open(scorePath);
    ASSERT_NE(document, nullptr);
    document->SetModified(true);
    EXPECT_TRUE(RunCommand(kCmdFileSave));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(scorePath).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Contents(scorePath), bytes);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(messages,
              std::vector<std::string>{"Impossible d'enregistrer « " + scorePath.toStdString() + " »."});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"piano.zun"});
    const QString copy = folder.filePath("copie.zun");
    ui::Document::SetSavePathChooser([&](ui::Document&) { return copy; });
    EXPECT_TRUE(RunCommand(kCmdFileSaveAs));
    ui::Document::SetSavePathChooser(nullptr);
    EXPECT_EQ(Contents(copy), bytes);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ScoreDocumentTest, FilesThatAreMissingOrNoDocumentsOpenNothing) {
    // Files that are no document, a document cut short after its header, one
    // cut inside its header and one whose header was damaged.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"text.zun", "not a score at all", "Ce n'est pas un document Zuna."},
        {"empty.zun", "", "Le fichier est vide."},
        {"cut.zun", QByteArray("ZUNA_WIN_1.0", 12) + QByteArray(8, '\0') + QByteArray(6, '\x7f'),
         "Le document est endommagé."},
        {"cut-header.zun", QByteArray("ZUNA_WI", 7), "Le document est endommagé."},
        {"damaged-header.zun", QByteArray("ZUNA_W#N_1.0", 12) + QByteArray(40, '\0'),
         "Le document est endommagé."},
        // A saved score cut short, and one cut inside its header.
        {"cut-score.zun", Contents(scorePath).chopped(3), "Le document est endommagé."},
        {"cut-score-header.zun", Contents(scorePath).left(9), "Le document est endommagé."},
    };
    std::vector<std::string> expected;
    EXPECT_EQ(Open(folder.filePath("absent.zun")), nullptr);
    // Each message names its file on a line of its own, after the reason.
    expected.push_back("Fichier introuvable\n" +
                       QDir::toNativeSeparators(folder.filePath("absent.zun")).toStdString());
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(Open(path), nullptr) << c.name;
        expected.push_back("Fichier non valide\n" + std::string(c.reason) + "\n" + path.toStdString());
    }
    EXPECT_EQ(messages, expected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowZuna::instance, nullptr);
    EXPECT_TRUE(app->m_pDocTemplate->Documents().empty());
}

TEST_F(ScoreDocumentTest, WithADocumentOpenItsCommandsComeAlive) {
    ASSERT_NE(Open(scorePath), nullptr);
    for (int command :
         {kCmdFileSave,         kCmdFileSaveAs, kCmdZoom50,         kCmdZoom100,     kCmdZoomFitPage,
          kCmdZoomFitWidth,     kCmdRedraw,     kCmdFilePrintSetup, kCmdFilePrint,   kCmdFilePrintDirect,
          kCmdFilePrintPreview, kCmdZoomIn,     kCmdViewMargins,    kCmdCursorArrow, kCmdGoToPage,
          kCmdToolQuarterNote,  kCmdEditCopy,   kCmdEditCut,        kCmdPageLayout,  kCmdMixer})
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
    // Nothing to undo yet.
    for (int command : {kCmdEditUndo, kCmdEditRedo})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
}

TEST_F(ScoreDocumentTest, ARefusedFileLeavesTheOpenScoreCurrentWithAllItsCommands) {
    CZunaWinView* view = ViewOf(Open(scorePath));
    ASSERT_NE(view, nullptr);
    const int commands[] = {kCmdFileClose,       kCmdFileSave,   kCmdFileSaveAs,   kCmdFilePrint,
                            kCmdFilePrintDirect, kCmdPageLayout, kCmdPaletteNotes, kCmdToolQuarterNote,
                            kCmdEditCopy,        kCmdRedraw,     kCmdCursorEraser};
    std::vector<bool> before;
    for (int command : commands)
        before.push_back(app->EvaluateCommand(command).enabled);
    const QString damaged = folder.filePath("damaged.zun");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a score at all");
    file.close();
    EXPECT_EQ(Open(damaged), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowZuna::instance, view);
    EXPECT_EQ(MemoryManager::Instance()->CurrentPoolOrNull(), view->GetPool());
    for (size_t i = 0; i < std::size(commands); ++i)
        EXPECT_EQ(app->EvaluateCommand(commands[i]).enabled, before[i]) << commands[i];
    EXPECT_TRUE(before[0]);
}

TEST_F(ScoreDocumentTest, TheIdlePassBlinksTheCaretOfTheCurrentWindowAtTheBlinkInterval) {
    int64_t now = 0;
    InsertionCaret::SetClock([&now] { return now; });
    const int32_t interval = InsertionCaret::BlinkInterval();
    ASSERT_GT(interval, 0);
    CZunaWinView* view = ViewOf(Open(scorePath));
    ASSERT_NE(view, nullptr);
    view->UpdateNow();
    view->BorrowDeviceContext();
    int32_t h = 1000, v = ScoreBuilder::kMargin + 200;
    view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(), h, v);
    view->GetCaret()->Enable();
    view->ReturnDeviceContext();
    // However many passes run in between, the caret toggles when the interval has passed.
    now = 1;
    for (int pass = 0; pass < 100; ++pass)
        app->OnIdle(pass);
    EXPECT_FALSE(view->GetCaret()->IsDrawn());
    now += interval;
    app->OnIdle(0);
    EXPECT_TRUE(view->GetCaret()->IsDrawn());
    now += interval - 1;
    app->OnIdle(0);
    EXPECT_TRUE(view->GetCaret()->IsDrawn());
    now += 1;
    app->OnIdle(0);
    EXPECT_FALSE(view->GetCaret()->IsDrawn());
    EXPECT_EQ(view->GetPort()->GetHDC(), nullptr); // the device context went back
    InsertionCaret::SetClock({});
}

TEST_F(ScoreDocumentTest, TheCaretBlinksAtTheDesktopsCursorRate) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    EXPECT_EQ(InsertionCaret::BlinkInterval(), flashTime / 2);
    hints->setCursorFlashTime(1600); // the desktop's setting changes while the program runs
    EXPECT_EQ(InsertionCaret::BlinkInterval(), 800);
    hints->setCursorFlashTime(flashTime);
}

TEST_F(ScoreDocumentTest, AClickOnAStaffShowsTheCaretThereAtOnce) {
    CZunaWinView* view = OpenShown();
    ASSERT_NE(view, nullptr);
    // The focus changes of opening settle first: the arrow's click polls the
    // input, which delivers them, and losing the focus hides the caret.
    QCoreApplication::processEvents();
    const QImage before = view->GetSurface().Image().copy();
    // The middle line of the violin staff, a third into the system.
    const QPoint at =
        DevicePoint(view, ScoreBuilder::kLeftMargin + ScoreBuilder::kSystemWidth / 3,
                    ScoreBuilder::kMargin + ScoreBuilder::kViolinTop + 2 * ScoreBuilder::kLineSpace);
    // With the arrow, as the user clicks: the press waits for its release
    // (posted first, so that the press's own polling of the input finds it),
    // whatever mode the tests before left on.
    DefaultToolbar::SetCursorMode(DefaultToolbar::kArrowMode);
    QCoreApplication::postEvent(view->viewport(),
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at),
                                                view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->GetCaret()->IsDrawn());
    const QImage& after = view->GetSurface().Image();
    int changed = 0, nearClick = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                nearClick += std::abs(x - at.x()) <= 2 && std::abs(y - at.y()) <= 40;
            }
    EXPECT_GT(changed, 20); // a line through the staff
    EXPECT_EQ(nearClick, changed);
    // Hiding it leaves the page as it was.
    view->HideCaret();
    EXPECT_EQ(view->GetSurface().Image(), before);
}

TEST_F(ScoreDocumentTest, WheelScrollingShowsWhatAFullRedrawShows) {
    CZunaWinView* view = OpenShown();
    ASSERT_NE(view, nullptr);
    // One after another from the top of the page, each compared with a full redraw at its place.
    const struct { int down, up; } cases[] = {{1, 1}, {2, 1}, {1, 0}, {0, 2}};
    for (const auto& c : cases) {
        Wheel(view, -c.down);
        Wheel(view, c.up);
        view->UpdateNow();
        const QImage scrolled = view->GetSurface().Image().copy();
        app->ExecuteCommand(kCmdRedraw);
        view->UpdateNow();
        EXPECT_EQ(scrolled, view->GetSurface().Image()) << c.down << " down, " << c.up << " up";
    }
}

TEST_F(ScoreDocumentTest, NewScoreWindowsCascadeWhollyInsideTheClientArea) {
    std::vector<QPoint> places;
    // Twelve files, as each file opens in one window.
    for (int i = 0; i < 12; ++i) {
        const QString copy = folder.filePath(QStringLiteral("piano%1.zun").arg(i));
        ASSERT_TRUE(QFile::copy(scorePath, copy)) << i;
        CZunaWinView* view = ViewOf(Open(copy));
        ASSERT_NE(view, nullptr);
        QWidget* window = view->Frame();
        const QRect area = window->parentWidget()->rect();
        EXPECT_TRUE(area.contains(window->geometry())) << i;
        places.push_back(window->pos());
    }
    EXPECT_NE(places[0], places[1]);
    EXPECT_EQ(places[1] - places[0], places[2] - places[1]);
}

TEST_F(ScoreDocumentTest, OpeningAFileThatIsOpenBringsItsWindowForwardAndOpensNoOther) {
    CZunaWinDoc* score = Open(scorePath);
    ASSERT_NE(score, nullptr);
    const QString otherPath = folder.filePath("other.zun");
    ASSERT_TRUE(QFile::copy(scorePath, otherPath));
    ASSERT_TRUE(QDir(folder.path()).mkdir("parts"));
    const QString link = folder.filePath("parts/link.zun");
    ASSERT_TRUE(QFile::link(scorePath, link));
    CZunaWinDoc* other = Open(otherPath);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, score);
    ui::DocumentTemplate& documents = *app->m_pDocTemplate;
    // The same file by its own name, through a roundabout folder and through a link.
    const QString spellings[] = {scorePath, folder.filePath("parts/../piano.zun"), link};
    for (const QString& spelling : spellings) {
        frame->ActivateChild(ViewOf(other)->Frame());
        ASSERT_EQ(WindowZuna::instance, ViewOf(other));
        CZunaWinApp::SetOpenPathChooser([&] { return spelling; });
        EXPECT_TRUE(RunCommand(kCmdFileOpen)); // File > "Ouvrir..."
        CZunaWinApp::SetOpenPathChooser({});
        EXPECT_EQ(documents.Documents().size(), 2u) << spelling.toStdString();
        EXPECT_EQ(WindowZuna::instance, ViewOf(score)) << spelling.toStdString();
        EXPECT_EQ(frame->MdiArea()->activeSubWindow(), ViewOf(score)->Frame()) << spelling.toStdString();
    }
    // The recent-file list's newest entry is now the score: choosing it from the other window does the same.
    frame->ActivateChild(ViewOf(other)->Frame());
    ASSERT_EQ(app->RecentFiles().Path(0), scorePath.toStdString());
    EXPECT_TRUE(RunCommand(kCmdRecentFileFirst));
    EXPECT_EQ(documents.Documents().size(), 2u);
    EXPECT_EQ(WindowZuna::instance, ViewOf(score));
    EXPECT_TRUE(messages.empty());
}

// "Enregistrer sous..." onto the file of a score open in another window,
// however the name is spelled, is refused with a message: neither score nor
// the file changes. Onto its own file it saves.
TEST_F(ScoreDocumentTest, SavingAsTheFileOfAnotherOpenScoreIsRefused) {
    CZunaWinDoc* score = Open(scorePath);
    ASSERT_NE(score, nullptr);
    const QString otherPath = folder.filePath("other.zun");
    ASSERT_TRUE(QFile::copy(scorePath, otherPath));
    ASSERT_TRUE(QDir(folder.path()).mkdir("parts"));
    const QString link = folder.filePath("parts/link.zun");
    ASSERT_TRUE(QFile::link(scorePath, link));
    CZunaWinDoc* other = Open(otherPath);
    ASSERT_NE(other, nullptr);
    other->SetModified(true);
    const QByteArray bytes = Contents(scorePath);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(scorePath).constData(), &before), 0);
    const QString spellings[] = {scorePath, folder.filePath("parts/../piano.zun"), link,
                                 folder.filePath("piano")};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        messages.clear();
        frame->ActivateChild(ViewOf(other)->Frame());
        ui::Document::SetSavePathChooser([&](ui::Document&) { return spelling; });
        EXPECT_TRUE(RunCommand(kCmdFileSaveAs));
        ui::Document::SetSavePathChooser(nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages.front().find("ouvert dans une autre fenêtre"), std::string::npos)
            << messages.front();
        EXPECT_EQ(other->PathName(), otherPath);
        EXPECT_EQ(ViewOf(other)->Frame()->windowTitle(), "other.zun");
        EXPECT_TRUE(other->IsModified());
        EXPECT_EQ(score->PathName(), scorePath);
        EXPECT_FALSE(score->IsModified());
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(scorePath).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(Contents(scorePath), bytes);
    }
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), 2u);
    // Its own file it may save as.
    messages.clear();
    ui::Document::SetSavePathChooser([&](ui::Document&) { return otherPath; });
    EXPECT_TRUE(RunCommand(kCmdFileSaveAs));
    ui::Document::SetSavePathChooser(nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(other->IsModified());
    EXPECT_EQ(other->PathName(), otherPath);
}

TEST_F(ScoreDocumentTest, ScrollingToTheEndsShowsThePageFramesFarEdges) {
    CZunaWinView* view = ViewOf(Open(scorePath));
    ASSERT_NE(view, nullptr);
    const struct {
        int16_t choice;
        QSize size;
    } cases[] = {{4, {700, 500}}, {4, {500, 700}}, {7, {700, 500}}, {7, {900, 900}}, {2, {300, 200}}};
    for (const auto& c : cases) {
        view->resize(c.size);
        view->ApplyZoomChoice(c.choice);
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
            view->OnScroll(orientation, ui::ScrollCode::ThumbTrack, 32000);
        view->UpdateNow();
        // The frame's right and bottom edges end at the page's width and height.
        const QPoint corner = DevicePoint(view, Document::_pageWidth, Document::_pageHeight);
        const QImage& image = view->GetSurface().Image();
        auto redNear = [&](int x, int y) {
            for (int d = -4; d <= 0; ++d)
                if (image.valid(x + d, y) && image.pixel(x + d, y) == qRgb(255, 0, 0)) return true;
            return false;
        };
        auto redAbove = [&](int x, int y) {
            for (int d = -4; d <= 0; ++d)
                if (image.valid(x, y + d) && image.pixel(x, y + d) == qRgb(255, 0, 0)) return true;
            return false;
        };
        EXPECT_TRUE(redNear(corner.x(), image.height() / 2)) << c.choice << " right edge " << corner.x();
        EXPECT_TRUE(redAbove(image.width() / 4, corner.y())) << c.choice << " bottom edge " << corner.y();
    }
}

TEST_F(ScoreDocumentTest, ADocumentCarriesNoAddressOfTheWritingProcess) {
    CZunaWinView* view = ViewOf(Open(scorePath));
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    // The opened objects' first words are their virtual-table words, restored
    // by the reader; the fonts' run-time fonts are shared by face within the
    // process, so the writer held the same addresses.
    std::vector<QByteArray> words = {QByteArray(reinterpret_cast<const char*>(document), 4),
                                     QByteArray(reinterpret_cast<const char*>(view->GetPage()), 4)};
    for (ZunaFont* font : Children<DocumentFontRel>(document)) {
        const WFont* address = font->RunTimeFont();
        words.emplace_back(reinterpret_cast<const char*>(&address), 4);
    }
    ASSERT_GT(words.size(), 2u);
    const QByteArray saved = Contents(scorePath);
    ASSERT_FALSE(saved.isEmpty());
    for (const QByteArray& word : words) {
        ASSERT_NE(word, QByteArray(4, '\0'));
        EXPECT_FALSE(saved.contains(word));
    }
}
