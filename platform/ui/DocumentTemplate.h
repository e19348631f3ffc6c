#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ChildFrame;
class Document;
class MainFrame;
class ScrollView;

// Makes documents with their frames and views: one document class, one child
// frame class and one view class. Opening creates the document, then its frame
// and view in the main frame's MDI area (hidden), then reads the file; only a
// document that opened is shown, its view activated and initially updated.
// The template owns its open documents; a document goes when its last frame
// closes. Its description is the string of its resource id: "\n"-separated
// fields (window title, document name, new-file base name, filter name,
// filter extension, file type id, file type name).
class DocumentTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<ChildFrame*()>;
    using ViewFactory = std::function<ScrollView*()>;

    DocumentTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~DocumentTemplate();

    int ResourceId() const { return _resourceId; }
    QString DescriptionField(int index) const;
    // The file dialog filter: the document type's filter ("Fichiers Zuna (*.zun)") and every file.
    QString FileFilter() const;

    // An empty path makes a new untitled document. Null when it fails.
    Document* OpenDocumentFile(const QString& path);
    // The open document of the file at `path`, however the path spells it
    // (a relative step, a symbolic link): paths are compared canonically.
    // Null when the file is not open or does not exist.
    Document* FindOpenDocument(const QString& path) const;
    // Brings the document's first frame forward as the active one.
    void ActivateDocument(Document* document);
    // Another frame and view on an open document.
    ChildFrame* CreateFrame(Document* document);
    // Destroys a document that has no views left.
    void ReleaseDocument(Document* document);
    // Asks every document (SaveModified); false when one refuses.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

    const std::vector<std::unique_ptr<Document>>& Documents() const { return _documents; }

private:
    int _resourceId;
    DocumentFactory _makeDocument;
    FrameFactory _makeFrame;
    ViewFactory _makeView;
    std::vector<std::unique_ptr<Document>> _documents;
    int _untitled = 0;
};

} // namespace ui
