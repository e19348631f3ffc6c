// The drags of the marks that span measures: hairpins, octave, pedal and
// trill lines, and repeat endings; each placed mark sized by its drag, the
// grip under the press, the re-linking of anchors across bar lines and a
// system break, the limits, and that a drag is one undo step that a cancel
// puts back byte for byte.
#include "edit/ArrowSelection.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/BeamFitting.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/Endings.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Trillo.h"
#include "model/notes/Accident.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "store/MemoryManager.h"
#include "support/PageInk.h"
#include "support/SymbolClickWindow.h"
#include "tools/drag/ArpeggioDrag.h"
#include "tools/drag/BeamDrag.h"
#include "tools/drag/CodaDrag.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/EndDrag.h"
#include "tools/drag/HairpinDrag.h"
#include "tools/drag/LineMarkDrag.h"
#include "tools/drag/MarkDrags.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/drag/StaffSymbolDrag.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/insert/LineMarkInsertion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <string>
#include <vector>

namespace {

// Click takes these item numbers together with a tool, and a number is good only with its own: the
// hairpin and the piano sign go with kToolDynamics, octave and pedal with kToolSymbols2, both
// trill items with kToolSymbols1. Equal numbers under different tools are different marks.
constexpr int16_t kHairpinTool = 18;
constexpr int16_t kOttavaTool = 3;
constexpr int16_t kPedaleTool = 13;
constexpr int16_t kTrilloTool = 2;
constexpr int kMarkStaff = 1;        // the treble staff
// Counted in thousandths of a line space from the top line: five lines enclose four spaces, which
// makes 4000.
constexpr int32_t kMarkDepth = 4000; // on the staff's bottom line
constexpr int16_t kPianoItem = 4;
constexpr int16_t kTrillSignItem = 1; // a free symbol of the first symbol palette
constexpr int16_t kStaffTextItem = 1;
constexpr int16_t kMarkDragTestSharpItem = 23;

// Where a mark's anchors stand: (system, measure) of the first and the last.
struct SpanInMarkDragTest {
    // Both indices count from 0, the measure within its system. A value of -1 means that the
    // anchor stands in none of the four measures looked at.
    int firstSystem, firstMeasure, lastSystem, lastMeasure;
};

// Places marks by tool clicks or straight in the model, presses on them through the drag start
// that is given the object, moves the running session and compares byte snapshots. Two scales meet
// here: the pointer moves in page units, while most marks store x in thousandths of their
// measure's usable width and y in thousandths of a line space. Endings, beam heights, page texts
// and lyrics are checked in page units instead.
class MarkDragTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        InstallMarkDrags();
    }
    void TearDown() override {
        // A drag left open by a failed assertion is ended while its window and score still exist;
        // the line mark drags are emptied before the base class takes both down.
        DragSession::Cancel(false);
        InstallLineMarkDrags({});
        SymbolClickWindowTest::TearDown();
    }
    // Only for the treble staff, where the line marks are placed. Tests that work on another staff
    // ask the score directly with the staff's number.
    MeasureStaff* CellAt(int systemIndex, int measureIndex) const {
        return score->MeasureStaffAt(score->MeasuresOf(systemIndex).at(measureIndex), kMarkStaff);
    }
    // The part of the measure's width that is left after its header. An x of 0 lies at the
    // header's end and 1000 at the right bar line, so this is the factor between stored x and page
    // units.
    int32_t Usable(int systemIndex, int measureIndex) const {
        return MeasureUnits::Usable(window->GetPort(), score->MeasuresOf(systemIndex).at(measureIndex),
                                    score->StaffAt(systemIndex, kMarkStaff)->GetLineSpace());
    }
    int32_t LineSpace() const { return score->StaffAt(0, kMarkStaff)->GetLineSpace(); }
    // The page point of a point in the frame of a system of the page.
    Point OnPage(int systemIndex, Point p) const {
        return Point{p.h + window->GetPage()->GetLeftMargin(),
                     p.v + score->SystemAt(0, systemIndex)->GetTop()};
    }
    // Moves the running drag by thousandths of the usable width of a measure and of the line space.
    void MoveBy(Point from, int systemIndex, int measureIndex, int32_t dx, int32_t dy) {
        ASSERT_NE(DragSession::Active(), nullptr);
        DragSession::Active()->PointerMoved(from.h + Usable(systemIndex, measureIndex) * dx / 1000,
                                            from.v + LineSpace() * dy / 1000);
    }
    // Returns the first child of the wanted type, or null. With two such marks in one cell it
    // would find the older or the newer one by order alone, so the table tests delete their mark
    // before the next case.
    template <class Mark> Mark* MarkIn(MeasureStaff* cell) const {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<Mark*>(symbol)) return mark;
        return nullptr;
    }
    // A line mark placed by a click at x1 and sized by its drag to x2 (thousandths of the usable width).
    void Place(uint8_t tool, int16_t item, int systemIndex, int measureIndex, int32_t x1, int32_t x2,
               int32_t rise = 0) {
        const Point at = AtMeasurePoint(systemIndex, measureIndex, kMarkStaff, x1, kMarkDepth);
        // The click places the mark and at once starts its sizing drag, so the move and the
        // release that follow belong to the placement and not to a second drag.
        Click(tool, item, at);
        // The rise counts upwards while page y grows downwards, hence the minus sign.
        MoveBy(at, systemIndex, measureIndex, x2 - x1, -rise);
        DragSession::Release();
    }
    Hairpin* PlaceHairpin(int systemIndex, int measureIndex, int32_t x1 = 100, int32_t x2 = 900) {
        // The rise of 500 pulls the upper corner up by half a line space while sizing, which opens
        // the wedge by that much on each side of its axis.
        Place(kToolDynamics, kHairpinTool, systemIndex, measureIndex, x1, x2, 500);
        MarkHairpin* mark = MarkIn<MarkHairpin>(CellAt(systemIndex, measureIndex));
        // A failed placement gives null here, which the callers assert on before they use the
        // wedge.
        return mark ? HairpinMarkHairpinRel::GetHairpin(mark) : nullptr;
    }
    // A press on the mark at the page point through the hit test's drag start.
    bool Press(DrawPatch* anchor, Point at) {
        // The anchor says which mark is meant and the point says where it is gripped. The return
        // value tells whether a drag has started; if not, there is no session to move or release.
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        return StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, anchor, at.h, at.v);
    }
    // Collects the cell of each anchor in the order of the relation and looks up the first and the
    // last among two systems of two measures. It relies on the anchors being linked from left to
    // right: anchors in the wrong order would show as a span with its ends exchanged.
    template <class Rel, class Symbol> SpanInMarkDragTest SpanOf(Symbol* symbol) const {
        SpanInMarkDragTest span{-1, -1, -1, -1};
        std::vector<MeasureStaff*> cells;
        for (auto* mark : Children<Rel>(symbol))
            cells.push_back(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark));
        for (int s = 0; s < 2; ++s)
            for (int m = 0; m < 2; ++m) {
                // Only treble cells are compared, so a mark on another staff keeps -1 in all four
                // fields.
                if (!cells.empty() && cells.front() == CellAt(s, m))
                    span.firstSystem = s, span.firstMeasure = m;
                if (!cells.empty() && cells.back() == CellAt(s, m)) span.lastSystem = s, span.lastMeasure = m;
            }
        return span;
    }
    static bool Same(const SpanInMarkDragTest& a, const SpanInMarkDragTest& b) {
        return a.firstSystem == b.firstSystem && a.firstMeasure == b.firstMeasure &&
               a.lastSystem == b.lastSystem && a.lastMeasure == b.lastMeasure;
    }
    // The text tool makes texts of the kind.
    void UseTexts(int16_t kind) {
        ZunaFont* font =
            DocumentFontRel::AcquireFont(window->GetPort(), score->GetDocument(), "Times New Roman", 189, 0);
        // The record is linked to the document as one edit step. Its kind decides what the text
        // tool creates afterwards, so this has to run before the click.
        InStep([&] {
            auto* record = TextPref::NewDocumentRecord(font);
            DocumentPreferencesRel::Link(score->GetDocument(), record);
            record->SetTextKind(kind);
            record->SetDefaultText("dolce");
        });
    }
    // Undo and redo of the last drag, byte for byte.
    void ExpectUndoRedo(const std::vector<uint8_t>& before, const std::string& what) {
        const std::vector<uint8_t> after = SaveBytes();
        window->Undo();
        EXPECT_EQ(SaveBytes(), before) << what << ": undone";
        window->Redo();
        EXPECT_EQ(SaveBytes(), after) << what << ": redone";
        window->Undo();
    }
};

using GripInMarkDragTest = HairpinDrag::Grip;

// Runs one press, drag and release for each row on a fresh wedge and compares kind and span with
// the table. The kind follows from where the open end lies in the end: right of the vertex it is a
// crescendo, left of it a diminuendo.
TEST_F(MarkDragTest, HairpinDragsAndTheirResults) {
    struct Case {
        std::string what;
        int systemIndex, measureIndex; // where the crescendo stands, from 100 to 900
        GripInMarkDragTest grip;
        // Each point is counted from the press. A long way is split in two, because one step
        // across more than a measure is refused.
        std::vector<Point> moves; // thousandths of the usable width and of the line space, from the press
        bool changed;
        uint8_t kind;
        SpanInMarkDragTest span;
    };
    // The wedge starts at 100 to 900. Moved whole by 300 it reaches 400 to 1200, so only its last
    // anchor crosses the bar line. The open end moved left by 1150 lands at -250, in the measure
    // before and left of the vertex: a diminuendo. The vertex moved by 850 stands at 950, past the
    // open end at 900, which turns the kind inside one measure. In the last measure 900 + 200 lies
    // beyond the score, so the wedge keeps its height as well, although 300 down alone would fit.
    const std::vector<Case> cases = {
        {"whole wedge down a line space",
         0,
         0,
         GripInMarkDragTest::kAll,
         {{0, 1000}},
         true,
         Hairpin::kCrescendo,
         {0, 0, 0, 0}},
        {"whole wedge right over the bar line",
         0,
         0,
         GripInMarkDragTest::kAll,
         {{300, 0}},
         true,
         Hairpin::kCrescendo,
         {0, 0, 0, 1}},
        {"open end right over the system break",
         0,
         1,
         GripInMarkDragTest::kUpperEnd,
         {{200, 0}, {400, 0}},
         true,
         Hairpin::kCrescendo,
         {0, 1, 1, 0}},
        {"open end left past the left bar line: a diminuendo over two measures",
         0,
         1,
         GripInMarkDragTest::kUpperEnd,
         {{-1150, 0}},
         true,
         Hairpin::kDiminuendo,
         {0, 0, 0, 1}},
        {"vertex past the open end inside the measure: a diminuendo",
         0,
         0,
         GripInMarkDragTest::kVertex,
         {{850, 0}},
         true,
         Hairpin::kDiminuendo,
         {0, 0, 0, 0}},
        {"a step of more than one measure is refused",
         0,
         0,
         GripInMarkDragTest::kAll,
         {{2500, 0}},
         false,
         Hairpin::kCrescendo,
         {0, 0, 0, 0}},
        {"the score's last measure holds the whole wedge",
         1,
         1,
         GripInMarkDragTest::kAll,
         {{200, 300}},
         false,
         Hairpin::kCrescendo,
         {1, 1, 1, 1}},
        {"lower corner pulled above the vertex line keeps its height",
         0,
         0,
         GripInMarkDragTest::kLowerEnd,
         {{50, -2000}},
         true,
         Hairpin::kCrescendo,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hairpin* hairpin = PlaceHairpin(c.systemIndex, c.measureIndex);
        ASSERT_NE(hairpin, nullptr);
        const Point apex = hairpin->GetOffset();
        const Point leg = hairpin->GetEndOffset();
        // Both heights are in thousandths of a line space and grow downwards, so apex minus leg is
        // half the opening: the height a new wedge starts with plus the 500 of the sizing drag.
        EXPECT_EQ(apex.v - leg.v, HairpinDrag::kNewHalfOpening + 500) << "the sizing drag opened the wedge";
        // Placing the wedge made steps of its own. They are dropped here so that the later Undo
        // can take back nothing but the drag.
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        // The upper corner is the default; the branches below replace it for the other grips. For
        // the whole wedge the press lies on the axis halfway between vertex and open end, far
        // enough from each to be none of the three corners.
        Point grab = hairpin->LegEndPoint(window->GetPort());
        if (c.grip == GripInMarkDragTest::kVertex) grab = hairpin->ApexPoint(window->GetPort());
        if (c.grip == GripInMarkDragTest::kLowerEnd) grab = hairpin->MirrorLegEndPoint(window->GetPort());
        if (c.grip == GripInMarkDragTest::kAll)
            grab = Point{(hairpin->ApexPoint(window->GetPort()).h + grab.h) / 2,
                         hairpin->ApexPoint(window->GetPort()).v};
        // The wedge's points count from its system, the press from the page.
        grab = OnPage(c.systemIndex, grab);
        ASSERT_TRUE(Press(hairpin->FirstMark(), grab));
        // The cast rests on the press above, which was given a hairpin's anchor. The grip has to
        // be read before the release ends the session.
        auto* drag = static_cast<HairpinDrag*>(DragSession::Active()->GetDragger());
        EXPECT_EQ(drag->GetGrip(), c.grip);
        for (const Point& p : c.moves)
            MoveBy(grab, c.systemIndex, c.measureIndex, p.h, p.v);
        DragSession::Release();
        // The dragged objects must be back in the sheet after a refused drag just as after an
        // accepted one.
        EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
        EXPECT_EQ(SaveBytes() != before, c.changed);
        EXPECT_EQ(hairpin->GetKind(), c.kind);
        EXPECT_TRUE(Same(SpanOf<HairpinMarkHairpinRel>(hairpin), c.span));
        EXPECT_EQ(Fault(), "");
        // Pulling the lower corner 2000 up would carry it over the axis. The height is then kept
        // while the sideways part of the same motion still counts.
        if (c.grip == GripInMarkDragTest::kLowerEnd) {
            EXPECT_EQ(hairpin->GetEndOffset().v, leg.v) << "the height stays";
            EXPECT_NE(hairpin->GetEndOffset().h, leg.h) << "x follows";
        }
        if (c.changed) ExpectUndoRedo(before, c.what);
        // The undone drag has left the wedge as placed. It is removed because later rows use the
        // same measure and MarkIn would find this one first.
        InStep([&] { DeleteHairpin(window->GetSheet(), hairpin); });
    }
}

// Checks the reach of a corner at its limit: 99 units off in both directions still takes the
// corner, 100 in one direction is already the whole wedge.
TEST_F(MarkDragTest, AHairpinGripIsTakenWithinNinetyNineUnits) {
    Hairpin* hairpin = PlaceHairpin(0, 0);
    ASSERT_NE(hairpin, nullptr);
    System* first = score->SystemAt(0, 0);
    const Point leg = hairpin->LegEndPoint(window->GetPort());
    EXPECT_EQ(HairpinDrag::GripAt(window->GetPort(), hairpin, first, Point{leg.h + 99, leg.v + 99}),
              GripInMarkDragTest::kUpperEnd);
    EXPECT_EQ(HairpinDrag::GripAt(window->GetPort(), hairpin, first, Point{leg.h + 100, leg.v}),
              GripInMarkDragTest::kAll);
    // The same place on the next system is no grip of this wedge.
    EXPECT_EQ(HairpinDrag::GripAt(window->GetPort(), hairpin, score->SystemAt(0, 1), leg),
              GripInMarkDragTest::kAll);
}

TEST_F(MarkDragTest, APlacedHairpinIsSizedOverTheSystemBreakInOneUndoStep) {
    // Emptied before the placement and not after it as in the other tests, because here the
    // placement itself has to be part of the single step.
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    // The measure is the last of its system, so sizing from 500 to 1500 puts the end halfway into
    // the first measure of the next system.
    Hairpin* hairpin = PlaceHairpin(0, 1, 500, 1500);
    ASSERT_NE(hairpin, nullptr);
    EXPECT_TRUE(Same(SpanOf<HairpinMarkHairpinRel>(hairpin), SpanInMarkDragTest{0, 1, 1, 0}));
    EXPECT_EQ(Fault(), "");
    window->Undo();
    EXPECT_EQ(SaveBytes(), before) << "one Undo takes back the sized hairpin";
    // Escape while sizing takes the new mark back with the placement.
    const Point at = AtMeasurePoint(0, 1, kMarkStaff, 500, kMarkDepth);
    Click(kToolDynamics, kHairpinTool, at);
    // 500 + 800 lies behind the system break, so the cancel has to undo a re-linked anchor besides
    // removing the new mark.
    MoveBy(at, 0, 1, 800, 0);
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(DragSession::Active(), nullptr);
}

TEST_F(MarkDragTest, EscapePutsAHairpinBackByteForByte) {
    Hairpin* hairpin = PlaceHairpin(0, 1);
    ASSERT_NE(hairpin, nullptr);
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    const Point grab = OnPage(0, hairpin->LegEndPoint(window->GetPort()));
    ASSERT_TRUE(Press(hairpin->FirstMark(), grab));
    MoveBy(grab, 0, 1, 600, 0);
    // The second move adds a change of height to the crossed system break, so the cancel must
    // restore the place, the opening and the anchors together.
    MoveBy(grab, 0, 1, 600, -300);
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), before);
    // The undo list was empty before the press, and a cancelled drag must leave it so.
    EXPECT_FALSE(window->CanUndo());
    // During the drag the mark is among the dragged objects. The cancel has to file it in the
    // sheet again, or it could no longer be found there.
    EXPECT_TRUE(window->GetSheet()->Contains(hairpin->FirstMark()));
}

// The octave, pedal and trill lines share the base class Spanner for their end points, but each
// has its own mark type, relation and delete function. The test therefore works on the base
// pointer and asks for the concrete type where they differ.
TEST_F(MarkDragTest, LineDragsAndTheirResults) {
    enum Kind { kOctave, kPedal, kTrill };
    struct Case {
        std::string what;
        Kind kind;
        int systemIndex, measureIndex; // where the line stands, from 100 to 900
        // The start is pressed when both end and middle are false; middle overrides the x of the
        // press only.
        bool end;                      // the press on the end, else on the start (or the middle)
        bool middle;
        std::vector<Point> moves;
        bool changed;
        SpanInMarkDragTest span;
        int32_t endX; // expected end x, or -1 when not checked
    };
    // The lines stand from 100 to 900. An end moved by 400 lands at 1300 and so in the next
    // measure, a start moved by -600 at -500 in the one before. The start moved by 850 would come
    // to 950, past the end at 900, and is refused. The whole trill line moved by -1250 would begin
    // at -1150, where the score has no measure. Refused rows expect the end at 900 as placed.
    const std::vector<Case> cases = {
        {"octave end right over the system break",
         kOctave,
         0,
         1,
         true,
         false,
         {{400, 0}},
         true,
         {0, 1, 1, 0},
         -1},
        {"trill start left over the bar line",
         kTrill,
         0,
         1,
         false,
         false,
         {{-600, 0}},
         true,
         {0, 0, 0, 1},
         -1},
        {"pedal line whole right over the bar line",
         kPedal,
         0,
         0,
         false,
         true,
         {{300, 200}},
         true,
         {0, 0, 0, 1},
         -1},
        {"pedal end over the system break and back lands where it was",
         kPedal,
         0,
         1,
         true,
         false,
         {{400, 0}, {0, 0}},
         false,
         {0, 1, 0, 1},
         900},
        {"octave start onto its end is refused",
         kOctave,
         0,
         0,
         false,
         false,
         {{850, 0}},
         false,
         {0, 0, 0, 0},
         900},
        {"whole trill line before the score's first measure is refused",
         kTrill,
         0,
         0,
         false,
         true,
         {{-1250, 0}},
         false,
         {0, 0, 0, 0},
         900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t tool = c.kind == kTrill ? kToolSymbols1 : kToolSymbols2;
        const int16_t item = c.kind == kOctave ? kOttavaTool : c.kind == kPedal ? kPedaleTool : kTrilloTool;
        Place(tool, item, c.systemIndex, c.measureIndex, 100, 900);
        MeasureStaff* cell = CellAt(c.systemIndex, c.measureIndex);
        // Just one of the three lookups below succeeds, because each case removes its line again.
        // A line left behind would overwrite the pointers.
        Spanner* line = nullptr;
        DrawPatch* anchor = nullptr;
        if (auto* mark = MarkIn<MarkOttava>(cell)) line = OttavaMarkOttavaRel::GetOttava(mark), anchor = mark;
        if (auto* mark = MarkIn<MarkPedale>(cell)) line = PedaleMarkPedaleRel::GetPedale(mark), anchor = mark;
        if (auto* mark = MarkIn<MarkTrillo>(cell)) line = TrilloMarkTrilloRel::GetTrillo(mark), anchor = mark;
        ASSERT_NE(line, nullptr);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        const Point start = line->StartPoint(window->GetPort());
        const Point end = line->EndPoint(window->GetPort());
        Point grab = c.end ? end : start;
        if (c.middle) grab.h = (start.h + end.h) / 2;
        // The press lies 50 page units above the line's own points and still has to take the line
        // by the intended part.
        grab = OnPage(c.systemIndex, Point{grab.h, grab.v - 50});
        ASSERT_TRUE(Press(anchor, grab));
        for (const Point& p : c.moves) {
            MoveBy(grab, c.systemIndex, c.measureIndex, p.h, p.v);
            // Comparing addresses picks the first element itself, whatever its values; it works
            // because the loop variable is a reference into the list. Without this check in
            // mid-drag the row that goes over the break and back would also pass if the line had
            // never moved.
            if (c.moves.size() > 1 && &p == &c.moves.front()) {
                auto* pedal = dynamic_cast<Pedale*>(line);
                ASSERT_NE(pedal, nullptr);
                EXPECT_TRUE(Same(SpanOf<PedaleMarkPedaleRel>(pedal), SpanInMarkDragTest{0, 1, 1, 0}))
                    << "over the break first";
            }
        }
        DragSession::Release();
        EXPECT_EQ(SaveBytes() != before, c.changed);
        EXPECT_EQ(Fault(), "");
        // One of the three casts below fills both values. Each line type has its own relation and
        // end offset, so the base pointer is not enough here.
        SpanInMarkDragTest span{};
        int32_t endX = 0;
        if (auto* o = dynamic_cast<Ottava*>(line))
            span = SpanOf<OttavaMarkOttavaRel>(o), endX = o->GetEndOffset().h;
        if (auto* p = dynamic_cast<Pedale*>(line))
            span = SpanOf<PedaleMarkPedaleRel>(p), endX = p->GetEndOffset().h;
        if (auto* t = dynamic_cast<Trillo*>(line))
            span = SpanOf<TrilloMarkTrilloRel>(t), endX = t->GetEndOffset().h;
        EXPECT_TRUE(Same(span, c.span));
        if (c.endX >= 0) {
            // The end has gone from thousandths to whole page units and back, so a few thousandths
            // of rounding are allowed.
            EXPECT_NEAR(endX, c.endX, 3);
        }
        if (c.changed) ExpectUndoRedo(before, c.what);
        // Clears the cell for the next case. At this point the drag has been refused or undone, so
        // the line stands as it was placed.
        InStep([&] {
            if (auto* o = dynamic_cast<Ottava*>(line))
                DeleteOttava(window->GetSheet(), score->GetDocument(), o);
            if (auto* p = dynamic_cast<Pedale*>(line)) DeletePedale(window->GetSheet(), p);
            if (auto* t = dynamic_cast<Trillo*>(line))
                DeleteTrillo(window->GetSheet(), score->GetDocument(), t);
        });
    }
}

// The bracket's line and its hooks are tied together: dragged whole, the line moves and the hooks
// keep their length; dragged by the corner, the hooks take up the difference so that their lower
// ends stay in place.
TEST_F(MarkDragTest, EndingDragsMoveTheLineAndTheCorner) {
    struct Case {
        std::string what;
        int32_t pressX; // from the left hook, page units
        int32_t pressY; // below the line, page units
        bool starts;    // whether a drag starts
        EndDrag::Grip grip;
        std::vector<int32_t> moves; // dy from the press
        int32_t dy, dHook;          // the change of the line's height and of the hook length
    };
    const std::vector<Case> cases = {
        {"whole bracket down", 300, 30, true, EndDrag::Grip::kAll, {50}, 50, 0},
        {"sideways moves nothing", 300, 30, true, EndDrag::Grip::kAll, {0}, 0, 0},
        {"corner down shortens the hooks", 50, 30, true, EndDrag::Grip::kCorner, {50}, 50, -50},
        {"corner up lengthens them", -50, 30, true, EndDrag::Grip::kCorner, {-80}, -80, 80},
        {"the corner never reaches the hooks' ends",
         50,
         30,
         true,
         EndDrag::Grip::kCorner,
         {Endings::kNewHookLength},
         0,
         0},
        {"below the upper third of the hooks nothing starts",
         300,
         Endings::kNewHookLength / 2,
         false,
         EndDrag::Grip::kNone,
         {},
         0,
         0},
    };
    Endings* endings = nullptr;
    InStep([&] {
        // Spans from the last measure of the first system to the first of the second, so the
        // bracket dragged below is one that continues over a system break. The new object comes
        // back through the last argument.
        Endings::ApplyText(window->GetPort(), score->MeasuresOf(0).at(1), score->MeasuresOf(1).at(0), "1.",
                           &endings);
    });
    ASSERT_NE(endings, nullptr);
    window->Redraw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        const Point line = endings->GetOffset();
        const int32_t hook = endings->GetHookLength();
        const Point at =
            OnPage(0, Point{endings->StartPoint(window->GetPort()).h + c.pressX, line.v + c.pressY});
        EXPECT_EQ(Press(endings->FirstMark(), at), c.starts);
        // Without a drag there is no active session, so the lines below would follow a null
        // pointer.
        if (!c.starts) continue;
        EXPECT_EQ(static_cast<EndDrag*>(DragSession::Active()->GetDragger())->GetGrip(), c.grip);
        for (int32_t dy : c.moves)
            DragSession::Active()->PointerMoved(at.h + 40, at.v + dy);
        DragSession::Release();
        EXPECT_EQ(endings->GetOffset().v, line.v + c.dy);
        EXPECT_EQ(endings->GetHookLength(), hook + c.dHook);
        EXPECT_EQ(endings->GetOffset().h, line.h);
        // A row without a change has left no step for Undo and Redo to work on.
        if (c.dy != 0) ExpectUndoRedo(before, c.what);
        // One bracket serves all rows, so each has to hand it on exactly as it found it. Otherwise
        // the distances of the next row would start from another line.
        EXPECT_EQ(SaveBytes(), before);
    }
}

// Compares three symbols that treat a bar line differently: a dynamic and a staff text move to the
// measure they are dropped in, while a free symbol stays with its own measure and only its x grows
// past 1000.
TEST_F(MarkDragTest, StaffSymbolDragsAndTheirResults) {
    UseTexts(TextPref::kSelectedStaff);
    InStep([&] {
        DocumentPreferencesRel::Link(score->GetDocument(), new AuxNotePref(AuxNotePref::NewDocumentValues()));
    });
    enum Kind { kDynamic, kFree, kText };
    constexpr int32_t kSymbolPlaceY = -1500; // thousandths of the line space, from the top line
    constexpr int32_t kTextPlaceY = -2000;
    struct Case {
        std::string what;
        Kind kind;
        int systemIndex, measureIndex;
        int32_t x;  // where the symbol is placed
        int32_t dx; // thousandths of the usable width of its measure
        int toSystem, toMeasure;
        int32_t toX;    // expected x: less the header share of the new measure with -1,
        int headerSign; // plus that of the old measure with +1
    };
    // The dynamic at 900 moved by 150 comes to 1050, which is 50 past the bar line. At 100 moved
    // by -300 it would leave the staff and stops at the first bar line. The free symbol goes from
    // 800 to 1100 and keeps its measure. The text at 100 moved by -300 lies 200 before the bar
    // line, which is 800 in the measure before.
    const std::vector<Case> cases = {
        {"dynamic over the system break", kDynamic, 0, 1, 900, 150, 1, 0, 50, -1},
        {"dynamic stops at the staff's first bar line", kDynamic, 0, 0, 100, -300, 0, 0, 0, -1},
        {"free symbol passes the bar line and stays", kFree, 0, 0, 800, 300, 0, 0, 1100, 0},
        {"staff text into the previous measure", kText, 0, 1, 100, -300, 0, 0, 800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A text's baseline stands higher than a glyph's middle: its
        // descent clear of the staff's top line, where the drop leaves it.
        const int32_t placeY = c.kind == kText ? kTextPlaceY : kSymbolPlaceY;
        const Point at = AtMeasurePoint(c.systemIndex, c.measureIndex, 2, c.x, placeY);
        if (c.kind == kDynamic) Click(kToolDynamics, kPianoItem, at);
        if (c.kind == kFree) Click(kToolSymbols1, kTrillSignItem, at);
        if (c.kind == kText) Click(kToolText, kStaffTextItem, at);
        MeasureStaff* cell = score->MeasureStaffAt(score->MeasuresOf(c.systemIndex).at(c.measureIndex), 2);
        StaffMeasureSymbol* symbol = nullptr;
        if (c.kind == kDynamic) symbol = MarkIn<Dinamiche>(cell);
        if (c.kind == kFree) symbol = MarkIn<SimboliVari>(cell);
        if (c.kind == kText) symbol = MarkIn<MeasureStaffText>(cell);
        ASSERT_NE(symbol, nullptr);
        // The placement is dropped from the undo list so that the Undo below takes back only the
        // drag.
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, symbol, at.h, at.v));
        // The way is scaled by the measure the symbol starts in, even when it ends in another one
        // with a different usable width.
        const int32_t usable =
            MeasureUnits::Usable(window->GetPort(), score->MeasuresOf(c.systemIndex).at(c.measureIndex),
                                 score->StaffAt(c.systemIndex, 2)->GetLineSpace());
        // The 40 page units down are the same in each row and serve the check that the height
        // follows too.
        DragSession::Active()->PointerMoved(at.h + usable * c.dx / 1000, at.v + 40);
        DragSession::Release();
        Measure* target = score->MeasuresOf(c.toSystem).at(c.toMeasure);
        EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol), score->MeasureStaffAt(target, 2));
        Measure* from = score->MeasuresOf(c.systemIndex).at(c.measureIndex);
        // The header's width in thousandths of the measure's usable width. An x of 0 lies at the
        // header's end, so the bar line itself stands at minus this share.
        const int32_t fromShare = MeasureUnits::HeaderShare(window->GetPort(), from,
                                                            score->StaffAt(c.systemIndex, 2)->GetLineSpace());
        const int32_t toShare = MeasureUnits::HeaderShare(window->GetPort(), target,
                                                          score->StaffAt(c.toSystem, 2)->GetLineSpace());
        // Going right, the header of the new measure is subtracted: with a share of 120, 50 past
        // the bar line is x = 50 - 120 = -70. Going left, the header of the old measure was part
        // of the way and is added: 800 becomes 920. A symbol that keeps its measure needs no
        // correction.
        const int32_t header = c.headerSign > 0 ? -fromShare : c.headerSign < 0 ? toShare : 0;
        Point offset{0, 0};
        symbol->GetOffset(offset);
        EXPECT_NEAR(offset.h, c.toX - header, 3);
        EXPECT_GT(offset.v, placeY) << "y follows";
        EXPECT_EQ(Fault(), "");
        ExpectUndoRedo(before, c.what);
        // The free symbol stays: no other case looks at its measure staff.
        InStep([&] {
            // Dynamics and staff texts have delete functions of their own, hence the casts.
            if (auto* d = dynamic_cast<Dinamiche*>(symbol))
                DeleteDinamiche(window->GetSheet(), score->GetDocument(), d);
            if (auto* t = dynamic_cast<MeasureStaffText*>(symbol))
                DeleteMeasureStaffText(window->GetSheet(), t);
        });
    }
}

// Tests the crossing on its own, without a pointer: MoveAcrossMeasures takes an x outside the
// measure, re-links the symbol and returns the x in the new measure.
TEST_F(MarkDragTest, ASymbolPastTheRightBarLineLandsAsFarPastTheNextLeftBarLine) {
    InStep([&] {
        DocumentPreferencesRel::Link(score->GetDocument(), new AuxNotePref(AuxNotePref::NewDocumentValues()));
    });
    const Point at = AtMeasurePoint(0, 1, 2, 500, -1500);
    Click(kToolDynamics, kPianoItem, at);
    auto* mark = MarkIn<Dinamiche>(score->MeasureStaffAt(score->MeasuresOf(0).at(1), 2));
    ASSERT_NE(mark, nullptr);
    MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    MeasureStaff* next = score->MeasureStaffAt(score->MeasuresOf(1).at(0), 2);
    const int32_t lineSpace = score->StaffAt(1, 2)->GetLineSpace();
    const int32_t header =
        MeasureUnits::HeaderShare(window->GetPort(), score->MeasuresOf(1).at(0), lineSpace);
    // With a header of no width, 50 - header would equal 50 and the test could not tell whether
    // the header was counted.
    ASSERT_GT(header, 0);
    int32_t x = 0;
    InStep([&] {
        // The cell is both input and result: it names the symbol's measure staff before the call
        // and the new one after it. The second call below starts from that updated value.
        x = DinamicheDrag::MoveAcrossMeasures(window->GetPort(), mark, cell, 1050, lineSpace,
                                              window->GetPage());
    });
    EXPECT_EQ(cell, next);
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark), next);
    // 1050 lies 50 past the right bar line. The next bar line stands at -header in its measure, so
    // the symbol lands at 50 - header.
    EXPECT_EQ(x, 50 - header);
    // Back over the same bar line: the header's share and the measure come back.
    InStep([&] {
        // From 50 - header, 100 to the left is 50 before the bar line at -header, which is 950 in
        // the measure before. Adding or dropping the header on one way only would break this round
        // trip.
        x = DinamicheDrag::MoveAcrossMeasures(window->GetPort(), mark, cell, x - 100, lineSpace,
                                              window->GetPage());
    });
    EXPECT_EQ(x, 950);
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark),
              score->MeasureStaffAt(score->MeasuresOf(0).at(1), 2));
}

TEST_F(MarkDragTest, ACodaSignPassesIntoTheNextSystemAndStopsAtTheScoresEnd) {
    Coda* coda = nullptr;
    InStep([&] {
        coda = new Coda(600, -500, "Coda");
        // A coda sign hangs on the measure itself and not on a measure staff, so its place is read
        // through this relation in all checks below.
        MeasureMeasureSymbolRel::Link(score->MeasuresOf(0).at(1), coda);
    });
    ASSERT_NE(coda, nullptr);
    // The sign was made without a tool click, so it has to be filed in the sheet by hand before a
    // drag can take it out and put it back.
    window->GetSheet()->Insert(window->GetPage(), coda, true);
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    const Point start = coda->GetOffset();
    // A press on the sign (drawn without a text font here: its place on the page).
    const Point at{window->GetPage()->GetLeftMargin() + 2000, score->SystemAt(0, 0)->GetTop() - 50};
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, coda, at.h, at.v));
    Measure* second = score->MeasuresOf(0).at(1);
    // The sign belongs to no staff whose line space could scale it, so a fixed unit stands in. The
    // header share below must use the same one, or the two would not fit together.
    const int32_t usable = MeasureUnits::Usable(window->GetPort(), second, CodaDrag::kCodaStaffUnit);
    // Chosen so that the sign comes to 1100 in its measure wherever it started, which is 100 past
    // the bar line and so in the next system.
    const int32_t dx = usable * (1100 - start.h) / 1000;
    DragSession::Active()->PointerMoved(at.h + dx, at.v + 7);
    DragSession::Release();
    Measure* third = score->MeasuresOf(1).at(0);
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(coda), third);
    const int32_t header = MeasureUnits::HeaderShare(window->GetPort(), third, CodaDrag::kCodaStaffUnit);
    EXPECT_NEAR(coda->GetOffset().h, 100 - header, 3);
    EXPECT_EQ(coda->GetOffset().v, start.v + 70) << "ten thousandths per page unit";
    EXPECT_EQ(Fault(), "");
    ExpectUndoRedo(before, "coda over the system break");
    // Escape puts it back, byte for byte.
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, coda, at.h, at.v));
    DragSession::Active()->PointerMoved(at.h + dx, at.v);
    DragSession::Cancel();
    EXPECT_EQ(SaveBytes(), before);
    // The byte comparison covers the document as a whole; this one shows that the sign is linked
    // to its first measure again.
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(coda), second);
}

TEST_F(MarkDragTest, AnAccidentalIsNudgedSidewaysOnlyAndAPageTextFollowsThePointer) {
    Note* note = nullptr;
    for (GenericNote* generic : NotesOf(violinChord))
        if (auto* each = dynamic_cast<Note*>(generic); each && each->GetStep() == 7) note = each;
    ASSERT_NE(note, nullptr);
    Click(kToolNotes, kMarkDragTestSharpItem, OnNote(violinChord, note));
    Accident* sign = FindNoteAccidental(note);
    ASSERT_NE(sign, nullptr);
    window->ClearUndo();
    std::vector<uint8_t> before = SaveBytes();
    const Point start = sign->GetOffset();
    // An accidental's offset is scaled by the line space in both directions, unlike a measure
    // symbol, whose x goes by the measure's width.
    const int32_t lineSpace = note->FindStaff()->GetLineSpace();
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    Point at = MiddleOf(sign);
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, sign, at.h, at.v));
    // One line space to the left and one down: the first counts as -1000 thousandths, the second
    // must have no effect.
    DragSession::Active()->PointerMoved(at.h - lineSpace, at.v + lineSpace);
    DragSession::Release();
    EXPECT_EQ(sign->GetOffset().h, start.h - 1000);
    EXPECT_EQ(sign->GetOffset().v, start.v) << "an accidental keeps its note's height";
    ExpectUndoRedo(before, "accidental");

    // From here on the text tool makes page texts. The record is linked before the click because
    // the click reads the kind.
    UseTexts(TextPref::kPage);
    Click(kToolText, kStaffTextItem,
          Point{window->GetPage()->GetLeftMargin() + 2000, score->SystemAt(0, 1)->GetTop() + 300});
    PageText* text = nullptr;
    // Runs to the end and keeps the last text of the page.
    for (PageText* each : Children<PagePageTextRel>(window->GetPage()))
        text = each;
    ASSERT_NE(text, nullptr);
    window->ClearUndo();
    // Taken anew, since the snapshot above comes from before the page text existed.
    before = SaveBytes();
    Point position{0, 0};
    text->GetPosition(position);
    at = MiddleOf(text);
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, text, at.h, at.v));
    DragSession::Active()->PointerMoved(at.h + 30, at.v - 40);
    DragSession::Release();
    Point moved{0, 0};
    text->GetPosition(moved);
    // A page text stores its place in page units, so the pointer's way is added without any
    // scaling.
    EXPECT_EQ(moved.h, position.h + 30);
    EXPECT_EQ(moved.v, position.v - 40);
    ExpectUndoRedo(before, "page text");
}

// The first motion of more than ten units picks one axis for the whole drag. The table checks each
// axis, the dead zone before the choice and the neighbour that limits the sideways way.
TEST_F(MarkDragTest, RestDragsAndTheirResults) {
    struct Case {
        std::string what;
        std::vector<Point> moves; // page units from the press
        bool sideways;            // the expected x: 700 plus the last move's share of the usable width
        int32_t y;
        int32_t lowestX; // the expected x when the move passes the chord before the rest (0: none)
    };
    Measure* measure = score->MeasuresOf(0).at(0);
    const int32_t usable = MeasureUnits::Usable(window->GetPort(), measure, ScoreBuilder::kLineSpace);
    // The rest starts at 700 and height 2000, and one line space down adds 1000. In the third row
    // the pointer has gone 40 down but also 11 sideways; sideways wins, and the later 300 down
    // change nothing. In the last row -600 would bring the rest to 100, but it stops at 201, right
    // of the chord before it.
    const std::vector<Case> cases = {
        {"down one staff space", {{0, ScoreBuilder::kLineSpace}}, false, 3000, 0},
        {"a motion within ten units moves nothing", {{5, 9}}, false, 2000, 0},
        {"a diagonal first motion chooses sideways", {{11, 40}, {11, 300}}, true, 2000, 0},
        {"sideways the rest stops right of the chord before it", {{-usable * 6 / 10, 0}}, true, 2000, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        const Point at = MiddleOf(violinRest);
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, violinRest, at.h, at.v));
        for (const Point& p : c.moves)
            DragSession::Active()->PointerMoved(at.h + p.h, at.v + p.v);
        DragSession::Release();
        // The limit comes first if the row has one, then the moved x, then the unmoved 700. The
        // moved x is computed in floating point and cut to a whole number, and it is compared
        // exactly, so a different rounding in the drag would fail here.
        const int32_t x = c.lowestX    ? c.lowestX
                          : c.sideways ? 700 + int32_t(1000.0 / usable * c.moves.back().h)
                                       : 700;
        EXPECT_EQ(violinRest->GetOffset().h, x);
        EXPECT_EQ(violinRest->GetOffset().v, c.y);
        EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
        // The rest must be filed in the sheet again after the drag, also in the row where it did
        // not move.
        EXPECT_TRUE(window->GetSheet()->Contains(violinRest));
        // The row within the dead zone leaves no step, so Undo and Redo are tried only when
        // something has changed.
        if (SaveBytes() != before) ExpectUndoRedo(before, c.what);
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(MarkDragTest, AClefChangeMovesSidewaysBetweenTheNotesOfItsStaff) {
    constexpr int16_t kTrebleClefItem = 1;
    struct Case {
        std::string what;
        int docStaff;
        int32_t dx;     // thousandths of the usable width
        int32_t expect; // the clef's x after the drag
    };
    // Each clef is placed at 500. On the empty staff 500 + 300 gives 800, while 500 - 700 would
    // lie inside the header and stops at 0. On the violin staff 900 would pass the rest at 700, so
    // the clef stops one thousandth before it, at 699.
    const std::vector<Case> cases = {
        {"right on an empty staff", 2, 300, 800},
        {"left on an empty staff stops at the header's end", 2, -700, 0},
        {"right on the violin staff stops before its rest", 0, 400, 699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(kToolClefs, kTrebleClefItem, AtMeasurePoint(0, 0, c.docStaff, 500, 2000));
        auto* clef = MarkIn<MovingClaf>(score->MeasureStaffAt(score->MeasuresOf(0).at(0), c.docStaff));
        ASSERT_NE(clef, nullptr);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        Point start{0, 0};
        clef->GetOffset(start);
        const Point at = MiddleOf(clef);
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, clef, at.h, at.v));
        const int32_t usable = MeasureUnits::Usable(window->GetPort(), score->MeasuresOf(0).at(0),
                                                    score->StaffAt(0, c.docStaff)->GetLineSpace());
        // The 200 page units down are there to be ignored, as the check of the height shows.
        DragSession::Active()->PointerMoved(at.h + usable * c.dx / 1000, at.v + 200);
        DragSession::Release();
        Point moved{0, 0};
        clef->GetOffset(moved);
        EXPECT_NEAR(moved.h, c.expect, 3);
        EXPECT_EQ(moved.v, start.v) << "a clef moves sideways only";
        ExpectUndoRedo(before, c.what);
        // Two rows use the same staff and measure, so the clef has to go before the next click, or
        // MarkIn could return the old one.
        InStep([&] { DeleteClaf(window->GetPort(), window->GetSheet(), score->GetDocument(), clef); });
    }
}

// Where the press lies along the beam decides what moves: the first third the start, the last
// third the end, the middle both. The stems between the ends have to follow, so the middle one is
// checked against the line through the two ends.
TEST_F(MarkDragTest, ABeamIsTiltedByItsEndsAndShiftedByItsMiddle) {
    constexpr int kBeamStaff = 2;
    constexpr uint8_t kEighth = 8;
    Measure* measure = score->MeasuresOf(0).at(1);
    std::vector<BeamSymbol*> stems;
    for (int32_t x : {200, 500, 800}) {
        ChordSpec spec;
        spec.docStaff = kBeamStaff;
        spec.x = x;
        spec.value = kEighth;
        // All three chords sit on the same step, so their stems give the beam no reason to slope
        // and the changes of the two ends can be read directly.
        spec.steps = {5};
        stems.push_back(score->Chord(window->GetPort(), measure, spec)->FirstStem());
    }
    Beam* beam = score->BeamOver(window->GetPort(), stems, {});
    window->Redraw();
    GraphicPort* port = window->GetPort();
    System* system = score->SystemAt(0, 0);
    const int32_t lineSpace = score->StaffAt(0, kBeamStaff)->GetLineSpace();
    const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
    const int32_t usable = measure->GetWidth() - header;
    // The page x where the measure's usable width begins: margin, the measure's distance from its
    // system's left edge, and the header. The beam's x values in thousandths count from here.
    const int32_t left = window->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header;
    // The page point on the beam's line at a share (thousandths) of its width.
    auto onBeam = [&](int32_t share) {
        const Point start = beam->GetStartPoint(port);
        const Point end = beam->GetEndPoint(port);
        const int32_t x1 = left + usable * start.h / 1000;
        const int32_t x2 = left + usable * end.h / 1000;
        const int32_t x = x1 + (x2 - x1) * share / 1000;
        return Point{x, system->GetTop() + start.v + (end.v - start.v) * (x - x1) / (x2 - x1)};
    };
    struct Case {
        std::string what;
        int32_t share; // where the press lies along the beam, thousandths
        bool starts;
        BeamDrag::Grip grip;
        Point move;
        int32_t startDy, endDy; // the change of the ends' heights
    };
    // The ends' heights are page units, so one line space of motion is one line space of change. A
    // press at 900 leaves the start alone, one at 100 the end. The last row moves the end by just
    // 4 units, and the release makes the beam level again, so neither height differs from before.
    const std::vector<Case> cases = {
        {"the last third tilts the end", 900, true, BeamDrag::Grip::kEnd, {5, lineSpace}, 0, lineSpace},
        {"the first third tilts the start",
         100,
         true,
         BeamDrag::Grip::kStart,
         {0, -lineSpace},
         -lineSpace,
         0},
        {"the middle third shifts the whole beam",
         500,
         true,
         BeamDrag::Grip::kWhole,
         {0, lineSpace},
         lineSpace,
         lineSpace},
        {"a sideways motion changes nothing", 900, true, BeamDrag::Grip::kEnd, {200, 0}, 0, 0},
        {"a slight tilt is levelled at the release", 900, true, BeamDrag::Grip::kEnd, {0, 4}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        const Point start = beam->GetStartPoint(port);
        const Point end = beam->GetEndPoint(port);
        const Point at = onBeam(c.share);
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        // The beam is dragged through the marker of its first stem. Only the point decides about
        // the grip, which is why the same anchor serves all three thirds.
        ASSERT_EQ(StartSymbolDragAtPoint(port, window.get(), crd, beam->Markers().front(), at.h, at.v),
                  c.starts);
        EXPECT_EQ(static_cast<BeamDrag*>(DragSession::Active()->GetDragger())->GetGrip(), c.grip);
        DragSession::Active()->PointerMoved(at.h + c.move.h, at.v + c.move.v);
        DragSession::Release();
        EXPECT_EQ(beam->GetStartPoint(port).v, start.v + c.startDy);
        EXPECT_EQ(beam->GetEndPoint(port).v, end.v + c.endDy);
        // The middle stem ends on the line between the ends.
        const Point s = beam->GetStartPoint(port);
        const Point e = beam->GetEndPoint(port);
        const Point middle = beam->Markers().at(1)->GetPoint(port);
        // One page unit is allowed because the line's height at the middle stem comes from a
        // whole-number division.
        EXPECT_NEAR(middle.v, s.v + (e.v - s.v) * (middle.h - s.h) / (e.h - s.h), 1);
        if (SaveBytes() != before) ExpectUndoRedo(before, c.what);
        // The same beam is used in the next row, so this holds for all rows, with a change undone
        // or without one.
        EXPECT_EQ(SaveBytes(), before);
    }
    // On the boundary between two thirds no drag starts.
    const Point s = beam->GetStartPoint(port);
    const Point e = beam->GetEndPoint(port);
    const int32_t x1 = left + usable * s.h / 1000;
    const int32_t x2 = left + usable * e.h / 1000;
    // The thirds do not touch: exactly one third of the way along belongs to neither, and a single
    // unit further is the middle. A drag start on such a point has nothing to grip.
    EXPECT_EQ(BeamDrag::GripAt(port, beam, system, window->GetPage()->GetLeftMargin(), x1 + (x2 - x1) / 3),
              BeamDrag::Grip::kNone);
    EXPECT_EQ(
        BeamDrag::GripAt(port, beam, system, window->GetPage()->GetLeftMargin(), x1 + (x2 - x1) / 3 + 1),
        BeamDrag::Grip::kWhole);
}

// A beam carried past the note heads cannot keep its stems, so the drag has to turn them and the
// beam's own side. The test checks that all three agree afterwards: beam, stems and markers.
TEST_F(MarkDragTest, ABeamDraggedThroughItsNotesTurnsItsStemsAndItsSide) {
    constexpr int kBeamStaff = 2;
    Measure* measure = score->MeasuresOf(0).at(1);
    std::vector<BeamSymbol*> stems;
    for (int32_t x : {200, 500, 800}) {
        ChordSpec spec;
        spec.docStaff = kBeamStaff;
        spec.x = x;
        spec.value = 16;
        spec.steps = {5};
        stems.push_back(score->Chord(window->GetPort(), measure, spec)->FirstStem());
    }
    Beam* beam = score->BeamOver(window->GetPort(), stems, {});
    window->Redraw();
    window->ClearUndo();
    GraphicPort* port = window->GetPort();
    // The way down only leads through the heads if the beam starts above them, so the rest of the
    // test depends on this.
    ASSERT_EQ(beam->GetDirection(), Beam::kUp);
    const std::vector<uint8_t> before = SaveBytes();
    const int32_t lineSpace = score->StaffAt(0, kBeamStaff)->GetLineSpace();
    // The points are copies, so this one keeps the height from before the drag for the comparison
    // at the end.
    const Point middle = beam->Markers().at(1)->GetPoint(port);
    System* system = score->SystemAt(0, 0);
    const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
    // The middle marker's place on the page, from the same sum as for the beam's usable width:
    // margin, measure, header, then x in thousandths. The press falls in the middle third and
    // takes the whole beam.
    const Point at{window->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                       (measure->GetWidth() - header) * middle.h / 1000,
                   system->GetTop() + middle.v};
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    ASSERT_TRUE(StartSymbolDragAtPoint(port, window.get(), crd, beam->Markers().front(), at.h, at.v));
    // Ten line spaces down: the beam passes the heads and hangs below them.
    DragSession::Active()->PointerMoved(at.h, at.v + 10 * lineSpace);
    DragSession::Release();
    EXPECT_EQ(beam->GetDirection(), Beam::kDown);
    const Point s = beam->GetStartPoint(port);
    const Point e = beam->GetEndPoint(port);
    for (BeamMarker* marker : beam->Markers()) {
        auto* stem = static_cast<Stem*>(marker->GetHolder());
        EXPECT_FALSE(stem->IsUp());
        // A stem turned by changing its direction alone could keep a length that points away from
        // the beam; the length has to be positive on the new side.
        EXPECT_GT(stem->GetLength(), 0);
        const Point p = marker->GetPoint(port);
        EXPECT_NEAR(p.v, s.v + (e.v - s.v) * (p.h - s.h) / (e.h - s.h), 1);
        // All stems turned together with the beam, so none of them runs against it and no marker
        // may ask for a change of side.
        EXPECT_EQ(marker->GetFlipValue(), BeamMarker::kNoFlip);
    }
    // The beam went ten spaces down. Half of that is asked for, which leaves room for a correction
    // of the stems at the release.
    EXPECT_GT(s.v, middle.v + 5 * lineSpace);
    EXPECT_EQ(Fault(), "");
    ExpectUndoRedo(before, "through the notes");
    EXPECT_EQ(SaveBytes(), before);
}

// Checks two steps of beam fitting on bare chords: the vote of the stems for the beam's side, and
// the levels at which runs of stems against that side move their beams over.
TEST_F(MarkDragTest, AFittedBeamTakesTheSideOfMostStemsAndRunsAgainstItChangeSide) {
    constexpr int kBeamStaff = 2;
    constexpr uint8_t kNone = BeamMarker::kNoFlip;
    struct Case {
        std::string what;
        // In these rows 1 is an upward stem, 0 a downward one and 3 a hidden upward one.
        std::vector<uint8_t> stems;  // stem codes
        std::vector<uint8_t> values; // note values
        // Empty leaves all markers but the last at the shared value, and a 0 keeps it for one
        // marker.
        std::vector<uint8_t> breaks; // beam values other than the shared value (the last: 8)
        uint8_t direction;
        // One entry for each stem: the note value of the level from which its beams change side,
        // or no flip.
        std::vector<uint8_t> flips;
    };
    // A tie of three to three goes down. Stems 3, 3, 0 are two against one for up. A run has to
    // consist of stems against the beam: at level 16 of the 8, 8, 16, 32, 32 row the third stem
    // points up, so only level 32 qualifies, while in 8, 8, 8, 32, 32 level 16 already does, and
    // the level 32 inside it changes nothing. Without a break value the last marker ends at 8,
    // short of 16, and is left out.
    const std::vector<Case> cases = {
        {"three up and three down: below",
         {1, 1, 1, 0, 0, 0},
         {8, 8, 8, 8, 8, 8},
         {},
         Beam::kDown,
         {kNone, kNone, kNone, kNone, kNone, kNone}},
        {"hidden up stems count as up", {3, 3, 0}, {8, 8, 8}, {}, Beam::kUp, {kNone, kNone, kNone}},
        {"a run of down sixteenths under an upward beam",
         {1, 1, 1, 0, 0},
         {8, 8, 8, 16, 16},
         {0, 0, 0, 0, 16},
         Beam::kUp,
         {kNone, kNone, kNone, 16, 16}},
        {"the deeper run qualifies where the wider one holds an up stem",
         {1, 1, 1, 0, 0},
         {8, 8, 16, 32, 32},
         {0, 0, 0, 0, 32},
         Beam::kUp,
         {kNone, kNone, kNone, 32, 32}},
        {"a run inside a changed run keeps the lower level",
         {1, 1, 1, 0, 0},
         {8, 8, 8, 32, 32},
         {0, 0, 0, 0, 32},
         Beam::kUp,
         {kNone, kNone, kNone, 16, 16}},
        {"a run of one marker",
         {1, 1, 1, 0, 1},
         {8, 8, 8, 16, 8},
         {0, 0, 0, 16, 0},
         Beam::kUp,
         {kNone, kNone, kNone, 16, kNone}},
        {"a marker whose beam value stops short of the level is passed over",
         {1, 1, 1, 0, 0},
         {8, 8, 8, 16, 16},
         {},
         Beam::kUp,
         {kNone, kNone, kNone, 16, kNone}},
        {"an up run under a downward beam",
         {0, 0, 0, 1, 1},
         {8, 8, 8, 16, 16},
         {0, 0, 0, 0, 16},
         Beam::kDown,
         {kNone, kNone, kNone, 16, 16}},
    };
    Measure* measure = score->MeasuresOf(0).at(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        // Filled inside the step and checked outside it, so a failed check cannot leave the step
        // unfinished.
        std::vector<uint8_t> direction;
        std::vector<uint8_t> flips;
        // Chords, beam and fitting form one step, so that a single Undo empties the measure for
        // the next row.
        InStep([&] {
            std::vector<BeamSymbol*> stems;
            for (size_t i = 0; i < c.stems.size(); ++i) {
                ChordSpec spec;
                spec.docStaff = kBeamStaff;
                // Spreads the stems from 100 on; six of them stand at 100, 233, 366, 500, 633 and
                // 766.
                spec.x = int32_t(100 + 800 * i / c.stems.size());
                spec.value = c.values[i];
                spec.direction = c.stems[i];
                stems.push_back(score->Chord(window->GetPort(), measure, spec)->FirstStem());
            }
            BeamSpec spec;
            spec.breaks = c.breaks;
            // The side the beam had before: the other one, so that the vote shows.
            spec.direction = c.direction == Beam::kUp ? Beam::kDown : Beam::kUp;
            Beam* beam = score->BeamOver(window->GetPort(), stems, spec);
            for (BeamMarker* marker : beam->Markers())
                marker->SetFlipValue(64);
            // The vote has to come first, since the levels are set for stems that run against the
            // side it chooses.
            VoteBeamDirection(beam);
            SetSideChangeLevels(beam);
            direction.push_back(beam->GetDirection());
            for (BeamMarker* marker : beam->Markers())
                flips.push_back(marker->GetFlipValue());
        });
        // As a vector of one element, so that a step that never reached the vote shows as an empty
        // list.
        EXPECT_EQ(direction, std::vector<uint8_t>{c.direction});
        EXPECT_EQ(flips, c.flips);
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(MarkDragTest, ALyricMovesSidewaysOrByHalfLineSpaces) {
    ZunaFont* font =
        DocumentFontRel::AcquireFont(window->GetPort(), score->GetDocument(), "Times New Roman", 189, 0);
    Liriche* lyric = nullptr;
    InStep([&] {
        // The syllable starts at x 0 and height 1500, which the table's expected offsets build on.
        lyric = new Liriche(new GenericText(font, "la"), 0, 1500);
        // A syllable hangs on a voice symbol, and a rest serves as well as a chord.
        VoiceSymbolAttributeRel::Link(AsVoiceSymbol(violinRest), lyric);
    });
    window->GetSheet()->Insert(window->GetPage(), lyric, true);
    struct Case {
        std::string what;
        std::vector<Point> moves; // page units from the press
        Point offset;             // the syllable's offset after the drag
    };
    // The violin staff: its bottom line 400 below the system's top, half a line space 50.
    const std::vector<Case> cases = {
        {"within ten units nothing moves", {{8, 9}}, {0, 1500}},
        {"eleven units right lock the sideways axis", {{8, 9}, {11, 9}, {11, 300}}, {11, 1500}},
        {"seventy units down cross one half space", {{0, 70}}, {0, 1550}},
        {"a hundred units down cross two", {{0, 70}, {0, 100}}, {0, 1600}},
    };
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        // The syllable itself is handed to the drag start, so the press may lie anywhere. The
        // point only serves as the origin of the moves.
        const Point at{1000, 1000};
        ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, lyric, at.h, at.v));
        for (const Point& p : c.moves)
            DragSession::Active()->PointerMoved(at.h + p.h, at.v + p.v);
        DragSession::Release();
        EXPECT_EQ(lyric->GetOffset(), c.offset);
        if (SaveBytes() != before) ExpectUndoRedo(before, c.what);
        // The syllable is shared by all rows, so each has to leave it at its starting offset.
        EXPECT_EQ(SaveBytes(), before);
    }
}

// Goes through the arpeggio's life in three parts: sized while being placed, gripped at its lower
// end, and moved whole. The later parts build on the size and place that the first one leaves.
TEST_F(MarkDragTest, AnArpeggioIsSizedByItsLowerEndAndMovedWholeOverTheBarLine) {
    constexpr int16_t kArpeggioItem = 1;
    window->ClearUndo();
    const std::vector<uint8_t> empty = SaveBytes();
    const Point at = AtMeasurePoint(0, 0, 2, 900, 0);
    Click(kToolSymbols2, kArpeggioItem, at);
    ASSERT_NE(DragSession::Active(), nullptr) << "the new arpeggio is sized by a drag";
    // The click fixed the upper end, and the pointer carries the lower one: two line spaces down
    // make the 2000 thousandths checked below.
    DragSession::Active()->PointerMoved(at.h, at.v + 2 * LineSpace());
    DragSession::Release();
    MeasureStaff* first = score->MeasureStaffAt(score->MeasuresOf(0).at(0), 2);
    auto* arpeggio = MarkIn<Arpeggio>(first);
    ASSERT_NE(arpeggio, nullptr);
    const Point top = arpeggio->GetTopPoint();
    const Point bottom = arpeggio->GetBottomPoint();
    EXPECT_EQ(bottom.v - top.v, 2000);
    window->Undo();
    EXPECT_EQ(SaveBytes(), empty) << "one Undo takes back the sized arpeggio";
    window->Redo();
    // Undo took the arpeggio out of the measure, so after Redo it is looked up there again instead
    // of relying on the earlier pointer.
    arpeggio = MarkIn<Arpeggio>(first);
    ASSERT_NE(arpeggio, nullptr);

    // The lower end never passes above the upper one.
    window->ClearUndo();
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    const Point low = AtMeasurePoint(0, 0, 2, top.h, bottom.v);
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, arpeggio, low.h, low.v));
    EXPECT_EQ(static_cast<ArpeggioDrag*>(DragSession::Active()->GetDragger())->GetGrip(),
              ArpeggioDrag::Grip::kBottom);
    // The ends are two spaces apart, so three up would put the lower end one space above the upper
    // one. The drag leaves it where it was.
    DragSession::Active()->PointerMoved(low.h, low.v - 3 * LineSpace());
    DragSession::Release();
    EXPECT_EQ(arpeggio->GetBottomPoint(), bottom);

    // Whole, over the bar line: both ends keep their distance.
    const std::vector<uint8_t> before = SaveBytes();
    // Halfway between the ends and so far from the lower one that the press takes the arpeggio
    // whole.
    const Point middle = AtMeasurePoint(0, 0, 2, top.h, (top.v + bottom.v) / 2);
    ASSERT_TRUE(StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, arpeggio, middle.h, middle.v));
    EXPECT_EQ(static_cast<ArpeggioDrag*>(DragSession::Active()->GetDragger())->GetGrip(),
              ArpeggioDrag::Grip::kAll);
    // It stands at about 900, and 200 more carry it over the bar line. Both ends have to take the
    // correction for the new header alike, which the two distances below show.
    DragSession::Active()->PointerMoved(middle.h + Usable(0, 0) * 200 / 1000, middle.v);
    DragSession::Release();
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(arpeggio),
              score->MeasureStaffAt(score->MeasuresOf(0).at(1), 2));
    EXPECT_EQ(arpeggio->GetBottomPoint().h - arpeggio->GetTopPoint().h, bottom.h - top.h);
    EXPECT_EQ(arpeggio->GetBottomPoint().v - arpeggio->GetTopPoint().v, bottom.v - top.v);
    EXPECT_EQ(Fault(), "");
    ExpectUndoRedo(before, "whole arpeggio");
}

TEST_F(MarkDragTest, AHairpinStretchedOverTheSystemBreakIsDrawnOnBothSystemsAsAnArtifact) {
    Hairpin* hairpin = PlaceHairpin(0, 1, 300, 900);
    ASSERT_NE(hairpin, nullptr);
    // The image cannot be saved into a folder that does not exist.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const Point grab = OnPage(0, hairpin->LegEndPoint(window->GetPort()));
    ASSERT_TRUE(Press(hairpin->FirstMark(), grab));
    // 900 + 500 puts the open end at 1400, well inside the first measure of the next system, so
    // that the second piece is long enough to be seen.
    MoveBy(grab, 0, 1, 500, 0);
    DragSession::Release();
    EXPECT_TRUE(Same(SpanOf<HairpinMarkHairpinRel>(hairpin), SpanInMarkDragTest{0, 1, 1, 0}));
    // Draws the whole page once more, so that the saved image and the search for ink see the wedge
    // as the released drag left it.
    window->Redraw();
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/hairpin-over-system-break.png"));
    // The crescendo has a piece on each system, and the window shows both.
    RectList pieces;
    // A wedge over a system break adds one rectangle for each system it is drawn on, so two
    // rectangles mean two pieces.
    hairpin->FirstMark()->AddBoundsToRegion(window->GetPort(), window->GetPage(), pieces, nullptr);
    EXPECT_EQ(pieces.size(), 2u);
    // Gives the names of the listed objects that left no ink on the surface. An empty list means
    // the crescendo was really drawn and not just given bounds.
    EXPECT_EQ(ObjectsWithoutInk(window->GetPort(), window->GetPage(), surface,
                                {{"crescendo", hairpin->FirstMark()}}),
              std::vector<std::string>{});
}

TEST_F(MarkDragTest, TheArrowsPressOnADynamicStartsItsDrag) {
    InStep([&] {
        DocumentPreferencesRel::Link(score->GetDocument(), new AuxNotePref(AuxNotePref::NewDocumentValues()));
    });
    const Point at = AtMeasurePoint(0, 0, 2, 500, -1500);
    Click(kToolDynamics, kPianoItem, at);
    auto* mark = MarkIn<Dinamiche>(score->MeasureStaffAt(score->MeasuresOf(0).at(0), 2));
    ASSERT_NE(mark, nullptr);
    // Unlike the other tests, this one does not say which symbol is meant: the arrow tool finds it
    // under the point and calls the drag start through this hook.
    ArrowSelection::SetSymbolDragHook(&StartSymbolDragAtPoint);
    const Point on = MiddleOf(mark);
    SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
    ArrowSelection::SelectOrDragAtPoint(window->GetPort(), window.get(), crd, on.h, on.v);
    // The hook is static, so it is cleared before the assertion below can end the test with the
    // hook still set.
    ArrowSelection::SetSymbolDragHook(nullptr);
    ASSERT_NE(DragSession::Active(), nullptr);
    // The sign stands at 500, and 700 more carry it to 1200, past the bar line, so the new measure
    // shows that the drag started through the hook really moved it.
    DragSession::Active()->PointerMoved(on.h + Usable(0, 0) * 700 / 1000, on.v);
    DragSession::Release();
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark),
              score->MeasureStaffAt(score->MeasuresOf(0).at(1), 2));
}

} // namespace
