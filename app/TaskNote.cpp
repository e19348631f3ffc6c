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
#include "dialogs/commands/ValoriDinamiche.h"
#include "dialogs/options/OpzioniAcciaccature.h"
#include "dialogs/options/OpzioniAlterazioni.h"
#include "dialogs/options/OpzioniGruppiIrregolari.h"
#include "dialogs/options/OpzioniNote.h"
#include "dialogs/options/OpzioniNoteB.h"
#include "dialogs/options/OpzioniSpaziatura.h"
#include "dialogs/options/OpzioniVoci.h"
#include "display/PageDrawContext.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/WholePageArea.h"
#include "edit/notes/NoteLayoutOptions.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/TupletInsertion.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <string>
#include <utility>

Document* TaskNote::_document = nullptr;
WindowZuna* TaskNote::_window = nullptr;
int16_t TaskNote::_voice = 1;

namespace {

// What the tuplet command says when a ratio would overfill a measure.
constexpr const char* kTupletOverfillsMeasure =
    "Tuplet %1:%2 refusé : les notes marquées dépasseraient la durée de leur mesure.";

// The facade of each command whose dialog runs, valid while it runs.
CambiaDurata* gDurations = nullptr;
Trasponi* gTranspose = nullptr;
ValoriDinamiche* gVelocity = nullptr;
ApplicaArticolazioni* gArticulations = nullptr;
Spazia* gSpacing = nullptr;
OpzioniSpaziatura* gSpacingOptions = nullptr;
TestaNota* gNoteHead = nullptr;
GruppiIrregolari* gTuplets = nullptr;
OpzioniNote* gNoteOptions = nullptr;
OpzioniNoteB* gTieOptions = nullptr;
OpzioniGruppiIrregolari* gTupletOptions = nullptr;
OpzioniAlterazioni* gAccidentalOptions = nullptr;
OpzioniAcciaccature* gGraceNoteOptions = nullptr;
OpzioniVoci* gVoiceOptions = nullptr;

// The tie record's three values when the ties dialog opened.
struct TieSnapshot {
    int32_t vertical = 0;
    int32_t horizontal = 0;
    int32_t curvature = 0;
    bool operator==(const TieSnapshot& other) const {
        return vertical == other.vertical && horizontal == other.horizontal && curvature == other.curvature;
    }
};
TieSnapshot gTieSnapshot;

TieSnapshot TakeTieSnapshot(Document* document) {
    const auto* ties = DocumentPreferencesRel::Get<TiePref>(document);
    return ties ? TieSnapshot{ties->GetVerticalOffset(), ties->GetHorizontalOffset(), ties->GetCurvature()}
                : TieSnapshot{};
}

// The tuplet record's offsets when the tuplet dialog opened.
std::pair<int32_t, int32_t> gTupletOffsets;

std::pair<int32_t, int32_t> TupletOffsets(Document* document) {
    const auto* tuplets = DocumentPreferencesRel::Get<IrregPref>(document);
    return tuplets ? std::pair{tuplets->GetVerticalOffset(), tuplets->GetHorizontalOffset()}
                   : std::pair<int32_t, int32_t>{};
}

// The values of the note and beam records that decide, after the notes
// dialog, what must be engraved and drawn again.
struct NoteLayoutSnapshot {
    int32_t headSize = 0;
    int32_t stemHeight = 0;
    int32_t accidentalGap = 0;
    int32_t beamThickness = 0;
    int32_t beamSpacing = 0;
    int32_t beamNoteDistance = 0;
    int32_t accidentalNoteGap = 0;
    int32_t dotNoteGap = 0;

    // The values the notes themselves keep.
    bool SameNotes(const NoteLayoutSnapshot& other) const {
        return headSize == other.headSize && stemHeight == other.stemHeight &&
               accidentalGap == other.accidentalGap;
    }
    // The values the drawing reads from the published settings.
    bool SameDrawing(const NoteLayoutSnapshot& other) const {
        return beamThickness == other.beamThickness && beamSpacing == other.beamSpacing &&
               beamNoteDistance == other.beamNoteDistance && accidentalNoteGap == other.accidentalNoteGap &&
               dotNoteGap == other.dotNoteGap && accidentalGap == other.accidentalGap;
    }
};
NoteLayoutSnapshot gNoteSnapshot;

NoteLayoutSnapshot TakeNoteLayoutSnapshot(Document* document) {
    NoteLayoutSnapshot snapshot;
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) {
        snapshot.headSize = notes->GetHeadSize();
        snapshot.stemHeight = notes->GetStemHeight();
        snapshot.accidentalGap = notes->GetAccidentalGap();
        snapshot.accidentalNoteGap = notes->GetAccidentalNoteGap();
        snapshot.dotNoteGap = notes->GetDotNoteGap();
    }
    if (const auto* beams = DocumentPreferencesRel::Get<StangPref>(document)) {
        snapshot.beamThickness = beams->GetBeamThickness();
        snapshot.beamSpacing = beams->GetBeamSpacing();
        snapshot.beamNoteDistance = beams->GetBeamNoteDistance();
    }
    return snapshot;
}

void PublishNoteLayout(Document* document) {
    if (auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) notes->Apply();
    if (auto* beams = DocumentPreferencesRel::Get<StangPref>(document)) beams->Apply();
}

// Closes the step of the notes dialog and shows what it changed: the whole
// window when the drawing's values changed, an update otherwise.
void EndNoteLayoutStep(CZunaWinView& view, const NoteLayoutSnapshot& before) {
    MemoryManager::Instance()->EndEdit();
    ui::WaitCursor wait;
    if (TakeNoteLayoutSnapshot(view.WindowZuna::GetDocument()).SameDrawing(before)) {
        view.Update();
        return;
    }
    view.Redraw();
    view.SetNeedsFullRedraw(true);
}

CZunaWinView* CommandViewInTaskNote() {
    return dynamic_cast<CZunaWinView*>(TaskNote::GetWindow());
}

// Publishes the current score window with the voice list's voice and runs an
// open routine for it.
void RunForInTaskNote(void (*open)()) {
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
    RunForInTaskNote(&OpenChangeDurations);
}

void TaskNote::OpenChangeDurations() {
    RunTaskModal<TaskNote>(gDurations, &ApplyChangeDurations);
}

void TaskNote::ApplyChangeDurations() {
    if (!gDurations) return;
    NoteCommands::ChangeDurations(gDurations->GetValueCode(), gDurations->GetDotCount());
}

void TaskNote::RunTranspose() {
    RunForInTaskNote(&OpenTranspose);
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

void TaskNote::RunVelocity() {
    // Without a selected note the dialog would change nothing: the user is told what it works on.
    if (CommandContext::CurrentView() && !NoteCommands::HasVelocityNotes()) {
        ui::UserMessage::ShowString(kStrSelectNotesForVelocity);
        return;
    }
    RunForInTaskNote(&OpenVelocity);
}

void TaskNote::OpenVelocity() {
    RunTaskModal<TaskNote>(gVelocity, &ApplyVelocity);
}

void TaskNote::ApplyVelocity() {
    if (!gVelocity) return;
    const ValoriDinamiche& dialog = *gVelocity;
    NoteCommands::ChangeVelocity(
        {dialog.IsSingleValue(), dialog.GetValue(), dialog.GetStartValue(), dialog.GetEndValue()});
}

void TaskNote::RunArticulations() {
    RunForInTaskNote(&OpenArticulations);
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
    RunForInTaskNote(&OpenSpacing);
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
    CZunaWinView* view = CommandViewInTaskNote();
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
    RunForInTaskNote(&OpenTuplets);
}

void TaskNote::OpenTuplets() {
    RunTaskModal<TaskNote>(gTuplets, &ApplyTuplets);
}

void TaskNote::ApplyTuplets() {
    CZunaWinView* view = CommandViewInTaskNote();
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
    // The brackets are drawn at once, inside the marked area: the area goes
    // off the screen first, and stays marked for the selection builders.
    view->LiftMarkedArea();
    SetDrawContext(view->GetPort(), document, view->GetPage(), view->GetSheet());
    const TupletTally tally = InsertTuplets(view->GetPort(), view->GetSheet(), document, GetVoice(), n, m);
    // The members and the symbols after them still stand where their old
    // values put them: with automatic spacing their measures are laid out by
    // time again.
    const bool respaced = RespaceRetimedMeasures(document, view->GetPort(), view->GetSheet(), tally.retimed);
    manager->EndEdit();
    view->GetPort()->DeleteSelection();
    if (respaced) {
        view->Redraw();
        view->SetNeedsFullRedraw(true);
    } else {
        view->Update();
    }
    // A refused run would otherwise look like a command that did nothing.
    if (tally.refused > 0)
        ui::UserMessage::Show(QString::fromUtf8(kTupletOverfillsMeasure).arg(n).arg(m),
                              ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

void TaskNote::RunSpacingOptions() {
    RunForInTaskNote(&OpenSpacingOptions);
}

void TaskNote::OpenSpacingOptions() {
    RunTaskModal<TaskNote>(gSpacingOptions, &ApplySpacingOptions);
}

void TaskNote::ApplySpacingOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view || !gSpacingOptions) return;
    const OpzioniSpaziatura& dialog = *gSpacingOptions;
    PagePref* record = DocumentPreferencesRel::Get<PagePref>(_document);
    // Notes placed by hand would move: the score is spaced again only when the user asks.
    const bool noteSpacesChanged = record->GetMeterNoteGap() != dialog.GetTimeSignatureToNoteSpace() ||
                                   record->GetNoteBarlineGap() != dialog.GetLastNoteToBarSpace();
    const bool otherSpacesChanged = record->GetInstrumentNameGap() != dialog.GetInstrumentNameGap() ||
                                    record->GetBarlineClefGap() != dialog.GetBarToClefSpace() ||
                                    record->GetClefKeyGap() != dialog.GetClefToKeySpace() ||
                                    record->GetKeyMeterGap() != dialog.GetKeyToTimeSignatureSpace();
    // OK with nothing changed stores nothing and lays nothing out again.
    if (!noteSpacesChanged && !otherSpacesChanged &&
        (dialog.GetFontName().empty() || IsHeldFont(record->GetInstrumentNameFont(), dialog.GetFontName(),
                                                    dialog.GetFontSize(), int8_t(dialog.GetFontStyle()))))
        return;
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
    // Only what the user changed is stored: a value left alone stays as it
    // was, even outside the dialog's bounds.
    const auto store = [record](int32_t (PagePref::*get)() const, void (PagePref::*set)(int32_t),
                                int32_t value) {
        if ((record->*get)() != value) (record->*set)(value);
    };
    store(&PagePref::GetInstrumentNameGap, &PagePref::SetInstrumentNameGap, dialog.GetInstrumentNameGap());
    store(&PagePref::GetMeterNoteGap, &PagePref::SetMeterNoteGap, dialog.GetTimeSignatureToNoteSpace());
    store(&PagePref::GetNoteBarlineGap, &PagePref::SetNoteBarlineGap, dialog.GetLastNoteToBarSpace());
    store(&PagePref::GetBarlineClefGap, &PagePref::SetBarlineClefGap, dialog.GetBarToClefSpace());
    store(&PagePref::GetClefKeyGap, &PagePref::SetClefKeyGap, dialog.GetClefToKeySpace());
    store(&PagePref::GetKeyMeterGap, &PagePref::SetKeyMeterGap, dialog.GetKeyToTimeSignatureSpace());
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
void TaskNote::RunNoteOptions() {
    RunForInTaskNote(&OpenNoteOptions);
}

void TaskNote::OpenNoteOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view) return;
    gNoteSnapshot = TakeNoteLayoutSnapshot(_document);
    // What OK stores, and the custom shape's note head, belong to this command's step.
    MemoryManager::Instance()->BeginEdit();
    OpzioniNote facade(_document, view);
    facade.SetCustomHeadCommand(&RunNoteHead);
    gNoteOptions = &facade;
    if (facade.DoModal() == ui::kIdOk) {
        ApplyNoteOptions();
    } else {
        // Cancel stores nothing of the fields ("Enregistrer" only checks them);
        // the step closes with what the custom shape ran, published.
        BorrowedDeviceContext bracket(*view);
        PublishNoteLayout(_document);
        EndNoteLayoutStep(*view, gNoteSnapshot);
    }
    gNoteOptions = nullptr;
}

void TaskNote::ApplyNoteOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view || !gNoteOptions) return;
    BorrowedDeviceContext bracket(*view);
    PublishNoteLayout(_document);
    const int16_t shape = gNoteOptions->GetHeadShape();
    const bool sizesSaved = !TakeNoteLayoutSnapshot(_document).SameNotes(gNoteSnapshot);
    const PageRangeCommand::Range range = PageRangeCommand::PageRange(*view);
    // A page without systems has no notes to engrave.
    if ((shape != OpzioniNote::kNoShape || sizesSaved) && range.from.system) {
        SetDrawContext(view->GetPort(), _document, view->GetPage(), view->GetSheet());
        SetEditRange(range.from, range.to, view);
        // With nothing marked, the notes of the whole page are engraved again.
        WholePageArea page;
        ClearRegionObjectCache();
        ::ApplyNoteOptions(view->GetPort(), view->GetSheet(), shape, static_cast<uint16_t>(_voice));
        ClearRegionObjectCache();
    }
    EndNoteLayoutStep(*view, gNoteSnapshot);
}

void TaskNote::RunTieOptions() {
    RunForInTaskNote(&OpenTieOptions);
}

void TaskNote::OpenTieOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view) return;
    gTieSnapshot = TakeTieSnapshot(_document);
    // What OK stores belongs to this command's step.
    MemoryManager::Instance()->BeginEdit();
    OpzioniNoteB facade(_document, view);
    gTieOptions = &facade;
    facade.DoModal();
    // OK and Cancel alike: OK wrote what the fields show inside this step and
    // Cancel nothing ("Enregistrer" only checks a field), so both end the same way.
    ApplyTieOptions();
    gTieOptions = nullptr;
}

void TaskNote::ApplyTieOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    if (auto* ties = DocumentPreferencesRel::Get<TiePref>(_document)) ties->Apply();
    MemoryManager::Instance()->EndEdit();
    // The ties are drawn anew when a stored value changed their shape or place.
    if (TakeTieSnapshot(_document) == gTieSnapshot) return;
    ui::WaitCursor wait;
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskNote::RunTupletOptions() {
    RunForInTaskNote(&OpenTupletOptions);
}

void TaskNote::OpenTupletOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view) return;
    gTupletOffsets = TupletOffsets(_document);
    // The offsets OK stores belong to this command's step.
    MemoryManager::Instance()->BeginEdit();
    OpzioniGruppiIrregolari facade(_document, view);
    gTupletOptions = &facade;
    if (facade.DoModal() == ui::kIdOk) {
        ApplyTupletOptions();
    } else {
        BorrowedDeviceContext bracket(*view);
        if (auto* tuplets = DocumentPreferencesRel::Get<IrregPref>(_document)) tuplets->Apply();
        MemoryManager::Instance()->EndEdit();
        if (TupletOffsets(_document) != gTupletOffsets) {
            view->Redraw();
            view->SetNeedsFullRedraw(true);
        }
    }
    gTupletOptions = nullptr;
}

void TaskNote::ApplyTupletOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    if (!view || !gTupletOptions) return;
    const OpzioniGruppiIrregolari& dialog = *gTupletOptions;
    BorrowedDeviceContext bracket(*view);
    const std::string face = dialog.GetFontName();
    ui::WaitCursor wait;
    if (auto* tuplets = DocumentPreferencesRel::Get<IrregPref>(_document)) tuplets->Apply();
    // Without any family installed the record keeps its font.
    if (!face.empty())
        SetTupletStyle(view->GetPort(), _document, face.c_str(), dialog.GetFontSize(),
                       static_cast<uint8_t>(dialog.GetFontStyle()), dialog.GetAppearance(), dialog.GetHook());
    MemoryManager::Instance()->EndEdit();
    // Every tuplet of the document takes the new look; Undo draws the old one whole.
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskNote::RunAccidentalOptions() {
    RunForInTaskNote(&OpenAccidentalOptions);
}

void TaskNote::OpenAccidentalOptions() {
    RunTaskModal<TaskNote>(gAccidentalOptions, &ApplyAccidentalOptions);
}

void TaskNote::ApplyAccidentalOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    auto* notes = DocumentPreferencesRel::Get<NotePref>(_document);
    if (!view || !gAccidentalOptions || !notes) return;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    notes->SetAccidentalScope(gAccidentalOptions->GetScope());
    notes->Apply();
    manager->EndEdit();
}

void TaskNote::RunGraceNoteOptions() {
    RunForInTaskNote(&OpenGraceNoteOptions);
}

void TaskNote::OpenGraceNoteOptions() {
    RunTaskModal<TaskNote>(gGraceNoteOptions, &ApplyGraceNoteOptions);
}

void TaskNote::ApplyGraceNoteOptions() {
    CZunaWinView* view = CommandViewInTaskNote();
    auto* grace = DocumentPreferencesRel::Get<GracePref>(_document);
    if (!view || !gGraceNoteOptions || !grace) return;
    const OpzioniAcciaccature& dialog = *gGraceNoteOptions;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    grace->SetKind(dialog.GetKind());
    grace->SetBorrowFrom(dialog.GetBorrowFrom());
    grace->SetGraceDurationPercent(dialog.GetGraceDurationPercent());
    grace->SetCutNoteDurationPercent(dialog.GetCutNoteDurationPercent());
    grace->Apply();
    manager->EndEdit();
}

void TaskNote::RunVoiceOptions() {
    RunForInTaskNote(&OpenVoiceOptions);
}

void TaskNote::OpenVoiceOptions() {
    // The dialog's OK stores the settings itself.
    RunTaskModal<TaskNote>(
        gVoiceOptions, +[] {});
}
