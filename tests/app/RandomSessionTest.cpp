// A seeded random session through the started program: random commands with
// their questions confirmed or cancelled, clicks at random points of the page
// with random palette tools, keys, drags, window switches, scores opened and
// closed, Undo and Redo. After every step every open score passes the
// document check and the timeline check; a step that changed the current
// score's bytes is one step: Undo gives back the bytes before it, Redo the
// bytes after; an Undo of the session's own gives back the bytes before the
// window's last edit; an edit changes a note's velocity only as the dynamics
// marks say, or as the velocity command was asked (VelocityLedger.h), and
// the score's pages read back as the music it holds (support/PageReading; a
// page's use is the user's once a command laid the pages out as asked,
// swept::SetsPageLayout; a chord or rest dragged sideways with the arrow
// stands where the user put it, SweptSession::NoteDraggedPlace, and one
// clicked in without automatic spacing where it was clicked,
// SweptSession::NoteClickedPlaces). The recording set up ("Configuration de
// l'enregistrement") is then played on the keyboard: its notes sound as their
// keys were struck, the others keep their velocities; a score the session
// imports sounds at the score's own velocity. A seed's steps are drawn one
// after another from its generator, so that a shorter run of a seed is the
// start of a longer one. In a score that shows a multi-measure rest, a tool's
// click and a recording's range are aimed at the rest now and then, drawn
// from a generator of their own (RestDoors.h).
//
// A seed listed "aimed" takes, between its drawn steps, steps aimed at what
// hangs on the music and what is worked out from it (AimedKind: lyrics, a
// page text, a soloed or removed staff, a second voice, a part), each followed
// by the checks of attached symbols and derived values that follow every
// edit (support/AttachedSymbols, support/DerivedState).
//
// The suite replays the seeds of tests/data/random-session-seeds.txt: a few
// of bounded length, and every seed that once failed (scripts/random-sessions
// runs many seeds long and adds the failing ones). At the end of each of them
// every page of every open score is engraved as it should be (the page check
// of EngravedPagesTest) and reads back as the score says (support/PageReading):
// what the session's edits left, the program's own layout included, prints
// without collisions and as the music it holds. ZUNA_RANDOM_SEED and
// ZUNA_RANDOM_STEPS run one seed of the given length instead, without the
// page check: random clicks write notes on each other at random points, as a
// user may, and long sessions leave such music behind; ZUNA_RANDOM_AIMED
// gives it the aimed steps.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "RestDoors.h"
#include "ScriptedRecording.h"
#include "ShellClicks.h"
#include "SlurToolClicks.h"
#include "SweptSession.h"
#include "UndoRule.h"
#include "VelocityLedger.h"

#include "app/CZunaWinApp.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DLiriche.h"
#include "dialogs/commands/DRimuoviPentagramma.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/Estrai.h"
#include "dialogs/commands/Testo.h"
#include "edit/ClipboardLists.h"
#include "edit/structure/SystemGeometry.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "support/EngravingCheck.h"
#include "tools/drag/DragSession.h"
#include "tools/insert/PaletteToolState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

// The steps of a seed run when its line gives none, and the longest a line may ask.
constexpr int kDefaultSteps = 40;
constexpr int kMostSteps = 100000;
// The scores open at once at most; beyond, an open step closes one instead.
constexpr int kMostWindows = 4;
// The move events of a drag, and how far it goes at most in pixels.
constexpr int kDragMoves = 4;
constexpr int kDragReach = 120;

// The kinds of step, each with its weight among the draws.
// The aimed step (kAimed) is never drawn by weight: it runs between the drawn
// steps of an aimed seed (AimedKind).
enum class StepKind {
    kCommand,
    kToolClick,
    kDrag,
    kKey,
    kCharacter,
    kSwitch,
    kOpen,
    kClose,
    kUndo,
    kRedo,
    kAimed
};
const std::vector<std::pair<StepKind, int>> kWeights = {
    {StepKind::kCommand, 30},  {StepKind::kToolClick, 30}, {StepKind::kDrag, 8}, {StepKind::kKey, 8},
    {StepKind::kCharacter, 6}, {StepKind::kSwitch, 4},     {StepKind::kOpen, 2}, {StepKind::kClose, 2},
    {StepKind::kUndo, 6},      {StepKind::kRedo, 4},
};

const int kKeys[] = {Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down, Qt::Key_Delete,
                     Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape,   Qt::Key_Tab,  Qt::Key_Home,
                     Qt::Key_End,       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space};
const Qt::KeyboardModifiers kModifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                            Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier};
const char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz .,+-#=<>()/";

// The steps aimed at what hangs on the music and what is worked out from it,
// as a user takes them: lyrics clicked on a note after their syllables were
// typed into "Insertion de paroles"; a text typed into "Insertion de texte"
// for the page and clicked onto the last page; a staff soloed in the mixer;
// a staff removed through "Suppression de portées"; notes clicked into the
// second voice chosen in the voice box; a part extracted through "Extraction
// de parties". They are drawn from a generator of their own, one in
// kAimedOneIn between the drawn steps, so that the drawn steps stay those of
// the seed.
// A recording whose range lies on the current score's first multi-measure
// rest (kRecordingOnRest) is never drawn among them: it follows a drawn step
// in a score that shows a rest, one time in kRecordingOnRestOneIn, drawn from
// a generator of its own, as does a tool's click into the rest in place of a
// random point, one time in kIntoRestOneIn.
// The first measure pasted into the second voice with the caret on the last
// staff (kPasteAtLastStaff, SweptSession::PasteIntoTheSecondVoice) is not
// drawn among them either: it follows a drawn step of an aimed seed one time
// in kPasteAtLastStaffOneIn, drawn from a generator of its own.
// A slur clicked with the slur tool from one staff to the next
// (kSlurAcrossStaves) is not drawn among them either: in an aimed seed it
// follows a drawn step one time in kSlurAcrossStavesOneIn, drawn from a
// generator of its own, which also chooses where it goes.
enum class AimedKind {
    kLyrics,
    kPageText,
    kSolo,
    kStaffRemoval,
    kSecondVoice,
    kExtraction,
    kCount,
    kRecordingOnRest,
    kPasteAtLastStaff,
    kSlurAcrossStaves
};
constexpr unsigned kAimedOneIn = 3;
constexpr unsigned kIntoRestOneIn = 3;
constexpr unsigned kRecordingOnRestOneIn = 6;
constexpr unsigned kPasteAtLastStaffOneIn = 20;
constexpr unsigned kSlurAcrossStavesOneIn = 8;

// A seed of the list, with its length, and whether it takes aimed steps.
struct Seed {
    unsigned seed;
    int steps;
    bool aimed = false;
};

// The seeds the suite replays: one per line, "SEED [STEPS]", "#" starts a comment.
std::vector<Seed> ListedSeeds() {
    std::vector<Seed> seeds;
    QFile file(QStringLiteral(ZUNA_TEST_DATA "/random-session-seeds.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return seeds;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        const int steps = fields.size() > 1 ? fields[1].toInt() : kDefaultSteps;
        seeds.push_back({fields[0].toUInt(), std::clamp(steps, 1, kMostSteps),
                         fields.size() > 2 && fields[2] == "aimed"});
    }
    return seeds;
}

// The listed seeds are replayed by kSeedParts programs, each a CTest entry of
// its own: under AddressSanitizer and qemu-i386 one 32-bit program that
// replayed them all ran out of address space with the sanitizer's own
// bookkeeping (the session's heap stays level from seed to seed), and the
// parts run side by side.
constexpr int kSeedParts = 4;

// The listed seeds of one part, in the list's order. The seeds, longest
// first, each go to the part with the fewest steps so far, so that the parts
// take about the same time.
std::vector<Seed> SeedsOfPart(int part) {
    const std::vector<Seed> seeds = ListedSeeds();
    std::vector<size_t> longestFirst(seeds.size());
    std::iota(longestFirst.begin(), longestFirst.end(), size_t{0});
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [&](size_t a, size_t b) { return seeds[a].steps > seeds[b].steps; });
    std::array<int, kSeedParts> steps{};
    std::vector<int> partOf(seeds.size());
    for (size_t index : longestFirst) {
        const auto least = int(std::min_element(steps.begin(), steps.end()) - steps.begin());
        partOf[index] = least;
        steps[size_t(least)] += seeds[index].steps;
    }
    std::vector<Seed> mine;
    for (size_t index = 0; index < seeds.size(); ++index)
        if (partOf[index] == part) mine.push_back(seeds[index]);
    return mine;
}

class RandomSession : public SweptSession {
protected:
    // Runs the seed's steps, each described on standard error before it
    // runs, so that a run that ends the program names its last step.
    void RunSeed(Seed seed) {
        generator.seed(seed.seed);
        recordings.seed(seed.seed);
        aimedDraws.seed(~seed.seed);
        restDraws.seed(seed.seed ^ kRestDrawsSalt);
        pasteDraws.seed(seed.seed ^ kPasteDrawsSalt);
        slurDraws.seed(seed.seed ^ kSlurDrawsSalt);
        commands = swept::ReachableCommands();
        for (const ToolbarResource& bar : ToolbarResource::All())
            for (int command : bar.Buttons())
                if (command && IsTool(command)) tools.push_back(command);
        for (int index = 1; index <= seed.steps; ++index) {
            if (!ProgramRunning()) {
                RestartProgram();
                lastBefore.clear();
            }
            if (OpenViews().empty()) OpenExample();
            step = "seed " + std::to_string(seed.seed) + " step " + std::to_string(index) + ": ";
            RandomStep();
            if (HasFailure()) {
                std::fprintf(stderr, "FAILED %s\n", step.c_str());
                return;
            }
            if (ProgramRunning() && CurrentView() &&
                rest_doors::FirstRest(CurrentView()->WindowZuna::GetDocument()) &&
                restDraws() % kRecordingOnRestOneIn == 0) {
                step =
                    "seed " + std::to_string(seed.seed) + " step " + std::to_string(index) + " on the rest: ";
                RandomStep(AimedKind::kRecordingOnRest);
                if (HasFailure()) {
                    std::fprintf(stderr, "FAILED %s\n", step.c_str());
                    return;
                }
            }
            if (seed.aimed && ProgramRunning() && CurrentView() &&
                pasteDraws() % kPasteAtLastStaffOneIn == 0) {
                step = "seed " + std::to_string(seed.seed) + " step " + std::to_string(index) +
                       " pasted at the last staff: ";
                RandomStep(AimedKind::kPasteAtLastStaff);
                if (HasFailure()) {
                    std::fprintf(stderr, "FAILED %s\n", step.c_str());
                    return;
                }
            }
            if (seed.aimed && ProgramRunning() && CurrentView() &&
                slurDraws() % kSlurAcrossStavesOneIn == 0) {
                step = "seed " + std::to_string(seed.seed) + " step " + std::to_string(index) +
                       " across staves: ";
                RandomStep(AimedKind::kSlurAcrossStaves);
                if (HasFailure()) {
                    std::fprintf(stderr, "FAILED %s\n", step.c_str());
                    return;
                }
            }
            if (!seed.aimed || aimedDraws() % kAimedOneIn != 0 || !ProgramRunning() || OpenViews().empty())
                continue;
            const auto aimed = AimedKind(aimedDraws() % unsigned(AimedKind::kCount));
            step = "seed " + std::to_string(seed.seed) + " step " + std::to_string(index) + " aimed: ";
            PrepareAimed(aimed);
            if (!HasFailure()) RandomStep(aimed);
            if (HasFailure()) {
                std::fprintf(stderr, "FAILED %s\n", step.c_str());
                return;
            }
        }
    }

    // The engraving faults of every page of every open score, each named
    // with its window's title and page.
    std::vector<std::string> EngravingFaultsOfOpenScores() {
        std::vector<std::string> faults;
        for (CZunaWinView* view : OpenViews()) {
            Activate(view);
            for (const std::string& fault : ScoreEngravingFaults(view->WindowZuna::GetDocument(),
                                                                 Title(view) + ", ", PlacedByHand(view)))
                faults.push_back(fault);
        }
        return faults;
    }

    // What every open score's pages, read back, show that the score does not
    // say (support/PageReading), and where their ink meets (support/PageInk),
    // but the open faults the project lists.
    std::vector<std::string> ReadingFaultsOfOpenScores() {
        std::vector<std::string> faults;
        for (CZunaWinView* view : OpenViews()) {
            Activate(view);
            for (const std::string& fault : UnlistedReadingFaults(*view, Title(view) + ", ", LayoutOf(view)))
                faults.push_back(fault);
            for (const std::string& fault : UnlistedInkFaults(*view, Title(view) + ", "))
                faults.push_back(fault);
        }
        return faults;
    }

    unsigned Draw(unsigned count) { return unsigned(generator() % count); }

    StepKind DrawKind() {
        int total = 0;
        for (const auto& weight : kWeights)
            total += weight.second;
        int drawn = int(Draw(unsigned(total)));
        for (const auto& weight : kWeights)
            if ((drawn -= weight.second) < 0) return weight.first;
        return StepKind::kCommand;
    }

    // A palette button that chooses a tool: one whose command the tool bar
    // state keeps (every palette's button but the switch palette's).
    static bool IsTool(int command) {
        const ToolbarResource* main = &ToolbarResource::All().front();
        const ToolbarResource* switches = &ToolbarResource::All()[1];
        return main->PositionOf(command) < 0 && switches->PositionOf(command) < 0;
    }

    QPointF RandomPoint(QWidget* widget) {
        return QPointF(Draw(unsigned(std::max(1, widget->width()))),
                       Draw(unsigned(std::max(1, widget->height()))));
    }

    void Describe(const std::string& what) {
        step += what;
        std::fprintf(stderr, "%s\n", step.c_str());
        std::fflush(stderr);
    }

    void RandomStep(std::optional<AimedKind> aimed = {}) {
        answers = aimed || Draw(2) ? Answers::Confirm : Answers::Cancel;
        CZunaWinView* view = CurrentView();
        const StepKind kind = aimed ? StepKind::kAimed : DrawKind();
        const QPointer<CZunaWinView> current = view;
        std::vector<uint8_t> before = view ? swept::DocumentBytes(view) : std::vector<uint8_t>{};
        velocities::Ledger sounded = velocities::Read(view);
        velocities::Setter setter = velocities::Setter::kMarksOnly;
        const std::set<QWidget*> shown = ShownWindows();
        const bool heldCut = HoldsPendingCut(view);
        swept::UndoState undoBefore = swept::UndoStateOf(view);
        const std::vector<uint8_t> fileBefore =
            heldCut ? swept::ScoreFileBytes(view) : std::vector<uint8_t>{};
        bool pasted = false;
        const swept::ScoreReadings readings = swept::ReadScore(view);
        const size_t told = messages.size();
        // What the step may do to the symbols it does not aim at: a drag
        // moves one by hand, and takes it out with the eraser; a command, a
        // delete key or a click with a tool as the command or tool does.
        AttachedSymbols::Edit edit;
        bool setsTempo = false;
        // A recording made at once, in a step of its own after its staff is
        // armed; its range on the score's first multi-measure rest when asked.
        const auto armAndRecord = [&](bool onRest) {
            const std::vector<uint8_t> unarmed = ProgramRunning() && view && view == CurrentView()
                                                     ? swept::DocumentBytes(view)
                                                     : std::vector<uint8_t>{};
            if (unarmed.empty() || !scripted::Keyboard::Arm(*view)) return;
            // The arming is the window's last edit when it armed a staff.
            before = swept::DocumentBytes(view);
            undoBefore = swept::UndoStateOf(view);
            if (before != unarmed) lastBefore[view] = unarmed;
            sounded = velocities::Read(view);
            setter = velocities::Setter::kRecording;
            // The recording writes over its range, as a paste does.
            edit.removes = true;
            Record(*view, onRest);
        };
        switch (kind) {
        case StepKind::kCommand: {
            const int command = commands[Draw(unsigned(commands.size()))];
            const ui::CommandState state = app->EvaluateCommand(command);
            Describe("command " + std::to_string(command) +
                     (answers == Answers::Confirm ? " confirmed" : " cancelled") +
                     (state.enabled && state.handled ? "" : " (disabled)"));
            setter = velocities::SetterOf(command);
            pasted = swept::OwnCommand(command) == kCmdEditPaste;
            if (answers == Answers::Confirm && state.enabled && state.handled) {
                NoteLayoutCommand(command);
                NoteStemsCommand(command);
            }
            const std::vector<CZunaWinView*> views = OpenViews();
            if (state.enabled && state.handled) Step([this, command] { RunCommand(command); });
            // A recent file is one the session opened before and may have saved
            // since: it keeps the velocities its recordings and the velocity
            // command gave, whatever its marks say, and the places the user
            // gave its chords and rests, as a saved score does.
            const bool reopened = command >= kCmdRecentFileFirst && command <= kCmdRecentFileLast;
            edit.removes = swept::TakesSymbolsOut(command);
            edit.dropsPages = swept::RemovesPages(command);
            setsTempo = swept::SetsTempo(command);
            if (!reopened) {
                EXPECT_EQ(velocities::OpenedWindowFaults(views, OpenViews(), command == kCmdImportMidi),
                          std::vector<std::string>{})
                    << step << ": velocities of the scores it opened";
                for (CZunaWinView* opened : OpenViews())
                    if (std::find(views.begin(), views.end(), opened) == views.end()) {
                        if (swept::OwnCommand(command) == kCmdPartExtraction) NotePart(opened);
                        EXPECT_EQ(swept::OpenedScoreFaults(opened,
                                                           swept::OwnCommand(command) == kCmdPartExtraction &&
                                                                   current == view
                                                               ? &readings
                                                               : nullptr,
                                                           Title(opened) + ", "),
                                  std::vector<std::string>{})
                            << step << ": the scores it opened";
                    }
            } else
                for (CZunaWinView* opened : OpenViews())
                    if (std::find(views.begin(), views.end(), opened) == views.end()) NoteReopened(opened);
            // The recording set up is made at once.
            if (command == kCmdRecordingSetup) armAndRecord(false);
            break;
        }
        case StepKind::kToolClick: {
            const int tool = tools[Draw(unsigned(tools.size()))];
            if (!view) break;
            QPointF at = RandomPoint(view->viewport());
            const bool intoRest = IntoRest(*view);
            if (intoRest)
                at = rest_doors::PointInRest(*view, rest_doors::FirstRest(view->WindowZuna::GetDocument()));
            Describe("tool " + std::to_string(tool) + " click at (" + std::to_string(int(at.x())) + ", " +
                     std::to_string(int(at.y())) + ") of " + std::to_string(view->viewport()->width()) + "x" +
                     std::to_string(view->viewport()->height()) +
                     (intoRest ? ", into a multi-measure rest" : ""));
            const SymbolPlaces places = page_reading::PlacesOf(view->WindowZuna::GetDocument());
            const MarkBounds marks = MarkPlaces(view);
            edit.removes = setsTempo = true;
            Step([&] {
                // A click into the rest takes a symbol palette's tool as the
                // user takes it, by its button on the palette.
                if (!(intoRest && rest_doors::ChooseTool(*app, tool)) && app->EvaluateCommand(tool).enabled)
                    RunCommand(tool);
                PressAndRelease(view->viewport(), at);
            });
            if (current && current == CurrentView()) {
                NoteClickedPlaces(current, places);
                NoteMarksPlaced(current, marks);
            }
            break;
        }
        case StepKind::kDrag: {
            if (!view) break;
            QWidget* target = view->viewport();
            const QPointF from = RandomPoint(target);
            const QPointF by(int(Draw(2 * kDragReach)) - kDragReach, int(Draw(2 * kDragReach)) - kDragReach);
            Describe("drag from (" + std::to_string(int(from.x())) + ", " + std::to_string(int(from.y())) +
                     ") by (" + std::to_string(int(by.x())) + ", " + std::to_string(int(by.y())) + ")");
            const SymbolPlaces places = page_reading::PlacesOf(view->WindowZuna::GetDocument());
            const MarkBounds marks = MarkPlaces(view);
            edit.moves = edit.removes = setsTempo = true;
            // With the arrow, the same drag is first put back by Escape in
            // its middle: the score and its Undo stay as they were.
            if (DefaultToolbar::GetCursorMode() == DefaultToolbar::kArrowMode) {
                Step([&] { DragPutBackByEscape(view, from, by); });
                EXPECT_TRUE(swept::DocumentBytes(view) == before)
                    << step << ": Escape in a drag changed the score";
                EXPECT_EQ(swept::UndoRuleFault(undoBefore, view), "") << step << ": Escape in a drag";
            }
            Step([&] {
                if (SendPress(target, from)) return; // the press ended at once: nothing to drag
                for (int move = 1; move <= kDragMoves; ++move)
                    SendMouse(target, QEvent::MouseMove, from + by * move / kDragMoves, Qt::LeftButton);
                SendMouse(target, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
            });
            // A press with a note or rest tool writes as a click does.
            if (current && current == CurrentView()) {
                NoteDraggedPlace(current, places);
                NoteClickedPlaces(current, places);
                NoteMarksPlaced(current, marks);
            }
            break;
        }
        case StepKind::kKey: {
            const int key = kKeys[Draw(std::size(kKeys))];
            const Qt::KeyboardModifiers modifiers = kModifiers[Draw(std::size(kModifiers))];
            Describe("key " + std::to_string(key) + " modifiers " + std::to_string(int(modifiers)));
            if (!view) break;
            // A delete key takes out what is marked or chosen; other keys
            // may reach a handle or a command.
            edit.removes = setsTempo = true;
            edit.moves = key != Qt::Key_Delete && key != Qt::Key_Backspace;
            Step([&] {
                QKeyEvent press(QEvent::KeyPress, key, modifiers);
                QApplication::sendEvent(view, &press);
                QKeyEvent release(QEvent::KeyRelease, key, modifiers);
                QApplication::sendEvent(view, &release);
            });
            break;
        }
        case StepKind::kCharacter: {
            const char character = kCharacters[Draw(sizeof kCharacters - 1)];
            Describe(std::string("character '") + character + "'");
            if (!view) break;
            Step([&] {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(character)));
                QApplication::sendEvent(view, &press);
            });
            break;
        }
        case StepKind::kSwitch: {
            const std::vector<CZunaWinView*> views = OpenViews();
            if (views.empty()) break;
            CZunaWinView* other = views[Draw(unsigned(views.size()))];
            Describe("switch to " + Title(other));
            Step([&] { Activate(other); });
            break;
        }
        case StepKind::kOpen:
            Describe("open an example");
            if (OpenViews().size() < size_t(kMostWindows)) OpenExample();
            break;
        case StepKind::kClose:
            Describe(std::string("close the window") +
                     (answers == Answers::Confirm ? " confirmed" : " cancelled"));
            if (view) Step([&] { view->Frame()->CloseFrame(); });
            break;
        case StepKind::kAimed:
            if (!view) break;
            if (*aimed == AimedKind::kRecordingOnRest) {
                Describe("the staff armed");
                armAndRecord(true);
            } else
                AimedStep(*aimed, *view, edit);
            break;
        case StepKind::kUndo:
        case StepKind::kRedo: {
            const bool undo = kind == StepKind::kUndo;
            const int command = undo ? kCmdEditUndo : kCmdEditRedo;
            Describe(undo ? "Undo" : "Redo");
            if (!app->EvaluateCommand(command).enabled) break;
            Step([&] { RunCommand(command); });
            if (undo && current && current == CurrentView()) ExpectUndone(current, before);
            break;
        }
        }
        CloseOtherWindows(shown);
        if (!ProgramRunning()) return;
        const std::vector<CZunaWinView*> open = OpenViews();
        for (auto kept = lastBefore.begin(); kept != lastBefore.end();)
            kept = std::find(open.begin(), open.end(), kept->first) == open.end() ? lastBefore.erase(kept)
                                                                                  : std::next(kept);
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step;
        if (kind == StepKind::kUndo || kind == StepKind::kRedo) return;
        if (!current || current != CurrentView() || gPlaying || gRecording) return;
        const std::vector<uint8_t> after = swept::DocumentBytes(current);
        // An action that changed no byte of the score left its Undo as it was.
        if (after == before) {
            EXPECT_EQ(swept::UndoRuleFault(undoBefore, current), "") << step;
        }
        // A key, button or command that undid (Alt+Backspace, a user button
        // set to Undo) is known by what it left: a step to redo, none to undo.
        if (current->CanRedo() && !current->CanUndo()) {
            ExpectUndone(current, before);
        } else if (heldCut && !HoldsPendingCut(current) && swept::ScoreFileBytes(current) == fileBefore) {
            // A copy ended the window's own pending cut: what the cut took
            // out goes for good within the window's last step. The bytes lose
            // it, the music stays as it was, and Undo and Redo are as they were.
            ExpectUndoKeptOverTheCut(current, undoBefore);
        } else {
            const QImage edited = after != before && Repaints(current) ? ShownPage(current) : QImage();
            const std::unique_ptr<WRegion> editedMark = MarkOf(current);
            if (after != before) {
                const velocities::Ledger now = velocities::Read(current);
                EXPECT_EQ(swept::NotBeingMended(velocities::Faults(sounded, now, setter, played, edit.moves)),
                          std::vector<std::string>{})
                    << step << ": velocities";
                EXPECT_EQ(UnlistedReadingFaults(*current, Title(current) + ", ", LayoutOf(current)),
                          std::vector<std::string>{})
                    << step << ": read back";
                EXPECT_EQ(UnlistedInkFaults(*current, Title(current) + ", "), std::vector<std::string>{})
                    << step << ": ink";
                edit.dropsPages = edit.dropsPages || messages.size() > told;
                EXPECT_EQ(swept::ScoreFaultsAfter(
                              readings, current, edit,
                              {setsTempo, setter != velocities::Setter::kMarksOnly || edit.moves},
                              Title(current) + ", "),
                          std::vector<std::string>{})
                    << step << ": attached symbols and derived values";
            }
            ExpectOneStep(current, before);
            // The page the edit left, and the page its Redo left, are what a
            // full redraw shows.
            if (!edited.isNull() && current->CanUndo() && Repaints(current)) {
                const QImage redone = ShownPage(current);
                const std::unique_ptr<WRegion> redoneMark = MarkOf(current);
                const std::vector<QImage> full =
                    RedrawnInFullMarked(current, {editedMark.get(), redoneMark.get()});
                const std::string name = "seed-step-" + std::to_string(++pictured);
                for (const auto& [shown, suffix] : {std::pair{&edited, ""}, std::pair{&redone, "-redone"}}) {
                    const ::testing::AssertionResult same =
                        SamePixels(*shown, full[shown == &edited ? 0 : 1], name + suffix);
                    if (same) continue;
                    EXPECT_EQ(swept::NotBeingMended(
                                  {step + " " + Title(current) +
                                   (InkOffThePaper(current, *shown, full[0]) ? ", ink off the paper," : "") +
                                   " the page against a full redraw: " + same.message()}),
                              std::vector<std::string>{});
                }
            }
            if (pasted && after != before && current == CurrentView()) CopyAfterPaste(current, before);
        }
    }

    // Whether the pictures differ past the paper's edge (a note clicked
    // beyond it, whose ink stands off the page).
    static bool InkOffThePaper(CZunaWinView* view, const QImage& shown, const QImage& full) {
        const QRect paper(PageToDevice(view, 0, 0),
                          PageToDevice(view, Document::_pageWidth, Document::_pageHeight) - QPoint(1, 1));
        for (int y = 0; y < std::min(shown.height(), full.height()); ++y)
            for (int x = 0; x < std::min(shown.width(), full.width()); ++x)
                if (!paper.contains(x, y) && shown.pixel(x, y) != full.pixel(x, y)) return true;
        return false;
    }

    // Whether the window's pictures are compared with a full redraw: not
    // while the score plays (the play cursor moves on), nor in a window not shown.
    static bool Repaints(CZunaWinView* view) { return view && view->isVisible() && !gPlaying && !gRecording; }

    // The drag from the pixel by the distance, put back by Escape before the
    // button is let go: nothing of it stays.
    void DragPutBackByEscape(CZunaWinView* view, QPointF from, QPointF by) {
        QWidget* target = view->viewport();
        if (SendPress(target, from)) return; // the press ended at once: nothing to drag
        for (int move = 1; move < kDragMoves; ++move)
            SendMouse(target, QEvent::MouseMove, from + by * move / kDragMoves, Qt::LeftButton);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view, &escape);
        SendMouse(target, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        EXPECT_EQ(DragSession::Active(), nullptr) << step << ": Escape left the drag running";
    }

    // A copy ended the window's own pending cut: Undo and Redo are offered
    // as before, and that Undo still gives back the bytes before the
    // window's last edit; its Redo the music again.
    void ExpectUndoKeptOverTheCut(CZunaWinView* view, const swept::UndoState& before) {
        EXPECT_EQ(view->CanUndo(), before.canUndo) << step << ": a copy that ended the cut changed Undo";
        EXPECT_EQ(view->CanRedo(), before.canRedo) << step << ": a copy that ended the cut changed Redo";
        const auto kept = lastBefore.find(view);
        if (!view->CanUndo() || kept == lastBefore.end()) return;
        const std::vector<uint8_t> music = swept::ScoreFileBytes(view);
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == kept->second)
            << step << ": Undo after the copy did not give back the bytes before the window's last edit";
        Step([this] { RunCommand(kCmdEditRedo); });
        EXPECT_TRUE(swept::ScoreFileBytes(view) == music) << step << ": its Redo did not give the music back";
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step;
    }

    // A Copy right after a paste: it changes no music and leaves the paste
    // the step that Undo takes back and Redo gives again.
    void CopyAfterPaste(CZunaWinView* view, const std::vector<uint8_t>& beforePaste) {
        if (!app->EvaluateCommand(kCmdEditCopy).enabled) return;
        Describe(", then Copier");
        const std::vector<uint8_t> music = swept::ScoreFileBytes(view);
        const bool couldUndo = view->CanUndo();
        Step([this] { RunCommand(kCmdEditCopy); });
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step;
        EXPECT_TRUE(swept::ScoreFileBytes(view) == music) << step << ": the Copy changed the music";
        EXPECT_EQ(view->CanUndo(), couldUndo) << step << ": the Copy took away the Undo of the paste";
        if (!view->CanUndo()) return;
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == beforePaste)
            << step << ": Undo after the Copy did not take back the paste";
        Step([this] { RunCommand(kCmdEditRedo); });
        EXPECT_TRUE(swept::ScoreFileBytes(view) == music) << step << ": Redo did not give the paste again";
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step;
    }

    // Whether the clipboard holds a cut out of the window's score that is
    // not yet given up: its objects stay in the window's memory for its Undo.
    static bool HoldsPendingCut(const CZunaWinView* view) {
        if (!view || !ClipboardLists::Exists()) return false;
        const ClipboardLists& lists = ClipboardLists::Instance();
        return lists.pendingCut && lists.sourceWindow == static_cast<const WindowZuna*>(view);
    }

    // An Undo that changed the window's bytes gave back those before its last edit.
    void ExpectUndone(CZunaWinView* view, const std::vector<uint8_t>& before) {
        const std::vector<uint8_t> now = swept::DocumentBytes(view);
        const auto kept = lastBefore.find(view);
        if (now != before && kept != lastBefore.end()) {
            EXPECT_TRUE(now == kept->second)
                << step << ": Undo did not give back the bytes before the window's last edit";
        }
    }

    // A step that changed the window's bytes is one step: Undo gives them
    // back, Redo the bytes after.
    void ExpectOneStep(CZunaWinView* view, const std::vector<uint8_t>& before) {
        const std::vector<uint8_t> after = swept::DocumentBytes(view);
        if (after == before) return;
        lastBefore[view] = before;
        ASSERT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled) << step << ": an edit left nothing to undo";
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == before)
            << step << ": Undo did not give back the bytes before";
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step << " undone";
        // The Undo of a cut gives up its Redo (the clipboard lets go of what
        // it took out); every other Redo gives back the bytes after.
        if (!app->EvaluateCommand(kCmdEditRedo).enabled) return;
        Step([this] { RunCommand(kCmdEditRedo); });
        EXPECT_TRUE(swept::DocumentBytes(view) == after)
            << step << ": Redo did not give back the bytes after";
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << step << " redone";
    }

    // A recording of a few chords, each key at a velocity of its own, drawn
    // from a generator of its own so that the session's other draws stay as
    // they were: in step entry anywhere in the first measures, or in real
    // time from the first or second measure (the score plays up to it); with
    // `onRest`, on a bar of the score's first multi-measure rest.
    void Record(CZunaWinView& view, bool onRest) {
        constexpr int kRealTimeOneIn = 3;
        constexpr int kRealTimeStarts = 2;
        constexpr int kStepStarts = 8;
        constexpr int kMostChords = 5;
        constexpr int kMostKeys = 3;
        constexpr int kLowestKey = 48;
        constexpr int kKeys = 37;
        constexpr int kVelocities = 127;
        const auto draw = [this](int count) { return int(recordings() % unsigned(count)); };
        scripted::Script script;
        script.mode = draw(kRealTimeOneIn) == 0 ? scripted::kRealTimeMode : scripted::kStepMode;
        // Within the score's measures: past its end the recording adds pages.
        const int measures = std::max<int>(1, int(DocumentMeasures(view.WindowZuna::GetDocument()).size()));
        script.firstMeasure =
            1 +
            draw(std::min(measures, script.mode == scripted::kRealTimeMode ? kRealTimeStarts : kStepStarts));
        script.lastMeasure = std::min(measures, script.firstMeasure + draw(2));
        const MultiMeasure* rest = rest_doors::FirstRest(view.WindowZuna::GetDocument());
        if (onRest && rest) {
            // On one bar of the rest, as the part shows its bars.
            script.firstMeasure = rest->GetNumber() + draw(rest->GetMeasureCount());
            script.lastMeasure = script.firstMeasure;
        }
        // Step entry writes the value a digit chooses, whole to thirty-second.
        constexpr int kValueKeys = 6;
        if (script.mode == scripted::kStepMode) script.valueKey = char('1' + draw(kValueKeys));
        std::set<int> keys;
        for (int chord = 1 + draw(kMostChords); chord > 0; --chord) {
            scripted::Chord played;
            for (int key = 1 + draw(kMostKeys); key > 0; --key) {
                const int drawn = kLowestKey + draw(kKeys);
                if (keys.insert(drawn).second)
                    played.push_back({uint8_t(drawn), uint8_t(1 + draw(kVelocities))});
            }
            if (!played.empty()) script.chords.push_back(played);
        }
        Describe(std::string(", then a recording ") +
                 (script.mode == scripted::kStepMode ? "in step entry" : "in real time") + " of measures " +
                 std::to_string(script.firstMeasure) + " to " + std::to_string(script.lastMeasure));
        if (!keyboard) keyboard.emplace(folder.path());
        Step([&] { played = keyboard->Record(*app, view, script); });
        Describe(", " + std::to_string(played.size()) + " keys taken");
    }

    // Whether a click or a recording goes into the score's first
    // multi-measure rest: one time in kIntoRestOneIn when it shows one.
    bool IntoRest(CZunaWinView& view) {
        return rest_doors::FirstRest(view.WindowZuna::GetDocument()) && restDraws() % kIntoRestOneIn == 0;
    }

    unsigned DrawAimed(unsigned count) { return count ? unsigned(aimedDraws() % count) : 0; }

    // What an aimed step sets up in a step of its own, before the step that
    // is judged: the syllables or the text typed into their dialog, the
    // second voice chosen. The set-up is checked as any step.
    void PrepareAimed(AimedKind aimed) {
        static const char* const kSyllables[] = {"la/li/lo", "Ky/ri/e", "do//mi"};
        static const char* const kTexts[] = {"D.C. al Fine", "Fine", "rit."};
        constexpr int16_t kTextTool = 1;
        constexpr int16_t kLyricsTool = 2;
        constexpr int kSecondVoice = 2;
        answers = Answers::Confirm;
        switch (aimed) {
        case AimedKind::kLyrics:
        case AimedKind::kPageText: {
            const bool lyrics = aimed == AimedKind::kLyrics;
            const char* text =
                lyrics ? kSyllables[DrawAimed(std::size(kSyllables))] : kTexts[DrawAimed(std::size(kTexts))];
            Describe(std::string(lyrics ? "the lyrics \"" : "the page text \"") + text + "\" typed");
            const std::vector<uint8_t> before = swept::DocumentBytes(CurrentView());
            Step([&] {
                SymbolPalette* palette = ChooseTextTool(lyrics ? kLyricsTool : kTextTool);
                if (!palette) return;
                QTimer::singleShot(0, [text, lyrics] {
                    if (auto* dialog = dynamic_cast<DLiriche*>(QApplication::activeModalWidget());
                        dialog && lyrics) {
                        dialog->SetItemText(DLiriche::kTextField, text);
                        dialog->OnOK();
                    } else if (auto* words = dynamic_cast<Testo*>(QApplication::activeModalWidget())) {
                        words->SetItemText(Testo::kTextField, text);
                        static_cast<QAbstractButton*>(words->Item(DTesto::kPage).Widget())->click();
                        words->OnOK();
                    }
                });
                palette->OnPaletteDoubleClick();
            });
            EXPECT_EQ(Faults(), std::vector<std::string>{}) << step;
            if (CurrentView() && swept::DocumentBytes(CurrentView()) != before)
                lastBefore[CurrentView()] = before;
            break;
        }
        case AimedKind::kSecondVoice:
            Describe("the second voice chosen");
            Step([] {
                QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
                voices->setCurrentIndex(kSecondVoice);
                emit voices->activated(kSecondVoice);
            });
            break;
        default:
            break;
        }
    }

    // The text palette's tool of the item chosen by its button; the palette, or null.
    SymbolPalette* ChooseTextTool(int16_t item) {
        RunCommand(kCmdPaletteText);
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText));
        QToolButton* button = palette ? PaletteItemButton(palette, kToolText, item) : nullptr;
        if (!button) return nullptr;
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        return palette;
    }

    // The chords of the page the window shows, in score order.
    static std::vector<Chords*> ChordsShown(CZunaWinView& view) {
        std::vector<Chords*> chords;
        for (System* system : Children<PageSystemRel>(view.GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol);
                                chord && !dynamic_cast<GraceChord*>(chord) && chord->GetChordSymbol())
                                chords.push_back(chord);
        return chords;
    }

    // A click on the head of a chord the page shows, drawn at random.
    void ClickAChordShown(CZunaWinView& view) {
        const std::vector<Chords*> chords = ChordsShown(view);
        if (chords.empty()) return;
        auto* note =
            dynamic_cast<Note*>(Children<ChordNoteRel>(chords[DrawAimed(unsigned(chords.size()))]).Next());
        if (!note) return;
        const Point at = NoteHeadPoint(&view, note);
        PressAndRelease(view.viewport(), QPointF(PageToDevice(&view, at.h, at.v)));
    }

    // The aimed step itself, judged as every step is.
    void AimedStep(AimedKind aimed, CZunaWinView& view, AttachedSymbols::Edit& edit) {
        constexpr int kNoteTools[] = {kCmdToolQuarterNote, kCmdToolEighthNote, kCmdToolHalfNote,
                                      kCmdTool16thNote};
        constexpr int kAllVoices = 0;
        switch (aimed) {
        case AimedKind::kLyrics:
            Describe(", clicked on a note with the lyric tool");
            Step([&] { ClickAChordShown(view); });
            break;
        case AimedKind::kPageText: {
            Describe(", clicked on the last page with the text tool");
            const MarkBounds marks = MarkPlaces(&view);
            Step([&] {
                Page* last = nullptr;
                for (Page* page : Children<DocumentPageRel>(view.WindowZuna::GetDocument()))
                    last = page;
                if (!last) return;
                view.ShowPage(last->GetNumber());
                const int32_t h =
                    last->GetLeftMargin() + int32_t(DrawAimed(unsigned(std::max(1, UsablePageWidth(last)))));
                const int32_t v =
                    last->GetTopMargin() + int32_t(DrawAimed(unsigned(std::max(1, UsablePageHeight(last)))));
                PressAndRelease(view.viewport(), QPointF(PageToDevice(&view, h, v)));
            });
            NoteMarksPlaced(&view, marks);
            break;
        }
        case AimedKind::kSolo:
            Describe("a staff soloed in the mixer");
            Step([&] {
                RunCommand(kCmdMixer);
                DMixer* mixer = Mixer::Dialog();
                if (mixer && mixer->RowCount() > 0)
                    mixer->Row(int(DrawAimed(unsigned(mixer->RowCount()))))->_soloBox->click();
                Mixer::Close();
            });
            break;
        case AimedKind::kStaffRemoval:
            Describe("a staff removed through \"Suppression de portées\"");
            edit.removes = true;
            // The pages keep the count of systems the user set them to hold,
            // as after "Ajouter > Mesures": their use is the user's.
            NoteLaidOutByUser(&view);
            Step([&] {
                QTimer::singleShot(0, [this] {
                    auto* dialog = dynamic_cast<DRimuoviPentagramma*>(QApplication::activeModalWidget());
                    if (!dialog) return;
                    auto* list =
                        static_cast<QListWidget*>(dialog->Item(DRimuoviPentagramma::kStaffList).Widget());
                    if (list->count() > 0)
                        list->item(int(DrawAimed(unsigned(list->count()))))->setSelected(true);
                    ClickItem(*dialog, DRimuoviPentagramma::kRemove);
                    ClickItem(*dialog, ui::kIdOk);
                });
                RunCommand(kCmdRemoveStaves);
            });
            break;
        case AimedKind::kSecondVoice: {
            const int tool = kNoteTools[DrawAimed(std::size(kNoteTools))];
            Describe(", a note clicked into it with the tool " + std::to_string(tool));
            const SymbolPlaces places = page_reading::PlacesOf(view.WindowZuna::GetDocument());
            Step([&] {
                if (app->EvaluateCommand(tool).enabled) RunCommand(tool);
                ClickAChordShown(view);
                QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
                voices->setCurrentIndex(kAllVoices);
                emit voices->activated(kAllVoices);
            });
            NoteClickedPlaces(&view, places);
            break;
        }
        case AimedKind::kPasteAtLastStaff:
            Describe("the first measure pasted into the second voice at the last staff");
            edit.removes = true;
            Step([&] { PasteIntoTheSecondVoice(view, true); });
            break;
        case AimedKind::kExtraction: {
            Describe("a part extracted");
            const std::vector<CZunaWinView*> views = OpenViews();
            const swept::ScoreReadings source = swept::ReadScore(&view);
            Step([&] {
                QTimer::singleShot(0, [this] {
                    auto* dialog = dynamic_cast<DEstrai*>(QApplication::activeModalWidget());
                    if (!dialog) return;
                    auto* list = qobject_cast<QListWidget*>(dialog->Item(DEstrai::kStaffList).Widget());
                    if (list && list->count() > 0)
                        list->item(int(DrawAimed(unsigned(list->count()))))->setSelected(true);
                    ClickItem(*dialog, ui::kIdOk);
                });
                RunCommand(kCmdPartExtraction);
            });
            for (CZunaWinView* opened : OpenViews())
                if (std::find(views.begin(), views.end(), opened) == views.end()) {
                    NotePart(opened);
                    EXPECT_EQ(swept::OpenedScoreFaults(opened, &source, Title(opened) + ", "),
                              std::vector<std::string>{})
                        << step << ": the part it opened";
                }
            break;
        }
        case AimedKind::kSlurAcrossStaves: {
            Describe("a slur clicked with the slur tool from one staff to the next");
            const std::optional<std::pair<MeasureStaff*, MeasureStaff*>> ends = SlurEndsShown(view);
            if (!ends) break;
            Step([&] {
                if (slur_tool::Choose(*app, frame))
                    slur_tool::Click(&view, slur_tool::Across(view.GetPage(), ends->first, ends->second));
            });
            break;
        }
        default:
            break;
        }
    }

    // Where a slur from one staff to the next starts and ends on the page
    // the window shows, drawn at random: a staff of a measure and the staff
    // below it in the same or the next measure of the system.
    std::optional<std::pair<MeasureStaff*, MeasureStaff*>> SlurEndsShown(CZunaWinView& view) {
        std::vector<std::pair<MeasureStaff*, MeasureStaff*>> pairs;
        for (System* system : Children<PageSystemRel>(view.GetPage())) {
            const std::vector<Measure*> measures = CollectChildren<SystemMeasureRel>(system);
            for (size_t m = 0; m < measures.size(); ++m) {
                const std::vector<MeasureStaff*> cells = CollectChildren<MeasureMeasureStaffRel>(measures[m]);
                for (size_t staff = 0; staff + 1 < cells.size(); ++staff)
                    for (size_t last = m; last < std::min(measures.size(), m + 2); ++last)
                        pairs.emplace_back(cells[staff], DocMeasureStaffRel::FindMeasureStaff(
                                                             measures[last], DocMeasureStaffRel::GetDocStaff(
                                                                                 cells[staff + 1])));
            }
        }
        if (pairs.empty()) return std::nullopt;
        return pairs[slurDraws() % pairs.size()];
    }

    void OpenExample() {
        const QStringList examples = Examples();
        OpenCopy(examples[int(Draw(unsigned(examples.size())))]);
    }

    std::mt19937 generator;
    int pictured = 0;
    std::vector<int> commands;
    std::vector<int> tools;
    std::map<const CZunaWinView*, std::vector<uint8_t>> lastBefore;
    std::string step;
    std::mt19937 recordings;
    std::mt19937 aimedDraws;
    std::mt19937 restDraws;
    std::mt19937 pasteDraws;
    std::mt19937 slurDraws;
    static constexpr unsigned kRestDrawsSalt = 0x5e57u;
    static constexpr unsigned kPasteDrawsSalt = 0x9a57u;
    static constexpr unsigned kSlurDrawsSalt = 0x51a2u;
    std::optional<scripted::Keyboard> keyboard;
    velocities::Played played; // by the last recording
};

// One entry per part of the listed seeds: RandomSessionTest/0 to /3.
template <class Part> class RandomSessionTest : public RandomSession {};

template <int Index> struct SeedPart { static constexpr int kIndex = Index; };
template <class Sequence> struct SeedPartsOf;
template <int... Index> struct SeedPartsOf<std::integer_sequence<int, Index...>> {
    using Types = testing::Types<SeedPart<Index>...>;
};
using SeedParts = SeedPartsOf<std::make_integer_sequence<int, kSeedParts>>::Types;
TYPED_TEST_SUITE(RandomSessionTest, SeedParts);

TYPED_TEST(RandomSessionTest, TheListedSeedsLeaveSoundScoresAndEveryEditIsOneStep) {
    if (const char* seed = std::getenv("ZUNA_RANDOM_SEED")) {
        if (TypeParam::kIndex != 0) GTEST_SKIP() << "the seed given runs in RandomSessionTest/0";
        const char* steps = std::getenv("ZUNA_RANDOM_STEPS");
        this->RunSeed({unsigned(std::strtoul(seed, nullptr, 10)), steps ? std::atoi(steps) : kDefaultSteps,
                       std::getenv("ZUNA_RANDOM_AIMED") != nullptr});
        return;
    }
    const std::vector<Seed> seeds = SeedsOfPart(TypeParam::kIndex);
    ASSERT_FALSE(seeds.empty());
    for (const Seed& seed : seeds) {
        this->RunSeed(seed);
        if (this->HasFailure()) return;
        EXPECT_EQ(this->EngravingFaultsOfOpenScores(), std::vector<std::string>{})
            << "at the end of seed " << seed.seed;
        EXPECT_EQ(this->ReadingFaultsOfOpenScores(), std::vector<std::string>{})
            << "at the end of seed " << seed.seed;
        for (CZunaWinView* view : this->OpenViews())
            if (ui::ChildFrame* child = view->Frame()) child->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

} // namespace
