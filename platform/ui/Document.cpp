/*
 * Handles a document's saving, its question about unsaved changes, the title its frames show and
 * the two-way link with its views. The file commands for saving end in DoSave, which settles the
 * path, refuses one that is open elsewhere, calls the virtual OnSaveDocument and only then takes
 * over the new path. Closing asks through SaveModified before it destroys the frames. The path
 * chooser and the saved-path listener are static, shared by all documents.
 */
#include "platform/ui/Document.h"
#include "platform/HookSlots.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UserMessage.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace ui {

namespace {
Document::SavePathChooser& Chooser() {
    static Document::SavePathChooser chooser;
    return chooser;
}

Document::SavedPathListener& SavedPathListenerOfDocument() {
    static Document::SavedPathListener listener;
    return listener;
}
[[maybe_unused]] const bool kSlotInDocument =
    HookSlots::Register("Document saved-path listener", [] { return bool(SavedPathListenerOfDocument()); });

QString AskSavePath(Document& document) {
    QString filter;
    if (DocumentTemplate* owner = document.Template()) filter = owner->FileFilter();
    return QFileDialog::getSaveFileName(nullptr, QString(), document.PathName(), filter);
}

// The field of a document template's description that holds the suffix of its files.
constexpr int kSuffixFieldInDocument = 4;

// A name chosen without a suffix gets the suffix of the document's type, so
// that "Ouvrir", which lists the files of that type, shows the file saved.
QString WithSuffixOfType(const Document& document, const QString& path) {
    DocumentTemplate* owner = document.Template();
    // The field is appended as it stands, so it must bring its own dot: with ".abc", "plan"
    // becomes "plan.abc". "plan.2" already counts as having a suffix and stays.
    const QString suffix = owner ? owner->DescriptionField(kSuffixFieldInDocument) : QString();
    if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + suffix;
}
} // namespace

Document::Document() = default;

void Document::ServeFileCommands(const FileCommands& ids) {
    DefaultCommand(ids.close, ids.close, [this](int) { CloseDocument(); });
    DefaultCommand(ids.save, ids.save, [this](int) { DoFileSave(); });
    // The empty path makes DoSave ask for a name even when the document has one.
    DefaultCommand(ids.saveAs, ids.saveAs, [this](int) { DoSave(QString(), true); });
}

Document::~Document() {
    // Views may outlive the document, so their pointers back to it are cleared.
    for (ScrollView* view : _views)
        view->_document = nullptr;
}

void Document::SetSavePathChooser(SavePathChooser chooser) {
    Chooser() = std::move(chooser);
}

void Document::SetSavedPathListener(SavedPathListener listener) {
    SavedPathListenerOfDocument() = std::move(listener);
}

bool Document::OnNewDocument() {
    _modified = false;
    return true;
}

bool Document::OnOpenDocument(const QString&) {
    _modified = false;
    return true;
}

// DoSave does not clear the modified flag itself: an override must clear it or call this version,
// or the document still counts as modified.
bool Document::OnSaveDocument(const QString&) {
    _modified = false;
    return true;
}

bool Document::SaveModified() {
    if (!_modified) return true;
    const MessageResult answer =
        UserMessage::Show(QStringLiteral("Enregistrer les modifications de « %1 » ?").arg(_title),
                          MessageButtons::YesNoCancel, MessageIcon::Warning);
    // A cancelled file choice or a failed save returns false here too, and so stops the closing.
    if (answer == MessageResult::Yes) return DoFileSave();
    return answer == MessageResult::No;
}

bool Document::DoFileSave() {
    return DoSave(_path, true);
}

bool Document::DoSave(const QString& path, bool replacePath) {
    QString target = path;
    if (target.isEmpty()) {
        target = Chooser() ? Chooser()(*this) : AskSavePath(*this);
        // Tested before the suffix is added, which would turn a cancelled, empty choice into a
        // bare suffix.
        if (target.isEmpty()) return false;
        target = WithSuffixOfType(*this, target);
    }
    if (IsOpenElsewhere(target)) {
        // Two windows on one file would overwrite each other's saves; the file
        // and both documents stay as they are.
        UserMessage::Show(
            QStringLiteral("Impossible d'enregistrer « %1 » : ce fichier est ouvert dans une autre fenêtre.")
                .arg(target),
            MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Path and title change only after a successful save, so a failed one leaves the document
    // named as before.
    if (!OnSaveDocument(target)) return false;
    // Without replacePath the save is a copy: the document keeps its path and title, and the
    // listener is not told.
    if (replacePath) {
        SetPathName(target);
        if (SavedPathListenerOfDocument()) SavedPathListenerOfDocument()(target);
    }
    return true;
}

bool Document::IsOpenElsewhere(const QString& path) const {
    Document* open = _template ? _template->FindOpenDocument(path) : nullptr;
    return open && open != this;
}

bool Document::CloseDocument() {
    if (!SaveModified()) return false;
    // Closing the last frame destroys the document: copy what is needed first.
    std::vector<ChildFrame*> frames;
    for (ScrollView* view : _views)
        if (ChildFrame* frame = view->Frame()) frames.push_back(frame);
    for (ChildFrame* frame : frames)
        frame->DestroyFrame();
    // No member may be used after the frames are gone.
    return true;
}

void Document::SetPathName(const QString& path) {
    _path = path;
    SetTitle(QFileInfo(path).fileName());
}

void Document::SetTitle(const QString& title) {
    _title = title;
    // The frames showing the document, and the window list naming them, follow the new name.
    for (ScrollView* view : _views)
        if (ChildFrame* frame = view->Frame()) frame->setWindowTitle(_title);
}

void Document::AddView(ScrollView* view) {
    if (std::find(_views.begin(), _views.end(), view) != _views.end()) return;
    _views.push_back(view);
    view->_document = this;
}

void Document::RemoveView(ScrollView* view) {
    _views.erase(std::remove(_views.begin(), _views.end(), view), _views.end());
    // A view that has since been added to another document keeps that link.
    if (view->_document == this) view->_document = nullptr;
}

} // namespace ui
