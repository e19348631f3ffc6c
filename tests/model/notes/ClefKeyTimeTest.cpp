// Clefs, key signatures and time signatures: their records, the clef kinds,
// where each is drawn and filed, copies into other documents, the glyph
// names, and a score of them saved and reloaded byte for byte.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "store/PersistentClasses.h"
#include "store/PersistentFrame.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Puts clefs, clef changes, key signatures and time signatures into the cells of a small score and
// checks what they store, draw, file and copy. The position tests share one pattern: work out the
// point from the symbol's context, log the glyph's characters drawn directly at that point, then
// draw the symbol itself and compare the two logs. Both steps clear and refill the same
// port.chars, so the direct log is copied out before the symbol is drawn. Filed rectangles are in
// page units while the logged points are system-relative, and PageX and PageY convert between
// them. The remaining tests cover glyph names, record layouts, glyph reference counts and a save
// and reload.
class ClefKeyTimeTest : public ChordFixture {
protected:
    // The extraction flag is global and outlives the test. Setting it back here, rather than at
    // the end of the test that clears it, also covers a test that leaves early on a failed
    // assertion.
    void TearDown() override {
        gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 1;
        ChordFixture::TearDown();
    }
    MeasureStaff* Cell(int measure, int docStaff = 0) {
        return score->MeasureStaffAt(MeasureAt(measure), docStaff);
    }
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    // Glyph and y are both taken from the kind table, so a clef made here is consistent with its
    // kind. The y is in hundredths of a line space from the bottom staff line, negative upwards.
    StaticClaf* NewClef(int kind, int measure = 0, int docStaff = 0) {
        return MeasureStaffMeasStaffSymRel::NewStaticClaf(
            Cell(measure, docStaff), Glyph(ClafKinds::GlyphName(kind)), kind, 0, 0, ClafKinds::Y(kind));
    }
    // The 80 is the size in percent and x is a stored measure x, not a page x: drawing maps it
    // through DrawPatch::MeasurePageX.
    MovingClaf* NewChange(int kind, int32_t x, int measure = 1) {
        return MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(measure), Glyph(ClafKinds::GlyphName(kind)),
                                                          kind, 0, 80, x, ClafKinds::Y(kind));
    }
    // The style 5 is passed twice, to StaffY and to the record itself, and the two must agree.
    // StaffY(5) is 200, the height that the placement and copy tests below expect.
    TimeSignature* NewTime(uint8_t placement, uint8_t hidden = 0, int measure = 0, int docStaff = 0) {
        TimeSignature::NameParts parts;
        parts.meterStyle = 2;
        parts.numerator = 3;
        parts.face = "Brunatelo";
        return MeasureStaffMeasStaffSymRel::NewTimeSignature(Cell(measure, docStaff),
                                                             Glyph(TimeSignature::GlyphName(parts)), 0,
                                                             TimeSignature::StaffY(5), hidden, placement, 5);
    }
    // The box is relative to the point at which the glyph is drawn, so a caller adds its own x and
    // y to the edges.
    Rect Box(FontSymbol* glyph, int32_t size = 100, int32_t lineSpace = kLineSpace) {
        Rect box;
        glyph->GetBounds(box, &port, lineSpace, size);
        return box;
    }
    // Gives the rectangles in page units. The list is empty for a symbol that shows nothing, so a
    // caller that takes the first one must know that there is one.
    RectList Filed(StaffMeasureSymbol* symbol) {
        RectList rects;
        symbol->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        return rects;
    }
    // Hides the inherited DrawAlone for chords, so inside this fixture the name takes staff
    // symbols only. Surface and character log are both cleared first, so that ink counts and
    // port.chars speak of this one symbol.
    void DrawAlone(StaffMeasureSymbol* symbol) {
        surface.Clear();
        port.chars.clear();
        symbol->Draw(&port, score->PageAt(0), false);
    }
    // The characters of the glyph drawn directly at a context point.
    std::vector<LoggedLine> DirectChars(FontSymbol* glyph, int32_t x, int32_t y, int32_t size = 100) {
        // The log is returned by value, so the result survives the next clearing. The ink this
        // leaves on the surface is wiped by DrawAlone before anything is measured.
        port.chars.clear();
        glyph->Draw(&port, x, y, kLineSpace, size, 'l');
        return port.chars;
    }
    void ExpectInkInside(const RectList& rects) {
        // A fatal assertion leaves only this helper, not the test that called it. It has to come
        // first because the union below starts from rects[0].
        ASSERT_FALSE(rects.empty());
        Rect all = rects[0];
        for (const Rect& r : rects)
            all = all.RectUnion(r);
        // Ink is measured in device pixels and the rectangles in page units, hence Device and two
        // pixels of tolerance for rounding. Only the union is compared: with two glyphs, ink in
        // the gap between them would still pass.
        const gdi::IntRect ink = surface.InkBounds();
        EXPECT_TRUE(ink.left >= Device(all.left) - 2 && ink.right <= Device(all.right) + 2 &&
                    ink.top >= Device(all.top) - 2 && ink.bottom <= Device(all.bottom) + 2);
    }
    // A coordinate with nothing in it: the copies made for it are not put into a cell, which is
    // why the tests hold them in a unique_ptr.
    static MeasureStaffCrd Target() {
        return MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // Example: with the system's left at 300 and a left margin of 200, a system x of 350 becomes
    // 250 on the page. Vertically the system's top is simply added.
    int32_t PageX(int32_t x) { return x - TheSystem()->GetLeft() + score->PageAt(0)->GetLeftMargin(); }
    int32_t PageY(int32_t y) { return y + TheSystem()->GetTop(); }
    // The reference is to the context that is current now. Read the numbers needed from it before
    // setting the context of another symbol.
    const StaffMeasureSymbolContext& ContextOf(StaffMeasureSymbol* symbol) {
        SetStaffMeasureSymbolContext(&port, symbol);
        return StaffMeasureSymbolContext::Current();
    }
};

// Sizes, ids and offsets describe the stored form, so a changed field layout shows up here.
// MovingClaf is 38 bytes against the 34 of StaticClaf: the four extra bytes are the word at offset
// 34, which is also its one additional swap.
TEST_F(ClefKeyTimeTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    struct Case {
        const ClassRegistration& record;
        const char* name;
        int size;
        int id;
        std::vector<FieldSwap> swaps;
    } cases[] = {
        {StaticClaf::Record,
         "StaticClaf",
         34,
         17,
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)}},
        {MovingClaf::Record,
         "MovingClaf",
         38,
         18,
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28), Word32(34)}},
        {TimeSignature::Record,
         "TimeSignature",
         36,
         27,
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)}},
        {ClafSignature::Record,
         "ClafSignature",
         34,
         28,
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)}},
    };
    // The pointer offsets 4, 8 and 20 are common to the four records, and each of them is also in
    // the record's swap list.
    for (const Case& c : cases)
        ExpectRecord({c.record, c.name, c.size, c.id, {4, 8, 20}, c.swaps, {0}});
}

// The octave variants lie seven steps from their plain clef: kinds 3 and 4 have 8 and -6 around
// the 1 of kind 1, and kind 5 has -18 against the -11 of kind 2. Two palette names lead to kind 8,
// so a kind does not lead back to a single palette name.
TEST_F(ClefKeyTimeTest, TheKindTableGivesGlyphPositionAndStepOffset) {
    struct Row {
        const char* palette;
        const char* glyph;
        int kind;
        int32_t y;
        int32_t step;
    } rows[] = {
        {"_ChiaveSol_", "ChiaveSol", 1, -100, 1},
        {"_ChiaveFa_", "ChiaveFa", 2, -300, -11},
        {"_ChiaveSolSu_", "ChiaveSolSu", 3, -100, 8},
        {"_ChiaveSolGiu_", "ChiaveSolGiu", 4, -100, -6},
        {"_ChiaveFaGiu_", "ChiaveFaGiu", 5, -300, -18},
        {"_ChiaveDoBar_", "ChiaveDoBar", 6, -400, -9},
        {"_ChiaveDoTen_", "ChiaveDoTen", 7, -300, -7},
        {"_ChiaveDoCont_", "ChiaveDoCont", 8, -200, -5},
        {"_ChiaveDoCont1_", "ChiaveDoCont", 8, -200, -5},
        {"_ChiaveDoMezzSop_", "ChiaveDoMezzSop", 9, -100, -3},
        {"_ChiaveDoSop_", "ChiaveDoSop", 10, 0, -1},
        {"_ChiaveScatola_", "ChiaveScatola", 11, -200, 1},
        {"_ChiaveLinee_", "ChiaveLinee", 12, -300, 1},
        {"_ChiaveRastrello_", "ChiaveRastrello", 13, -300, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.palette);
        EXPECT_EQ(ClafKinds::KindOfPaletteName(row.palette), row.kind);
        EXPECT_STREQ(ClafKinds::GlyphName(row.kind), row.glyph);
        EXPECT_EQ(ClafKinds::Y(row.kind), row.y);
        EXPECT_EQ(ClafKinds::StepOffset(row.kind), row.step);
    }
    // An unknown palette name gives 0, which lies outside the valid kinds 1 to 13 and so cannot be
    // mistaken for a clef.
    EXPECT_EQ(ClafKinds::KindOfPaletteName("_ChiaveDo_"), 0);
    // Kinds out of range read as the treble clef, and are never stored.
    for (int kind : {0, 14, 255}) {
        EXPECT_EQ(ClafKinds::StepOffset(kind), 1);
        // The clef starts as kind 2, so the treble kind read back shows that SetKind replaced the
        // bad value and did not merely ignore the call.
        StaticClaf* clef = NewClef(2);
        clef->SetKind(static_cast<uint8_t>(kind));
        EXPECT_EQ(clef->GetKind(), ClafKinds::kTreble);
    }
}

TEST_F(ClefKeyTimeTest, OpeningClefsOfEveryKindStandOnTheirLine) {
    for (int kind = ClafKinds::kFirst; kind <= ClafKinds::kLast; ++kind) {
        SCOPED_TRACE(kind);
        StaticClaf* clef = NewClef(kind);
        const StaffMeasureSymbolContext& c = ContextOf(clef);
        const int32_t x = MeasureAt(0)->GetLeft() + c.clefX;
        // Worked example: kind 2 has y -300, so with a line space of 100 and the bottom line at
        // 400 the clef stands at 400 - 300 = 100, one space below the top line.
        const int32_t y = StaffOf(0)->GetBottom() + ClafKinds::Y(kind) * kLineSpace / 100;
        const std::vector<LoggedLine> direct = DirectChars(clef->GetGlyph(), x, y);
        DrawAlone(clef);
        EXPECT_EQ(port.chars, direct);
        ExpectInkInside(Filed(clef));
        const Rect box = Box(clef->GetGlyph());
        // The first filed rectangle must be exactly the glyph's box moved to the drawing point and
        // then turned into page units, without any margin.
        EXPECT_EQ(Filed(clef).at(0), (Rect{PageX(x + box.left), PageY(y + box.top), PageX(x + box.right),
                                           PageY(y + box.bottom)}));
        EXPECT_EQ(clef->GetScale(), 100);
        // Never picked by a click.
        const Rect r = Filed(clef)[0];
        EXPECT_FALSE(clef->HitTest(&port, score->PageAt(0), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        // Taken out of the cell before it is deleted, so the next kind is placed and measured
        // without this clef beside it.
        MeasureStaffMeasStaffSymRel::Unlink(clef);
        delete clef;
    }
}

TEST_F(ClefKeyTimeTest, ClefChangesOfEveryKindStandAtTheirXAtTheirSize) {
    for (int kind = ClafKinds::kFirst; kind <= ClafKinds::kLast; ++kind) {
        SCOPED_TRACE(kind);
        MovingClaf* change = NewChange(kind, 500);
        const StaffMeasureSymbolContext& c = ContextOf(change);
        // The stored 500 is mapped by the measure's left edge, its width and the header width, so
        // the context has to be that of the change in measure 1. Unlike an opening clef, the
        // change does not stand at clefX.
        const int32_t x =
            DrawPatch::MeasurePageX(MeasureAt(1)->GetLeft(), MeasureAt(1)->GetWidth(), c.headerWidth, 500);
        const int32_t y = StaffOf(0)->GetBottom() + ClafKinds::Y(kind) * kLineSpace / 100;
        const std::vector<LoggedLine> direct = DirectChars(change->GetGlyph(), x, y, 80);
        DrawAlone(change);
        EXPECT_EQ(port.chars, direct);
        EXPECT_EQ(change->GetScale(), 80);
        ExpectInkInside(Filed(change));
        MeasureStaffMeasStaffSymRel::Unlink(change);
        delete change;
    }
}

// The rectangle follows the larger of full size and the stored size: at 80 it is as high as the
// box at 100, at 150 as high as the box at 150. A small clef change therefore stays as easy to
// click as a full one.
TEST_F(ClefKeyTimeTest, AClefChangeIsPickedInsideTheFullSizeBoxAndItsRectangleCoversALargerSize) {
    MovingClaf* change = NewChange(1, 400);
    const Rect r = Filed(change).at(0);
    const Rect full = Box(change->GetGlyph(), 100);
    EXPECT_EQ(r.bottom - r.top, full.bottom - full.top);
    Page* page = score->PageAt(0);
    // Just inside the full-size box, below the small glyph.
    EXPECT_TRUE(change->HitTest(&port, page, (r.left + r.right) / 2, r.bottom - 1));
    // The left edge itself is outside: a hit needs a point strictly to its right.
    EXPECT_FALSE(change->HitTest(&port, page, r.left, (r.top + r.bottom) / 2));
    // The size is set directly on the record, and the rectangle is asked for again afterwards
    // because r is a copy made at the old size.
    change->_size = 150;
    DrawAlone(change);
    ExpectInkInside(Filed(change));
    EXPECT_EQ(Filed(change).at(0).bottom - Filed(change).at(0).top,
              Box(change->GetGlyph(), 150).bottom - Box(change->GetGlyph(), 150).top);
}

TEST_F(ClefKeyTimeTest, OnAOneLineStaffABoxClefSitsOnTheLine) {
    Staff* staff = StaffOf(0);
    // The line count of the staff record (offset 34).
    int16_t one = 1;
    // Copies the two bytes into the record in place, so the offset must stay in step with the
    // layout of Staff.
    std::memcpy(reinterpret_cast<char*>(staff) + 34, &one, sizeof one);
    StaticClaf* clef = NewClef(11);
    const int32_t x = MeasureAt(0)->GetLeft() + ContextOf(clef).clefX;
    // The table gives kind 11 a y of -200, two spaces above the bottom line. On a staff of one
    // line that offset is dropped and the expected y is the staff's bottom itself.
    const std::vector<LoggedLine> direct = DirectChars(clef->GetGlyph(), x, staff->GetBottom());
    DrawAlone(clef);
    EXPECT_EQ(port.chars, direct);
}

// A name is "cs", the clef, a sign, the cancellations and then the new accidentals: D for a sharp,
// B for a flat, b for a natural. The sign is $ where sharps are cancelled and % otherwise. From 4
// sharps to 2, two dashes stand for the sharps that remain, bb cancels the other two and DD shows
// the new key. Clef 99 falls back to 1 and a key of 20 is cut to seven sharps.
TEST_F(ClefKeyTimeTest, KeySignatureNamesShowTheAccidentalsForTheClefWithCancellations) {
    const struct {
        int clef, previous, key;
        const char* name;
    } cases[] = {
        {1, 0, 3, "cs1%DDD"},    {2, 0, -2, "cs2%BB"},       {7, 0, 0, "cs7%"},
        {1, 3, 0, "cs1$bbb"},    {8, -4, 0, "cs8%bbbb"},     {2, 4, 2, "cs2$--bbDD"},
        {1, 2, -3, "cs1$bbBBB"}, {10, -1, 5, "cs10%bDDDDD"}, {1, 2, 5, "cs1%DDDDD"},
        {99, 0, 1, "cs1%D"},     {1, 0, 20, "cs1%DDDDDDD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClafSignature::GlyphName(c.clef, c.previous, c.key), c.name);
        // The expectation is read off the name itself: a D, B or b past the prefix means that
        // something is visible. Dashes alone would not count.
        EXPECT_EQ(ClafSignature::NameShowsSomething(c.name),
                  std::string(c.name).find_first_of("DBb", 2) != std::string::npos);
    }
    EXPECT_FALSE(ClafSignature::NameShowsSomething("cs1%"));
    EXPECT_TRUE(ClafSignature::NameShowsSomething("cs1$bbb"));
}

// The same key of three flats is set behind a treble clef in measure 0 and a tenor clef in measure
// 1, so that only the clef can move it.
TEST_F(ClefKeyTimeTest, AKeySignatureFollowsItsStaffsClef) {
    int32_t left[2];
    const int kinds[2] = {1, 7};
    for (int i = 0; i < 2; ++i) {
        StaticClaf* clef = NewClef(kinds[i], i);
        ClafSignature* key = MeasureStaffMeasStaffSymRel::NewClafSignature(
            Cell(i), Glyph(ClafSignature::GlyphName(kinds[i], 0, -3)), 100, 0, -3, 0);
        EXPECT_EQ(key->GetKey(), -3);
        // The key is kept in a single byte at offset 32, so -3 is stored as 256 - 3 = 253 and
        // GetKey has to bring the sign back.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(key)[32], 253);
        EXPECT_EQ(key->GetScale(), 100);
        // The clef must already be in the cell when the context is set, since keyX is worked out
        // from it.
        const int32_t x = MeasureAt(i)->GetLeft() + ContextOf(key).keyX;
        const std::vector<LoggedLine> direct = DirectChars(key->GetGlyph(), x, StaffOf(0)->GetBottom());
        DrawAlone(key);
        EXPECT_EQ(port.chars, direct);
        EXPECT_EQ(port.chars.size(), 3u);
        ExpectInkInside(Filed(key));
        left[i] = x - MeasureAt(i)->GetLeft();
        EXPECT_FALSE(
            key->HitTest(&port, score->PageAt(0), PageX(x) + 10, PageY(StaffOf(0)->GetBottom()) - 10));
        (void)clef;
    }
    const Rect treble = Box(Glyph("ChiaveSol")), tenor = Box(Glyph("ChiaveDoTen"));
    // Whatever distance is kept between clef and key is the same in both measures and cancels out,
    // leaving the difference between the clefs' right edges.
    EXPECT_EQ(left[1] - left[0], tenor.right - treble.right);
}

TEST_F(ClefKeyTimeTest, AKeyWithoutAccidentalsDrawsNothingButReachesACopy) {
    NewClef(2);
    // No glyph is passed, and the symbol must cope with that when it is drawn, filed and copied.
    // The copy still carries key and mode, although nothing of them is visible.
    ClafSignature* key = MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(0), nullptr, 0, 0, 0, 1);
    DrawAlone(key);
    EXPECT_EQ(surface.InkCount(), 0);
    EXPECT_TRUE(Filed(key).empty());
    std::unique_ptr<StaffMeasureSymbol> copy(key->CloneToDocument(&port, score->GetDocument(), Target()));
    auto* copied = dynamic_cast<ClafSignature*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetGlyph(), nullptr);
    EXPECT_EQ(copied->GetMode(), 1);
    EXPECT_EQ(copied->GetKey(), 0);
}

TEST_F(ClefKeyTimeTest, AKeyChangeHoldsTheGlyphsItShowsAndReleasesTheOthers) {
    Document* document = score->GetDocument();
    // The numbers after the cell are the clef, the previous key, the new key and the mode. The
    // previous key decides the cancellations, so each call below passes the key set by the call
    // before it, up to the last one.
    ClafSignature* key = ClafSignature::ChangeKey(&port, document, Cell(0), 2, 0, 3, 0);
    FontSymbol* three = key->GetGlyph();
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(std::string(three->GetName()), "cs2%DDD");
    EXPECT_EQ(three->GetRefCount(), 1);
    // Rewritten in place: the new glyph held once, the old one gone.
    EXPECT_EQ(ClafSignature::ChangeKey(&port, document, Cell(0), 2, 3, -1, 1), key);
    // The old glyph is looked up by name: once its only hold is released, the pointer in three
    // must not be followed any more.
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "cs2%DDD"), nullptr);
    ASSERT_NE(key->GetGlyph(), nullptr);
    // From three sharps to one flat: bbb cancels the sharps and B is the new flat.
    EXPECT_EQ(std::string(key->GetGlyph()->GetName()), "cs2$bbbB");
    EXPECT_EQ(key->GetGlyph()->GetRefCount(), 1);
    EXPECT_EQ((std::vector<int>{key->GetKey(), key->GetMode()}), (std::vector<int>{-1, 1}));
    // To C major: a natural cancels the flat.
    EXPECT_EQ(ClafSignature::ChangeKey(&port, document, Cell(0), 2, -1, 0, 0), key);
    EXPECT_EQ(std::string(key->GetGlyph()->GetName()), "cs2%b");
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "cs2$bbbB"), nullptr);
    // A key that shows nothing: replaced by a key signature without a glyph, nothing held.
    ClafSignature* none = ClafSignature::ChangeKey(&port, document, Cell(0), 2, 0, 0, 1);
    // From no accidentals to none the name would be "cs2%", which shows nothing. The old symbol is
    // replaced here, not rewritten, so key must not be used after this call. The name itself must
    // not be registered in the document either.
    EXPECT_EQ(none->GetGlyph(), nullptr);
    EXPECT_EQ(none->GetMode(), 1);
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "cs2%b"), nullptr);
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "cs2%"), nullptr);
    int signatures = 0;
    // Counts the key signatures left in the cell: the replacement must have taken the old one out
    // and not joined it.
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(0)))
        signatures += dynamic_cast<ClafSignature*>(symbol) != nullptr;
    EXPECT_EQ(signatures, 1);
}

// A clef change is copied whatever the symbol flag: the notes after it are read under it.
TEST_F(ClefKeyTimeTest, CopiesKeepTheirValuesWhateverTheSymbolFlag) {
    StaticClaf* clef = NewClef(5);
    MovingClaf* change = NewChange(9, 300);
    TimeSignature* time = NewTime(TimeSignature::kBetweenStaves, 1);
    // With the flag off the three kinds of symbol are still copied. The clef change is then copied
    // again with the flag on, and its values are checked on that second copy.
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 0;
    std::unique_ptr<StaffMeasureSymbol> changeWithoutSymbols(
        change->CloneToDocument(&port, score->GetDocument(), Target()));
    EXPECT_NE(dynamic_cast<MovingClaf*>(changeWithoutSymbols.get()), nullptr);
    std::unique_ptr<StaffMeasureSymbol> clefCopy(
        clef->CloneToDocument(&port, score->GetDocument(), Target()));
    std::unique_ptr<StaffMeasureSymbol> timeCopy(
        time->CloneToDocument(&port, score->GetDocument(), Target()));
    auto* c = dynamic_cast<StaticClaf*>(clefCopy.get());
    auto* t = dynamic_cast<TimeSignature*>(timeCopy.get());
    // The casts give null for a missing copy or one of the wrong class, so this has to stop the
    // test before c and t are used.
    ASSERT_TRUE(c && t);
    EXPECT_EQ((std::vector<int>{c->GetKind(), c->_y, c->_x}), (std::vector<int>{5, -300, 0}));
    // The copy goes into the same document and so shares the glyph of the original instead of
    // getting a second one.
    EXPECT_EQ(c->GetGlyph(), clef->GetGlyph());
    EXPECT_EQ((std::vector<int>{t->IsHidden(), t->GetKind(), t->GetStyle(), t->_y}),
              (std::vector<int>{1, 2, 5, 200}));
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 1;
    std::unique_ptr<StaffMeasureSymbol> changeCopy(
        change->CloneToDocument(&port, score->GetDocument(), Target()));
    auto* m = dynamic_cast<MovingClaf*>(changeCopy.get());
    ASSERT_NE(m, nullptr);
    // The values arrive unscaled: size 80, the stored x 300 and the y of kind 9 from the table,
    // -100.
    EXPECT_EQ((std::vector<int>{m->GetKind(), m->_size, m->_x, m->_y}), (std::vector<int>{9, 80, 300, -100}));
}

TEST_F(ClefKeyTimeTest, TimeSignatureNamesInEveryStyle) {
    TimeSignature::NameParts parts;
    parts.face = "Brunatelo";
    parts.numeratorOffset = 10;
    parts.denominatorOffset = -20;
    // The literals are split after \xA4 because a hex escape takes in the hex digits that follow
    // it: written together, the 10 would become part of the character. The meter style chooses
    // between tsC, tsCs and written numbers, the style picks the ending, and style 11 has none.
    // The second fraction appears as "+ 2 su 8" behind the face.
    const struct {
        uint8_t meterStyle, style;
        int32_t second;
        const char* name;
    } cases[] = {
        {0, 5, 0,
         "tsC 0 su 189*Brunatelo\xA4"
         "10\xA4-20Norm"},
        {1, 6, 0,
         "tsCs 0 su 189*Brunatelo\xA4"
         "10\xA4-20Par"},
        {2, 7, 0,
         "ts 3 su 8 su 0 su 189*Brunatelo\xA4"
         "10\xA4-20Comp"},
        {2, 8, 2,
         "ts 3 su 8 su 0 su 189*Brunatelo+ 2 su 8\xA4"
         "10\xA4-20RipComp"},
        {2, 9, 0,
         "ts 3 su 8 su 0 su 189*Brunatelo\xA4"
         "10\xA4-20DenDur"},
        {2, 10, 0,
         "ts 3 su 8 su 0 su 189*Brunatelo\xA4"
         "10\xA4-20DenHid"},
        {2, 11, 0,
         "ts 3 su 8 su 0 su 189*Brunatelo\xA4"
         "10\xA4-20"},
    };
    for (const auto& c : cases) {
        parts.meterStyle = c.meterStyle;
        parts.style = c.style;
        parts.numerator = 3;
        parts.denominator = 8;
        parts.secondNumerator = c.second;
        parts.secondDenominator = c.second ? 8 : 0;
        EXPECT_EQ(TimeSignature::GlyphName(parts), c.name);
    }
    // A face of any length makes a name of any length.
    parts.face = std::string(5000, 'F');
    EXPECT_GT(TimeSignature::GlyphName(parts).size(), 5000u);
    // The stored y is in hundredths of the line space whatever the line space.
    EXPECT_EQ(TimeSignature::StaffY(5), 200);
    EXPECT_EQ(TimeSignature::StaffY(1), 0);
    EXPECT_EQ(TimeSignature::StaffY(4), 200);
}

// Placement 3 is no known one: it must draw nothing and file nothing, rather than fall back to the
// staff. The number of rectangles equals the number of glyphs drawn.
TEST_F(ClefKeyTimeTest, TimeSignaturesDrawInEveryPlacementAndFileWhatTheyDraw) {
    const struct {
        uint8_t placement;
        size_t glyphs;
    } cases[] = {{TimeSignature::kOnStaff, 1},
                 {TimeSignature::kBetweenStaves, 2},
                 {TimeSignature::kAboveAndBelow, 2},
                 {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.placement));
        TimeSignature* time = NewTime(c.placement);
        DrawAlone(time);
        const RectList rects = Filed(time);
        EXPECT_EQ(rects.size(), c.glyphs);
        // An empty list would fail the assertion inside ExpectInkInside, so for the unknown
        // placement the surface is checked to be blank instead.
        if (c.glyphs)
            ExpectInkInside(rects);
        else
            EXPECT_EQ(surface.InkCount(), 0);
        EXPECT_FALSE(time->HitTest(&port, score->PageAt(0), 0, 0));
        EXPECT_EQ(time->GetScale(), 100);
        MeasureStaffMeasStaffSymRel::Unlink(time);
        delete time;
    }
}

TEST_F(ClefKeyTimeTest, TimeSignaturePlacesFollowTheStaves) {
    TimeSignature* onStaff = NewTime(TimeSignature::kOnStaff);
    const StaffMeasureSymbolContext& c = ContextOf(onStaff);
    const int32_t left = MeasureAt(0)->GetLeft();
    // Both positions are computed at once, while the context of onStaff is current. On the staff
    // the signature follows clef and key; in the other placements it starts where the clef would.
    const int32_t timeX = left + c.clefAndKeyWidth, clefX = left + c.clefX;
    FontSymbol* glyph = onStaff->GetGlyph();
    // The time signature's y is positive and counts upwards from the bottom line, so 200 is
    // subtracted here, whereas a clef's negative y is added.
    std::vector<LoggedLine> expected = DirectChars(glyph, timeX, StaffOf(0)->GetBottom() - 200);
    DrawAlone(onStaff);
    EXPECT_EQ(port.chars, expected);

    TimeSignature* between = NewTime(TimeSignature::kBetweenStaves, 0, 1);
    // Half the gap above a staff, measured back from its top. With a gap from 400 to 1000 the
    // glyph's point is at 1000 - 300 = 700. Three staves have two gaps and so give two glyphs.
    const int32_t between1 = StaffOf(1)->GetTop() - (StaffOf(1)->GetTop() - StaffOf(0)->GetBottom()) / 2;
    const int32_t between2 = StaffOf(2)->GetTop() - (StaffOf(2)->GetTop() - StaffOf(1)->GetBottom()) / 2;
    const int32_t clefX1 = MeasureAt(1)->GetLeft() + ContextOf(between).clefX;
    expected = DirectChars(glyph, clefX1, between1);
    // A separate vector is needed since the second direct drawing clears the log of the first. The
    // upper glyph goes first because the comparison depends on the drawing order.
    const std::vector<LoggedLine> second = DirectChars(glyph, clefX1, between2);
    expected.insert(expected.end(), second.begin(), second.end());
    DrawAlone(between);
    EXPECT_EQ(port.chars, expected);

    // Filed on the middle staff, yet the glyphs stand four spaces above the first staff and four
    // below the last: the outer staves count, not the symbol's own.
    TimeSignature* outer = NewTime(TimeSignature::kAboveAndBelow, 0, 0, 1);
    expected = DirectChars(glyph, clefX, StaffOf(0)->GetTop() - 4 * kLineSpace);
    const std::vector<LoggedLine> below = DirectChars(glyph, clefX, StaffOf(2)->GetBottom() + 4 * kLineSpace);
    expected.insert(expected.end(), below.begin(), below.end());
    DrawAlone(outer);
    EXPECT_EQ(port.chars, expected);

    // Hidden: nothing painted, the rectangles kept.
    TimeSignature* hidden = NewTime(TimeSignature::kAboveAndBelow, 1, 2);
    DrawAlone(hidden);
    EXPECT_EQ(surface.InkCount(), 0);
    EXPECT_EQ(Filed(hidden).size(), 2u);
}

// The score takes in the awkward records too: a key signature without a glyph and a hidden time
// signature. Saving, loading and saving again must give the same bytes, so a field lost or altered
// on the way is noticed even if no getter reads it.
TEST_F(ClefKeyTimeTest, AScoreOfClefsKeysAndTimesIsSavedAndReloadedByteForByte) {
    NewClef(2);
    NewChange(7, 600);
    MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(0), Glyph(ClafSignature::GlyphName(2, 0, 4)), 100, 0,
                                                  4, 1);
    MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(2), nullptr, 100, 0, 0, 0);
    NewTime(TimeSignature::kOnStaff, 0, 0);
    NewTime(TimeSignature::kAboveAndBelow, 1, 3);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // The document is fetched from the pool anew, because the load has put its own root document
    // there.
    EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
    EXPECT_EQ(SaveBytes(), saved);
}

TEST_F(ClefKeyTimeTest, ADocumentWithAClefOfUnknownKindIsRefused) {
    StaticClaf* clef = NewClef(1);
    // Kind 14 is the first past the table. It is written straight into the field, as SetKind would
    // store the treble clef instead.
    clef->_kind = 14;
    // Loading itself succeeds, since the bytes are well formed. The refusal comes only from
    // IsLoadable, so a caller has to ask for both.
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

} // namespace
