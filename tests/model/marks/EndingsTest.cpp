// Repeat endings: their records, the bracket from the first measure's left
// edge to the last measure's right edge with its hooks and label, the pieces
// over a system break that hold the label too, the clip that narrows the
// caller's, the label and hook accessors and the endings command over a range.
#include "model/marks/Endings.h"
#include "SpannerFixture.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/Stringa.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EndingsTest : public SpannerFixture {
protected:
    Endings* Bracket(int first, int last, const char* text = "1.") {
        Endings* made = nullptr;
        EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(first), MeasureAt(last), text, &made),
                  Endings::Applied::Made);
        return made;
    }
    std::vector<MarkEndings*> Anchors(Endings* ending) {
        return SpannerAnchors<EndingsMarkEndingsRel>::All(ending);
    }
    std::vector<Rect> Filed(Endings* ending, int page = 0) {
        RectList rects;
        Anchors(ending).front()->AddBoundsToRegion(&port, PageAt(page), rects, nullptr);
        return rects;
    }
    std::vector<std::vector<long long>> Args(const char* name) {
        std::vector<std::vector<long long>> args;
        for (const PortCall& call : port.CallsNamed(name))
            args.push_back(call.args);
        return args;
    }
    int EndingAnchorsIn(int n) {
        int count = 0;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(MeasureAt(n)))
            count += dynamic_cast<MarkEndings*>(symbol) != nullptr;
        return count;
    }
};

TEST_F(EndingsTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    const RecordCase cases[] = {
        {Endings::Record,
         "Endings",
         28,
         41,
         {4, 8},
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24)},
         {0}},
        {MarkEndings::Record,
         "MarkEndings",
         24,
         42,
         {4, 8, 16, 20},
         {Word32(4), Word32(8), Word32(16), Word32(20)},
         {0, 12}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

// A closed bracket over one measure: the line from edge to edge, hooks 200
// down and the label at (left + 100, line + 200).
TEST_F(EndingsTest, AnEndingOverOneMeasureDrawsAClosedBracketAndItsLabel) {
    Endings* ending = Bracket(1, 1, "1.");
    EXPECT_EQ(ending->GetOffset(), (Point{MeasureAt(1)->GetLeft(), Endings::kNewY}));
    EXPECT_EQ(ending->GetHookLength(), Endings::kNewHookLength);
    port.Clear();
    Anchors(ending)[0]->Draw(&port, PageAt(0), false);
    const long long left = MeasureAt(1)->GetLeft(), right = MeasureAt(1)->GetRight();
    EXPECT_EQ(Args("DrawLine"),
              (std::vector<std::vector<long long>>{
                  {left, -300, right, -300}, {left, -300, left, -100}, {right, -300, right, -100}}));
    const std::vector<PortCall> texts = port.CallsNamed("DrawString");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1.");
    EXPECT_EQ(texts[0].args, (std::vector<long long>{left + 100, -100}));
}

// Over a system break: the first piece from the first measure's left edge to
// the system's end, the second from the next system's start to the last
// measure's right edge, each widened only at the bracket's own end; each is
// drawn in its own system's frame.
TEST_F(EndingsTest, AnEndingOverASystemBreakHasAPiecePerSystem) {
    Endings* ending = Bracket(3, 4);
    const std::vector<Rect> rects = Filed(ending);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].left, PageX(3, MeasureAt(3)->GetLeft()) - 100);
    EXPECT_EQ(rects[0].right, PageX(3, MeasureAt(3)->GetRight()));
    // The piece on the next system starts after the clef and key that open it.
    Measure* fourth = MeasureAt(4);
    const int32_t header =
        MeasureHeaderWidths::ClefAndKey(&port, fourth, fourth->GetFirstStaff()->GetLineSpace());
    EXPECT_GT(header, 0);
    EXPECT_EQ(rects[1].left, PageX(4, fourth->GetLeft()) + header);
    EXPECT_EQ(rects[1].right, PageX(4, MeasureAt(4)->GetRight()) + 100);
    EXPECT_EQ(rects[1].top, PageY(4, -300));
    port.Clear();
    Anchors(ending)[1]->Draw(&port, PageAt(0), false);
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 6u);
    EXPECT_EQ(port.CallsNamed("SetClip").size(), 4u);
}

// The pieces hold the line, both hooks (also dragged upward) and the label,
// whose baseline lies 200 below the line.
TEST_F(EndingsTest, PiecesHoldTheHooksAndTheLabel) {
    const struct {
        int32_t hook;
        const char* text;
        int32_t top, bottom;
    } cases[] = {{200, "1.", -300, -100},  // the label's descent {.., 0} ends on its baseline
                 {50, "1.", -300, -100},   // a short hook: the label reaches lower
                 {-150, "1.", -450, -100}, // a hook dragged upward
                 {50, "", -300, -250}};    // no label: line and hooks only
    for (const auto& c : cases) {
        Endings* ending = Bracket(1, 1, c.text[0] ? c.text : "x");
        ending->SetHookLength(c.hook);
        if (!c.text[0]) ending->SetText(new Stringa(""));
        const std::vector<Rect> rects = Filed(ending);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].top, PageY(1, c.top)) << c.hook << c.text;
        EXPECT_EQ(rects[0].bottom, PageY(1, c.bottom)) << c.hook << c.text;
        Endings::ApplyText(&port, MeasureAt(1), MeasureAt(1), "", nullptr);
    }
}

// A port with a clip of its own, which keeps every clip it is given.
class ClipPort : public RecordingPort {
public:
    explicit ClipPort(Rect clip) : _clip(clip) {}
    ~ClipPort() override {
        for (WRegion* region : clips)
            delete region;
    }
    void GetClip(WRegion* region) override {
        Point topLeft{_clip.left, _clip.top}, bottomRight{_clip.right, _clip.bottom};
        RectRegion(region, &topLeft, &bottomRight);
    }
    void SetClip(WRegion* region) override { clips.push_back(CopyRegion(region)); }
    bool Holds(int index, int32_t h, int32_t v) {
        Point point{h, v};
        return PointInRegion(clips.at(index), &point);
    }
    std::vector<WRegion*> clips;

private:
    Rect _clip;
};

// The drawing narrows the caller's clip to the piece (a repaint of part of
// the page paints nothing outside it) and gives the caller's clip back after.
TEST_F(EndingsTest, TheClipIsTheCallersNarrowedToThePiece) {
    Endings* ending = Bracket(1, 1);
    const Rect piece = Filed(ending).at(0);
    const int32_t middle = (piece.left + piece.right) / 2, v = (piece.top + piece.bottom) / 2;
    ClipPort clipped(Rect{piece.left - 500, piece.top - 500, middle, piece.bottom + 500});
    ending->Draw(&clipped, PageAt(0));
    ASSERT_EQ(clipped.clips.size(), 2u);
    // Points a few device pixels from the edges (a pixel is about 21 units here).
    constexpr int32_t kAside = 50;
    EXPECT_TRUE(clipped.Holds(0, middle - kAside, v));
    EXPECT_FALSE(clipped.Holds(0, middle + kAside, v));
    EXPECT_FALSE(clipped.Holds(0, piece.left - kAside, v));
    EXPECT_TRUE(clipped.Holds(1, piece.left - kAside, v));
}

TEST_F(EndingsTest, DraggingTheStoredXDoesNotMoveTheBracket) {
    Endings* ending = Bracket(1, 1);
    const std::vector<Rect> before = Filed(ending);
    ending->SetOffset(Point{MeasureAt(1)->GetLeft() + 400, -300});
    EXPECT_EQ(Filed(ending), before);
    EXPECT_EQ(ending->GetRelativeOffset(),
              (Point{MeasureAt(1)->GetLeft() + 400 - SystemOf(1)->GetLeft(), -300}));
}

// The endings command: a label over a range without endings makes one; over
// exactly the same range it replaces the label (anchors, height and hooks
// kept) or, empty, deletes the ending; over another range it changes nothing.
TEST_F(EndingsTest, TheEndingsCommandMakesRelabelsAndDeletesOverARange) {
    Endings* ending = Bracket(2, 5, "1.");
    EXPECT_EQ(Anchors(ending).size(), 4u);
    ending->SetHookLength(120);
    Endings* changed = nullptr;
    EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(2), MeasureAt(5), "1.-3.", &changed),
              Endings::Applied::Retexted);
    EXPECT_EQ(changed, ending);
    EXPECT_EQ(std::string(ending->GetTextView()), "1.-3.");
    EXPECT_EQ(ending->GetHookLength(), 120);
    EXPECT_EQ(Anchors(ending).size(), 4u);
    EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(3), MeasureAt(6), "2.", nullptr),
              Endings::Applied::Unchanged);
    EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(6), MeasureAt(6), "", nullptr),
              Endings::Applied::Unchanged);
    EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(5), MeasureAt(2), "2.", nullptr),
              Endings::Applied::Unchanged);
    EXPECT_EQ(Endings::ApplyText(&port, MeasureAt(2), MeasureAt(5), "", nullptr), Endings::Applied::Deleted);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(EndingAnchorsIn(n), 0) << n;
}

TEST_F(EndingsTest, ACloneCopiesTheLabelAndValues) {
    Endings* ending = Bracket(1, 2, "2.");
    ending->SetHookLength(-80);
    Endings* copy = ending->Clone();
    EXPECT_EQ(std::string(copy->GetTextView()), "2.");
    EXPECT_NE(copy->GetText(), ending->GetText());
    EXPECT_EQ(copy->GetOffset(), ending->GetOffset());
    EXPECT_EQ(copy->GetHookLength(), -80);
    EXPECT_TRUE(Anchors(copy).empty());
    delete copy;
}

TEST_F(EndingsTest, AnchorsStandAtZeroWithoutBoundsOrRegion) {
    Endings* ending = Bracket(1, 1);
    MarkEndings* mark = Anchors(ending)[0];
    EXPECT_EQ(mark->GetX(&port, MeasureCrd(Doc(), PageAt(0), SystemOf(1), MeasureAt(1))), 0);
    EXPECT_EQ(mark->GetBounds(), (Rect{0, 0, 0, 0}));
    EXPECT_FALSE(mark->IntersectsRegion(&port, PageAt(0), nullptr));
    MarkEndings* copy = mark->CloneToDocument(Doc());
    EXPECT_EQ(EndingsMarkEndingsRel::GetEndings(copy), nullptr);
    delete copy;
}

TEST_F(EndingsTest, AScoreOfEndingsIsSavedAndReloadedByteForByte) {
    Bracket(3, 4, "1.");
    Bracket(5, 9, "2.");
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
