#pragma once

#include "platform/ui/CommandTarget.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

class QMdiArea;
class QMimeData;
class QMdiSubWindow;
class QMenu;

namespace ui {

class AcceleratorTable;
class ChildFrame;
class CommandUiClient;
class ScrollView;
struct MenuItem;

// The MDI main frame: a QMainWindow around a QMdiArea of child frames. It
// shows a menu resource (one while no child frame exists, the document menu
// while one does), translates the keys of its accelerator table into commands
// before any window sees them, evaluates the update rules of a menu's items
// when the menu opens and of its bars' buttons on every idle pass, and sends
// every menu, accelerator and button command along the command route.
// Commands served here by default: cascade, tile and the activation of a
// window of the window list (appended to the popup holding the marker item),
// under the ids that ServeWindowCommands names, and the show or hide of each
// registered control bar.
class MainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // The ids of the window commands; the framework has none of its own, so
    // the application names them.
    struct WindowCommands {
        int cascade = 0;
        int tile = 0;
        int listMarker = 0; // the window list follows the items of the popup holding this one
        int firstWindow = 0;
        int lastWindow = 0;
    };

    MainFrame();
    ~MainFrame() override;

    // Serves cascade, tile and the window list under these ids.
    void ServeWindowCommands(const WindowCommands& ids);

    QMdiArea* MdiArea() const { return _mdiArea; }

    // Shows menu menuId and translates with accelerator table acceleratorId.
    bool LoadFrame(int menuId, int acceleratorId);
    // The menu shown while at least one child frame exists (0: none).
    void SetDocumentMenu(int menuId);
    int CurrentMenuId() const { return _currentMenu; }
    // The action of a command in the menu shown now, or null.
    QAction* FindMenuAction(int command) const;
    // Brings a popup's items up to date as when it opens.
    void UpdateMenu(QMenu* menu);

    ChildFrame* ActiveChild() const;
    ScrollView* ActiveView() const;
    std::vector<ChildFrame*> ChildFrames() const;
    void AddChildFrame(ChildFrame* frame);
    // Where the index-th child frame of the given size stands in a client
    // area of the given size: cascading, and always wholly inside the area.
    QPoint CascadePlace(int index, QSize size, QSize area) const;
    // The size a child frame opens with in a client area of the given size.
    static QSize ChildFrameSize(QSize area);
    void CascadeChildFrames();
    void RemoveChildFrame(ChildFrame* frame);
    void ActivateChild(ChildFrame* frame);

    // Refreshes the buttons of every registered bar from the update rules.
    void UpdateCommandUi();
    void AddCommandUiClient(CommandUiClient* client);
    void RemoveCommandUiClient(CommandUiClient* client);

    // A bar shown and hidden by a command, which is checked while it shows.
    void RegisterControlBar(int command, QWidget* bar);
    void ShowControlBar(QWidget* bar, bool show);

    // Translates a key press of this frame or its tool windows; true when the
    // accelerator table bound it (the key is then consumed).
    bool TranslateAccelerator(QKeyCombination press);

    // Files dragged from the desktop onto the frame. While a handler is set,
    // a drag that carries files is accepted whenever `canOpen` says so, and
    // the dropped files' addresses go to `open`, in the order the drag lists
    // them; an empty handler refuses every drop.
    struct FileDropHandler {
        std::function<bool()> canOpen;
        std::function<void(const QList<QUrl>&)> open;
    };
    void DragAcceptFiles(FileDropHandler handler);

    // Called when the last child frame has gone; the default does nothing.
    virtual void OnLastChildFrameGone() {}

    // A close request; the default asks every document and closes.
    virtual void OnClose() { CloseFrame(); }
    bool CloseFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowMenu(int menuId);
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    void FillWindowList(QMenu* menu);
    void ChildActivated(QMdiSubWindow* window);
    void RefreshMenuForChildren();
    bool BelongsToFrame(QObject* object) const;
    bool AcceptsDroppedFiles(const QMimeData* data) const;

    QMdiArea* _mdiArea;
    int _mainMenu = 0;
    int _documentMenu = 0;
    int _currentMenu = 0;
    const AcceleratorTable* _accelerators = nullptr;
    std::vector<CommandUiClient*> _uiClients;
    std::map<int, QWidget*> _controlBars;
    WindowCommands _windowCommands;
    FileDropHandler _fileDrop;
    ChildFrame* _lastActive = nullptr;
    bool _reactivating = false;
    bool _closed = false;
};

} // namespace ui
