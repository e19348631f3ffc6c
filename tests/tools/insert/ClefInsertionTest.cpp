// The clef palette reached by a click through the dispatcher: a clef clicked
// on the staff's opening clef changes it, a clef clicked in a measure makes a
// clef change there, and the music after it keeps its pitches; each click is
// one step that Undo takes back to the very bytes, with the glyphs' holders
// counted as before.
#include "tools/insert/ClefInsertion.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "edit/notes/ClefChange.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "support/StoreFixture.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Palette items and clef kinds are numbered separately and agree only in part: treble and bass are
// 1 and 2 in both, but items 6 and 7 both give kind 8.
constexpr int16_t kTrebleItem = 1;
constexpr int16_t kBassItem = 2;
constexpr int16_t kAltoItems[] = {6, 7};
constexpr uint8_t kTreble = 1;
constexpr uint8_t kBass = 2;
constexpr uint8_t kAlto = 8;
constexpr int kViolin = 0;
constexpr int kBassStaff = 2;

class ClefInsertionTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        ToolbarState::Install({[] { return int32_t(ToolbarState::kInsertMode); }, [] { return int16_t(1); },
                               [] { return true; }});
        ResetPaletteToolState();
        // Old entries go before the dispatcher is created, because creating it installs the click
        // operations that these tests rely on.
        ClickEntries::Reset();
        ClickDispatcher::Create();
        SetPaletteToolKind(kToolClefs);
        // Line-start clefs of both systems: treble for the violin and the
        // piano's upper staff, bass for its lower staff; a key of one sharp
        // on the violin staff.
        GraphicPort* port = window->GetPort();
        // Both systems get line-start clefs and a key, so that a change made in the first line can
        // be followed into the second.
        for (int system : {0, 1}) {
            Measure* start = score->MeasuresOf(system).at(0);
            for (int docStaff = 0; docStaff < ScoreBuilder::kStaffCount; ++docStaff)
                score->Clef(port, start, docStaff, docStaff == kBassStaff ? kBass : kTreble);
            score->Key(port, start, kViolin, kTreble, 1);
        }
        window->Redraw();
        // The history is emptied so that one Undo in a test takes back that test's click and
        // nothing of the preparation.
        window->ClearUndo();
    }
    void TearDown() override {
        // The dispatcher goes before the entries and the toolbar functions, in the reverse of the
        // order in which SetUp put them in place.
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        ToolbarState::Install({});
        ResetPaletteToolState();
        ClickWindowTest::TearDown();
    }

    Document* Doc() const { return score->GetDocument(); }
    GraphicPort* Port() const { return window->GetPort(); }
    Measure* At(int system, int measure) const { return score->MeasuresOf(system).at(measure); }
    MeasureStaff* Cell(int system, int measure, int docStaff) const {
        return score->MeasureStaffAt(At(system, measure), docStaff);
    }
    // The first symbol that the cast accepts is returned, in the cell's own order, or null if
    // there is none.
    template <class Kind> Kind* First(MeasureStaff* cell) const {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* found = dynamic_cast<Kind*>(symbol)) return found;
        return nullptr;
    }
    // A snapshot of how often each glyph of the document is used, by name. A glyph that the
    // document does not hold has no entry, so at() throws for it, while [] on the returned map
    // gives 0.
    std::map<std::string, int32_t> Counts() const {
        std::map<std::string, int32_t> counts;
        for (FontSymbol* s = DocumentFontSymbolRel::First(Doc()); s;
             s = DocumentFontSymbolRel::Next(Doc(), s))
            counts[std::string(s->GetName())] = s->GetRefCount();
        return counts;
    }
    // A fresh cursor's Next gives the first stem, so only that stem's notes are collected.
    static std::vector<Note*> NotesOf(ChordSymbol* chordSymbol) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(Children<ChordSymbolStemRel>(chordSymbol).Next()))
            notes.push_back(static_cast<Note*>(note));
        return notes;
    }

    // The page point at the position (thousandths of the usable width) of the
    // measure, on the middle line of the document staff.
    Point PagePoint(int system, int measure, double position, int docStaff) {
        Measure* m = At(system, measure);
        System* s = score->SystemAt(0, system);
        Staff* staff = score->StaffAt(system, docStaff);
        const int32_t header = MeasureHeaderWidth(Port(), m, staff->GetLineSpace());
        const double usable = m->GetWidth() - header;
        // The position is measured after the measure's header. With a header of 200 and a usable
        // width of 4000, position 500 lies 2200 from the measure's left edge, while -20 gives -79
        // after the rounding and so falls inside the header.
        const int32_t x = m->GetLeft() - s->GetLeft() + header + int32_t(usable * position / 1000.0 + 0.5);
        return Point{window->GetPage()->GetLeftMargin() + x, s->GetTop() + staff->GetTop() + 200};
    }
    // A page point on the clef by the clef palette's own hit test.
    Point PointOn(int system, Claf* clef) {
        // The clef's area is not computed but searched for: the hit test is asked every 10 units,
        // row by row from 400 above the system's top, until it names this clef. The search runs in
        // system coordinates and the answer is turned into a page point.
        System* s = score->SystemAt(0, system);
        SystemCrd crd(Doc(), window->GetPage(), s);
        for (int32_t y = -400; y < 2000; y += 10)
            for (int32_t x = 0; x < ScoreBuilder::kSystemWidth; x += 10) {
                ClafCrd found;
                if (FindClefAt(Port(), crd, found, x, y) == clef)
                    return Point{window->GetPage()->GetLeftMargin() + x, s->GetTop() + y};
            }
        // A zero point means that the clef was not hit anywhere. Callers that depend on the clef
        // check that h is not zero before they click.
        return Point{0, 0};
    }
    void ClickWith(int16_t item, Point at) {
        SetPaletteToolItem(item);
        ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, Port());
    }
    // The key is read from the first measure of the line on the violin staff; without a key or
    // glyph the name is empty.
    std::string KeyName(int system) const {
        ClafSignature* key = First<ClafSignature>(Cell(system, 0, kViolin));
        return key && key->GetGlyph() ? std::string(key->GetGlyph()->GetName()) : std::string();
    }
};

} // namespace

TEST_F(ClefInsertionTest, EveryDescriptorOfThePaletteNamesItsClef) {
    // The y column is the vertical offset that goes with each clef. Two descriptors,
    // "_ChiaveDoCont_" and "_ChiaveDoCont1_", share kind 8 and one glyph, which is why two palette
    // buttons can give the same clef.
    const struct {
        const char* descriptor;
        uint8_t kind;
        const char* glyph;
        int32_t y;
    } rows[] = {
        {"_ChiaveSol_", 1, "ChiaveSol", -100},        {"_ChiaveFa_", 2, "ChiaveFa", -300},
        {"_ChiaveSolSu_", 3, "ChiaveSolSu", -100},    {"_ChiaveSolGiu_", 4, "ChiaveSolGiu", -100},
        {"_ChiaveFaGiu_", 5, "ChiaveFaGiu", -300},    {"_ChiaveDoBar_", 6, "ChiaveDoBar", -400},
        {"_ChiaveDoTen_", 7, "ChiaveDoTen", -300},    {"_ChiaveDoCont_", 8, "ChiaveDoCont", -200},
        {"_ChiaveDoCont1_", 8, "ChiaveDoCont", -200}, {"_ChiaveDoMezzSop_", 9, "ChiaveDoMezzSop", -100},
        {"_ChiaveDoSop_", 10, "ChiaveDoSop", 0},      {"_ChiaveScatola_", 11, "ChiaveScatola", -200},
        {"_ChiaveLinee_", 12, "ChiaveLinee", -300},   {"_ChiaveRastrello_", 13, "ChiaveRastrello", -300},
    };
    for (const auto& row : rows) {
        std::string glyph;
        uint8_t kind = 0;
        int32_t y = 0;
        ClefInsertion::ClefFromDescriptor(row.descriptor, glyph, kind, y);
        EXPECT_EQ(kind, row.kind) << row.descriptor;
        EXPECT_EQ(glyph, row.glyph) << row.descriptor;
        EXPECT_EQ(y, row.y) << row.descriptor;
    }
    // A kind of 0 means an unknown name, so this checks that the descriptor of each of the 14
    // palette items is one that the clef table knows.
    for (int16_t item = 1; item <= 14; ++item)
        EXPECT_NE(ClafKinds::KindOfPaletteName(ClickDispatcher::Descriptor(kToolClefs, item).c_str()), 0)
            << item;
    std::string glyph;
    uint8_t kind = 0;
    int32_t y = 0;
    EXPECT_DEATH(ClefInsertion::ClefFromDescriptor("_Quarto_", glyph, kind, y),
                 AssertionText("0", "ClafInsertion", 58));
}

TEST_F(ClefInsertionTest, ABassClefOnTheOpeningClefMovesTheWholeStaffAndRenamesItsKeys) {
    StaticClaf* opening = First<StaticClaf>(Cell(0, 0, kViolin));
    StaticClaf* secondLine = First<StaticClaf>(Cell(1, 0, kViolin));
    const Point on = PointOn(0, opening);
    ASSERT_NE(on.h, 0);
    Point before;
    // The horizontal place is kept by the change and only the vertical one follows the new clef,
    // so the old offset is needed for comparison.
    opening->GetOffset(before);
    const std::vector<Note*> notes = {NotesOf(violinChord).at(0), NotesOf(violinChord).at(1),
                                      NotesOf(voice2Chord).at(0)};
    // Pitches and steps are taken before the click, since the change must move the notes on the
    // staff while they go on sounding the same.
    std::vector<int32_t> pitches;
    std::vector<int16_t> steps;
    for (Note* note : notes) {
        pitches.push_back(SoundingPitch(Port(), note));
        steps.push_back(note->GetStep());
    }
    const int32_t restY = violinRest->GetOffset().v;
    Note* treble = NotesOf(trebleChord).at(0);
    const int16_t trebleStep = treble->GetStep();
    const std::map<std::string, int32_t> counts = Counts();
    const std::vector<uint8_t> bytes = SaveBytes();

    ClickWith(kBassItem, on);
    EXPECT_EQ(std::string(opening->GetGlyph()->GetName()), "ChiaveFa");
    EXPECT_EQ(opening->GetKind(), kBass);
    Point after;
    opening->GetOffset(after);
    EXPECT_EQ(after.h, before.h);
    EXPECT_EQ(after.v, -300);
    // Every note of every voice, voice 2 of the second measure included.
    for (size_t i = 0; i < notes.size(); ++i) {
        // From treble to bass the same pitch is written 12 steps higher: a note at step 4 goes to
        // step 16.
        EXPECT_EQ(notes[i]->GetStep(), steps[i] + 12) << i;
        EXPECT_EQ(SoundingPitch(Port(), notes[i]), pitches[i]) << i;
    }
    // A rest has no step, so it is moved by its offset: 500 for each step, 6000 upwards in all.
    EXPECT_EQ(violinRest->GetOffset().v, restY - 12 * 500);
    EXPECT_EQ(treble->GetStep(), trebleStep) << "another staff";
    // The clef at the start of the second line was not clicked, but it repeats the clef in force
    // and must follow it.
    EXPECT_EQ(secondLine->GetKind(), kBass);
    // The digit in the key's name follows the clef kind, so "cs1%D" turns into "cs2%D" on both
    // lines.
    EXPECT_EQ(KeyName(0), "cs2%D");
    EXPECT_EQ(KeyName(1), "cs2%D");
    // Two references move from treble to bass, one for the opening clef of each line.
    EXPECT_EQ(Counts()["ChiaveFa"], counts.at("ChiaveFa") + 2);
    EXPECT_EQ(Counts()["ChiaveSol"], counts.at("ChiaveSol") - 2);
    // The old key glyph has lost its last user and must be gone from the document, not stay with a
    // count of 0.
    EXPECT_EQ(Counts().count("cs1%D"), 0u);

    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), bytes);
    EXPECT_EQ(Counts(), counts);
}

TEST_F(ClefInsertionTest, ATrebleClefInABassMeasureMakesAClefChangeThere) {
    ChordSpec spec;
    spec.docStaff = kBassStaff;
    spec.steps = {5};
    spec.x = 250;
    // The click will fall at 500, so the notes at 250 and 800 lie on either side of it. The third
    // note is in the second line, to show that the change reaches past the end of the system.
    Note* before = NotesOf(score->Chord(Port(), At(0, 0), spec)).at(0);
    spec.x = 800;
    Note* after = NotesOf(score->Chord(Port(), At(0, 0), spec)).at(0);
    Note* nextLine = NotesOf(score->Chord(Port(), At(1, 1), spec)).at(0);
    window->Redraw();
    window->ClearUndo();
    // Only the notes behind the click are recorded, since only they are rewritten; the one before
    // it is checked by its step.
    const int32_t pitches[] = {SoundingPitch(Port(), after), SoundingPitch(Port(), nextLine)};
    const std::map<std::string, int32_t> counts = Counts();
    const std::vector<uint8_t> bytes = SaveBytes();

    ClickWith(kTrebleItem, PagePoint(0, 0, 500, kBassStaff));
    auto* change = First<MovingClaf>(Cell(0, 0, kBassStaff));
    ASSERT_NE(change, nullptr);
    Point at;
    change->GetOffset(at);
    // The position went through whole page units and back, so a small rounding difference is
    // allowed.
    EXPECT_NEAR(at.h, 500, 2);
    EXPECT_EQ(at.v, -100);
    EXPECT_EQ(change->GetScale(), 80);
    EXPECT_EQ(std::string(change->GetGlyph()->GetName()), "ChiaveSol");
    EXPECT_EQ(before->GetStep(), 5);
    // This is the opposite move to the bass clef's: the pitch stays, so step 5 becomes -7.
    EXPECT_EQ(after->GetStep(), 5 - 12);
    EXPECT_EQ(nextLine->GetStep(), 5 - 12);
    EXPECT_EQ(SoundingPitch(Port(), after), pitches[0]);
    EXPECT_EQ(SoundingPitch(Port(), nextLine), pitches[1]);
    EXPECT_EQ(First<StaticClaf>(Cell(1, 0, kBassStaff))->GetKind(), kTreble);
    // The treble glyph gains the clef change and the second line's opening clef. The bass glyph
    // loses only the latter, because the first line still opens in bass.
    EXPECT_EQ(Counts()["ChiaveSol"], counts.at("ChiaveSol") + 2);
    EXPECT_EQ(Counts()["ChiaveFa"], counts.at("ChiaveFa") - 1);

    // The same clef again on the clef change: nothing moves, nothing leaks,
    // no byte changes, and Undo still takes back the clef change.
    const std::map<std::string, int32_t> withChange = Counts();
    const std::vector<uint8_t> changed = SaveBytes();
    ClickWith(kTrebleItem, PointOn(0, change));
    EXPECT_EQ(after->GetStep(), 5 - 12);
    EXPECT_EQ(Counts(), withChange);
    EXPECT_EQ(SaveBytes(), changed);
    // The repeated click must not have added a step of its own, or this one Undo would not reach
    // the bytes from before the clef change.
    window->Undo();
    EXPECT_EQ(SaveBytes(), bytes);
}

TEST_F(ClefInsertionTest, ClicksThatChangeNothing) {
    const std::vector<uint8_t> bytes = SaveBytes();
    // The line-start clef of the second line.
    const Point secondLine = PointOn(1, First<StaticClaf>(Cell(1, 0, kViolin)));
    ASSERT_NE(secondLine.h, 0);
    // This clef only repeats the one in force at the start of a later line. Unlike the staff's
    // opening clef it does not take the new kind.
    ClickWith(kBassItem, secondLine);
    EXPECT_EQ(SaveBytes(), bytes);
    // The header of a measure: left of its usable width.
    ClickWith(kBassItem, PagePoint(0, 1, -20, kViolin));
    EXPECT_EQ(SaveBytes(), bytes);
    EXPECT_EQ(First<MovingClaf>(Cell(0, 1, kViolin)), nullptr);

    // Just right of the header: a clef change at 1 or more.
    ClickWith(kBassItem, PagePoint(0, 1, 3, kViolin));
    auto* change = First<MovingClaf>(Cell(0, 1, kViolin));
    ASSERT_NE(change, nullptr);
    // Position 3 is so close to the header that rounding could bring it to 0 or below; the place
    // that is stored must still be at least 1.
    EXPECT_GE(ClefPlace(change), 1);
}

TEST_F(ClefInsertionTest, BothAltoButtonsGiveTheSameClef) {
    std::vector<std::vector<uint8_t>> results;
    for (int16_t item : kAltoItems) {
        // Each round ends with Undo and a check of the bytes, so both buttons start from the same
        // score and their results can be compared byte for byte.
        const std::vector<uint8_t> bytes = SaveBytes();
        ClickWith(item, PagePoint(0, 1, 500, kViolin));
        auto* change = First<MovingClaf>(Cell(0, 1, kViolin));
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->GetKind(), kAlto);
        EXPECT_EQ(std::string(change->GetGlyph()->GetName()), "ChiaveDoCont");
        results.push_back(SaveBytes());
        window->Undo();
        EXPECT_EQ(SaveBytes(), bytes);
    }
    EXPECT_EQ(results.at(0), results.at(1));
}
