// Deleting every kind of mark, attribute, page text and spanning symbol: the
// document is whole afterwards, every glyph and text font reference taken by
// the object is given back, the object is gone from what held it, and one
// Undo brings it back with its references.
#include "DeletionScore.h"

#include "edit/delete/MarkDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Coda.h"
#include "model/notes/Corona.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/Tremolo.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

#include <functional>

namespace {

// Builds one chord in measure 0 and hangs one object after another on it, its measures, the page
// or the staff group. A deletion is judged by two figures taken before the object existed: the
// holder counts of glyphs and fonts, and Held(). Since Held() walks the attributes of both chord
// and note, a test has to set the two pointers before it calls it.
class MarkDeletionTest : public DeletionScore {
protected:
    // The number of objects held by the places the marks hang on.
    int Held() {
        // The total is only useful when compared with an earlier one, because it is not zero for a
        // bare score: the chord's own chord symbol is a measure symbol and is counted too.
        int count = 0;
        for (int m = 0; m < 4; ++m) {
            // Cell(m) without a second argument is the violin staff, so a mark linked to a piano
            // staff would not be counted here.
            for (StaffMeasureSymbol* s : Children<MeasureStaffMeasStaffSymRel>(Cell(m)))
                count += s != nullptr;
            for (MeasureSymbol* s : Children<MeasureMeasureSymbolRel>(At(m)))
                count += s != nullptr;
        }
        for (PageText* t : Children<PagePageTextRel>(score->PageAt(0)))
            count += t != nullptr;
        for (MarkText* t : Children<AllStaffMarkTextRel>(score->ViolinGroup()))
            count += t != nullptr;
        for (VoiceSymbolAttribute* a : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
            count += a != nullptr;
        for (NoteAttribute* a : Children<GenericNoteAttributeRel>(note))
            count += a != nullptr;
        return count;
    }
    // Gives a spanning symbol one new anchor in each listed measure. An anchor has two links, one
    // to the violin's measure staff and one to the symbol. With {1, 2} that makes two anchors, so
    // Held() rises by two, and a deletion that drops the symbol but leaves an anchor behind is
    // noticed.
    template <class Rel, class Mark, class Symbol>
    void Anchor(Symbol* symbol, std::initializer_list<int> measures) {
        for (int m : measures) {
            auto* anchor = new Mark();
            MeasureStaffMeasStaffSymRel::Link(Cell(m), anchor);
            Rel::Link(symbol, anchor);
        }
    }
    // Both point into the one chord the test builds; the deletions here remove what hangs on it,
    // never the chord itself, so they stay usable from case to case.
    Chords* chord = nullptr;
    Note* note = nullptr;
};

} // namespace

TEST_F(MarkDeletionTest, EveryKindLeavesNoLinkAndGivesBackItsReferencesAndUndoBringsItBack) {
    ChordSymbol* chordSymbol = Chord(0, 500, {5});
    chord = ChordIn(chordSymbol);
    note = chordSymbol->FirstStem()->FirstNote();
    // Taken once the chord is there, so its own glyphs belong to the baseline. Each round has to
    // end on these same numbers, which lets the cases share one score.
    const References bare = Counts();
    const int heldBare = Held();

    // Making and deleting are kept apart so that each can run in its own undo step.
    struct Case {
        const char* name;
        // Makes the object and returns its deletion.
        std::function<std::function<void()>()> make;
    };
    // The outer lambdas capture by reference because they run inside this test. The deletions they
    // return capture by value, since the pointer to the new object is a local that ends when make
    // returns.
    const Case cases[] = {
        {"dynamics",
         [&] {
             auto* d = new Dinamiche(Glyph(DynamicsKinds::GlyphName(1)), 300, 7000);
             MeasureStaffMeasStaffSymRel::Link(Cell(0), d);
             return [=, this] { DeleteDinamiche(sheet.get(), Doc(), d); };
         }},
        {"arpeggio",
         [&] {
             auto* a = new Arpeggio(Glyph("_Arpeggio_"), 380, -500, 380, 4500);
             MeasureStaffMeasStaffSymRel::Link(Cell(0), a);
             return [=, this] { DeleteArpeggio(sheet.get(), Doc(), a); };
         }},
        {"miscellaneous symbol",
         [&] {
             auto* s = new SimboliVari(Glyph("_Segno_"), 200, -1500);
             MeasureStaffMeasStaffSymRel::Link(Cell(1), s);
             return [=, this] { DeleteSimboliVari(sheet.get(), Doc(), s); };
         }},
        {"staff text with its anchor",
         [&] {
             // Two links are made for one object: the text in its measure staff and the anchor in
             // the staff group. Held() rises by two, and DeleteMeasureStaffText gets only the
             // text, so it has to find the anchor through it.
             auto* t = new MeasureStaffText(new GenericText(Font(), "dolce"), 100, 6000);
             MeasureStaffMeasStaffSymRel::Link(Cell(1), t);
             auto* anchor = new MarkText();
             MeasureStaffTextMarkTextRel::Link(t, anchor);
             AllStaffMarkTextRel::Link(score->ViolinGroup(), anchor);
             return [=, this] { DeleteMeasureStaffText(sheet.get(), t); };
         }},
        {"coda",
         [&] {
             // No glyph or font is acquired in this case, so the link to the measure is the main
             // thing to watch.
             auto* c = new Coda(600, -800, "Fine");
             MeasureMeasureSymbolRel::Link(At(1), c);
             return [=, this] { DeleteCoda(sheet.get(), c); };
         }},
        {"note attribute",
         [&] {
             auto* a = new Corona(0, 0, 0, Glyph("_CoronaSu_"));
             GenericNoteAttributeRel::Link(note, a);
             return [=, this] { DeleteNoteAttribute(sheet.get(), Doc(), a); };
         }},
        {"lyric",
         [&] {
             // The lyric and the tremolo below go through the same function, one holding a text
             // font and the other a glyph, so both sorts of reference are given back on that path.
             auto* l = new Liriche(new GenericText(Font(), "la"), 0, 800);
             VoiceSymbolAttributeRel::Link(AsVoiceSymbol(chord), l);
             return [=, this] { DeleteVoiceSymbolAttribute(sheet.get(), Doc(), l); };
         }},
        {"tremolo",
         [&] {
             auto* t = new Tremolo(Glyph("_Tremolo2_"));
             VoiceSymbolAttributeRel::Link(AsVoiceSymbol(chord), t);
             return [=, this] { DeleteVoiceSymbolAttribute(sheet.get(), Doc(), t); };
         }},
        {"page text",
         [&] {
             auto* t = new PageText(new GenericText(Font(), "Allegro"), 200, 100);
             PagePageTextRel::Link(score->PageAt(0), t);
             return [=, this] { DeletePageText(sheet.get(), Doc(), t); };
         }},
        {"hairpin over two systems",
         [&] {
             // Measure 1 ends the first system and measure 2 opens the second, so the anchors lie
             // in different systems.
             auto* h = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 6000);
             Anchor<HairpinMarkHairpinRel, MarkHairpin>(h, {1, 2});
             return [=, this] { DeleteHairpin(sheet.get(), h); };
         }},
        {"ottava",
         [&] {
             auto* o = new Ottava(Glyph("_8vaSu_"), Ottava::kOttavaAlta, 100, -2200, 800, -2200);
             Anchor<OttavaMarkOttavaRel, MarkOttava>(o, {0, 1});
             return [=, this] { DeleteOttava(sheet.get(), Doc(), o); };
         }},
        {"pedal",
         [&] {
             auto* p = new Pedale(200, 6500, 900, 6500);
             Anchor<PedaleMarkPedaleRel, MarkPedale>(p, {0});
             return [=, this] { DeletePedale(sheet.get(), p); };
         }},
        {"slur over two systems",
         [&] {
             auto* s =
                 new Slur(100, -500, 300, -900, 600, -900, 800, -500, Cell(1), Cell(1), Cell(2), Cell(2), 10);
             Anchor<SlurMarkSlurRel, MarkSlur>(s, {1, 2});
             return [=, this] { DeleteSlur(sheet.get(), s); };
         }},
        {"trill",
         [&] {
             // A trill takes two glyphs, the sign and the wave. Giving back just one of them would
             // leave Counts() different from bare.
             auto* t = new Trillo(Glyph(Trillo::kSignName), Glyph(Trillo::kWaveName), 200, -1800, 500, -1800);
             Anchor<TrilloMarkTrilloRel, MarkTrillo>(t, {0, 1});
             return [=, this] { DeleteTrillo(sheet.get(), Doc(), t); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void()> deletion;
        // The object is made in a step of its own, so the single Undo further down takes back the
        // deletion and leaves the object in place.
        InStep([&] { deletion = c.make(); });
        Show();
        const References made = Counts();
        const std::vector<uint8_t> madeBytes = SaveBytes();
        ASSERT_EQ(Fault(), "");
        // Without this check, an object that was never attached would pass the later comparison
        // with heldBare. A failure here ends the whole test, not just this case.
        ASSERT_GT(Held(), heldBare);

        InStep(deletion);
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(Counts(), bare);
        EXPECT_EQ(Held(), heldBare);

        Manager().Undo();
        // The counts show that the references are back; the saved bytes also cover what counting
        // cannot see, such as positions and the order of links.
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(Counts(), made);
        EXPECT_EQ(SaveBytes(), madeBytes);
        // Redo does more than test redoing: it leaves the score without the object, which is the
        // state the next case starts from.
        Manager().Redo();
        EXPECT_EQ(Counts(), bare);
        EXPECT_EQ(Held(), heldBare);
    }
}

// A text font stays in the document while another text holds it, and leaves
// it with its last holder.
TEST_F(MarkDeletionTest, ATextFontLeavesTheDocumentWithItsLastHolder) {
    chord = ChordIn(Chord(0, 500, {5}));
    note = nullptr;
    auto* first = new PageText(new GenericText(Font(), "Allegro"), 200, 100);
    auto* second = new PageText(new GenericText(Font(), "Sonata"), 200, 400);
    PagePageTextRel::Link(score->PageAt(0), first);
    PagePageTextRel::Link(score->PageAt(0), second);
    ZunaFont* font = first->GetFont();
    // Both Font() calls ask for the same name, size and style and get one shared font, hence two
    // holders. The rest of the test depends on this.
    ASSERT_EQ(font->GetRefCount(), 2);

    InStep([&] { DeletePageText(sheet.get(), Doc(), first); });
    EXPECT_EQ(DocumentFontRel::FindFont(Doc(), "Courier New", 120, 0), font);
    EXPECT_EQ(font->GetRefCount(), 1);
    // A text already taken off its page still gives its font back.
    InStep([&] {
        PagePageTextRel::Unlink(second);
        DeletePageText(sheet.get(), Doc(), second);
    });
    // The count went from 2 to 1 with the first text and now to none. The question is put by name,
    // not through the pointer, because the font has left the document.
    EXPECT_EQ(DocumentFontRel::FindFont(Doc(), "Courier New", 120, 0), nullptr);
    EXPECT_EQ(Fault(), "");
}

// The window's handles of a slur and a tuplet go with them; the tuplet's
// chords stay, each timed anew without the tuplet.
TEST_F(MarkDeletionTest, SlurAndTupletTakeTheirHandlesAlongAndTheTupletsChordsAreTimedAnew) {
    // The handlers are lambdas without captures, which can still reach a static local. Being
    // static, the list outlives the test, so it is cleared in case the test runs again in the same
    // process.
    static std::vector<const void*> removed;
    removed.clear();
    ShownHandles::Install(
        {nullptr, [](Irregular* t) { removed.push_back(t); }, [](Slur* s) { removed.push_back(s); }});
    auto* slur = new Slur(100, -500, 300, -900, 600, -900, 800, -500, Cell(0), Cell(0), Cell(0), Cell(0), 10);
    Anchor<SlurMarkSlurRel, MarkSlur>(slur, {0});
    Irregular* tuplet = Irregular::Create(3, 2);
    std::vector<VoiceSymbol*> chords;
    // Three eighth chords get one mark each, linked both to the chord as an attribute and to the
    // tuplet. These two links are what deleting the tuplet has to undo.
    for (int32_t x : {100, 400, 700}) {
        VoiceSymbol* symbol = AsVoiceSymbol(ChordIn(Chord(1, x, {5}, 8)));
        auto* mark = new MarkIrreg(symbol, At(1));
        VoiceSymbolAttributeRel::Link(symbol, mark);
        MarkIrregIrregRel::Link(tuplet, mark);
        chords.push_back(symbol);
    }
    InStep([&] {
        DeleteSlur(sheet.get(), slur);
        DeleteIrregular(sheet.get(), tuplet);
    });
    // The handlers are global and would otherwise stay installed for the tests that follow.
    ShownHandles::Install({});
    EXPECT_EQ(removed, (std::vector<const void*>{slur, tuplet}));
    std::vector<Call> expected;
    // Six calls in all, a removal followed by an insertion for each of the three chords, in the
    // order they joined the tuplet. The slur adds none, and neither did building the chords, as
    // calls was last cleared in SetUp.
    for (VoiceSymbol* symbol : chords) {
        expected.push_back({"removeSymbolEvents", symbol, nullptr});
        expected.push_back({"insertSymbolEvents", symbol, nullptr});
        // The tuplet mark was the chord's single attribute, so an empty list means that it went
        // with the tuplet.
        EXPECT_TRUE(Children<VoiceSymbolAttributeRel>(symbol).begin() ==
                    Children<VoiceSymbolAttributeRel>(symbol).end());
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(Fault(), "");
}
