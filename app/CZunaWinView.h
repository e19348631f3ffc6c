#pragma once

#include "display/WindowZuna.h"
#include "platform/ViewDeviceWindow.h"
#include "platform/ui/ScrollView.h"
#include "port/Point.h"

#include <QPointer>
#include <QPrintPreviewDialog>

#include <functional>

class QPrinter;

namespace gdi {
class Printer;
}

// The view of the program's one document template and, through its score
// window part, the window that draws the score: painting, the scroll bars,
// zoom, clicks that place the insertion caret, undo and redo, and printing.
// Everything it shows is drawn through the window's port on the view's
// surface; the framework's scroll arithmetic never moves the content, the
// window's scroll operations do.
class CZunaWinView : public ui::ScrollView, public WindowZuna {
    Q_OBJECT
public:
    CZunaWinView();
    ~CZunaWinView() override;

    ViewDeviceWindow& DeviceWindow() { return _deviceWindow; }
    // The view's device context goes to the window's port for drawing outside
    // a paint, and comes back; nested borrows share the outer one.
    void BorrowDeviceContext();
    void ReturnDeviceContext();
    // Erases and disables the caret, on a device context borrowed for it.
    void HideCaret();

    // Lays out the scroll bars for the view's size, fitting the zoom first
    // when the window's zoom choice is a fit.
    void LayoutScrollBars();
    // A zoom entry of the tool bar's list (choices 2 .. 7, 9, 10): zoom and redraw.
    void ApplyZoomChoice(int16_t choice);

    // Prints the pages from .. to (counted from 1 in the document's page
    // order) on the printer; the number of pages printed.
    int PrintPages(gdi::Printer& printer, int from, int to);
    // Turns to the page of that number (counted from 1) and redraws; nothing
    // when the document has no such page.
    void ShowPage(int16_t number);
    // The cursor the window shows for the cursor mode (the insertion tools'
    // own cursors come with their pictures; until then a cross).
    enum class ModeCursor { Arrow, Insert, Eraser };
    void SetModeCursor(ModeCursor cursor);
    // The cursor of the palette tool: a cursor resource, the arrow for kArrowToolCursor.
    void SetToolCursor(int cursorResource);
    // The voice filter of the tool bar's voice list that this window keeps
    // (0 all voices), so that the list is set back when it becomes current.
    int16_t VoiceFilter() const { return _voiceFilter; }
    // Keeps the filter and hands it to the window sheet, which draws the
    // other voices grey and passes them over when the pointer looks for an
    // object; a full redraw keeps it.
    void SetVoiceFilter(int16_t filter);
    int PageCount() const;

    // File > print ("Imprimer...", with the print dialog when a printer is
    // installed) and print direct: every page of the document on the default
    // printer or, with none installed, into a PDF file asked for first. False
    // when cancelled or when the job could not be started or finished.
    bool PrintDocument(bool withDialog);
    // The print preview: a window showing the pages as the printer prints them.
    QPrintPreviewDialog* OpenPrintPreview();
    QPrintPreviewDialog* PrintPreview() const { return _preview; }
    // Print set-up: the page layout every later print job uses.
    void OnFilePrintSetup();
    // Chooses the PDF file printing goes into when no printer is installed
    // ("" cancels); the default asks with a save dialog. Tests replace it.
    using PrintPathChooser = std::function<QString()>;
    static void SetPrintPathChooser(PrintPathChooser chooser);

    // The page point of a client point of the view.
    Point PagePointOf(QPoint point) const;

    void OnActivateView(bool activate, ui::ScrollView* activated, ui::ScrollView* deactivated) override;
    void OnInitialUpdate() override;
    void OnScroll(Qt::Orientation orientation, ui::ScrollCode code, int position) override;

protected:
    void OnDraw(QPainter& painter, const QRect& clipBox) override;
    void OnSize(int width, int height) override;
    void OnMouseDown(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    // While a drag runs in the window: the pointer positions and the release
    // go to it, Escape cancels it.
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void OnMouseUp(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void OnChar(char32_t character) override;
    // Losing the keyboard (another window, a menu) cancels a running drag.
    void OnFocusLost() override;

    // WindowZuna
    gdi::IntRect ClientRect() const override;
    ScrollBar GetScrollBar(bool vertical) const override;
    void SetScrollBar(bool vertical, const ScrollBar& bar) override;
    void ScrollClient(int dx, int dy) override;
    void InvalidateClient() override { Invalidate(); }
    void SetDocumentModified(bool modified) override;
    // After an undo or a redo, which may take pages away or bring them back:
    // the tool bar's page list shows the pages of the current view.
    void PagesChanged() override;
    // An edit step opening while the score plays stops the playback first.
    void StepOpening() override;

private:
    // The scroll bars that a page of that size in device pixels calls for in
    // this view, and the client area they leave.
    struct BarLayout {
        bool horizontal = false;
        bool vertical = false;
        QSize client;
    };
    BarLayout SettledBars(PageSize page) const;
    // The zoom of a fit choice (page or width) in the view's size, less the scroll margin.
    int16_t FittedZoom(int16_t choice) override;
    void RegisterCommands();
    // The tool bar's controls come alive and show this window's zoom, voice and pages.
    void SyncToolbar();
    void RunDrawing(void (WindowZuna::*operation)());
    bool RunPrintJob(gdi::Printer& printer, int from, int to);
    void PaintPreview(QPrinter* device);

    ViewDeviceWindow _deviceWindow;
    int _borrowed = 0;
    bool _firstPaint = true;
    // The scroll bars are being shown or hidden as their ranges ask.
    bool _layingOutBars = false;
    // A press being handled, and whether its release came in meanwhile.
    bool _pressing = false;
    bool _releasedWhilePressing = false;
    int16_t _voiceFilter = 0;
    // Score views alive: the last one to go disables the tool bar's controls.
    static int _views;
    QPointer<QPrintPreviewDialog> _preview;
};
