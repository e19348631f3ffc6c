#pragma once

// A score window with a built, drawn page for the tests of clicks, hit tests
// and selections: a page of two systems (violin, treble and bass staves, two
// measures each); in the first measure of the first system a violin chord of
// two notes (steps 3 and 7) and a violin rest, a treble chord and, in the
// second measure, a violin chord of voice 2. The window's pool is current and
// records undo; the window's page is drawn into its sheet.
#include "display/WindowZuna.h"
#include "port/Point.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"

#include <memory>

class ChordSymbol;
class DrawPatch;
class Pause;

class ClickWindowTest : public ScoreFixture {
public:
    // A window whose client area and scroll bars live in memory.
    class Window : public WindowZuna {
    public:
        gdi::IntRect client{0, 0, 700, 900};
        ScrollBar bars[2];

    protected:
        gdi::IntRect ClientRect() const override { return client; }
        ScrollBar GetScrollBar(bool vertical) const override { return bars[vertical]; }
        void SetScrollBar(bool vertical, const ScrollBar& bar) override { bars[vertical] = bar; }
        void SetDocumentModified(bool) override {}
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // A page point inside the object by its own hit test (none: 0, 0).
    Point MiddleOf(DrawPatch* object);

    std::unique_ptr<Window> window;
    Surface surface{700, 900};
    std::unique_ptr<ScoreBuilder> score;
    ChordSymbol* violinChord = nullptr; // steps 3 and 7, voice 1, first measure
    Pause* violinRest = nullptr;        // voice 1, first measure
    ChordSymbol* trebleChord = nullptr; // voice 1, first measure
    ChordSymbol* voice2Chord = nullptr; // violin, voice 2, second measure
};
