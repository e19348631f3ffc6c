#include "app/TaskMeasure.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/CrowdedSystemNotice.h"
#include "app/MultiMeasureRestScope.h"
#include "app/RelayoutFirstSystems.h"
#include "app/TaskModal.h"
#include "dialogs/commands/AggiungiBattuta.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BarraBattute.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/Finali.h"
#include "dialogs/commands/FrasiDiCoda.h"
#include "dialogs/commands/RimuoviBattuta.h"
#include "dialogs/commands/SistemiPagina.h"
#include "dialogs/commands/TempoBattuta.h"
#include "dialogs/commands/TempoMetronomo.h"
#include "dialogs/options/NumeriBattuta.h"
#include "dialogs/options/OpzioniNomiStrumenti.h"
#include "dialogs/options/OpzioniSimboliRipetizione.h"
#include "dialogs/options/OpzioniTempoBattuta.h"
#include "dialogs/options/OpzioniTempoMetronomo.h"
#include "edit/EditRange.h"
#include "edit/notes/KeySignatureInsertion.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/CrowdedSystems.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemRoom.h"
#include "edit/structure/SystemStartRefresh.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"
#include "tools/insert/CodaInsertion.h"
#include "tools/insert/EndInsertion.h"
#include "tools/insert/TimeInsertion.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

Document* TaskMeasure::_document = nullptr;
WindowZuna* TaskMeasure::_window = nullptr;

namespace {

// The facade of each command whose dialog runs, valid while it runs.
BarraBattute* gBarlines = nullptr;
AlterazioniInChiave* gKeySignature = nullptr;
TempoBattuta* gTimeSignature = nullptr;
BattutePerSistema* gMeasuresPerSystem = nullptr;
SistemiPagina* gSystemsPerPage = nullptr;
AggiungiBattuta* gAddMeasures = nullptr;
RimuoviBattuta* gRemoveMeasures = nullptr;
TempoMetronomo* gTempoInTaskMeasure = nullptr;
Finali* gEndings = nullptr;
FrasiDiCoda* gCodas = nullptr;
NumeriBattuta* gMeasureNumbers = nullptr;
OpzioniTempoBattuta* gTimeSignatureOptions = nullptr;
OpzioniTempoMetronomo* gMetronomeOptions = nullptr;
OpzioniSimboliRipetizione* gRepeatOptions = nullptr;
OpzioniNomiStrumenti* gInstrumentNameOptions = nullptr;

CZunaWinView* CommandViewInTaskMeasure() {
    return dynamic_cast<CZunaWinView*>(TaskMeasure::GetWindow());
}

// Publishes the current score window and runs an open routine for it.
void RunForInTaskMeasure(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskMeasure publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    open();
}

// The measure range of a dialog in order, from the lower number to the higher.
std::pair<int16_t, int16_t> Ordered(int16_t from, int16_t to) {
    return from <= to ? std::pair{from, to} : std::pair{to, from};
}

// After a key or meter set over the measures numbered from..to: the signs
// they now show in their headers, and the one the measure after them shows
// to bring the old key or meter back, take room from their first notes, as
// the accidentals derived again take room before theirs. Each of those
// measures makes the room where its symbols meet, when the document spaces
// automatically.
void MakeRoomForRangeSigns(CZunaWinView& view, Document* document, int16_t from, int16_t to) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    const auto first = std::find(measures.begin(), measures.end(), FindMeasureByNumber(document, from));
    const auto last = std::find(first, measures.end(), FindMeasureByNumber(document, to));
    if (last == measures.end()) return;
    // The measure after the range too, when there is one.
    const auto end = last + 1 == measures.end() ? measures.end() : last + 2;
    for (auto measure = first; measure != end; ++measure)
        RespaceMeasureForSign(view.GetPort(), document, *measure);
}

// The end of an apply routine: the whole window is drawn again, and again
// after an Undo of the step.
void RedrawWholeInTaskMeasure(CZunaWinView& view) {
    ui::WaitCursor wait;
    view.Redraw();
    view.SetNeedsFullRedraw(true);
}

// After a command that changed the pages: when the page shown no longer
// exists, the window shows the last page (the tool bar's page list follows
// as the edit step closes).
void KeepShownPage(CZunaWinView& view, int16_t shown) {
    Document* document = view.WindowZuna::GetDocument();
    if (shown > document->GetPageCount())
        if (Page* last = DocumentPageRel::FindPage(document, document->GetPageCount())) view.SetPage(last);
}

// The window shows the page that holds the measure of that number (or the
// multi-measure rest that stands for it), so that measures added on a page
// the window does not show, a new one at worst, are seen where they went.
void ShowPageOfMeasure(CZunaWinView& view, int16_t number) {
    Measure* found = FindMeasureByNumber(view.WindowZuna::GetDocument(), number);
    System* system = found ? SystemMeasureRel::GetSystem(found) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    if (page && page != view.GetPage()) view.SetPage(page);
}

// After measures were dealt to systems anew from `start` on: a system whose
// measures need more room than it has gives its last ones on to the next
// system instead of squeezing them until their heads meet, and the status
// bar says so. The caller lays out the measures of the systems from `start`.
MovedOn MoveOnCrowdedMeasures(CZunaWinView& view, WindowSheet* sheet, Document* document, System* start) {
    if (!start) return {};
    // The room the systems give is measured after the indents their pages ask for.
    UpdateFirstSystemIndents(view.GetPort(), document);
    const MovedOn moved = MoveOnMeasuresThatDoNotFit(view.GetPort(), sheet, document, start, nullptr);
    SayHowCrowdedSystemsWereDealt(moved);
    return moved;
}

} // namespace

TaskMeasure::TaskMeasure(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskMeasure::RunBarlines() {
    RunForInTaskMeasure(&OpenBarlines);
}

void TaskMeasure::OpenBarlines() {
    RunTaskModal<TaskMeasure>(gBarlines, &ApplyBarlines);
}

void TaskMeasure::ApplyBarlines() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gBarlines) return;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    const auto [from, to] = Ordered(gBarlines->GetFromMeasure(), gBarlines->GetToMeasure());
    const auto kind = uint8_t(gBarlines->GetKind());
    const auto format = uint8_t(gBarlines->GetFormat());
    MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(_document);
    record->SetBarlineFormat(gBarlines->GetSide());
    record->Apply();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        if (gBarlines->GetSide() == DBarraBattuta::kSideLeft)
            SetStartBarlines(_document, kind, from, to);
        else
            SetEndBarlines(_document, kind, from, to);
        // The format is the whole score's, not only the range's.
        for (Measure* measure : DocumentMeasures(_document)) {
            measure->SetLeftBarConnection(format);
            measure->SetRightBarConnection(format);
        }
    }
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunKeySignature() {
    RunForInTaskMeasure(&OpenKeySignature);
}

void TaskMeasure::OpenKeySignature() {
    RunTaskModal<TaskMeasure>(gKeySignature, &ApplyKeySignature);
}

void TaskMeasure::ApplyKeySignature() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gKeySignature) return;
    const AlterazioniInChiave& dialog = *gKeySignature;
    BorrowedDeviceContext bracket(*view);
    const auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The choices kept for the next opening are part of the step, so that
    // Undo takes them back with the score.
    MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(_document);
    record->SetKeyTranspose(dialog.GetTransposeNotes());
    record->SetKeyDirection(dialog.GetDirection());
    record->SetKeyMode(dialog.GetMode());
    record->SetKeyStaves(dialog.GetStaves() == KeyInsertion::kSelectedStaves
                             ? DAlterazioniChiave::kStavesSelected
                             : DAlterazioniChiave::kStavesAll);
    record->Apply();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        // The selected staves are those under the marked area of the window's page.
        EditRange::SetToCurrentPage(view);
        InsertKeySignature(view->GetPort(), view->GetSheet(), _document, from, to, dialog.GetKey(),
                           dialog.GetTransposeNotes(), dialog.GetDirection(), dialog.GetMode(),
                           dialog.GetStaves());
        MakeRoomForRangeSigns(*view, _document, from, to);
    }
    view->Redraw();
    view->SetNeedsFullRedraw(true);
    manager->EndEdit();
}

void TaskMeasure::RunTimeSignature() {
    RunForInTaskMeasure(&OpenTimeSignature);
}

void TaskMeasure::OpenTimeSignature() {
    RunTaskModal<TaskMeasure>(gTimeSignature, &ApplyTimeSignature);
}

void TaskMeasure::ApplyTimeSignature() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gTimeSignature) return;
    const TempoBattuta& dialog = *gTimeSignature;
    BorrowedDeviceContext bracket(*view);
    const auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        InsertTimeSignature(view->GetPort(), view->GetSheet(), _document, from, to, dialog.GetNumerator(),
                            dialog.GetDenominator(), uint8_t(dialog.GetKind()), dialog.GetIrregularTotal(),
                            dialog.GetFirstAddend(), dialog.GetSecondAddend(),
                            dialog.GetIrregularDenominator(), uint8_t(dialog.GetForm()));
        MakeRoomForRangeSigns(*view, _document, from, to);
    }
    view->Redraw();
    view->SetNeedsFullRedraw(true);
    manager->EndEdit();
}

void TaskMeasure::RunMeasuresPerSystem() {
    RunForInTaskMeasure(&OpenMeasuresPerSystem);
}

void TaskMeasure::OpenMeasuresPerSystem() {
    RunTaskModal<TaskMeasure>(gMeasuresPerSystem, &ApplyMeasuresPerSystem);
}

void TaskMeasure::ApplyMeasuresPerSystem() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gMeasuresPerSystem || !view->GetPage()) return;
    const BattutePerSistema& dialog = *gMeasuresPerSystem;
    BorrowedDeviceContext bracket(*view);
    const int16_t shown = view->GetPage()->GetNumber();
    auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    // The dialog keeps the count within 1 .. 100.
    const int16_t count = std::max<int16_t>(dialog.GetMeasuresPerSystem(), 1);
    ui::WaitCursor wait;
    if (!dialog.IsRange()) {
        from = int16_t(DocumentPreferencesRel::Get<MeasurePreferences>(_document)->GetFirstMeasureNumber());
        to = int16_t(LastMeasureNumber(_document));
    }
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The texts by the music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        SetMeasuresPerSystem(view, from, to, count);
        ShiftSystemsToLeftMargin(_document);
        ::RefreshSystemStartSymbols(_document);
        if (Measure* refilled = FindMeasureByNumber(_document, from)) {
            MoveOnCrowdedMeasures(*view, view->GetSheet(), _document, SystemMeasureRel::GetSystem(refilled));
            RespaceSystemsFromForSigns(view->GetPort(), _document, SystemMeasureRel::GetSystem(refilled));
        }
    }
    // Systems dealt anew stand under the titles and clear of each other.
    KeepSystemsClearOnPages(view->GetPort(), _document);
    texts.Follow();
    KeepShownPage(*view, shown);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskMeasure::RunSystemsPerPage() {
    RunForInTaskMeasure(&OpenSystemsPerPage);
}

void TaskMeasure::OpenSystemsPerPage() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view) return;
    SistemiPagina facade(view);
    gSystemsPerPage = &facade;
    if (facade.DoModal() == ui::kIdOk) ApplySystemsPerPage();
    gSystemsPerPage = nullptr;
}

void TaskMeasure::ApplySystemsPerPage() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gSystemsPerPage || !view->GetPage() || !_document) return;
    const SistemiPagina& dialog = *gSystemsPerPage;
    // The dialog keeps the count within 1 .. 100 and the pages within the document's.
    const int16_t count = std::max<int16_t>(dialog.GetSystemsPerPage(), 1);
    const auto [from, to] = Ordered(dialog.GetFromPage(), dialog.GetToPage());
    // The systems are placed a page's usable height / count apart: a count
    // whose systems would run into each other and off the page is refused.
    const int16_t fitting = dialog.IsAllPages()
                                ? SystemsThatFitOnPages(_document, 1, _document->GetPageCount())
                                : SystemsThatFitOnPages(_document, from, to);
    if (count > fitting) {
        ui::UserMessage::Show(ui::StringTable::Load(kStrSystemsDoNotFit).arg(count).arg(fitting));
        return;
    }
    BorrowedDeviceContext bracket(*view);
    const int16_t shown = view->GetPage()->GetNumber();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The texts by the music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    RelayoutFirstSystems(view->GetPort(), _document);
    if (dialog.IsAllPages())
        SetSystemsPerPage(view, count);
    else
        SetSystemsPerPageInRange(view, count, from, to);
    // Spread from the top margin, the systems stand under the titles and
    // clear of each other.
    KeepSystemsClearOnPages(view->GetPort(), _document);
    texts.Follow();
    KeepShownPage(*view, shown);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskMeasure::RefreshSystemStartSymbols(Document* document) {
    // The current score window: the command's may have closed since it ran.
    CZunaWinView* view = CommandContext::CurrentView();
    if (view && view->WindowZuna::GetDocument() == document)
        RefreshSystemStarts(view->GetPort(), view->GetSheet(), document);
    else
        RefreshSystemStartsInDrawContext(document);
}

void TaskMeasure::RunAddMeasures() {
    RunForInTaskMeasure(&OpenAddMeasures);
}

void TaskMeasure::OpenAddMeasures() {
    RunTaskModal<TaskMeasure>(gAddMeasures, &ApplyAddMeasures);
}

void TaskMeasure::ApplyAddMeasures() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gAddMeasures) return;
    BorrowedDeviceContext bracket(*view);
    const bool before = gAddMeasures->IsBefore();
    const int16_t count = gAddMeasures->GetCount();
    const int16_t measure = gAddMeasures->GetMeasure();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The systems the new measures make are dealt anew: the texts by the
    // music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        if (before)
            InsertMeasuresBefore(view, count, measure);
        else
            InsertMeasures(view, count, measure);
        ::RefreshSystemStartSymbols(_document);
        UpdateFirstSystemIndents(view->GetPort(), _document);
        // The systems the new measures came into give each measure less room:
        // one whose symbols now meet is laid out in its new width. The
        // measure of that number stands in the first system they changed.
        if (Measure* first = FindMeasureByNumber(_document, measure)) {
            MoveOnCrowdedMeasures(*view, view->GetSheet(), _document, SystemMeasureRel::GetSystem(first));
            RespaceSystemsFromForSigns(view->GetPort(), _document, SystemMeasureRel::GetSystem(first));
        }
    }
    texts.Follow();
    // The first new measure: the one numbered `measure` before it, the next after it.
    ShowPageOfMeasure(*view, before ? measure : int16_t(measure + 1));
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunRemoveMeasures() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (view) view->HideCaret();
    RunForInTaskMeasure(&OpenRemoveMeasures);
}

void TaskMeasure::OpenRemoveMeasures() {
    RunTaskModal<TaskMeasure>(gRemoveMeasures, &ApplyRemoveMeasures);
}

void TaskMeasure::ApplyRemoveMeasures() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gRemoveMeasures || !view->GetPage()) return;
    // Every measure of the document cannot go; the refusal comes before the
    // edit step, so that it costs the previous command's Undo nothing.
    if (gRemoveMeasures->GetCount() >= gRemoveMeasures->GetMeasureCount()) {
        ui::UserMessage::ShowString(kStrCannotDeleteAllMeasures);
        return;
    }
    BorrowedDeviceContext bracket(*view);
    Page* shown = view->GetPage();
    const int16_t current = shown->GetNumber();
    const int16_t from = Ordered(gRemoveMeasures->GetFromMeasure(), gRemoveMeasures->GetToMeasure()).first;
    const int16_t count = gRemoveMeasures->GetCount();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        // The deletion runs without the window's sheet, which the full redraw
        // below builds anew: systems emptied on the page the window shows
        // cannot be painted out once their staves and measures are gone.
        view->HideCaret();
        MultiMeasureRestScope expanded(view->GetPort(), nullptr, _document);
        DeleteMeasures(view->GetPort(), nullptr, _document, count, from);
        ShiftSystemsToLeftMargin(_document);
        UpdateFirstSystemIndents(view->GetPort(), _document);
        // The measures after the run came into the systems that held it.
        const auto refilled = int16_t(std::min<int32_t>(from, LastMeasureNumber(_document)));
        if (Measure* first = FindMeasureByNumber(_document, refilled)) {
            System* start = SystemMeasureRel::GetSystem(first);
            if (MoveOnCrowdedMeasures(*view, nullptr, _document, start).first)
                RespaceSystemsFromForSigns(view->GetPort(), _document, start);
        }
    }
    // Only now that the multi-measure rests are collapsed again, which can
    // delete pages too, is the shown page looked for. The window stays on its
    // page while the document still has it (the pointer is only compared: a
    // page left empty is gone); otherwise it shows the page of the same
    // number, or the last page.
    bool kept = false;
    for (Page* page : Children<DocumentPageRel>(_document))
        kept = kept || page == shown;
    if (!kept)
        view->SetPage(DocumentPageRel::FindPage(_document, std::min(current, _document->GetPageCount())));
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunTempo() {
    RunForInTaskMeasure(&OpenTempo);
}

void TaskMeasure::OpenTempo() {
    RunTaskModal<TaskMeasure>(gTempoInTaskMeasure, &ApplyTempo);
}

void TaskMeasure::ApplyTempo() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gTempoInTaskMeasure) return;
    const TempoMetronomo& dialog = *gTempoInTaskMeasure;
    BorrowedDeviceContext bracket(*view);
    // A backward range is taken from its lower measure, each beat going with its measure.
    int16_t fromBeat = dialog.GetFromBeat(), toBeat = dialog.GetToBeat();
    if (dialog.GetFromMeasure() > dialog.GetToMeasure()) std::swap(fromBeat, toBeat);
    const auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The texts by the music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        TimeInsertion::InsertMeasureTime(view->GetPort(), view->GetSheet(), _document, from, to, fromBeat,
                                         toBeat, dialog.GetMetronome(), dialog.GetForm(),
                                         dialog.GetStartValue(), dialog.GetEndValue());
    }
    // A tempo mark raises the ink over its system: the system stands clear
    // of the titles and of the system above.
    KeepSystemsClearOnPages(view->GetPort(), _document);
    texts.Follow();
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskMeasure::RunEndings() {
    RunForInTaskMeasure(&OpenEndings);
}

void TaskMeasure::OpenEndings() {
    RunTaskModal<TaskMeasure>(gEndings, &ApplyEndings);
}

void TaskMeasure::ApplyEndings() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gEndings) return;
    BorrowedDeviceContext bracket(*view);
    const auto [from, to] = Ordered(gEndings->GetFromMeasure(), gEndings->GetToMeasure());
    const std::string label = gEndings->GetText();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        EndInsertion::InsertEnding(view->GetPort(), _document, view->GetPage(), from, to, label.c_str(),
                                   view->GetSheet());
    }
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunCodas() {
    RunForInTaskMeasure(&OpenCodas);
}

void TaskMeasure::OpenCodas() {
    RunTaskModal<TaskMeasure>(gCodas, &ApplyCodas);
}

void TaskMeasure::ApplyCodas() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gCodas) return;
    BorrowedDeviceContext bracket(*view);
    const int16_t kind = gCodas->GetKind();
    const int16_t measure = gCodas->GetMeasure();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        CodaInsertion::InsertCoda(view->GetPort(), view->GetSheet(), _document, view->GetPage(), kind,
                                  measure);
    }
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunMeasureNumbers() {
    RunForInTaskMeasure(&OpenMeasureNumbers);
}

void TaskMeasure::OpenMeasureNumbers() {
    RunTaskModal<TaskMeasure>(gMeasureNumbers, &ApplyMeasureNumbers);
}

void TaskMeasure::ApplyMeasureNumbers() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gMeasureNumbers) return;
    const NumeriBattuta& dialog = *gMeasureNumbers;
    BorrowedDeviceContext bracket(*view);
    const std::string face = dialog.GetFontName();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(_document);
    record->SetFrame(dialog.GetFrame());
    // The place of the numbers as the dialog holds it; their alignment stays.
    record->SetNumberDistance(dialog.GetDistance());
    record->SetNumberXOffset(dialog.GetHorizontalPosition());
    // The start choice is kept, so that the dialog shows it again and a new
    // first number keeps numbering from the first measure; a stored choice
    // neither button shows stays while the user clicks neither.
    record->SetStartChoice(dialog.GetStartChoice());
    record->Apply();
    if (!face.empty() && !IsHeldFont(record->GetFont(), face, dialog.GetSize(), int8_t(dialog.GetStyle())))
        SetBarNumberFont(view->GetPort(), _document, face.c_str(), dialog.GetSize(),
                         uint8_t(dialog.GetStyle()));
    SetBarNumbering(_document, uint8_t(dialog.GetMode()), dialog.GetFirstNumber(),
                    dialog.IsFromFirstMeasure() ? 1 : 0, dialog.GetNumberingStart(), dialog.GetFrequency());
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunTimeSignatureOptions() {
    RunForInTaskMeasure(&OpenTimeSignatureOptions);
}

void TaskMeasure::OpenTimeSignatureOptions() {
    RunTaskModal<TaskMeasure>(gTimeSignatureOptions, &ApplyTimeSignatureOptions);
}

void TaskMeasure::ApplyTimeSignatureOptions() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gTimeSignatureOptions) return;
    const OpzioniTempoBattuta& dialog = *gTimeSignatureOptions;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    TimeMeasurePref* record = DocumentPreferencesRel::Get<TimeMeasurePref>(_document);
    record->SetPlacement(dialog.GetPlacement());
    record->SetStyle(dialog.GetFormat());
    record->SetHide(dialog.GetHidden());
    record->SetNumeratorOffset(dialog.GetNumeratorOffset());
    record->SetDenominatorOffset(dialog.GetDenominatorOffset());
    if (ZunaFont* font =
            AcquireChangedFont(view->GetPort(), _document, record->GetFont(), dialog.GetFontName(),
                               dialog.GetFontSize(), int8_t(dialog.GetFontStyle())))
        record->SetFont(font);
    record->Apply();
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunMetronomeOptions() {
    RunForInTaskMeasure(&OpenMetronomeOptions);
}

void TaskMeasure::OpenMetronomeOptions() {
    RunTaskModal<TaskMeasure>(gMetronomeOptions, &ApplyMetronomeOptions);
}

void TaskMeasure::ApplyMetronomeOptions() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gMetronomeOptions) return;
    const OpzioniTempoMetronomo& dialog = *gMetronomeOptions;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    TimeMeasurePref* record = DocumentPreferencesRel::Get<TimeMeasurePref>(_document);
    if (ZunaFont* font =
            AcquireChangedFont(view->GetPort(), _document, record->GetNoteFont(), dialog.GetNoteFontName(),
                               dialog.GetNoteFontSize(), int8_t(dialog.GetNoteFontStyle())))
        record->SetNoteFont(font);
    if (ZunaFont* font =
            AcquireChangedFont(view->GetPort(), _document, record->GetDigitFont(), dialog.GetDigitFontName(),
                               dialog.GetDigitFontSize(), int8_t(dialog.GetDigitFontStyle())))
        record->SetDigitFont(font);
    record->SetMetronomePlacement(dialog.GetPlacement());
    record->SetMetronomePosition({dialog.GetDistance(), dialog.GetHorizontalPosition()});
    record->SetReference(dialog.GetTimeReference());
    record->SetReferenceNote(dialog.GetNoteValue());
    record->SetReferenceDots(dialog.GetDots());
    record->SetTupletNumerator(dialog.GetTupletNumerator());
    record->SetTupletDenominator(dialog.GetTupletDenominator());
    record->Apply();
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunRepeatOptions() {
    RunForInTaskMeasure(&OpenRepeatOptions);
}

void TaskMeasure::OpenRepeatOptions() {
    RunTaskModal<TaskMeasure>(gRepeatOptions, &ApplyRepeatOptions);
}

void TaskMeasure::ApplyRepeatOptions() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gRepeatOptions) return;
    const OpzioniSimboliRipetizione& dialog = *gRepeatOptions;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    RipetitionPref* record = DocumentPreferencesRel::Get<RipetitionPref>(_document);
    // The setters give the font they held back; an unchanged choice takes nothing.
    if (ZunaFont* font = AcquireChangedFont(view->GetPort(), _document, record->GetEndingFont(),
                                            dialog.GetEndingFontName(), dialog.GetEndingFontSize(),
                                            int8_t(dialog.GetEndingFontStyle())))
        record->SetEndingFont(font);
    if (ZunaFont* font =
            AcquireChangedFont(view->GetPort(), _document, record->GetCodaFont(), dialog.GetCodaFontName(),
                               dialog.GetCodaFontSize(), int8_t(dialog.GetCodaFontStyle())))
        record->SetCodaFont(font);
    record->Apply();
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}

void TaskMeasure::RunInstrumentNameOptions() {
    RunForInTaskMeasure(&OpenInstrumentNameOptions);
}

void TaskMeasure::OpenInstrumentNameOptions() {
    RunTaskModal<TaskMeasure>(gInstrumentNameOptions, &ApplyInstrumentNameOptions);
}

void TaskMeasure::ApplyInstrumentNameOptions() {
    CZunaWinView* view = CommandViewInTaskMeasure();
    if (!view || !gInstrumentNameOptions) return;
    const OpzioniNomiStrumenti& dialog = *gInstrumentNameOptions;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    PagePref* record = DocumentPreferencesRel::Get<PagePref>(_document);
    record->SetNamePlacement(dialog.GetSystemMode());
    record->SetNamePages(dialog.GetPageMode());
    record->SetShiftFirstSystem(dialog.IsFirstSystemShifted());
    record->Apply();
    // Every page's first system: indented where the new mode names it, not elsewhere.
    UpdateFirstSystemIndents(view->GetPort(), _document);
    // A system indented for its names gives its measures less room: those
    // whose symbols now meet are laid out again.
    RespaceSystemsFromForSigns(view->GetPort(), _document, PageSystemRel::FirstSystem(_document));
    manager->EndEdit();
    RedrawWholeInTaskMeasure(*view);
}
