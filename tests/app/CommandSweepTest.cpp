// Every command a user can reach (every menu item, accelerator, tool-bar and
// palette button the resources list) run through the started program over
// each of several states of a score: each example, a one-page score from the
// wizard's defaults, an emptied score, an imported performance, a marked
// range, the first measures marked (their dynamics govern the measures
// after them), handles shown, a pending cut in another window, while playing,
// after another window was closed, and a score that holds every kind of
// attached symbol and derived value (support/AttachedSymbolsScore: lyrics,
// marks and lines, two voices with a grace note, clef changes inside
// measures, an overfull measure, a soloed staff, tempo changes, page texts on
// its last page, a slur clicked with the slur tool from the piano's upper
// staff to its lower), as a score and as the part of its piano, whose lyrics
// hang under the lower staff and whose rests make a multi-measure rest with a
// line drawn over it; their first measures are marked before every command. A command that asks is cancelled
// first, which leaves the score's bytes as they were, then confirmed with the defaults. After each command
// every open score passes the document check and the timeline check; a command that changed the score's bytes
// is one step: Undo gives back the bytes before, Redo the bytes after, and a second Undo leaves the state as
// the next command finds it (an Undo that takes back the state's making is itself taken back by a Redo). A
// command that does not edit (open, save, print, play, zoom, show or hide) is known by what it did: it left
// the bytes alone. An edit changes a note's velocity only as the dynamics marks say, or as the velocity
// command was asked, and an example opens with its notes at the velocities its marks give (VelocityLedger.h).
// After every edit, what hangs on the music stays with it and what the
// score derives from it stays in step (support/AttachedSymbols,
// support/DerivedState); the scores a command opens keep their derived
// values, and a part extracted hangs its lyrics as the score does and reads
// back as a part. The faults known and being mended are listed in
// SweptSession.h (swept::kOpenMendFaults), each with its issue's item.
// Last, each state takes recordings played on the keyboard, in step entry and
// in real time, swept as commands: its notes sound as their keys were struck
// and the others keep their velocities; a score a command imports sounds at
// the score's own velocity (ScriptedRecording.h, VelocityLedger.h). A score
// that shows a multi-measure rest takes both recordings again with the
// record range on the rest, and every palette tool clicked into the rest
// (RestDoors.h).
// Then the first measure is pasted into the second voice beside the music,
// with the caret on the first staff and on the last: the voices sharing a
// staff point apart, and a paste whose copied staves would fall below the
// last staff is refused with a word.
// Each state is a suite of its own, so that the suite runs the states side by
// side.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "RestDoors.h"
#include "ScriptedRecording.h"
#include "ShellClicks.h"
#include "ShellPress.h"
#include "SlurToolClicks.h"
#include "SweptScores.h"
#include "SweptSession.h"
#include "UndoRule.h"
#include "VelocityLedger.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinApp.h"
#include "app/SymbolPalette.h"
#include "app/TaskImport.h"
#include "dialogs/commands/Estrai.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/Nuovo.h"
#include "display/InsertionCaret.h"
#include "display/SheetCell.h"
#include "display/WindowSheet.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportTranscription.h"
#include "model/graphics/Linea.h"
#include "model/notes/DrawPatch.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "store/CurrentPoolScope.h"
#include "support/AttachedSymbolsScore.h"
#include "tools/drag/DragSession.h"
#include "tools/insert/PaletteToolState.h"

#include <QListWidget>
#include <QToolButton>
#include <memory>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

enum class SweepState {
    kExample,
    kWizardDefaults,
    kEmptied,
    kImportedPerformance,
    kMarkedRange,
    kMarkedFirstMeasures,
    kHandlesShown,
    kPendingCutElsewhere,
    kPlaying,
    kAfterAnotherWindowClosed,
    kAttachedSymbols,
    kAttachedSymbolsPart,
    // The pages that hold the most ink (SweptScores.h): the song, its vocal
    // part and its piano part; the imported brass quintet and its tuba part,
    // a part of ledger lines and tempo marks at late beats.
    kSong,
    kSongVoicePart,
    kSongPianoPart,
    kQuintet,
    kQuintetTubaPart,
};

// A state, and for the examples the shard of them it sweeps: the examples of
// the project are dealt round the example shards in name order, so that a
// new example joins a shard by itself.
struct SweepCase {
    SweepState state;
    int shard = 0;
};

constexpr int kExampleShards = 3;
// The performance imported: a pianist's playing, with its uneven timing.
const char* const kPerformance = "piano-human.mid";
const char* const kMinuet = "minuet-in-g.zun";
const char* const kDuo = "duo-one-page.zun";
// The lines of "Extraction de parties"' list: the song's voice and piano,
// the quintet's tuba.
constexpr int kVoiceLine = 0;
constexpr int kPianoOfSongLine = 1;
constexpr int kTubaLine = 4;
// How far above and below the page a marked band reaches, in page units.
constexpr int32_t kBandReach = 30000;
// The measures marked before every command over the score of attached
// symbols: those of its two voices, grace note, lyrics and marks.
constexpr int kMarkedAttachedMeasures = 2;

// The steps swept after the commands that no command id names: a recording
// (velocities::kRecordingStep) and a palette tool clicked into a
// multi-measure rest.
constexpr int kToolIntoRest = -2;

// A recording the states take: its mode, and whether its range lies on the
// score's first multi-measure rest (else it runs from the first measure into
// the second).
struct SweptRecording {
    int16_t mode;
    bool intoRest;
};
const SweptRecording kSweptRecordings[] = {{scripted::kStepMode, false},
                                           {scripted::kRealTimeMode, false},
                                           {scripted::kStepMode, true},
                                           {scripted::kRealTimeMode, true}};

std::string SweptRecordingName(const SweptRecording& recording) {
    return std::string(recording.mode == scripted::kStepMode ? "in step entry" : "in real time") +
           (recording.intoRest ? ", its range on the first multi-measure rest" : "");
}

// The doors of a paste beside the music (SweptSession::PasteIntoTheSecondVoice),
// which no command id names either: into the second voice at the first staff,
// and at the last staff.
constexpr int kPasteBesideStep = -3;
constexpr int kPasteAtLastStaffStep = -4;
bool IsPasteStep(int command) {
    return command == kPasteBesideStep || command == kPasteAtLastStaffStep;
}
const char* PasteStepName(int command) {
    return command == kPasteBesideStep ? "the first measure pasted into the second voice beside it"
                                       : "the first measure pasted into the second voice at the last staff";
}

// The command's name for a failure: its id and the text of its menu item.
std::string Named(int command) {
    if (command == velocities::kRecordingStep) return "a recording played on the keyboard";
    if (IsPasteStep(command)) return PasteStepName(command);
    for (int menu : swept::kShellMenus)
        if (const ui::MenuItem* item = ui::MenuResource::Find(menu)->FindCommand(command))
            return std::to_string(command) + " \"" + item->text + "\"";
    return std::to_string(command);
}

QString Example(const char* name) {
    return QStringLiteral(ZUNA_SOURCE_DIR "/examples/") + name;
}

class CommandSweepTest : public SweptScoresSession, public ::testing::WithParamInterface<SweepCase> {
protected:
    // Makes the state afresh; the window the commands run on, or null.
    CZunaWinView* Prepare(const QString& example) {
        answers = Answers::Confirm;
        switch (GetParam().state) {
        case SweepState::kExample: {
            CZunaWinView* view = OpenCopy(example);
            EXPECT_EQ(velocities::OpenedFaults(velocities::Read(view)), std::vector<std::string>{})
                << "opened";
            return view;
        }
        case SweepState::kWizardDefaults:
            // The wizard's defaults with the one staff it asks for.
            QTimer::singleShot(0, [] {
                if (auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget())) {
                    ClickItem(wizard->StavesPage(), D_Nuovo_Sub_A::kSimple);
                    wizard->OnOK();
                }
            });
            Step([this] { RunCommand(kCmdFileNew); });
            return CurrentView();
        case SweepState::kEmptied: {
            CZunaWinView* view = OpenCopy(Example(kMinuet));
            MarkWholePage(*view);
            Step([this] { RunCommand(kCmdEditErase); });
            return view;
        }
        case SweepState::kImportedPerformance:
            TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/") + kPerformance,
                                   ImportSettings{});
            Settle();
            return CurrentView();
        case SweepState::kMarkedRange:
        case SweepState::kMarkedFirstMeasures:
        case SweepState::kPlaying:
            return OpenCopy(Example(kMinuet));
        case SweepState::kHandlesShown: {
            CZunaWinView* view = OpenCopy(Example(kDuo));
            for (int command : HandleCommands())
                Step([this, command] { RunCommand(command); });
            return view;
        }
        case SweepState::kPendingCutElsewhere: {
            CZunaWinView* source = OpenCopy(Example(kDuo));
            MarkWholePage(*source);
            Step([this] { RunCommand(kCmdEditCut); });
            return OpenCopy(Example(kMinuet));
        }
        case SweepState::kAfterAnotherWindowClosed: {
            CZunaWinView* other = OpenCopy(Example(kDuo));
            CZunaWinView* view = OpenCopy(Example(kMinuet));
            Activate(other);
            Step([this] { RunCommand(kCmdFileClose); });
            return view;
        }
        case SweepState::kAttachedSymbols:
            return OpenAttachedSymbolsScore();
        case SweepState::kAttachedSymbolsPart:
            return ExtractPianoPart(OpenAttachedSymbolsScore());
        case SweepState::kSong:
            return MakeSong();
        case SweepState::kSongVoicePart:
            return ExtractPart(MakeSong(), kVoiceLine);
        case SweepState::kSongPianoPart:
            return ExtractPart(MakeSong(), kPianoOfSongLine);
        case SweepState::kQuintet:
            return ImportQuintet();
        case SweepState::kQuintetTubaPart:
            return ExtractPart(ImportQuintet(), kTubaLine);
        }
        return nullptr;
    }

    // The score of every attached symbol (support/AttachedSymbolsScore),
    // written once, opened and spaced by "Espacement" as the user lays out
    // what was written; null when it could not be made.
    CZunaWinView* OpenAttachedSymbolsScore() {
        if (_attachedScore.isEmpty()) {
            _attachedScore = folder.filePath("attached-symbols.zun");
            EXPECT_TRUE(WriteAttachedSymbolsScore(_attachedScore));
        }
        CZunaWinView* view = OpenCopy(_attachedScore);
        if (!view) return nullptr;
        const swept::ScoreReadings written = swept::ReadScore(view);
        SpaceEveryMeasure(*app, *view);
        EXPECT_EQ(
            swept::ScoreFaultsAfter(written, view, {}, {}, StateName() + ", \"Espacement\" at its making, "),
            std::vector<std::string>{})
            << "attached symbols and derived values";
        DrawSlurAcrossThePiano(*view);
        return view;
    }

    // A slur clicked with the slur tool from the piano's upper staff in
    // measure 2 to its lower staff in measure 3, over a system break; the
    // arrow chosen again after it.
    void DrawSlurAcrossThePiano(CZunaWinView& view) {
        constexpr int kFrom = 2;
        constexpr int kTo = 3;
        Document* document = view.WindowZuna::GetDocument();
        std::vector<DocStaff*> staves = CollectChildren<DocumentDocStaffRel>(document);
        MeasureStaff* from = DocMeasureStaffRel::FindMeasureStaff(FindMeasureByNumber(document, kFrom),
                                                                  staves.at(attached_score::kTreble));
        MeasureStaff* to = DocMeasureStaffRel::FindMeasureStaff(FindMeasureByNumber(document, kTo),
                                                                staves.at(attached_score::kBass));
        const swept::ScoreReadings before = swept::ReadScore(&view);
        bool made = false;
        Step([&] {
            made = slur_tool::Choose(*app, frame) &&
                   slur_tool::Click(&view, slur_tool::Across(view.GetPage(), from, to));
        });
        ResetPaletteToolState();
        EXPECT_TRUE(made) << "the slur tool's slur across the piano";
        ExpectNoFaults("after the slur tool's slur across the piano");
        EXPECT_EQ(
            swept::ScoreFaultsAfter(before, &view, {}, {},
                                    StateName() + ", the slur tool's slur across the piano at its making, "),
            std::vector<std::string>{})
            << "attached symbols and derived values";
    }

    // The piano of the score extracted through "Extraction de parties" (the
    // second line of its list), its resting measures one multi-measure rest,
    // and a free line drawn over that rest; the part's window, or null.
    CZunaWinView* ExtractPianoPart(CZunaWinView* score) {
        constexpr int kPianoLine = 1;
        CZunaWinView* part = ExtractPart(score, kPianoLine);
        if (part) DrawLineOverRest(*part);
        return part;
    }

    // The staff of that line of "Extraction de parties"' list extracted; the
    // part's window, or null.
    CZunaWinView* ExtractPart(CZunaWinView* score, int line) {
        if (!score) return nullptr;
        const std::vector<CZunaWinView*> before = OpenViews();
        DriveModalDialog<DEstrai>([this] { RunCommand(kCmdPartExtraction); },
                                  [line](DEstrai& dialog) {
                                      auto* list = qobject_cast<QListWidget*>(
                                          dialog.Item(DEstrai::kStaffList).Widget());
                                      if (list && list->count() > line) list->item(line)->setSelected(true);
                                      ClickItem(dialog, ui::kIdOk);
                                  });
        Settle();
        CZunaWinView* part = nullptr;
        for (CZunaWinView* view : OpenViews())
            if (std::find(before.begin(), before.end(), view) == before.end()) part = view;
        if (!part) return nullptr;
        const swept::ScoreReadings source = swept::ReadScore(score);
        EXPECT_EQ(swept::OpenedScoreFaults(part, &source, StateName() + ", the part at its making, "),
                  std::vector<std::string>{})
            << "attached symbols and derived values";
        return part;
    }

    // A free line over the first multi-measure rest of the window's score,
    // as the line tool draws it from one end of the rest to the other: the
    // user's, where it is drawn.
    void DrawLineOverRest(CZunaWinView& view) {
        constexpr int32_t kLineStart = 100;
        constexpr int32_t kLineEnd = 900;
        constexpr int32_t kLineHeight = -1500;
        Document* document = view.WindowZuna::GetDocument();
        for (Measure* measure : DocumentMeasures(document)) {
            if (!dynamic_cast<MultiMeasure*>(measure)) continue;
            BorrowedDeviceContext bracket(view);
            CurrentPoolScope scope(view.GetPool());
            MemoryManager::Instance()->BeginEdit();
            auto* line =
                new Linea(kLineStart, kLineHeight, kLineEnd, kLineHeight,
                          AcquireFontSymbol(view.GetPort(), document, Linea::kGlyphName), Linea::kPlain);
            MeasureStaffMeasStaffSymRel::InsertOrdered(Children<MeasureMeasureStaffRel>(measure).Next(),
                                                       line);
            MarksPlacedByHandIn(&view).insert(line);
            MemoryManager::Instance()->EndEdit();
            view.Redraw();
            return;
        }
        ADD_FAILURE() << "the part shows no multi-measure rest";
    }

    // What the state renews before every command: the marked range marked
    // again, the playback started again. The window's sheet is as the
    // program kept it through the last step, its page painted: the mark
    // takes what a user's band over the shown page would take.
    void Renew(CZunaWinView* view) {
        const SweepState state = GetParam().state;
        if (state == SweepState::kMarkedRange || state == SweepState::kMarkedFirstMeasures ||
            state == SweepState::kAttachedSymbols || state == SweepState::kAttachedSymbolsPart) {
            // The band the last command kept leaves the page as a new band's
            // press takes it away.
            BorrowedDeviceContext borrowed(*view);
            view->LiftMarkedArea();
            view->GetPort()->DeleteSelection();
        }
        if (state == SweepState::kMarkedRange) {
            // Marked as a band over the whole page marks it, shown inverted.
            MarkPage(*view);
            BorrowedDeviceContext borrowed(*view);
            view->GetPort()->InvertRegion(view->GetPort()->GetSelection());
        }
        if (GetParam().state == SweepState::kMarkedFirstMeasures) MarkFirstMeasures(*view);
        if (GetParam().state == SweepState::kAttachedSymbols ||
            GetParam().state == SweepState::kAttachedSymbolsPart)
            MarkFirstMeasures(*view, kMarkedAttachedMeasures);
        if (GetParam().state == SweepState::kPlaying && !gPlaying) Step([this] { RunCommand(kCmdPlay); });
    }

    // A band over the page as wide as the first measures of its first system.
    static void MarkFirstMeasures(CZunaWinView& view, int count = 1) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* first = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        if (!first) return;
        Measure* last = first;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (count-- > 0) last = measure;
        const int32_t left = view.GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        MarkPageBand(view, Point{left, -kBandReach},
                     Point{left + last->GetRight() - first->GetLeft(), kBandReach});
    }

    // The commands that show the handles of a kind: the items of the menu
    // popup that holds the handles of slurs, but the one that hides them all.
    static std::vector<int> HandleCommands() {
        std::vector<int> commands;
        const std::function<bool(const std::vector<ui::MenuItem>&)> find =
            [&](const std::vector<ui::MenuItem>& items) {
                for (const ui::MenuItem& item : items)
                    if (item.kind == ui::MenuItem::Kind::Command && item.command == kCmdHandlesSlurs) {
                        for (const ui::MenuItem& other : items)
                            if (other.kind == ui::MenuItem::Kind::Command && other.command != kCmdHideHandles)
                                commands.push_back(other.command);
                        return true;
                    } else if (item.kind == ui::MenuItem::Kind::Popup && find(item.items)) {
                        return true;
                    }
                return false;
            };
        for (int menu : swept::kShellMenus)
            if (find(ui::MenuResource::Find(menu)->Popups())) break;
        return commands;
    }

    // Runs the command with what it asks answered as `answers` says.
    void RunAnswered(int command, Answers how) {
        answers = how;
        asked = cancelled = 0;
        Step([this, command] {
            if (command == velocities::kRecordingStep)
                Record();
            else if (command == kToolIntoRest && CurrentView())
                EXPECT_TRUE(rest_doors::ClickIntoRest(*app, *CurrentView(), toolIntoRest));
            else if (IsPasteStep(command))
                PasteIntoTheSecondVoice(*CurrentView(), command == kPasteAtLastStaffStep);
            else
                RunCommand(command);
        });
    }

    // Closes what the command opened: score windows without asking, other
    // windows after they were painted; stops a playback or recording it started.
    void CloseWhatOpened(const std::set<QWidget*>& shown, const std::vector<CZunaWinView*>& views) {
        CloseOtherWindows(shown);
        for (CZunaWinView* view : OpenViews())
            if (std::find(views.begin(), views.end(), view) == views.end())
                if (ui::ChildFrame* child = view->Frame()) child->DestroyFrame();
        QCoreApplication::processEvents();
        // A window closed ("Fermer", or above) goes as the event loop lets it
        // go on its return: the state is then made afresh, where a window
        // still waiting to go would leave the commands after it no window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (GetParam().state != SweepState::kPlaying && (gPlaying || gRecording))
            Step([this] { RunCommand(kCmdStop); });
    }

    void ExpectNoFaults(const std::string& when) { EXPECT_EQ(Faults(), std::vector<std::string>{}) << when; }

    // The scores the command opened keep their derived values, and a part
    // extracted from the swept score hangs its lyrics as the score does.
    void ExpectOpenedScoresSound(const std::vector<CZunaWinView*>& before, const swept::ScoreReadings& source,
                                 int command) {
        for (CZunaWinView* opened : OpenViews())
            if (std::find(before.begin(), before.end(), opened) == before.end())
                EXPECT_EQ(swept::OpenedScoreFaults(
                              opened, swept::OwnCommand(command) == kCmdPartExtraction ? &source : nullptr,
                              StateName() + ", " + Title(opened) + " opened by " + Said(command) + ", "),
                          std::vector<std::string>{})
                    << "the scores it opened";
    }

    // The score's pages, read back, say the music the score holds
    // (support/PageReading), but the open faults the project lists; each
    // fault is led by the state and what made it: the state's making, or a
    // command, after which the layout of the pages is the user's when that
    // command's purpose is the layout.
    void ExpectReadsBack(CZunaWinView& view, int command = 0) {
        const std::string label = StateName() + ", after " + (command ? Said(command) : "its making") + ", ";
        const page_reading::PageLayout layout = swept::SetsPageLayout(command)
                                                    ? page_reading::PageLayout::kUserSet
                                                : IsPartState() ? page_reading::PageLayout::kPart
                                                                : page_reading::PageLayout::kProgramChosen;
        EXPECT_EQ(UnlistedReadingFaults(view, label, layout, swept::TurnsStems(command)),
                  std::vector<std::string>{})
            << "read back";
        EXPECT_EQ(UnlistedInkFaults(view, label), std::vector<std::string>{}) << "ink";
    }

    // The command as a fault names it: the path of its menu item ("Ajouter >
    // Mesures"), or the user button it is.
    static std::string Said(int command) {
        if (command == velocities::kRecordingStep) return "a recording played on the keyboard";
        if (IsPasteStep(command)) return PasteStepName(command);
        if (command >= kCmdUserButtonFirst && command <= kCmdUserButtonLast)
            return "the user button " + std::to_string(command - kCmdUserButtonFirst + 1);
        const std::function<std::string(const std::vector<ui::MenuItem>&)> find =
            [&](const std::vector<ui::MenuItem>& items) {
                for (const ui::MenuItem& item : items) {
                    const std::string text(item.text);
                    if (item.kind == ui::MenuItem::Kind::Command && item.command == command)
                        return text.substr(0, text.find('\t'));
                    if (item.kind == ui::MenuItem::Kind::Popup)
                        if (const std::string inner = find(item.items); !inner.empty())
                            return text.find('&') == 0 ? inner : text + " > " + inner;
                }
                return std::string();
            };
        for (int menu : swept::kShellMenus)
            if (const std::string path = find(ui::MenuResource::Find(menu)->Popups()); !path.empty())
                return "\"" + path + "\"";
        return "the command " + std::to_string(command);
    }

    bool IsPartState() const {
        const SweepState state = GetParam().state;
        return state == SweepState::kAttachedSymbolsPart || state == SweepState::kSongVoicePart ||
               state == SweepState::kSongPianoPart || state == SweepState::kQuintetTubaPart;
    }

    // The state's name in a fault: the example's, or the suite's.
    std::string StateName() const {
        if (GetParam().state == SweepState::kExample) return QFileInfo(_example).fileName().toStdString();
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        return suite.substr(0, suite.find('/'));
    }

    // One command over the state of the window: cancelled, then confirmed,
    // then its Undo and Redo.
    void Sweep(QPointer<CZunaWinView> view, int command) {
        SCOPED_TRACE(Named(command));
        _said = Said(command);
        const std::set<QWidget*> shown = ShownWindows();
        const std::vector<CZunaWinView*> views = OpenViews();
        const std::vector<uint8_t> before = swept::DocumentBytes(view);
        const velocities::Ledger sounded = velocities::Read(view);
        const swept::ScoreReadings readings = swept::ReadScore(view);
        // The page as the step before left it, which was what a full redraw
        // shows; its marked area apart.
        const QImage shownBefore = Repaints(view) ? ShownPageUnmarked(view) : QImage();
        const size_t told = messages.size();
        swept::UndoState undo = swept::UndoStateOf(view);
        RunAnswered(command, Answers::Cancel);
        ExpectNoFaults("cancelled");
        if (cancelled > 0) {
            if (view) {
                const bool kept = swept::DocumentBytes(view) == before;
                EXPECT_TRUE(kept) << "Cancel changed the score";
                if (kept) {
                    EXPECT_EQ(swept::UndoRuleFault(undo, view), "") << "cancelled";
                }
            }
            CloseWhatOpened(shown, views);
            if (!view || !ProgramRunning()) return;
            Activate(view);
            Renew(view);
            if (!app->EvaluateCommand(command).enabled) return;
            undo = swept::UndoStateOf(view);
            RunAnswered(command, Answers::Confirm);
            ExpectNoFaults("confirmed");
        }
        EXPECT_EQ(velocities::OpenedWindowFaults(views, OpenViews(), command == kCmdImportMidi),
                  std::vector<std::string>{})
            << "velocities of the scores it opened";
        ExpectOpenedScoresSound(views, readings, command);
        CloseWhatOpened(shown, views);
        if (!view || !ProgramRunning()) return;
        ++runs;
        const std::vector<uint8_t> after = swept::DocumentBytes(view);
        const std::string pictures = StateName() + "-" + std::to_string(command);
        if (after == before) {
            EXPECT_EQ(swept::UndoRuleFault(undo, view), "") << "it changed no byte";
            // A page the command left as it was, its marked area apart, is
            // still what a full redraw shows.
            if (Repaints(view) && ShownPageUnmarked(view) != shownBefore) {
                const QImage shown = ShownPage(view);
                const std::unique_ptr<WRegion> mark = MarkOf(view);
                ExpectRepainted(shown, RedrawnInFullMarked(view, {mark.get()}).front(), pictures);
            }
            return;
        }
        ++edits;
        // The page the edit left, with its marked area, beside a full redraw
        // after its Redo below.
        const QImage edited = Repaints(view) ? ShownPage(view) : QImage();
        const std::unique_ptr<WRegion> editedMark = MarkOf(view);
        // An Undo or Redo gives back a state another step made: that step is judged.
        const int own = swept::OwnCommand(command);
        if (own != kCmdEditUndo && own != kCmdEditRedo && view->CanUndo()) {
            const velocities::Setter setter = velocities::SetterOf(command);
            const velocities::Ledger now = velocities::Read(view);
            EXPECT_EQ(swept::NotBeingMended(velocities::Faults(sounded, now, setter, played)),
                      std::vector<std::string>{})
                << "velocities";
            // A recording writes over its range, as a paste does.
            const AttachedSymbols::Edit edit{swept::TakesSymbolsOut(command) ||
                                                 command == velocities::kRecordingStep ||
                                                 command == kToolIntoRest || IsPasteStep(command),
                                             false, swept::RemovesPages(command) || messages.size() > told};
            EXPECT_EQ(
                swept::ScoreFaultsAfter(readings, view, edit,
                                        {swept::SetsTempo(command), setter != velocities::Setter::kMarksOnly},
                                        StateName() + ", after " + Said(command) + ", "),
                std::vector<std::string>{})
                << "attached symbols and derived values";
        }
        ExpectReadsBack(*view, command);
        Activate(view);
        if (gPlaying) Step([this] { RunCommand(kCmdStop); });
        // An Undo that took back the state's own making is taken back by a Redo.
        if (command == kCmdEditUndo) {
            ASSERT_TRUE(app->EvaluateCommand(kCmdEditRedo).enabled) << "an Undo left nothing to redo";
            Step([this] { RunCommand(kCmdEditRedo); });
            EXPECT_TRUE(swept::DocumentBytes(view) == before)
                << "Redo did not give back the bytes before the Undo";
            ExpectNoFaults("redone");
            if (Repaints(view)) {
                const QImage redone = ShownPage(view);
                const std::unique_ptr<WRegion> mark = MarkOf(view);
                ExpectRepainted(redone, RedrawnInFullMarked(view, {mark.get()}).front(),
                                pictures + "-redone");
            }
            return;
        }
        ASSERT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled) << "an edit left nothing to undo";
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == before) << "Undo did not give back the bytes before";
        ExpectNoFaults("undone");
        // The Undo as it repainted the page, beside the page drawn in full by
        // the second Undo below (after a full redraw an Undo draws in full).
        const QImage undone = Repaints(view) ? ShownPage(view) : QImage();
        const std::unique_ptr<WRegion> undoneMark = MarkOf(view);
        // The Undo of a cut gives up its Redo (the clipboard lets go of what
        // it took out); every other Redo gives back the bytes after.
        if (!app->EvaluateCommand(kCmdEditRedo).enabled) {
            if (!undone.isNull()) {
                ExpectRepainted(undone, RedrawnInFullMarked(view, {undoneMark.get()}).front(),
                                pictures + "-undone");
            }
            return;
        }
        Step([this] { RunCommand(kCmdEditRedo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == after) << "Redo did not give back the bytes after";
        ExpectNoFaults("redone");
        if (!edited.isNull()) {
            const QImage redone = ShownPage(view);
            const std::unique_ptr<WRegion> redoneMark = MarkOf(view);
            const std::vector<QImage> full = RedrawnInFullMarked(view, {editedMark.get(), redoneMark.get()});
            ExpectRepainted(edited, full[0], pictures);
            ExpectRepainted(redone, full[1], pictures + "-redone");
        }
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == before)
            << "the second Undo did not give back the bytes before";
        // After a full redraw an Undo draws the page in full.
        if (!undone.isNull() && !undoneMark && !MarkOf(view)) {
            ExpectRepainted(undone, ShownPage(view), pictures + "-undone");
        }
    }

    // The page shown is what a full redraw shows, but the faults being
    // mended (swept::kOpenMendFaults); a picture of each is kept under the name.
    void ExpectRepainted(const QImage& shown, const QImage& full, const std::string& name) {
        const ::testing::AssertionResult same = SamePixels(shown, full, name);
        if (same) return;
        EXPECT_EQ(swept::NotBeingMended({StateName() + ", after " + _said +
                                         ", the page against a full redraw: " + same.message()}),
                  std::vector<std::string>{});
    }

    // Whether the window's pictures are compared with a full redraw: not
    // while the score plays (the play cursor moves on), nor in a window not
    // shown.
    bool Repaints(CZunaWinView* view) const { return view && view->isVisible() && !gPlaying && !gRecording; }

    // Sweeps every reachable command over the state made from the example.
    void SweepOver(const QString& example) {
        QPointer<CZunaWinView> view;
        std::vector<int> commands = swept::ReachableCommands();
        const size_t plain = commands.size();
        commands.insert(commands.end(), std::size(kSweptRecordings), velocities::kRecordingStep);
        const std::vector<int> tools = rest_doors::PaletteTools();
        commands.insert(commands.end(), tools.size(), kToolIntoRest);
        commands.push_back(kPasteBesideStep);
        commands.push_back(kPasteAtLastStaffStep);
        for (size_t index = 0; index < commands.size(); ++index) {
            const int command = commands[index];
            if (!ProgramRunning()) {
                RestartProgram();
                ++restarts;
            }
            if (!view) {
                _example = example;
                view = Prepare(example);
                ASSERT_TRUE(view) << "the state could not be made";
                ExpectReadsBack(*view);
                EXPECT_EQ(swept::OpenedScoreFaults(view, nullptr, StateName() + ", after its making, "),
                          std::vector<std::string>{})
                    << "derived values";
            }
            Activate(view);
            Renew(view);
            if (command == velocities::kRecordingStep) {
                recording = kSweptRecordings[index - plain];
                SCOPED_TRACE("a recording " + SweptRecordingName(recording));
                const bool onRest = rest_doors::FirstRest(view->WindowZuna::GetDocument()) != nullptr;
                if ((onRest || !recording.intoRest) && scripted::Keyboard::Arm(*view)) Sweep(view, command);
                continue;
            }
            if (command == kToolIntoRest) {
                toolIntoRest = tools[index - plain - std::size(kSweptRecordings)];
                SCOPED_TRACE("the tool " + std::to_string(toolIntoRest) +
                             " clicked into a multi-measure rest");
                if (rest_doors::FirstRest(view->WindowZuna::GetDocument())) Sweep(view, command);
                continue;
            }
            if (IsPasteStep(command)) {
                if (app->EvaluateCommand(kCmdEditCopy).enabled && view->GetCaret()) Sweep(view, command);
                continue;
            }
            const ui::CommandState state = app->EvaluateCommand(command);
            if (!state.enabled || !state.handled) continue;
            Sweep(view, command);
            if (HasFatalFailure()) return;
        }
        // Last, the doors that leave the score as it was: Escape in the
        // middle of every drag the page offers, and a Copy after a Paste.
        if (!view || !ProgramRunning() || GetParam().state == SweepState::kPlaying) return;
        Activate(view);
        Renew(view);
        SweepEscapedDrags(view);
        if (HasFatalFailure() || !view || !ProgramRunning()) return;
        SweepCopyAfterPaste(view);
    }

    // One drawn object of each kind on the window's page (the handles shown
    // too), each with a pixel where a press of the arrow takes it.
    static std::vector<std::pair<std::string, QPoint>> DragTargets(CZunaWinView* view) {
        constexpr int kProbeStep = 2;
        constexpr int kMostProbes = 600;
        std::vector<std::pair<std::string, QPoint>> targets;
        std::set<std::string> kinds;
        WindowSheet* sheet = view->GetSheet();
        for (int32_t cell = 0; cell < sheet->CellCount(); ++cell)
            for (const SheetEntry& entry : sheet->Cell(cell).entries) {
                const std::string kind = typeid(*entry.object).name();
                if (kinds.count(kind)) continue;
                RectList rects;
                {
                    BorrowedDeviceContext borrowed(*view);
                    entry.object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, sheet);
                }
                if (rects.empty()) continue;
                const QPoint low = PageToDevice(view, rects[0].left, rects[0].top);
                const QPoint high = PageToDevice(view, rects[0].right, rects[0].bottom);
                int probes = 0;
                for (int y = std::max(0, low.y()); y <= high.y() && probes < kMostProbes; y += kProbeStep)
                    for (int x = std::max(0, low.x()); x <= high.x() && probes < kMostProbes;
                         x += kProbeStep) {
                        ++probes;
                        if (x >= view->viewport()->width() || y >= view->viewport()->height()) continue;
                        const Point at = view->PagePointOf(QPoint(x, y));
                        DrawPatch* hit = sheet->HitTestHandle(at.h, at.v);
                        if (!hit) hit = sheet->HitTest(at.h, at.v, nullptr);
                        if (hit != entry.object) continue;
                        kinds.insert(kind);
                        targets.emplace_back(kind, QPoint(x, y));
                        probes = kMostProbes;
                    }
            }
        return targets;
    }

    // Every drag the page offers, with the arrow and with the tools that
    // pull out a line, put back by Escape in its middle: the score and its
    // Undo are as they were, and the page shows what a full redraw shows.
    void SweepEscapedDrags(CZunaWinView* view) {
        SCOPED_TRACE("Escape in the middle of every drag");
        _said = "Escape in the middle of every drag";
        const std::vector<uint8_t> before = swept::DocumentBytes(view);
        const swept::UndoState undo = swept::UndoStateOf(view);
        const auto putBack = [&](const std::string& what, QPoint at) {
            SCOPED_TRACE(what);
            // Sent as the view receives them; nothing asks, and the page is
            // compared with a full redraw once all are put back.
            QWidget* target = view->viewport();
            if (!SendPress(target, QPointF(at))) {
                for (const QPoint by : {QPoint(8, 6), QPoint(16, 12)})
                    SendMouse(target, QEvent::MouseMove, QPointF(at + by), Qt::LeftButton);
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(view, &escape);
                SendMouse(target, QEvent::MouseButtonRelease, QPointF(at + QPoint(16, 12)), Qt::NoButton);
            }
            ++runs;
            EXPECT_EQ(DragSession::Active(), nullptr) << "Escape left the drag running";
            EXPECT_TRUE(swept::DocumentBytes(view) == before) << "Escape in a drag changed the score";
            EXPECT_EQ(swept::UndoRuleFault(undo, view), "") << "Escape in a drag";
            ExpectNoFaults("Escape in a drag");
        };
        Step([this] { RunCommand(kCmdCursorArrow); });
        for (const auto& [kind, at] : DragTargets(view))
            putBack(kind, at);
        // The tools that pull a line out of their press.
        const struct {
            int palette;
            CMainFrame::PaletteIndex index;
            uint8_t kind;
            int16_t item;
        } pulled[] = {
            {kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18},
            {kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 2},
            {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 4},
            {kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 13},
        };
        const QPoint onStaff = FirstStaffPixel(view);
        for (const auto& tool : pulled) {
            if (onStaff.x() < 0) break;
            Step([&] { RunCommand(tool.palette); });
            auto* palette = static_cast<SymbolPalette*>(frame->Palette(tool.index));
            QToolButton* button = palette ? PaletteItemButton(palette, tool.kind, tool.item) : nullptr;
            if (!button) continue;
            Step([&] { PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0)); });
            putBack("the tool " + std::to_string(tool.kind) + "/" + std::to_string(tool.item), onStaff);
        }
        Step([this] { RunCommand(kCmdCursorArrow); });
        if (Repaints(view)) {
            const QImage shown = ShownPage(view);
            const std::unique_ptr<WRegion> mark = MarkOf(view);
            ExpectRepainted(shown, RedrawnInFullMarked(view, {mark.get()}).front(),
                            StateName() + "-escaped-drags");
        }
    }

    // A pixel in the middle of the first measure of the page, on its first staff.
    static QPoint FirstStaffPixel(CZunaWinView* view) {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* first = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        MeasureStaff* cell = first ? Children<MeasureMeasureStaffRel>(first).Next() : nullptr;
        Staff* staff = cell ? cell->GetStaff() : nullptr;
        if (!staff) return QPoint(-1, -1);
        const int32_t h =
            view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft() + first->GetWidth() / 2;
        const int32_t v = system->GetTop() + (staff->GetTop() + staff->GetBottom()) / 2;
        return PageToDevice(view, h, v);
    }

    // The first measures cut, pasted at the start of the second measure, then
    // a Copy: the music stays as pasted, and the paste is still the step that
    // Undo takes back and Redo gives again.
    void SweepCopyAfterPaste(CZunaWinView* view) {
        SCOPED_TRACE("a Copy after a Cut and a Paste");
        const auto mark = [this, view] {
            BorrowedDeviceContext borrowed(*view);
            view->LiftMarkedArea();
            view->GetPort()->DeleteSelection();
            MarkFirstMeasures(*view);
        };
        mark();
        const std::vector<uint8_t> uncut = swept::DocumentBytes(view);
        Step([this] { RunCommand(kCmdEditCut); });
        const std::vector<uint8_t> cut = swept::DocumentBytes(view);
        if (cut == uncut) return; // nothing to cut
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* target = nullptr;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (!target || target == Children<SystemMeasureRel>(system).Next()) target = measure;
        const int32_t h = view->GetPage()->GetLeftMargin() + target->GetLeft() - system->GetLeft() + 1;
        {
            BorrowedDeviceContext borrowed(*view);
            view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(), h,
                                     system->GetTop() + 200);
        }
        Step([this] { RunCommand(kCmdEditPaste); });
        if (swept::DocumentBytes(view) == cut) return; // refused
        ++runs;
        const std::vector<uint8_t> music = swept::ScoreFileBytes(view);
        mark();
        Step([this] { RunCommand(kCmdEditCopy); });
        ExpectNoFaults("copied");
        const auto unless = [this, view, &music](const char* fault) {
            return swept::ScoreFileBytes(view) == music ? std::vector<std::string>{}
                                                        : swept::NotBeingMended({StateName() + ": " + fault});
        };
        EXPECT_EQ(unless("the Copy changed the music"), std::vector<std::string>{});
        ASSERT_TRUE(view->CanUndo()) << "the Copy took away the Undo of the paste";
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == cut) << "Undo after the Copy did not take back the paste";
        ASSERT_TRUE(view->CanRedo());
        Step([this] { RunCommand(kCmdEditRedo); });
        EXPECT_EQ(unless("Redo did not give the paste again"), std::vector<std::string>{});
        ExpectNoFaults("redone");
    }

    // The recording the sweep takes now, each key at a velocity of its own
    // (ScriptedRecording.h): step entry writes eighths.
    void Record() {
        CZunaWinView* view = CurrentView();
        if (!view) return;
        scripted::Script script{recording.mode,
                                recording.mode == scripted::kStepMode ? '4' : char(0),
                                1,
                                2,
                                {{{61, 33}}, {{63, 97}, {68, 51}}, {{70, 119}}, {{66, 8}}}};
        if (recording.intoRest) {
            MultiMeasure* rest = rest_doors::FirstRest(view->WindowZuna::GetDocument());
            if (!rest) return;
            script.firstMeasure = script.lastMeasure = rest->GetNumber();
        }
        if (!keyboard) keyboard.emplace(folder.path());
        played = keyboard->Record(*app, *view, script);
    }

    SweptRecording recording = kSweptRecordings[0];
    int toolIntoRest = 0; // the palette tool's command, for kToolIntoRest
    int runs = 0;
    int edits = 0;
    int restarts = 0;
    std::optional<scripted::Keyboard> keyboard;
    velocities::Played played; // by the last recording

private:
    QString _example;
    std::string _said; // what the step swept is called in a fault
    QString _attachedScore;
};

TEST_P(CommandSweepTest, EveryCommandLeavesSoundScoresAndIsOneStep) {
    QStringList examples;
    if (GetParam().state == SweepState::kExample) {
        const QStringList all = Examples();
        for (int index = GetParam().shard; index < all.size(); index += kExampleShards)
            examples << all[index];
    } else {
        examples << QString();
    }
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        SweepOver(example);
        if (HasFatalFailure()) return;
        for (CZunaWinView* view : OpenViews())
            if (ui::ChildFrame* child = view->Frame()) child->DestroyFrame();
    }
    // Every state leaves commands to run, and some of them edit but while
    // the score plays, when editing waits.
    EXPECT_GT(runs, 0);
    if (GetParam().state != SweepState::kPlaying) {
        EXPECT_GT(edits, 0);
    }
    std::printf("swept %d commands, %d of them edits, %d restarts; the last recording played %d keys; the "
                "readings of attached symbols and derived values took %.1f s\n",
                runs, edits, restarts, int(played.size()), swept::ReadingSeconds());
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    EXPECT_EQ(swept::OpenFaultsNotMet(suite.substr(0, suite.find('/'))), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Example0, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kExample, 0}));
INSTANTIATE_TEST_SUITE_P(Example1, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kExample, 1}));
INSTANTIATE_TEST_SUITE_P(Example2, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kExample, 2}));
INSTANTIATE_TEST_SUITE_P(WizardDefaults, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kWizardDefaults}));
INSTANTIATE_TEST_SUITE_P(Emptied, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kEmptied}));
INSTANTIATE_TEST_SUITE_P(ImportedPerformance, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kImportedPerformance}));
INSTANTIATE_TEST_SUITE_P(MarkedRange, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kMarkedRange}));
INSTANTIATE_TEST_SUITE_P(MarkedFirstMeasures, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kMarkedFirstMeasures}));
INSTANTIATE_TEST_SUITE_P(HandlesShown, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kHandlesShown}));
INSTANTIATE_TEST_SUITE_P(PendingCutElsewhere, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kPendingCutElsewhere}));
INSTANTIATE_TEST_SUITE_P(Playing, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kPlaying}));
INSTANTIATE_TEST_SUITE_P(AfterAnotherWindowClosed, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kAfterAnotherWindowClosed}));
INSTANTIATE_TEST_SUITE_P(AttachedSymbols, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kAttachedSymbols}));
INSTANTIATE_TEST_SUITE_P(AttachedSymbolsPart, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kAttachedSymbolsPart}));
INSTANTIATE_TEST_SUITE_P(Song, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kSong}));
INSTANTIATE_TEST_SUITE_P(SongVoicePart, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kSongVoicePart}));
INSTANTIATE_TEST_SUITE_P(SongPianoPart, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kSongPianoPart}));
INSTANTIATE_TEST_SUITE_P(Quintet, CommandSweepTest, ::testing::Values(SweepCase{SweepState::kQuintet}));
INSTANTIATE_TEST_SUITE_P(QuintetTubaPart, CommandSweepTest,
                         ::testing::Values(SweepCase{SweepState::kQuintetTubaPart}));

} // namespace
