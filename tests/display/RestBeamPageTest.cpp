// A page of rests, dotted values, tremolos and beam groups, drawn by the page
// passes on a window surface and kept as build/artifacts/rest-beam-page.png
// for a musician to look at: rests of every value at their usual heights,
// whole and half rests with ledger lines outside the staff, dots in the spaces
// beside notes and rests, tremolo strokes across stems, and beams of eighths
// to 128ths with fractional beams, flips, a grace group and rests inside.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/notes/Beam.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr uint8_t kRestBeamPageTestUp = Stem::kUp;
constexpr uint8_t kRestBeamPageTestDown = Stem::kDown;

class RestBeamPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
    }
    Measure* At(int system, int measure) const { return score->MeasuresOf(system).at(measure); }
    static int32_t Spread(int i, int count) { return 80 + 840 * i / std::max(1, count - 1); }

    // Rests of the given values and heights spread over a measure.
    std::vector<Pause*> Rests(int system, int measure, int docStaff,
                              std::vector<std::pair<uint8_t, int32_t>> rests) {
        std::vector<Pause*> made;
        const int count = static_cast<int>(rests.size());
        for (int i = 0; i < count; ++i) {
            RestSpec spec;
            spec.docStaff = docStaff;
            spec.x = Spread(i, count);
            spec.value = rests[i].first;
            spec.y = rests[i].second;
            made.push_back(score->Rest(&port, At(system, measure), spec));
        }
        return made;
    }
    ChordSymbol* Chord(int system, int measure, int docStaff, int32_t x, uint8_t value,
                       std::vector<int16_t> steps, uint8_t direction, bool grace = false) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.value = value;
        spec.steps = std::move(steps);
        spec.direction = direction;
        spec.grace = grace;
        spec.slash = grace;
        return score->Chord(&port, At(system, measure), spec);
    }
    // A beamed group of single notes, one value each, spread over [from, to] of the measure.
    std::vector<BeamSymbol*> Group(int system, int measure, int docStaff, std::vector<uint8_t> values,
                                   std::vector<int16_t> steps, uint8_t direction, int32_t from, int32_t to,
                                   bool grace = false) {
        std::vector<BeamSymbol*> stems;
        const int count = static_cast<int>(values.size());
        for (int i = 0; i < count; ++i) {
            const int32_t x = from + (to - from) * i / std::max(1, count - 1);
            stems.push_back(
                Chord(system, measure, docStaff, x, values[i], {steps[i]}, direction, grace)->FirstStem());
        }
        return stems;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(RestBeamPage, RestsDotsAndBeamsAreKeptAsAnArtifact) {
    // System 1, violin: every rest value at its usual height.
    Rests(0, 0, 0, {{11, 2000}, {1, 2000}, {2, 2000}, {4, 2000}, {8, 2000}});
    Rests(0, 1, 0, {{16, 2000}, {32, 2000}, {64, 2000}, {128, 2000}});
    // Whole and half rests above and below the staff with their ledger lines, an eighth beside them.
    Rests(0, 2, 0, {{1, -1000}, {2, -1000}, {1, 6000}, {2, 6000}, {8, -1000}});
    // Dotted rests, and a hidden one that the grey switch shows.
    std::vector<Pause*> dotted = Rests(0, 3, 0, {{4, 2000}, {8, 2000}, {2, 2000}, {16, 2000}, {4, 2000}});
    score->Dots(&port, AsVoiceSymbol(dotted[0]), 1);
    score->Dots(&port, AsVoiceSymbol(dotted[1]), 2);
    score->Dots(&port, AsVoiceSymbol(dotted[2]), 1);
    score->Dots(&port, AsVoiceSymbol(dotted[3]), 1);
    dotted[4]->SetHidden(1);
    score->Dots(&port, AsVoiceSymbol(dotted[4]), 1);

    // Piano treble: dotted notes on lines and in spaces, both stem directions, and a dotted second.
    const std::vector<std::pair<std::vector<int16_t>, uint8_t>> dottedChords = {
        {{5}, kRestBeamPageTestUp},   {{6}, kRestBeamPageTestUp},    {{9}, kRestBeamPageTestDown},
        {{8}, kRestBeamPageTestDown}, {{4, 5}, kRestBeamPageTestUp}, {{3, 5, 7}, kRestBeamPageTestDown}};
    for (int i = 0; i < 6; ++i) {
        ChordSymbol* chord =
            Chord(0, i / 3, 1, Spread(i % 3, 3), 4, dottedChords[i].first, dottedChords[i].second);
        score->Dots(&port, ScoreBuilder::ChordOf(chord), i == 1 ? 2 : 1);
    }
    // Piano bass: tremolos of one to four strokes.
    const char* tremolos[] = {"TremoloUno", "TremoloDue", "TremoloTre", "TremoloQuattro"};
    for (int i = 0; i < 4; ++i) {
        ChordSymbol* chord = Chord(0, 2 + i / 2, 2, i % 2 == 0 ? 250 : 750, i < 2 ? 2 : 4, {5},
                                   i % 2 ? kRestBeamPageTestDown : kRestBeamPageTestUp);
        VoiceSymbolAttributeRel::Link(
            ScoreBuilder::ChordOf(chord),
            new Tremolo(AcquireFontSymbol(&port, score->GetDocument(), tremolos[i])));
    }

    // System 2, violin: eighths rising, sixteenths falling with a dotted rhythm, 32nds to 128ths.
    score->BeamOver(&port, Group(1, 0, 0, {8, 8, 8, 8}, {3, 5, 4, 5}, kRestBeamPageTestUp, 80, 920), {});
    score->BeamOver(
        &port, Group(1, 1, 0, {16, 16, 8, 16, 16, 16}, {10, 9, 8, 8, 7, 6}, kRestBeamPageTestDown, 80, 920),
        {});
    score->BeamOver(&port, Group(1, 2, 0, {32, 32, 64, 64}, {4, 4, 5, 5}, kRestBeamPageTestUp, 80, 420), {});
    score->BeamOver(&port, Group(1, 2, 0, {128, 128, 64, 16}, {8, 8, 7, 7}, kRestBeamPageTestDown, 560, 920),
                    {});
    // A rest inside a beam with its stem stroke, and a rest at the start of one.
    std::vector<BeamSymbol*> withRest = Group(1, 3, 0, {8, 8}, {4, 6}, kRestBeamPageTestUp, 80, 450);
    RestSpec inner;
    inner.x = 265;
    inner.value = 8;
    inner.y = 2000;
    Pause* rest = score->Rest(&port, At(1, 3), inner);
    withRest.insert(withRest.begin() + 1, rest);
    BeamSpec stemmed;
    stemmed.stemsOnRests = true;
    score->BeamOver(&port, withRest, stemmed);
    RestSpec leading;
    leading.x = 600;
    leading.value = 16;
    leading.y = 2000;
    leading.beamY = 450;
    std::vector<BeamSymbol*> afterRest = Group(1, 3, 0, {16, 16}, {7, 8}, kRestBeamPageTestDown, 760, 920);
    afterRest.insert(afterRest.begin(), score->Rest(&port, At(1, 3), leading));
    score->BeamOver(&port, afterRest, stemmed);

    // Piano: a slashed grace group, flipped levels, fractional beams on both sides.
    score->BeamOver(&port, Group(1, 0, 1, {16, 16, 16}, {7, 8, 9}, kRestBeamPageTestUp, 100, 400, true), {});
    BeamSpec flipped;
    flipped.flips = {32, 32, 32};
    score->BeamOver(&port, Group(1, 0, 1, {32, 32, 32}, {4, 5, 6}, kRestBeamPageTestUp, 600, 920), flipped);
    BeamSpec sides;
    sides.sides = {'R', 'L', 'R', 'L'};
    sides.breaks = {16, 8, 16, 8};
    score->BeamOver(&port, Group(1, 1, 1, {16, 16, 16, 16}, {5, 5, 5, 5}, kRestBeamPageTestUp, 80, 920),
                    sides);
    score->BeamOver(&port, Group(1, 1, 2, {8, 16, 8, 16}, {5, 5, 7, 7}, kRestBeamPageTestDown, 80, 920),
                    sides);

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/rest-beam-page.png"));
    EXPECT_TRUE(sheet.Contains(rest));
    // Every rest that is not hidden, every note, dot and tremolo shows where it is laid out.
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, AttributesOf(page)), std::vector<std::string>{});
}

} // namespace
