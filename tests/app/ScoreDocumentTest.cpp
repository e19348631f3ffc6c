#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/InsertionCaret.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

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

TEST_F(ScoreDocumentTest, FilesThatAreMissingOrNoDocumentsOpenNothing) {
    const QString text = folder.filePath("text.zun");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a score at all");
    file.close();
    EXPECT_EQ(Open(folder.filePath("absent.zun")), nullptr);
    EXPECT_EQ(Open(text), nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"Fichier introuvable", "Fichier non valide"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowZuna::instance, nullptr);
    EXPECT_TRUE(app->m_pDocTemplate->Documents().empty());
}

TEST_F(ScoreDocumentTest, WithADocumentOpenItsCommandsComeAlive) {
    ASSERT_NE(Open(scorePath), nullptr);
    for (int command :
         {kCmdFileSave, kCmdFileSaveAs, kCmdZoom50, kCmdZoom100, kCmdZoomFitPage, kCmdZoomFitWidth,
          kCmdRedraw, kCmdFilePrintSetup, kCmdFilePrint, kCmdFilePrintDirect, kCmdFilePrintPreview,
          kCmdZoomIn, kCmdViewMargins, kCmdCursorArrow, kCmdGoToPage, kCmdToolQuarterNote})
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
    // Nothing to undo yet; the commands of later subsystems still wait.
    for (int command : {kCmdEditUndo, kCmdEditRedo, kCmdEditCut, kCmdShowHideRests, kCmdPageLayout})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
}

TEST_F(ScoreDocumentTest, TheIdlePassBlinksTheCaretOfTheCurrentWindow) {
    CZunaWinView* view = ViewOf(Open(scorePath));
    ASSERT_NE(view, nullptr);
    view->UpdateNow();
    view->BorrowDeviceContext();
    int32_t h = 1000, v = ScoreBuilder::kMargin + 200;
    view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(), h, v);
    view->GetCaret()->Enable();
    view->ReturnDeviceContext();
    for (int pass = 0; pass < InsertionCaret::kBlinkThreshold; ++pass)
        app->OnIdle(pass);
    EXPECT_FALSE(view->GetCaret()->IsDrawn());
    app->OnIdle(0);
    EXPECT_TRUE(view->GetCaret()->IsDrawn());
    EXPECT_EQ(view->GetPort()->GetHDC(), nullptr); // the device context went back
}
