/*
 * Runs the main window: its menus, accelerators, MDI child frames, control bars and file drops.
 * Menu items, window list entries and accelerators all end in RunCommand, which hands the command
 * id to the Application; the handlers registered here with DefaultCommand serve the window and
 * control bar commands. Adding or removing a child frame leads to RefreshMenuForChildren, which
 * picks the menu to show. A menu is brought up to date just before it opens, while activation
 * changes arrive through ChildActivated, which tells the views concerned.
 */
#include "platform/ui/MainFrame.h"

#include "platform/ui/AcceleratorTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandUiClient.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/RecentFileMenu.h"
#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {
// Marks the actions that FillWindowList adds, so that the next filling removes those and leaves
// the menu's own items alone.
const char* const kWindowListProperty = "zunaWindowList";

void RunCommand(int command) {
    if (Application* app = Application::Instance()) app->ExecuteCommand(command);
}
} // namespace

MainFrame::MainFrame() : _mdiArea(new QMdiArea(this)) {
    setCentralWidget(_mdiArea);
    connect(_mdiArea, &QMdiArea::subWindowActivated, this, &MainFrame::ChildActivated);
    // The filter sits on the application, since a filter on this window would miss the keys sent
    // to its child widgets and tool windows. BelongsToFrame then picks out the ones that concern
    // this frame.
    qApp->installEventFilter(this);
}

void MainFrame::ServeWindowCommands(const WindowCommands& ids) {
    _windowCommands = ids;
    DefaultCommand(ids.cascade, ids.cascade, [this](int) { CascadeChildFrames(); });
    DefaultCommand(ids.tile, ids.tile, [this](int) { _mdiArea->tileSubWindows(); });
    DefaultCommand(ids.firstWindow, ids.lastWindow, [this](int command) {
        const std::vector<ChildFrame*> frames = ChildFrames();
        // The offset from firstWindow is the index in creation order: with firstWindow 100,
        // command 102 activates the third frame. An id past the last open frame does nothing.
        const size_t index = size_t(command - _windowCommands.firstWindow);
        if (index < frames.size()) ActivateChild(frames[index]);
    });
    DefaultUpdate(ids.firstWindow, ids.lastWindow, [this](CommandUpdate& update) {
        const std::vector<ChildFrame*> frames = ChildFrames();
        const size_t index = size_t(update.Command() - _windowCommands.firstWindow);
        update.Enable(index < frames.size());
        update.SetCheck(index < frames.size() && frames[index] == ActiveChild());
    });
}

MainFrame::~MainFrame() {
    // Qt hides and destroys the child frames after this destructor; the
    // activation changes of that time must not reach this finished frame.
    disconnect(_mdiArea, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    // The Application's pointer is cleared only if it still names this frame, so that another main
    // frame set meanwhile keeps its place.
    if (Application* app = Application::Instance())
        if (app->GetMainFrame() == this) app->SetMainFrame(nullptr);
}

bool MainFrame::LoadFrame(int menuId, int acceleratorId) {
    // An unknown menu id is refused before anything changes. An acceleratorId of 0 is valid and
    // means that the frame translates no keys.
    if (!MenuResource::Find(menuId)) return false;
    _mainMenu = menuId;
    _accelerators = acceleratorId ? AcceleratorTable::Find(acceleratorId) : nullptr;
    if (acceleratorId && !_accelerators) return false;
    RefreshMenuForChildren();
    return true;
}

void MainFrame::SetDocumentMenu(int menuId) {
    _documentMenu = menuId;
    RefreshMenuForChildren();
}

void MainFrame::RefreshMenuForChildren() {
    const int wanted = (!ChildFrames().empty() && _documentMenu) ? _documentMenu : _mainMenu;
    // ShowMenu empties and refills the whole bar, so it runs only when the wanted menu differs
    // from the shown one. Without a document menu (0) the main menu stays, whatever frames are
    // open.
    if (wanted != _currentMenu) ShowMenu(wanted);
}

void MainFrame::ShowMenu(int menuId) {
    QMenuBar* bar = menuBar();
    bar->clear();
    // The id is stored before the lookup: an unknown menu leaves an empty bar.
    _currentMenu = menuId;
    const MenuResource* resource = MenuResource::Find(menuId);
    if (!resource) return;
    for (const MenuItem& popup : resource->Popups()) {
        if (popup.kind != MenuItem::Kind::Popup) continue;
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.text));
        AddMenuItems(menu, popup.items);
    }
}

void MainFrame::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
    // Each popup, nested ones included, updates its own items when it is about to open; opening
    // the parent does not update the items inside a nested popup.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            AddMenuItems(menu->addMenu(QString::fromUtf8(item.text)), item.items);
            break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            const int command = item.command;
            action->setData(command);
            connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
            break;
        }
        }
    }
}

// Popup titles and separators carry no data, and an invalid QVariant reads as 0, so without the
// isValid test they would match command 0. The search is recursive and reaches the items of nested
// popups.
QAction* MainFrame::FindMenuAction(int command) const {
    for (QAction* action : menuBar()->findChildren<QAction*>())
        if (action->data().isValid() && action->data().toInt() == command) return action;
    return nullptr;
}

void MainFrame::UpdateMenu(QMenu* menu) {
    bool isWindowMenu = false;
    for (QAction* action : menu->actions())
        if (action->data().isValid() && action->data().toInt() == _windowCommands.listMarker)
            isWindowMenu = true;
    // The window list and the recent files are filled in before the loop below, so that their
    // entries too get their enabled and checked state from the command rules.
    if (isWindowMenu) FillWindowList(menu);
    RecentFileMenu::Fill(menu);

    Application* app = Application::Instance();
    if (!app) return;
    for (QAction* action : menu->actions()) {
        if (!action->data().isValid()) continue;
        const CommandState state = app->EvaluateCommand(action->data().toInt());
        action->setEnabled(state.enabled);
        // An action has to be checkable for its check to show. A command whose state says nothing
        // about a check leaves its item as it is.
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
        if (state.text) action->setText(*state.text);
    }
}

void MainFrame::FillWindowList(QMenu* menu) {
    // actions() returns a list of its own, so taking entries off the menu inside the loop does not
    // disturb the iteration. The entry leaves the menu at once, while deleteLater keeps the object
    // alive until control is back in the event loop.
    for (QAction* action : menu->actions())
        if (action->property(kWindowListProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const std::vector<ChildFrame*> frames = ChildFrames();
    if (frames.empty()) return;
    QAction* separator = menu->addSeparator();
    // The separator is marked like the entries; otherwise one more would pile up each time the
    // menu opens.
    separator->setProperty(kWindowListProperty, true);
    const int first = _windowCommands.firstWindow;
    // Entries number the frames in the same creation order as the command handler, so both mean
    // the same frame. The list stops at lastWindow: with ids 100 to 108 a tenth frame gets no
    // entry.
    for (size_t i = 0; i < frames.size() && first + int(i) <= _windowCommands.lastWindow; ++i) {
        QString title = frames[i]->windowTitle();
        if (Document* document = frames[i]->GetDocument()) title = document->Title();
        // The third frame, titled "Song", becomes "&3 Song", with 3 as its mnemonic. The title
        // goes in last, so a "%1" inside it is not taken for a placeholder.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        const int command = first + int(i);
        action->setData(command);
        action->setProperty(kWindowListProperty, true);
        connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
    }
}

ChildFrame* MainFrame::ActiveChild() const {
    // Unlike activeSubWindow, currentSubWindow still names the child while the application is not
    // the active one, so commands keep their target.
    return qobject_cast<ChildFrame*>(_mdiArea->currentSubWindow());
}

ScrollView* MainFrame::ActiveView() const {
    ChildFrame* child = ActiveChild();
    return child ? child->View() : nullptr;
}

std::vector<ChildFrame*> MainFrame::ChildFrames() const {
    std::vector<ChildFrame*> frames;
    // Creation order does not change with activation, which keeps the numbers of the window list
    // steady.
    for (QMdiSubWindow* window : _mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<ChildFrame*>(window)) frames.push_back(frame);
    return frames;
}

// A new child frame takes three quarters of the frame's client area, as the
// multiple-document frames musicians know do, rather than the small size its
// contents would ask for, and stands a title bar lower and to the right of the
// one before it (cascading), starting again at the top left where the next
// place would leave the client area: every frame opens wholly visible.
void MainFrame::AddChildFrame(ChildFrame* frame) {
    // Counted before the frame is added, so that the first one gets index 0 and stands at the top
    // left.
    const int before = int(_mdiArea->subWindowList().size());
    _mdiArea->addSubWindow(frame);
    const QSize area = _mdiArea->viewport()->size();
    // The frame keeps its own size where that is larger than the usual one, up to the client area.
    // In an area of 1000 by 800, a frame of 400 by 700 opens at 750 by 700.
    frame->resize(frame->size().expandedTo(ChildFrameSize(area)).boundedTo(area));
    frame->move(CascadePlace(before, frame->size(), area));
    RefreshMenuForChildren();
}

// The least size applies first and the area last, so a small area wins. An area of 400 by 300
// gives 320 by 240 instead of 300 by 225; one of 300 by 200 gives 300 by 200.
QSize MainFrame::ChildFrameSize(QSize area) {
    constexpr int kLeastWidth = 320;
    constexpr int kLeastHeight = 240;
    return QSize(std::max(area.width() * 3 / 4, kLeastWidth), std::max(area.height() * 3 / 4, kLeastHeight))
        .boundedTo(area);
}

// "En cascade": every child frame takes the size a new one opens with and
// the place a new one would have in turn, the active one on top; the
// framework's own cascade would shrink them to their contents' least size.
void MainFrame::CascadeChildFrames() {
    const QSize area = _mdiArea->viewport()->size();
    const QSize size = ChildFrameSize(area);
    int index = 0;
    // Stacking order runs from the bottom window to the top one. Raising each in turn therefore
    // keeps the order, and the topmost frame ends last in the cascade and in front.
    for (QMdiSubWindow* window : _mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized() || window->isMaximized()) window->showNormal();
        window->resize(size);
        window->move(CascadePlace(index++, size, area));
        window->raise();
    }
}

// Counts the steps that fit in both directions and wraps the index round them. With an area of
// 1000 by 800, a size of 750 by 600 and a title bar of 25, there is room for 11 places across and
// 9 down, so 9 count: index 8 stands at (200, 200) and touches the bottom edge, index 9 is back at
// (0, 0). The lower limits of 1 keep the division and the remainder from a zero divisor.
QPoint MainFrame::CascadePlace(int index, QSize size, QSize area) const {
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int roomX = (area.width() - size.width()) / step + 1;
    const int roomY = (area.height() - size.height()) / step + 1;
    const int places = std::max(1, std::min(roomX, roomY));
    const int place = index % places;
    return QPoint(place * step, place * step);
}

void MainFrame::RemoveChildFrame(ChildFrame* frame) {
    // Forgotten before the removal, because an activation change that follows would otherwise send
    // a deactivation to the view of the frame that is leaving.
    if (_lastActive == frame) _lastActive = nullptr;
    _mdiArea->removeSubWindow(frame);
    if (!_mdiArea->currentSubWindow()) {
        // The activation history ends with the most recently active window, so the user returns to
        // the frame used before this one.
        const QList<QMdiSubWindow*> history = _mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!history.isEmpty()) _mdiArea->setActiveSubWindow(history.last());
    }
    RefreshMenuForChildren();
    // Comes last, so that OnLastChildFrameGone finds the menu already switched.
    if (_mdiArea->subWindowList().isEmpty()) OnLastChildFrameGone();
}

void MainFrame::ActivateChild(ChildFrame* frame) {
    _mdiArea->setActiveSubWindow(frame);
}

// Turns a change of the active subwindow into calls on the views: the old view is deactivated
// first, then the new one activated, and both calls name both views. A null window means that no
// child is active any more; the old view is then deactivated without a successor.
void MainFrame::ChildActivated(QMdiSubWindow* window) {
    if (_reactivating) return;
    auto* frame = qobject_cast<ChildFrame*>(window);
    ChildFrame* previous = _lastActive;
    if (frame == previous) return;
    // A frame may refuse activation only when there is a previous one to go back to. Going back
    // raises the same signal again, which _reactivating keeps from being handled as a new change.
    if (frame && previous && !frame->CanActivate()) {
        _reactivating = true;
        _mdiArea->setActiveSubWindow(previous);
        _reactivating = false;
        return;
    }
    // Stored before the views are told, so that a repeated signal for the same frame during their
    // calls returns early.
    _lastActive = frame;
    ScrollView* deactivated = previous ? previous->View() : nullptr;
    ScrollView* activated = frame ? frame->View() : nullptr;
    if (deactivated) deactivated->OnActivateView(false, activated, deactivated);
    if (activated) activated->OnActivateView(true, activated, deactivated);
    RefreshMenuForChildren();
}

void MainFrame::UpdateCommandUi() {
    Application* app = Application::Instance();
    if (!app) return;
    // Iterates over a copy, since a client that registers or leaves during its update would
    // invalidate the iterators of the member list.
    const std::vector<CommandUiClient*> clients = _uiClients;
    for (CommandUiClient* client : clients)
        client->UpdateCommandUi(app->Router());
}

void MainFrame::AddCommandUiClient(CommandUiClient* client) {
    // A client added twice is kept once and so updated once per pass. The frame does not own its
    // clients: each must be removed before it is destroyed.
    if (std::find(_uiClients.begin(), _uiClients.end(), client) == _uiClients.end())
        _uiClients.push_back(client);
}

void MainFrame::RemoveCommandUiClient(CommandUiClient* client) {
    _uiClients.erase(std::remove(_uiClients.begin(), _uiClients.end(), client), _uiClients.end());
}

void MainFrame::RegisterControlBar(int command, QWidget* bar) {
    _controlBars[command] = bar;
    // Both handlers hold the bare pointer, so the bar must live as long as its command can be run
    // or updated.
    DefaultCommand(command, command, [this, bar](int) { ShowControlBar(bar, !bar->isVisible()); });
    DefaultUpdate(command, command, [bar](CommandUpdate& update) { update.SetCheck(bar->isVisible()); });
}

void MainFrame::ShowControlBar(QWidget* bar, bool show) {
    if (!bar) return;
    bar->setVisible(show);
    // A tool window shown on request comes to the front, wherever it stood.
    if (show && bar->isWindow()) bar->raise();
}

bool MainFrame::BelongsToFrame(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // The application's filter also sees events for objects that are not widgets, such as a
    // QWindow. They are turned down here, and the key is considered again when it reaches a
    // widget.
    if (!widget) return false;
    QWidget* window = widget->window();
    if (window == this) return true;
    // Tool windows (palettes) owned by the frame share its accelerators.
    return window->windowType() == Qt::Tool && window->parentWidget() &&
           window->parentWidget()->window() == this;
}

bool MainFrame::TranslateAccelerator(QKeyCombination press) {
    if (!_accelerators || Application::InModalState()) return false;
    const int command = _accelerators->CommandFor(press);
    // 0 means that the table does not bind the key, which then goes on to the focused widget. A
    // bound key counts as consumed whatever becomes of its command.
    if (!command) return false;
    RunCommand(command);
    return true;
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && BelongsToFrame(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (TranslateAccelerator(key->keyCombination())) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::DragAcceptFiles(FileDropHandler handler) {
    _fileDrop = std::move(handler);
    setAcceptDrops(bool(_fileDrop.open));
}

bool MainFrame::AcceptsDroppedFiles(const QMimeData* data) const {
    return _fileDrop.open && data && data->hasUrls() && !Application::InModalState() &&
           (!_fileDrop.canOpen || _fileDrop.canOpen());
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is a first move: the same files, the same answer.
    dragMoveEvent(event);
}

void MainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainFrame::dropEvent(QDropEvent* event) {
    // Asked again at the drop, because canOpen or the modal state may have changed since the last
    // move.
    if (!AcceptsDroppedFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    raise();
    // The files open once the drag has ended: opening may ask or report in a
    // modal message box, which must not hold the program the files came from.
    const QList<QUrl> urls = event->mimeData()->urls();
    // The list of addresses is copied into the call, as the event's data is not to be used after
    // this handler returns. With this frame as the context, Qt discards the call if the frame is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, urls] {
            // Checked again because the handler may have been replaced by an empty one while the
            // call was waiting.
            if (_fileDrop.open) _fileDrop.open(urls);
        },
        Qt::QueuedConnection);
}

bool MainFrame::CloseFrame() {
    Application* app = Application::Instance();
    if (app) {
        // Every template is asked before any document closes, so a refusal by the last one still
        // leaves all documents open.
        for (const auto& documentTemplate : app->DocumentTemplates())
            if (!documentTemplate->SaveAllModified()) return false;
        for (const auto& documentTemplate : app->DocumentTemplates())
            documentTemplate->CloseAllDocuments();
    }
    _closed = true;
    return true;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Cleared first, so that only a CloseFrame that succeeds during this request lets the window
    // close. An OnClose override that does not call it keeps the window open.
    _closed = false;
    OnClose();
    if (_closed)
        event->accept();
    else
        event->ignore();
}

} // namespace ui
