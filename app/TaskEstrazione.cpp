#include "app/TaskEstrazione.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/TaskSave.h"
#include "dialogs/commands/Estrai.h"
#include "edit/notes/MarkRoom.h"
#include "edit/structure/MultiMeasureRests.h"
#include "edit/structure/PartExtraction.h"
#include "edit/structure/PartPages.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"

#include <QFileDialog>
#include <QFileInfo>

Document* TaskEstrazione::_document = nullptr;
WindowZuna* TaskEstrazione::_window = nullptr;

namespace {

constexpr const char* kTaskEstrazioneFilter = "Fichiers Zuna (*.zun)";
constexpr const char* kTaskEstrazioneExtension = ".zun";

// The facade of the dialog while it runs.
Estrai* gExtraction = nullptr;

TaskEstrazione::SavePathChooser& SaveChooser() {
    static TaskEstrazione::SavePathChooser chooser;
    return chooser;
}

QString ChooseSavePath() {
    QString path = SaveChooser()
                       ? SaveChooser()()
                       : QFileDialog::getSaveFileName(nullptr, QString(), QString(), kTaskEstrazioneFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += kTaskEstrazioneExtension;
    return path;
}

void ReportUnsaved(const QString& path) {
    ui::UserMessage::Show(QStringLiteral("Impossible d'enregistrer « %1 ».").arg(path),
                          ui::MessageButtons::Ok, ui::MessageIcon::Error);
}

// Opens the part's file in a new score window, shows its runs of empty
// measures as multi-measure rests, sets its dynamics clear of their staves'
// ink, deals its systems over its pages as a part's, draws it and writes it so: what drawing
// stores (a brace's extent) is in the file as a reopened and saved part
// has it. A file that does not open leaves no window (the load says why).
void OpenPart(const QString& path) {
    CZunaWinApp* app = CZunaWinApp::Instance();
    if (!app || !app->m_pDocTemplate) return;
    auto* opened = dynamic_cast<CZunaWinDoc*>(app->m_pDocTemplate->OpenDocumentFile(path));
    CZunaWinView* view = opened ? opened->ScoreView() : nullptr;
    if (!view) return;
    {
        BorrowedDeviceContext bracket(*view);
        // Multi-measure rests already in the part neither start nor join a run.
        CollapseMultiMeasureRests(view->GetPort(), view->GetSheet(), view->WindowZuna::GetDocument());
        // The marks and lines stand clear of the ink as the part draws its music.
        MarkRoom::ClearEveryMark(view->GetPort(), view->WindowZuna::GetDocument());
        // The systems stand as a part's do, no longer where the score's stood.
        LayOutPartPages(view->GetPort(), view->GetSheet(), view->WindowZuna::GetDocument());
        view->Redraw();
    }
    if (TaskSave::Save(view, path) != SaveResult::Saved) ReportUnsaved(path);
    view->ClearUndo();
    view->ClearModified();
    opened->SetModified(false);
    view->SetNeedsFullRedraw(true);
}

} // namespace

void TaskEstrazione::SetSavePathChooser(SavePathChooser chooser) {
    SaveChooser() = std::move(chooser);
}

void TaskEstrazione::RunExtraction() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    _document = view->WindowZuna::GetDocument();
    _window = view;
    OpenExtraction();
}

void TaskEstrazione::OpenExtraction() {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view || !_document) return;
    Estrai facade(_document, view);
    gExtraction = &facade;
    if (facade.DoModal() == ui::kIdOk) ApplyExtraction();
    gExtraction = nullptr;
}

void TaskEstrazione::ApplyExtraction() {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view || !gExtraction || gExtraction->GetSelectedStaves().empty()) return;
    const QString path = ChooseSavePath();
    if (path.isEmpty()) return;
    SaveResult written = SaveResult::NoDocument;
    {
        BorrowedDeviceContext bracket(*view);
        ui::WaitCursor wait;
        const QByteArray name = path.toLocal8Bit();
        written = ExtractParts(view->GetPort(), view->GetPool(), gExtraction->GetSelectedStaves(),
                               name.constData());
    }
    if (written != SaveResult::Saved) {
        ReportUnsaved(path);
        return;
    }
    OpenPart(path);
}
