#pragma once

// A one-page score (a violin staff and a piano pair, line space 100, four
// measures) with every preference record of a new document applied, drawn on
// a recording port: texts are 10 units per character wide and 8 high above
// the baseline. Helpers make fonts, page texts, staff texts with an anchor in
// the violin's staff group, lyrics and free symbols in it.
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkText.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/TestApplication.h"

#include <optional>
#include <string>
#include <vector>

class TextScoreFixture : public ScoreFixture {
protected:
    // The font's count of holders, 0 once it has left the document: a font
    // given back by its last holder is freed and is not read again.
    int32_t HoldersOf(ZunaFont* font) {
        for (ZunaFont* held : Children<DocumentFontRel>(Doc()))
            if (held == font) return font->GetRefCount();
        return 0;
    }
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

    static constexpr const char* kFace = "Times New Roman";
    static constexpr int32_t kAscent = 8;     // the recording port's text height above the baseline
    static constexpr int32_t kCharWidth = 10; // and width of a character
    static constexpr int32_t kLineSpace = ScoreBuilder::kLineSpace;

    Document* Doc() const { return score->GetDocument(); }
    Page* ThePage() const { return score->PageAt(0); }
    Measure* MeasureAt(int index) const { return score->MeasuresOf(0).at(index); }
    System* TheSystem() const { return score->SystemAt(0, 0); }
    MeasureStaff* Cell(int measure, int docStaff = 0) const {
        return score->MeasureStaffAt(MeasureAt(measure), docStaff);
    }
    // A second document in the pool, which stays the first document's.
    Document* OtherDocument() {
        auto* other = new Document(0);
        Pool().SetRootDocument(Doc());
        return other;
    }

    ZunaFont* Font(int32_t size = 120, int8_t style = 0, Document* document = nullptr) {
        return DocumentFontRel::AcquireFont(&port, document ? document : Doc(), kFace, size, style);
    }
    PageText* OnPage(int32_t x, int32_t y, const char* words, ZunaFont* font = nullptr) {
        auto* text = new PageText(new GenericText(font ? font : Font(), words), x, y);
        PagePageTextRel::Link(ThePage(), text);
        return text;
    }
    // A staff text in the violin staff of the measure, with one anchor in the violin's group.
    MeasureStaffText* OnStaff(int measure, int32_t x, int32_t y, const char* words) {
        auto* text = new MeasureStaffText(new GenericText(Font(), words), x, y);
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(measure), text);
        auto* anchor = new MarkText();
        MeasureStaffTextMarkTextRel::Link(text, anchor);
        AllStaffMarkTextRel::Link(score->ViolinGroup(), anchor);
        return text;
    }
    Liriche* Lyric(VoiceSymbol* symbol, const char* words, int32_t x = 0, int32_t y = 800) {
        auto* lyric = new Liriche(new GenericText(Font(), words), x, y);
        VoiceSymbolAttributeRel::Link(symbol, lyric);
        return lyric;
    }
    SimboliVari* Symbol(int measure, const char* glyph, int32_t x, int32_t y, int docStaff = 0) {
        auto* symbol = new SimboliVari(AcquireFontSymbol(&port, Doc(), glyph), x, y);
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(measure, docStaff), symbol);
        return symbol;
    }

    // The DrawString calls as (text, h, v).
    struct Drawn {
        std::string text;
        long long h, v;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> Strings() const {
        std::vector<Drawn> drawn;
        for (const PortCall& call : port.CallsNamed("DrawString"))
            drawn.push_back({call.text, call.args.at(0), call.args.at(1)});
        return drawn;
    }
    // The rectangle a drawable files in the window sheet; empty when none.
    Rect Filed(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
        return rects.empty() ? Rect{0, 0, 0, 0} : rects.at(0);
    }
    // The origin that puts system coordinates on the page.
    int32_t Dh() const { return TheSystem()->GetLeft() - ThePage()->GetLeftMargin(); }
    int32_t Dv() const { return -TheSystem()->GetTop(); }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    ScoreSymbolSettings saved;
};
