// Note descriptors turned into value codes and head and flag glyph names, flag
// glyphs turned to the stem's direction, and the sides of a chord's heads.
#include "edit/notes/NoteGlyphNames.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how descriptor strings become value codes and glyph names, how a flag glyph is chosen by
// stem direction, and how a chord's heads are spread around its stem. SetUp builds a fresh
// one-page score for each test, and the chords all go into its first measure through ChordStem,
// which hands back the stem. The tests then call the functions under test on that stem and read
// the result from the model: the flag's glyph name, or the heads' sides through SidesUpward.
class NoteGlyphNamesTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(1);
    }
    Stem* ChordStem(std::vector<int16_t> steps, uint8_t direction, uint8_t value = 4) {
        ChordSpec spec;
        spec.steps = steps;
        spec.direction = direction;
        spec.value = value;
        return score->Chord(&port, score->MeasuresOf(0).at(0), spec)->FirstStem();
    }
    // The sides of the stem's heads from the lowest note up.
    static std::vector<uint8_t> SidesUpward(Stem* stem) {
        // Inserting at the front reverses the relation's order, which runs from the highest note
        // down.
        std::vector<uint8_t> sides;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            sides.insert(sides.begin(), static_cast<Note*>(note)->GetSide());
        return sides;
    }

    // Declared before the score so that it is destroyed after it; the builder is given its
    // address.
    RecordingPort port;
    std::optional<ScoreBuilder> score;
};

struct DescriptorCase {
    const char* descriptor;
    uint8_t code;
    const char* head;
    const char* flag;
};

TEST_F(NoteGlyphNamesTest, EveryValueAndGraceNoteHasItsCodeHeadAndFlag) {
    // From the eighth on, the values share the quarter's head and differ only in the flag. A grace
    // suffix leaves the code alone and puts "Grace" before each name that is not empty: the grace
    // sixteenth keeps 16 but gives "GraceQuarto" and "Grace16\xA1".
    const DescriptorCase cases[] = {
        {"_DoppioIntero_", 11, "DoppioIntero", ""},
        {"_Intero_", 1, "Intero", ""},
        {"_Meta_", 2, "Meta", ""},
        {"_Quarto_", 4, "Quarto", ""},
        {"_Ottavo_", 8, "Quarto", "8\xA1"},
        {"_Sedicesimo_", 16, "Quarto", "16\xA1"},
        {"_Trentaduesimo_", 32, "Quarto", "32\xA1"},
        {"_Sessantaquattresimo_", 64, "Quarto", "64\xA1"},
        {"_Centoventottesimo_", 128, "Quarto", "128\xA1"},
        {"_Meta__Grace_", 2, "GraceMeta", ""},
        {"_Quarto__Grace_", 4, "GraceQuarto", ""},
        {"_Sedicesimo__Grace_", 16, "GraceQuarto", "Grace16\xA1"},
    };
    for (const DescriptorCase& c : cases) {
        EXPECT_EQ(ValueCodeFromDescriptor(c.descriptor), c.code) << c.descriptor;
        EXPECT_EQ(HeadNameFromDescriptor(c.descriptor), c.head) << c.descriptor;
        EXPECT_EQ(FlagNameFromDescriptor(c.descriptor), c.flag) << c.descriptor;
    }
    // A descriptor without a known value name ends the program instead of yielding a code.
    EXPECT_DEATH(ValueCodeFromDescriptor("_Pausa8_"), "0");
    EXPECT_DEATH(HeadNameFromDescriptor(nullptr), "descriptor");
}

TEST_F(NoteGlyphNamesTest, FlagsTakeTheStemsDirection) {
    Document* document = score->GetDocument();
    EXPECT_EQ(GetDirectedGlyph(document, &port, "", Stem::kUp), nullptr);
    Stem* up = ChordStem({3}, Stem::kUp, 8);
    Stem* down = ChordStem({7}, Stem::kDown, 16);
    // Takes off the flag each stem was built with, so that the names gathered below come from
    // AttachFlag alone. The break is needed because Unlink changes the list being walked.
    for (Stem* stem : {up, down})
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem)) {
            BeamSymbolAttributeRel::Unlink(stem, attribute);
            auto* flag = static_cast<Flag*>(attribute);
            ReleaseFontSymbol(document, flag->GetGlyph());
            flag->SetGlyph(nullptr);
            delete flag;
            break;
        }
    AttachFlag(&port, document, up, FlagNameFromDescriptor("_Ottavo_"));
    AttachFlag(&port, document, down, FlagNameFromDescriptor("_Sedicesimo__Grace_"));
    // An empty name attaches nothing, so the lower stem still counts one flag below.
    AttachFlag(&port, document, down, "");
    std::vector<std::string> names;
    for (Stem* stem : {up, down})
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* flag = dynamic_cast<Flag*>(attribute)) names.emplace_back(flag->GetGlyph()->GetName());
    // The second literal is split because "d" is a hex digit and would be read as part of the \xA1
    // escape; the "u" of "up" is not.
    EXPECT_EQ(names, (std::vector<std::string>{"8\xA1up", "Grace16\xA1"
                                                          "down"}));
}

struct HeadCase {
    std::vector<int16_t> steps;
    uint8_t direction;
    std::vector<uint8_t> sides; // from the lowest note up
};

TEST_F(NoteGlyphNamesTest, SecondsStandOnBothSidesOfTheStem) {
    constexpr uint8_t L = Note::kLeftOfStem, R = Note::kRightOfStem;
    // An up stem starts with its lowest head on the left, a down stem with its highest on the
    // right; a second switches sides and a wider gap returns to the starting side. For steps 3, 5,
    // 6 on a down stem, 6 goes right, 5 left, and 3, two steps away, right again.
    const HeadCase cases[] = {
        {{1, 2, 3}, Stem::kUp, {L, R, L}},       {{1, 3}, Stem::kUp, {L, L}},
        {{4, 5, 6, 7}, Stem::kUp, {L, R, L, R}}, {{5, 6}, Stem::kDown, {L, R}},
        {{3, 5, 6}, Stem::kDown, {R, L, R}},     {{7, 9}, Stem::kDown, {R, R}},
    };
    for (const HeadCase& c : cases) {
        Stem* stem = ChordStem(c.steps, c.direction);
        // Every head starts on a side that no case expects, so one that the arranging passes over
        // shows up as a mismatch.
        for (GenericNote* note : Children<StemNoteRel>(stem))
            static_cast<Note*>(note)->SetSide(Note::kShiftedRight);
        ArrangeChordNoteHeads(stem);
        EXPECT_EQ(SidesUpward(stem), c.sides) << "lowest step " << c.steps.front();
    }
}

} // namespace
