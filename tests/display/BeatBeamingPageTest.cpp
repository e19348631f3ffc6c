// Groups beamed by the beat and laid out, kept as
// build/artifacts/beat-beaming.png for a musician to look at: in 4/4 with
// pairs of beats and sub-groups joined by the eighth beam, rising eighths
// under one rising slanted beam; falling sixteenths in one falling beam; level
// eighths high on the staff with the beam below; dotted eighths and
// sixteenths, whose partial beams point back to their dotted eighths; on the
// treble and bass staves eighths and sixteenths beamed by pairs of beats.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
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

struct EventInBeatBeamingPageTest {
    uint8_t value;
    int16_t step;
    int16_t dots = 0;
};

class BeatBeamingPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(score->GetDocument());
        for (int system = 0; system < 2; ++system)
            for (auto [docStaff, kind] : {std::pair<int, int>{0, 1}, {1, 1}, {2, 2}})
                MeasureStaffMeasStaffSymRel::NewStaticClaf(
                    score->MeasureStaffAt(score->MeasuresOf(system).at(0), docStaff),
                    Glyph(ClafKinds::GlyphName(kind)), kind, 0, 0, ClafKinds::Y(kind));
        notes = DocumentPreferencesRel::Get<NotePref>(score->GetDocument());
        notes->SetBinaryBeamGrouping(BeamChoice::kPairs);
        notes->SetSubgroupBeamType(BeamChoice::kSubgroupEighth);
        notes->SetSubgroupCompletion(BeamChoice::kLeaveSubgroups);
        notes->SetSingleNoteBeam(BeamChoice::kSingleNoteUnbeamed);
        savedSlant = GetPrefSlantedBeams();
        SetPrefSlantedBeams(1);
    }
    void TearDown() override {
        SetPrefSlantedBeams(savedSlant);
        ScoreFixture::TearDown();
    }
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    Measure* MeasureOf(int measure) { return score->MeasuresOf(measure / 2).at(measure % 2); }
    // The events of voice 1 of a staff of measure 0 .. 3, spread in proportion to their durations.
    void Voice(int measure, int docStaff, const std::vector<EventInBeatBeamingPageTest>& events) {
        double total = 0;
        for (const EventInBeatBeamingPageTest& e : events)
            total += (2.0 - 1.0 / (1 << e.dots)) / e.value;
        double at = 0;
        for (const EventInBeatBeamingPageTest& e : events) {
            ChordSpec spec;
            spec.docStaff = docStaff;
            spec.x = 40 + static_cast<int32_t>(880 * at / total);
            spec.value = e.value;
            spec.steps = {e.step};
            spec.direction = e.step > 5 ? Stem::kDown : Stem::kUp;
            ChordSymbol* chord = score->Chord(&port, MeasureOf(measure), spec);
            if (e.dots) score->Dots(&port, ScoreBuilder::ChordOf(chord), e.dots);
            at += (2.0 - 1.0 / (1 << e.dots)) / e.value;
        }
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
        SetDrawContext(nullptr, nullptr, nullptr, nullptr);
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    NotePref* notes = nullptr;
    int16_t savedSlant = 0;
};

TEST_F(BeatBeamingPage, GroupsBeamedByTheBeat) {
    // Violin: rising eighths; falling sixteenths; level high eighths; dotted rhythms.
    Voice(0, 0, {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 3}, {8, 4}, {8, 5}, {8, 6}});
    Voice(1, 0, {{16, 9}, {16, 8}, {16, 7}, {16, 6}, {16, 7}, {16, 6}, {16, 5}, {16, 4}, {4, 3}, {4, 5}});
    Voice(2, 0, {{8, 8}, {8, 8}, {8, 8}, {8, 8}, {2, 7}});
    Voice(3, 0, {{8, 4, 1}, {16, 5}, {8, 6, 1}, {16, 5}, {8, 4}, {16, 5}, {16, 6}, {4, 7}});
    // Treble and bass: eighths and sixteenths beat by beat.
    for (int measure = 0; measure < 4; ++measure) {
        Voice(measure, 1, {{8, 5}, {8, 7}, {16, 8}, {16, 7}, {16, 6}, {16, 5}, {4, 4}, {8, 3}, {8, 2}});
        Voice(measure, 2, {{4, 3}, {8, 2}, {8, 4}, {2, 5}});
    }
    Document* document = score->GetDocument();
    SetCurrentNotePref(document, &port);
    for (int measure = 0; measure < 4; ++measure)
        for (int docStaff = 0; docStaff < 3; ++docStaff)
            RebeamVoice(&port, nullptr, score->VoiceAt(MeasureOf(measure), docStaff));
    Draw("beat-beaming.png");

    // The level high eighths hang their beam below the notes.
    std::vector<BeamSymbol*> level = VoiceBeamSymbols(score->VoiceAt(MeasureOf(2), 0));
    Beam* below = FindBeamOfBeamSymbol(level.front());
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->GetDirection(), Beam::kDown);
    EXPECT_EQ(below->Markers().size(), 4u);
    // Each sixteenth after a dotted eighth points its partial beam back to it,
    // the second though only the eighth beam goes on to the next beat group.
    std::vector<BeamSymbol*> dotted = VoiceBeamSymbols(score->VoiceAt(MeasureOf(3), 0));
    Beam* first = FindBeamOfBeamSymbol(dotted.front());
    ASSERT_NE(first, nullptr);
    const std::vector<BeamMarker*> markers = first->Markers();
    ASSERT_EQ(markers.size(), 7u);
    EXPECT_EQ(markers[1]->GetSide(), BeamMarker::kLeft);
    EXPECT_EQ(markers[3]->GetBeamValue(), 8);
    EXPECT_EQ(markers[3]->GetSide(), BeamMarker::kLeft);
}

} // namespace
