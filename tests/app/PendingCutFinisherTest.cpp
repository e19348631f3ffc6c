// A cut stays pending until something finishes it: a copy, cut or structure
// edit in any window, a part extraction, the closing of its window or of the
// program. Finishing deletes the cut music in the source document, whose
// window is then not drawing: a beam that goes gives its other stems the
// flags of their values, glyphs new to the document, which are measured
// through the source window's port. Every way a user finishes a cut of
// beamed music (eighths, sixteenths, thirty-seconds and grace notes, with an
// accidental, a dynamics mark and a clef), from the source window and from
// another one, ends the cut and leaves both documents sound; where the
// source stays open it holds the same bytes as when its own window finished
// the cut.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskEstrazione.h"
#include "dialogs/commands/DEstrai.h"
#include "dialogs/commands/DRimuoviBattuta.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "display/InsertionCaret.h"
#include "edit/ClipboardLists.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kMeasures = 4;
constexpr int kViolin = 0;
// The cut takes the first three measures; the fourth keeps its quarter.
constexpr int kCutMeasures = 3;
constexpr int kForte = 3;
constexpr uint8_t kStemDown = 0;
constexpr uint8_t kStemUp = 1;
constexpr uint8_t kSixteenth = 16;
constexpr uint8_t kThirtySecond = 32;

class PendingCutFinisherTest;

// What a user does to finish the cut, with the source window current when it
// starts, and whether the source window stays open.
struct Finisher {
    const char* name;
    std::function<void(PendingCutFinisherTest&)> finish;
    bool sourceStays;
};

void PrintTo(const Finisher& finisher, std::ostream* out) {
    *out << finisher.name;
}

class PendingCutFinisherTest : public ShellFixture, public ::testing::WithParamInterface<Finisher> {
public:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ASSERT_TRUE(folder.isValid());
        sourcePath = folder.filePath("beamed.zun");
        otherPath = folder.filePath("other.zun");
        ASSERT_TRUE(WriteBuilderScore(sourcePath, 1, 1, kMeasures, &WriteBeamedMusic));
        // The other score: four quarters in its first measure, the others empty.
        ASSERT_TRUE(WriteBuilderScore(otherPath, 1, 1, kMeasures, [](ScoreBuilder& score) {
            RecordingPort port;
            score.Time(&port, score.MeasuresOf(0).at(0), kViolin, 4, 4);
            for (int32_t x : {100, 300, 500, 700})
                Chord(score, 0, x, NoteValue::kQuarter, kStemUp);
        }));
    }
    void TearDown() override {
        for (CZunaWinView* each : {source, other})
            if (each) each->GetPort()->DeleteSelection();
        TaskEstrazione::SetSavePathChooser(nullptr);
        ui::Document::SetSavePathChooser(nullptr);
        ShellFixture::TearDown();
    }

    // Beamed music in the violin's first three measures: four eighths with
    // their stems up, the first with a sharp, under a forte; four sixteenths
    // with their stems down; two beamed grace eighths before a quarter and
    // four thirty-seconds. The fourth measure holds a quarter.
    static void WriteBeamedMusic(ScoreBuilder& score) {
        RecordingPort port;
        Measure* first = score.MeasuresOf(0).at(0);
        score.Clef(&port, first, kViolin, ClafKinds::kTreble);
        score.Time(&port, first, kViolin, 4, 4);
        const std::vector<BeamSymbol*> eighths =
            Run(score, 0, {100, 300, 500, 700}, NoteValue::kEighth, kStemUp);
        score.BeamOver(&port, eighths, BeamSpec{});
        score.Accidental(&port, ChordSymbolStemRel::GetChordSymbol(static_cast<Stem*>(eighths.front())), 4,
                         "#d");
        score.Dynamics(&port, first, kViolin, kForte, 100, 5000);
        score.BeamOver(&port, Run(score, 1, {100, 300, 500, 700}, kSixteenth, kStemDown), BeamSpec{});
        score.BeamOver(&port, Run(score, 2, {50, 120}, NoteValue::kEighth, kStemUp, true), BeamSpec{});
        Chord(score, 2, 250, NoteValue::kQuarter, kStemUp);
        score.BeamOver(&port, Run(score, 2, {500, 600, 700, 800}, kThirtySecond, kStemUp), BeamSpec{});
        Chord(score, 3, 300, NoteValue::kQuarter, kStemUp);
    }

    // The source score opened, its first three measures marked and cut.
    void OpenAndCut() {
        source = OpenShownScore(sourcePath);
        ASSERT_NE(source, nullptr);
        Mark(*source, 0, kCutMeasures - 1);
        ASSERT_TRUE(RunCommand(kCmdEditCut));
        ASSERT_TRUE(ClipboardLists::Instance().pendingCut);
        ASSERT_EQ(ViolinSymbols(*source), (std::vector<int>{0, 0, 0, 1}));
    }
    void OpenOther() {
        other = OpenShownScore(otherPath);
        ASSERT_NE(other, nullptr);
    }
    void Activate(CZunaWinView* view) {
        frame->ActivateChild(view->Frame());
        ASSERT_EQ(WindowZuna::instance, view);
    }
    bool Command(int command) { return RunCommand(command); }

    // Marks the whole height of the system over the measures, first to last.
    void Mark(CZunaWinView& view, int firstMeasure, int lastMeasure) {
        {
            BorrowedDeviceContext bracket(view);
            view.Redraw();
        }
        Measure* first = MeasureAt(view, firstMeasure);
        Measure* last = MeasureAt(view, lastMeasure);
        System* system = SystemMeasureRel::GetSystem(first);
        const int32_t left = view.GetPage()->GetLeftMargin() - system->GetLeft();
        WRegion* area = view.GetPort()->NewRegion();
        Point topLeft{left + first->GetLeft() + 1, system->GetTop() - 1000};
        Point bottomRight{left + last->GetLeft() + last->GetWidth() - 1, system->GetTop() + 2500};
        view.GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view.GetPort()->SetSelection(area);
    }
    // The caret at the start of the measure's violin staff.
    void CaretAt(CZunaWinView& view, int measureIndex) {
        Measure* measure = MeasureAt(view, measureIndex);
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = view.GetPage();
        const int32_t h = page->GetLeftMargin() + (measure->GetLeft() - system->GetLeft()) + 1;
        BorrowedDeviceContext bracket(view);
        view.GetCaret()->MoveTo(view.GetPort(), view.WindowZuna::GetDocument(), page, h,
                                system->GetTop() + 200);
        view.GetCaret()->Enable();
        ASSERT_EQ(view.GetCaret()->GetCoordinate()->measure, measure);
    }
    // The first three measures of the other score's violin marked, then the command.
    void InOtherMarked(int command) {
        OpenOther();
        Mark(*other, 0, kCutMeasures - 1);
        ASSERT_TRUE(RunCommand(command));
    }
    void CloseAll() {
        for (CZunaWinView* each : {source, other})
            if (each) each->GetPort()->DeleteSelection();
        app->m_pDocTemplate->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        source = other = nullptr;
    }

    static std::vector<int> ViolinSymbols(CZunaWinView& view) {
        std::vector<int> counts;
        for (int index = 0; index < kMeasures; ++index) {
            MeasureStaff* violin = *Children<MeasureMeasureStaffRel>(MeasureAt(view, index)).begin();
            int count = 0;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(violin))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    count += symbol != nullptr;
            counts.push_back(count);
        }
        return counts;
    }
    // The saved bytes of the window's document.
    std::vector<uint8_t> BytesOf(CZunaWinView& view) {
        Activate(&view);
        return SavedBytes();
    }

    QTemporaryDir folder;
    QString sourcePath;
    QString otherPath;
    CZunaWinView* source = nullptr;
    CZunaWinView* other = nullptr;

private:
    static ChordSymbol* Chord(ScoreBuilder& score, int measure, int32_t x, uint8_t value, uint8_t direction,
                              bool grace = false) {
        RecordingPort port;
        ChordSpec spec;
        spec.docStaff = kViolin;
        spec.x = x;
        spec.value = value;
        spec.steps = {direction == kStemUp ? int16_t(4) : int16_t(8)};
        spec.direction = direction;
        spec.grace = grace;
        return score.Chord(&port, score.MeasuresOf(0).at(size_t(measure)), spec);
    }
    static std::vector<BeamSymbol*> Run(ScoreBuilder& score, int measure, std::vector<int32_t> xs,
                                        uint8_t value, uint8_t direction, bool grace = false) {
        std::vector<BeamSymbol*> stems;
        for (int32_t x : xs)
            stems.push_back(
                Children<ChordSymbolStemRel>(Chord(score, measure, x, value, direction, grace)).Next());
        return stems;
    }
    static Measure* MeasureAt(CZunaWinView& view, int index) {
        System* system = *Children<PageSystemRel>(view.GetPage()).begin();
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (at++ == index) return measure;
        return nullptr;
    }
};

const Finisher kFinishers[] = {
    {"Copier in another window", [](PendingCutFinisherTest& t) { t.InOtherMarked(kCmdEditCopy); }, true},
    {"Couper in another window", [](PendingCutFinisherTest& t) { t.InOtherMarked(kCmdEditCut); }, true},
    {"Coller in another window, then Copier there",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         t.CaretAt(*t.other, 1);
         ASSERT_TRUE(t.Command(kCmdEditPaste));
         ASSERT_TRUE(ClipboardLists::Instance().pendingCut) << "a paste leaves the cut pending";
         t.Mark(*t.other, 0, 0);
         ASSERT_TRUE(t.Command(kCmdEditCopy));
     },
     true},
    {"Enregistrer sous, then Copier in another window",
     [](PendingCutFinisherTest& t) {
         const QString path = t.folder.filePath("saved-during-the-cut.zun");
         ui::Document::SetSavePathChooser([path](ui::Document&) { return path; });
         ASSERT_TRUE(t.Command(kCmdFileSaveAs));
         ASSERT_TRUE(ClipboardLists::Instance().pendingCut) << "a save leaves the cut pending";
         t.InOtherMarked(kCmdEditCopy);
     },
     true},
    {"Supprimer des mesures in another window",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         bool done = false;
         EXPECT_TRUE(DriveModalDialog<DRimuoviBattuta>([&] { done = t.Command(kCmdRemoveMeasures); },
                                                       [](DRimuoviBattuta& dialog) {
                                                           dialog.SetItemInt(MeasureRangeFields::kFromField,
                                                                             4);
                                                           dialog.SetItemInt(MeasureRangeFields::kToField, 4);
                                                           ClickItem(dialog, ui::kIdOk);
                                                       }));
         ASSERT_TRUE(done);
     },
     true},
    {"Extraction de parties in another window",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         const QString path = t.folder.filePath("violin.zun");
         TaskEstrazione::SetSavePathChooser([path] { return path; });
         EXPECT_TRUE(DriveModalDialog<DEstrai>([&] { ASSERT_TRUE(t.Command(kCmdPartExtraction)); },
                                               [](DEstrai& dialog) {
                                                   auto* list = qobject_cast<QListWidget*>(
                                                       dialog.Item(DEstrai::kStaffList).Widget());
                                                   ASSERT_NE(list, nullptr);
                                                   list->item(0)->setSelected(true);
                                                   ClickItem(dialog, ui::kIdOk);
                                               }));
     },
     true},
    {"Fermer the source window, answering Non",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         t.Activate(t.source);
         ASSERT_TRUE(t.Command(kCmdFileClose));
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         t.source = nullptr;
     },
     false},
    {"the close box of the source window while another is current, answering Non",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         t.source->Frame()->close();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         t.source = nullptr;
     },
     false},
    {"Quitter, answering Non",
     [](PendingCutFinisherTest& t) {
         t.OpenOther();
         ASSERT_TRUE(t.Command(kCmdAppExit));
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         t.source = t.other = nullptr;
     },
     false},
};

} // namespace

// What the source holds once its own window has finished the cut: its
// "Copier", with nothing marked, ends the cut where the window draws.
TEST_P(PendingCutFinisherTest, EndsTheCutAndKeepsBothScoresSound) {
    OpenAndCut();
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    ASSERT_FALSE(ClipboardLists::Instance().pendingCut);
    const std::vector<uint8_t> finishedAtHome = BytesOf(*source);
    CloseAll();

    OpenAndCut();
    const WindowZuna* cutSource = source;
    GetParam().finish(*this);
    // Ended: no cut of the source is pending (a cut in another window is that window's).
    if (ClipboardLists::Exists()) {
        EXPECT_FALSE(ClipboardLists::Instance().pendingCut &&
                     ClipboardLists::Instance().sourceWindow == cutSource);
    }
    for (CZunaWinView* view : {source, other}) {
        if (!view) continue;
        const char* fault = DocumentCheck::FirstFault(*view->GetPool());
        EXPECT_EQ(fault, nullptr) << fault;
        view->UpdateNow();
    }
    app->OnIdle(0);
    if (!GetParam().sourceStays) return;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ViolinSymbols(*source), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(BytesOf(*source), finishedAtHome) << "as its own window finishes the cut";
    // The cut music went within the cut's step, which stays the one to undo.
    EXPECT_TRUE(source->CanUndo()) << "the finished cut can still be undone";
}

INSTANTIATE_TEST_SUITE_P(EveryFinisher, PendingCutFinisherTest, ::testing::ValuesIn(kFinishers),
                         [](const ::testing::TestParamInfo<Finisher>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });
