/*
 * Checks that a spanner with several anchors is drawn once in a pass, through whichever anchor is
 * asked about first. ShouldDrawInPass records as well as answers, so the order of calls decides
 * the results until ClearMarkSets begins a new pass. That record outlives the test objects, so the
 * fixture empties it before and after each test. The last test follows the rule through
 * WindowSheet::Insert, counting the lines that reach a recording port.
 */
#include "display/DrawnSpannerSets.h"
#include "SheetPatch.h"
#include "display/WindowSheet.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "support/RecordingPort.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// An anchor of a slur that draws and files itself like a test object.
class DrawnMarkSlur : public MarkSlur {
public:
    void AddBoundsToRegion(GraphicPort*, Page*, RectList& out, WindowSheet*) override {
        out.push_back({10, 10, 20, 20});
    }
    // One line per call, so the port's DrawLine count equals the number of times anchors were
    // drawn.
    void Draw(GraphicPort* port, Page*, bool) override { port->DrawLine(0, 0, 1, 1); }
};

class DrawnSpannerSetsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ClearMarkSets();
    }
    void TearDown() override {
        ClearMarkSets();
        StoreFixture::TearDown();
    }
};

TEST_F(DrawnSpannerSetsTest, EachSpannerDrawsByItsFirstAnchorOfThePass) {
    Slur* slur = New<Slur>();
    MarkSlur* first = New<MarkSlur>();
    MarkSlur* second = New<MarkSlur>();
    SlurMarkSlurRel::Link(slur, first);
    SlurMarkSlurRel::Link(slur, second);
    Hairpin* hairpin = New<Hairpin>();
    MarkHairpin* hairpinAnchor = New<MarkHairpin>();
    HairpinMarkHairpinRel::Link(hairpin, hairpinAnchor);
    Beam* beam = New<Beam>();
    BeamMarker* markers[5];
    for (BeamMarker*& marker : markers) {
        marker = New<BeamMarker>();
        BeamBeamMarkerRel::Link(beam, marker);
    }
    SheetPatch plain(1, {});

    // The anchor linked second is asked first and wins: order of asking counts, not order of
    // linking.
    EXPECT_TRUE(ShouldDrawInPass(second));
    EXPECT_FALSE(ShouldDrawInPass(first));
    EXPECT_TRUE(ShouldDrawInPass(hairpinAnchor)) << "another kind of spanner has its own set";
    int drawn = 0;
    // Adds the answers as 0 or 1: one acceptance and four refusals give 1.
    for (BeamMarker* marker : markers)
        drawn += ShouldDrawInPass(marker);
    EXPECT_EQ(drawn, 1);
    // A patch is no spanner's anchor, so asking twice in one pass is accepted twice.
    EXPECT_TRUE(ShouldDrawInPass(&plain));
    EXPECT_TRUE(ShouldDrawInPass(&plain));

    ClearMarkSets();
    EXPECT_TRUE(ShouldDrawInPass(first));
    EXPECT_TRUE(ShouldDrawInPass(markers[4]));
}

TEST_F(DrawnSpannerSetsTest, OnlyTheFirstUnlinkedAnchorOfAKindDraws) {
    MarkSlur* a = New<MarkSlur>();
    MarkSlur* b = New<MarkSlur>();
    // With no spanner to tell them apart, both anchors share one entry, so the first uses it up.
    EXPECT_TRUE(ShouldDrawInPass(a));
    EXPECT_FALSE(ShouldDrawInPass(b));
}

TEST_F(DrawnSpannerSetsTest, TheSheetFilesEveryAnchorButDrawsTheSpannerOnce) {
    Slur* slur = New<Slur>();
    DrawnMarkSlur* anchors[2] = {New<DrawnMarkSlur>(), New<DrawnMarkSlur>()};
    RecordingPort port;
    WindowSheet sheet(&port, 1000, 1000, 10, 10);
    for (DrawnMarkSlur* anchor : anchors) {
        SlurMarkSlurRel::Link(slur, anchor);
        sheet.Insert(nullptr, anchor, true);
    }
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 1u);
    EXPECT_TRUE(sheet.Contains(anchors[0]) && sheet.Contains(anchors[1]));

    ClearMarkSets();
    // This anchor was filed undrawn before; asked first in the new pass, it draws and takes the
    // count from 1 to 2.
    sheet.Insert(nullptr, anchors[1], true);
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 2u);
}

} // namespace
