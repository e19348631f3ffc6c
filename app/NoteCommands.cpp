#include "app/NoteCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/CrowdedSystemNotice.h"
#include "app/MultiMeasureRestScope.h"
#include "app/PageRangeCommand.h"
#include "app/ShellFlags.h"
#include "app/SymbolPalette.h"
#include "app/TaskBeamOptions.h"
#include "app/TaskDynamics.h"
#include "app/TaskNote.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/PageDrawContext.h"
#include "display/SelectionIterator.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/AccidentalCommand.h"
#include "edit/notes/ArticulationCommand.h"
#include "edit/notes/BeamInsertion.h"
#include "edit/notes/BeamLineCommands.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/HiddenToggles.h"
#include "edit/notes/MarkRoom.h"
#include "edit/notes/ModifyNoteDuration.h"
#include "edit/notes/NoteLayoutOptions.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/Transposition.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/CrowdedSystems.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "midi/MIDIUtility.h"
#include "midi/VelocityRamp.h"
#include "model/notes/Note.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/document/Voice.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandUpdate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"

#include <QStatusBar>

#include <set>
#include <utility>
#include <vector>

namespace {

// The marks and lines of the range's page stand clear of the beams and stems
// a beaming command drew under them (MarkRoom).
void ClearMarksOfRangePage(const PageRangeCommand::Range& range) {
    if (!range.from.page) return;
    std::vector<Measure*> measures;
    for (System* system : Children<PageSystemRel>(range.from.page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
    MarkRoom::ClearMarksOf(range.window->GetPort(), measures);
}

// How the note settings keep the articulation and the filter's dots.
constexpr int16_t kArticulationCodeBase = 10;
constexpr int16_t kDotFilterBase = 105;

// The voices a staff holds.
constexpr int16_t kVoicesOfAStaff = 8;

// What "Liaisons" says when it ties and unties nothing.
constexpr int32_t kNotesOfATie = 2;
constexpr const char* kTieNeedsTwoNotes =
    "Aucune liaison : choisissez les notes à lier avec la flèche (un clic sur la première, "
    "Maj+clic sur la suivante).";
constexpr const char* kTieNeedsEqualNeighbours =
    "Aucune liaison : une liaison joint deux notes de même hauteur et de même altération qui se "
    "suivent dans une voix, sans silence ni note d'ornement entre elles.";

void BindDrawContext(CZunaWinView& view) {
    SetDrawContext(view.GetPort(), view.WindowZuna::GetDocument(), view.GetPage(), view.GetSheet());
}

// The drawing context and the edit range of a command on the marked range;
// the builders collect the drawn objects of this range afresh.
void BindMarkedRange(CZunaWinView& view, const PageRangeCommand::Range& range) {
    BindDrawContext(view);
    SetEditRange(range.from, range.to, &view);
    ClearRegionObjectCache();
}

// How long the status bar keeps the notice of a measure left short.
constexpr int kLeftShortNoticeMs = 8000;

// Says in the status bar that the measure of that number no longer fills its
// meter in the voice a command shortened.
void SayMeasureLeftShort(int16_t number) {
    ui::Application* app = ui::Application::Instance();
    if (ui::MainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->statusBar()->showMessage(ui::StringTable::Load(kStrMeasureLeftShort).arg(number),
                                        kLeftShortNoticeMs);
}

// The selected notes of every staff, voice by voice (voice 1 first): each
// voice of the passage takes its own crescendo over its own notes, the voices
// of one number on the several staves together, so that the staves grow
// louder together. Every voice is taken, whichever the tool bar's voice list
// shows: with one voice shown, the selection of a voice number gives that
// voice's notes, with all shown each gives them all.
std::vector<std::vector<GenericNote*>> SelectedNotesByVoice(CZunaWinView& view) {
    std::vector<std::vector<GenericNote*>> voices(kVoicesOfAStaff);
    std::set<GenericNote*> taken;
    Selection staves = SelectAllDocStaves();
    for (ListElem* element : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(element)->GetCrd();
        for (int16_t number = 1; number <= kVoicesOfAStaff; ++number)
            for (Note* note : SelectedNotesOf(view.GetPort(), staff, number)) {
                const Voice* voice = VoiceOfNote(note);
                const int own = voice ? int(voice->GetNumber()) : 0;
                if (own < 1 || own > kVoicesOfAStaff || !taken.insert(note).second) continue;
                voices[size_t(own - 1)].push_back(note);
            }
    }
    return voices;
}

} // namespace

void NoteCommands::TurnStems(bool up) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [up](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 BindDrawContext(view);
                 SetStemDirectionAllStaves(view.GetPort(), view.GetSheet(), up, range.voice);
             });
}

void NoteCommands::ChangeAccidentals(AccidentalCommandKind kind) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [kind](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 BindDrawContext(view);
                 AccidentalCommand(view.GetPort(), view.GetSheet(), view.WindowZuna::GetDocument(), kind,
                                   range.voice);
             });
}

void NoteCommands::GroupOnBeat() {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate, [](const Run::Range& range) {
        CZunaWinView& view = *range.window;
        BindDrawContext(view);
        ::GroupOnBeat(view.GetPort(), view.GetSheet(), view.WindowZuna::GetDocument(), range.voice);
        ClearMarksOfRangePage(range);
    });
}

void NoteCommands::GroupSelection() {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate, [](const Run::Range& range) {
        CZunaWinView& view = *range.window;
        BindMarkedRange(view, range);
        ::GroupSelection(view.GetPort(), view.GetSheet(), view.WindowZuna::GetDocument(), range.voice);
        ClearMarksOfRangePage(range);
    });
}

void NoteCommands::CrossStaffBeams() {
    using Run = PageRangeCommand;
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep, [](const Run::Range& range) {
        CZunaWinView& window = *range.window;
        BindMarkedRange(window, range);
        ::CrossStaffBeams(window.GetPort(), window.GetSheet(), window.WindowZuna::GetDocument(), range.voice);
        ClearMarksOfRangePage(range);
    });
    // The merged or split chords change their staves' drawings: the marked
    // area goes and the whole window is drawn again.
    view->GetPort()->DeleteSelection();
    BorrowedDeviceContext bracket(*view);
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void NoteCommands::ToggleHidden(HiddenKind kind) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kEditStep | Run::kUpdate, [kind](const Run::Range& range) {
        CZunaWinView& view = *range.window;
        BindMarkedRange(view, range);
        switch (kind) {
        case HiddenKind::kRests:
            ToggleHiddenRests(view.GetPort(), view.GetSheet(), range.voice);
            break;
        case HiddenKind::kStems:
            ToggleHiddenStems(view.GetPort(), view.GetSheet(), range.voice);
            break;
        case HiddenKind::kNotes:
            ToggleHiddenNotes(view.GetPort(), view.GetSheet(), range.voice);
            break;
        case HiddenKind::kTuplets:
            ToggleHiddenTuplets(view.GetSheet());
            break;
        }
    });
}

void NoteCommands::Transpose(TransposeChoice choice) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [choice](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 if (auto* settings =
                         DocumentPreferencesRel::Get<AuxNotePref>(view.WindowZuna::GetDocument())) {
                     settings->SetTransposeDirection(choice.direction);
                     settings->SetTransposeKind(choice.mode);
                     settings->SetTransposeOctaves(choice.octaves);
                     settings->SetChromaticInterval(choice.chromatic);
                     settings->SetDiatonicInterval(choice.diatonic);
                 }
                 BindMarkedRange(view, range);
                 TransposeSelection(view.GetPort(), view.GetSheet(), choice.direction, choice.mode,
                                    choice.octaves, choice.chromatic, choice.diatonic, range.voice);
             });
}

void NoteCommands::ChangeVelocity(VelocityChoice choice) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kEditStep, [choice](const Run::Range& range) {
        CZunaWinView& view = *range.window;
        Document* document = view.WindowZuna::GetDocument();
        // The choice is kept inside the step, so that Undo takes it back with the velocities.
        if (auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) {
            notes->SetVelocityMode(choice.single ? DValoriDinamica::kStoredSingle
                                                 : DValoriDinamica::kStoredRamp);
            notes->SetVelocityValue(choice.value);
            notes->SetVelocityStart(choice.start);
            notes->SetVelocityEnd(choice.end);
            notes->Apply();
        }
        if (!range.from.system) return;
        BindMarkedRange(view, range);
        const int16_t start = choice.single ? choice.value : choice.start;
        const int16_t end = choice.single ? choice.value : choice.end;
        for (const std::vector<GenericNote*>& voice : SelectedNotesByVoice(view))
            ApplyVelocityRamp(document, voice, start, end);
        ClearRegionObjectCache();
    });
}

bool NoteCommands::HasVelocityNotes() {
    bool found = false;
    PageRangeCommand::Run(0, [&found](const PageRangeCommand::Range& range) {
        if (!range.from.system) return;
        BindMarkedRange(*range.window, range);
        for (const std::vector<GenericNote*>& voice : SelectedNotesByVoice(*range.window))
            found = found || !voice.empty();
        ClearRegionObjectCache();
    });
    return found;
}

void NoteCommands::ToggleTies() {
    using Run = PageRangeCommand;
    bool ran = false;
    TieInsertion::Outcome outcome;
    Run::Run(
        Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate, [&](const Run::Range& range) {
            CZunaWinView& view = *range.window;
            BindMarkedRange(view, range);
            outcome =
                ::ToggleTies(view.GetPort(), view.GetSheet(), view.WindowZuna::GetDocument(), range.voice);
            ran = true;
        });
    // A command that changed nothing says why, once the window is drawn again.
    if (!ran || outcome.toggled > 0) return;
    ui::UserMessage::Show(
        QString::fromUtf8(outcome.chosenNotes < kNotesOfATie ? kTieNeedsTwoNotes : kTieNeedsEqualNeighbours),
        ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

void NoteCommands::ChangeDurations(int16_t value, int16_t dots) {
    using Run = PageRangeCommand;
    int16_t leftShort = 0; // the first measure a shortened voice no longer fills
    Run::Run(
        Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
        [value, dots, &leftShort](const Run::Range& range) {
            CZunaWinView& view = *range.window;
            Document* document = view.WindowZuna::GetDocument();
            if (auto* settings = DocumentPreferencesRel::Get<AuxNotePref>(document)) {
                settings->SetNewDuration(value);
                settings->SetNewDots(dots);
            }
            BindMarkedRange(view, range);
            ModifyNoteDuration change(view.GetPort(), view.GetSheet(), document, value, dots);
            change.Apply(range.voice);
            const std::vector<Measure*> shortened = change.MeasuresLeftShort();
            if (!shortened.empty()) leftShort = shortened.front()->GetNumber();
            // The chords still stand where their old values put them: with
            // automatic spacing their measures are laid out by time again.
            if (!RespaceRetimedMeasures(document, view.GetPort(), view.GetSheet(), change.ChangedMeasures()))
                return;
            view.Redraw();
            view.SetNeedsFullRedraw(true);
        });
    // No rest takes the time that shorter notes give back (nor a deleted
    // note's): the measure says it is no longer full.
    if (leftShort > 0) SayMeasureLeftShort(leftShort);
}

void NoteCommands::Articulate(ArticulationChoiceSet choice) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [choice](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 if (auto* settings =
                         DocumentPreferencesRel::Get<AuxNotePref>(view.WindowZuna::GetDocument())) {
                     // The record keeps the articulation as its code (number + 10)
                     // and the dots as their count + 105, as the dialog reads them.
                     settings->SetArticulation(choice.kind + kArticulationCodeBase);
                     settings->SetArticulationTarget(choice.mode);
                     settings->SetDurationFilter(choice.valueChoice);
                     settings->SetDotFilter(choice.dots + kDotFilterBase);
                     settings->SetFilterNumber1(choice.numerator);
                     settings->SetFilterNumber2(choice.denominator);
                 }
                 BindMarkedRange(view, range);
                 ApplyArticulations(view.GetPort(), view.GetSheet(), static_cast<uint16_t>(range.voice),
                                    choice.kind, choice.mode, choice.valueChoice, choice.dots,
                                    choice.numerator, choice.denominator);
             });
}

void NoteCommands::ChangeBeamLines(int command) {
    const BeamLineCommand kind = command == kCmdSubgroupAddBeam      ? BeamLineCommand::kAddLine
                                 : command == kCmdSubgroupRemoveBeam ? BeamLineCommand::kRemoveLine
                                                                     : BeamLineCommand::kInvertSides;
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [kind](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 BindMarkedRange(view, range);
                 ApplyBeamLineCommand(view.GetPort(), view.GetSheet(), kind);
             });
}

void NoteCommands::ApplyNoteLayout(int16_t shape) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [shape](const Run::Range& range) {
                 CZunaWinView& view = *range.window;
                 BindMarkedRange(view, range);
                 ApplyNoteOptions(view.GetPort(), view.GetSheet(), shape, static_cast<uint16_t>(range.voice));
             });
}

NoteCommands::SpacingChoice NoteCommands::DefaultSpacing(Document* document) {
    auto* measures = DocumentPreferencesRel::Get<MeasurePreferences>(document);
    auto* notes = DocumentPreferencesRel::Get<NotePref>(document);
    const int16_t first = measures ? measures->GetFirstMeasureNumber() : gFirstMeasureNumber;
    return SpacingChoice{first, static_cast<int16_t>(LastMeasureNumber(document)),
                         static_cast<uint8_t>(notes ? notes->GetSpaceAllStaves() : 1)};
}

namespace {

// After the measures numbered first..last were laid out on every staff: a
// system whose measures need more room than it has gives its last ones to
// the next system instead of squeezing them until their heads meet, and the
// systems that gave or received measures share their width by what each
// measure needs. A measure that has not the room even alone on its system
// is said in the status bar.
void GiveMeasuresTheirRoom(CZunaWinView& view, Document* document, int16_t first, int16_t last) {
    Measure* from = FindMeasureByNumber(document, first);
    Measure* to = FindMeasureByNumber(document, last);
    System* start = from ? SystemMeasureRel::GetSystem(from) : nullptr;
    System* end = to ? SystemMeasureRel::GetSystem(to) : nullptr;
    if (!start || !end) return;
    const MovedOn moved = MoveOnMeasuresThatDoNotFit(view.GetPort(), view.GetSheet(), document, start, end);
    bool laying = false;
    bool endSeen = false;
    bool receivedSeen = moved.lastReceived == nullptr;
    for (System* system : DocumentSystems(document)) {
        laying = laying || system == start;
        if (laying) RespaceSystemForSigns(view.GetPort(), document, system);
        endSeen = endSeen || system == end;
        receivedSeen = receivedSeen || system == moved.lastReceived;
        if (endSeen && receivedSeen) break;
    }
    SayHowCrowdedSystemsWereDealt(moved);
}

} // namespace

void NoteCommands::Respace(SpacingChoice choice) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    if (choice.last < choice.first) std::swap(choice.first, choice.last);
    Document* document = view->WindowZuna::GetDocument();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    auto* notes = DocumentPreferencesRel::Get<NotePref>(document);
    if (notes) {
        notes->SetSpaceAllStaves(choice.allStaves);
        notes->Apply();
    }
    {
        // The numbers address the measures a multi-measure rest stands for.
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), document);
        // The selected staves are those under the marked area of the window's page.
        EditRange::SetToCurrentPage(view);
        BindDrawContext(*view);
        RespaceMeasureRange(document, view->GetPort(), view->GetSheet(), choice.allStaves, choice.first,
                            choice.last);
        if (choice.allStaves) GiveMeasuresTheirRoom(*view, document, choice.first, choice.last);
        if (notes) notes->Apply();
    }
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

bool NoteCommands::IsSwitchOn(Document* document, NoteSwitch which) {
    const auto* notes = document ? DocumentPreferencesRel::Get<NotePref>(document) : nullptr;
    if (!notes) return false;
    return (which == NoteSwitch::kAutoBeaming ? notes->GetAutoBeam() : notes->GetAutoSpacing()) != 0;
}

void NoteCommands::ToggleSwitch(NoteSwitch which) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    Document* document = view->WindowZuna::GetDocument();
    auto* notes = DocumentPreferencesRel::Get<NotePref>(document);
    if (!notes) return;
    const int32_t flag = IsSwitchOn(document, which) ? 0 : 1;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    if (which == NoteSwitch::kAutoBeaming)
        notes->SetAutoBeam(flag);
    else
        notes->SetAutoSpacing(flag);
    notes->Apply();
    manager->EndEdit();
}

void NoteCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdStemsUp, [] { TurnStems(true); });
    frame.OnCommand(kCmdStemsDown, [] { TurnStems(false); });
    frame.OnCommand(kCmdSharp, [] { ChangeAccidentals(AccidentalCommandKind::kSharp); });
    frame.OnCommand(kCmdFlat, [] { ChangeAccidentals(AccidentalCommandKind::kFlat); });
    frame.OnCommand(kCmdNatural, [] { ChangeAccidentals(AccidentalCommandKind::kNatural); });
    frame.OnCommand(kCmdEnharmonic, [] { ChangeAccidentals(AccidentalCommandKind::kEnharmonic); });
    frame.OnCommand(kCmdBeamOnBeat, [] { GroupOnBeat(); });
    frame.OnCommand(kCmdTies, [] { ToggleTies(); });
    frame.OnCommand(kCmdBeamSelection, [] { GroupSelection(); });
    frame.OnCommand(kCmdCrossStaffBeams, [] { CrossStaffBeams(); });
    frame.OnCommand(kCmdTuplets, &TaskNote::RunTuplets);
    for (int command : {kCmdSubgroupAddBeam, kCmdSubgroupRemoveBeam, kCmdSubgroupInvertBeams})
        frame.OnCommand(command, [command] { ChangeBeamLines(command); });
    frame.OnCommand(kCmdShowHideRests, [] { ToggleHidden(HiddenKind::kRests); });
    frame.OnCommand(kCmdShowHideStems, [] { ToggleHidden(HiddenKind::kStems); });
    frame.OnCommand(kCmdShowHideNotes, [] { ToggleHidden(HiddenKind::kNotes); });
    frame.OnCommand(kCmdShowHideTuplets, [] { ToggleHidden(HiddenKind::kTuplets); });
    frame.OnCommand(kCmdSpacing, &TaskNote::RunSpacing);
    frame.OnCommand(kCmdChangeDurations, &TaskNote::RunChangeDurations);
    frame.OnCommand(kCmdTransposition, &TaskNote::RunTranspose);
    frame.OnCommand(kCmdChangeVelocity, &TaskNote::RunVelocity);
    frame.OnCommand(kCmdArticulations, &TaskNote::RunArticulations);
    frame.OnCommand(kCmdNoteHeads, &TaskNote::RunNoteHead);
    // The option dialogs of the notes, also the voices ("Partition") and the
    // dynamics values ("Outils", and a double click on the dynamics palette).
    frame.OnCommand(kCmdNoteOptions, &TaskNote::RunNoteOptions);
    frame.OnCommand(kCmdTieOptions, &TaskNote::RunTieOptions);
    frame.OnCommand(kCmdTupletOptions, &TaskNote::RunTupletOptions);
    frame.OnCommand(kCmdAccidentalOptions, &TaskNote::RunAccidentalOptions);
    frame.OnCommand(kCmdGraceNotes, &TaskNote::RunGraceNoteOptions);
    frame.OnCommand(kCmdVoiceOptions, &TaskNote::RunVoiceOptions);
    frame.OnCommand(kCmdAutoBeamingOptions, &TaskBeamOptions::RunAutoBeamOptions);
    frame.OnCommand(kCmdSubgroupOptions, &TaskBeamOptions::RunSubgroupOptions);
    frame.OnCommand(kCmdDynamicsOptions, &TaskDynamics::RunDynamicsValues);
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::DynamicsValues,
                                   &TaskDynamics::RunDynamicsValues);
    frame.OnCommand(kCmdAutoBeaming, [] { ToggleSwitch(NoteSwitch::kAutoBeaming); });
    frame.OnCommand(kCmdAutoSpacing, [] { ToggleSwitch(NoteSwitch::kAutoSpacing); });
    static_assert(kCmdAutoSpacing == kCmdAutoBeaming + 1, "the two switches are one range");
    frame.SetOwnRule(kCmdAutoBeaming, kCmdAutoSpacing, [](ui::CommandUpdate& update) {
        CZunaWinView* view = CommandContext::CurrentView();
        update.Enable(!ShellBusy() && view);
        const NoteSwitch which =
            update.Command() == kCmdAutoBeaming ? NoteSwitch::kAutoBeaming : NoteSwitch::kAutoSpacing;
        update.SetCheck(view && IsSwitchOn(view->WindowZuna::GetDocument(), which));
    });
    // The note-head command has no menu item; it changes the document, so it
    // needs a score window and an idle score.
    frame.SetOwnRule(kCmdNoteHeads, kCmdNoteHeads, [](ui::CommandUpdate& update) {
        update.Enable(!ShellBusy() && CommandContext::CurrentView());
    });
}
