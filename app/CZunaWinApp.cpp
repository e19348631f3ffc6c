#include "app/CZunaWinApp.h"

#include "app/MultiMeasureRestScope.h"
#include "edit/structure/MultiMeasureRests.h"
#include "midi/MixerLiveOutput.h"
#include "midi/TimelineHooks.h"
#include "midi/WinMidiPort.h"
#include "resources/FretFonts.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/CommandRules.h"
#include "app/CurrentScoreWindow.h"
#include "app/DSplash.h"
#include "app/DefaultToolbar.h"
#include "app/DesktopIcons.h"
#include "app/GlyphOutlineLookup.h"
#include "app/MultiMeasureRestScope.h"
#include "app/NewUntitledWindow.h"
#include "app/PlaybackCommands.h"
#include "app/RecordCommands.h"
#include "app/RegistryPreferences.h"
#include "app/ShellFlags.h"
#include "app/TaskMeasure.h"
#include "app/TaskStaff.h"
#include "app/UpdateInsertHover.h"
#include "dialogs/commands/DSettaggiPentagramma.h"
#include "dialogs/options/DPreferenze.h"
#include "display/AnchorSheetHook.h"
#include "display/DocumentFonts.h"
#include "display/InsertionCaret.h"
#include "display/SystemInkHook.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MultiMeasureRests.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/SystemStartSymbols.h"
#include "midi/DSettaggiMidi.h"
#include "model/notes/NoteSymbolKeys.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/MusicFonts.h"
#include "platform/TextFonts.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/InputState.h"
#include "platform/ui/RecentFileMenu.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/PlatformPortInput.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/ProductPictures.h"
#include "resources/ShellAccelerators.h"
#include "resources/ShellDialogTemplates.h"
#include "resources/ShellMenus.h"
#include "resources/ShellPictures.h"
#include "resources/ShellStrings.h"
#include "resources/StringIds.h"
#include "store/Globals.h"
#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

#include "tools/drag/DragSession.h"
#include "tools/drag/InsertionHighlight.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScreen>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {
// How often the start-up looks whether the window system shows a window yet,
// and how long it waits at most (a display that never shows it does not hold
// the start-up).
constexpr int kExposurePollMilliseconds = 5;
constexpr int kExposureBoundMilliseconds = 2000;

// Handles the window system's events, not the user's, until it shows the
// window, then paints the window at once: a window that the window system
// shows stands black until it is painted.
void PaintOnceShown(QWidget* window) {
    if (!window || !window->isVisible()) return;
    const auto shown = [window] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    QElapsedTimer clock;
    clock.start();
    while (!shown() && clock.elapsed() < kExposureBoundMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kExposurePollMilliseconds);
    }
    if (shown()) window->repaint();
}

// Said once the frame is up when the stored settings could not all be read.
const char* const kSettingsNotRead =
    "Les réglages enregistrés du programme étaient endommagés ou illisibles : les valeurs par défaut "
    "remplacent ceux qui n'ont pu être lus, et seront enregistrées à la fermeture. Les valeurs "
    "endommagées restent gardées à part, sous leur nom suivi de « (endommagé) ».";

constexpr int kDocumentTemplate = 129;
constexpr int kMainMenu = 128;
constexpr int kAccelerators = 128;
// The note items of the note palette: the odd items 1 to 17 (the even ones are rests).
constexpr int16_t kCZunaWinAppFirstNoteItem = 1;
constexpr int16_t kCZunaWinAppLastNoteItem = 17;

void SwitchWaitCursor(bool busy) {
    if (busy)
        ui::WaitCursor::Begin();
    else
        ui::WaitCursor::End();
}

// Keeps the flag of the File menu's first recent-file item in step with the list.
void NoteRecentFiles(const RecentFileList& list) {
    gRecentFilesPresent = list.Count() > 0 ? 1 : 0;
}

// The entries the File menu shows, newest first.
QStringList RecentFilePaths() {
    QStringList paths;
    if (CZunaWinApp* app = CZunaWinApp::Instance())
        for (int i = 0; i < app->RecentFiles().Count(); ++i)
            paths.push_back(QString::fromStdString(app->RecentFiles().Path(i)));
    return paths;
}

// A recent-file item: opens the index-th entry (0 the newest). An entry that
// does not open has said why (a file that is gone: "Fichier introuvable") and
// is not offered again.
void OpenRecentFile(CZunaWinApp& app, int index) {
    const std::string path = app.RecentFiles().Path(index);
    if (path.empty()) return;
    if (app.OpenDocument(QString::fromStdString(path))) return;
    app.RecentFiles().Remove(index);
    NoteRecentFiles(app.RecentFiles());
}

} // namespace

CommandLineInfo CommandLineInfo::Parse(const QStringList& arguments) {
    CommandLineInfo info;
    bool print = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-p")) {
            print = true;
        } else if (!argument.startsWith(QLatin1Char('-')) && info.fileName.isEmpty()) {
            info.fileName = argument;
        }
    }
    if (!info.fileName.isEmpty()) info.command = print ? ShellCommand::FilePrint : ShellCommand::FileOpen;
    return info;
}

CZunaWinApp::CZunaWinApp() {
    OnCommand(kCmdAppExit, [this] {
        if (m_pMainFrame) m_pMainFrame->close();
    });
}

CZunaWinApp::~CZunaWinApp() {
    delete gSplashWindow;
    delete m_pMainFrame.data();
}

CZunaWinApp* CZunaWinApp::Instance() {
    return qobject_cast<CZunaWinApp*>(ui::Application::Instance());
}

bool CZunaWinApp::InitInstance(const QStringList& arguments) {
    // The texts, menus and accelerators of the resources, which the platform's
    // messages, document templates and frames look up.
    LoadFrameworkTranslations();
    RegisterShellStrings();
    RegisterShellMenus();
    RegisterShellAccelerators();

    // The object store: the manager, its class table with every persistent
    // class in start-up order, and the pointer hooks.
    MemoryManager::Instance();
    RegisterPersistentClasses();
    ResetUntitledWindowCount();
    PointerHooks::Install();
    // The layout services that the model's drawing reads, and the walk over a
    // document's fonts that the port's font table runs.
    InstallMeasureHeaderWidth();
    InstallDocumentFonts();
    // The window sheet that the anchors of spanning symbols ask before filing their rectangles.
    InstallAnchorSheetQuery();
    // The ink of a system's music, which its tempo marks stand clear of.
    InstallSystemInkQuery();
    // The port of the current score window, for the model's layout that runs
    // without a port of its own (beams refitted across staves, ordered marks).
    CurrentWindowPort::Install(
        []() -> GraphicPort* { return WindowZuna::instance ? WindowZuna::instance->GetPort() : nullptr; });
    // The keys by which the ordered relations sort notes and symbols.
    InstallNoteSymbolKeys();
    // The spacing's share of a voice symbol, read by tuplet brackets.
    InstallTupletSpaceReader();
    // The removal of a staff's music and measure staves, which a staff entry
    // runs when it is destroyed.
    InstallStaffRemoval();
    // Measure commands that address measures by number expand the
    // multi-measure rests first and rebuild them afterwards.
    MultiMeasureRestScope::Install(&ExpandMultiMeasureRests, &RecollapseMultiMeasureRests);
    // The clipboard's deletion of a pending cut, and its ending before a staff removal.
    InstallClipboardHooks();
    // The sound events of every edit follow the notation.
    TimelineHooks::Install();
    // A change of a staff's instrument or of the document's mute flag is heard
    // at once while the score plays.
    MixerLiveOutput::Install();
    // The drags that a press with the arrow starts, and the edit handles
    // that every full redraw builds again for the kinds shown.
    InstallDragTools();
    InstallControlPointTasks();
    // A double click on the staff settings' list opens the staff attributes.
    DSettaggiPentagramma::SetStaffAttributesOpener(&TaskStaff::AskGroupAttributes);
    // The clef and key signature of every system start, made again after
    // measures moved between systems.
    InstallSystemStartSymbolsRefresher(&TaskMeasure::RefreshSystemStartSymbols);
    // Step entry turns the recording window to the page it writes on.
    RecordCommands::InstallHooks();
    // While a recording holds its edit step, the commands that could open
    // one are disabled on every route.
    Router().SetVeto(&CommandRules::RefusedWhileStepHeld);
#ifndef NDEBUG
    // Debug builds check the whole document after every Undo and Redo.
    MemoryManager::SetAfterUndoCheck(DocumentCheck::Assert);
#endif

    // The recent-file list, then the preferences (which also note whether the list has a first entry).
    _recentFiles.Load();
    const bool settingsRead = LoadPreferences();
    // The recording and metronome values, and those of the preferences
    // dialog, come from a file anyone can edit.
    DSettaggiMidi::BoundPreferences();
    DPreferenze::BoundPreferences();
    // The drawing takes the values as brought into their ranges, as the dialog shows them.
    ApplyPreferenceGlobals();
    // The flag follows the entries that can be used: a damaged first entry is dropped on reading.
    NoteRecentFiles(_recentFiles);
    // A score saved under a name (Save, Save As) becomes the newest recent file, as an opened one does.
    ui::Document::SetSavedPathListener([](const QString& path) {
        if (CZunaWinApp* app = CZunaWinApp::Instance()) {
            app->RecentFiles().Add(path.toStdString());
            NoteRecentFiles(app->RecentFiles());
        }
    });

    QString fontError;
    // Every text is drawn with the program's own faces, whatever the host has.
    if (!LoadTextFonts(&fontError))
        std::fprintf(stderr, "zuna: the text fonts are missing: %s\n", fontError.toLocal8Bit().constData());
    if (!LoadMusicFonts(&fontError))
        std::fprintf(stderr, "zuna: the music fonts are missing: %s\n", fontError.toLocal8Bit().constData());
    // Without them a guitar chord diagram draws as a letter of another face.
    if (!LoadFretFonts(&fontError))
        std::fprintf(stderr, "zuna: the fret fonts are missing: %s\n", fontError.toLocal8Bit().constData());
    PlatformPortInput::Install();
    // The state of the keys and buttons follows the input from start-up on,
    // so that a Shift held on the very first click of the session is seen
    // (the graphic tools read it for a shape made by two clicks).
    ui::InputState::Instance();
    // The caret blinks at the desktop's cursor rate: the flash time is one whole on-and-off cycle.
    InsertionCaret::SetBlinkInterval(QGuiApplication::styleHints()->cursorFlashTime() / 2);
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            [](int flashTime) { InsertionCaret::SetBlinkInterval(flashTime / 2); });
    SetWaitCursorHook(&SwitchWaitCursor);
    RegisterShellDialogTemplates();
    RegisterProductPictures();
    // The splash stands on the screen, painted, while the rest of the
    // start-up runs (seconds on a slow machine, with nothing else shown); it
    // is raised and painted again over the frame once that is up. A run that
    // only prints shows nothing.
    gSplashWindow = new DSplash();
    gSplashWindow->CreateModeless(false);
    if (CommandLineInfo::Parse(arguments).command != CommandLineInfo::ShellCommand::FilePrint) {
        gSplashWindow->show();
        PaintOnceShown(gSplashWindow);
    }
    InstallGlyphOutlineLookup();
    RegisterShellPictures();
    // Every window carries the program's emblem, the picture the desktop shows for it.
    QApplication::setWindowIcon(DesktopIcons::ApplicationIcon());

    m_pDocTemplate = AddDocumentTemplate(std::make_unique<ui::DocumentTemplate>(
        kDocumentTemplate, [] { return std::make_unique<CZunaWinDoc>(); }, [] { return new CChildFrame(); },
        [] { return new CZunaWinView(); }));

    OnCommand(kCmdFileOpen, [this] { OnFileOpen(); });
    OnCommandRange(kCmdRecentFileFirst, kCmdRecentFileFirst + _recentFiles.Size() - 1,
                   [this](int command) { OpenRecentFile(*this, command - kCmdRecentFileFirst); });

    auto* frame = new CMainFrame();
    m_pMainFrame = frame;
    if (!frame->LoadFrame(kMainMenu, kAccelerators) || frame->OnCreate() != 0) return false;
    frame->SetDocumentMenu(kDocumentTemplate);
    SetMainFrame(frame);
    ui::RecentFileMenu::Serve(kCmdRecentFileFirst, kCmdRecentFileLast, &RecentFilePaths);
    // Files dragged from the desktop onto the frame open as File > Open
    // opens them, while that command may run.
    frame->DragAcceptFiles({[this] { return EvaluateCommand(kCmdFileOpen).enabled; },
                            [this](const QList<QUrl>& urls) { OpenDroppedFiles(urls); }});

    // The frame stands at its full size before a document of the command
    // line opens in it, so that the document's window takes its share of it.
    SizeFrameToScreen();
    if (!ProcessShellCommand(CommandLineInfo::Parse(arguments))) return false;

    if (_commandLineExitStatus) {
        // Nothing is shown of a run that only prints.
        if (gSplashWindow) gSplashWindow->OnOK();
        return true;
    }
    ShowSplash();
    // Settings replaced by their defaults would otherwise be lost without a word at close.
    if (!settingsRead) ui::UserMessage::Show(QString::fromUtf8(kSettingsNotRead));
    return true;
}

void CZunaWinApp::ShowSplash() {
    if (!gSplashWindow) return;
    // The frame is painted first, so that its first paint, which the event
    // loop would run before the splash's, does not keep the splash black.
    PaintOnceShown(m_pMainFrame);
    gSplashWindow->show();
    gSplashWindow->raise();
    gSplashWindow->activateWindow();
    PaintOnceShown(gSplashWindow);
    // Once the main frame is up the splash goes by itself too.
    QTimer::singleShot(kSplashMilliseconds, gSplashWindow, [] {
        if (gSplashWindow) gSplashWindow->OnOK();
    });
}

bool CZunaWinApp::ProcessShellCommand(const CommandLineInfo& info) {
    switch (info.command) {
    case CommandLineInfo::ShellCommand::FileNew:
        // A plain start opens no document: "Nouveau" runs the new-document wizard on request only.
        return true;
    case CommandLineInfo::ShellCommand::FileOpen:
        // A file that does not open has said why, naming itself; the program
        // goes on without it, as after opening through the dialog.
        OpenDocument(info.fileName);
        return true;
    case CommandLineInfo::ShellCommand::FilePrint: {
        // Printing from the command line prints and ends: the status says
        // whether the pages went to the printer.
        bool printed = false;
        if (OpenDocument(info.fileName)) {
            CZunaWinView* view = CommandContext::CurrentView();
            printed = view && EvaluateCommand(kCmdFilePrintDirect).enabled && view->PrintDocument(false);
        }
        _commandLineExitStatus = printed ? 0 : 1;
        return true;
    }
    }
    return false;
}

namespace {
CZunaWinApp::OpenPathChooser& OpenChooserInCZunaWinApp() {
    static CZunaWinApp::OpenPathChooser chooser;
    return chooser;
}
} // namespace

void CZunaWinApp::SetOpenPathChooser(OpenPathChooser chooser) {
    OpenChooserInCZunaWinApp() = std::move(chooser);
}

ui::Document* CZunaWinApp::OpenDocument(const QString& path) {
    // Opening makes a new score window current before the file is read; a
    // file that is refused takes that window with it, and the window that
    // was current before becomes current again with its commands.
    QPointer<CZunaWinView> previous = CommandContext::CurrentView();
    // A file that is open already is not read a second time: its window
    // comes forward, so that its edits stay in one document and one save.
    if (ui::Document* open = m_pDocTemplate->FindOpenDocument(path)) {
        m_pDocTemplate->ActivateDocument(open);
        _recentFiles.Add(open->PathName().toStdString());
        NoteRecentFiles(_recentFiles);
        return open;
    }
    ui::Document* document = m_pDocTemplate->OpenDocumentFile(path);
    if (document) {
        _recentFiles.Add(path.toStdString());
        NoteRecentFiles(_recentFiles);
    } else if (previous && WindowZuna::instance != previous.data()) {
        previous->OnActivateView(true, previous.data(), nullptr);
    }
    return document;
}

namespace {
// The extension of the program's document files.
const QLatin1String kCZunaWinAppDocumentSuffix("zun");

bool IsDocumentFile(const QUrl& url) {
    return url.isLocalFile() &&
           QFileInfo(url.toLocalFile()).suffix().compare(kCZunaWinAppDocumentSuffix, Qt::CaseInsensitive) ==
               0;
}
} // namespace

void CZunaWinApp::OpenDroppedFiles(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // The drop is handled after the drag has ended: a playback started
        // since then, or a file that opened and started one, stops the rest.
        if (!EvaluateCommand(kCmdFileOpen).enabled) return;
        if (IsDocumentFile(url)) {
            OpenDocument(url.toLocalFile());
            continue;
        }
        const QString name = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                               : url.toDisplayString(QUrl::PreferLocalFile);
        ui::UserMessage::Show(ui::StringTable::Load(kStrFileNotDocument) + QLatin1Char('\n') + name);
    }
}

void CZunaWinApp::OnFileOpen() {
    const QString path =
        OpenChooserInCZunaWinApp()
            ? OpenChooserInCZunaWinApp()()
            : QFileDialog::getOpenFileName(m_pMainFrame, QString(), QString(), m_pDocTemplate->FileFilter());
    if (!path.isEmpty()) OpenDocument(path);
}

void CZunaWinApp::LoadFrameworkTranslations() {
    if (_frameworkTexts) return;
    auto texts = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!texts->load(QStringLiteral("qtbase_fr"), folder)) {
        std::fprintf(stderr, "zuna: the framework's French texts are missing from %s\n",
                     folder.toLocal8Bit().constData());
        return;
    }
    QCoreApplication::installTranslator(texts.get());
    _frameworkTexts = std::move(texts);
}

void CZunaWinApp::SizeFrameToScreen() {
    // The screen's area less the desktop's panels, title bar included, and
    // maximised so that a window manager keeps it there.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        m_pMainFrame->setGeometry(area);
    }
    m_pMainFrame->showMaximized();
}

void CZunaWinApp::ExitInstance() {
    // Nothing the player reads may go while its clock still ticks.
    PlaybackCommands::StopBeforeChange();
    _recentFiles.Save();
    ui::RecentFileMenu::Serve(0, 0, {});
    SetWaitCursorHook(nullptr);
    MemoryManager::Shutdown();
}

const std::vector<CZunaWinApp::IdleStep>& CZunaWinApp::IdleSteps() {
    static const std::vector<IdleStep> steps = {
        {"RaiseSplash", false, &CZunaWinApp::RaiseSplash},
        {"ReportMidiOutError", false, &CZunaWinApp::ReportMidiOutError},
        {"LendDeviceContext", true, &CZunaWinApp::LendDeviceContext},
        {"UpdateInsertionHighlight", true, &CZunaWinApp::UpdateInsertionHighlight},
        {"BlinkCaret", true, &CZunaWinApp::BlinkCaret},
        {"PollMidiInput", true, &CZunaWinApp::PollMidiInput},
        {"StartRecordTask", true, &CZunaWinApp::StartRecordTask},
        {"EndRecordTask", true, &CZunaWinApp::EndRecordTask},
        {"SendWaitingMixerChanges", true, &CZunaWinApp::SendWaitingMixerChanges},
        {"StopFinishedPlayback", true, &CZunaWinApp::StopFinishedPlayback},
        {"FollowPlayback", true, &CZunaWinApp::FollowPlayback},
        {"StartFollowing", true, &CZunaWinApp::StartFollowing},
        {"DestroyPlayCursor", true, &CZunaWinApp::DestroyPlayCursor},
        {"RefreshPlayCursor", true, &CZunaWinApp::RefreshPlayCursor},
        {"RefreshCounter", true, &CZunaWinApp::RefreshCounter},
        {"ReturnDeviceContext", true, &CZunaWinApp::ReturnDeviceContext},
        {"FrameworkIdle", false, &CZunaWinApp::FrameworkIdle},
    };
    return steps;
}

bool CZunaWinApp::OnIdle(int count) {
    _idleCount = count;
    _lastIdlePass.clear();
    const bool scoreWindow = HasCurrentScoreWindow();
    for (const IdleStep& step : IdleSteps()) {
        if (step.needsScoreWindow && !scoreWindow) continue;
        _lastIdlePass.push_back(step.name);
        (this->*step.run)();
    }
    return true;
}

void CZunaWinApp::RaiseSplash() {
    if (!gSplashWindow) return;
    if (!gSplashWindow->isVisible()) gSplashWindow->show();
    // Brought to the front again only when another window took it, so that
    // the pass does not disturb a splash window that stands in front already.
    if (QApplication::activeWindow() != gSplashWindow) {
        gSplashWindow->raise();
        gSplashWindow->activateWindow();
    }
}

void CZunaWinApp::ReportMidiOutError() {
    if (WinMidiPort::TakeOutputFailure()) gMidiOutError = true;
    if (!gMidiOutError || gMidiOutErrorShown) return;
    gMidiOutError = false;
    gMidiOutErrorShown = true;
    ui::UserMessage::ShowString(kStrMidiPortBusy);
}

// The steps below work on the current score window, its port and the
// subsystems around it. Each is the place where its subsystem's work joins
// the idle pass; until that subsystem is built the step has nothing to do.

namespace {
CZunaWinView* CurrentScoreView() {
    return dynamic_cast<CZunaWinView*>(WindowZuna::instance);
}

// Lines left on a window that is no longer the current one (another was
// opened or chosen from the Window menu while the pointer stayed over it)
// are taken off its own screen, which only it can put back.
void EraseHighlightOfOtherView(CZunaWinView* current) {
    auto* shownOn = dynamic_cast<CZunaWinView*>(InsertionHighlightWindow());
    if (!shownOn || shownOn == current) return;
    BorrowedDeviceContext borrowed(*shownOn);
    EraseInsertionHighlight(shownOn);
}
} // namespace

void CZunaWinApp::LendDeviceContext() {
    if (CZunaWinView* view = CurrentScoreView()) view->BorrowDeviceContext();
}

void CZunaWinApp::UpdateInsertionHighlight() {
    // The ledger lines a note would need at the pointer, while a note value is
    // chosen in insert mode and no drag runs; taken away otherwise.
    CZunaWinView* view = CommandContext::CurrentView();
    EraseHighlightOfOtherView(view);
    if (!view || !view->WindowZuna::GetDocument() || !view->GetPage()) return;
    const int16_t item = GetPaletteToolItem(kToolNotes);
    const bool insertingNotes = DefaultToolbar::GetCursorMode() == DefaultToolbar::kInsertMode &&
                                GetPaletteToolKind() == kToolNotes && item >= kCZunaWinAppFirstNoteItem &&
                                item <= kCZunaWinAppLastNoteItem && item % 2 == 1 && !DragSession::Active();
    if (insertingNotes) {
        UpdateInsertHover(*view);
        return;
    }
    if (!InsertionHighlightShown()) return;
    BorrowedDeviceContext borrowed(*view);
    EraseInsertionHighlight(view);
}

void CZunaWinApp::BlinkCaret() {
    WindowZuna* window = WindowZuna::instance;
    if (window->GetCaret() && window->GetPort()->GetHDC())
        window->GetCaret()->Blink(window->GetPort(), window->GetPage());
}

void CZunaWinApp::PollMidiInput() {
    RecordCommands::PollMidiInput();
}

void CZunaWinApp::StartRecordTask() {
    RecordCommands::StartRecordTask();
}

void CZunaWinApp::EndRecordTask() {
    RecordCommands::EndRecordTask();
}

void CZunaWinApp::SendWaitingMixerChanges() {
    MixerLiveOutput::SendWaitingChanges();
}

void CZunaWinApp::StopFinishedPlayback() {
    PlaybackCommands::StopFinishedPlayback();
}

void CZunaWinApp::FollowPlayback() {
    PlaybackCommands::FollowPlayback();
}

void CZunaWinApp::StartFollowing() {
    // The followed page is the page of the player's position itself (FollowPlayback).
}

void CZunaWinApp::DestroyPlayCursor() {
    PlaybackCommands::DestroyPlayCursor();
}

void CZunaWinApp::RefreshPlayCursor() {
    PlaybackCommands::RefreshPlayCursor();
}

void CZunaWinApp::RefreshCounter() {
    PlaybackCommands::RefreshCounter();
}

void CZunaWinApp::ReturnDeviceContext() {
    if (CZunaWinView* view = CurrentScoreView()) view->ReturnDeviceContext();
}

void CZunaWinApp::FrameworkIdle() {
    ui::Application::OnIdle(_idleCount);
}
