// The attributes of a note: their records, their placement by the stem's
// direction, the rectangles that cover what they draw, hit tests, copies
// (with the rewriting of older accidental names) and a score of them saved and
// reloaded byte for byte.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/ArcoGiu.h"
#include "model/notes/ArcoSu.h"
#include "model/notes/Armonico.h"
#include "model/notes/Articolazione.h"
#include "model/notes/BartokInf.h"
#include "model/notes/BartokSup.h"
#include "model/notes/Circonflesso.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Gruppetto.h"
#include "model/notes/Mordente.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttributeContext.h"
#include "model/notes/Ornamenti.h"
#include "model/notes/Pizzicato.h"
#include "model/notes/Respiro.h"
#include "model/notes/Stem.h"
#include "model/notes/SuonoAperto.h"
#include "model/notes/SuonoChiuso.h"
#include "model/notes/Tilde.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Glyph edges measured at another zoom may round by a pixel or two.
constexpr int kNoteAttributeTestTolerance = 2;

// One attribute kind: how to make it on a glyph, and where its glyph goes
// from the attribute point (x0, y0), for a glyph w wide, a stem l long and a
// line space s.
struct KindInNoteAttributeTest {
    const char* name;
    // The name under which the fixture's Glyph helper acquires the symbol that is passed to make.
    const char* glyph;
    // Makes the attribute with zero offsets, so its place comes from the placement rule alone.
    std::function<NoteAttribute*(FontSymbol*)> make;
    // The result is the point to which the glyph's origin moves, not the corner of its rectangle.
    // The test adds it to the glyph's own bounds, which need not start at zero.
    std::function<Point(int, int, int, int, int)> up;   // (x0, y0, w, l, s)
    std::function<Point(int, int, int, int, int)> down; // (x0, y0, w, l, s)
};

// The expected placements are written out here independently of the classes under test. They use
// integer arithmetic, so the order of multiplying and dividing is part of the expectation. Heights
// grow downward, so subtracting s raises the glyph by one line space.
std::vector<KindInNoteAttributeTest> Kinds() {
    using P = Point;
    // Centred on the stem line, one line space beyond the tip of an up stem. From (500, 300) with
    // w 60, l 350 and s 100 this gives (470, -150).
    auto aboveStem = [](int x0, int y0, int w, int l, int s) { return P{x0 - w / 2, y0 - l - s}; };
    // The same, but two line spaces beyond the tip; with the same numbers the height is 300 - 350
    // - 200 = -250.
    auto aboveStem2 = [](int x0, int y0, int w, int l, int s) { return P{x0 - w / 2, y0 - l - 2 * s}; };
    // Level with the stem's tip, with no gap; the line space is not used, but the parameter stays
    // so that the signature fits the table.
    auto atStem = [](int x0, int y0, int w, int l, int) { return P{x0 - w / 2, y0 - l}; };
    return {
        {"ArcoGiu", "arcoGiu", [](FontSymbol* g) { return new ArcoGiu(0, 0, g); }, aboveStem,
         [](int x0, int y0, int, int, int s) {
             // With a down stem the stem's length plays no part: the glyph starts at the stem
             // line, one line space above the note's step.
             return P{x0, y0 - s};
         }},
        {"ArcoSu", "arcoSu", [](FontSymbol* g) { return new ArcoSu(0, 0, g); }, aboveStem,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - s};
         }},
        {"Circonflesso", "circonflesso", [](FontSymbol* g) { return new Circonflesso(0, 0, g); }, aboveStem,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - s};
         }},
        {"Armonico", "armonico", [](FontSymbol* g) { return new Armonico(0, 0, g); }, atStem,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - s};
         }},
        {"Articolazione 0", "accento", [](FontSymbol* g) { return new Articolazione(0, 0, 0, g); }, aboveStem,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - s};
         }},
        {"Articolazione 3", "staccato", [](FontSymbol* g) { return new Articolazione(0, 0, 3, g); },
         aboveStem,
         [](int x0, int y0, int w, int, int s) {
             // Kind 3 moves right by a whole glyph width where kind 0 does not move at all, so the
             // kind number takes part in the placement and both need a row.
             return P{x0 + w, y0 - s};
         }},
        {"BartokInf", "bartokInf", [](FontSymbol* g) { return new BartokInf(0, 0, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 + w / 2, y0 - s};
         }},
        {"SuonoAperto", "suonoAperto", [](FontSymbol* g) { return new SuonoAperto(0, 0, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 + w / 2, y0 - s};
         }},
        {"BartokSup", "bartokSup", [](FontSymbol* g) { return new BartokSup(0, 0, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 + w / 2, y0 - 2 * s};
         }},
        {"Corona 2", "mediasup", [](FontSymbol* g) { return new Corona(0, 0, 2, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             // Integer division drops the remainder: a glyph 90 wide moves left by 22.
             return P{x0 - w / 4, y0 - 2 * s};
         }},
        {"Corona 1", "lungainf", [](FontSymbol* g) { return new Corona(0, 0, 1, g); },
         [](int x0, int y0, int w, int, int s) {
             // This kind goes below the note even with an up stem, hence the plus sign. The
             // product is taken before the division: for w 50 the shift is 100 / 3 = 33, while 2 *
             // (50 / 3) would give 32.
             return P{x0 - (2 * w) / 3, y0 + 3 * s};
         },
         [](int x0, int y0, int w, int l, int s) {
             // With a down stem the glyph has to clear the stem as well, so the stem's length is
             // added: l 350 and s 100 put it 550 below the note's step.
             return P{x0 - w / 2, y0 + l + 2 * s};
         }},
        {"Corona 9", "lungainf", [](FontSymbol* g) { return new Corona(0, 0, 9, g); },
         [](int x0, int y0, int w, int, int s) {
             // Kind 9 repeats the placement of kind 1, while kind 2 above stands over the note;
             // the two rows keep both kinds on the lower side.
             return P{x0 - (2 * w) / 3, y0 + 3 * s};
         },
         [](int x0, int y0, int w, int l, int s) {
             return P{x0 - w / 2, y0 + l + 2 * s};
         }},
        {"Diteggiatura", "tre", [](FontSymbol* g) { return new Diteggiatura(0, 0, 3, g); }, aboveStem,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - 2 * s};
         }},
        {"Gruppetto", "gruppettoSup", [](FontSymbol* g) { return new Gruppetto(0, 0, g); }, aboveStem2,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 - w / 4, y0 - 2 * s};
         }},
        {"Mordente", "MordenteSup", [](FontSymbol* g) { return new Mordente(0, 0, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 - w / 4, y0 - s};
         }},
        {"Ornamenti", "#Od", [](FontSymbol* g) { return new Ornamenti(0, 0, g); }, aboveStem2,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 + w / 2, y0 - 2 * s};
         }},
        {"Pizzicato", "pizzicato", [](FontSymbol* g) { return new Pizzicato(0, 0, g); }, aboveStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 - w / 6, y0 - s};
         }},
        {"Respiro", "respiro", [](FontSymbol* g) { return new Respiro(0, 0, g); }, aboveStem2,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 + w / 2, y0 - 2 * s};
         }},
        {"SuonoChiuso", "suonoChiuso", [](FontSymbol* g) { return new SuonoChiuso(0, 0, g); }, aboveStem2,
         [](int x0, int y0, int, int, int s) {
             return P{x0, y0 - 2 * s};
         }},
        {"Tilde", "tilde", [](FontSymbol* g) { return new Tilde(0, 0, g); }, atStem,
         [](int x0, int y0, int w, int, int s) {
             return P{x0 - w / 4, y0 - s};
         }},
    };
}

class NoteAttributeTest : public ChordFixture {
protected:
    // The symbol comes from the score's own document, the one to which the notes and their
    // attributes belong.
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, score->GetDocument(), name); }

    // The note is the first on the first stem of a new chord with a single step. The defaults put
    // it in measure 1 on step 5.
    Note* NoteOf(uint8_t direction, int measure = 1, int16_t step = 5) {
        ChordSpec spec;
        spec.steps = {step};
        spec.direction = direction;
        return Chord(spec, measure)->FirstStem()->FirstNote();
    }

    // Returns its argument, so that making, linking and casting an attribute fit in one
    // expression.
    NoteAttribute* Attach(Note* note, NoteAttribute* attribute) {
        GenericNoteAttributeRel::Link(note, attribute);
        return attribute;
    }

    // The attribute point: the note's stem line at the height of its step.
    Point AttributePoint() {
        // The point comes from the current context, so SetNoteAttributeContext must have succeeded
        // for the attribute in question before this is called.
        const NoteAttributeContext& c = NoteAttributeContext::Current();
        // The anchor's horizontal place belongs to the measure and has to be turned into a page
        // coordinate, which takes the measure's left edge, its width and the header's width. The
        // height is already usable as it is.
        return Point{DrawPatch::MeasurePageX(c.measureLeft, c.measureWidth, c.headerWidth, c.anchor.h),
                     c.anchor.v};
    }

    // The attribute drawn alone leaves ink, all of it inside its page rectangle.
    void ExpectInkInside(GlyphNoteAttribute* attribute, const std::string& what) {
        // Without clearing, ink from an attribute drawn earlier would widen the ink bounds and
        // spoil the comparison.
        surface.Clear();
        attribute->Draw(&port, score->PageAt(0), false);
        // The rectangle is in page units and the ink in pixels, so each edge goes through Device
        // before the two are compared.
        const Rect r = attribute->GetPageBounds(&port);
        const gdi::IntRect ink = surface.InkBounds();
        // This check is needed beside the next one: an attribute that drew nothing should fail
        // here whatever its empty ink bounds say.
        EXPECT_GT(surface.InkCount(), 0) << what;
        EXPECT_TRUE(ink.left >= Device(r.left) - kNoteAttributeTestTolerance &&
                    ink.top >= Device(r.top) - kNoteAttributeTestTolerance &&
                    ink.right <= Device(r.right) + kNoteAttributeTestTolerance &&
                    ink.bottom <= Device(r.bottom) + kNoteAttributeTestTolerance)
            << what;
    }
};

TEST_F(NoteAttributeTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    struct Case {
        // A reference, not a copy, because the test compares the record's address with the one
        // found by class number.
        const ClassRegistration& record;
        const char* name;
        int id;
        int size;
    } cases[] = {
        {Accident::Record, "Accident", 31, 32},
        {Mordente::Record, "Mordente", 45, 32},
        {Gruppetto::Record, "Gruppetto", 47, 32},
        {ArcoGiu::Record, "ArcoGiu", 49, 32},
        {ArcoSu::Record, "ArcoSu", 50, 32},
        {SuonoAperto::Record, "SuonoAperto", 51, 32},
        {SuonoChiuso::Record, "SuonoChiuso", 52, 32},
        {Armonico::Record, "Armonico", 53, 32},
        {Circonflesso::Record, "Circonflesso", 54, 32},
        {Respiro::Record, "Respiro", 55, 32},
        {Tilde::Record, "Tilde", 56, 32},
        {Pizzicato::Record, "Pizzicato", 57, 32},
        {BartokSup::Record, "BartokSup", 58, 32},
        {BartokInf::Record, "BartokInf", 59, 32},
        {Articolazione::Record, "Articolazione", 60, 34},
        {Diteggiatura::Record, "Diteggiatura", 61, 34},
        {Corona::Record, "Corona", 62, 34},
        {Ornamenti::Record, "Ornamenti", 63, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size);
        // Looking up the class number must return this very record, so two classes that share a
        // number, or a class left out of the table, are caught.
        EXPECT_EQ(BuiltRecordFor(c.id), &c.record);
        std::vector<int> pointers;
        for (int i = 0; i < c.record.PointerFields()->Size(); ++i)
            pointers.push_back(c.record.PointerFields()->At(i));
        // The order counts as well as the offsets, since the vectors are compared element by
        // element.
        EXPECT_EQ(pointers, std::vector<int>({4, 8, 20}));
        Administrator& creator = *c.record.Creator();
        // Restoring through the creator may write the first four bytes only; anything it wrote
        // beyond them would overwrite fields already in the stored image.
        EXPECT_EQ(BytesWrittenByRestore(creator, c.size), std::vector<int>({0, 1, 2, 3}));
        // Words at 4 to 28 swap; the kind byte and its filler do not.
        std::vector<uint8_t> expected(c.size);
        // Each byte holds its own offset, so a swap shows plainly: the word at 4 turns from 4, 5,
        // 6, 7 into 7, 6, 5, 4.
        for (int i = 0; i < c.size; ++i)
            expected[i] = static_cast<uint8_t>(i);
        // Bytes 12 to 19 stay as they are too. In the 34-byte records the two bytes after the last
        // swapped word, 32 and 33, must also be unchanged.
        for (int offset : {4, 8, 20, 24, 28})
            std::reverse(expected.begin() + offset, expected.begin() + offset + 4);
        EXPECT_EQ(SwappedImage(creator, c.size), expected);
    }
}

TEST_F(NoteAttributeTest, EachKindIsPlacedByItsStemsDirectionAndDrawsInsideItsRectangle) {
    int column = 0;
    for (const KindInNoteAttributeTest& kind : Kinds()) {
        for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
            SCOPED_TRACE(std::string(kind.name) + (direction == Stem::kUp ? " up" : " down"));
            ChordSpec spec;
            spec.steps = {5};
            spec.direction = direction;
            // Five chords share a measure, 200 apart, and then the next measure is used, wrapping
            // round after the last. Column 7 gives x = 100 + 200 * 2 = 500 and measure index 7 / 5
            // = 1 before the wrap.
            spec.x = 100 + 200 * (column % 5);
            Note* note = Chord(spec, column++ / 5 % kMeasures)->FirstStem()->FirstNote();
            FontSymbol* glyph = Glyph(kind.glyph);
            auto* attribute = static_cast<GlyphNoteAttribute*>(Attach(note, kind.make(glyph)));
            // The context must be set again for every attribute, since the expected point below
            // and the bounds in context both read it.
            ASSERT_TRUE(SetNoteAttributeContext(attribute, &port));
            const NoteAttributeContext& c = NoteAttributeContext::Current();
            Rect g;
            // These are the glyph's bounds about its own origin at full size, before any
            // placement.
            glyph->GetBounds(g, &port, c.lineSpace, 100);
            const int w = g.right - g.left;
            ASSERT_GT(w, 0);
            // The stem's length is stored in hundredths of a line space: a length of 350 at a line
            // space of 80 is 280 units.
            const int l = c.lineSpace * c.stem->GetLength() / 100;
            const Point at = AttributePoint();
            const Point p = (direction == Stem::kUp ? kind.up : kind.down)(at.h, at.v, w, l, c.lineSpace);
            // All four edges are moved by the same point, so this checks the glyph's size along
            // with its place.
            EXPECT_EQ(attribute->GetBoundsInContext(&port),
                      (Rect{g.left + p.h, g.top + p.v, g.right + p.h, g.bottom + p.v}));
            // The first check used the context directly; this one goes through Draw and the page
            // rectangle, and so ties the painted glyph to the rectangle reported for it.
            ExpectInkInside(attribute, kind.name);
        }
    }
}

TEST_F(NoteAttributeTest, OffsetsAreThousandthsOfTheLineSpace) {
    Note* note = NoteOf(Stem::kDown);
    auto* mark = static_cast<GlyphNoteAttribute*>(Attach(note, new Armonico(0, 0, Glyph("armonico"))));
    ASSERT_TRUE(SetNoteAttributeContext(mark, &port));
    const Rect before = mark->GetBoundsInContext(&port);
    // At a line space of 100 this means 50 units to the right and 100 units up, as negative
    // heights point upward.
    mark->SetOffset(500, -1000);
    const Rect after = mark->GetBoundsInContext(&port);
    // Both rectangles were taken in the same context, so the difference is due to the offset
    // alone.
    EXPECT_EQ(after.left - before.left, kLineSpace / 2);
    EXPECT_EQ(after.top - before.top, -kLineSpace);
}

TEST_F(NoteAttributeTest, AccidentalsStandLeftOfTheirHeadsAlsoInAChord) {
    for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
        SCOPED_TRACE(direction == Stem::kUp ? "up" : "down");
        ChordSpec spec;
        spec.steps = {5, 7};
        spec.direction = direction;
        // Each direction gets its own measure, which keeps the two chords apart on the page.
        Stem* stem = Chord(spec, direction == Stem::kUp ? 1 : 2)->FirstStem();
        std::vector<Rect> accidentals;
        int32_t xOffset = 0;
        // Visits the first note and then the last, which covers a chord of two. If both were the
        // same note the loop would end after one pass.
        for (Note* note = stem->FirstNote(); note;
             note = note == stem->LastNote() ? nullptr : stem->LastNote()) {
            // The first sharp has no offset. The second is shifted by -1100 thousandths, or 110
            // units at a line space of 100, so it can clear the first.
            auto* sharp =
                static_cast<GlyphNoteAttribute*>(Attach(note, new Accident(xOffset, 0, Glyph("#d"))));
            xOffset -= 1100; // the next accidental of the chord one column further left
            ASSERT_TRUE(SetNoteAttributeContext(sharp, &port));
            const NoteAttributeContext& c = NoteAttributeContext::Current();
            Rect head;
            note->GetHead()->GetBounds(head, &port, c.lineSpace, note->GetSize());
            const int32_t stemLine = AttributePoint().h;
            // An up stem stands at the head's right edge and a down stem at its left. With the
            // stem line at 600 and head.right at 120, the head starts at 480 for an up stem and at
            // 600 for a down stem.
            const int32_t headLeft = direction == Stem::kUp ? stemLine - head.right : stemLine;
            const Rect r = sharp->GetBoundsInContext(&port);
            EXPECT_LE(r.right, headLeft); // never over the head
            if (accidentals.empty()) {    // the first close to it
                EXPECT_GT(r.right, headLeft - kLineSpace / 2);
            }
            // On the note's own line or space.
            EXPECT_LT(r.top, AttributePoint().v);
            EXPECT_GT(r.bottom, AttributePoint().v);
            ExpectInkInside(sharp, "sharp");
            accidentals.push_back(r);
        }
        ASSERT_EQ(accidentals.size(), 2u);
        EXPECT_LE(accidentals[1].right, accidentals[0].left); // side by side, not overlapping
    }
}

TEST_F(NoteAttributeTest, NoAccidentalKindReachesOverItsHead) {
    int column = 0;
    for (uint8_t code = 0; code < AccidentalKinds::kCount; ++code)
        for (bool parenthesised : {false, true})
            for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
                // The two false flags leave out the G and O marks, so the names tried here are the
                // plain letter and the letter in parentheses.
                const std::string name = AccidentalKinds::NameOf(code, false, false, parenthesised);
                SCOPED_TRACE(name + (direction == Stem::kUp ? " up" : " down"));
                ChordSpec spec;
                spec.direction = direction;
                spec.x = 100 + 200 * (column % 5);
                Note* note = Chord(spec, column++ / 5 % kMeasures)->FirstStem()->FirstNote();
                auto* accidental =
                    static_cast<GlyphNoteAttribute*>(Attach(note, new Accident(0, 0, Glyph(name.c_str()))));
                ASSERT_TRUE(SetNoteAttributeContext(accidental, &port));
                Rect head;
                note->GetHead()->GetBounds(head, &port, kLineSpace, note->GetSize());
                // The head's width is taken off for an up stem only, because with a down stem the
                // stem line is already the head's left side.
                const int32_t headLeft =
                    AttributePoint().h - (direction == Stem::kUp ? head.right - head.left : 0);
                // More than not touching: a gap of at least a fifth of a line space, 20 units at a
                // line space of 100, must remain for every glyph width.
                EXPECT_LE(accidental->GetBoundsInContext(&port).right, headLeft - kLineSpace / 5);
            }
}

TEST_F(NoteAttributeTest, AStemlessNoteOrAMissingGlyphDrawsNothingAndCoversNothing) {
    Note* note = NoteOf(Stem::kUp);
    auto* mark = static_cast<GlyphNoteAttribute*>(Attach(note, new Tilde(0, 0, Glyph("tilde"))));
    // The note still has its stem and the glyph exists, so it is the null last argument that makes
    // this rectangle empty.
    EXPECT_TRUE(mark->GetBoundsAt(&port, 100, kLineSpace, 500, 500, nullptr).EmptyRect());
    // From here on the attribute is still linked to its note, but the note has no stem to measure
    // from. Region, drawing and hit test must each cope with that.
    StemNoteRel::Unlink(note);
    RectList rects;
    mark->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    EXPECT_TRUE(rects.empty());
    surface.Clear();
    mark->Draw(&port, score->PageAt(0), false);
    EXPECT_EQ(surface.InkCount(), 0);
    EXPECT_FALSE(mark->HitTest(&port, score->PageAt(0), 0, 0));

    // The opposite case: the stem is there, but the attribute has no glyph.
    auto* blank = static_cast<GlyphNoteAttribute*>(Attach(NoteOf(Stem::kDown), new Tilde(0, 0, nullptr)));
    EXPECT_TRUE(blank->GetPageBounds(&port).EmptyRect());
    surface.Clear();
    blank->Draw(&port, score->PageAt(0), false);
    EXPECT_EQ(surface.InkCount(), 0);
}

TEST_F(NoteAttributeTest, AClickHitsInsideTheRectangleButNotOnItsEdge) {
    auto* mark =
        static_cast<GlyphNoteAttribute*>(Attach(NoteOf(Stem::kUp), new Respiro(0, 0, Glyph("respiro"))));
    const Rect r = mark->GetPageBounds(&port);
    Page* page = score->PageAt(0);
    // The centre hits, while a point exactly on the left or bottom edge misses, so the comparison
    // with those edges is strict.
    EXPECT_TRUE(mark->HitTest(&port, page, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_FALSE(mark->HitTest(&port, page, r.left, (r.top + r.bottom) / 2));
    EXPECT_FALSE(mark->HitTest(&port, page, (r.left + r.right) / 2, r.bottom));
    EXPECT_FALSE(mark->IntersectsRegion(&port, page, nullptr));
    // It has neither note nor glyph, yet answers true for a null region where the linked Respiro
    // answers false. The answer therefore depends on the class and not on any placement.
    Circonflesso circumflex(0, 0, nullptr);
    EXPECT_TRUE(circumflex.IntersectsRegion(&port, page, nullptr));
}

TEST_F(NoteAttributeTest, CopiesKeepOffsetsAndKindAndRewriteOlderAccidentalNames) {
    Document* document = score->GetDocument();
    FontSymbol* fermata = Glyph("lungainf");
    Corona corona(30, -40, 5, fermata);
    auto* copy = static_cast<Corona*>(corona.CloneToDocument(&port, document));
    EXPECT_EQ(copy->GetGlyph(), fermata);
    // One reference for the original and one for the copy: within the same document the clone
    // shares the symbol instead of making a second one.
    EXPECT_EQ(fermata->GetRefCount(), 2);
    EXPECT_EQ(std::vector<int>({copy->GetOffset().h, copy->GetOffset().v, copy->GetKind()}),
              std::vector<int>({30, -40, 5}));
    // CloneForNote takes no document argument, so the documents for symbol copies have to be set
    // before it is called. Here both are the same document.
    SetSymbolCopyDocuments(document, document);
    Diteggiatura digit(1, 2, 7, Glyph("sette"));
    EXPECT_EQ(static_cast<Diteggiatura*>(digit.CloneForNote(&port))->GetKind(), 7);

    // Each pair gives the source name and the name expected on the copy. In the first, Grace
    // becomes G, DDiesis becomes D and the final P becomes the parenthesis; a name already in the
    // short form passes through unchanged.
    const std::pair<const char*, const char*> names[] = {
        {"GraceDDiesisP", "#GD("},
        {"TriBemolle", "#T"},
        {"BequadroSu", "#s"},
        {"Diesis", "#d"},
        {"#GOb(", "#GOb("},
        // No kind word: the copy keeps the name, which builds an empty symbol instead of stopping.
        {"Strano", "Strano"},
    };
    for (const auto& [source, copied] : names) {
        SCOPED_TRACE(source);
        Accident accidental(-1100, 0, Glyph(source));
        // Both ways of copying are tried, since the rewriting must happen in each of them.
        NoteAttribute* pasted = accidental.CloneForNote(&port);
        NoteAttribute* extracted = accidental.CloneToDocument(&port, document);
        EXPECT_EQ(pasted->GetGlyph()->GetName(), copied);
        EXPECT_EQ(extracted->GetGlyph()->GetName(), copied);
        EXPECT_EQ(pasted->GetOffset().h, -1100);
        EXPECT_NE(std::string(accidental.GetGlyph()->GetName()), std::string()); // the source keeps its own
    }
}

TEST_F(NoteAttributeTest, AccidentalCodesLettersAndNames) {
    // The position in this string is the code: d is 1, B is 4 and S is 10. Upper and lower case
    // are different kinds, so the comparison must respect case.
    const std::string letters = "AdbDBmMtTsS";
    for (uint8_t code = 0; code < AccidentalKinds::kCount; ++code) {
        EXPECT_EQ(AccidentalKinds::LetterOf(code), letters[code]);
        EXPECT_EQ(AccidentalKinds::CodeOfLetter(letters[code]), code);
        // The flags vary with the code so that the decoder meets the letter behind different
        // prefixes. Code 6 is even, divisible by 3 and above 5, which gives #OM( and must still
        // decode to 6.
        const std::string name = AccidentalKinds::NameOf(code, code % 2 == 1, code % 3 == 0, code > 5);
        EXPECT_EQ(AccidentalKinds::CodeOfName(name), code) << name;
    }
    EXPECT_EQ(AccidentalKinds::NameOf(AccidentalKinds::kDoubleFlat, true, false, false), "#GB");
    EXPECT_EQ(AccidentalKinds::NameOf(AccidentalKinds::kSharp, true, true, true), "#GOd(");
    // A code past the last letter gives an empty name instead of reading beyond the table.
    EXPECT_EQ(AccidentalKinds::NameOf(11, false, false, false), "");
    // G and O alone are prefixes without a kind letter, so they decode to nothing. The older word
    // is refused here as well; its translation belongs to copying.
    for (const char* none : {"", "#", "#G", "#GO", "#x", "Diesis"})
        EXPECT_FALSE(AccidentalKinds::CodeOfName(none).has_value()) << none;
}

TEST_F(NoteAttributeTest, SettersAreUndone) {
    auto* mark = static_cast<GlyphNoteAttribute*>(Attach(NoteOf(Stem::kUp), new Tilde(0, 0, Glyph("tilde"))));
    // Acquired before the edit opens, so that the edit holds the two setters and nothing else.
    FontSymbol* other = Glyph("respiro");
    Manager().BeginEdit();
    mark->SetOffset(10, 20);
    mark->SetGlyph(other);
    Manager().EndEdit();
    EXPECT_EQ(mark->GetGlyph(), other);
    // Both changes were made inside one edit, so a single undo has to take back the offset and the
    // glyph together.
    Manager().Undo();
    EXPECT_EQ(mark->GetOffset(), (Point{0, 0}));
    EXPECT_NE(mark->GetGlyph(), other);
}

TEST_F(NoteAttributeTest, AScoreOfEveryAttributeIsSavedAndReloadedByteForByte) {
    int column = 0;
    for (const KindInNoteAttributeTest& kind : Kinds()) {
        ChordSpec spec;
        spec.steps = {4};
        // Even columns get up stems and odd ones down stems, so the saved score holds both
        // directions.
        spec.direction = column % 2 ? Stem::kDown : Stem::kUp;
        spec.x = 100 + 200 * (column % 5);
        Note* note = Chord(spec, column++ / 5 % kMeasures)->FirstStem()->FirstNote();
        // The column was already raised on the line before, so the first kind gets the offset (1,
        // -1). No two kinds share an offset, and none has a zero offset that could hide a lost
        // value.
        Attach(note, kind.make(Glyph(kind.glyph)))->SetOffset(column, -column);
        // A second attribute on the same note makes the file carry a list of more than one, whose
        // order must survive the reload.
        Attach(note, new Accident(-column, 0, Glyph("#GB(")));
    }
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // The second save comes from the reloaded score. Any saved field that loading dropped, altered
    // or put in another order would change the bytes.
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
