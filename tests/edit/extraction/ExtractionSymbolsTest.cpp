// The symbol passes of a part extraction, end to end: a two-system score of
// a violin and a piano with clefs, signatures, dynamics, spanners over the
// system break, slurs within and across staves, staff texts, a repeat ending,
// a coda and a tempo mark is extracted staff by staff, and the part is walked
// against the source, saved, loaded back and drawn
// (build/artifacts/extracted-part-symbols.png).
#include "edit/extraction/ExtractionSymbols.h"
#include "display/AnchorSheetHook.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "edit/extraction/ExtractionState.h"
#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/Endings.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/marks/Trillo.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "port/WinPort.h"
#include "store/CurrentPoolScope.h"
#include "store/FileResult.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Builds a small two-system score with one symbol of nearly every transferable kind, runs a real
// extraction on it and compares the resulting part with the source. The fixture creates the score
// before each test; Extract opens a session, runs the passes and passes the part to a lambda,
// where the static helpers turn it into plain lists that can be compared. Pointers into the part
// are used only inside that lambda, since the session ends when Extract returns. Tests that need
// the part afterwards take it as saved bytes and load it back. The extraction flags are global
// settings, so the fixture saves and restores them around each test.
constexpr int kExtractionSymbolsTestViolin = 0;
// The violin, treble and bass constants number document staves. They are not the entry numbers
// given to Extract, where the piano is the single entry 1 and brings staves 1 and 2 together.
constexpr int kExtractionSymbolsTestTreble = 1;
constexpr int kExtractionSymbolsTestBass = 2;
// Measures per system. With two systems the score has measures 0 to 3, and the system break falls
// between 1 and 2.
constexpr int kExtractionSymbolsTestPerSystem = 2;
// The place of the flags in an ExtractionPref record.
constexpr size_t kExtractionFlagsOffset = 24;
// The two dynamics must resolve to different glyphs, because a test tells the violin's mark from
// the treble's by glyph name alone.
constexpr int kViolinDynamic = 5;
constexpr int kTrebleDynamic = 3;

// Holds the source score, the drawing surface and the helpers shared by the tests. The raw symbol
// pointers only refer to objects linked into the source document; the fixture never deletes them.
class ExtractionSymbolsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // The flags are copied before any preferences are applied, so that TearDown can put back
        // the values the test started with, whatever a test then changes.
        std::copy(std::begin(gScoreSymbols.extractionFlags), std::end(gScoreSymbols.extractionFlags),
                  savedFlags);
        TestApplication();
        InstallAnchorSheetQuery();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        // One page with two systems, each holding two measures. Preferences and staves are set up
        // before the measures, and the symbols come last because they attach to measures that must
        // already exist.
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(
            kExtractionSymbolsTestPerSystem);
        ApplyAllPreferences(Doc());
        // Moves each system down by the same amount, so that marks placed at negative heights,
        // such as the ottava at -2200 and the trill at -4000, get more space above the staff.
        for (System* system : score->Systems())
            system->SetTop(system->GetTop() + kRoomAbove);
        Symbols();
    }
    void TearDown() override {
        // Undoes the global state first: the flags, the spanner segments and the installed sheet
        // query. The base class is torn down last, so none of these outlives the fixture's
        // document.
        std::copy(std::begin(savedFlags), std::end(savedFlags), gScoreSymbols.extractionFlags);
        SpannerSegments::ClearAll();
        AnchorSheetQuery::Install(nullptr);
        ScoreFixture::TearDown();
    }
    static constexpr int32_t kRoomAbove = 900;

    Document* Doc() const { return score->GetDocument(); }
    // Maps a score-wide measure number to a system and a place in it. With two measures per
    // system, n = 3 gives system 1 and measure 1, the last one. The vector's at() throws when the
    // place is out of range.
    Measure* At(int n) const {
        return score->MeasuresOf(n / kExtractionSymbolsTestPerSystem).at(n % kExtractionSymbolsTestPerSystem);
    }
    // The measure staff where measure n crosses the given document staff, always in the source
    // score and never in the part.
    MeasureStaff* Cell(int n, int docStaff) const { return score->MeasureStaffAt(At(n), docStaff); }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, Doc(), name); }

    // One anchor of the spanner in each of the given measure staves, in that order.
    template <class Mark, class Rel, class Symbol>
    Symbol* Anchor(Symbol* symbol, const std::vector<MeasureStaff*>& cells) {
        for (MeasureStaff* cell : cells) {
            auto* mark = new Mark();
            MeasureStaffMeasStaffSymRel::Link(cell, mark);
            Rel::Link(symbol, mark);
        }
        return symbol;
    }
    // A slur from points 0 and 1 in `from` to points 2 and 3 in `to`, with
    // marks in the measure staves listed.
    Slur* SlurOver(MeasureStaff* from, MeasureStaff* to, const std::vector<MeasureStaff*>& marks) {
        // The four measure staves after the coordinates are the anchors of points 0 to 3: the
        // first two points belong to the starting cell, the last two to the ending one. They are
        // separate from the marks, so the two can disagree in order.
        auto* slur = new Slur(200, -600, 500, -1500, 300, -1500, 700, -600, from, from, to, to, 10);
        return Anchor<MarkSlur, SlurMarkSlurRel>(slur, marks);
    }
    // Places a text on a staff. A null markedFor leaves it a plain text that belongs to its staff
    // alone; otherwise a MarkText ties it to that staff group as well, and Words reports it as
    // "marked".
    MeasureStaffText* TextOn(int n, int docStaff, int32_t x, const char* words, AllStaff* markedFor) {
        auto* text = new MeasureStaffText(
            new GenericText(DocumentFontRel::AcquireFont(&port, Doc(), "Courier New", 120, 0), words), x,
            7000);
        // Inserted in order rather than appended, so that the list position does not depend on
        // when the text was added.
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(n, docStaff), text);
        if (markedFor) {
            auto* anchor = new MarkText();
            MeasureStaffTextMarkTextRel::Link(text, anchor);
            AllStaffMarkTextRel::Link(markedFor, anchor);
        }
        return text;
    }

    // The source score: measures 0 and 1 on the first system, 2 and 3 on the second.
    void Symbols() {
        for (int docStaff : {kExtractionSymbolsTestViolin, kExtractionSymbolsTestTreble})
            score->Clef(&port, At(0), docStaff, ClafKinds::kTreble);
        score->Clef(&port, At(0), kExtractionSymbolsTestBass, kBassClef);
        score->Key(&port, At(0), kExtractionSymbolsTestViolin, ClafKinds::kTreble, 2);
        score->Time(&port, At(0), kExtractionSymbolsTestViolin, 3, 4);
        // Both dynamics stand in the same measure at the same position and differ only in staff
        // and kind, so a symbol taken from the wrong staff shows up as a wrong glyph.
        score->Dynamics(&port, At(1), kExtractionSymbolsTestViolin, kViolinDynamic, 100, 6000);
        score->Dynamics(&port, At(1), kExtractionSymbolsTestTreble, kTrebleDynamic, 100, 6000);
        inStaff = score->SlurIn(At(0), kExtractionSymbolsTestViolin,
                                {{100, -600}, {300, -1500}, {600, -1500}, {900, -600}}, 10);
        // This slur joins two different entries. Extracting the violin or the piano alone leaves
        // one end without a staff, which is the case where the copy has to disappear.
        violinToTreble =
            SlurOver(Cell(0, kExtractionSymbolsTestViolin), Cell(0, kExtractionSymbolsTestTreble),
                     {Cell(0, kExtractionSymbolsTestViolin), Cell(0, kExtractionSymbolsTestTreble)});
        // The bass's mark listed before the treble's.
        trebleToBass = SlurOver(Cell(3, kExtractionSymbolsTestTreble), Cell(3, kExtractionSymbolsTestBass),
                                {Cell(3, kExtractionSymbolsTestBass), Cell(3, kExtractionSymbolsTestTreble)});
        // Starts in measure 1 and ends in measure 2, so its anchors lie on different systems. The
        // hairpin, ottava and pedal below cross the same break, while the trill stays within the
        // second system, in measures 2 and 3.
        overBreak = SlurOver(Cell(1, kExtractionSymbolsTestViolin), Cell(2, kExtractionSymbolsTestViolin),
                             {Cell(1, kExtractionSymbolsTestViolin), Cell(2, kExtractionSymbolsTestViolin)});
        hairpin = Anchor<MarkHairpin, HairpinMarkHairpinRel>(
            new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5500),
            {Cell(1, kExtractionSymbolsTestViolin), Cell(2, kExtractionSymbolsTestViolin)});
        // The results for the ottava, pedal and trill are not kept, because the tests check only
        // how many copies there are and in which cells their marks stand.
        Anchor<MarkOttava, OttavaMarkOttavaRel>(
            new Ottava(Glyph("_8vaSu_"), Ottava::kOttavaAlta, 100, -2200, 800, -2200),
            {Cell(1, kExtractionSymbolsTestTreble), Cell(2, kExtractionSymbolsTestTreble)});
        Anchor<MarkPedale, PedaleMarkPedaleRel>(
            new Pedale(200, 6500, 900, 6500),
            {Cell(1, kExtractionSymbolsTestBass), Cell(2, kExtractionSymbolsTestBass)});
        Anchor<MarkTrillo, TrilloMarkTrilloRel>(
            new Trillo(Glyph(Trillo::kSignName), Glyph(Trillo::kWaveName), 200, -4000, 500, -4000),
            {Cell(2, kExtractionSymbolsTestViolin), Cell(3, kExtractionSymbolsTestViolin)});
        TextOn(0, kExtractionSymbolsTestViolin, 100, "arco", nullptr);
        // The only marked text. It stands on the treble but is tied to the piano group, so it is
        // expected even in a part without the piano.
        TextOn(0, kExtractionSymbolsTestTreble, 500, "tutti", score->PianoGroup());
        TextOn(1, kExtractionSymbolsTestTreble, 100, "dolce", nullptr);
        // Covers measures 0 and 1 and hands the new ending back through the last argument, which
        // the next line uses at once. Only the vertical offset is then changed; the horizontal one
        // is kept.
        Endings::ApplyText(&port, At(0), At(1), "1.", &ending);
        ending->SetOffset(Point{ending->GetOffset().h, -1000});
        coda = new Coda(0, -1000, "Fine");
        // The coda and the tempo mark hang on the measure and not on a staff, so they are expected
        // in a part whichever staves are chosen.
        MeasureMeasureSymbolRel::Link(At(3), coda);
        tempo = new Time(
            Time::Values{DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeDigitFont),
                         DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeNoteFont), 72, 72,
                         1, 4, 0, 1, 1, 0, 0});
        MeasureMeasureSymbolRel::Link(At(0), tempo);
    }
    static constexpr uint8_t kBassClef = 2;

    // Extracts the chosen staves of the first system and hands the part to the check.
    void Extract(const std::vector<int>& entries, const std::function<void(Document*)>& check) {
        std::vector<MultiStaff*> chosen;
        for (int entry : entries)
            chosen.push_back(score->EntryAt(0, entry));
        // The session must exist before the passes run, since they receive only the port and not
        // the document or the chosen staves. It stays alive through the check, so Extraction() can
        // be queried there. An ASSERT that fails inside the check leaves only the lambda, and the
        // test goes on after Extract.
        ExtractionSession session(Doc(), chosen);
        RunExtractionPasses(&port);
        partPool = session.Pool();
        check(session.Extracted());
        // Cleared because the pool belongs to the session, which ends on the next line. Using
        // partPool outside a check gives null and not a stale pointer.
        partPool = nullptr;
    }
    // The pool of the part while Extract runs its check.
    NewMemoryPool* partPool = nullptr;
    // The extraction pool as a document file.
    std::vector<uint8_t> SavedPart(const std::vector<int>& entries) {
        std::vector<uint8_t> part;
        Extract(entries, [&](Document*) {
            // SaveBytes takes no document, so the part's pool is made current for this call. The
            // scope closes with the lambda, and later saves write the source again.
            CurrentPoolScope extracted(partPool);
            part = SaveBytes();
        });
        return part;
    }
    // The measure staves of the part's document staff standing for the source's, in score order.
    static std::vector<MeasureStaff*> PartCells(Document* part, DocStaff* source) {
        for (DocStaff* docStaff : CollectChildren<DocumentDocStaffRel>(part))
            if (Extraction().docStaves.FindSource(docStaff) == source)
                return CollectChildren<DocMeasureStaffRel>(docStaff);
        return {};
    }
    std::vector<MeasureStaff*> PartCells(Document* part, int docStaff) const {
        return PartCells(part, score->DocStaffAt(docStaff));
    }
    // Keeps the child order of the measure staff. The dynamic_cast also accepts classes derived
    // from Kind.
    template <class Kind> static std::vector<Kind*> Of(MeasureStaff* cell) {
        std::vector<Kind*> found;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* kind = dynamic_cast<Kind*>(symbol)) found.push_back(kind);
        return found;
    }
    // The kinds and glyphs of the symbols that stand alone on the measure staff.
    static std::vector<std::string> Standalone(MeasureStaff* cell) {
        std::vector<std::string> kinds;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
            if (dynamic_cast<StaffSpannerMark*>(symbol) || dynamic_cast<MeasureStaffText*>(symbol)) continue;
            FontSymbol* glyph = symbol->GetGlyph();
            kinds.push_back(std::string(typeid(*symbol).name()) + " " +
                            (glyph ? std::string(glyph->GetName()) : std::string()));
        }
        return kinds;
    }
    // A text with at least one mark gets the suffix " marked", so one comparison checks the
    // wording, the order and whether the mark was copied. The source's "tutti" reads as "tutti
    // marked".
    static std::vector<std::string> Words(MeasureStaff* cell) {
        std::vector<std::string> words;
        for (MeasureStaffText* text : Of<MeasureStaffText>(cell))
            words.push_back(std::string(text->GetText()) + (text->_marks.IsEmpty() ? "" : " marked"));
        return words;
    }
    // The spanners of the part's anchors of that kind, each once.
    template <class Mark, class Spanner>
    static std::vector<Spanner*> Spanners(Document* part, Spanner* (*spannerOf)(Mark*)) {
        std::vector<Spanner*> spanners;
        for (DocStaff* docStaff : CollectChildren<DocumentDocStaffRel>(part))
            for (MeasureStaff* cell : CollectChildren<DocMeasureStaffRel>(docStaff))
                for (Mark* mark : Of<Mark>(cell))
                    if (std::find(spanners.begin(), spanners.end(), spannerOf(mark)) == spanners.end())
                        spanners.push_back(spannerOf(mark));
        return spanners;
    }
    // The cells in the order of the spanner's own mark list, so an expected list checks the order
    // of the marks as well as their places.
    template <class Rel, class Spanner> static std::vector<MeasureStaff*> MarkCells(Spanner* spanner) {
        std::vector<MeasureStaff*> cells;
        for (auto* mark : Children<Rel>(spanner))
            cells.push_back(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark));
        return cells;
    }
    static std::vector<MeasureStaff*> Anchors(Slur* slur) {
        return {slur->GetAnchor0(), slur->GetAnchor1(), slur->GetAnchor2(), slur->GetAnchor3()};
    }
    // Goes up from the measure staff to its measure, so any staff of the part leads to the same
    // symbols.
    static std::vector<MeasureSymbol*> MeasureSymbols(MeasureStaff* cell) {
        return CollectChildren<MeasureMeasureSymbolRel>(DocMeasureStaffRel::GetMeasure(cell));
    }

    // Sized by the same constant as the record's flags, since SetUp copies the whole global array
    // into it.
    uint8_t savedFlags[ExtractionPref::kFlags] = {};
    // Declared before the port, which holds the surface's device context. Members are destroyed in
    // reverse order, so the score goes first, then the port, then the surface.
    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    Slur* inStaff = nullptr;
    Slur* violinToTreble = nullptr;
    Slur* trebleToBass = nullptr;
    Slur* overBreak = nullptr;
    Hairpin* hairpin = nullptr;
    Endings* ending = nullptr;
    Coda* coda = nullptr;
    Time* tempo = nullptr;
};

// Compares each chosen staff with its source, measure by measure. The staff count rules out extra
// staves, and the equal lists rule out missing, additional or reordered symbols.
TEST_F(ExtractionSymbolsTest, TheStaffSymbolsOfTheChosenStavesComeAcrossAndNoOthers) {
    struct Case {
        std::vector<int> entries;
        std::vector<int> docStaves;
    };
    for (const Case& c : {Case{{0}, {kExtractionSymbolsTestViolin}},
                          Case{{1}, {kExtractionSymbolsTestTreble, kExtractionSymbolsTestBass}}})
        Extract(c.entries, [&](Document* part) {
            EXPECT_EQ(CollectChildren<DocumentDocStaffRel>(part).size(), c.docStaves.size());
            for (int docStaff : c.docStaves) {
                const std::vector<MeasureStaff*> cells = PartCells(part, docStaff);
                // Stops the check before cells[n] could read past the end if the staff was not
                // found or is too short.
                ASSERT_EQ(cells.size(), 2u * kExtractionSymbolsTestPerSystem);
                for (int n = 0; n < 2 * kExtractionSymbolsTestPerSystem; ++n)
                    EXPECT_EQ(Standalone(cells[n]), Standalone(Cell(n, docStaff))) << docStaff << " " << n;
            }
        });
    // The violin's part has the violin's forte, not the treble's piano.
    Extract({0}, [&](Document* part) {
        const std::vector<Dinamiche*> dynamics =
            Of<Dinamiche>(PartCells(part, kExtractionSymbolsTestViolin)[1]);
        ASSERT_EQ(dynamics.size(), 1u);
        EXPECT_EQ(dynamics[0]->GetGlyph()->GetName(),
                  Of<Dinamiche>(Cell(1, kExtractionSymbolsTestViolin))[0]->GetGlyph()->GetName());
        // Guards the comparison above: if both source dynamics had the same glyph, the equality
        // would hold even for a symbol from the wrong staff.
        EXPECT_NE(dynamics[0]->GetGlyph()->GetName(),
                  Of<Dinamiche>(Cell(1, kExtractionSymbolsTestTreble))[0]->GetGlyph()->GetName());
    });
}

// With both entries chosen no spanner loses a staff, so each kind must give exactly one copy. Its
// two marks must lie in the cells matching the source, which shows that the halves on both sides
// of the break were joined to one object and not copied twice.
TEST_F(ExtractionSymbolsTest, EachSpannerIsOneCopyWithAnAnchorInEveryMeasureOfTheStaff) {
    Extract({0, 1}, [&](Document* part) {
        const std::vector<MeasureStaff*> violin = PartCells(part, kExtractionSymbolsTestViolin);
        const std::vector<MeasureStaff*> treble = PartCells(part, kExtractionSymbolsTestTreble);
        const std::vector<MeasureStaff*> bass = PartCells(part, kExtractionSymbolsTestBass);
        const auto hairpins = Spanners<MarkHairpin>(part, &HairpinMarkHairpinRel::GetHairpin);
        ASSERT_EQ(hairpins.size(), 1u);
        EXPECT_EQ(MarkCells<HairpinMarkHairpinRel>(hairpins[0]), (std::vector{violin[1], violin[2]}));
        EXPECT_EQ(hairpins[0]->GetKind(), hairpin->GetKind());
        const auto ottavas = Spanners<MarkOttava>(part, &OttavaMarkOttavaRel::GetOttava);
        ASSERT_EQ(ottavas.size(), 1u);
        EXPECT_EQ(MarkCells<OttavaMarkOttavaRel>(ottavas[0]), (std::vector{treble[1], treble[2]}));
        const auto pedals = Spanners<MarkPedale>(part, &PedaleMarkPedaleRel::GetPedale);
        ASSERT_EQ(pedals.size(), 1u);
        EXPECT_EQ(MarkCells<PedaleMarkPedaleRel>(pedals[0]), (std::vector{bass[1], bass[2]}));
        const auto trills = Spanners<MarkTrillo>(part, &TrilloMarkTrilloRel::GetTrillo);
        ASSERT_EQ(trills.size(), 1u);
        EXPECT_EQ(MarkCells<TrilloMarkTrilloRel>(trills[0]), (std::vector{violin[2], violin[3]}));
    });
}

// Checks the anchors of the four points and the marks separately, because a copy could have its
// marks in the right cells and still point to wrong measure staves.
TEST_F(ExtractionSymbolsTest, ASlurKeepsItsFourAnchorsOnlyWhenAllItsStavesAreExtracted) {
    // The violin alone: the slur within its first measure and the one over
    // the system break; the slur down to the treble is gone with its mark.
    Extract({0}, [&](Document* part) {
        const std::vector<MeasureStaff*> violin = PartCells(part, kExtractionSymbolsTestViolin);
        const auto slurs = Spanners<MarkSlur>(part, &SlurMarkSlurRel::GetSlur);
        ASSERT_EQ(slurs.size(), 2u);
        // The order follows the walk in Spanners: the slur in measure 0 is met first, the one
        // starting in measure 1 second.
        EXPECT_EQ(Anchors(slurs[0]), (std::vector{violin[0], violin[0], violin[0], violin[0]}));
        EXPECT_EQ(MarkCells<SlurMarkSlurRel>(slurs[0]), (std::vector{violin[0]}));
        EXPECT_EQ(slurs[0]->GetOffset1().v, inStaff->GetOffset1().v);
        EXPECT_EQ(Anchors(slurs[1]), (std::vector{violin[1], violin[1], violin[2], violin[2]}));
        EXPECT_EQ(MarkCells<SlurMarkSlurRel>(slurs[1]), (std::vector{violin[1], violin[2]}));
        // The source has two slur marks in this cell, one for the slur within the staff and one
        // for the slur to the treble. Only the first may remain.
        EXPECT_EQ(Of<MarkSlur>(violin[0]).size(), 1u);
        // No pair of the buffer keeps the deleted slur.
        int pairs = 0;
        Extraction().slurs.ForEach([&](BufferElem*) { ++pairs; });
        EXPECT_EQ(pairs, 2);
    });
    // The piano: the slur from treble to bass keeps each end on its own
    // staff, although the source lists the bass's mark first.
    Extract({1}, [&](Document* part) {
        const auto slurs = Spanners<MarkSlur>(part, &SlurMarkSlurRel::GetSlur);
        ASSERT_EQ(slurs.size(), 1u);
        MeasureStaff* treble = PartCells(part, kExtractionSymbolsTestTreble)[3];
        MeasureStaff* bass = PartCells(part, kExtractionSymbolsTestBass)[3];
        // Points 0 and 1 belong to the treble and 2 and 3 to the bass. Had the anchors been taken
        // from the order of the marks, which is bass first, the two pairs would be swapped. The
        // slur from the violin is absent because its first two anchors have no staff here.
        EXPECT_EQ(Anchors(slurs[0]), (std::vector{treble, treble, bass, bass}));
    });
}

TEST_F(ExtractionSymbolsTest, WithTheSlurFlagOffNoSlurComes) {
    auto* record = DocumentPreferencesRel::Get<ExtractionPref>(Doc());
    // Writes the flag byte straight into the stored record; Apply then puts the record into
    // effect. It has to happen before Extract, and TearDown restores the global flags.
    reinterpret_cast<uint8_t*>(record)[kExtractionFlagsOffset + ExtractionPref::kSlurFlag] = 0;
    record->Apply();
    Extract({0}, [&](Document* part) {
        EXPECT_TRUE(Spanners<MarkSlur>(part, &SlurMarkSlurRel::GetSlur).empty());
        EXPECT_TRUE(Extraction().slurs.IsEmpty());
        // The hairpin still comes across, so the flag switches off slurs alone and not every
        // spanner.
        EXPECT_EQ(Spanners<MarkHairpin>(part, &HairpinMarkHairpinRel::GetHairpin).size(), 1u);
    });
}

TEST_F(ExtractionSymbolsTest, TextsFollowTheirStaffOrComeOntoTheTopStaffWhenMarked) {
    using Texts = std::vector<std::string>;
    // The violin's part: its own text, and the treble's marked one on top; the
    // treble's unmarked text stays out.
    Extract({0}, [&](Document* part) {
        const std::vector<MeasureStaff*> violin = PartCells(part, kExtractionSymbolsTestViolin);
        // "arco" stands at 100 and "tutti" at 500, and the expected list has them in that order.
        // The text moved from the treble keeps its mark.
        EXPECT_EQ(Words(violin[0]), (Texts{"arco", "tutti marked"}));
        EXPECT_EQ(Words(violin[1]), Texts{});
    });
    // The piano's part: the treble's texts on the treble; the violin's unmarked one stays out.
    Extract({1}, [&](Document* part) {
        const std::vector<MeasureStaff*> treble = PartCells(part, kExtractionSymbolsTestTreble);
        // Here the marked text's own staff is part of the extraction, so it must appear once, not
        // a second time as a text brought to the top staff.
        EXPECT_EQ(Words(treble[0]), (Texts{"tutti marked"}));
        EXPECT_EQ(Words(treble[1]), (Texts{"dolce"}));
        EXPECT_EQ(Words(PartCells(part, kExtractionSymbolsTestBass)[0]), Texts{});
    });
}

TEST_F(ExtractionSymbolsTest, EndingsCodasAndTempoMarksStandInTheSameMeasures) {
    Extract({1}, [&](Document* part) {
        const std::vector<MeasureStaff*> cells = PartCells(part, kExtractionSymbolsTestTreble);
        // A set of pointers, so the marks in measures 0 and 1 collapse to one entry only if they
        // share the same ending. Two separate copies would make the size 2.
        std::set<Endings*> endings;
        for (int n = 0; n < 2 * kExtractionSymbolsTestPerSystem; ++n) {
            const std::vector<MeasureSymbol*> symbols = MeasureSymbols(cells[n]);
            int marks = 0;
            for (MeasureSymbol* symbol : symbols)
                if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) {
                    ++marks;
                    endings.insert(EndingsMarkEndingsRel::GetEndings(mark));
                }
            EXPECT_EQ(marks, n < 2 ? 1 : 0) << n;
            int codas = 0;
            for (MeasureSymbol* symbol : symbols)
                if (auto* copy = dynamic_cast<Coda*>(symbol)) {
                    ++codas;
                    EXPECT_EQ(copy->GetText(), coda->GetText());
                }
            EXPECT_EQ(codas, n == 3 ? 1 : 0) << n;
            int tempos = 0;
            for (MeasureSymbol* symbol : symbols)
                if (auto* copy = dynamic_cast<Time*>(symbol)) {
                    ++tempos;
                    EXPECT_EQ(copy->GetTempo(), tempo->GetTempo());
                    // Attached to the part's timeline: it plays there.
                    EXPECT_NE(copy->GetTempoElement(), nullptr);
                }
            EXPECT_EQ(tempos, n == 0 ? 1 : 0) << n;
        }
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_EQ((*endings.begin())->GetTextView(), ending->GetTextView());
    });
}

TEST_F(ExtractionSymbolsTest, ThePartSavesAndLoadsBackAndTheSourceStaysAsItWas) {
    // Taken before the extraction and compared after it, so any change the passes leave in the
    // source document shows as a difference in bytes.
    const std::vector<uint8_t> before = SaveBytes();
    const std::vector<uint8_t> part = SavedPart({0, 1});
    EXPECT_EQ(SaveBytes(), before);
    // Must come after the comparison with the source, because loading replaces the document that
    // SaveBytes writes. Saving the loaded part again has to give the same bytes, so nothing is
    // lost or changed on the way through the file.
    ASSERT_EQ(LoadBytes(part), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), part);
}

TEST_F(ExtractionSymbolsTest, AnExtractedPartWithItsSymbolsIsKeptAsAnArtifact) {
    ASSERT_EQ(LoadBytes(SavedPart({0})), LoadResult::Loaded);
    // The loaded part is reached through the pool, since Doc() still returns the document the
    // builder made. Its preferences are applied anew before anything is drawn.
    auto* part = static_cast<Document*>(Pool().RootDocument());
    ApplyAllPreferences(part);
    Page* page = CollectChildren<DocumentPageRel>(part).at(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    // DrawPage takes no arguments and works from this context, so port, document, page and sheet
    // have to be set first. The surface is cleared just before drawing, so the ink found later
    // comes from this page.
    SetDrawContext(&port, part, page, &sheet);
    surface.Clear();
    DrawPage();
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/extracted-part-symbols.png"));
    // Every clef, key and time signature, note, rest and attribute of the part shows where it is laid out.
    for (const std::vector<NamedObject>& objects :
         {GlyphStaffSymbolsOf(page), VoiceSymbolsOf(page), AttributesOf(page)})
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, objects), std::vector<std::string>{});
}

} // namespace
