#pragma once

#include "platform/ui/CommandTarget.h"
#include "platform/ui/Surface.h"

#include <QAbstractScrollArea>

#include <optional>

namespace ui {

class ChildFrame;
class Document;

// How a scroll bar was used.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

// A scrolling view of a document inside a child frame. It owns a device-pixel
// surface: everything it shows is drawn into the surface, at any time, and the
// paint event only copies the surface to the screen. Parts of the surface that
// must be drawn anew (first show, growth, scrolling, Invalidate) are drawn by
// OnDraw on the next paint, clipped to what was invalid.
// The scroll bars do not move the content by themselves: each use of a bar is
// reported to OnScroll, which sets the positions and moves the content itself.
// All positions and sizes of this interface are device pixels.
class ScrollView : public QAbstractScrollArea, public CommandTarget {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    Document* GetDocument() const { return _document; }
    ChildFrame* Frame() const;

    Surface& GetSurface() { return _surface; }
    // Borrows the surface's painter for drawing outside a paint; every call
    // needs its ReleaseDrawContext, which shows what changed.
    QPainter* GetDrawContext() { return _surface.Acquire(); }
    void ReleaseDrawContext() { _surface.Release(); }

    // Marks the client area, or a part of it, to be drawn anew by OnDraw.
    void Invalidate();
    void Invalidate(const QRect& rect);
    // Draws what is invalid now instead of at the next paint.
    void UpdateNow();

    QRect ClientRect() const { return QRect(QPoint(0, 0), _surface.Size()); }
    // The client area in device pixels that the view's size leaves with the
    // given scroll bars shown, whichever bars show now. A bar shows while its
    // range is not empty: a view that sets its ranges for the area its bars
    // will leave, instead of the area they leave now, never shows a bar whose
    // area then hides it again.
    QSize ClientSizeWithBars(bool horizontal, bool vertical) const;
    // Shows or hides each bar as its range asks now, instead of on the
    // framework's queued call after the range changed, so that the client
    // area is final before anything is drawn or scrolled in it.
    void ShowBarsAsRangesAsk();
    qreal PixelRatio() const;
    QPoint ToDevice(QPointF logical) const;
    // The mouse pointer in the view's device pixels: while a button is held
    // over the view, where its last mouse event put it (the press, a move,
    // the release being handled), so that a drag starts and goes on from the
    // points the handlers receive; otherwise read now.
    QPoint CursorPosition() const;
    // False once the pointer has left the view's client area for another
    // widget or window, even one standing over it, until it comes back.
    bool PointerInside() const { return _pointerInside; }
    // Where the left button was last pressed in the view, in its device
    // pixels (the pointer may have moved on before the press is handled);
    // the pointer now before any press.
    QPoint PressPosition() const { return _pressed ? _pressPosition : CursorPosition(); }
    // Where the left button was let go after its last press in the view; the
    // pointer now while it is held.
    QPoint ReleasePosition() const { return _released ? _releasePosition : CursorPosition(); }

    struct ScrollInfo {
        int minimum = 0;
        int maximum = 0;
        int page = 0;
        int position = 0;
    };
    // A bar whose range is empty is hidden.
    void SetScrollInfo(Qt::Orientation orientation, const ScrollInfo& info);
    ScrollInfo GetScrollInfo(Qt::Orientation orientation) const;
    void SetScrollPosition(Qt::Orientation orientation, int position);
    // Pixels that one scroll step moves the content, for the default OnScroll.
    void SetScrollStep(Qt::Orientation orientation, int pixels);

    // Moves the shown content by (dx, dy) and invalidates the uncovered strip.
    void ScrollContents(int dx, int dy);

    void SetViewCursor(const QCursor& cursor);

    // Called when the bar is used; the default moves by lines, pages or to the
    // thumb within the bar's range and scrolls the content by the step.
    virtual void OnScroll(Qt::Orientation orientation, ScrollCode code, int position);

    // Called by the document template once the view shows its document.
    virtual void OnInitialUpdate() {}
    virtual void OnActivateView(bool activate, ScrollView* activated, ScrollView* deactivated) {}

protected:
    virtual void OnDraw(QPainter& painter, const QRect& clipBox);
    virtual void OnSize(int width, int height) {}
    virtual void OnMouseDown(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {}
    virtual void OnMouseUp(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {}
    virtual void OnMouseDoubleClick(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {}
    virtual void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {}
    // A typed character (control characters included); keys that type none
    // reach only OnKeyDown.
    virtual void OnChar(char32_t character) {}
    virtual void OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {}
    virtual void OnFocusLost() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int, int) override {}
    bool viewportEvent(QEvent* event) override;

private:
    friend class Document;

    void BarAction(Qt::Orientation orientation, int action);
    void BarReleased(Qt::Orientation orientation);
    void SurfaceChanged(const QRegion& region);
    void ResizeSurface();
    QRect ToLogical(const QRect& rect) const;

    Document* _document = nullptr;
    Surface _surface;
    QRegion _invalid;
    bool _drawing = false;
    // The pointer of the mouse event of a press being handled, in device pixels.
    std::optional<QPoint> _pressPointer;
    int _stepH = 1;
    int _stepV = 1;
    bool _pressed = false;
    bool _pointerInside = true;
    QPoint _pressPosition;
    bool _released = false;
    QPoint _releasePosition;
};

} // namespace ui
