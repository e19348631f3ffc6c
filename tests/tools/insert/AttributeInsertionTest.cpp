// The note attributes of the palettes, clicked on note heads through the
// dispatcher: each symbol toggled on and off on notes with stems up and down
// and on a grace note, replacement by kind, the glyph references given back,
// and Undo and Redo giving the very bytes back.
#include "tools/insert/AttributeInsertion.h"

#include "edit/notes/ArticulationCommand.h"
#include "model/notes/Armonico.h"
#include "model/notes/Articolazione.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

namespace {

using K = NoteAttributeKind;

// One row pairs a click, given by tool and item, with what must then stand on the note. The glyph
// is written for a normal note; on a grace note the tests put "grace" in front of it.
struct ItemInAttributeInsertionTest {
    uint8_t tool;
    int16_t item;
    K kind;
    const char* glyph; // before the grace prefix
    int code;          // -1 for the kinds without kind codes
};

// Every palette item of the note attributes.
const std::vector<ItemInAttributeInsertionTest>& ItemsInAttributeInsertionTest() {
    // The table is built by the lambda on the first call and shared afterwards, so every target is
    // tried against the same rows.
    static const std::vector<ItemInAttributeInsertionTest> items = [] {
        std::vector<ItemInAttributeInsertionTest> all;
        // The order of the names matters: the index serves as the kind code and, plus one, as the
        // palette item. "staccato" at index 3 is therefore item 4 with code 3, and a name inserted
        // in the middle would shift all the rows after it.
        const char* articulations[] = {"accento",
                                       "doppioaccento",
                                       "portato",
                                       "staccato",
                                       "scampanatosu",
                                       "scampanatogiu",
                                       "scampanatopiccolosu",
                                       "scampanatopiccologiu",
                                       "accentoportato",
                                       "portatoaccentato",
                                       "accentostaccato",
                                       "staccatoaccentato",
                                       "portatostaccato",
                                       "staccatoportato"};
        for (int i = 0; i < 14; ++i)
            all.push_back({kToolArticulations, int16_t(i + 1), K::Articolazione, articulations[i], i});
        const char* mordents[] = {"MordenteSup", "MordenteInf", "MordenteDoppioSup", "MordenteDoppioInf"};
        // The mordents take items 3 to 6 and have no kind codes, so CodeOf must answer -1 for
        // them.
        for (int i = 0; i < 4; ++i)
            all.push_back({kToolSymbols1, int16_t(i + 3), K::Mordente, mordents[i], -1});
        all.push_back({kToolSymbols1, 7, K::Gruppetto, "gruppettoSup", -1});
        all.push_back({kToolSymbols1, 8, K::Gruppetto, "gruppettoInf", -1});
        const char* digits[] = {"zero",   "uno", "due",   "tre",  "quattro",
                                "cinque", "sei", "sette", "otto", "nove"};
        // Items 13 to 22 stand for the digits 0 to 9, so "tre" is item 16 with code 3. Items 9 to
        // 11 of the same tool are left out here because their glyph names follow another pattern,
        // tested with the ornament accidentals.
        for (int i = 0; i < 10; ++i)
            all.push_back({kToolSymbols1, int16_t(i + 13), K::Diteggiatura, digits[i], i});
        all.push_back({kToolSymbols2, 15, K::Tilde, "tilde", -1});
        const std::pair<K, const char*> bowings[] = {
            {K::ArcoGiu, "arcoGiu"},           {K::ArcoSu, "arcoSu"},       {K::SuonoAperto, "suonoAperto"},
            {K::SuonoChiuso, "suonoChiuso"},   {K::Pizzicato, "pizzicato"}, {K::Armonico, "armonico"},
            {K::Circonflesso, "circonflesso"}, {K::Respiro, "respiro"}};
        for (int i = 0; i < 8; ++i)
            all.push_back({kToolSymbols3, int16_t(i + 1), bowings[i].first, bowings[i].second, -1});
        // The codes are written out because they do not follow the palette's order: "brevesup" is
        // item 11 with code 4, while "mediasup" is item 13 with code 2.
        const std::pair<const char*, int> fermatas[] = {{"lungasup", 0}, {"lungainf", 1}, {"brevesup", 4},
                                                        {"breveinf", 5}, {"mediasup", 2}, {"mediainf", 3}};
        for (int i = 0; i < 6; ++i)
            all.push_back({kToolSymbols3, int16_t(i + 9), K::Corona, fermatas[i].first, fermatas[i].second});
        all.push_back({kToolSymbols3, 23, K::BartokSup, "bartokSup", -1});
        all.push_back({kToolSymbols3, 24, K::BartokInf, "bartokInf", -1});
        return all;
    }();
    return items;
}

// The three classes that carry a kind code are tried in turn. Any other attribute, and null, gives
// -1, the value the table holds for kinds without codes.
int CodeOf(NoteAttribute* attribute) {
    if (auto* a = dynamic_cast<Articolazione*>(attribute)) return a->GetKind();
    if (auto* c = dynamic_cast<Corona*>(attribute)) return c->GetKind();
    if (auto* d = dynamic_cast<Diteggiatura*>(attribute)) return d->GetKind();
    return -1;
}

// Attributes of all kinds are counted, so a leftover of another kind is noticed where a search by
// kind would miss it.
int CountOn(GenericNote* note) {
    int count = 0;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        count += attribute != nullptr;
    return count;
}

class AttributeInsertionTest : public SymbolClickWindowTest {
protected:
    // The base class must run first, since the window, the score and violinChord come from it. Two
    // chords are then added to the second measure, one with direction 0 for the stem down and one
    // grace chord, at 200 and 800 so that they stand well apart.
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        GraphicPort* port = window->GetPort();
        Measure* second = score->MeasuresOf(0).at(1);
        ChordSpec down;
        down.x = 200;
        down.steps = {8};
        down.direction = 0;
        downChord = score->Chord(port, second, down);
        ChordSpec grace;
        grace.x = 800;
        grace.steps = {6};
        grace.grace = true;
        graceChord = score->Chord(port, second, grace);
        window->Redraw();
        up = NotesOf(violinChord).at(0);
        downNote = NotesOf(downChord).at(0);
        graceNote = NotesOf(graceChord).at(0);
    }

    // The chord goes with the note because OnNote needs both to work out the point to click.
    struct Target {
        const char* name;
        ChordSymbol* chord;
        GenericNote* note;
        bool grace;
    };
    std::vector<Target> Targets() const {
        return {{"stem up", violinChord, up, false},
                {"stem down", downChord, downNote, false},
                {"grace", graceChord, graceNote, true}};
    }
    // The note's attribute that the item would replace.
    static NoteAttribute* Found(const ItemInAttributeInsertionTest& item, GenericNote* note) {
        // Several articulations may stand on one note, so they are told apart by code. The other
        // kinds are looked up by kind alone, and whatever is found there is what a new symbol of
        // that kind would replace.
        return item.kind == K::Articolazione ? FindArticolazione(note, uint8_t(item.code))
                                             : FindNoteAttribute(item.kind, note);
    }

    ChordSymbol* downChord = nullptr;
    ChordSymbol* graceChord = nullptr;
    GenericNote* up = nullptr;
    GenericNote* downNote = nullptr;
    GenericNote* graceNote = nullptr;
};

} // namespace

TEST_F(AttributeInsertionTest, EverySymbolGoesOnAndOffNotesWithStemsUpAndDownAndGraceNotes) {
    for (const Target& target : Targets())
        for (const ItemInAttributeInsertionTest& item : ItemsInAttributeInsertionTest()) {
            // On a grace note "accento" becomes "graceaccento"; the other two targets use the
            // table's name unchanged.
            const std::string glyph = std::string(target.grace ? "grace" : "") + item.glyph;
            SCOPED_TRACE(std::string(target.name) + " " + glyph);
            // The point is taken once and used for both clicks, so the second click has to find
            // the note with the symbol already on it.
            const Point at = OnNote(target.chord, target.note);
            Click(item.tool, item.item, at);
            NoteAttribute* attribute = Found(item, target.note);
            ASSERT_NE(attribute, nullptr);
            ASSERT_NE(attribute->GetGlyph(), nullptr);
            EXPECT_EQ(std::string(attribute->GetGlyph()->GetName()), glyph);
            EXPECT_EQ(CodeOf(attribute), item.code);
            // A harmonic starts with a vertical offset of -1000, while every other row of the
            // table starts at zero.
            const int32_t y = item.kind == K::Armonico ? -1000 : 0;
            EXPECT_EQ(attribute->GetOffset().h, 0);
            EXPECT_EQ(attribute->GetOffset().v, y);
            EXPECT_TRUE(window->GetSheet()->Contains(attribute));
            // One holder means that nothing else on the page uses this glyph. The second click
            // must bring the number back to 0, which also lets the next target and item start from
            // the same state.
            EXPECT_EQ(Holders(glyph.c_str()), 1);
            EXPECT_EQ(CountOn(target.note), 1);
            // The same symbol again takes it off and gives the glyph back.
            Click(item.tool, item.item, at);
            EXPECT_EQ(Found(item, target.note), nullptr);
            EXPECT_EQ(CountOn(target.note), 0);
            EXPECT_EQ(Holders(glyph.c_str()), 0);
        }
}

TEST_F(AttributeInsertionTest, ASymbolReplacesOnlyItsOwnKind) {
    // The operations are called directly here, without a click, on a coordinate in which only the
    // note is set.
    GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    crd.SetGenericNote(up);
    GraphicPort* port = window->GetPort();
    WindowSheet* sheet = window->GetSheet();
    auto glyphOf = [](NoteAttribute* a) { return a ? std::string(a->GetGlyph()->GetName()) : std::string(); };

    // An accent and a staccato stand together; the accent again removes only the accent.
    ApplyArticolazione(port, sheet, crd, "_Accento_");
    ApplyArticolazione(port, sheet, crd, "_Staccato_");
    EXPECT_EQ(CountOn(up), 2);
    ApplyArticolazione(port, sheet, crd, "_Accento_");
    // Codes 0 and 3 are the accent and the staccato of the table above. Removing one must leave
    // the other in place, because the toggle compares the kind code and not just the class.
    EXPECT_EQ(FindArticolazione(up, 0), nullptr);
    EXPECT_EQ(glyphOf(FindArticolazione(up, 3)), "staccato");
    ApplyArticolazione(port, sheet, crd, "_Staccato_");

    // A short fermata replaces a long one; the long one twice leaves none.
    ApplyNoteAttribute(K::Corona, port, sheet, crd, "_LungaSuperiore_");
    // Both are fermatas but with different codes, so the second call replaces the first instead of
    // toggling it off. The same descriptor once more then finds its own symbol and removes it.
    ApplyNoteAttribute(K::Corona, port, sheet, crd, "_BreveSuperiore_");
    EXPECT_EQ(glyphOf(FindNoteAttribute(K::Corona, up)), "brevesup");
    EXPECT_EQ(CountOn(up), 1);
    ApplyNoteAttribute(K::Corona, port, sheet, crd, "_BreveSuperiore_");
    EXPECT_EQ(CountOn(up), 0);
    // The sum covers both ways of losing a glyph: the long fermata was replaced and the short one
    // was taken off, and neither may leave a reference behind.
    EXPECT_EQ(Holders("lungasup") + Holders("brevesup"), 0);

    // A fingering replaces a fingering; the up-bow and down-bow marks stand together.
    ApplyNoteAttribute(K::Diteggiatura, port, sheet, crd, "_Uno_");
    ApplyNoteAttribute(K::Diteggiatura, port, sheet, crd, "_Tre_");
    EXPECT_EQ(glyphOf(FindNoteAttribute(K::Diteggiatura, up)), "tre");
    ApplyNoteAttribute(K::ArcoGiu, port, sheet, crd, "_ArcoGiu_");
    ApplyNoteAttribute(K::ArcoSu, port, sheet, crd, "_ArcoSu_");
    // The three are the fingering "tre" and the two bow marks, which are separate kinds and so do
    // not replace each other.
    EXPECT_EQ(CountOn(up), 3);
}

TEST_F(AttributeInsertionTest, OrnamentAccidentalsAreNamedByLettersAndToggled) {
    struct Case {
        int16_t item;
        bool bracket;
        const char* plain;
        const char* grace;
    };
    // The name is built from parts: "#", a "G" on grace notes, "O", the sign's letter, and "(" for
    // brackets. A bracketed flat on a grace note is thus "#GOb(".
    const Case cases[] = {{9, false, "#Od", "#GOd"},
                          {10, false, "#Ob", "#GOb"},
                          {11, false, "#OA", "#GOA"},
                          {9, true, "#Od(", "#GOd("},
                          {10, true, "#Ob(", "#GOb("}};
    for (const Case& c : cases)
        for (const Target& target : Targets()) {
            const std::string glyph = target.grace ? c.grace : c.plain;
            SCOPED_TRACE(std::string(target.name) + " " + glyph);
            // The bracket button can only be toggled, not set, so it is pressed just when its
            // state differs from what the case wants. It is shared by all cases, and the last ones
            // leave it down.
            if (c.bracket != (BracketedOrnamentAccidental() != 0)) ToggleBracketedOrnamentAccidental();
            const Point at = OnNote(target.chord, target.note);
            Click(kToolSymbols1, c.item, at);
            NoteAttribute* ornament = FindNoteAttribute(K::Ornamenti, target.note);
            ASSERT_NE(ornament, nullptr);
            EXPECT_EQ(std::string(ornament->GetGlyph()->GetName()), glyph);
            Click(kToolSymbols1, c.item, at);
            EXPECT_EQ(FindNoteAttribute(K::Ornamenti, target.note), nullptr);
            EXPECT_EQ(Holders(glyph.c_str()), 0);
        }
    // A sharp, then a flat, leaves the flat alone; the bracketed sharp replaces a plain one.
    if (BracketedOrnamentAccidental()) ToggleBracketedOrnamentAccidental();
    // The brackets are off again from here on, so the next clicks give plain signs.
    const Point at = OnNote(violinChord, up);
    Click(kToolSymbols1, 9, at);
    Click(kToolSymbols1, 10, at);
    EXPECT_EQ(std::string(FindNoteAttribute(K::Ornamenti, up)->GetGlyph()->GetName()), "#Ob");
    EXPECT_EQ(CountOn(up), 1);
    // A third click replaces the flat by a plain sharp. With the bracket button pressed, the same
    // item then replaces that sharp instead of removing it, since "#Od(" and "#Od" are different
    // signs to the toggle.
    Click(kToolSymbols1, 9, at);
    ToggleBracketedOrnamentAccidental();
    Click(kToolSymbols1, 9, at);
    EXPECT_EQ(std::string(FindNoteAttribute(K::Ornamenti, up)->GetGlyph()->GetName()), "#Od(");
    EXPECT_EQ(CountOn(up), 1);
    // The replaced plain sharp must have given its glyph back, although the bracketed one comes
    // from the same palette item.
    EXPECT_EQ(Holders("#Od"), 0);
    ToggleBracketedOrnamentAccidental();
    // A descriptor that names no accidental changes nothing.
    GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    crd.SetGenericNote(up);
    const std::vector<uint8_t> before = SaveBytes();
    // The name built for "_Tilde_" is a bare "#O" without a sign's letter. The operation has to
    // stop there, before it touches the note or the glyphs.
    ApplyOrnamenti(window->GetPort(), window->GetSheet(), crd, 0, 0, "_Tilde_");
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(AttributeInsertionTest, ADraggedHarmonicClickedAgainGoesAway) {
    const Point at = OnNote(violinChord, up);
    Click(kToolSymbols3, 6, at);
    NoteAttribute* harmonic = FindNoteAttribute(K::Armonico, up);
    ASSERT_NE(harmonic, nullptr);
    // Setting the offset stands in for a drag. The next click is again on the note head, so the
    // harmonic must be found by its kind and not by its place or default offset.
    harmonic->SetOffset(700, -2500);
    Click(kToolSymbols3, 6, at);
    EXPECT_EQ(FindNoteAttribute(K::Armonico, up), nullptr);
    // A new one starts at its default place.
    Click(kToolSymbols3, 6, at);
    ASSERT_NE(FindNoteAttribute(K::Armonico, up), nullptr);
    // The offset set on the removed harmonic must not carry over to the new one.
    EXPECT_EQ(FindNoteAttribute(K::Armonico, up)->GetOffset().v, -1000);
}

TEST_F(AttributeInsertionTest, AClickOnARestOrOnEmptyPaperChangesNothing) {
    const std::vector<uint8_t> before = SaveBytes();
    Click(kToolArticulations, 4, MiddleOf(violinRest));
    // The point lies 300 above the system's top, just inside the left margin, where no note head
    // is.
    Click(kToolArticulations, 4, Point{window->GetPage()->GetLeftMargin() + 20, system->GetTop() - 300});
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(AttributeInsertionTest, UndoAndRedoGiveTheBytesBackForEveryKind) {
    // Each row is one palette item for one kind, the ornament accidentals included. It need not be
    // the kind's first item: fingering uses item 15, "due", and the fermata item 11, "brevesup".
    const int16_t firstOfKind[][2] = {{kToolArticulations, 4}, {kToolSymbols1, 3},  {kToolSymbols1, 7},
                                      {kToolSymbols1, 9},      {kToolSymbols1, 15}, {kToolSymbols2, 15},
                                      {kToolSymbols3, 1},      {kToolSymbols3, 2},  {kToolSymbols3, 3},
                                      {kToolSymbols3, 4},      {kToolSymbols3, 5},  {kToolSymbols3, 6},
                                      {kToolSymbols3, 7},      {kToolSymbols3, 8},  {kToolSymbols3, 11},
                                      {kToolSymbols3, 23},     {kToolSymbols3, 24}};
    for (const auto& tool : firstOfKind)
        for (const Target& target : Targets()) {
            SCOPED_TRACE(std::string(target.name) + " tool " + std::to_string(tool[0]) + " item " +
                         std::to_string(tool[1]));
            const Point at = OnNote(target.chord, target.note);
            const std::vector<uint8_t> before = SaveBytes();
            // With the history emptied, CanUndo can only be true because of the click that
            // follows.
            window->ClearUndo();
            Click(uint8_t(tool[0]), tool[1], at);
            const std::vector<uint8_t> on = SaveBytes();
            ASSERT_NE(on, before);
            ASSERT_TRUE(window->CanUndo());
            window->Undo();
            EXPECT_EQ(SaveBytes(), before);
            EXPECT_EQ(CountOn(target.note), 0);
            window->Redo();
            // Redo must give the same bytes as the click itself, not merely a symbol of the same
            // kind.
            EXPECT_EQ(SaveBytes(), on);
            // Taken off again, and that undone: the symbol is back with its one reference.
            Click(uint8_t(tool[0]), tool[1], at);
            EXPECT_EQ(CountOn(target.note), 0);
            window->Undo();
            EXPECT_EQ(SaveBytes(), on);
            ASSERT_EQ(CountOn(target.note), 1);
            // The count of one was asserted just before, so the first attribute is the one that
            // Undo restored.
            NoteAttribute* attribute = Children<GenericNoteAttributeRel>(target.note).Next();
            // A count of 0 would mean that Undo brought the symbol back without its glyph
            // reference, and 2 that the reference was taken twice.
            EXPECT_EQ(attribute->GetGlyph()->GetRefCount(), 1);
            // This last click removes the symbol as a new edit, not by Undo. It must reach the
            // starting bytes too, and leaves a bare note for the next round.
            Click(uint8_t(tool[0]), tool[1], at);
            EXPECT_EQ(SaveBytes(), before);
        }
}

TEST_F(AttributeInsertionTest, TheArticulationCommandIsGivenTheToggle) {
    // Installed with the click operations; a hook installed before is kept.
    EXPECT_TRUE(HasNoteArticulationHook());
    // The hook is taken out by hand so that the second expectation can only be met by
    // InstallNoteAttributeEntries putting it back.
    SetNoteArticulationHook(nullptr);
    InstallNoteAttributeEntries();
    EXPECT_TRUE(HasNoteArticulationHook());
    EXPECT_NE(ClickEntries::Get(ClickEntries::Corona), nullptr);
    EXPECT_NE(ClickEntries::Get(ClickEntries::BartokInf), nullptr);
}

TEST(AttributeInsertionDeathTest, AnUnknownDescriptorOfAKindWithCodesIsAnInternalError) {
    // A death test runs the call in a child process and matches its error output against the
    // pattern, so the failed check does not end the test program.
    EXPECT_DEATH(ArticolazioneKind("_Trillo_"), "ArticolazioneInsertion");
    EXPECT_DEATH(CoronaKind("_Staccato_"), "CoronaInsertion");
    EXPECT_DEATH(DiteggiaturaKind("_Undici_"), "DiteggiaturaInsertion");
    // Kinds without codes are milder: a descriptor of another kind gives an empty name instead of
    // an internal error.
    EXPECT_EQ(NoteAttributeGlyphName(K::Tilde, "_Staccato_", false), "");
    EXPECT_EQ(OrnamentiGlyphName("_Bemolle_(", true), "#GOb(");
    // The "#O" here, with no letter after it, is what makes ApplyOrnamenti leave the score alone
    // for this descriptor.
    EXPECT_EQ(OrnamentiGlyphName("_Tilde_", false), "#O");
}
