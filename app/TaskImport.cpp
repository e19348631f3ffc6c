#include "app/TaskImport.h"

#include "app/CZunaWinApp.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/NewUntitledWindow.h"
#include "dialogs/commands/ImportStatusDialog.h"
#include "dialogs/commands/Quantizzazione.h"
#include "display/WindowZuna.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "model/structure/document/Document.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "store/MemoryManager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace {

constexpr const char* kTaskImportFilter = "Fichiers MIDI (*.mid *.midi);;Tous les fichiers (*)";
// The number of the second window named after one MIDI file.
constexpr int kFirstRepeatNumber = 2;

TaskImport::PathChooser& OpenChooserInTaskImport() {
    static TaskImport::PathChooser chooser;
    return chooser;
}

// An imported score has no file of its own yet: it is named after the MIDI
// file without an extension, as an untitled window is named, so that it is
// not taken for the score file of that name (whose window may be open); a
// name that an open window already has gets a number.
QString ImportedTitle(const QString& path) {
    const QString base = QFileInfo(path).completeBaseName();
    QStringList taken;
    if (auto* app = dynamic_cast<CZunaWinApp*>(ui::Application::Instance()); app && app->m_pDocTemplate)
        for (const auto& document : app->m_pDocTemplate->Documents())
            taken.push_back(document->Title());
    QString title = base;
    for (int number = kFirstRepeatNumber; taken.contains(title, Qt::CaseInsensitive); ++number)
        title = QStringLiteral("%1 (%2)").arg(base).arg(number);
    return title;
}

void RefuseInTaskImport(const std::string& message) {
    ui::UserMessage::Show(QString::fromStdString(message), ui::MessageButtons::Ok, ui::MessageIcon::Error);
}

} // namespace

void TaskImport::SetOpenPathChooser(PathChooser chooser) {
    OpenChooserInTaskImport() = std::move(chooser);
}

void TaskImport::ShowSettings() {
    Quantizzazione dialog;
    if (dialog.DoModal() != ui::kIdOk) return;
    ImportSettings settings;
    settings.grid = dialog.GetGrid();
    settings.tupletsOn = dialog.GetTupletsOn();
    settings.tupletKind = dialog.GetTupletKind();
    settings.tupletFinest = dialog.GetTupletFinest();
    ImportFile(settings);
}

void TaskImport::ImportFile(const ImportSettings& settings) {
    const QString path = OpenChooserInTaskImport()
                             ? OpenChooserInTaskImport()()
                             : QFileDialog::getOpenFileName(nullptr, QString(), QString(), kTaskImportFilter);
    if (path.isEmpty()) return;
    ImportPath(path, settings);
}

bool TaskImport::ImportPath(const QString& path, const ImportSettings& settings) {
    MidiFileData data;
    int failedTrack = 0;
    const MidiFileReader::Error error =
        MidiFileReader::ReadFile(std::string(QFile::encodeName(path).constData()), data, &failedTrack);
    if (error != MidiFileReader::Error::None) {
        RefuseInTaskImport(MidiFileReader::Message(error, failedTrack));
        return false;
    }

    ui::WaitCursor wait;
    QPointer<CZunaWinView> previous = CommandContext::CurrentView();
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* formerPool = manager->CurrentPoolOrNull();
    const int32_t formerHeight = Document::_pageHeight;
    const int32_t formerWidth = Document::_pageWidth;
    NewMemoryPool* pool = manager->NewPool(0); // current from now on
    // The score is built in a window that is not shown: its port measures
    // what the import writes without a device, as it measures when drawing.
    auto hidden = std::make_unique<WindowZuna>(pool);

    std::string message;
    bool built = false;
    {
        auto status = std::make_unique<ImportStatusDialog>();
        ImportMidi::Progress progress;
        progress.setTrack = [&](int track) { status->SetTrack(track); };
        progress.setMeasure = [&](int measure) { status->SetMeasure(measure); };
        progress.setStage = [&](const char* stage) { status->SetStage(stage); };
        ImportMidi importer(hidden.get(), settings, progress);
        built = importer.Run(data, message);
        status->DestroyWindow();
    }
    if (built) {
        if (WindowZuna* window = NewUntitledWindow(hidden.get(), pool, ImportedTitle(path))) {
            hidden.release(); // NewUntitledWindow deleted it, keeping its pool
            // The score exists nowhere but in this window: closing it or
            // quitting asks whether to keep it, as after an edit.
            if (auto* view = dynamic_cast<CZunaWinView*>(window))
                if (ui::Document* document = view->ui::ScrollView::GetDocument()) {
                    document->SetModified(true);
                    if (auto* score = dynamic_cast<CZunaWinDoc*>(document)) score->SetImportedFrom(path);
                }
            // The score holds what the damaged tracks gave up to their faults:
            // the user learns which tracks those are.
            const std::string damage = MidiFileReader::DamageMessage(data);
            if (!damage.empty())
                ui::UserMessage::Show(QString::fromStdString(damage), ui::MessageButtons::Ok,
                                      ui::MessageIcon::Warning);
            return true;
        }
        message = MidiFileReader::Message(MidiFileReader::Error::CannotOpen);
    }
    if (const std::string faults = MidiFileReader::TrackFaults(data); !faults.empty())
        message += "\n" + faults;
    // Nothing is left behind: the hidden window goes with its pool, and the
    // window that was current before is current again.
    hidden.reset();
    MemoryManager::ResumeRecording();
    Document::_pageHeight = formerHeight;
    Document::_pageWidth = formerWidth;
    if (formerPool) manager->SetCurrentPool(formerPool);
    if (previous)
        previous->MakeCurrent();
    else
        WindowZuna::instance = nullptr;
    RefuseInTaskImport(message);
    return false;
}
