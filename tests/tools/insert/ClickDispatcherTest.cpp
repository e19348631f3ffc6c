/*
 * Checks which operation a page click ends up in, given the toolbar mode and the palette choice,
 * and with which arguments. The fixture puts a recorder in place of each click entry, so a
 * dispatched click appends a record to a shared list instead of inserting anything. A test sets
 * the mode or palette choice, clicks through the dispatcher and then reads the list. The palette,
 * toolbar, entry table and dispatcher are shared between tests, so the fixture sets them up and
 * clears them around each one.
 */
#include "tools/insert/ClickDispatcher.h"

#include "edit/EditRange.h"
#include "edit/ToolbarState.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "port/WinPort.h"
#include "store/NewMemoryPool.h"
#include "support/ClickWindow.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// inStep is sampled while the entry runs, so it tells whether an edit step was open at that
// moment, not whether one was opened at some time during the click.
struct Call {
    std::string entry;
    std::string descr;
    int16_t count;
    int32_t x, y;
    bool inStep;
    System* system;
};
// The recorders are free functions and the toolbar hooks capture nothing, so what they share with
// the tests has to live at namespace scope.
std::vector<Call> calls;
int32_t mode = ToolbarState::kInsertMode;

// The entry is a template argument, so each instantiation can record its own name whatever the
// arguments hold.
template <ClickEntries::Entry E> void RecordInClickDispatcherTest(const ClickArguments& a) {
    // The coordinate is dereferenced unchecked: a click that reaches an entry must carry one, the
    // eraser and arrow included.
    calls.push_back({ClickEntries::Name(E), a.descr, a.count, a.x, a.y,
                     ScoreFixture::Manager().CurrentPool()->InStep(), a.crd->GetSystem()});
}

// The fold expands to one Install call per index, 0 to EntryCount - 1, which relies on the entries
// being numbered without gaps from 0.
template <size_t... I> void InstallRecorders(std::index_sequence<I...>) {
    (ClickEntries::Install(ClickEntries::Entry(I), &RecordInClickDispatcherTest<ClickEntries::Entry(I)>),
     ...);
}

class ClickDispatcherTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        calls.clear();
        mode = ToolbarState::kInsertMode;
        // The first hook reads the variable at each call, so a test can switch modes between two
        // clicks without installing the hooks again.
        ToolbarState::Install({[] { return mode; }, [] { return int16_t(1); }, [] { return true; }});
        ResetPaletteToolState();
        ClickEntries::Reset();
        InstallRecorders(std::make_index_sequence<ClickEntries::EntryCount>());
        ClickDispatcher::Create();
    }
    void TearDown() override {
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        ToolbarState::Install({});
        ResetPaletteToolState();
        // After a click the edit range can still refer to the clicked window, so it is reset
        // before the base class tears its own state down.
        EditRange::Reset();
        ClickWindowTest::TearDown();
    }
    void Click(int32_t x, int32_t y) {
        ClickDispatcher::Instance()->DispatchPageClick(x, y, window->GetPort());
    }
    void Choose(uint8_t kind, int16_t item) {
        SetPaletteToolKind(kind);
        SetPaletteToolItem(item);
    }
};

} // namespace

TEST_F(ClickDispatcherTest, EachToolReachesItsOperationWithItsDescriptor) {
    const struct {
        uint8_t kind;
        int16_t item;
        const char* entry; // "" for no operation
        const char* descr;
        // For dots the count follows the item, 20 giving 1 and 22 giving 3; for a dynamic it is
        // the item itself, 5 giving 5.
        int16_t count;
        bool step;
    } cases[] = {
        {kToolNotes, 9, "InsertNoteAtPoint", "_Ottavo_", 0, true},
        {kToolNotes, 1, "InsertNoteAtPoint", "_DoppioIntero_", 0, true},
        {kToolNotes, 8, "InsertRestAtPoint", "_Pausa4_", 0, true},
        {kToolNotes, 20, "InsertDotsAtPoint", "", 1, true},
        {kToolNotes, 22, "InsertDotsAtPoint", "", 3, true},
        {kToolNotes, 23, "InsertAccidentalAtPoint", "_Diesis_", 0, true},
        {kToolNotes, 34, "InsertAccidentalAtPoint", "_BequadroGiu_", 0, true},
        {kToolNotes, 19, "", "", 0, false},
        {kToolNotes, 28, "", "", 0, false},
        {kToolClefs, 1, "InsertClefAtPoint", "_ChiaveSol_", 0, true},
        {kToolClefs, 14, "InsertClefAtPoint", "_ChiaveDoSop_", 0, true},
        {kToolClefs, 0, "", "", 0, false},
        {kToolDynamics, 5, "InsertDynamic", "", 5, true},
        {kToolDynamics, 18, "InsertHairpin", "", 0, true},
        {kToolArticulations, 4, "InsertArticolazione", "_Staccato_", 0, true},
        {kToolSymbols1, 1, "InsertSimboloVario", "_Trillo_", 0, true},
        {kToolSymbols1, 2, "InsertTrillo", "_Trillo_", 0, true},
        {kToolSymbols1, 8, "InsertGruppetto", "_GruppettoInf_", 0, true},
        {kToolSymbols1, 12, "", "", 0, false},
        {kToolSymbols1, 22, "InsertDiteggiatura", "_Nove_", 0, true},
        {kToolSymbols2, 2, "SlurClick", "", 0, true},
        {kToolSymbols2, 12, "InsertSimboloVario", "_Pedale_", 0, true},
        {kToolSymbols2, 13, "InsertPedale", "", 0, true},
        {kToolSymbols2, 14, "InsertSimboloVario", "_FinePedale_", 0, true},
        {kToolSymbols2, 15, "InsertTilde", "_Tilde_", 0, true},
        {kToolSymbols3, 9, "InsertCorona", "_LungaSuperiore_", 0, true},
        {kToolSymbols3, 24, "InsertBartokInf", "_BartokInf_", 0, true},
        {kToolText, 2, "InsertLyricAtPoint", "", 0, true},
        {kToolText, 3, "InsertText", "", 0, true},
        {kToolGraphics, 1, "LineToolClick", "", 0, false},
        {kToolGraphics, 4, "RectangleToolClick", "", 1, false},
        {9, 1, "", "", 0, false},
    };
    System* second = score->SystemAt(0, 1);
    // The point lies 300 below the top of the page's second system, so a y measured from the page
    // or from the first system would not come out as 300.
    const int32_t x = 4000, y = second->GetTop() + 300;
    for (const auto& c : cases) {
        // Emptied for each case, so that the size check below counts this click alone.
        calls.clear();
        Choose(c.kind, c.item);
        Click(x, y);
        if (!*c.entry) {
            EXPECT_TRUE(calls.empty()) << int(c.kind) << "/" << c.item;
            continue;
        }
        // Fatal on purpose: the checks below index the first record.
        ASSERT_EQ(calls.size(), 1u) << int(c.kind) << "/" << c.item;
        EXPECT_EQ(calls[0].entry, c.entry) << int(c.kind) << "/" << c.item;
        EXPECT_EQ(calls[0].descr, c.descr) << int(c.kind) << "/" << c.item;
        EXPECT_EQ(calls[0].count, c.count) << int(c.kind) << "/" << c.item;
        EXPECT_EQ(calls[0].inStep, c.step) << int(c.kind) << "/" << c.item;
        // Insertions take the point relative to the system under it.
        EXPECT_EQ(calls[0].system, second);
        EXPECT_EQ(calls[0].x, x - score->PageAt(0)->GetLeftMargin());
        EXPECT_EQ(calls[0].y, 300);
    }
}

// All three modifiers are on at once, so the plain results matter as much as the extended ones:
// the grace suffix reaches note 7 but not rest 8, and the accent gets none.
TEST_F(ClickDispatcherTest, ThePaletteModifiersExtendTheDescriptors) {
    ToggleGraceMode();
    ToggleBracketedAccidental();
    ToggleBracketedOrnamentAccidental();
    EXPECT_EQ(ClickDispatcher::Descriptor(kToolNotes, 7), "_Quarto__Grace_");
    EXPECT_EQ(ClickDispatcher::Descriptor(kToolNotes, 8), "_Pausa4_");
    EXPECT_EQ(ClickDispatcher::Descriptor(kToolNotes, 23), "_Diesis_(");
    EXPECT_EQ(ClickDispatcher::Descriptor(kToolSymbols1, 10), "_Bemolle_(");
    EXPECT_EQ(ClickDispatcher::Descriptor(kToolArticulations, 1), "_Accento_");
}

TEST_F(ClickDispatcherTest, TheEraserAndTheArrowTakeThePagePoint) {
    mode = ToolbarState::kEraserMode;
    Click(4000, 3000);
    mode = ToolbarState::kArrowMode;
    Click(4100, 3100);
    // The list is not cleared between the clicks, so record 0 is the eraser's and record 1 the
    // arrow's.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "EraseAtPoint");
    EXPECT_TRUE(calls[0].inStep);
    // The page point arrives unchanged, without the margin and system top that insertions have
    // subtracted.
    EXPECT_EQ(calls[0].x, 4000);
    EXPECT_EQ(calls[0].y, 3000);
    // The arrow opens no step of the dispatcher's.
    EXPECT_EQ(calls[1].entry, "SelectOrDragAtPoint");
    EXPECT_FALSE(calls[1].inStep);
    EXPECT_EQ(calls[1].x, 4100);
    EXPECT_EQ(calls[1].y, 3100);
    // Both clear the edit range down to the clicked window.
    EXPECT_EQ(EditRange::Window(), window.get());
    EXPECT_EQ(EditRange::From().GetPage(), nullptr);
}

TEST_F(ClickDispatcherTest, AnOperationNotBuiltDoesNothingAndOpensNoStep) {
    ClickEntries::Install(ClickEntries::NoteAtPoint, nullptr);
    // Starts from an empty undo list, so anything to undo at the end could only come from the
    // click.
    window->ClearUndo();
    // The same choice reaches InsertNoteAtPoint in the table above, so the silence here comes from
    // the emptied entry and not from the palette item.
    Choose(kToolNotes, 9);
    Click(4000, 3000);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(window->CanUndo());
}
