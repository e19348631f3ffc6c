/*
 * Draws a view into a surface of device pixels and passes Qt's events on to the On... handlers in
 * those pixels. Areas to redraw gather in _invalid until UpdateNow, run by the paint event or
 * called directly, lets OnDraw fill them; the paint event then copies the surface to the screen.
 * Use of a scroll bar goes through BarAction or BarReleased to OnScroll, which sets the bar and
 * shifts the drawn pixels with ScrollContents. The mouse events record the points that the
 * position queries return, and do so before they call a handler.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The paint event copies the surface over the rectangles it is given, so Qt need not erase the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss a
    // hovering pointer.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        // A new bar has the range 0 to 99, which would make it show; an empty range hides it until
        // SetScrollInfo gives it one.
        bar->setRange(0, 0);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, orientation](int action) { BarAction(orientation, action); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, orientation] { BarReleased(orientation); });
    }
    _surface.SetChangeListener([this](const QRegion& region) { SurfaceChanged(region); });
}

ScrollView::~ScrollView() {
    if (_document) _document->RemoveView(this);
}

ChildFrame* ScrollView::Frame() const {
    // The walk starts at the parent and climbs, so the view may sit several widgets deep; without
    // such an ancestor the result is null.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<ChildFrame*>(widget)) return frame;
    return nullptr;
}

qreal ScrollView::PixelRatio() const {
    return viewport()->devicePixelRatioF();
}

// Floor, not truncation: at ratio 1.5 a logical -0.5 becomes -0.75 and then -1, so a point just
// outside the edge does not slip to pixel 0.
QPoint ScrollView::ToDevice(QPointF logical) const {
    const qreal ratio = PixelRatio();
    return QPoint(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

QPoint ScrollView::CursorPosition() const {
    if (_pressPointer) return *_pressPointer;
    return ToDevice(viewport()->mapFromGlobal(QCursor::pos()));
}

QRect ScrollView::ToLogical(const QRect& rect) const {
    const qreal ratio = PixelRatio();
    if (ratio == 1.0) return rect;
    const int left = int(std::floor(rect.left() / ratio));
    const int top = int(std::floor(rect.top() / ratio));
    const int right = int(std::ceil((rect.right() + 1) / ratio));
    const int bottom = int(std::ceil((rect.bottom() + 1) / ratio));
    return QRect(left, top, right - left, bottom - top);
}

void ScrollView::Invalidate() {
    Invalidate(ClientRect());
}

void ScrollView::Invalidate(const QRect& rect) {
    const QRect clipped = rect.intersected(ClientRect());
    if (clipped.isEmpty()) return;
    _invalid += clipped;
    viewport()->update(ToLogical(clipped));
}

void ScrollView::UpdateNow() {
    // The _drawing test stops an OnDraw that calls UpdateNow from starting a second drawing inside
    // the first.
    if (_invalid.isEmpty() || _drawing) return;
    const QRegion region = _invalid;
    // Emptied before OnDraw runs, so that whatever OnDraw itself invalidates is kept for the next
    // round.
    _invalid = QRegion();
    _drawing = true;
    QPainter* painter = _surface.Acquire();
    painter->save();
    painter->setClipRegion(region);
    // The bounding rectangle can be larger than the region; the clip set above protects the pixels
    // between its parts.
    OnDraw(*painter, region.boundingRect());
    painter->restore();
    _surface.Release();
    _drawing = false;
    // SurfaceChanged stays silent while _drawing is set, so the drawn parts are passed to the
    // screen here.
    for (const QRect& rect : region)
        viewport()->update(ToLogical(rect));
}

void ScrollView::OnDraw(QPainter& painter, const QRect& clipBox) {
    painter.fillRect(clipBox, Qt::white);
}

// Brings to the screen what is drawn through GetDrawContext, outside UpdateNow.
void ScrollView::SurfaceChanged(const QRegion& region) {
    if (_drawing) return; // the paint that draws it shows it
    for (const QRect& rect : region)
        viewport()->update(ToLogical(rect));
}

void ScrollView::paintEvent(QPaintEvent* event) {
    UpdateNow();
    QPainter screen(viewport());
    const qreal ratio = PixelRatio();
    for (const QRect& rect : event->region()) {
        // The source is in surface pixels: at ratio 1.5 a logical 10 x 10 rectangle is read from
        // 15 x 15 of them.
        const QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
        screen.drawImage(QRectF(rect), _surface.Image(), source);
    }
}

void ScrollView::ResizeSurface() {
    const qreal ratio = PixelRatio();
    const QSize size(int(std::lround(viewport()->width() * ratio)),
                     int(std::lround(viewport()->height() * ratio)));
    // The surface takes its new size first, since Invalidate clips to ClientRect, which is read
    // from the surface.
    const QRegion exposed = _surface.Resize(size);
    for (const QRect& rect : exposed)
        Invalidate(rect);
}

QSize ScrollView::ClientSizeWithBars(bool horizontal, bool vertical) const {
    // The area without the bars, less each bar's thickness, as the framework
    // lays the viewport out beside the bars it shows.
    QSize area = maximumViewportSize();
    // A vertical bar costs width and a horizontal one height. A 400 x 300 area with a vertical bar
    // 16 wide gives 768 x 600 at ratio 2.
    if (vertical) area.rwidth() -= verticalScrollBar()->sizeHint().width();
    if (horizontal) area.rheight() -= horizontalScrollBar()->sizeHint().height();
    const qreal ratio = PixelRatio();
    return QSize(int(std::lround(std::max(0, area.width()) * ratio)),
                 int(std::lround(std::max(0, area.height()) * ratio)));
}

void ScrollView::ShowBarsAsRangesAsk() {
    if (!isVisible()) return; // the framework lays out a view when it shows
    // True when a bar's visibility already agrees with its range, in which case no new layout is
    // needed.
    auto asked = [this](const QScrollBar* bar) {
        return bar->isVisibleTo(this) == (bar->maximum() > bar->minimum());
    };
    if (asked(horizontalScrollBar()) && asked(verticalScrollBar())) return;
    // Setting a policy lays the bars and the viewport out at once.
    setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The surface is resized before OnSize, so the handler can already draw in the new area, and
    // the size it gets is in device pixels.
    ResizeSurface();
    OnSize(_surface.Size().width(), _surface.Size().height());
}

void ScrollView::SetScrollInfo(Qt::Orientation orientation, const ScrollInfo& info) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The range goes in before the value because the bar clamps a value to the range it has at
    // that moment. A maximum below the minimum becomes an empty range.
    bar->setRange(info.minimum, std::max(info.minimum, info.maximum));
    bar->setPageStep(std::max(1, info.page));
    bar->setValue(info.position);
}

ScrollView::ScrollInfo ScrollView::GetScrollInfo(Qt::Orientation orientation) const {
    const QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    return {bar->minimum(), bar->maximum(), bar->pageStep(), bar->value()};
}

// Moves the bar alone: setValue does not emit actionTriggered, so OnScroll is not called and the
// content stays put.
void ScrollView::SetScrollPosition(Qt::Orientation orientation, int position) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    bar->setValue(position);
}

void ScrollView::SetScrollStep(Qt::Orientation orientation, int pixels) {
    (orientation == Qt::Horizontal ? _stepH : _stepV) = std::max(1, pixels);
}

void ScrollView::ScrollContents(int dx, int dy) {
    // What was waiting to be drawn moves with the pixels around it: left in
    // place it would leave stale pixels among those taken for drawn.
    _invalid.translate(dx, dy);
    _invalid &= QRegion(ClientRect());
    // The uncovered strips are in the new coordinates, so they join _invalid after its
    // translation; added earlier, they would be shifted too.
    const QRegion uncovered = _surface.Scroll(dx, dy);
    for (const QRect& rect : uncovered)
        Invalidate(rect);
}

void ScrollView::SetViewCursor(const QCursor& cursor) {
    viewport()->setCursor(cursor);
}

void ScrollView::BarAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Qt has moved the slider position for this action but not yet the value, so the wanted place
    // must be read before it is put back below.
    const int requested = bar->sliderPosition();
    ScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = ScrollCode::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = ScrollCode::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = ScrollCode::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = ScrollCode::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = ScrollCode::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = ScrollCode::Bottom;
        break;
    case QAbstractSlider::SliderMove:
        code = ScrollCode::ThumbTrack;
        break;
    default:
        return;
    }
    // The bar stays where it was unless OnScroll moves it.
    bar->setSliderPosition(bar->value());
    OnScroll(orientation, code, requested);
}

void ScrollView::BarReleased(Qt::Orientation orientation) {
    const QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    OnScroll(orientation, ScrollCode::ThumbPosition, bar->sliderPosition());
}

// Example with position 10, page 5, maximum 12 and a step of 20 pixels: PageDown asks for 15, the
// clamp gives 12, and the content moves by (10 - 12) * 20 = -40 pixels.
void ScrollView::OnScroll(Qt::Orientation orientation, ScrollCode code, int position) {
    const ScrollInfo info = GetScrollInfo(orientation);
    int next = info.position;
    switch (code) {
    case ScrollCode::LineUp:
        next -= 1;
        break;
    case ScrollCode::LineDown:
        next += 1;
        break;
    case ScrollCode::PageUp:
        next -= info.page;
        break;
    case ScrollCode::PageDown:
        next += info.page;
        break;
    case ScrollCode::ThumbTrack:
        next = position;
        break;
    case ScrollCode::Top:
        next = info.minimum;
        break;
    case ScrollCode::Bottom:
        next = info.maximum;
        break;
    // The ThumbTrack calls have already brought the content to the thumb.
    case ScrollCode::ThumbPosition:
        return;
    }
    next = std::clamp(next, info.minimum, info.maximum);
    if (next == info.position) return;
    SetScrollPosition(orientation, next);
    const int step = orientation == Qt::Horizontal ? _stepH : _stepV;
    const int delta = (info.position - next) * step;
    orientation == Qt::Horizontal ? ScrollContents(delta, 0) : ScrollContents(0, delta);
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = ToDevice(event->position());
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        _pressPosition = at;
        // A new press makes the old release point void, so ReleasePosition follows the pointer
        // until the button goes up.
        _released = false;
    }
    // Set for whichever button was pressed, and before the handler, so that CursorPosition inside
    // OnMouseDown gives the same point.
    _pressPointer = at;
    OnMouseDown(at, event->button(), event->modifiers());
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = ToDevice(event->position());
    if (event->button() == Qt::LeftButton) {
        _released = true;
        _releasePosition = at;
    }
    _pressPointer = at;
    OnMouseUp(at, event->button(), event->modifiers());
    // Cleared after OnMouseUp, which may still ask for the release point, and kept while another
    // button is down.
    if (event->buttons() == Qt::NoButton) _pressPointer.reset();
}

// Qt sends this event in place of the second press, so OnMouseDown is not called for that one.
void ScrollView::mouseDoubleClickEvent(QMouseEvent* event) {
    OnMouseDoubleClick(ToDevice(event->position()), event->button(), event->modifiers());
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = ToDevice(event->position());
    // A move without buttons also ends a press whose release never reached the view.
    if (event->buttons() != Qt::NoButton)
        _pressPointer = at;
    else
        _pressPointer.reset();
    OnMouseMove(at, event->buttons(), event->modifiers());
}

bool ScrollView::viewportEvent(QEvent* event) {
    // The window system tells where the pointer is: a window standing over
    // the view (a floating palette) takes it away although it lies within
    // the view's rectangle.
    switch (event->type()) {
    case QEvent::Enter:
        _pointerInside = true;
        break;
    case QEvent::Leave:
        _pointerInside = false;
        break;
    // While a button is held, moves keep coming from outside the view, so a move counts as inside
    // only when it lies within the rectangle.
    case QEvent::MouseMove:
        if (viewport()->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            _pointerInside = true;
        break;
    default:
        break;
    }
    // The base class hands mouse events on to the handlers above, which therefore find
    // _pointerInside already up to date.
    return QAbstractScrollArea::viewportEvent(event);
}

// The base class is not called, so arrow and page keys do not move the bars by themselves.
// Converting to UCS-4 makes a character outside the 16-bit range arrive as one OnChar call, not as
// two halves.
void ScrollView::keyPressEvent(QKeyEvent* event) {
    OnKeyDown(event->key(), event->modifiers());
    for (char32_t character : event->text().toUcs4())
        OnChar(character);
}

void ScrollView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // A dialog opened by the press may take its release.
    _pressPointer.reset();
    OnFocusLost();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    // Three lines per notch of the wheel, as line scrolls of the bars.
    const QPoint delta = event->angleDelta();
    // The axis with the larger turn decides; on a tie the vertical bar is used.
    const Qt::Orientation orientation =
        std::abs(delta.x()) > std::abs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
    // Qt counts 120 per notch: a delta of 240 is 2 notches and makes six LineUp calls, -120 makes
    // three LineDown calls.
    const int notches = (orientation == Qt::Horizontal ? delta.x() : delta.y()) / 120;
    for (int i = 0; i < std::abs(notches) * 3; ++i)
        OnScroll(orientation, notches > 0 ? ScrollCode::LineUp : ScrollCode::LineDown, 0);
    event->accept();
}

} // namespace ui
