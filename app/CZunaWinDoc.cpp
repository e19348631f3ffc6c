#include "app/CZunaWinDoc.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/ShellFlags.h"
#include "app/TaskLoad.h"
#include "app/TaskSave.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "store/EditStepListener.h"

#include <QFile>

CZunaWinDoc::CZunaWinDoc() {
    ServeFileCommands({kCmdFileClose, kCmdFileSave, kCmdFileSaveAs});
}

CZunaWinView* CZunaWinDoc::ScoreView() const {
    return dynamic_cast<CZunaWinView*>(FirstView());
}

bool CZunaWinDoc::OnNewDocument() {
    return ui::Document::OnNewDocument();
}

bool CZunaWinDoc::OnOpenDocument(const QString& path) {
    if (OpenScore(path)) return true;
    // The framework closes the new frame; its window, which made itself
    // current when it was made, must not stay current meanwhile: the window
    // that was active before takes the commands again.
    if (CZunaWinView* view = ScoreView(); view && WindowZuna::instance == view)
        CommandContext::RestoreCurrentView(view);
    return false;
}

bool CZunaWinDoc::OpenScore(const QString& path) {
    if (gPlaying || gRecording) return false;
    // Only reading is needed to open: a read-only file opens too.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        TaskLoad::ReportFileMessage(kStrFileNotFound, path);
        return false;
    }
    probe.close();
    if (!TaskLoad::Load(path)) return false;
    SetModified(false);
    return true;
}

bool CZunaWinDoc::OnSaveDocument(const QString& path) {
    CZunaWinView* view = ScoreView();
    const SaveResult result = TaskSave::Save(view, path);
    if (result != SaveResult::Saved) {
        // The file on disk and the modified mark stay as they were.
        ui::UserMessage::Show(QStringLiteral("Impossible d'enregistrer « %1 ».").arg(path),
                              ui::MessageButtons::Ok, ui::MessageIcon::Error);
        return false;
    }
    if (view) view->ClearModified();
    SetModified(false);
    return true;
}

bool CZunaWinDoc::SaveModified() {
    if (!IsModified()) return true;
    const QString text = QStringLiteral("Garder les changements à '") + Title() + QStringLiteral("' ?");
    const ui::MessageResult answer =
        ui::UserMessage::Show(text, ui::MessageButtons::YesNoCancel, ui::MessageIcon::Warning,
                              ui::StringTable::Load(kStrAppTitle), ScoreView());
    // The save's own result: a failed save keeps the document open.
    if (answer == ui::MessageResult::Yes) return DoFileSave();
    return answer == ui::MessageResult::No;
}
