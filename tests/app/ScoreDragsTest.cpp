// Drags of notes, beams, rests and of the handles of ties and slurs on the
// view of the running program, on a score with ties over a bar line and over
// a system break, a slur, a beam of notes, a beam that starts on a rest and
// rests in two voices.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/WindowSheet.h"
#include "display/handles/ControlPoint.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/ArrowSelection.h"
#include "edit/MeasureHeaderWidth.h"
#include "midi/TimelineCheck.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QKeyEvent>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kBassClefInScoreDragsTest = 2;
constexpr int kForteInScoreDragsTest = 3;

class ScoreDragsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("drags.zun");
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.Pages({2}).AllPreferences(port).PianoStaves(port).Measures(2);
            std::vector<Measure*> m = score.MeasuresOf(0);
            for (Measure* measure : score.MeasuresOf(1))
                m.push_back(measure);
            score.Clef(port, m[0], 0, ClafKinds::kTreble);
            score.Clef(port, m[0], 1, ClafKinds::kTreble);
            score.Clef(port, m[2], 0, ClafKinds::kTreble);
            score.Clef(port, m[2], 1, ClafKinds::kTreble);
            auto chord = [&](int measure, int32_t x, int16_t step, uint8_t value = 4, int staff = 0) {
                ChordSpec spec;
                spec.docStaff = staff;
                spec.x = x;
                spec.value = value;
                spec.steps = {step};
                spec.direction = step > 5 ? 0 : 1;
                return score.Chord(port, m[size_t(measure)], spec);
            };
            auto rest = [&](int measure, int32_t x, uint8_t value = 4, int staff = 0) {
                RestSpec spec;
                spec.docStaff = staff;
                spec.x = x;
                spec.value = value;
                return score.Rest(port, m[size_t(measure)], spec);
            };
            chord(0, 150, 3);
            ChordSymbol* e1 = chord(0, 350, 2, 8);
            ChordSymbol* e2 = chord(0, 500, 4, 8);
            ChordSymbol* e3 = chord(0, 650, 5, 8);
            for (ChordSymbol* e : {e1, e2, e3})
                e->FirstStem()->SetDirection(Stem::kUp, port);
            score.BeamOver(port, {e1->FirstStem(), e2->FirstStem(), e3->FirstStem()}, BeamSpec{});
            chord(0, 850, 2);
            chord(1, 150, 2);
            chord(1, 400, 4);
            chord(1, 850, 6);
            score.SlurIn(m[1], 0, {{100, -500}, {300, -1500}, {700, -1500}, {900, -500}}, 10);
            chord(2, 150, 6);
            Pause* r = rest(2, 400, 8);
            ChordSymbol* f1 = chord(2, 550, 3, 8);
            ChordSymbol* f2 = chord(2, 700, 4, 8);
            for (ChordSymbol* f : {f1, f2})
                f->FirstStem()->SetDirection(Stem::kUp, port);
            BeamSpec up;
            up.direction = 'U';
            score.BeamOver(port, {r, f1->FirstStem(), f2->FirstStem()}, up);
            chord(2, 880, 3);
            chord(3, 300, 4, 1);
            chord(3, 800, 6);
            MeasureStaffMeasStaffSymRel::NewMovingClaf(
                score.MeasureStaffAt(m[3], 0),
                AcquireFontSymbol(port, score.GetDocument(), ClafKinds::GlyphName(kBassClefInScoreDragsTest)),
                kBassClefInScoreDragsTest, 0, 100, 600, 0);
            score.Dynamics(port, m[0], 0, kForteInScoreDragsTest, 700, 5000);
            rest(0, 200, 4, 1);
            Pause* r2 = rest(0, 500, 4, 1);
            Voice* voice2 = MeasureStaffVoiceRel::NewVoice(score.MeasureStaffAt(m[0], 1), 2);
            VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(r2));
            VoiceVoiceSymbolRel::Link(voice2, AsVoiceSymbol(r2));
            chord(0, 800, 5, 4, 1);
            rest(1, 500, 1, 1);
            rest(2, 500, 2, 1);
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        // Ties through the command.
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        view->GetPort()->DeleteSelection();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }
    void TearDown() override {
        ClearShownHandleKinds();
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    Measure* MeasureAt(int index) {
        int i = 0;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (i++ == index) return measure;
        return nullptr;
    }
    // The k-th voice symbol of the voice of the staff in the measure.
    VoiceSymbol* SymbolAt(int measure, int staff, int k, int voiceNumber = 1) {
        int s = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(measure)))
            if (s++ == staff)
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    if (voice->GetNumber() == voiceNumber)
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (k-- == 0) return symbol;
        return nullptr;
    }
    Note* NoteAt(int measure, int k) {
        auto* chord = dynamic_cast<Chords*>(SymbolAt(measure, 0, k));
        return chord ? dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()) : nullptr;
    }
    QPoint Device(Point at) { return PageToDevice(view, at.h, at.v); }
    // Device delta of a page delta.
    QPoint DeviceBy(int32_t dx, int32_t dy) {
        return Device(Point{1000 + dx, 1000 + dy}) - Device(Point{1000, 1000});
    }

    // Runs the drag and reports what the checks find.
    void RunDragChecks(const std::string& name, const std::function<void()>& drag) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> before = SavedBytes();
        const QImage beforePage = ShownPage(view);
        // With handles shown the page is drawn again whole at each Undo and
        // Redo (a handle may name what comes back); else they repaint what the
        // drag changed, which its step's records name.
        const bool handlesShown = view->GetControlPoints()->FirstObject() != nullptr;
        drag();
        {
            BorrowedDeviceContext borrowed(*view);
            ArrowSelection::DeselectAllHandles(view, view->GetPort());
        }
        const QImage shown = ShownPage(view);
        const std::vector<uint8_t> dragged = SavedBytes();
        const uint32_t drawn = view->GetSheet()->Generation();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "first undo";
        EXPECT_TRUE(SamePixels(ShownNow(view), beforePage, "drag-undo-" + name));
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == dragged) << "first redo";
        EXPECT_TRUE(SamePixels(ShownNow(view), shown, "drag-redo-" + name));
        if (!handlesShown) {
            EXPECT_EQ(view->GetSheet()->Generation(), drawn) << "Undo and Redo drew the whole page again";
        }
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(after != before) << "nothing changed";
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        for (const std::string& f : TimelineCheck::Faults(view->WindowZuna::GetDocument()))
            ADD_FAILURE() << "timeline: " << f;
        EXPECT_TRUE(ReopenedBytes(after) == after) << "reopened";
        const QImage full = FullyRedrawnPage(view);
        EXPECT_TRUE(SamePixels(shown, full, "drag-" + name));
        ASSERT_TRUE(view->CanUndo());
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "undo";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << "redo";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }

    Point HeadPoint(Note* note) { return NoteHeadPoint(view, note); }
    static Beam* BeamOf(BeamSymbol* holder) {
        for (BeamSymbolAttribute* a : Children<BeamSymbolAttributeRel>(holder))
            if (auto* marker = dynamic_cast<BeamMarker*>(a)) return BeamBeamMarkerRel::GetBeam(marker);
        return nullptr;
    }
    // The page point on the beam's line at the fraction (thousandths) of its length.
    Point BeamPoint(Beam* beam, int measureIndex, int32_t f) {
        BorrowedDeviceContext borrowed(*view);
        GraphicPort* port = view->GetPort();
        Measure* measure = MeasureAt(measureIndex);
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t header = MeasureHeaderWidth(port, measure, beam->GetStaff()->GetLineSpace());
        const int32_t usable = measure->GetWidth() - header;
        const int32_t left =
            view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header;
        const Point s = beam->GetStartPoint(port);
        const Point e = beam->GetEndPoint(port);
        return Point{left + usable * (s.h + (e.h - s.h) * f / 1000) / 1000,
                     system->GetTop() + s.v + (e.v - s.v) * f / 1000};
    }
    Point MiddleOf(DrawPatch* object) {
        BorrowedDeviceContext borrowed(*view);
        RectList rects;
        object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        if (rects.empty()) return Point{0, 0};
        return Point{(rects[0].left + rects[0].right) / 2, (rects[0].top + rects[0].bottom) / 2};
    }
    QPoint HandlePixel(ControlPoint* handle) {
        BorrowedDeviceContext borrowed(*view);
        const Rect square = handle->DrawnSquare(view->GetPort());
        return PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                            handle->OriginY() + (square.top + square.bottom) / 2);
    }
    template <class Handle> std::vector<Handle*> Shown() {
        std::vector<Handle*> found;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* own = dynamic_cast<Handle*>(handle)) found.push_back(own);
            if (auto* set = dynamic_cast<SlurAllCP*>(handle))
                for (SlurCP* point : set->Points())
                    if (auto* own = dynamic_cast<Handle*>(static_cast<ControlPoint*>(point)))
                        found.push_back(own);
        });
        return found;
    }

    // The dynamics mark of the staff in the measure; null when it holds none.
    Dinamiche* DynamicIn(int measure, int staff) {
        int s = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(measure)))
            if (s++ == staff)
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) return mark;
        return nullptr;
    }
    // The shown handle of the measure's start bar line.
    MeasureCP* StartBarHandle(Measure* measure) {
        for (MeasureCP* handle : Shown<MeasureCP>())
            if (handle->GetMeasureStaffCrd()->GetMeasure() == measure && !handle->IsRightEnd()) return handle;
        return nullptr;
    }

    // The drags of the score: what is pressed, how far it is dragged, and the
    // handle kind shown for it (0 for none).
    struct DragCase {
        const char* name;
        int handles;
        std::function<QPoint()> at;
        QPoint by; // page units
    };
    std::vector<DragCase> DragCases() {
        Pause* beamedRest = dynamic_cast<Pause*>(SymbolAt(2, 0, 1));
        Pause* secondVoiceRest = dynamic_cast<Pause*>(SymbolAt(0, 1, 0, 2));
        Pause* wholeRest = dynamic_cast<Pause*>(SymbolAt(1, 1, 0));
        EXPECT_TRUE(beamedRest && secondVoiceRest && wholeRest);
        Beam* fromRest = BeamOf(beamedRest);
        Beam* ofNotes = BeamOf(StemNoteRel::GetStem(NoteAt(0, 1)));
        EXPECT_TRUE(fromRest && ofNotes);
        if (!beamedRest || !secondVoiceRest || !wholeRest || !fromRest || !ofNotes) return {};
        return {
            {"tied-note-up", 0, [=, this] { return Device(HeadPoint(NoteAt(0, 4))); }, {0, -110}},
            {"tied-note-over-the-system-break-down",
             0,
             [=, this] { return Device(HeadPoint(NoteAt(1, 2))); },
             {0, 110}},
            {"tied-note-sideways", 0, [=, this] { return Device(HeadPoint(NoteAt(1, 0))); }, {150, 0}},
            {"beamed-note-sideways", 0, [=, this] { return Device(HeadPoint(NoteAt(0, 3))); }, {300, 0}},
            {"note-sideways-before-a-clef-change",
             0,
             [=, this] { return Device(HeadPoint(NoteAt(3, 1))); },
             {-700, 0}},
            {"beamed-note-up", 0, [=, this] { return Device(HeadPoint(NoteAt(0, 3))); }, {0, -110}},
            {"beam-by-its-start", 0, [=, this] { return Device(BeamPoint(ofNotes, 0, 150)); }, {0, -100}},
            {"beam-whole", 0, [=, this] { return Device(BeamPoint(ofNotes, 0, 500)); }, {0, -100}},
            {"beam-from-a-rest-by-its-start",
             0,
             [=, this] { return Device(BeamPoint(fromRest, 2, 150)); },
             {0, -100}},
            {"beam-from-a-rest-whole",
             0,
             [=, this] { return Device(BeamPoint(fromRest, 2, 500)); },
             {0, -100}},
            {"beam-from-a-rest-by-its-end",
             0,
             [=, this] { return Device(BeamPoint(fromRest, 2, 850)); },
             {0, -100}},
            {"beamed-rest-sideways", 0, [=, this] { return Device(MiddleOf(beamedRest)); }, {-100, 0}},
            {"beamed-rest-up", 0, [=, this] { return Device(MiddleOf(beamedRest)); }, {0, -130}},
            {"beamed-rest-down", 0, [=, this] { return Device(MiddleOf(beamedRest)); }, {0, 170}},
            {"second-voice-rest-down", 0, [=, this] { return Device(MiddleOf(secondVoiceRest)); }, {0, 150}},
            {"whole-rest-up", 0, [=, this] { return Device(MiddleOf(wholeRest)); }, {0, -150}},
            {"tie-handle",
             kCmdHandlesTies,
             [=, this] { return HandlePixel(Shown<TieValueCP>().at(0)); },
             {30, 100}},
            {"tie-handle-over-the-system-break",
             kCmdHandlesTies,
             [=, this] { return HandlePixel(Shown<TieValueCP>().at(1)); },
             {30, 100}},
            {"slur-end-onto-the-next-system",
             kCmdHandlesSlurs,
             [=, this] { return HandlePixel(Shown<SlurCP>().at(3)); },
             {400, 0}},
        };
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

// Each drag as the user makes it on the view, on a score holding what it
// moves: the page shows what a full redraw shows, the document and its sound
// events are sound, one Undo gives back the bytes, Redo the drag's, each
// repainting only what the drag changed, and the saved document reopens the same.
TEST_F(ScoreDragsTest, EachDragRepaintsAllAndUndoesToTheByte) {
    for (const DragCase& c : DragCases()) {
        if (c.handles) {
            ASSERT_TRUE(RunCommand(c.handles));
        }
        RunDragChecks(c.name, [&] {
            EXPECT_TRUE(DragBy(view->viewport(), c.at(), DeviceBy(c.by.x(), c.by.y()), c.name, 8));
        });
        if (c.handles) {
            ASSERT_TRUE(RunCommand(kCmdHideHandles));
        }
        ClearShownHandleKinds();
    }
}

// Each drag taken up again after it was made and put back by Escape in its
// middle: the score is as the first drag left it, the page shows what a full
// redraw shows, and the first drag is still the step that Undo takes back and
// Redo gives again. Taken up once more and brought back to where it started,
// a drag that leaves every byte as it was leaves it so too.
TEST_F(ScoreDragsTest, EscapeInTheMiddleOfEachDragLeavesTheStepBeforeItToUndo) {
    for (const DragCase& c : DragCases()) {
        SCOPED_TRACE(c.name);
        if (c.handles) {
            ASSERT_TRUE(RunCommand(c.handles));
        }
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(DragBy(view->viewport(), c.at(), DeviceBy(c.by.x(), c.by.y()), c.name, 8));
        const std::vector<uint8_t> dragged = SavedBytes();
        ASSERT_TRUE(dragged != before);
        // Taken up again: Escape when it has moved, or brought back before the release.
        const auto dragAgain = [&](bool escape) {
            const QPoint at = c.at();
            const QPoint by = DeviceBy(c.by.x(), c.by.y());
            ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(at), c.name));
            for (int i = 1; i <= 4; ++i)
                SendMouse(view->viewport(), QEvent::MouseMove, QPointF(at + by * i / 4), Qt::LeftButton);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &key);
            } else {
                SendMouse(view->viewport(), QEvent::MouseMove, QPointF(at), Qt::LeftButton);
            }
            SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at), Qt::NoButton);
            EXPECT_EQ(DragSession::Active(), nullptr);
            EXPECT_TRUE(SamePixels(ShownPage(view), RedrawnInFull(view), std::string("again-") + c.name));
        };
        dragAgain(true);
        EXPECT_TRUE(SavedBytes() == dragged) << "Escape left the score as the first drag left it";
        EXPECT_TRUE(view->CanUndo());
        EXPECT_FALSE(view->CanRedo());
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "Undo takes back the first drag";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == dragged) << "Redo gives it again";
        dragAgain(false);
        ASSERT_TRUE(view->CanUndo());
        const bool same = SavedBytes() == dragged;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        // A tie that a drag away and back dropped is a change of its own.
        EXPECT_TRUE(SavedBytes() == (same ? before : dragged)) << "Undo after the drag brought back";
        if (c.handles) {
            ASSERT_TRUE(RunCommand(kCmdHideHandles));
        }
        ClearShownHandleKinds();
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }
}

// A beamed note moved sideways leaves every stem of its beam ending on the
// line between the beam's ends.
TEST_F(ScoreDragsTest, ABeamedNoteMovedSidewaysRefitsTheStemsOfItsBeam) {
    Stem* middle = StemNoteRel::GetStem(NoteAt(0, 2));
    ASSERT_TRUE(
        DragBy(view->viewport(), Device(HeadPoint(NoteAt(0, 3))), DeviceBy(300, 0), "the last eighth"));
    Beam* beam = BeamOf(middle);
    ASSERT_NE(beam, nullptr);
    BorrowedDeviceContext borrowed(*view);
    GraphicPort* port = view->GetPort();
    const Point s = beam->GetStartPoint(port);
    const Point e = beam->GetEndPoint(port);
    ASSERT_NE(e.h, s.h);
    const int32_t x = middle->GetBeamX(port);
    EXPECT_EQ(middle->GetEndPageY(port), s.v + (e.v - s.v) * (x - s.h) / (e.h - s.h));
}

// A dynamics mark carried over two bar lines in one motion of the mouse (the
// events of a quick drag come far apart) lands in the measure it is dropped
// in, within that measure's bar lines, as a slow drag does.
TEST_F(ScoreDragsTest, ADynamicFlungOverTwoBarLinesLandsInTheMeasureItIsDroppedIn) {
    Dinamiche* mark = DynamicIn(0, 0);
    ASSERT_NE(mark, nullptr);
    const QPoint at = Device(MiddleOf(mark));
    RunDragChecks("dynamic-over-two-bar-lines",
                  [&] { EXPECT_TRUE(DragBy(view->viewport(), at, DeviceBy(4000, 0), "the dynamic", 1)); });
    EXPECT_TRUE(DragBy(view->viewport(), at, DeviceBy(4000, 0), "the dynamic", 1));
    EXPECT_EQ(DynamicIn(2, 0), mark) << "the measure it was dropped in";
    Point offset{0, 0};
    mark->GetOffset(offset);
    EXPECT_LE(offset.h, 1000);
    BorrowedDeviceContext borrowed(*view);
    MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    EXPECT_GE(offset.h,
              -MeasureUnits::HeaderShare(view->GetPort(), MeasureAt(2), cell->GetStaff()->GetLineSpace()));
}

// The first bar line of a system moved right in small steps, as a slow drag
// makes them, and back: the measure's start follows the pointer both ways,
// back to the system's start.
TEST_F(ScoreDragsTest, TheFirstBarLineFollowsASlowDragAndComesBackToTheSystemsStart) {
    ASSERT_TRUE(RunCommand(kCmdHandlesBarLine));
    Measure* first = MeasureAt(0);
    System* system = SystemMeasureRel::GetSystem(first);
    ASSERT_EQ(first->GetLeft(), system->GetLeft());
    RunDragChecks("first-bar-line-slowly", [&] {
        EXPECT_TRUE(DragBy(view->viewport(), HandlePixel(StartBarHandle(first)), DeviceBy(200, 0),
                           "the bar line", 8));
    });
    EXPECT_TRUE(
        DragBy(view->viewport(), HandlePixel(StartBarHandle(first)), DeviceBy(200, 0), "the bar line", 8));
    EXPECT_NEAR(first->GetLeft(), system->GetLeft() + 200, 20);
    EXPECT_TRUE(
        DragBy(view->viewport(), HandlePixel(StartBarHandle(first)), DeviceBy(-300, 0), "the bar line", 8));
    EXPECT_EQ(first->GetLeft(), system->GetLeft()) << "back at the system's start, not before it";
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
}

// A rest in the middle of a beam of eighths, dragged up, down and sideways:
// the beam over it is repainted whole, as a full redraw shows it.
TEST_F(ScoreDragsTest, ARestInsideABeamDraggedRepaintsTheBeamWhole) {
    const QString path = folder.filePath("inside.zun");
    ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
        score.Pages({1}).AllPreferences(port).PianoStaves(port).Measures(2);
        Measure* first = score.MeasuresOf(0).front();
        score.Clef(port, first, 0, ClafKinds::kTreble);
        std::vector<BeamSymbol*> beamed;
        for (int32_t x : {150, 300, 600, 750}) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {int16_t(x / 150)};
            ChordSymbol* chord = score.Chord(port, first, spec);
            chord->FirstStem()->SetDirection(Stem::kUp, port);
            beamed.push_back(chord->FirstStem());
        }
        RestSpec rest;
        rest.x = 450;
        rest.value = 8;
        beamed.insert(beamed.begin() + 2, score.Rest(port, first, rest));
        BeamSpec up;
        up.direction = 'U';
        score.BeamOver(port, beamed, up);
    }));
    view = OpenShownScore(path, QSize(1000, 900));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    Pause* rest = dynamic_cast<Pause*>(SymbolAt(0, 0, 2));
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(BeamOf(rest), nullptr);
    for (const QPoint by : {QPoint(0, -130), QPoint(0, -60), QPoint(0, 170), QPoint(-40, 0), QPoint(60, 0)}) {
        RunDragChecks("rest-inside-a-beam-by-" + std::to_string(by.x()) + "-" + std::to_string(by.y()), [&] {
            EXPECT_TRUE(
                DragBy(view->viewport(), Device(MiddleOf(rest)), DeviceBy(by.x(), by.y()), "the rest", 8));
        });
    }
}
