// A small score before and after its measures are spaced again, kept as
// build/artifacts/respacing-before.png and respacing-after.png for a musician
// to look at: before, every voice stands evenly whatever its durations; after,
// each note stands after the one before it at a distance in proportion to that
// one's duration, so that notes sounding together line up across the staves.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One note or rest of a voice: its value, dots, staff step (0 for a rest) and
// stem direction.
struct EventInRespacingPageTest {
    uint8_t value;
    int16_t step;
    uint8_t direction = Stem::kUp;
    int16_t dots = 0;
};

class RespacingPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(score->GetDocument());
        for (int system = 0; system < 2; ++system)
            for (auto [docStaff, kind] : {std::pair<int, int>{0, 1}, {1, 1}, {2, 2}})
                MeasureStaffMeasStaffSymRel::NewStaticClaf(
                    score->MeasureStaffAt(score->MeasuresOf(system).at(0), docStaff),
                    Glyph(ClafKinds::GlyphName(kind)), kind, 0, 0, ClafKinds::Y(kind));
    }
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    // The events of a voice of measure 0 .. 3 (two in each system), spread evenly over the measure whatever
    // they last.
    std::vector<ChordSymbol*> Voice(int measure, int docStaff,
                                    const std::vector<EventInRespacingPageTest>& events) {
        std::vector<ChordSymbol*> chords;
        const int count = static_cast<int>(events.size());
        for (int i = 0; i < count; ++i) {
            const EventInRespacingPageTest& e = events[i];
            const int32_t x = 60 + 840 * i / count;
            Measure* in = score->MeasuresOf(measure / 2).at(measure % 2);
            if (e.step == 0) {
                RestSpec rest;
                rest.docStaff = docStaff, rest.x = x, rest.value = e.value;
                rest.y = e.value == 1 ? 1000 : 2000;
                Pause* pause = score->Rest(&port, in, rest);
                if (e.dots) score->Dots(&port, AsVoiceSymbol(pause), e.dots);
                chords.push_back(nullptr);
                continue;
            }
            ChordSpec spec;
            spec.docStaff = docStaff, spec.x = x, spec.value = e.value, spec.steps = {e.step};
            spec.direction = e.direction;
            ChordSymbol* chord = score->Chord(&port, in, spec);
            if (e.dots) score->Dots(&port, ScoreBuilder::ChordOf(chord), e.dots);
            chords.push_back(chord);
        }
        return chords;
    }
    void Draw(const char* name) {
        Page* page = score->PageAt(0);
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page);
        SetDrawContext(&port, score->GetDocument(), page, &sheet);
        surface.Clear();
        DrawPage();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
        SetDrawContext(nullptr, nullptr, nullptr, nullptr); // the sheet goes
    }
    static int32_t X(ChordSymbol* chord) { return chord->FirstStem()->GetPlacement().x; }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(RespacingPage, ASmallScoreBeforeAndAfterSpacing) {
    constexpr uint8_t kDown = Stem::kDown;
    // Measure 1: a half and two quarters over four quarters over a whole.
    auto violin1 = Voice(0, 0, {{2, 9, kDown}, {4, 8, kDown}, {4, 7, kDown}});
    auto treble1 = Voice(0, 1, {{4, 3}, {4, 4}, {4, 5}, {4, 4}});
    Voice(0, 2, {{1, 5}});
    // Measure 2: a dotted quarter, an eighth and a half over eighths over two halves.
    auto violin2 = Voice(1, 0, {{4, 6, Stem::kUp, 1}, {8, 7}, {2, 8, kDown}});
    auto treble2 = Voice(1, 1, {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 4}, {8, 3}, {8, 2}});
    Voice(1, 2, {{2, 0}, {2, 3}});
    // Measure 3: sixteenths and a half over a quarter rest and three quarters.
    Voice(2, 0, {{16, 5}, {16, 6}, {16, 7}, {16, 8}, {4, 9, kDown}, {2, 8, kDown}});
    Voice(2, 1, {{4, 0}, {4, 3}, {4, 4}, {4, 5}});
    Voice(2, 2, {{4, 1}, {4, 3}, {4, 5}, {4, 3}});
    // Measure 4: a whole rest over a half and two quarters over a whole.
    Voice(3, 0, {{1, 0}});
    Voice(3, 1, {{2, 2}, {4, 3}, {4, 1}});
    Voice(3, 2, {{1, 1}});
    Draw("respacing-before.png");

    RespaceMeasureRange(score->GetDocument(), &port, nullptr, 1, 1, 4);
    Draw("respacing-after.png");

    // Notes that sound together stand together.
    const int32_t quarter = UsableThousandths() / 4;
    EXPECT_EQ(X(violin1[0]), X(treble1[0]));
    EXPECT_EQ(X(violin1[1]), X(treble1[2]));
    EXPECT_EQ(X(violin1[2]), X(treble1[3]));
    EXPECT_EQ(X(treble1[1]), quarter);
    EXPECT_EQ(X(violin2[1]), X(treble2[3]));
    EXPECT_EQ(X(violin2[2]), X(treble2[4]));
}

} // namespace
