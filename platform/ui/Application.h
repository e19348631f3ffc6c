#pragma once

#include "platform/ui/CommandRouter.h"
#include "platform/ui/CommandTarget.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class QWidget;

namespace ui {

class DocumentTemplate;
class MainFrame;

// The application object: the last target of the command route, owner of the
// document templates, keeper of the main frame, and the source of idle passes.
// An idle pass runs when the event loop has no work left; it never runs inside
// a modal dialog, a message box or an open menu. While OnIdle asks for more,
// passes keep coming, one per idle interval; once it asks for none, the next
// pass waits until the loop has handled some other event.
// Tooltips show over every window of the program while any of its windows
// is active (a click on a floating palette leaves the main frame's tooltips
// working), and over none while another program is active.
// Needs a QApplication; one Application exists at a time.
class Application : public QObject, public CommandTarget {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static Application* Instance();

    // The application's idle work; the count grows with each pass of one idle
    // period and starts at 0 after other work. Returns true to be called again.
    virtual bool OnIdle(int count);

    void SetMainFrame(MainFrame* frame) { _mainFrame = frame; }
    MainFrame* GetMainFrame() const { return _mainFrame; }

    // Takes ownership of a template; the first one added serves File > New.
    DocumentTemplate* AddDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate);
    const std::vector<std::unique_ptr<DocumentTemplate>>& DocumentTemplates() const { return _templates; }

    // Command route: active view, its document, active child frame, main frame, application.
    std::vector<CommandTarget*> CommandChain();
    CommandRouter& Router() { return _router; }
    CommandState EvaluateCommand(int command) { return _router.Evaluate(command); }
    bool ExecuteCommand(int command) { return _router.Execute(command); }

    // Milliseconds between idle passes while OnIdle keeps asking for more.
    void SetIdleInterval(int milliseconds) { _idleInterval = milliseconds; }
    int IdlePassCount() const { return _passes; }

    // A modal run (dialog or message box) of this framework is open.
    static bool InModalState();
    // Kept by Dialog and UserMessage around their modal runs.
    static void EnterModal();
    static void LeaveModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoopAboutToBlock();
    void RunIdlePass();
    static void ShowToolTipsWhileActive(QWidget* window);

    MainFrame* _mainFrame = nullptr;
    std::vector<std::unique_ptr<DocumentTemplate>> _templates;
    CommandRouter _router;
    QTimer _idleTimer;
    int _idleInterval = 10;
    int _idleCount = 0;
    int _passes = 0;
    bool _wantsMore = true;
    bool _otherWork = true;
};

} // namespace ui
