/*
 * Builds a small score, shows it in a window whose port draws on the fixture's own surface, and
 * finds points on its objects that a test can click. The port gets its surface before anything is
 * built through it, and the window gets the finished document before the redraw.
 */
#include "support/ClickWindow.h"

#include "display/WindowSheet.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/TestApplication.h"

#include <vector>

void ClickWindowTest::SetUp() {
    ScoreFixture::SetUp();
    TestApplication();
    Document::_pageWidth = 12180;
    Document::_pageHeight = 17850;
    window = std::make_unique<Window>();
    MemoryManager::ResumeRecording();
    GraphicPort* port = window->GetPort();
    window->GetPort()->_zoomRatio = 100;
    window->GetPort()->SetHDC(&surface.dc);
    score = std::make_unique<ScoreBuilder>();
    score->Pages({2}).Preferences(port).Staves(port).Measures(2);
    Measure* first = score->MeasuresOf(0).at(0);
    Measure* second = score->MeasuresOf(0).at(1);
    ChordSpec violin;
    violin.x = 200;
    violin.steps = {3, 7};
    violinChord = score->Chord(port, first, violin);
    RestSpec rest;
    rest.x = 700;
    violinRest = score->Rest(port, first, rest);
    ChordSpec treble;
    treble.docStaff = 1;
    treble.x = 400;
    trebleChord = score->Chord(port, first, treble);
    ChordSpec lower;
    lower.steps = {6};
    lower.direction = 0;
    voice2Chord = score->Chord(port, second, lower);
    // Into voice 2 of its measure staff.
    VoiceSymbol* moved = ScoreBuilder::ChordOf(voice2Chord);
    Voice* voice2 = MeasureStaffVoiceRel::NewVoice(score->MeasureStaffAt(second, 0), 2);
    // Out of its old voice before joining the new one, so that the chord does not belong to both.
    VoiceVoiceSymbolRel::Unlink(moved);
    VoiceVoiceSymbolRel::Link(voice2, moved);
    window->SetDocument(score->GetDocument());
    window->SetPage(score->PageAt(0));
    window->Redraw();
}

void ClickWindowTest::TearDown() {
    // The window goes first, while the document it shows and the surface its port draws on still
    // exist.
    window.reset();
    score.reset();
    ScoreFixture::TearDown();
}

Point ClickWindowTest::MiddleOf(DrawPatch* object) {
    RectList rects;
    object->AddBoundsToRegion(window->GetPort(), window->GetPage(), rects, window->GetSheet());
    // The points of its bounds, ten units apart, that the object's own hit test
    // accepts; the middle one of them.
    std::vector<Point> hits;
    // Starting five units in, a bound 20 wide and 10 high is tried at two points; one only five
    // units wide or high gives none.
    for (const Rect& r : rects)
        for (int32_t v = r.top + 5; v < r.bottom; v += 10)
            for (int32_t h = r.left + 5; h < r.right; h += 10)
                if (object->HitTest(window->GetPort(), window->GetPage(), h, v)) hits.push_back(Point{h, v});
    // Middle in scan order, not the geometric centre: of four hits the third is taken. Being an
    // accepted point, it passes the hit test even where the centre of the bounds would not.
    return hits.empty() ? Point{0, 0} : hits[hits.size() / 2];
}
