#include "edit/ArrowSelection.h"

#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/SymbolAtPoint.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Pause.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ArrowSelectionTest : public ClickWindowTest {
protected:
    void TearDown() override {
        EditRange::Reset();
        DrawnObjectCache::Flush();
        ClickWindowTest::TearDown();
    }
    void Click(Point at) {
        SystemCrd crd(score->GetDocument(), score->PageAt(0), score->SystemAt(0, 0));
        ArrowSelection::SelectOrDragAtPoint(window->GetPort(), window.get(), crd, at.h, at.v);
    }
    // What the note commands would now work on: the chords and rests of the marked area.
    std::vector<VoiceSymbol*> Marked() {
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
        std::vector<VoiceSymbol*> symbols;
        Selection selected = SelectVoiceSymbols(DocStaffCrd(nullptr, nullptr), 1);
        for (ListElem* e : SelectionIterator(selected))
            symbols.push_back(static_cast<VoiceSymbolElement*>(e)->GetCrd()->GetVoiceSymbol());
        return symbols;
    }
};

} // namespace

TEST_F(ArrowSelectionTest, AClickSelectsTheSymbolUnderItAndEmptyPaperClearsIt) {
    Click(MiddleOf(violinRest));
    ASSERT_NE(window->GetPort()->GetSelection(), nullptr);
    EXPECT_EQ(Marked(), std::vector<VoiceSymbol*>{violinRest});

    // A chord is taken within half a line space of one of its heads.
    GenericNoteCrd note(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    const Point chord = MiddleOf(trebleChord);
    ASSERT_TRUE(FindChordNoteAt(trebleChord, chord.v, note));
    Click(Point{chord.h, NoteHeadY(note)});
    EXPECT_EQ(Marked(), std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(trebleChord)});

    // A staff line far from every symbol is empty paper: the marked area goes.
    Click(Point{score->PageAt(0)->GetLeftMargin() + 5800, score->SystemAt(0, 0)->GetTop() + 200});
    EXPECT_EQ(window->GetPort()->GetSelection(), nullptr);
    EXPECT_TRUE(Marked().empty());
}
