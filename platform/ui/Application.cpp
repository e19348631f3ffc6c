/*
 * Builds the command chain for the router, schedules idle passes and sets the tooltip rule on
 * windows. The event filter on qApp marks other work; when the event loop is about to block,
 * LoopAboutToBlock starts a single-shot timer, and its timeout runs RunIdlePass, which calls
 * OnIdle and then updates the main frame's commands. A modal state holds the passes back.
 */
#include "platform/ui/Application.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>

namespace ui {

namespace {
Application* gApplication = nullptr;
// A count, not a flag, since modal runs can nest; the state lasts until the outermost one leaves.
int gModalDepth = 0;
} // namespace

Application::Application() : _router([this] { return CommandChain(); }) {
    gApplication = this;
    _idleTimer.setSingleShot(true);
    connect(&_idleTimer, &QTimer::timeout, this, &Application::RunIdlePass);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Application::LoopAboutToBlock);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            ShowToolTipsWhileActive(window);
    });
}

Application::~Application() {
    qApp->removeEventFilter(this);
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::Instance() {
    return gApplication;
}

bool Application::OnIdle(int) {
    return false;
}

DocumentTemplate* Application::AddDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate) {
    _templates.push_back(std::move(documentTemplate));
    return _templates.back().get();
}

std::vector<CommandTarget*> Application::CommandChain() {
    // Nearest target first, as the router takes the first match. Without an active child only the
    // main frame and this object remain.
    std::vector<CommandTarget*> chain;
    ChildFrame* child = _mainFrame ? _mainFrame->ActiveChild() : nullptr;
    if (child) {
        if (ScrollView* view = child->View()) {
            chain.push_back(view);
            if (Document* document = view->GetDocument()) chain.push_back(document);
        }
        chain.push_back(child);
    }
    if (_mainFrame) chain.push_back(_mainFrame);
    chain.push_back(this);
    return chain;
}

bool Application::InModalState() {
    return gModalDepth > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void Application::EnterModal() {
    ++gModalDepth;
}

void Application::LeaveModal() {
    if (gModalDepth > 0) --gModalDepth;
}

void Application::ShowToolTipsWhileActive(QWidget* window) {
    // The framework shows a tooltip only over the active window and its
    // children unless the window under the pointer always allows them.
    window->setAttribute(Qt::WA_AlwaysShowToolTips,
                         QGuiApplication::applicationState() == Qt::ApplicationActive);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    // A window shown while the program is active follows the rule at once.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) ShowToolTipsWhileActive(widget);
    }
    // Any event but the idle timer's own is work: after it, idle passes resume.
    if (!(watched == &_idleTimer && event->type() == QEvent::Timer)) _otherWork = true;
    return QObject::eventFilter(watched, event);
}

void Application::LoopAboutToBlock() {
    if (_idleTimer.isActive() || InModalState()) return;
    if (!_wantsMore && !_otherWork) return;
    // Say OnIdle returns true for counts 0 and 1 and false for 2: the passes start at once, then
    // after 10 ms and 10 ms more (the default interval). Nothing starts after that until an event
    // sets _otherWork, and the count restarts at 0. Work arriving while OnIdle still wants more
    // does not reset the count.
    if (_otherWork && !_wantsMore) _idleCount = 0;
    _idleTimer.start(_wantsMore && _passes > 0 ? _idleInterval : 0);
}

void Application::RunIdlePass() {
    // The timer may have started before the modal state began. The flags stay untouched, so a pass
    // can follow once it ends.
    if (InModalState()) return;
    // Cleared before the work, so an event delivered during OnIdle counts as new work.
    _otherWork = false;
    ++_passes;
    _wantsMore = OnIdle(_idleCount++);
    if (_mainFrame) _mainFrame->UpdateCommandUi();
}

} // namespace ui
