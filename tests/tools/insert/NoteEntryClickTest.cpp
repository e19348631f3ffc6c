// Notes, rests and dots entered by clicks through the dispatcher with the
// operations it installs at start-up: each click one edit step that Undo takes
// back to the very bytes before it; a click that the meter refuses changes
// nothing and leaves nothing to undo.
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int16_t kQuarterItem = 7;
constexpr int16_t kEighthItem = 9;
constexpr int16_t kQuarterRestItem = 8;
constexpr int16_t kWholeRestItem = 4;
constexpr int16_t kOneDotItem = 20;
constexpr int16_t kThreeDotsItem = 22;

class NoteEntryClickTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        // The note, grace and voice preference records of a new document.
        score->AllPreferences(window->GetPort());
        ToolbarState::Install({[] { return int32_t(ToolbarState::kInsertMode); }, [] { return int16_t(1); },
                               [] { return true; }});
        ResetPaletteToolState();
        ClickEntries::Reset();
        ClickDispatcher::Create();
        SetPaletteToolKind(kToolNotes);
        system = score->SystemAt(0, 0);
        staff = score->StaffAt(0, 0);
        second = score->MeasuresOf(0).at(1);
    }
    void TearDown() override {
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        ToolbarState::Install({});
        ResetPaletteToolState();
        ClickWindowTest::TearDown();
    }

    // The page point of a staff step at xm page units from the measure's left edge.
    Point At(Measure* measure, int32_t xm, int16_t step, Staff* on = nullptr) const {
        const Staff* target = on ? on : staff;
        const int32_t x = score->PageAt(0)->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + xm;
        const int32_t y = system->GetTop() + target->GetBottom() - (step - 1) * ScoreBuilder::kLineSpace / 2;
        return Point{x, y};
    }
    void Click(int16_t item, Point at) {
        SetPaletteToolItem(item);
        ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, window->GetPort());
    }
    Voice* VoiceOf(Measure* measure) const { return score->VoiceAt(measure, 0); }
    std::vector<VoiceSymbol*> Symbols(Measure* measure) const {
        std::vector<VoiceSymbol*> symbols;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(VoiceOf(measure)))
            symbols.push_back(symbol);
        return symbols;
    }
    static Stem* StemOf(VoiceSymbol* symbol) {
        auto* chord = dynamic_cast<Chords*>(symbol);
        return chord ? Children<ChordSymbolStemRel>(ChordSymbolChordRel::GetChordSymbol(chord)).Next()
                     : nullptr;
    }
    static std::vector<Note*> NotesOf(Stem* stem) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    static Dot* DotOf(VoiceSymbol* symbol) {
        Dot* dot = nullptr;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* each = dynamic_cast<Dot*>(attribute)) dot = each;
        return dot;
    }
    static std::string FlagOf(Stem* stem) {
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* flag = dynamic_cast<Flag*>(attribute)) return std::string(flag->GetGlyph()->GetName());
        return "";
    }
    int32_t Middle() const { return second->GetWidth() / 2; }
    void SetVoiceOneStemsUp(bool up) {
        auto* voices = DocumentPreferencesRel::Get<VoicePref>(score->GetDocument());
        uint8_t flags[VoicePref::kVoices];
        voices->GetStemFlags(flags);
        flags[0] = up ? 1 : 0;
        voices->SetStemFlags(flags);
    }
    // A refused click left the bytes as they were, and Undo brings nothing back.
    void ExpectNothingToUndo(const std::vector<uint8_t>& before) {
        EXPECT_EQ(SaveBytes(), before);
        if (window->CanUndo()) window->Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
    // A page point on the first head of the chord symbol.
    Point OnHead(ChordSymbol* chordSymbol) {
        GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        head.SetGenericNote(NotesOf(Children<ChordSymbolStemRel>(chordSymbol).Next()).at(0));
        head.SetSystem(system);
        return Point{MiddleOf(chordSymbol).h, NoteHeadY(head)};
    }

    System* system = nullptr;
    Staff* staff = nullptr;
    Measure* second = nullptr;
};

} // namespace

TEST_F(NoteEntryClickTest, EachValueMakesItsChordOnTheClickedStepAndUndoGivesTheBytesBack) {
    struct Case {
        int16_t item;
        const char* descriptor;
        int16_t step;
        bool made; // a double whole overfills a 4/4 measure
        const char* flag;
        uint8_t direction; // voice 1's own: down, stemless for a whole note
    };
    const Case cases[] = {
        {1, "_DoppioIntero_", 4, false, "", 0},
        {3, "_Intero_", 4, true, "", Stem::kDownHidden},
        {5, "_Meta_", 8, true, "", Stem::kDown},
        {7, "_Quarto_", 3, true, "", Stem::kDown},
        {9, "_Ottavo_", 3, true, "8\241down", Stem::kDown}, // \241 is the flag names' 0xA1
        {11, "_Sedicesimo_", 9, true, "16\xA1", Stem::kDown},
        {17, "_Centoventottesimo_", 6, true, "128\xA1", Stem::kDown},
    };
    // Voice 2 holds a chord in this measure, so voice 1 takes its own stem
    // direction, set down here whatever the step.
    SetVoiceOneStemsUp(false);
    const std::vector<uint8_t> before = SaveBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        window->ClearUndo();
        Click(c.item, At(second, Middle(), c.step));
        const std::vector<VoiceSymbol*> symbols = Symbols(second);
        if (!c.made) {
            EXPECT_TRUE(symbols.empty());
            ExpectNothingToUndo(before);
            continue;
        }
        ASSERT_EQ(symbols.size(), 1u);
        Stem* stem = StemOf(symbols[0]);
        ASSERT_NE(stem, nullptr);
        const uint8_t value = ValueCodeFromDescriptor(c.descriptor);
        EXPECT_EQ(ChordSymbolStemRel::GetChordSymbol(stem)->GetValue(), value);
        EXPECT_EQ(stem->GetDirection(), c.direction);
        const std::vector<Note*> notes = NotesOf(stem);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]->GetStep(), c.step);
        EXPECT_EQ(std::string(notes[0]->GetHead()->GetName()), HeadNameFromDescriptor(c.descriptor));
        EXPECT_EQ(notes[0]->GetSide(), stem->IsUp() ? 1 : 0);
        const std::string flag = FlagOf(stem);
        if (*c.flag == '\0')
            EXPECT_EQ(flag, "");
        else
            EXPECT_EQ(flag.rfind(c.flag, 0), 0u) << flag;
        // The note sounds: its NoteOn and NoteOff.
        int events = 0;
        for (SoundEvent* event : Children<GenericNoteSoundEventRel>(notes[0]))
            events += event != nullptr;
        EXPECT_EQ(events, 2);
        ASSERT_TRUE(window->CanUndo());
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
        window->Redo();
        EXPECT_EQ(Symbols(second).size(), 1u);
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(NoteEntryClickTest, AVoiceAloneOnItsStaffTakesItsStemDirectionFromTheStep) {
    // Measure 1 holds voice 1 only: with one-voice staves exempt (a new
    // document's choice), the step decides, whatever voice 1's own direction.
    SetVoiceOneStemsUp(false);
    Measure* first = score->MeasuresOf(0).at(0);
    const struct {
        int32_t x;
        int16_t step;
        uint8_t direction;
    } cases[] = {{first->GetWidth() - 300, 5, Stem::kUp}, {first->GetWidth() - 150, 6, Stem::kDown}};
    for (const auto& c : cases) {
        Click(kQuarterItem, At(first, c.x, c.step));
        Stem* made = nullptr;
        for (VoiceSymbol* symbol : Symbols(first))
            if (Stem* stem = StemOf(symbol); stem && NotesOf(stem).at(0)->GetStep() == c.step) made = stem;
        ASSERT_NE(made, nullptr) << c.step;
        EXPECT_EQ(made->GetDirection(), c.direction) << c.step;
    }
}

TEST_F(NoteEntryClickTest, NewChordsAreRespacedInTimeOrderAndASecondHeadOnTheStemJoinsTheChord) {
    Click(kQuarterItem, At(second, Middle() + 300, 6));
    Click(kQuarterItem, At(second, 5, 8)); // before the first chord's new place
    std::vector<VoiceSymbol*> symbols = Symbols(second);
    ASSERT_EQ(symbols.size(), 2u);
    // The chord clicked further left comes first; the respacing puts the two
    // a quarter's share apart.
    EXPECT_EQ(NotesOf(StemOf(symbols[0]))[0]->GetStep(), 8);
    EXPECT_EQ(NotesOf(StemOf(symbols[1]))[0]->GetStep(), 6);
    EXPECT_EQ(StemOf(symbols[1])->GetPlacement().x - StemOf(symbols[0])->GetPlacement().x,
              VoiceSymbolWidth(symbols[0]));

    // On the first chord's stem: a head a third above joins it.
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(StemOf(symbols[0]));
    const int32_t stemX = MiddleOf(chordSymbol).h;
    ASSERT_NE(stemX, 0);
    const int32_t above = At(second, 0, 10).v;
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    Click(kQuarterItem, Point{stemX, above});
    EXPECT_EQ(Symbols(second).size(), 2u);
    std::vector<Note*> notes = NotesOf(StemOf(symbols[0]));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetStep(), 10);
    EXPECT_EQ(notes[1]->GetStep(), 8);
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);

    // Another value on the stem does nothing, nor does a head the chord
    // holds already: no doubled head.
    window->ClearUndo();
    Click(kEighthItem, Point{stemX, above});
    EXPECT_EQ(NotesOf(StemOf(symbols[0])).size(), 1u);
    EXPECT_EQ(Symbols(second).size(), 2u);
    ExpectNothingToUndo(before);
    const int32_t unison = At(second, 0, 8).v;
    Click(kQuarterItem, Point{stemX, unison});
    EXPECT_EQ(NotesOf(StemOf(symbols[0])).size(), 1u);
    ExpectNothingToUndo(before);
}

TEST_F(NoteEntryClickTest, TheNoteThatWouldOverfillTheMeasureIsRefusedWithNothingToUndo) {
    for (int k = 0; k < 4; ++k)
        Click(kQuarterItem, At(second, Middle() + 100 * k, 6));
    ASSERT_EQ(Symbols(second).size(), 4u);
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    Click(kQuarterItem, At(second, second->GetWidth() - 20, 6));
    Click(kQuarterRestItem, At(second, second->GetWidth() - 20, 6));
    ExpectNothingToUndo(before);
    EXPECT_EQ(Symbols(second).size(), 4u);

    // A grace note is never refused by the meter.
    ToggleGraceMode();
    Click(kEighthItem, At(second, 10, 7));
    ToggleGraceMode();
    const std::vector<VoiceSymbol*> symbols = Symbols(second);
    ASSERT_EQ(symbols.size(), 5u);
    auto* grace = dynamic_cast<GraceChord*>(symbols.front());
    ASSERT_NE(grace, nullptr);
    Note* note = NotesOf(StemOf(grace)).at(0);
    EXPECT_NE(dynamic_cast<Grace*>(note), nullptr);
    EXPECT_EQ(std::string(note->GetHead()->GetName()), "GraceQuarto");
}

TEST_F(NoteEntryClickTest, RestsStandAtTheStaffMiddleAndAWholeRestFillsAnEmptyVoice) {
    // Clicked far above the staff: the middle line all the same.
    const std::vector<uint8_t> before = SaveBytes();
    window->ClearUndo();
    Click(kQuarterRestItem, At(second, Middle(), 11));
    std::vector<VoiceSymbol*> symbols = Symbols(second);
    ASSERT_EQ(symbols.size(), 1u);
    auto* rest = dynamic_cast<Pause*>(symbols[0]);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetOffset().v, 2000);
    EXPECT_EQ(rest->GetValueCode(), 4);
    EXPECT_EQ(std::string(rest->GetGlyph()->GetName()), "Pausa4");
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);

    // In 3/4 a whole rest into the empty voice stays; a second one is refused.
    second->SetBeats(3);
    window->ClearUndo();
    Click(kWholeRestItem, At(second, Middle(), 5));
    ASSERT_EQ(Symbols(second).size(), 1u);
    const std::vector<uint8_t> one = SaveBytes();
    window->ClearUndo();
    Click(kWholeRestItem, At(second, Middle() + 200, 5));
    EXPECT_EQ(Symbols(second).size(), 1u);
    ExpectNothingToUndo(one);
}

TEST_F(NoteEntryClickTest, TheDotButtonsGiveAndTakeDotsOfChordsAndRests) {
    Measure* first = score->MeasuresOf(0).at(0);
    VoiceSymbol* chord = ScoreBuilder::ChordOf(violinChord);
    const std::vector<uint8_t> before = SaveBytes();
    window->ClearUndo();

    Click(kOneDotItem, OnHead(violinChord));
    ASSERT_NE(DotOf(chord), nullptr);
    EXPECT_EQ(DotOf(chord)->GetCount(), 1);
    EXPECT_EQ(std::string(DotOf(chord)->GetGlyph()->GetName()), "Punto");
    const std::vector<uint8_t> dotted = SaveBytes();
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    window->Redo();
    EXPECT_EQ(SaveBytes(), dotted);
    // Any dot button takes the dots away; the next click gives its count.
    Click(kThreeDotsItem, OnHead(violinChord));
    EXPECT_EQ(DotOf(chord), nullptr);
    window->Undo();
    EXPECT_EQ(SaveBytes(), dotted);
    window->Redo();
    EXPECT_EQ(DotOf(chord), nullptr);
    Click(kThreeDotsItem, OnHead(violinChord));
    ASSERT_NE(DotOf(chord), nullptr);
    EXPECT_EQ(DotOf(chord)->GetCount(), 3);
    Click(kOneDotItem, OnHead(violinChord));
    EXPECT_EQ(DotOf(chord), nullptr);

    const std::vector<uint8_t> plain = SaveBytes();
    Click(kOneDotItem, MiddleOf(violinRest));
    ASSERT_NE(DotOf(AsVoiceSymbol(violinRest)), nullptr);
    window->Undo();
    EXPECT_EQ(SaveBytes(), plain);

    // A dot the meter has no room for is refused: the measure is full.
    for (int k = 0; k < 2; ++k)
        Click(kQuarterItem, At(first, first->GetWidth() - 200 + 50 * k, 6));
    ASSERT_EQ(Symbols(first).size(), 4u);
    window->ClearUndo();
    const std::vector<uint8_t> full = SaveBytes();
    Click(kOneDotItem, OnHead(violinChord));
    EXPECT_EQ(DotOf(chord), nullptr);
    ExpectNothingToUndo(full);
}

TEST_F(NoteEntryClickTest, WithAutomaticBeamingTheEighthsOfABeatAreBeamed) {
    DocumentPreferencesRel::Get<NotePref>(score->GetDocument())->SetAutoBeam(1);
    Click(kEighthItem, At(second, Middle(), 6));
    Click(kEighthItem, At(second, second->GetWidth() - 100, 7));
    const std::vector<VoiceSymbol*> symbols = Symbols(second);
    ASSERT_EQ(symbols.size(), 2u);
    for (VoiceSymbol* symbol : symbols) {
        BeamSymbolAttribute* first = Children<BeamSymbolAttributeRel>(StemOf(symbol)).Next();
        EXPECT_NE(dynamic_cast<BeamMarker*>(first), nullptr);
        EXPECT_EQ(FlagOf(StemOf(symbol)), ""); // the beam takes the flags' place
    }
}

TEST_F(NoteEntryClickTest, AHeadAddedToABeamedChordOnALowerStaffKeepsTheStemOnTheBeam) {
    // Two beamed eighths on the piano's treble staff, below the violin's.
    DocumentPreferencesRel::Get<NotePref>(score->GetDocument())->SetAutoBeam(1);
    Staff* treble = score->StaffAt(0, 1);
    ASSERT_GT(treble->GetTop(), 0);
    Click(kEighthItem, At(second, Middle(), 6, treble));
    Click(kEighthItem, At(second, second->GetWidth() - 100, 7, treble));
    std::vector<VoiceSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(score->VoiceAt(second, 1)))
        symbols.push_back(symbol);
    ASSERT_EQ(symbols.size(), 2u);
    Stem* stem = StemOf(symbols[0]);
    ASSERT_NE(dynamic_cast<BeamMarker*>(Children<BeamSymbolAttributeRel>(stem).Next()), nullptr);
    GraphicPort* port = window->GetPort();
    const int32_t endBefore = stem->GetEndPageY(port);
    const int32_t lengthBefore = stem->GetPlacement().length;
    const int32_t stemX = MiddleOf(ChordSymbolStemRel::GetChordSymbol(stem)).h;
    ASSERT_NE(stemX, 0);
    // A head on the heads' side keeps the end note and so the length; a head
    // beyond the end note becomes the end note, and the stem is shortened by
    // the distance between the two. Either way the stem still ends on the beam.
    // Steps 6 and 7 take down stems: the end note is the lowest.
    ASSERT_FALSE(stem->IsUp());
    const struct {
        int16_t step;
        int32_t length;
    } cases[] = {{8, lengthBefore}, {5, lengthBefore - 50}};
    for (const auto& c : cases) {
        window->ClearUndo();
        Click(kEighthItem, Point{stemX, At(second, 0, c.step, treble).v});
        ASSERT_EQ(NotesOf(stem).size(), 2u) << c.step;
        EXPECT_EQ(stem->GetEndPageY(port), endBefore) << c.step;
        EXPECT_EQ(stem->GetPlacement().length, c.length) << c.step;
        ASSERT_TRUE(window->CanUndo());
        window->Undo();
        ASSERT_EQ(NotesOf(stem).size(), 1u);
    }
}

TEST_F(NoteEntryClickTest, TheClickedPlaceRunsFromTheHeaderToTheBarLineAndAMeasureWithoutRoomTakesNone) {
    GraphicPort* port = window->GetPort();
    const int32_t header = MeasureHeaderWidth(port, second, ScoreBuilder::kLineSpace);
    int32_t position = -1;
    ASSERT_TRUE(NoteInsertion::PositionInMeasure(port, second, ScoreBuilder::kLineSpace, header, position));
    EXPECT_EQ(position, 0);
    ASSERT_TRUE(NoteInsertion::PositionInMeasure(port, second, ScoreBuilder::kLineSpace, second->GetWidth(),
                                                 position));
    EXPECT_EQ(position, 1000);
    // The header fills the measure: no place, where a division would have no value.
    second->SetRight(second->GetLeft() + header);
    EXPECT_FALSE(NoteInsertion::PositionInMeasure(port, second, ScoreBuilder::kLineSpace, header, position));
}
