#include "app/CZunaWinView.h"
#include "app/ScoreViewKeys.h"

#include "app/BorrowedDeviceContext.h"
#include "app/DefaultToolbar.h"
#include "app/PlaybackCommands.h"
#include "app/ShellFlags.h"
#include "app/TaskLoad.h"
#include "display/InsertionCaret.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/PrintPageDrawing.h"
#include "display/WindowSheet.h"
#include "midi/Mixer.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandUpdate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "port/LentDeviceContext.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/InsertionHighlight.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/PaletteToolState.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kCZunaWinViewFile = "ZunaWinView";
// The eraser's cursor resource.
constexpr int kEraserCursor = 539;
// The print preview's window: this share of the screen's height, and as wide
// as this share of its own height (a page and its tool bar).
constexpr int kPreviewScreenShare = 85;
constexpr int kPreviewWidthShare = 90;

// How long the status bar says why a click inserted nothing.
constexpr int kRefusalNoticeMs = 6000;

// The last character code that fits in one byte (Latin-1).
constexpr char32_t kLastOneByteCharacter = 0xff;

bool Busy() {
    return ShellBusy();
}

// A palette click that inserted nothing, or not all it was given, for a
// reason the user can act on says so in the status bar: the symbol or the
// text did not just vanish.
void SayWhyTheClickInsertedNothing() {
    QString notice;
    switch (InsertionRefusal::Last()) {
    case InsertionRefusal::None:
        return;
    case InsertionRefusal::MeasureFull:
        notice = ui::StringTable::Load(kStrInsertMeasureFull);
        break;
    case InsertionRefusal::TextLeftOver:
        notice = ui::StringTable::Load(kStrLyricsLeftOver)
                     .arg(gdi::TextFromWindows1252(InsertionRefusal::Detail().c_str()));
        break;
    case InsertionRefusal::HeadInChord:
        notice = ui::StringTable::Load(kStrInsertHeadInChord);
        break;
    case InsertionRefusal::OtherChord:
        notice = ui::StringTable::Load(kStrInsertOtherChord);
        break;
    case InsertionRefusal::NoRoomForNotes:
        notice = ui::StringTable::Load(kStrInsertNoRoomForNotes);
        break;
    case InsertionRefusal::MultiMeasureRest:
        notice = ui::StringTable::Load(RestHoldsNoMusic::kMessage);
        break;
    }
    ui::Application* app = ui::Application::Instance();
    if (ui::MainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->statusBar()->showMessage(notice, kRefusalNoticeMs);
}

CZunaWinView::PrintPathChooser& PrintChooser() {
    static CZunaWinView::PrintPathChooser chooser;
    return chooser;
}

// The page layout chosen in the print set-up, for every later job of the run.
std::optional<QPageLayout>& ChosenPageLayout() {
    static std::optional<QPageLayout> layout;
    return layout;
}

QString AskPdfPath() {
    if (PrintChooser()) return PrintChooser()();
    QString path = QFileDialog::getSaveFileName(nullptr, QString(), QString(), "PDF (*.pdf)");
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ".pdf";
    return path;
}

} // namespace

int CZunaWinView::_views = 0;

CZunaWinView::CZunaWinView() : _deviceWindow(*this) {
    ++_views;
    GetPort()->SetWindow(&_deviceWindow);
    RegisterCommands();
}

CZunaWinView::~CZunaWinView() {
    // The last score window takes the tool bar's controls with it.
    if (--_views == 0)
        if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->DisableForNoDocument();
    ForgetInsertionHighlight(this);
    GetPort()->SetHDC(nullptr);
    GetPort()->SetWindow(nullptr);
}

void CZunaWinView::RegisterCommands() {
    auto withDocument = [this](ui::CommandUpdate& update) {
        update.Enable(WindowZuna::GetDocument() && !Busy());
    };
    OnUpdate(kCmdRedraw, withDocument);
    OnUpdate(kCmdFilePrintDirect, withDocument);
    OnCommand(kCmdFilePrint, [this] { PrintDocument(true); });
    OnCommand(kCmdFilePrintDirect, [this] { PrintDocument(false); });
    OnCommand(kCmdFilePrintPreview, [this] { OpenPrintPreview(); });
    OnCommand(kCmdFilePrintSetup, [this] { OnFilePrintSetup(); });
}

void CZunaWinView::BorrowDeviceContext() {
    if (_borrowed++ == 0) GetPort()->SetHDC(_deviceWindow.GetDC());
}

void CZunaWinView::ReturnDeviceContext() {
    if (_borrowed == 0 || --_borrowed > 0) return;
    _deviceWindow.ReleaseDC(GetPort()->GetHDC());
    GetPort()->SetHDC(nullptr);
}

void CZunaWinView::RunDrawing(void (WindowZuna::*operation)()) {
    BorrowedDeviceContext borrowed(*this);
    if (GetCaret()) GetCaret()->Hide(GetPort());
    (this->*operation)();
}

void CZunaWinView::HideCaret() {
    if (!GetCaret()) return;
    BorrowedDeviceContext borrowed(*this);
    GetCaret()->Hide(GetPort());
}

// ---- framework side of the window ----

gdi::IntRect CZunaWinView::ClientRect() const {
    const QRect r = ScrollView::ClientRect();
    return gdi::IntRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

WindowZuna::ScrollBar CZunaWinView::GetScrollBar(bool vertical) const {
    const ScrollInfo info = GetScrollInfo(vertical ? Qt::Vertical : Qt::Horizontal);
    return ScrollBar{info.minimum, info.maximum, info.position};
}

void CZunaWinView::SetScrollBar(bool vertical, const ScrollBar& bar) {
    SetScrollInfo(vertical ? Qt::Vertical : Qt::Horizontal,
                  ScrollInfo{bar.minimum, bar.maximum, 0, bar.position});
}

void CZunaWinView::StepOpening() {
    PlaybackCommands::StopBeforeChange();
    WindowZuna::StepOpening();
}

void CZunaWinView::ScrollClient(int dx, int dy) {
    ScrollContents(dx, dy);
}

void CZunaWinView::SetDocumentModified(bool modified) {
    if (ui::Document* document = ScrollView::GetDocument()) document->SetModified(modified);
}

void CZunaWinView::PagesChanged() {
    if (WindowZuna::instance != this || !GetPage()) return;
    DefaultToolbar::FillPageCombo(PageCount());
    DefaultToolbar::SelectPage(GetPage()->GetNumber());
}

// ---- painting, size, scrolling ----

void CZunaWinView::OnDraw(QPainter&, const QRect&) {
    LentDeviceContext lent(*GetPort(), _deviceWindow);
    Check(lent.Get() != nullptr, "theWindow", kCZunaWinViewFile, 113);
    if (_firstPaint) {
        const gdi::IntRect client = ClientRect();
        _firstPaint = false;
        OnSize(client.right, client.bottom);
        Redraw();
    } else {
        Paint();
    }
}

CZunaWinView::BarLayout CZunaWinView::SettledBars(PageSize page) const {
    // A bar shows when the page does not fit the area the other bar leaves.
    // Each bar shown narrows the area the other one is weighed against, so
    // the bars only come, never go, and the layout is reached in at most
    // three rounds.
    BarLayout bars;
    for (;;) {
        const QSize client = ClientSizeWithBars(bars.horizontal, bars.vertical);
        const bool horizontal =
            bars.horizontal || ScrollMaximum(page.width, client.width(), ScrollStep(page.width)) > 0;
        const bool vertical =
            bars.vertical || ScrollMaximum(page.height, client.height(), ScrollStep(page.height)) > 0;
        if (horizontal == bars.horizontal && vertical == bars.vertical) {
            bars.client = client;
            return bars;
        }
        bars.horizontal = horizontal;
        bars.vertical = vertical;
    }
}

int16_t CZunaWinView::FittedZoom(int16_t choice) {
    // Fitted to the view's size alone, never to the bars shown now: a fit
    // that followed the bars would show a bar, shrink the page, hide the bar,
    // grow the page and show it again, without end.
    const PageSize actual = PageSizeAt(GraphicPort::kActualSize);
    const QSize whole = ClientSizeWithBars(false, false);
    if (choice == kChoiceFitPage)
        return FitZoom(kFitPage, whole.width() - kScrollMargin, whole.height() - kScrollMargin, actual);
    // The width: the whole width, or the width the vertical bar leaves when
    // the page fitted to the whole width is taller than the view.
    const int16_t wide = FitZoom(kFitWidth, whole.width() - kScrollMargin, 0, actual);
    if (!SettledBars(PageSizeAt(wide)).vertical) return wide;
    const QSize narrowed = ClientSizeWithBars(false, true);
    return FitZoom(kFitWidth, narrowed.width() - kScrollMargin, 0, actual);
}

void CZunaWinView::LayoutScrollBars() {
    WinPort* port = GetPort();
    bool zoomChanged = false;
    if (GetZoomChoice() == kChoiceFitPage || GetZoomChoice() == kChoiceFitWidth) {
        const int16_t fitted = FittedZoom(GetZoomChoice());
        // What is kept in pixels of the old zoom (the marked area, the play
        // cursor) leaves before the new zoom, as with the zoom commands.
        zoomChanged = fitted != port->_zoomRatio;
        if (zoomChanged) LeaveZoom();
        port->_zoomRatio = fitted;
    }
    const PageSize page = DevicePageSize(*port);
    const int16_t hStep = ScrollStep(page.width);
    const int16_t vStep = ScrollStep(page.height);
    SetScrollSteps(hStep, vStep);
    // The ranges are those of the area the bars leave once laid out, so that
    // the bars they show leave that area and call for no other layout.
    const QSize client = SettledBars(page).client;
    const int hMax = ScrollMaximum(page.width, client.width(), hStep);
    const int vMax = ScrollMaximum(page.height, client.height(), vStep);
    int16_t hPos = hMax ? HorizontalPosition() : 0;
    int16_t vPos = vMax ? VerticalPosition() : 0;
    bool moved = false;
    if (hPos > hMax) hPos = 0, moved = true;
    if (vPos > vMax) vPos = 0, moved = true;
    SetScrollState(hPos, vPos);
    port->SetDeviceOffset(-hPos * hStep, -vPos * vStep);
    SetScrollInfo(Qt::Horizontal, ScrollInfo{0, hMax, 0, hPos});
    SetScrollInfo(Qt::Vertical, ScrollInfo{0, vMax, 0, vPos});
    if (zoomChanged) ZoomInForce();
    if (moved && WindowZuna::GetDocument()) {
        HideCaret();
        SetZoom(port->_zoomRatio);
        Invalidate();
    }
    // The bars take their places now: what is scrolled or drawn next finds
    // the client area these ranges were set for. The layout this starts
    // comes back here and finds nothing more to change.
    if (!_layingOutBars) {
        _layingOutBars = true;
        ShowBarsAsRangesAsk();
        _layingOutBars = false;
    }
}

void CZunaWinView::OnSize(int, int) {
    // The layout depends on the view's size, whichever bars show now.
    LayoutScrollBars();
    if (GetZoomChoice() == kChoiceFitPage || GetZoomChoice() == kChoiceFitWidth) Invalidate();
}

void CZunaWinView::ApplyZoomChoice(int16_t choice) {
    SetZoomChoice(choice);
    if (choice == kChoiceFitPage || choice == kChoiceFitWidth)
        SetZoom(FittedZoom(choice));
    else
        SetZoom(ZoomOfChoice(choice));
    RunDrawing(&WindowZuna::Redraw);
}

void CZunaWinView::OnScroll(Qt::Orientation orientation, ui::ScrollCode code, int position) {
    const bool vertical = orientation == Qt::Vertical;
    BorrowedDeviceContext borrowed(*this);
    if (GetCaret()) GetCaret()->Hide(GetPort());
    switch (code) {
    case ui::ScrollCode::LineUp:
    case ui::ScrollCode::LineDown: {
        const int direction = code == ui::ScrollCode::LineUp ? -1 : 1;
        vertical ? ScrollVerticalLines(direction) : ScrollHorizontalLines(direction);
        break;
    }
    case ui::ScrollCode::PageUp:
    case ui::ScrollCode::PageDown: {
        const int direction = code == ui::ScrollCode::PageUp ? -1 : 1;
        vertical ? ScrollVerticalPage(direction) : ScrollHorizontalPage(direction);
        break;
    }
    case ui::ScrollCode::ThumbTrack: {
        const ScrollBar bar = GetScrollBar(vertical);
        const int to = std::clamp(position, 0, std::max(0, bar.maximum));
        vertical ? ScrollVerticalTo(to) : ScrollHorizontalTo(to);
        break;
    }
    case ui::ScrollCode::ThumbPosition:
    case ui::ScrollCode::Top:
    case ui::ScrollCode::Bottom:
        break;
    }
}

// ---- activation, input ----

void CZunaWinView::OnInitialUpdate() {
    if (!Busy()) SyncToolbar();
    setFocus();
}

void CZunaWinView::OnActivateView(bool activate, ui::ScrollView* activated, ui::ScrollView*) {
    if (Busy() || !activate || activated != this) return;
    if (WindowZuna* previous = WindowZuna::instance; previous && previous != this) {
        if (auto* view = dynamic_cast<CZunaWinView*>(previous)) view->HideCaret();
    }
    MakeCurrent();
    if (WindowZuna::GetDocument()) ApplyAllPreferences(WindowZuna::GetDocument());
    Mixer::FollowCurrentWindow(this);
    SyncToolbar();
}

void CZunaWinView::SyncToolbar() {
    DefaultToolbar* toolbar = DefaultToolbar::Instance();
    if (!toolbar || WindowZuna::instance != this) return;
    toolbar->EnableControls();
    toolbar->SyncZoomCombo();
    toolbar->SyncVoiceCombo();
    toolbar->SyncPageCombo();
}

void CZunaWinView::ShowPage(int16_t number) {
    Document* document = WindowZuna::GetDocument();
    Page* page = document ? DocumentPageRel::FindPage(document, number) : nullptr;
    if (!page) return; // the page list and the dialog offer only pages that exist
    BorrowedDeviceContext borrowed(*this);
    if (GetCaret()) GetCaret()->Hide(GetPort());
    SetPage(page);
    DefaultToolbar::SelectPage(page->GetNumber());
    Redraw();
}

void CZunaWinView::SetVoiceFilter(int16_t filter) {
    _voiceFilter = filter;
    WindowSheet* sheet = GetSheet();
    if (!sheet || sheet->CurrentVoice() == filter) return;
    BorrowedDeviceContext borrowed(*this);
    HideCaret();
    sheet->SetCurrentVoice(filter);
}

void CZunaWinView::SetModeCursor(ModeCursor cursor) {
    switch (cursor) {
    case ModeCursor::Arrow:
        SetViewCursor(Qt::ArrowCursor);
        break;
    case ModeCursor::Insert:
        SetViewCursor(Qt::CrossCursor);
        break;
    case ModeCursor::Eraser:
        SetViewCursor(ui::ResourceImages::Cursor(kEraserCursor).value_or(QCursor(Qt::ForbiddenCursor)));
        break;
    }
}

void CZunaWinView::SetToolCursor(int cursorResource) {
    if (cursorResource == kArrowToolCursor) {
        SetViewCursor(Qt::ArrowCursor);
        return;
    }
    SetViewCursor(ui::ResourceImages::Cursor(cursorResource).value_or(QCursor(Qt::CrossCursor)));
}

void CZunaWinView::OnMouseDown(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // While the score plays or records, clicks in any score window do nothing:
    // the tools would edit inside the recording's step, or act on the
    // recording window with this window's port and point.
    if (Busy() || button != Qt::LeftButton || !WindowZuna::GetDocument() || !GetPage()) return;
    int32_t x = point.x() + HorizontalPosition() * HorizontalStep();
    int32_t y = point.y() + VerticalPosition() * VerticalStep();
    GetPort()->ScaleFromDevice(x);
    GetPort()->ScaleFromDevice(y);
    BorrowedDeviceContext borrowed(*this);
    gdi::Region client(ClientRect());
    GetSheet()->SetClip(client);
    if (GetCaret()) GetCaret()->MoveTo(GetPort(), WindowZuna::GetDocument(), GetPage(), x, y);
    _pressing = true;
    _releasedWhilePressing = false;
    if (ClickDispatcher* dispatcher = ClickDispatcher::Instance()) {
        dispatcher->DispatchPageClick(x, y, GetPort());
        SayWhyTheClickInsertedNothing();
    }
    _pressing = false;
    // A quick click can be released while the press is still being handled
    // (the handling lets input in; its release then finds no drag yet): the
    // drag that the press started ends here, as the release would have ended it.
    if (_releasedWhilePressing && DragSession::IsActiveIn(this)) DragSession::Release();
    // A click shows the caret at once where it was placed, over what the
    // click changed.
    if (GetCaret()) {
        GetCaret()->Enable();
        GetCaret()->Show(GetPort());
    }
}

Point CZunaWinView::PagePointOf(QPoint point) const {
    int32_t x = point.x() + HorizontalPosition() * HorizontalStep();
    int32_t y = point.y() + VerticalPosition() * VerticalStep();
    GetPort()->ScaleFromDevice(x);
    GetPort()->ScaleFromDevice(y);
    return Point{x, y};
}

void CZunaWinView::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
    DragSession* drag = DragSession::Active();
    if (!drag || drag->GetWindow() != this) return;
    BorrowedDeviceContext borrowed(*this);
    GetSheet()->SetClip(gdi::Region(ClientRect()));
    if (!(buttons & Qt::LeftButton)) {
        // The release went elsewhere (outside the window): the drag ends there.
        DragSession::Release();
        return;
    }
    const Point at = PagePointOf(point);
    drag->PointerMoved(at.h, at.v);
}

void CZunaWinView::OnMouseUp(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (_pressing && button == Qt::LeftButton) _releasedWhilePressing = true;
    DragSession* drag = DragSession::Active();
    if (!drag || drag->GetWindow() != this || button != Qt::LeftButton) return;
    BorrowedDeviceContext borrowed(*this);
    GetSheet()->SetClip(gdi::Region(ClientRect()));
    const Point at = PagePointOf(point);
    drag->PointerMoved(at.h, at.v);
    DragSession::Release();
}

void CZunaWinView::OnKeyDown(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape || !DragSession::IsActiveIn(this)) return;
    BorrowedDeviceContext borrowed(*this);
    GetSheet()->SetClip(gdi::Region(ClientRect()));
    DragSession::Cancel();
}

void CZunaWinView::OnChar(char32_t character) {
    // A running drag takes no keys but Escape.
    if (DragSession::IsActiveIn(this)) return;
    // The keys are one-byte characters; a wider one ("œ", "Ł") would pass
    // its low byte off as another key ("S", "A"), so it is no key at all.
    if (character > kLastOneByteCharacter) return;
    ScoreViewKeys::Press(static_cast<char>(character));
}

void CZunaWinView::OnFocusLost() {
    if (DragSession::IsActiveIn(this)) {
        BorrowedDeviceContext borrowed(*this);
        GetSheet()->SetClip(gdi::Region(ClientRect()));
        DragSession::Cancel();
    }
    if (WindowZuna::instance) HideCaret();
}

// ---- printing ----

int CZunaWinView::PageCount() const {
    Document* document = WindowZuna::GetDocument();
    return document ? document->GetPageCount() : 0;
}

int CZunaWinView::PrintPages(gdi::Printer& printer, int from, int to) {
    Document* document = WindowZuna::GetDocument();
    if (!document) return 0;
    int printed = 0;
    int index = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        ++index;
        if (index < from || index > to) continue;
        if (!printer.StartPage()) break;
        gdi::DeviceContext* dc = printer.Context();
        gdi::Region area(gdi::IntRect{0, 0, printer.HorzRes(), printer.VertRes()});
        dc->SelectClipRegion(&area);
        // At the printer port's own zoom, a page of the document's paper size fills that paper.
        WinPrinter port(dc, WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                        printer.LogPixelsX(), printer.LogPixelsY());
        port.SetHDC(dc);
        SetPrintPageContext(&port, document, page);
        DrawPrintPage();
        SetPrintPageContext(nullptr, nullptr, nullptr);
        if (!printer.EndPage()) break;
        ++printed;
    }
    return printed;
}

void CZunaWinView::SetPrintPathChooser(PrintPathChooser chooser) {
    PrintChooser() = std::move(chooser);
}

bool CZunaWinView::RunPrintJob(gdi::Printer& printer, int from, int to) {
    if (ChosenPageLayout()) printer.Device()->setPageLayout(*ChosenPageLayout());
    const QString title = ScrollView::GetDocument() ? ScrollView::GetDocument()->Title() : QString();
    if (!printer.StartDoc(title)) return false;
    const int printed = PrintPages(printer, from, to);
    const bool finished = printer.EndDoc();
    return finished && printed == std::min(to, PageCount()) - from + 1;
}

bool CZunaWinView::PrintDocument(bool withDialog) {
    if (Busy() || !WindowZuna::GetDocument() || PageCount() == 0) return false;
    QString pdfPath;
    if (!gdi::Printer::HasDefaultPrinter()) {
        pdfPath = AskPdfPath();
        if (pdfPath.isEmpty()) return false;
    }
    std::unique_ptr<gdi::Printer> printer = gdi::Printer::ForDefault(pdfPath);
    int from = 1;
    int to = PageCount();
    if (withDialog && pdfPath.isEmpty()) {
        QPrintDialog dialog(printer->Device(), this);
        dialog.setMinMax(1, to);
        if (dialog.exec() != QDialog::Accepted) return false;
        if (printer->Device()->printRange() == QPrinter::PageRange) {
            from = std::max(1, printer->Device()->fromPage());
            to = std::min(to, printer->Device()->toPage());
        }
    }
    if (RunPrintJob(*printer, from, to)) return true;
    ui::UserMessage::Show("L'impression n'a pas pu se faire.", ui::MessageButtons::Ok,
                          ui::MessageIcon::Warning);
    return false;
}

void CZunaWinView::PaintPreview(QPrinter* device) {
    std::unique_ptr<gdi::Printer> printer = gdi::Printer::OnDevice(device);
    RunPrintJob(*printer, 1, PageCount());
}

QPrintPreviewDialog* CZunaWinView::OpenPrintPreview() {
    if (Busy() || !WindowZuna::GetDocument()) return nullptr;
    if (_preview) _preview->close();
    auto* dialog = new QPrintPreviewDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (ChosenPageLayout()) dialog->printer()->setPageLayout(*ChosenPageLayout());
    connect(dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* device) { PaintPreview(device); });
    // Whole pages: the window takes most of the screen's height and each page
    // is fitted into it, not to its width.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const int height = area.height() * kPreviewScreenShare / 100;
        dialog->resize(std::min(area.width(), height * kPreviewWidthShare / 100), height);
    }
    if (auto* pages = dialog->findChild<QPrintPreviewWidget*>()) pages->fitInView();
    _preview = dialog;
    dialog->show();
    return dialog;
}

void CZunaWinView::OnFilePrintSetup() {
    QPrinter printer;
    if (ChosenPageLayout()) printer.setPageLayout(*ChosenPageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) ChosenPageLayout() = printer.pageLayout();
}
