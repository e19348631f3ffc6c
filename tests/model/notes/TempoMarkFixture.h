#pragma once

// A one-page score (a violin staff and a piano pair, line space 100, four
// measures of 1500 units) with every preference record of a new document
// applied, drawn on a recording port: texts are 10 units per character wide
// and 8 high, every character box {0, -10, 8, 0}. Helpers make tempo marks,
// codas and multi-measure rests in it.
#include "model/marks/ZunaFont.h"
#include "model/notes/Coda.h"
#include "model/notes/MultiPause.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/TestApplication.h"

#include <optional>

class TempoMarkFixture : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(Doc());
        saved = gScoreSymbols;
    }
    void TearDown() override {
        gScoreSymbols = saved;
        ScoreFixture::TearDown();
    }

    Document* Doc() const { return score->GetDocument(); }
    Measure* MeasureAt(int index) const { return score->MeasuresOf(0).at(index); }
    System* TheSystem() const { return score->SystemAt(0, 0); }

    // A tempo mark in the measure with the metronome fonts of the document,
    // each taken once more: kind, dots, ratio and tempo values as given.
    Time* Mark(int measure, Time::Values values) {
        values.numbersFont = DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeDigitFont);
        values.musicFont = DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeNoteFont);
        auto* mark = new Time(values);
        MeasureMeasureSymbolRel::Link(MeasureAt(measure), mark);
        return mark;
    }
    static Time::Values Quarter(int16_t tempo, int16_t beat = 1) {
        return Time::Values{nullptr, nullptr, tempo, tempo, beat, Time::kQuarter, 0, 1, 1, 0, 0};
    }
    Coda* CodaIn(int measure, int32_t x, int32_t y, const char* text) {
        auto* coda = new Coda(x, y, text);
        MeasureMeasureSymbolRel::Link(MeasureAt(measure), coda);
        return coda;
    }
    // Measure `index` replaced by a multi-measure rest of `count` measures,
    // with a measure staff per document staff, each holding a rest sign.
    MultiMeasure* MultiRest(int index, int32_t count) {
        Measure* measure = MeasureAt(index);
        auto* rest = new MultiMeasure(measure, count);
        SystemMeasureRel::InsertAfter(TheSystem(), rest, measure);
        for (int i = 0; i < ScoreBuilder::kStaffCount; ++i) {
            MeasureStaff* cell =
                DocMeasureStaffRel::NewMeasureStaff(score->DocStaffAt(i), rest, score->StaffAt(0, i));
            MeasureStaffMeasStaffSymRel::Link(cell, new MultiPause());
        }
        SystemMeasureRel::Unlink(measure);
        return rest;
    }
    // The origin that puts system coordinates on the page.
    int32_t Dh() const { return TheSystem()->GetLeft() - score->PageAt(0)->GetLeftMargin(); }
    int32_t Dv() const { return -TheSystem()->GetTop(); }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    ScoreSymbolSettings saved;
};
