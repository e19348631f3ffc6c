// The eraser reached by a click through the dispatcher in eraser mode: each
// kind of object under the pointer goes by the deletion of its kind, as one
// step that Undo takes back to the very bytes before it and Redo repeats;
// the objects that the eraser leaves alone (accidentals, heads far from the pointer, hidden voices, spanning
// marks outside their bands) leave the document byte for byte unchanged.
#include "display/WindowSheet.h"
#include "edit/SpannerHitTests.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Accident.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Coda.h"
#include "model/notes/Corona.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the eraser with page clicks and compares the score before and after. A test looks for a
// point where the sheet's hit test reports the wanted object, sends it through the click
// dispatcher, then judges the outcome by the saved bytes, by counts per kind of object and by the
// document check. The tool bar callbacks read two static fields, so the voice filter can change in
// the middle of a test. The dispatcher has to exist before the first click and is destroyed before
// the base fixture takes down the window and the score.
class EraserTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        ShowVoices(1, true);
        ClickEntries::Reset();
        ClickDispatcher::Create();
    }
    void TearDown() override {
        // Undoes SetUp before the base class runs: the tool bar callbacks are installed through a
        // static call, so they are replaced with empty ones here instead of staying in place for
        // the next test.
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        ToolbarState::Install({});
        ClickWindowTest::TearDown();
    }

    // The tool bar in eraser mode with its voice filter.
    void ShowVoices(int16_t voice, bool all) {
        gVoice = voice;
        gAll = all;
        ToolbarState::Install(
            {[] { return int32_t(ToolbarState::kEraserMode); }, [] { return gVoice; }, [] { return gAll; }});
        window->GetSheet()->SetCurrentVoice(all ? 0 : voice);
    }
    void Click(Point at) { ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, window->GetPort()); }

    Document* Doc() const { return score->GetDocument(); }
    // Measures are numbered through the score from 0, two to a system: 3 becomes
    // MeasuresOf(1).at(1), and 2 becomes MeasuresOf(1).at(0).
    Measure* At(int measure) const { return score->MeasuresOf(measure / 2).at(measure % 2); }
    MeasureStaff* Cell(int measure, int docStaff = 0) const {
        return score->MeasureStaffAt(At(measure), docStaff);
    }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(window->GetPort(), Doc(), name); }
    // Gives a spanning symbol one new anchor mark for each listed measure, on the default staff
    // and in list order. The first anchor is returned as the one to click; an empty list would
    // give null.
    template <class Rel, class Mark, class Symbol>
    Mark* Anchor(Symbol* symbol, std::initializer_list<int> measures) {
        Mark* first = nullptr;
        for (int m : measures) {
            auto* anchor = new Mark();
            MeasureStaffMeasStaffSymRel::Link(Cell(m), anchor);
            Rel::Link(symbol, anchor);
            if (!first) first = anchor;
        }
        return first;
    }

    // The page points inside the object, ten units apart, at which the sheet
    // reports the object itself.
    std::vector<Point> PointsOn(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(window->GetPort(), window->GetPage(), rects, window->GetSheet());
        std::vector<Point> hits;
        // Samples start 5 units inside the rectangle: a top of 100 and a bottom of 125 give rows
        // 105 and 115. A rectangle 5 units high or less gives none.
        for (const Rect& r : rects)
            for (int32_t v = r.top + 5; v < r.bottom; v += 10)
                for (int32_t h = r.left + 5; h < r.right; h += 10)
                    if (window->GetSheet()->HitTest(h, v, nullptr) == object) hits.push_back(Point{h, v});
        return hits;
    }
    // Takes the middle hit, the third of five, to stay away from the ends of the list. With no hit
    // it returns (0, 0), so callers check h against 0 before they trust a click.
    Point PointOn(DrawPatch* object) {
        const std::vector<Point> hits = PointsOn(object);
        return hits.empty() ? Point{0, 0} : hits[hits.size() / 2];
    }

    // Everything the page holds, counted by kind: the symbols of every measure
    // staff and measure, the voice symbols with their attributes, the notes
    // with theirs, the page's texts.
    std::vector<int> Inventory() {
        // The slots are measure symbols, notes, note attributes, staff symbols, voice symbols
        // together with their attributes, and page texts. These are counts only, so replacing one
        // object by another of its kind would not show; the byte comparisons cover that.
        std::vector<int> counts(6, 0);
        Page* page = window->GetPage();
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                    ++counts[0];
                    // Notes are reached from the measure's chord symbols, not from its voices, so
                    // a chord adds to the first two slots here and the voice symbols are counted
                    // apart below.
                    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                            for (GenericNote* note : Children<StemNoteRel>(stem)) {
                                ++counts[1];
                                for (NoteAttribute* a : Children<GenericNoteAttributeRel>(note))
                                    counts[2] += a != nullptr;
                            }
                }
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                    for (StaffMeasureSymbol* s : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
                        counts[3] += s != nullptr;
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                            ++counts[4];
                            // Attributes share the slot of their voice symbol: a symbol with two
                            // attributes adds 3.
                            for (VoiceSymbolAttribute* a : Children<VoiceSymbolAttributeRel>(symbol))
                                counts[4] += a != nullptr;
                        }
                }
            }
        for (PageText* text : Children<PagePageTextRel>(page))
            counts[5] += text != nullptr;
        return counts;
    }

    static inline int16_t gVoice = 1;
    static inline bool gAll = true;
};

// A hit of the spanner's anchor that its band confirms.
template <class Spanner, class Finder>
std::function<bool(Point)> Confirmed(Spanner* spanner, Finder finder, WindowZuna* window) {
    // Copies the spanner pointer as it is now, so this must be called after the spanner has been
    // made. The coordinate is built afresh for each point, with only the document and the page
    // filled in.
    return [=](Point p) {
        MeasureStaffCrd crd(window->GetDocument(), nullptr, window->GetPage(), nullptr, nullptr, nullptr,
                            nullptr);
        return finder(window->GetPort(), crd, spanner, p.h, p.v) != nullptr;
    };
}

} // namespace

TEST_F(EraserTest, EveryKindUnderThePointerGoesAndUndoAndRedoAreByteForByte) {
    // This is the note that the attribute case links its mark to. That case stands before the one
    // that erases a note of the same chord, because erased objects are not brought back between
    // cases.
    Note* corona = trebleChord->FirstStem()->FirstNote();
    struct Case {
        const char* name;
        // Makes the object (in an edit step) and returns the object to click on.
        std::function<DrawPatch*()> make;
        // Whether a point on the object is one the deletion confirms.
        std::function<bool(Point)> confirms;
    };
    // The table below is built while these are still null. Each make fills its own by reference,
    // and the confirming lambda reads it only when a point is tried; calling Confirmed directly in
    // the table would capture null.
    Hairpin* hairpin = nullptr;
    Pedale* pedale = nullptr;
    Ottava* ottava = nullptr;
    Trillo* trillo = nullptr;
    Slur* slur = nullptr;
    const Case cases[] = {
        {"dynamics",
         [&] {
             auto* d = new Dinamiche(Glyph(DynamicsKinds::GlyphName(1)), 300, 7000);
             MeasureStaffMeasStaffSymRel::Link(Cell(1), d);
             return d;
         },
         nullptr},
        {"miscellaneous symbol",
         [&] {
             auto* s = new SimboliVari(Glyph("_Pedale_"), 500, 6500);
             MeasureStaffMeasStaffSymRel::Link(Cell(1), s);
             return s;
         },
         nullptr},
        {"page text",
         [&] {
             ZunaFont* font = DocumentFontRel::AcquireFont(window->GetPort(), Doc(), "Courier New", 120, 0);
             auto* t = new PageText(new GenericText(font, "Allegro"), 2000, 300);
             PagePageTextRel::Link(window->GetPage(), t);
             return t;
         },
         nullptr},
        {"note attribute",
         [&] {
             auto* a = new Corona(0, 0, 0, Glyph("lungasup"));
             GenericNoteAttributeRel::Link(corona, a);
             return a;
         },
         nullptr},
        {"rest", [&] { return violinRest; }, nullptr},
        {"note of a chord", [&] { return trebleChord; },
         [&](Point p) {
             // The hit test can report the chord where no head is, on its stem for example. Only
             // the vertical position is given to the head search, and what it leaves in the probe
             // is not used.
             GenericNoteCrd probe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
             return FindChordNoteAt(trebleChord, p.v, probe);
         }},
        {"clef change",
         [&] {
             // Kind 2 is passed for the glyph, the clef and the height alike; the three have to
             // agree.
             return MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(3, 1), Glyph(ClafKinds::GlyphName(2)), 2,
                                                               0, 80, 500, ClafKinds::Y(2));
         },
         nullptr},
        {"hairpin",
         [&] {
             hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5000);
             // Two anchors raise the staff symbol count by 2, and only the first is clicked. The
             // count returns to its old value only if erasing takes the other anchor along.
             return Anchor<HairpinMarkHairpinRel, MarkHairpin>(hairpin, {2, 3});
         },
         [&](Point p) { return Confirmed(hairpin, &FindHairpinMarkAt, window.get())(p); }},
        {"pedal",
         [&] {
             pedale = new Pedale(200, 6500, 900, 6500);
             return Anchor<PedaleMarkPedaleRel, MarkPedale>(pedale, {2});
         },
         [&](Point p) { return Confirmed(pedale, &FindPedaleMarkAt, window.get())(p); }},
        {"ottava",
         [&] {
             ottava = new Ottava(Glyph("_8vaSu_"), Ottava::kOttavaAlta, 100, -2200, 800, -2200);
             return Anchor<OttavaMarkOttavaRel, MarkOttava>(ottava, {2, 3});
         },
         [&](Point p) { return Confirmed(ottava, &FindOttavaMarkAt, window.get())(p); }},
        {"trill",
         [&] {
             trillo = new Trillo(Glyph(Trillo::kSignName), Glyph(Trillo::kWaveName), 200, -1800, 500, -1800);
             return Anchor<TrilloMarkTrilloRel, MarkTrillo>(trillo, {2});
         },
         [&](Point p) { return Confirmed(trillo, &FindTrilloMarkAt, window.get())(p); }},
        {"slur",
         [&] {
             slur =
                 new Slur(100, -500, 300, -900, 600, -900, 800, -500, Cell(3), Cell(3), Cell(3), Cell(3), 10);
             return Anchor<SlurMarkSlurRel, MarkSlur>(slur, {3});
         },
         [&](Point p) {
             SystemCrd crd(Doc(), window->GetPage(), nullptr);
             return HitSlurStart(window->GetPort(), crd, slur, p.h, p.v) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since a case ends after Redo with its object erased and the
        // next one starts from that score.
        const std::vector<int> bare = Inventory();
        DrawPatch* object = nullptr;
        InStep([&] { object = c.make(); });
        window->Redraw();
        const std::vector<int> made = Inventory();
        const std::vector<uint8_t> madeBytes = SaveBytes();
        // A fault here comes from building the object, not from the eraser.
        ASSERT_EQ(Fault(), "");

        Point at{0, 0};
        // Stops at the first usable point; a case without a confirming function accepts any point
        // on its object. If none qualifies, h stays 0 and the check below ends the test.
        for (Point p : PointsOn(object))
            if (!c.confirms || c.confirms(p)) {
                at = p;
                break;
            }
        ASSERT_NE(at.h, 0);
        // Drops the step that made the object. CanUndo afterwards can then only be true through
        // the click, and a single Undo that restores the earlier bytes shows that the erasure was
        // one step.
        window->ClearUndo();
        Click(at);
        EXPECT_EQ(Fault(), "");
        const std::vector<int> erased = Inventory();
        EXPECT_NE(erased, made);
        // The rest and the treble chord belong to the fixture, so their make adds nothing and
        // erasing leaves fewer objects than the bare count. The others were added by the case and
        // must vanish without a trace in the counts.
        if (object != violinRest && object != trebleChord) {
            EXPECT_EQ(erased, bare);
        }
        const std::vector<uint8_t> erasedBytes = SaveBytes();

        ASSERT_TRUE(window->CanUndo());
        window->Undo();
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(SaveBytes(), madeBytes);
        EXPECT_EQ(Inventory(), made);
        window->Redo();
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(SaveBytes(), erasedBytes);
        EXPECT_EQ(Inventory(), erased);
    }
}

TEST_F(EraserTest, WhatTheEraserLeavesAloneStaysByteForByte) {
    Note* low = violinChord->FirstStem()->FirstNote();
    InStep([&] { score->Accidental(window->GetPort(), violinChord, low->GetStep(), "#d"); });
    window->Redraw();
    Accident* sign = nullptr;
    for (NoteAttribute* a : Children<GenericNoteAttributeRel>(low))
        if (auto* accident = dynamic_cast<Accident*>(a)) sign = accident;
    ASSERT_NE(sign, nullptr);

    // Taken after the accidental is in place, so the comparisons below cover only the clicks.
    const std::vector<uint8_t> before = SaveBytes();
    // An accidental, a chord's stem far from its heads.
    ASSERT_NE(PointOn(sign).h, 0);
    Click(PointOn(sign));
    EXPECT_EQ(SaveBytes(), before);
    Point stemEnd{0, 0};
    // Keeps the last point on the chord at whose height no head is found. The check after the loop
    // stops the test if there is none, as a click at (0, 0) would change nothing and prove
    // nothing.
    for (Point p : PointsOn(violinChord)) {
        GenericNoteCrd probe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
        if (!FindChordNoteAt(violinChord, p.v, probe)) stemEnd = p;
    }
    ASSERT_NE(stemEnd.h, 0);
    Click(stemEnd);
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Fault(), "");

    // A hairpin's anchor touched outside the band of its opening, and a beam.
    Hairpin* hairpin = nullptr;
    Beam* beam = nullptr;
    InStep([&] {
        hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5000);
        Anchor<HairpinMarkHairpinRel, MarkHairpin>(hairpin, {2, 3});
        ChordSpec first;
        first.x = 200;
        first.value = 8;
        // Copies the value 8 from the first chord, then moves to x 600 and sets its own step,
        // which gives the beam two stems in the same measure.
        ChordSpec second = first;
        second.x = 600;
        second.steps = {7};
        ChordSymbol* a = score->Chord(window->GetPort(), At(3), first);
        ChordSymbol* b = score->Chord(window->GetPort(), At(3), second);
        beam = score->BeamOver(window->GetPort(), {a->FirstStem(), b->FirstStem()}, BeamSpec{});
    });
    window->Redraw();
    const std::vector<uint8_t> marked = SaveBytes();
    // Counts the clicks really made. Without it, a hairpin or beam that offers no suitable point
    // would let the unchanged bytes pass for a result.
    int tried = 0;
    for (MarkHairpin* mark : Children<HairpinMarkHairpinRel>(hairpin))
        for (Point p : PointsOn(mark)) {
            MeasureStaffCrd crd(Doc(), nullptr, window->GetPage(), nullptr, nullptr, nullptr, nullptr);
            // The reverse of the choice in the first test: points that the hairpin's band confirms
            // are skipped. The break ends only the inner loop, so each anchor gets at most one
            // click.
            if (FindHairpinMarkAt(window->GetPort(), crd, hairpin, p.h, p.v)) continue;
            Click(p);
            ++tried;
            break;
        }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(SaveBytes(), marked);
    tried = 0;
    for (BeamMarker* marker : Children<BeamBeamMarkerRel>(beam))
        if (!PointsOn(marker).empty()) {
            Click(PointOn(marker));
            ++tried;
        }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(SaveBytes(), marked);
    EXPECT_EQ(Fault(), "");
}

TEST_F(EraserTest, TheVoiceFilterKeepsTheOtherVoicesNotesAndRests) {
    const std::vector<int> bare = Inventory();
    // Both points are looked up while all voices are shown, before any filter can affect what the
    // sheet reports. The same points are then reused under each filter.
    const Point hidden = PointOn(voice2Chord);
    const Point rest = PointOn(violinRest);
    ASSERT_NE(hidden.h, 0);
    ASSERT_NE(rest.h, 0);
    const std::vector<uint8_t> before = SaveBytes();

    // Voice 1 shown: the voice-2 chord is not reached.
    ShowVoices(1, false);
    Click(hidden);
    EXPECT_EQ(SaveBytes(), before);
    // Voice 2 shown: the voice-1 rest stays, the voice-2 chord goes.
    ShowVoices(2, false);
    Click(rest);
    EXPECT_EQ(SaveBytes(), before);
    // The very point that did nothing under voice 1 now erases, which shows that the filter, not a
    // bad point, stopped the earlier click.
    Click(hidden);
    EXPECT_NE(Inventory(), bare);
    EXPECT_EQ(Fault(), "");
    // Puts the voice 2 chord back, so the last part starts from the same bytes.
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    // All voices shown: the rest of voice 1 goes.
    ShowVoices(1, true);
    // Again a point that was refused before: with the filter off it reaches the rest, so the
    // unchanged bytes under voice 2 came from the filter.
    Click(rest);
    EXPECT_NE(Inventory(), bare);
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
}
