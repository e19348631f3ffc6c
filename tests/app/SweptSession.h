#pragma once

// What the sweep of every command and the random session share: a started
// shell whose every question is answered as a user answers it (dialogs and
// popup menus confirmed with what they offer, or cancelled; every file
// chooser given a fresh file of a temporary folder, or cancelled), every
// score window painted by the event loop after each step, and the checks that
// follow every step: the event loop going quiet, the document check and the
// timeline check of every open score, the bytes of a score before and after a
// step, and its Undo and Redo; and the checks of attached symbols and derived
// values that both run after every edit, each rule with one home
// (support/AttachedSymbols, support/DerivedState).
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "OpenInkFaults.h"
#include "OpenMendFaults.h"
#include "ShellFixture.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/TaskEstrazione.h"
#include "app/TaskExport.h"
#include "app/TaskImport.h"
#include "app/ToolbarCommands.h"
#include "display/InsertionCaret.h"
#include "display/PageWalker.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "midi/TimelineCheck.h"
#include "model/marks/PageText.h"
#include "model/notes/Coda.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/AcceleratorTable.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ScrollView.h"
#include "resources/CommandIds.h"
#include "resources/ShellAccelerators.h"
#include "resources/ShellMenus.h"
#include "resources/ToolbarResource.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/AttachedSymbols.h"
#include "support/DerivedState.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace swept {

// The menus of the shell (the main frame's while no score is open, and the
// score's) and its accelerator table, as ShellMenus.h and
// ShellAccelerators.h name them.
constexpr int kShellMenus[] = {128, 129};
constexpr int kShellAccelerators = 128;
// How often a dialog that stays open after its confirmation is confirmed
// again before it is cancelled (a refused entry says why and stays).
constexpr int kConfirmations = 2;
// The milliseconds between two looks for a dialog or popup to answer.
constexpr int kAnswerInterval = 5;
// The idle passes run after every step.
constexpr int kIdlePasses = 2;
// The rounds of the event loop that the work a step left behind may take to
// die down. A window whose layout calls for another layout without end (a
// scroll bar shown whose area then hides it) never goes quiet: the step fails
// instead of starving the timers that answer the next dialog.
constexpr int kQuietRounds = 50;

// Counts the events the program is given, but for the timers' ticks.
class DeliveredEvents : public QObject {
public:
    DeliveredEvents() { qApp->installEventFilter(this); }
    ~DeliveredEvents() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Timer) ++count;
        return false;
    }
};

// True once a round of the event loop finds nothing to do, within kQuietRounds rounds.
inline bool GoesQuiet() {
    DeliveredEvents delivered;
    for (int round = 0; round < kQuietRounds; ++round) {
        delivered.count = 0;
        QCoreApplication::processEvents();
        if (delivered.count == 0) return true;
    }
    return false;
}

inline void CollectMenuCommands(const std::vector<ui::MenuItem>& items, std::set<int>& commands) {
    for (const ui::MenuItem& item : items) {
        if (item.kind == ui::MenuItem::Kind::Command) commands.insert(item.command);
        if (item.kind == ui::MenuItem::Kind::Popup) CollectMenuCommands(item.items, commands);
    }
}

// Every command a user can reach, as the resources list them: the items of
// both menus, the accelerators, the buttons of every tool bar and palette.
inline std::vector<int> ReachableCommands() {
    RegisterShellMenus();
    RegisterShellAccelerators();
    std::set<int> commands;
    for (int menu : kShellMenus)
        CollectMenuCommands(ui::MenuResource::Find(menu)->Popups(), commands);
    for (const ui::Accelerator& accelerator : ui::AcceleratorTable::Find(kShellAccelerators)->Entries())
        commands.insert(accelerator.command);
    for (const ToolbarResource& bar : ToolbarResource::All())
        for (int command : bar.Buttons())
            if (command) commands.insert(command);
    return {commands.begin(), commands.end()};
}

// The window's score as a save writes it.
// Nothing for a window that holds no score (which Faults reports).
inline std::vector<uint8_t> DocumentBytes(CZunaWinView* view) {
    if (!view->WindowZuna::GetDocument()) return {};
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* current = manager->CurrentPoolOrNull();
    manager->SetCurrentPool(view->GetPool());
    ObjectFile file;
    EXPECT_EQ(manager->Save(file), SaveResult::Saved);
    if (current) manager->SetCurrentPool(current);
    return file.Bytes();
}

// What the document check and the timeline check find in the window's score.
inline std::vector<std::string> DocumentFaults(CZunaWinView* view) {
    std::vector<std::string> faults;
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* current = manager->CurrentPoolOrNull();
    manager->SetCurrentPool(view->GetPool());
    if (const char* fault = DocumentCheck::FirstFault(*view->GetPool()))
        faults.emplace_back(fault);
    else if (Document* document = view->WindowZuna::GetDocument())
        faults = TimelineCheck::Faults(document);
    if (current) manager->SetCurrentPool(current);
    return faults;
}

// The command's own: a user button given a function stands for that function's command.
inline int OwnCommand(int command) {
    if (command >= kCmdUserButtonFirst && command <= kCmdUserButtonLast)
        return ToolbarCommands::CommandOfCode(GetPrefUserToolbarCode(command - kCmdUserButtonFirst + 1));
    return command;
}

// The commands that lay the systems out on the pages as the user asked: those
// whose purpose is the layout (how many measures a system holds, how many
// systems a page holds, pages added: a page break the user asks for), and
// "Ajouter > Mesures", which deals the systems it makes onto pages by the
// count of systems each page is set to hold, a count the user sets, and
// "Centrage automatique" and "Mise en page", which spread the page's systems
// over its height as the user asks; from the menu or from a user button
// given the function.
// What the pages hold after
// them is what the user asked for, so the read-back no longer judges their use
// (page_reading::PageLayout): a page of one system is what "one system a
// page" asks.
inline bool SetsPageLayout(int command) {
    command = OwnCommand(command);
    return command == kCmdMeasuresPerSystem || command == kCmdSystemsPerPage || command == kCmdAddPages ||
           command == kCmdAddMeasures || command == kCmdCenterSystems || command == kCmdCenterStaves ||
           command == kCmdPageLayout;
}

// The list of the faults the pages of the swept and random sessions' scores
// read back that are known and still open.
inline constexpr const char* kSessionReadingOpenFaults = "session-reading-open-faults.txt";

// The commands that take symbols out of a score as the user asked: what is
// marked ("Couper", "Effacer"), the ties of the marked notes ("Liaisons"
// toggles them), or what the user pasted over.
inline bool TakesSymbolsOut(int command) {
    command = OwnCommand(command);
    return command == kCmdEditCut || command == kCmdEditErase || command == kCmdEditPaste ||
           command == kCmdTies;
}

// The commands by which the user turns stems: "Hampes" up or down over the
// marked notes, and the voices' own stem directions ("Options des voix").
inline bool TurnsStems(int command) {
    command = OwnCommand(command);
    return command == kCmdStemsUp || command == kCmdStemsDown || command == kCmdVoiceOptions;
}

// The commands that may set, move or take out tempo marks.
inline bool SetsTempo(int command) {
    command = OwnCommand(command);
    return command == kCmdTempo || TakesSymbolsOut(command);
}

// The commands by which the user asks for pages to go.
inline bool RemovesPages(int command) {
    return OwnCommand(command) == kCmdRemovePages;
}

// What the readings of a window's score keep for the checks of its attached
// symbols and derived values (support/AttachedSymbols, support/DerivedState).
struct ScoreReadings {
    AttachedSymbols attached;
    DerivedState derived;
};

// The window's score read with its pool made current; `alone` for the
// checks of its derived values on their own, which a reading before an edit
// leaves out (DerivedState::Read).
// The seconds spent reading scores for these checks, for the sweep's summary
// of what they cost.
inline double& ReadingSeconds() {
    static double seconds = 0.0;
    return seconds;
}

inline ScoreReadings ReadScore(CZunaWinView* view, bool alone = false) {
    Document* document = view ? view->WindowZuna::GetDocument() : nullptr;
    if (!document) return {};
    QElapsedTimer timer;
    timer.start();
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* current = manager->CurrentPoolOrNull();
    manager->SetCurrentPool(view->GetPool());
    ScoreReadings readings{AttachedSymbols::Read(document), DerivedState::Read(document, alone, view)};
    if (current) manager->SetCurrentPool(current);
    ReadingSeconds() += timer.nsecsElapsed() / 1e9;
    return readings;
}

// What a step did to the attached symbols and derived values of the window's
// score, read before it as `before`, but the faults being mended; each led by `label`.
inline std::vector<std::string> ScoreFaultsAfter(const ScoreReadings& before, CZunaWinView* view,
                                                 const AttachedSymbols::Edit& edit,
                                                 const DerivedState::Edit& derivedEdit,
                                                 const std::string& label) {
    const ScoreReadings after = ReadScore(view, true);
    std::vector<std::string> faults = before.attached.FaultsAfter(after.attached, edit);
    for (const std::string& fault : after.derived.Faults())
        faults.push_back(fault);
    for (const std::string& fault : before.derived.FaultsAfter(after.derived, derivedEdit))
        faults.push_back(fault);
    for (std::string& fault : faults)
        fault = label + fault;
    return NotBeingMended(faults);
}

// The derived values of a score just opened or made, and, for a part
// extracted from the score read as `source`, its lyrics against the score's
// and the symbols of the score's staves it holds; but the faults being
// mended, each led by `label`.
inline std::vector<std::string> OpenedScoreFaults(CZunaWinView* view, const ScoreReadings* source,
                                                  const std::string& label) {
    const ScoreReadings opened = ReadScore(view, true);
    std::vector<std::string> faults = opened.derived.Faults();
    if (source) {
        for (const std::string& fault : source->attached.PartLyricFaults(opened.attached))
            faults.push_back(fault);
        for (const std::string& fault : source->attached.PartSymbolFaults(opened.attached))
            faults.push_back(fault);
    }
    for (std::string& fault : faults)
        fault = label + fault;
    return NotBeingMended(faults);
}

} // namespace swept

// How the session answers what asks.
enum class Answers { Confirm, Cancel };

class SweptSession : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return AnswerMessage(request.buttons);
        });
        CZunaWinApp::SetOpenPathChooser([this] { return Chosen(CopiedExample()); });
        ChooseNextPerformanceToImport();
        ui::Document::SetSavePathChooser([this](ui::Document&) { return Chosen(Fresh("saved", ".zun")); });
        CZunaWinView::SetPrintPathChooser([this] { return Chosen(Fresh("printed", ".pdf")); });
        TaskExport::SetPathChooser([this](const QString&) { return Chosen(Fresh("exported", ".mid")); });
        TaskEstrazione::SetSavePathChooser([this] { return Chosen(Fresh("part", ".zun")); });
    }

    void TearDown() override {
        answers = Answers::Cancel; // the scores are closed without saving
        CZunaWinApp::SetOpenPathChooser({});
        TaskImport::SetOpenPathChooser({});
        ui::Document::SetSavePathChooser({});
        CZunaWinView::SetPrintPathChooser({});
        TaskExport::SetPathChooser({});
        TaskEstrazione::SetSavePathChooser({});
        ShellFixture::TearDown();
    }

    // "Importer MIDI" asks for the next of the performances in turn.
    void ChooseNextPerformanceToImport() {
        TaskImport::SetOpenPathChooser([this] { return Chosen(NextPerformance()); });
    }

    // The examples of the project, in name order.
    static QStringList Examples() {
        QStringList paths;
        for (const QString& name :
             QDir(ZUNA_SOURCE_DIR "/examples").entryList({"*.zun"}, QDir::Files, QDir::Name))
            paths << QStringLiteral(ZUNA_SOURCE_DIR "/examples/") + name;
        return paths;
    }

    // The performed MIDI files of the test data, in name order.
    static QStringList Performances() {
        const QString folderPath = QStringLiteral(ZUNA_TEST_DATA "/midi/performed/");
        QStringList paths;
        for (const QString& name : QDir(folderPath).entryList({"*.mid"}, QDir::Files, QDir::Name))
            paths << folderPath + name;
        return paths;
    }

    // A copy of the file in the session's folder under a name of its own, so
    // that a save never writes into the project and two copies open apart.
    QString Copy(const QString& path) {
        const QString copy = Fresh(QFileInfo(path).completeBaseName(), ".zun");
        EXPECT_TRUE(QFile::copy(path, copy)) << path.toStdString();
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    // A copy of the example opened in a shown window.
    CZunaWinView* OpenCopy(const QString& path) { return OpenShownScore(Copy(path)); }

    // The current score window, or null.
    static CZunaWinView* CurrentView() { return dynamic_cast<CZunaWinView*>(WindowZuna::instance); }

    // Every open score window.
    std::vector<CZunaWinView*> OpenViews() const {
        std::vector<CZunaWinView*> views;
        if (!ProgramRunning()) return views;
        for (ui::ChildFrame* child : frame->ChildFrames())
            for (auto* view : child->findChildren<CZunaWinView*>())
                views.push_back(view);
        return views;
    }

    // The title of the window's frame.
    static std::string Title(CZunaWinView* view) {
        return view->Frame() ? view->Frame()->windowTitle().toStdString() : std::string();
    }

    // Makes the window the current one, as a click on its frame does.
    void Activate(CZunaWinView* view) {
        if (ui::ChildFrame* child = view->Frame()) frame->ActivateChild(child);
        QCoreApplication::processEvents();
    }

    // Runs a step with its questions answered as `answers` says; then the
    // idle passes run and every window is painted.
    void Step(const std::function<void()>& action) {
        _confirmed.clear();
        QTimer answerer;
        answerer.setInterval(swept::kAnswerInterval);
        QObject::connect(&answerer, &QTimer::timeout, [this] { AnswerWhatAsks(); });
        answerer.start();
        action();
        if (ProgramRunning()) Settle();
        answerer.stop();
    }

    // The main frame still shows: no command ended the program.
    bool ProgramRunning() const { return app && app->m_pMainFrame && app->m_pMainFrame->isVisible(); }

    // The event loop's work done, the idle passes run and every view the
    // program draws itself (a score window) shown painted anew at its size;
    // then the event loop goes quiet. The framework's own widgets (the
    // palettes' buttons, menus, boxes) repaint what a step changed in them
    // by themselves: painting them all again would only draw the same pixels.
    void Settle() {
        QCoreApplication::processEvents();
        for (int pass = 0; pass < swept::kIdlePasses; ++pass)
            app->OnIdle(pass);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                if (auto* drawn = qobject_cast<ui::ScrollView*>(window)) drawn->viewport()->update();
                for (ui::ScrollView* drawn : window->findChildren<ui::ScrollView*>())
                    if (drawn->isVisible()) drawn->viewport()->update();
            }
        EXPECT_TRUE(swept::GoesQuiet())
            << "the event loop is still busy " << swept::kQuietRounds << " rounds after the step";
    }

    // Closes the windows that opened besides the main frame and the score
    // windows (the preview, the mixer, modeless dialogs), after they were painted.
    void CloseOtherWindows(const std::set<QWidget*>& kept) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !kept.count(window) && window != frame &&
                qobject_cast<QDialog*>(window))
                window->close();
        QCoreApplication::processEvents();
    }

    static std::set<QWidget*> ShownWindows() {
        std::set<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shown.insert(window);
        return shown;
    }

    // The faults of every open score, each named with its window's title,
    // but the faults being mended.
    std::vector<std::string> Faults() const {
        std::vector<std::string> all;
        for (CZunaWinView* view : OpenViews())
            if (!view->WindowZuna::GetDocument())
                all.push_back(Title(view) + ": a shown window holds no score");
            else
                for (const std::string& fault : swept::DocumentFaults(view))
                    all.push_back(Title(view) + ": " + fault);
        return swept::NotBeingMended(all);
    }

    // What the window's pages, read back, show that its score does not say
    // (support/PageReading), but the open faults the project lists; each
    // fault is led by `label`. The chords and rests the user moved sideways
    // stand where the user put them.
    std::vector<std::string> UnlistedReadingFaults(CZunaWinView& view, const std::string& label,
                                                   page_reading::PageLayout layout,
                                                   bool stemsByHand = false) const {
        return swept::NotBeingMended(NotListedOpen(
            ScoreReadingFaults(view, label, layout, PlacedByHand(&view), stemsByHand || StemsByHand(&view)),
            swept::kSessionReadingOpenFaults));
    }

    // Where the ink of the window's pages meets, reaches into another
    // system's or off the paper (support/PageInk), but the open faults listed
    // in OpenInkFaults.h; each fault is led by `label`. The marks, chords and
    // rests the user placed by hand stand where the user put them.
    std::vector<std::string> UnlistedInkFaults(CZunaWinView& view, const std::string& label) const {
        return swept::NotListedInkFaults(ScoreInkFaults(view.WindowZuna::GetDocument(), label,
                                                        MarksPlacedByHand(&view), PlacedByHand(&view)));
    }

    // A command ran on the current window: after one that turns stems
    // (swept::TurnsStems), which way that window's voices point is the
    // user's for as long as it is open.
    void NoteStemsCommand(int command) {
        if (swept::TurnsStems(command) && CurrentView()) _stemsByUser.emplace_back(CurrentView());
    }
    bool StemsByHand(const CZunaWinView* view) const {
        for (const QPointer<CZunaWinView>& turned : _stemsByUser)
            if (turned == view) return true;
        return false;
    }

    // A drag with the arrow ran on the window, whose chords and rests stood
    // at `before` (page_reading::PlacesOf): the one chord or rest it moved
    // sideways stands where the user put it until it is placed anew. A drag
    // moves one; a step that moved more laid the measure out, and no place
    // of it is the user's.
    void NoteDraggedPlace(CZunaWinView* view, const SymbolPlaces& before) {
        if (!view || DefaultToolbar::GetCursorMode() != DefaultToolbar::kArrowMode) return;
        const SymbolPlaces after = page_reading::PlacesOf(view->WindowZuna::GetDocument());
        std::vector<std::pair<const VoiceSymbol*, int32_t>> moved;
        for (const auto& [symbol, place] : after)
            if (const auto was = before.find(symbol); was != before.end() && was->second != place)
                moved.emplace_back(symbol, place);
        if (moved.size() != 1) return;
        PlacedByHandIn(view)[moved.front().first] = moved.front().second;
    }
    // A click with the note or rest tool ran on the window, whose chords and
    // rests stood at `before`. Without automatic spacing the chord or rest it
    // made stays where it was clicked, even past the meter, and those after
    // it in its voice, which now sound later by its length, keep their
    // places: each stands where the user left it until it is placed anew. A
    // click that moved a chord or rest laid its measure out, and no place of
    // it is the user's.
    void NoteClickedPlaces(CZunaWinView* view, const SymbolPlaces& before) {
        Document* document = view ? view->WindowZuna::GetDocument() : nullptr;
        if (!document || SpacesAutomatically(document)) return;
        const SymbolPlaces after = page_reading::PlacesOf(document);
        std::vector<const VoiceSymbol*> made;
        for (const auto& [symbol, place] : after) {
            const auto was = before.find(symbol);
            if (was == before.end())
                made.push_back(symbol);
            else if (was->second != place)
                return;
        }
        if (made.size() != 1) return;
        auto* symbol = const_cast<VoiceSymbol*>(made.front());
        SymbolPlaces& placed = PlacedByHandIn(view);
        placed[symbol] = after.at(symbol);
        if (SymbolDuration(symbol) <= 0.0) return;
        bool later = false;
        for (VoiceSymbol* each : Children<VoiceVoiceSymbolRel>(VoiceVoiceSymbolRel::par(symbol))) {
            if (later && after.count(each)) placed[each] = after.at(each);
            later = later || each == symbol;
        }
    }
    // A click or drag with a palette tool ran on the window, whose drawn
    // marks stood at `before` (MarkPlaces): the marks it made or moved
    // (dynamics, texts, lines, graphic objects, lyrics) stand where the user
    // put them, for as long as the window is open.
    using MarkBounds = std::map<const DrawPatch*, std::vector<Rect>>;
    static MarkBounds MarkPlaces(CZunaWinView* view) {
        MarkBounds places;
        Document* document = view ? view->WindowZuna::GetDocument() : nullptr;
        if (!document) return places;
        const CurrentPoolScope pool(view->GetPool());
        for (Page* page : Children<DocumentPageRel>(document)) {
            const auto keep = [&](DrawPatch* object) {
                if (!IsPlacedMark(object)) return;
                RectList rects;
                object->AddBoundsToRegion(view->GetPort(), page, rects, nullptr);
                places[object] = rects;
            };
            for (PageText* text : Children<PagePageTextRel>(page))
                keep(text);
            PageWalker walker(keep);
            for (System* system : Children<PageSystemRel>(page))
                walker.Measures(system);
        }
        view->GetPort()->SetOrigin(0, 0);
        return places;
    }
    void NoteMarksPlaced(CZunaWinView* view, const MarkBounds& before) {
        if (!view) return;
        for (const auto& [object, rects] : MarkPlaces(view)) {
            const auto was = before.find(object);
            if (was == before.end() || was->second != rects) MarksPlacedByHandIn(view).insert(object);
        }
    }
    // Whether the drawn object is a mark a click or a drag puts where the
    // user points: not the music of a staff, which the program lays out.
    static bool IsPlacedMark(const DrawPatch* object) {
        return dynamic_cast<const StaffMeasureSymbol*>(object) ||
               dynamic_cast<const VoiceSymbolAttribute*>(object) ||
               dynamic_cast<const NoteAttribute*>(object) || dynamic_cast<const Coda*>(object) ||
               dynamic_cast<const PageText*>(object);
    }
    ObjectsPlacedByHand& MarksPlacedByHandIn(CZunaWinView* view) {
        for (auto& [window, marks] : _marksByHand)
            if (window == view) return marks;
        return _marksByHand.emplace_back(view, ObjectsPlacedByHand{}).second;
    }
    const ObjectsPlacedByHand& MarksPlacedByHand(const CZunaWinView* view) const {
        static const ObjectsPlacedByHand kNone;
        for (const auto& [window, marks] : _marksByHand)
            if (window == view) return marks;
        return kNone;
    }
    SymbolPlaces& PlacedByHandIn(CZunaWinView* view) {
        for (auto& [window, places] : _placedByHand)
            if (window == view) return places;
        return _placedByHand.emplace_back(view, SymbolPlaces{}).second;
    }
    const SymbolPlaces& PlacedByHand(const CZunaWinView* view) const {
        static const SymbolPlaces kNone;
        for (const auto& [window, places] : _placedByHand)
            if (window == view) return places;
        return kNone;
    }

    // The command runs on the current window: after one that lays the
    // systems out on pages (swept::SetsPageLayout), that window's layout is
    // the user's for as long as it is open.
    void NoteLayoutCommand(int command) {
        if (swept::SetsPageLayout(command) && CurrentView()) _laidOutByUser.emplace_back(CurrentView());
    }
    void NoteLaidOutByUser(CZunaWinView* view) { _laidOutByUser.emplace_back(view); }
    // A score the session saved opens again as the user left it: its chords
    // and rests stand where the user put them, and its page layout is the
    // user's, as they were in the window that saved it.
    void NoteReopened(CZunaWinView* view) {
        if (!view || !view->WindowZuna::GetDocument()) return;
        PlacedByHandIn(view) = page_reading::PlacesOf(view->WindowZuna::GetDocument());
        _laidOutByUser.emplace_back(view);
    }
    // A window the step opened holds a part the program extracted: its
    // pages are laid out as a part's until the user lays them out.
    void NotePart(CZunaWinView* view) { _parts.emplace_back(view); }
    page_reading::PageLayout LayoutOf(CZunaWinView* view) const {
        for (const QPointer<CZunaWinView>& laidOut : _laidOutByUser)
            if (laidOut == view) return page_reading::PageLayout::kUserSet;
        for (const QPointer<CZunaWinView>& part : _parts)
            if (part == view) return page_reading::PageLayout::kPart;
        return page_reading::PageLayout::kProgramChosen;
    }

    // The door of a paste beside the music: the first measure of the page
    // over every staff marked and copied with every voice shown, then pasted
    // into the second voice with the caret at the start of that measure on
    // the first staff, or on the last staff (where the copied staves below the
    // first have none to go to); every voice shown again. The mark is left off.
    void PasteIntoTheSecondVoice(CZunaWinView& view, bool lastStaff) {
        constexpr int kEveryVoice = 0;
        constexpr int kSecondVoice = 2;
        constexpr int32_t kBandReach = 30000;
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* measure = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        Staff* staff = nullptr;
        if (measure)
            for (Staff* each : SystemStaffIterator(system))
                if (!staff || lastStaff) staff = each;
        if (!staff) return;
        QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
        const auto show = [voices](int voice) {
            voices->setCurrentIndex(voice);
            emit voices->activated(voice);
        };
        show(kEveryVoice);
        Page* page = view.GetPage();
        const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(view, Point{left + 1, -kBandReach}, Point{left + measure->GetWidth() - 1, kBandReach});
        RunCommand(kCmdEditCopy);
        view.GetPort()->DeleteSelection();
        if (InsertionCaret* caret = view.GetCaret()) {
            BorrowedDeviceContext bracket(view);
            caret->MoveTo(view.GetPort(), view.WindowZuna::GetDocument(), page, left + 1,
                          system->GetTop() + staff->GetTop() + staff->GetLineSpace());
            caret->Enable();
        }
        show(kSecondVoice);
        RunCommand(kCmdEditPaste);
        show(kEveryVoice);
    }

    // A program ended by a command ("Quitter") started again, with no score.
    void RestartProgram() {
        app->ExitInstance();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app = std::make_unique<CZunaWinApp>();
        ASSERT_TRUE(app->InitInstance(arguments));
        frame = app->m_pMainFrame.data();
    }

    Answers answers = Answers::Confirm;
    // What asked during the steps since the count was last cleared: dialogs,
    // popups, file choosers and questions that offer a Cancel; and how many
    // of them were cancelled.
    int asked = 0;
    int cancelled = 0;
    QTemporaryDir folder;

private:
    ui::MessageResult AnswerMessage(ui::MessageButtons buttons) {
        if (buttons == ui::MessageButtons::Ok) return ui::MessageResult::Ok;
        ++asked;
        if (answers == Answers::Cancel) {
            ++cancelled;
            return buttons == ui::MessageButtons::YesNo ? ui::MessageResult::No : ui::MessageResult::Cancel;
        }
        switch (buttons) {
        case ui::MessageButtons::OkCancel:
            return ui::MessageResult::Ok;
        case ui::MessageButtons::YesNo:
        case ui::MessageButtons::YesNoCancel:
            return ui::MessageResult::Yes;
        default:
            return ui::MessageResult::Cancel; // a retry that would fail again
        }
    }

    // A chooser's answer: the path, or nothing when the session cancels.
    QString Chosen(const QString& path) {
        ++asked;
        if (answers == Answers::Cancel) {
            ++cancelled;
            return {};
        }
        return path;
    }

    QString Fresh(const QString& stem, const QString& suffix) {
        return folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(++_files).arg(suffix));
    }

    QString CopiedExample() {
        const QStringList examples = Examples();
        return Copy(examples[_opened++ % examples.size()]);
    }

    QString NextPerformance() {
        const QStringList performances = Performances();
        return performances[_imported++ % performances.size()];
    }

    // Answers the innermost popup or modal dialog once the event loop has
    // shown and painted it: confirmed with its defaults (a popup's first
    // item), or cancelled; a dialog that stays after its confirmations is
    // cancelled.
    void AnswerWhatAsks() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (!Seen(popup)) return;
            ++asked;
            if (answers == Answers::Cancel) {
                ++cancelled;
                popup->close();
                return;
            }
            auto* menu = qobject_cast<QMenu*>(popup);
            QAction* first = nullptr;
            if (menu)
                for (QAction* action : menu->actions())
                    if (!first && action->isEnabled() && !action->isSeparator() && !action->menu())
                        first = action;
            if (first) {
                menu->setActiveAction(first);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
            } else {
                popup->close();
            }
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !Seen(dialog)) return;
        const int times = ++_confirmed[dialog];
        if (times == 1) ++asked;
        auto* own = qobject_cast<ui::Dialog*>(dialog);
        if (answers == Answers::Cancel || times > swept::kConfirmations) {
            if (times == 1 || times > swept::kConfirmations) ++cancelled;
            own ? own->OnCancel() : dialog->reject();
        } else {
            own ? own->OnOK() : dialog->accept();
        }
    }

    // True from the second look at a window on: it has been through one turn
    // of the event loop that shows it, and its first paint.
    bool Seen(QWidget* window) {
        if (_seen == window) return true;
        _seen = window;
        window->repaint();
        return false;
    }

    QPointer<QWidget> _seen;
    std::vector<QPointer<CZunaWinView>> _laidOutByUser;
    std::vector<QPointer<CZunaWinView>> _parts;
    std::vector<QPointer<CZunaWinView>> _stemsByUser;
    std::vector<std::pair<QPointer<CZunaWinView>, SymbolPlaces>> _placedByHand;
    std::vector<std::pair<QPointer<CZunaWinView>, ObjectsPlacedByHand>> _marksByHand;
    std::map<QDialog*, int> _confirmed;
    int _files = 0;
    int _opened = 0;
    int _imported = 0;
};
