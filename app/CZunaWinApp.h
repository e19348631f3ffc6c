#pragma once

#include "platform/registry/RecentFileList.h"
#include "platform/ui/Application.h"

#include <QPointer>

#include <QStringList>
#include <QUrl>
#include <optional>

#include <QTranslator>

#include <functional>
#include <memory>

#include <vector>

class CMainFrame;
class Page;
class TaskInput;

namespace ui {
class Document;
class DocumentTemplate;
} // namespace ui

// The command line as the program understands it: nothing (a plain start),
// a document to open, or "-p FILE", a document to print.
struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint };
    ShellCommand command = ShellCommand::FileNew;
    QString fileName;

    static CommandLineInfo Parse(const QStringList& arguments);
};

// The program's one application object. InitInstance builds what must exist
// before the first window opens (the object store's classes and pointer hooks,
// the recent-file list, the preferences, the music fonts), shows the splash
// window, registers the one document template, opens the main frame sized to
// the screen, lets it take files dropped from the desktop and processes the
// command line. OnIdle is the program's heartbeat:
// it runs on every pass of the event loop while no event waits, in a fixed
// order of steps, and always asks for the next pass.
class CZunaWinApp : public ui::Application {
    Q_OBJECT
public:
    CZunaWinApp();
    ~CZunaWinApp() override;

    static CZunaWinApp* Instance();

    // Start-up; false when the program may not run (the main frame could not
    // be made, or the command line could not be carried out).
    bool InitInstance(const QStringList& arguments);
    // After the event loop: the recent-file list is written and the object store released.
    void ExitInstance();

    bool OnIdle(int count) override;

    // One step of the idle pass. Steps that work on the current score window
    // run only while one exists.
    struct IdleStep {
        const char* name;
        bool needsScoreWindow;
        void (CZunaWinApp::*run)();
    };
    static const std::vector<IdleStep>& IdleSteps();
    // The names of the steps the last idle pass ran, in order.
    const std::vector<const char*>& LastIdlePass() const { return _lastIdlePass; }

    RecentFileList& RecentFiles() { return _recentFiles; }

    // Opens a document file in a new score window; null when it cannot be opened.
    ui::Document* OpenDocument(const QString& path);
    // Files dropped on the main frame: each document file (".zun") opens as
    // File > Open opens it; anything else is refused with a message naming it.
    void OpenDroppedFiles(const QList<QUrl>& urls);
    // File > Open: asks for a document file and opens it.
    void OnFileOpen();
    // Chooses the file File > Open opens ("" cancels); the default asks with a
    // file dialog. Tests and scripted runs replace it.
    using OpenPathChooser = std::function<QString()>;
    static void SetOpenPathChooser(OpenPathChooser chooser);

    // After "-p FILE": the program has nothing more to do and ends with this
    // status, 0 when the document was printed and 1 otherwise; none after any
    // other command line.
    std::optional<int> CommandLineExitStatus() const { return _commandLineExitStatus; }
    // How long the splash window stands once the main frame is up.
    static constexpr int kSplashMilliseconds = 2500;

    ui::DocumentTemplate* m_pDocTemplate = nullptr;
    QPointer<CMainFrame> m_pMainFrame;
    Page* m_pFollowedPage = nullptr;
    Page* m_pPlayingPage = nullptr;
    TaskInput* m_pRecordTask = nullptr;

private:
    bool ProcessShellCommand(const CommandLineInfo& info);
    void SizeFrameToScreen();
    // Shows the splash over the painted frame, painted as soon as the window
    // system shows it, and lets it go by itself a while later.
    void ShowSplash();
    // The framework's own French texts, for its standard dialogs (open, save,
    // page set-up, printer) in a French interface.
    void LoadFrameworkTranslations();

    // The idle steps, in their order.
    void RaiseSplash();
    void ReportMidiOutError();
    void LendDeviceContext();
    void UpdateInsertionHighlight();
    void BlinkCaret();
    void PollMidiInput();
    void StartRecordTask();
    void EndRecordTask();
    void SendWaitingMixerChanges();
    void StopFinishedPlayback();
    void FollowPlayback();
    void StartFollowing();
    void DestroyPlayCursor();
    void RefreshPlayCursor();
    void RefreshCounter();
    void ReturnDeviceContext();
    void FrameworkIdle();

    RecentFileList _recentFiles{RecentFileList::kDefaultSize};
    std::optional<int> _commandLineExitStatus;
    std::unique_ptr<QTranslator> _frameworkTexts;
    std::vector<const char*> _lastIdlePass;
    int _idleCount = 0;
};
