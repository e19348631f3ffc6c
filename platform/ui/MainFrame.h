#pragma once

#include "platform/ui/CommandTarget.h"

#include <QMainWindow>

#include <map>
#include <vector>

class QMdiArea;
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
// Commands served here by default: 57650 cascade, 57651 tile, 65280 to 65295
// activate a window of the window list (appended to the popup holding 57648),
// and the show or hide of each registered control bar.
class MainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    MainFrame();
    ~MainFrame() override;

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

    // A close request; the default asks every document and closes.
    virtual void OnClose() { CloseFrame(); }
    bool CloseFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMenu(int menuId);
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    void FillWindowList(QMenu* menu);
    void ChildActivated(QMdiSubWindow* window);
    void RefreshMenuForChildren();
    bool BelongsToFrame(QObject* object) const;

    QMdiArea* _mdiArea;
    int _mainMenu = 0;
    int _documentMenu = 0;
    int _currentMenu = 0;
    const AcceleratorTable* _accelerators = nullptr;
    std::vector<CommandUiClient*> _uiClients;
    std::map<int, QWidget*> _controlBars;
    ChildFrame* _lastActive = nullptr;
    bool _reactivating = false;
    bool _closed = false;
};

} // namespace ui
