#pragma once

#include "platform/ui/CommandTarget.h"

#include <QMdiSubWindow>

namespace ui {

class Document;
class ScrollView;

// An MDI child frame holding one view. It is a command target between the
// document and the main frame. Closing asks the document (SaveModified) when
// this is its last frame; a frame that refuses activation (CanActivate) keeps
// the previous frame active.
class ChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    ChildFrame();
    ~ChildFrame() override;

    ScrollView* View() const { return _view; }
    void SetView(ScrollView* view);
    Document* GetDocument() const;

    virtual bool CanActivate() { return true; }
    // A close request (close box, File > Close of the frame); the default closes.
    virtual void OnClose() { CloseFrame(); }

    // Closes after asking the document when this is its last frame.
    bool CloseFrame();
    // Closes without asking; the document goes with its last frame.
    void DestroyFrame();
    void ShowFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Called once as the frame is destroyed, after it left the main frame's
    // children and before its document may go: the view must stop taking
    // commands now, since the frame itself is deleted only later, when
    // control returns to the event loop.
    virtual void OnDestroying() {}

private:
    ScrollView* _view = nullptr;
    bool _destroyed = false;
};

} // namespace ui
