/*
 * Tests how the main frame directs commands, menus, keys and window activation. Most tests open
 * documents through the fixture's template, which makes a child frame and view for each, and then
 * drive the frame by triggering menu actions or sending key events. Handlers and update rules
 * capture local variables, which the tests change or inspect to see what ran. No real menu is
 * opened: the signal that precedes its opening is emitted by hand.
 */
#include "FrameworkFixture.h"

#include "resources/CommandIds.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>

#include <string>

using MainFrameTest = FrameworkFixture;

namespace {
// A view that counts the activation changes it is told of.
class ActivationCountingView : public RecordingView {
public:
    // The count is kept by reference outside the view, so it can still be read after the view has
    // been destroyed together with its frame.
    explicit ActivationCountingView(int& changes) : _changes(changes) {}
    void OnActivateView(bool, ScrollView*, ScrollView*) override { ++_changes; }

private:
    int& _changes;
};
} // namespace

TEST_F(MainFrameTest, CommandsRouteFromViewToApplication) {
    Document* document = documentTemplate->OpenDocumentFile(QString());
    ASSERT_NE(document, nullptr);
    ChildFrame* child = frame->ActiveChild();
    ASSERT_NE(child, nullptr);
    ScrollView* view = child->View();
    // This is the order in which targets are asked: the innermost first, the application last.
    EXPECT_EQ(app->CommandChain(), (std::vector<CommandTarget*>{view, document, child, frame, app.get()}));

    std::vector<std::string> ran;
    app->OnCommand(600, [&ran] { ran.push_back("application"); });
    frame->OnCommand(600, [&ran] { ran.push_back("main frame"); });
    document->OnCommand(600, [&ran] { ran.push_back("document"); });
    // Three targets handle 600, registered here from the outermost inwards. The view comes first
    // in the chain but has no handler, so the document's runs, and the search stops there without
    // reaching the main frame or the application.
    EXPECT_TRUE(app->ExecuteCommand(600));
    EXPECT_EQ(ran, std::vector<std::string>{"document"});
}

TEST_F(MainFrameTest, TheDocumentMenuShowsWhileAFrameIsOpen) {
    EXPECT_EQ(frame->CurrentMenuId(), 128);
    // This command is found only while the document menu is in place, so the lookup shows that the
    // menu itself was exchanged and not just its id.
    EXPECT_EQ(frame->FindMenuAction(kCmdHideHandles), nullptr);
    Document* document = documentTemplate->OpenDocumentFile(QString());
    EXPECT_EQ(frame->CurrentMenuId(), 129);
    ASSERT_NE(frame->FindMenuAction(kCmdHideHandles), nullptr);
    EXPECT_EQ(frame->FindMenuAction(kCmdHideHandles)->text(),
              QStringLiteral("Cacher les points de contrôle"));
    document->CloseDocument();
    EXPECT_EQ(frame->CurrentMenuId(), 128);
    EXPECT_TRUE(documentTemplate->Documents().empty());
}

TEST_F(MainFrameTest, OpeningAMenuEvaluatesItsUpdateRules) {
    bool enabled = false;
    int runs = 0;
    frame->OnCommand(kCmdFileNew, [&runs] { ++runs; });
    frame->OnUpdate(kCmdFileNew, [&enabled](CommandUpdate& update) {
        update.Enable(enabled);
        update.SetCheck(enabled);
    });
    QAction* action = frame->FindMenuAction(kCmdFileNew);
    ASSERT_NE(action, nullptr);
    auto* menu = qobject_cast<QMenu*>(action->parent());
    ASSERT_NE(menu, nullptr);

    // The rule runs when the menu is about to show, not when the flag changes. That is why the
    // signal is emitted again after the flag is set to true below.
    emit menu->aboutToShow();
    EXPECT_FALSE(action->isEnabled());
    // Qt ignores trigger() on a disabled action, so the handler must not be reached.
    action->trigger();
    EXPECT_EQ(runs, 0);

    enabled = true;
    emit menu->aboutToShow();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainFrameTest, AcceleratorsRunTheirCommandOnlyWhenEnabled) {
    bool enabled = true;
    std::vector<int> ran;
    frame->OnCommandRange(kCmdFileNew, kCmdAppExit, [&ran](int command) { ran.push_back(command); });
    frame->OnUpdate(kCmdEditCut, [&enabled](CommandUpdate& update) { update.Enable(enabled); });

    auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // The key is sent to the area inside the frame, not to the frame itself, since
        // accelerators must work wherever the focus is within the window.
        QCoreApplication::sendEvent(frame->MdiArea(), &event);
        return event.isAccepted();
    };
    press(Qt::Key_N, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::ShiftModifier);
    enabled = false;
    press(Qt::Key_X, Qt::ControlModifier);
    // Ctrl+N runs although its command has no update rule, so a command without one counts as
    // enabled. Shift+Delete runs the cut while its rule allows it; Ctrl+X comes after the flag is
    // cleared and adds nothing.
    EXPECT_EQ(ran, (std::vector<int>{kCmdFileNew, kCmdEditCut}));
}

TEST_F(MainFrameTest, TheWindowMenuListsTheOpenWindows) {
    Document* first = documentTemplate->OpenDocumentFile(QString());
    Document* second = documentTemplate->OpenDocumentFile(QString());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(frame->ActiveChild()->GetDocument(), second);
    QAction* cascade = frame->FindMenuAction(kCmdWindowCascade);
    ASSERT_NE(cascade, nullptr);
    // The entries of open windows are brought up to date when the menu is about to show, so the
    // signal has to come before the lookup of the first entry.
    emit qobject_cast<QMenu*>(cascade->parent())->aboutToShow();
    QAction* firstEntry = frame->FindMenuAction(kCmdWindowListFirst);
    ASSERT_NE(firstEntry, nullptr);
    // Only the end of the text is compared, which leaves room for a prefix before the title.
    EXPECT_TRUE(firstEntry->text().endsWith(first->Title()));
    firstEntry->trigger();
    EXPECT_EQ(frame->ActiveChild()->GetDocument(), first);
}

TEST_F(MainFrameTest, ANewChildFrameIsTitledAndTakesThreeQuartersOfTheClientArea) {
    frame->resize(1000, 800);
    frame->MdiArea()->resize(960, 700);
    documentTemplate->OpenDocumentFile(QString());
    ChildFrame* child = frame->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), child->GetDocument()->Title());
    // The viewport is measured after opening, since the area's frame or scroll bars may leave less
    // than the 960 by 700 set above. The product is taken before the division: a width of 955
    // gives 2865 / 4, so at least 716.
    const QSize area = frame->MdiArea()->viewport()->size();
    EXPECT_GE(child->width(), area.width() * 3 / 4);
    EXPECT_GE(child->height(), area.height() * 3 / 4);
}

// A visible frame hides its windows while Qt destroys it, after the frame's
// own destructor has run; the activation changes of that time must not reach
// the finished frame, which would pass them on to the views.
TEST_F(MainFrameTest, ADestroyedFrameFollowsNoMoreActivations) {
    int changes = 0;
    auto* child = new ChildFrame();
    child->SetView(new ActivationCountingView(changes));
    frame->AddChildFrame(child);
    child->show();
    frame->ActivateChild(child);
    // The one activation is the starting point; without it, a count that stays the same after the
    // deletion would prove nothing.
    ASSERT_EQ(changes, 1);
    delete frame;
    // TearDown deletes the frame too. Deleting a null pointer does nothing, whereas the old
    // pointer would be deleted twice.
    frame = nullptr;
    EXPECT_EQ(changes, 1);
}
