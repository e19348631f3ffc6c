// A closed score window stops being the current one at once, by every route
// that closes it, though its frame is deleted only when control returns to
// the event loop: a command run before then, "Tempo" with its modal dialog
// among them, never reaches the closed window or the score it showed (the
// dialog, a child of that window, would go with the frame's deletion in
// the dialog's own event loop).
#include "SweptSession.h"

#include "resources/CommandIds.h"

#include <QPointer>

#include <functional>

namespace {

// How a window is closed: the frame's own close, the "Fermer" command, the close box.
enum class CloseRoute { kFrame, kCommand, kCloseBox };

struct CloseCase {
    CloseRoute route;
    bool lastWindow;
    const char* name;
};

const CloseCase kCases[] = {
    {CloseRoute::kFrame, true, "the frame's close, last window"},
    {CloseRoute::kCommand, true, "Fermer, last window"},
    {CloseRoute::kCloseBox, true, "the close box, last window"},
    {CloseRoute::kFrame, false, "the frame's close, another window open"},
    {CloseRoute::kCommand, false, "Fermer, another window open"},
    {CloseRoute::kCloseBox, false, "the close box, another window open"},
};

class ClosedScoreWindowTest : public SweptSession {
protected:
    void Close(CZunaWinView* view, CloseRoute route) {
        switch (route) {
        case CloseRoute::kFrame:
            Step([view] { view->Frame()->CloseFrame(); });
            break;
        case CloseRoute::kCommand:
            Step([this] { RunCommand(kCmdFileClose); });
            break;
        case CloseRoute::kCloseBox:
            Step([view] { view->Frame()->close(); });
            break;
        }
    }
};

TEST_F(ClosedScoreWindowTest, AClosedWindowIsNoLongerCurrentAndNoDialogRunsForIt) {
    const QStringList examples = Examples();
    for (const CloseCase& test : kCases) {
        SCOPED_TRACE(test.name);
        CZunaWinView* other = test.lastWindow ? nullptr : OpenCopy(examples[0]);
        CZunaWinView* closing = OpenCopy(examples[1]);
        ASSERT_TRUE(closing);
        Activate(closing);
        ASSERT_EQ(CurrentView(), closing);
        const QPointer<CZunaWinView> closed = closing;
        answers = Answers::Cancel;
        Close(closing, test.route);
        EXPECT_EQ(OpenViews().size(), test.lastWindow ? 0u : 1u);
        EXPECT_TRUE(closed.isNull() || CurrentView() != closed.data());
        EXPECT_EQ(CurrentView(), other);
        // "Tempo", run before the frame is deleted, opens its dialog for the
        // other window or, with none left, does not run.
        if (app->EvaluateCommand(kCmdTempo).enabled) Step([this] { RunCommand(kCmdTempo); });
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        for (CZunaWinView* view : OpenViews())
            view->Frame()->DestroyFrame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
