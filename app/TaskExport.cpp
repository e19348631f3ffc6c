#include "app/TaskExport.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "midi/ExportMidi.h"
#include "midi/ExportMidiClock.h"
#include "platform/ui/Document.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "resources/CommandIds.h"

#include <QFileDialog>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr const char* kExportFilter = "Fichiers MIDI (*.mid)";
constexpr const char* kExportSuffix = "mid";
constexpr const char* kScoreExtension = ".zun";
// The longest window title taken as the proposed file name.
constexpr int kLongestProposedName = 255;
// The number of the first other name of a file.
constexpr int kFirstOtherExportName = 2;

TaskExport::PathChooser& ExportPathChooser() {
    static TaskExport::PathChooser chooser;
    return chooser;
}

// The window's title without the score's extension ("Op. 2 No. 1" keeps its
// dots), with ".mid". A score imported from a MIDI file is named after that
// file: the name is numbered as a second window of the file is ("chanson
// (2).mid"), so that accepting it never writes over the file the score came
// from.
QString ProposedMidiName(WindowZuna* window) {
    auto* view = dynamic_cast<CZunaWinView*>(window);
    const ui::Document* document = view ? view->ui::ScrollView::GetDocument() : nullptr;
    QString title = document ? document->Title().left(kLongestProposedName) : QString();
    if (title.isEmpty()) return title;
    if (title.endsWith(kScoreExtension, Qt::CaseInsensitive)) title.chop(int(std::strlen(kScoreExtension)));
    const auto* score = dynamic_cast<const CZunaWinDoc*>(document);
    const QString source = score ? QFileInfo(score->ImportedFrom()).fileName() : QString();
    QString name = title + "." + kExportSuffix;
    for (int number = kFirstOtherExportName; name.compare(source, Qt::CaseInsensitive) == 0; ++number)
        name = QStringLiteral("%1 (%2).%3").arg(title).arg(number).arg(kExportSuffix);
    return name;
}

void ReportExportFailure(const QString& path) {
    ui::UserMessage::Show(
        QStringLiteral(
            "Impossible d'écrire le fichier MIDI « %1 ». Un fichier qui existait déjà n'a pas été modifié.")
            .arg(path),
        ui::MessageButtons::Ok, ui::MessageIcon::Error);
}

} // namespace

TaskExport::TaskExport(Document* document, WindowZuna* window) : _window(window), _document(document) {
    if (!_document) return;
    _writer = std::make_unique<ExportMidi>(_document, ExportMidi::kDivision);
    _dealer = std::make_unique<ExportMidiClock>(*_writer);
    _path = ChooseFile();
    if (_path.isEmpty()) return;
    _writer->BeginFile();
}

TaskExport::~TaskExport() = default;

QString TaskExport::ChooseFile() const {
    const QString proposed = ProposedMidiName(_window);
    QString path;
    if (ExportPathChooser()) {
        path = ExportPathChooser()(proposed);
    } else {
        QFileDialog dialog(nullptr, QString(), proposed, kExportFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(kExportSuffix);
        dialog.selectFile(proposed);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().front();
    }
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + kExportSuffix;
    return path;
}

void TaskExport::SetPathChooser(PathChooser chooser) {
    ExportPathChooser() = std::move(chooser);
}

bool TaskExport::Run() {
    if (!_writer || !_writer->Ready()) return false;
    ui::WaitCursor wait;
    _dealer->Tick(0, 0);
    if (_writer->Commit(_path.toLocal8Bit().toStdString())) return true;
    ReportExportFailure(_path);
    return false;
}

void TaskExport::OnExportMidi() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    TaskExport task(view->WindowZuna::GetDocument(), view);
    task.Run();
}

void TaskExport::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdExportMidi, &TaskExport::OnExportMidi);
}
