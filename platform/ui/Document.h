#pragma once

#include "platform/ui/CommandTarget.h"

#include <QString>

#include <functional>
#include <vector>

namespace ui {

class DocumentTemplate;
class ScrollView;

// A document of the framework: the target after the view on the command route,
// the owner of the file commands (close, save, save as) and of the question
// asked before a changed document closes. Its views show it; the document
// template creates and destroys it.
class Document : public CommandTarget {
public:
    // The ids under which a document serves its file commands; the framework
    // has none of its own, so the application names them.
    struct FileCommands {
        int close = 0;
        int save = 0;
        int saveAs = 0;
    };

    Document();
    ~Document() override;

    // Serves close, save and save as under these ids.
    void ServeFileCommands(const FileCommands& ids);

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // True when closing may go on; the default asks about a modified document.
    virtual bool SaveModified();

    // Save: to the document's path, or to a chosen one when it has none.
    bool DoFileSave();
    // Save under a chosen path; false when the user cancels or the save fails.
    // A path that another open document has as its file is refused with a
    // message: saving there would leave two documents on one file.
    bool DoSave(const QString& path, bool replacePath);
    // Closes every frame of the document after asking (File > Close).
    bool CloseDocument();

    QString Title() const { return _title; }
    // Names the document, in the title of every frame that shows it too.
    void SetTitle(const QString& title);
    QString PathName() const { return _path; }
    // Also sets the title to the file's name.
    void SetPathName(const QString& path);
    bool IsModified() const { return _modified; }
    void SetModified(bool modified = true) { _modified = modified; }

    const std::vector<ScrollView*>& Views() const { return _views; }
    ScrollView* FirstView() const { return _views.empty() ? nullptr : _views.front(); }
    void AddView(ScrollView* view);
    void RemoveView(ScrollView* view);

    DocumentTemplate* Template() const { return _template; }

    // Chooses the path of a save ("" cancels); the default asks with a file
    // dialog filtered by the template. Tests and scripted runs replace it.
    using SavePathChooser = std::function<QString(Document&)>;
    static void SetSavePathChooser(SavePathChooser chooser);
    // Told the path of every save that names the document (Save, Save As),
    // so that the application can list the file among its recent files.
    using SavedPathListener = std::function<void(const QString&)>;
    static void SetSavedPathListener(SavedPathListener listener);

private:
    friend class DocumentTemplate;

    // True when another document of the template has the file at `path` open.
    bool IsOpenElsewhere(const QString& path) const;

    QString _title;
    QString _path;
    bool _modified = false;
    std::vector<ScrollView*> _views;
    DocumentTemplate* _template = nullptr;
};

} // namespace ui
