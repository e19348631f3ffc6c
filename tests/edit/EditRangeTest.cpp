// The edit range: what a command records before it asks the selection
// builders for the marked objects.
#include "edit/EditRange.h"

#include "edit/ToolbarState.h"
#include "port/Point.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

namespace {

// The callback installed in SetUp reads this, so a test changes the toolbar's answer by assigning
// to it.
bool showAllVoices = false;

class EditRangeTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        ToolbarState::Install({nullptr, nullptr, [] { return showAllVoices; }});
    }
    void TearDown() override {
        // Takes the callback out again, so that later tests do not get their answer from this
        // file's variable.
        ToolbarState::Install({});
        EditRange::Reset();
        ClickWindowTest::TearDown();
    }
    // Makes a rectangle the port's marked area.
    WRegion* Mark(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        GraphicPort* port = window->GetPort();
        WRegion* region = port->NewRegion();
        Point topLeft{left, top}, bottomRight{right, bottom};
        port->RectRegion(region, &topLeft, &bottomRight);
        // The previous area is deleted here, so a region returned by an earlier call must not be
        // used after the next one.
        window->GetPort()->DeleteSelection();
        port->SetSelection(region);
        return region;
    }
};

} // namespace

TEST_F(EditRangeTest, TheDispatchersEmptyRangeNamesOnlyTheWindowItsPortAndItsMarkedArea) {
    WRegion* marked = Mark(100, 100, 400, 400);
    const SystemCrd none(nullptr, nullptr, nullptr);
    for (bool all : {false, true}) {
        showAllVoices = all;
        // The return value is the toolbar's all-voices state, which the range also keeps for
        // AllVoices.
        EXPECT_EQ(SetEditRange(none, none, window.get()), all);
        EXPECT_EQ(EditRange::AllVoices(), all);
        EXPECT_EQ(EditRange::Window(), window.get());
        EXPECT_EQ(EditRange::Port(), window->GetPort());
        EXPECT_EQ(EditRange::Region(), marked);
        // Both ends stay null as passed in: nothing is filled in from the window's current page.
        for (const SystemCrd* end : {&EditRange::From(), &EditRange::To()}) {
            EXPECT_EQ(end->document, nullptr);
            EXPECT_EQ(end->GetPage(), nullptr);
            EXPECT_EQ(end->system, nullptr);
        }
    }
}

TEST_F(EditRangeTest, TheCurrentPageRangeRunsFromItsFirstToItsLastSystemWithTheAreaMarkedThen) {
    WRegion* first = Mark(100, 100, 400, 400);
    EditRange::SetToCurrentPage(window.get());
    EXPECT_EQ(EditRange::Region(), first);
    // The page has two systems, so the range runs from system 0 to system 1, although the marked
    // area is only a small rectangle.
    EXPECT_EQ(EditRange::From().system, score->SystemAt(0, 0));
    EXPECT_EQ(EditRange::To().system, score->SystemAt(0, 1));
    // A new marked area is read when the range is set again.
    WRegion* second = Mark(50, 50, 60, 60);
    // Marking alone does not change the range; this call makes it name the new region.
    EditRange::SetToCurrentPage(window.get());
    EXPECT_EQ(EditRange::Region(), second);
}
