/*
 * Ties a frame's end to its document's views: closing may ask the document first, then
 * DestroyFrame detaches the view, leaves the main frame and deletes the frame later. The document
 * is released when no view is left.
 */
#include "platform/ui/ChildFrame.h"

#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"

#include <QCloseEvent>

namespace ui {

ChildFrame::ChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

ChildFrame::~ChildFrame() {
    // For a frame deleted without DestroyFrame, so the document is told to drop the view.
    if (!_destroyed && _view)
        if (Document* document = _view->GetDocument()) document->RemoveView(_view);
}

void ChildFrame::SetView(ScrollView* view) {
    _view = view;
    setWidget(view);
}

Document* ChildFrame::GetDocument() const {
    return _view ? _view->GetDocument() : nullptr;
}

bool ChildFrame::CloseFrame() {
    Document* document = GetDocument();
    if (document && document->Views().size() == 1 && !document->SaveModified()) return false;
    DestroyFrame();
    return true;
}

void ChildFrame::DestroyFrame() {
    if (_destroyed) return;
    // Set first, so a nested call or the destructor does not detach the view again.
    _destroyed = true;
    Document* document = GetDocument();
    if (document && _view) document->RemoveView(_view);
    if (Application* app = Application::Instance())
        if (MainFrame* main = app->GetMainFrame()) main->RemoveChildFrame(this);
    hide();
    OnDestroying();
    deleteLater();
    // With two frames on one document, the first to close leaves one view, and the document stays.
    if (document && document->Views().empty() && document->Template())
        document->Template()->ReleaseDocument(document);
}

void ChildFrame::ShowFrame() {
    show();
    if (Application* app = Application::Instance())
        if (MainFrame* main = app->GetMainFrame()) main->ActivateChild(this);
    if (_view) _view->setFocus();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    // The frame decides in OnClose and destroys itself when it closes.
    event->ignore();
    if (!_destroyed) OnClose();
}

} // namespace ui
