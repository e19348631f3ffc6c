#include "app/TaskNote.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/NoteCommands.h"
#include "app/PageRangeCommand.h"
#include "app/TaskModal.h"
#include "dialogs/commands/ApplicaArticolazioni.h"
#include "dialogs/commands/CambiaDurata.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "dialogs/commands/Spazia.h"
#include "dialogs/commands/TestaNota.h"
#include "dialogs/commands/Trasponi.h"
#include "dialogs/options/OpzioniSpaziatura.h"
#include "display/PageDrawContext.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/notes/TupletInsertion.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

Document* TaskNote::_document = nullptr;
WindowZuna* TaskNote::_window = nullptr;
int16_t TaskNote::_voice = 1;

namespace {

// The facade of each command whose dialog runs, valid while it runs.
CambiaDurata* gDurations = nullptr;
Trasponi* gTranspose = nullptr;
ApplicaArticolazioni* gArticulations = nullptr;
Spazia* gSpacing = nullptr;
OpzioniSpaziatura* gSpacingOptions = nullptr;
TestaNota* gNoteHead = nullptr;
GruppiIrregolari* gTuplets = nullptr;

CZunaWinView* CommandView() {
    return dynamic_cast<CZunaWinView*>(TaskNote::GetWindow());
}

// Publishes the current score window with the voice list's voice and runs an
// open routine for it.
void RunFor(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskNote publish(view->WindowZuna::GetDocument(), view, DefaultToolbar::GetCurrentVoice());
    (void)publish;
    open();
}

} // namespace

TaskNote::TaskNote(Document* document, WindowZuna* window, int16_t voice) {
    _document = document;
    _window = window;
    _voice = voice;
}

void TaskNote::RunChangeDurations() {
    RunFor(&OpenChangeDurations);
}

void TaskNote::OpenChangeDurations() {
    RunTaskModal<TaskNote>(gDurations, &ApplyChangeDurations);
}

void TaskNote::ApplyChangeDurations() {
    if (!gDurations) return;
    NoteCommands::ChangeDurations(gDurations->GetValueCode(), gDurations->GetDotCount());
}

void TaskNote::RunTranspose() {
    RunFor(&OpenTranspose);
}

void TaskNote::OpenTranspose() {
    RunTaskModal<TaskNote>(gTranspose, &ApplyTranspose);
}

void TaskNote::ApplyTranspose() {
    if (!gTranspose) return;
    const Trasponi& dialog = *gTranspose;
    NoteCommands::Transpose({dialog.GetDirection(), dialog.GetMode(), dialog.GetOctaves(),
                             dialog.GetChromaticInterval(), dialog.GetDiatonicInterval()});
}

void TaskNote::RunArticulations() {
    RunFor(&OpenArticulations);
}

void TaskNote::OpenArticulations() {
    RunTaskModal<TaskNote>(gArticulations, &ApplyArticulations);
}

void TaskNote::ApplyArticulations() {
    if (!gArticulations) return;
    const ApplicaArticolazioni& dialog = *gArticulations;
    NoteCommands::Articulate({dialog.GetArticulation(), dialog.GetMode(), dialog.GetValueIndex(),
                              dialog.GetDotCount(), dialog.GetFirstNumber(), dialog.GetSecondNumber()});
}

void TaskNote::RunSpacing() {
    RunFor(&OpenSpacing);
}

void TaskNote::OpenSpacing() {
    RunTaskModal<TaskNote>(gSpacing, &ApplySpacing);
}

void TaskNote::ApplySpacing() {
    if (!gSpacing) return;
    const Spazia& dialog = *gSpacing;
    NoteCommands::Respace(
        {dialog.GetFromMeasure(), dialog.GetToMeasure(), uint8_t(dialog.IsAllStaves() ? 1 : 0)});
}

void TaskNote::RunNoteHead() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // The notes dialog that opens this one has published its voice: it stays.
    const TaskNote publish(view->WindowZuna::GetDocument(), view, _voice);
    (void)publish;
    OpenNoteHead();
}

void TaskNote::OpenNoteHead() {
    RunTaskModal<TaskNote>(gNoteHead, &ApplyNoteHead);
}

void TaskNote::ApplyNoteHead() {
    CZunaWinView* view = CommandView();
    if (!view || !gNoteHead) return;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    // Inside the notes dialog's step the choice joins that step; a step
    // opened here would end it and leave the rest of that command unrecorded.
    NewMemoryPool* pool = manager->CurrentPoolOrNull();
    const bool ownStep = !(pool && pool->InStep());
    if (ownStep) manager->BeginEdit();
    const std::string face = gNoteHead->GetFontName();
    NotePref* record = DocumentPreferencesRel::Get<NotePref>(_document);
    if (record && !face.empty()) {
        ZunaFont* held = record->GetHeadFont();
        ZunaFont* font = DocumentFontRel::AcquireFont(view->GetPort(), _document, face.c_str(),
                                                      gNoteHead->GetSize(), int8_t(gNoteHead->GetStyle()));
        record->SetHeadFont(font);
        // The record held one reference to its font; it now holds one to the new.
        if (held) DocumentFontRel::ReleaseFont(held);
        record->SetHeadCharacter(gNoteHead->GetCharacter());
        record->Apply();
    }
    if (ownStep) manager->EndEdit();
}

void TaskNote::RunTuplets() {
    RunFor(&OpenTuplets);
}

void TaskNote::OpenTuplets() {
    RunTaskModal<TaskNote>(gTuplets, &ApplyTuplets);
}

void TaskNote::ApplyTuplets() {
    CZunaWinView* view = CommandView();
    if (!view || !gTuplets) return;
    const auto n = static_cast<int16_t>(gTuplets->GetFirstNumber());
    const auto m = static_cast<int16_t>(gTuplets->GetSecondNumber());
    BorrowedDeviceContext bracket(*view);
    const PageRangeCommand::Range range = PageRangeCommand::PageRange(*view);
    SetEditRange(range.from, range.to, view);
    ClearRegionObjectCache();
    Document* document = view->WindowZuna::GetDocument();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The defaults change inside the step, so that Undo takes them back with the tuplets.
    if (auto* record = DocumentPreferencesRel::Get<IrregPref>(document)) {
        record->SetRatioNotes(n);
        record->SetRatioTime(m);
        record->Apply();
    }
    SetDrawContext(view->GetPort(), document, view->GetPage(), view->GetSheet());
    InsertTuplets(view->GetPort(), view->GetSheet(), document, GetVoice(), n, m);
    manager->EndEdit();
    view->Update();
}

void TaskNote::RunSpacingOptions() {
    RunFor(&OpenSpacingOptions);
}

void TaskNote::OpenSpacingOptions() {
    RunTaskModal<TaskNote>(gSpacingOptions, &ApplySpacingOptions);
}

void TaskNote::ApplySpacingOptions() {
    CZunaWinView* view = CommandView();
    if (!view || !gSpacingOptions) return;
    const OpzioniSpaziatura& dialog = *gSpacingOptions;
    PagePref* record = DocumentPreferencesRel::Get<PagePref>(_document);
    // Notes placed by hand would move: the score is spaced again only when the user asks.
    const bool noteSpacesChanged = record->GetMeterNoteGap() != dialog.GetTimeSignatureToNoteSpace() ||
                                   record->GetNoteBarlineGap() != dialog.GetLastNoteToBarSpace();
    const bool respace =
        noteSpacesChanged &&
        ui::UserMessage::Show(QString::fromUtf8("Espacer à nouveau toutes les mesures de la "
                                                "partition avec les nouveaux espaces ?"),
                              ui::MessageButtons::YesNo, ui::MessageIcon::Question) == ui::MessageResult::Yes;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    if (ZunaFont* font =
            AcquireChangedFont(view->GetPort(), _document, record->GetInstrumentNameFont(),
                               dialog.GetFontName(), dialog.GetFontSize(), int8_t(dialog.GetFontStyle())))
        record->SetInstrumentNameFont(font);
    record->SetInstrumentNameGap(dialog.GetInstrumentNameGap());
    record->SetMeterNoteGap(dialog.GetTimeSignatureToNoteSpace());
    record->SetNoteBarlineGap(dialog.GetLastNoteToBarSpace());
    record->SetBarlineClefGap(dialog.GetBarToClefSpace());
    record->SetClefKeyGap(dialog.GetClefToKeySpace());
    record->SetKeyMeterGap(dialog.GetKeyToTimeSignatureSpace());
    record->Apply();
    // The names' font and gap decide the room the first systems leave them.
    UpdateFirstSystemIndents(view->GetPort(), _document);
    if (respace) {
        const auto first =
            int16_t(DocumentPreferencesRel::Get<MeasurePreferences>(_document)->GetFirstMeasureNumber());
        RespaceMeasureRange(_document, view->GetPort(), view->GetSheet(), 1, first,
                            int16_t(LastMeasureNumber(_document)));
    }
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}
