/*
 * Builds documents, frames and views from three factories and owns the documents. OpenDocumentFile
 * joins the three before the document loads, and destroys the frame again if loading fails.
 * ReleaseDocument lets a document go only once it has no views. Base title, file filter and suffix
 * come from the fields of one string resource.
 */
#include "platform/ui/DocumentTemplate.h"

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StringTable.h"

#include <QFileInfo>

#include <algorithm>

namespace ui {

DocumentTemplate::DocumentTemplate(int resourceId, DocumentFactory document, FrameFactory frame,
                                   ViewFactory view)
    : _resourceId(resourceId), _makeDocument(std::move(document)), _makeFrame(std::move(frame)),
      _makeView(std::move(view)) {}

// Runs while the list of documents still exists, so destroying frames can still lead to
// ReleaseDocument.
DocumentTemplate::~DocumentTemplate() {
    CloseAllDocuments();
}

QString DocumentTemplate::DescriptionField(int index) const {
    const QStringList fields = StringTable::Load(_resourceId).split(QLatin1Char('\n'));
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

QString DocumentTemplate::FileFilter() const {
    // With "Plans" in field 3 and ".abc" in field 4 the result is "Plans (*.abc);;Tous les
    // fichiers (*)". A field 3 that has a parenthesis is taken to hold its own pattern.
    QString filter = DescriptionField(3);
    if (!filter.isEmpty() && !filter.contains(QLatin1Char('(')))
        filter += QStringLiteral(" (*%1)").arg(DescriptionField(4));
    if (!filter.isEmpty()) filter += QStringLiteral(";;");
    return filter + QStringLiteral("Tous les fichiers (*)");
}

ChildFrame* DocumentTemplate::CreateFrame(Document* document) {
    MainFrame* main = Application::Instance() ? Application::Instance()->GetMainFrame() : nullptr;
    ChildFrame* frame = _makeFrame();
    ScrollView* view = _makeView();
    frame->SetView(view);
    document->AddView(view);
    if (main) main->AddChildFrame(frame);
    return frame;
}

Document* DocumentTemplate::OpenDocumentFile(const QString& path) {
    _documents.push_back(_makeDocument());
    Document* document = _documents.back().get();
    document->_template = this;
    ChildFrame* frame = CreateFrame(document);

    bool opened;
    if (path.isEmpty()) {
        // The counter never goes back: a base of "Plan" gives "Plan1", then "Plan2", even if the
        // first is closed.
        const QString base = DescriptionField(2);
        document->SetTitle((base.isEmpty() ? QStringLiteral("Untitled") : base) +
                           QString::number(++_untitled));
        opened = document->OnNewDocument();
    } else {
        opened = document->OnOpenDocument(path);
        // Set only after loading, so PathName() is still empty while OnOpenDocument runs.
        if (opened) document->SetPathName(path);
    }
    if (!opened) {
        frame->DestroyFrame();
        return nullptr;
    }
    frame->setWindowTitle(document->Title());
    frame->ShowFrame();
    // Comes last, so that the view's first update finds the document loaded and the frame shown.
    if (ScrollView* view = frame->View()) view->OnInitialUpdate();
    return document;
}

Document* DocumentTemplate::FindOpenDocument(const QString& path) const {
    // The canonical path makes different spellings of one file compare equal. It is empty for a
    // file that does not exist, so saving under a new name finds no match.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty()) return nullptr;
    for (const std::unique_ptr<Document>& document : _documents)
        if (!document->PathName().isEmpty() && QFileInfo(document->PathName()).canonicalFilePath() == wanted)
            return document.get();
    return nullptr;
}

void DocumentTemplate::ActivateDocument(Document* document) {
    ScrollView* view = document ? document->FirstView() : nullptr;
    ChildFrame* frame = view ? view->Frame() : nullptr;
    if (!frame) return;
    if (frame->isMinimized()) frame->showNormal();
    if (MainFrame* main = Application::Instance() ? Application::Instance()->GetMainFrame() : nullptr)
        main->ActivateChild(frame);
}

void DocumentTemplate::ReleaseDocument(Document* document) {
    auto it =
        std::find_if(_documents.begin(), _documents.end(),
                     [document](const std::unique_ptr<Document>& owned) { return owned.get() == document; });
    // The list is searched first, so a pointer it does not hold is never followed.
    if (it == _documents.end() || !document->Views().empty()) return;
    // Taken out of the list before it is destroyed, so the document's destructor runs with the
    // list already consistent.
    std::unique_ptr<Document> owned = std::move(*it);
    _documents.erase(it);
}

bool DocumentTemplate::SaveAllModified() {
    // The first refusal stops the round; documents saved before it stay saved.
    for (const std::unique_ptr<Document>& document : _documents)
        if (!document->SaveModified()) return false;
    return true;
}

// Does not call SaveModified: changes not saved beforehand are lost.
void DocumentTemplate::CloseAllDocuments() {
    while (!_documents.empty()) {
        Document* document = _documents.back().get();
        // Collected first, because destroying a frame can change the document's views.
        std::vector<ChildFrame*> frames;
        for (ScrollView* view : document->Views())
            if (ChildFrame* frame = view->Frame()) frames.push_back(frame);
        for (ChildFrame* frame : frames)
            frame->DestroyFrame();
        // A document without frames (views never placed) goes as well.
        if (!_documents.empty() && _documents.back().get() == document) _documents.pop_back();
    }
}

} // namespace ui
