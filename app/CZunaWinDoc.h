#pragma once

#include "platform/ui/Document.h"

class CZunaWinView;

// The document of the program's one document template. It holds no score of
// its own: the score lives in the memory pool of the score window that its
// view carries, and the document connects the file commands to the score's
// reading and writing, and asks before a changed score is closed.
class CZunaWinDoc : public ui::Document {
public:
    CZunaWinDoc();

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    bool SaveModified() override;

    CZunaWinView* ScoreView() const;

    // The MIDI file the score was imported from, empty for any other score;
    // an export never proposes to write over it.
    QString ImportedFrom() const { return _importedFrom; }
    void SetImportedFrom(const QString& path) { _importedFrom = path; }

private:
    // Reads the file into the new window; false when it cannot be opened now
    // (during playback or recording), cannot be read, or is refused.
    bool OpenScore(const QString& path);

    QString _importedFrom;
};
