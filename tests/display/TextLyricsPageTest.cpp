// A page of texts, lyrics and free symbols, drawn by the page passes on a
// window surface and kept as build/artifacts/text-lyrics-page.png for a
// musician to look at: a centred title and the composer's name over the
// first system, an expression text of two lines over the violin's first
// measure, a sung line under the violin's notes and rests, and pedal marks
// under the bass staff with a coda sign over the third measure.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkText.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kFace = "Times New Roman";
constexpr int8_t kBold = 1;
constexpr int8_t kItalic = 2;

class TextLyricsPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
        // Room above the first system for the title and the composer.
        for (System* system : score->Systems())
            system->SetTop(system->GetTop() + kRoomAbove);
    }
    static constexpr int32_t kRoomAbove = 1200;
    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int measure) const { return score->MeasuresOf(0).at(measure); }
    GenericText* Words(const char* words, int32_t size, int8_t style) {
        return new GenericText(DocumentFontRel::AcquireFont(&port, Doc(), kFace, size, style), words);
    }
    int32_t WidthOf(const char* words, int32_t size, int8_t style) {
        ZunaFont* font = DocumentFontRel::AcquireFont(&port, Doc(), kFace, size, style);
        font->SelectInPort(&port, 100);
        const int32_t width = port.StringWidth(words);
        DocumentFontRel::ReleaseFont(font);
        return width;
    }
    void PageLine(const char* words, int32_t x, int32_t y, int32_t size, int8_t style) {
        PagePageTextRel::Link(score->PageAt(0), new PageText(Words(words, size, style), x, y));
    }
    // A note of the violin's melody with its syllable two line spaces below the staff.
    void Sung(int measure, int32_t x, int16_t step, const char* syllable) {
        ChordSpec spec;
        spec.x = x;
        spec.steps = {step};
        spec.direction = step >= 5 ? Stem::kDown : Stem::kUp;
        VoiceSymbol* chord = ScoreBuilder::ChordOf(score->Chord(&port, At(measure), spec));
        VoiceSymbolAttributeRel::Link(chord, new Liriche(Words(syllable, 120, 0), 0, kLyricY));
    }
    static constexpr int32_t kLyricY = ScoreBuilder::kViolinTop + 400 + 2 * ScoreBuilder::kLineSpace;

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(TextLyricsPage, TextsLyricsAndFreeSymbolsAreKeptAsAnArtifact) {
    // Title centred over the system, the composer at its right end.
    const int32_t width = ScoreBuilder::kSystemWidth;
    PageLine("Sonatina", (width - WidthOf("Sonatina", 400, kBold)) / 2, 450, 400, kBold);
    PageLine("M. Rossi (1790\x96\x31\x38\x34\x31)",
             width - WidthOf("M. Rossi (1790\x96\x31\x38\x34\x31)", 160, 0), 850, 160, 0);

    // "dolce / cantabile" over the violin's first measure, in italics.
    auto* expression = new MeasureStaffText(Words("dolce\r\ncantabile", 120, kItalic), 0, -3500);
    MeasureStaffMeasStaffSymRel::InsertOrdered(score->MeasureStaffAt(At(0), 0), expression);
    auto* anchor = new MarkText();
    MeasureStaffTextMarkTextRel::Link(expression, anchor);
    AllStaffMarkTextRel::Link(score->ViolinGroup(), anchor);

    // The violin sings "Glo - ri - a, ah, in ex - cel - sis" with a rest that carries a cry.
    Sung(0, 150, 3, "Glo-");
    Sung(0, 450, 5, "ri-");
    Sung(0, 750, 4, "a,");
    RestSpec rest;
    rest.x = 150;
    VoiceSymbolAttributeRel::Link(score->Rest(&port, At(1), rest),
                                  new Liriche(Words("(ah!)", 120, kItalic), 0, kLyricY));
    Sung(1, 450, 6, "in");
    Sung(1, 750, 7, "ex-");
    Sung(2, 150, 8, "cel-");
    Sung(2, 550, 6, "sis");
    rest.x = 850;
    score->Rest(&port, At(2), rest);

    // Pedal down in the first measure, up in the second, under the bass staff; a coda sign over the third
    // measure.
    std::vector<NamedObject> shown{{"expression", expression}};
    for (PageText* text : Children<PagePageTextRel>(score->PageAt(0)))
        shown.emplace_back("page text", text);
    for (Measure* measure : score->MeasuresOf(0))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* sung : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(sung))
                        if (auto* lyric = dynamic_cast<Liriche*>(attribute))
                            shown.emplace_back("lyric", lyric);
    auto symbol = [&](int measure, int docStaff, const char* glyph, int32_t x, int32_t y) {
        auto* drawn = new SimboliVari(AcquireFontSymbol(&port, Doc(), glyph), x, y);
        MeasureStaffMeasStaffSymRel::InsertOrdered(score->MeasureStaffAt(At(measure), docStaff), drawn);
        shown.emplace_back(glyph, drawn);
    };
    symbol(0, 2, "_Pedale_", 50, 6500);
    symbol(1, 2, "_FinePedale_", 850, 6500);
    symbol(2, 0, "_SimboloCoda_", 0, -2500);

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, Doc(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/text-lyrics-page.png"));
    // The two page texts, the expression, the eight syllables and the three
    // symbols each show where they are laid out.
    EXPECT_EQ(shown.size(), 14u);
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, shown), std::vector<std::string>{});
}

} // namespace
