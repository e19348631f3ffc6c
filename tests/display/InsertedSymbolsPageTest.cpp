// A page made with the palette insertions of note attributes, tremolos,
// lyrics and slurs, drawn by the page passes and kept as
// build/artifacts/inserted-symbols-page.png for a musician to look at:
// articulations and fermatas above or below by the stem's direction,
// fingerings, bowings and ornaments, tremolo strokes on stems, a lyric line
// running over measures and across the system break, and slurs curving away
// from the stems, one of them over the system break.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkSlur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/insert/AttributeInsertion.h"
#include "tools/insert/LyricInsertion.h"
#include "tools/insert/SlurInsertion.h"
#include "tools/insert/TremoloInsertion.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using K = NoteAttributeKind;
constexpr uint8_t kInsertedSymbolsPageTestUp = Stem::kUp;
constexpr uint8_t kInsertedSymbolsPageTestDown = Stem::kDown;

class InsertedSymbolsPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(3);
        ApplyAllPreferences(score->GetDocument());
        page = score->PageAt(0);
        sheet.emplace(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(page);
        SetDrawContext(&port, score->GetDocument(), page, &*sheet);
    }
    void TearDown() override {
        DropPendingSlurPoints();
        ScoreFixture::TearDown();
    }

    ChordSymbol* Chord(int system, int measure, int32_t x, int16_t step, uint8_t direction, uint8_t value = 4,
                       bool grace = false) {
        ChordSpec spec;
        spec.x = x;
        spec.steps = {step};
        spec.direction = direction;
        spec.value = value;
        spec.grace = grace;
        return score->Chord(&port, score->MeasuresOf(system).at(measure), spec);
    }
    void Toggle(K kind, ChordSymbol* chord, const char* descriptor) {
        GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
        crd.SetGenericNote(chord->FirstStem()->FirstNote());
        ApplyNoteAttribute(kind, &port, &*sheet, crd, descriptor);
    }
    void Strokes(int system, int measure, ChordSymbol* chord, const char* descriptor) {
        ChordCrd crd(score->GetDocument(), page, score->SystemAt(0, system),
                     score->MeasuresOf(system).at(measure), chord, nullptr, nullptr, nullptr, nullptr,
                     static_cast<Chords*>(ScoreBuilder::ChordOf(chord)));
        ApplyTremolo(&port, &*sheet, crd, TremoloGlyphName(descriptor));
    }
    // A slur click on the violin staff: x thousandths of the measure's usable
    // width, y thousandths of the line space below the top line.
    void SlurPoint(int system, int measure, int32_t x, int32_t y) {
        System* sys = score->SystemAt(0, system);
        Measure* m = score->MeasuresOf(system).at(measure);
        Staff* staff = score->StaffAt(system, 0);
        const int32_t header = MeasureHeaderWidth(&port, m, staff->GetLineSpace());
        const int32_t sx = m->GetLeft() - sys->GetLeft() + header + (m->GetWidth() - header) * x / 1000;
        const int32_t sy = staff->GetTop() + y * staff->GetLineSpace() / 1000;
        SlurClick(SystemCrd(score->GetDocument(), page, sys), &port, sx, sy, &*sheet);
    }
    // A lyric click on the chord's head.
    void LyricsFrom(int system, ChordSymbol* chord, const char* text) {
        DocumentPreferencesRel::Get<LirichePref>(score->GetDocument())->SetText(text);
        System* sys = score->SystemAt(0, system);
        GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        head.SetGenericNote(chord->FirstStem()->FirstNote());
        head.SetSystem(sys);
        RectList rects;
        chord->AddBoundsToRegion(&port, page, rects, &*sheet);
        ASSERT_FALSE(rects.empty());
        const int32_t y = NoteHeadY(head);
        int32_t x = -1;
        for (const Rect& r : rects)
            for (int32_t h = r.left; h < r.right && x < 0; h += 5)
                if (chord->HitTest(&port, page, h, y)) x = h;
        ASSERT_GE(x, 0);
        InsertLyricAtPoint(SystemCrd(score->GetDocument(), page, sys), &*sheet, 1, &port,
                           x - page->GetLeftMargin(), y - sys->GetTop());
    }
    void Draw() {
        surface.Clear();
        DrawPage();
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::optional<WindowSheet> sheet;
    Page* page = nullptr;
};

} // namespace

TEST_F(InsertedSymbolsPage, AttributesTremolosLyricsAndSlursAreKeptAsAnArtifact) {
    // System 1, measure 1: a rising phrase, stems up, under one slur; measure 2 the same falling, stems down.
    const int16_t rising[] = {3, 4, 5, 6};
    const int16_t falling[] = {10, 9, 8, 7};
    std::vector<ChordSymbol*> up, down;
    for (int i = 0; i < 4; ++i) {
        up.push_back(Chord(0, 0, 100 + 250 * i, rising[i], kInsertedSymbolsPageTestUp));
        down.push_back(Chord(0, 1, 100 + 250 * i, falling[i], kInsertedSymbolsPageTestDown));
    }
    // Measure 3: a half note and two quarters with tremolo strokes, a grace note before them.
    ChordSymbol* half = Chord(0, 2, 150, 5, kInsertedSymbolsPageTestUp, 2);
    ChordSymbol* q1 = Chord(0, 2, 600, 8, kInsertedSymbolsPageTestDown);
    ChordSymbol* q2 = Chord(0, 2, 850, 4, kInsertedSymbolsPageTestUp);
    ChordSymbol* grace = Chord(0, 2, 40, 6, kInsertedSymbolsPageTestUp, 8, true);
    // System 2: bowings, ornaments and fingerings, stems both ways.
    std::vector<ChordSymbol*> second;
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 3; ++i)
            second.push_back(Chord(1, m, 150 + 320 * i, int16_t(m == 1 ? 9 - i : 3 + 2 * i),
                                   m == 1 ? kInsertedSymbolsPageTestDown : kInsertedSymbolsPageTestUp));
    Draw(); // files the notes in the sheet, so that the lyric click finds its note

    const char* articulations[] = {"_Staccato_", "_Accento_", "_Portato_", "_ScampanatoSu_"};
    for (int i = 0; i < 4; ++i) {
        Toggle(K::Articolazione, up[i], articulations[i]);
        Toggle(K::Articolazione, down[i], articulations[i]);
    }
    Toggle(K::Corona, up[3], "_LungaSuperiore_");
    Toggle(K::Corona, down[3], "_BreveSuperiore_");
    Toggle(K::Articolazione, grace, "_Staccato_");
    Toggle(K::Armonico, q2, "_Armonico_");
    Strokes(0, 2, half, "_TremoloTre_");
    Strokes(0, 2, q1, "_TremoloDue_");
    Strokes(0, 2, q2, "_TremoloUno_");
    const std::pair<K, const char*> marks[] = {
        {K::ArcoGiu, "_ArcoGiu_"},        {K::ArcoSu, "_ArcoSu_"},
        {K::Diteggiatura, "_Uno_"},       {K::Mordente, "_MordenteSup_"},
        {K::Gruppetto, "_GruppettoSup_"}, {K::Diteggiatura, "_Tre_"},
        {K::Pizzicato, "_Pizzicato_"},    {K::Tilde, "_Tilde_"},
        {K::Ornamenti, "_Diesis_"},
    };
    for (size_t i = 0; i < second.size(); ++i)
        Toggle(marks[i].first, second[i], marks[i].second);
    Toggle(K::Respiro, second[8], "_Respiro_");

    // The lyric line from the first note, on over measure 2 and 3.
    LyricsFrom(0, up[0], "Glo/ri/a/in/ex/cel/sis/De/o/et/in/ter/ra/pax");
    // Slurs away from the stems: below the up-stem notes, above the down-stem ones.
    for (auto [x, y] : {std::pair{60, 3300}, {350, 4200}, {700, 3700}, {960, 2600}})
        SlurPoint(0, 0, x, y);
    for (auto [x, y] : {std::pair{60, -1300}, {350, -2300}, {700, -2000}, {960, -700}})
        SlurPoint(0, 1, x, y);
    // Over the system break: from the last note of system 1 to the first of system 2.
    for (auto [s, m, x, y] :
         {std::tuple{0, 2, 850, 3300}, {0, 2, 980, 3900}, {1, 0, 40, 4000}, {1, 0, 150, 3500}})
        SlurPoint(s, m, x, y);
    EXPECT_EQ(PendingSlurPointCount(), 0);

    Draw();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/inserted-symbols-page.png"));
    // Every note and every inserted articulation, tremolo and syllable shows where it is laid out.
    const std::vector<NamedObject> attributes = AttributesOf(page);
    EXPECT_EQ(attributes.size(), 17u);
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, attributes), std::vector<std::string>{});
}
