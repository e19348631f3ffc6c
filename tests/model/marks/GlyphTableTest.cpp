// The built-in glyphs by name: what every builder makes of a name, that every
// fixed entry is reached by its name, that names no rule knows build empty
// composites, and that every glyph stands in the music fonts' character map.
#include "GlyphFixture.h"
#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/marks/SignatureGlyphs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace {

// Shorthand for the face column of the expected parts. Each row then reads name, character, face,
// size, horizontal offset, vertical offset, in the field order of GlyphPart.
const std::string B = "Brunatelo", V = "Varentolo";

// One expected result. The composite flag is stated apart from the parts because PartsOf flattens:
// "DS" is a composite with a single member, and its parts alone would look like those of a simple
// glyph.
struct NameCase {
    std::string name;
    bool composite;
    std::vector<GlyphPart> parts;
};

class GlyphTableTest : public GlyphFixture {
public:
    // The time signature settings are reached through free functions and are not part of the
    // fixture's pool, so a new pool does not reset them. They are read here before a test can
    // change them and put back in TearDown.
    void SetUp() override {
        GlyphFixture::SetUp();
        saved = GetTimeSignatureGlyphSettings();
    }
    void TearDown() override {
        SetTimeSignatureGlyphSettings(saved);
        GlyphFixture::TearDown();
    }
    // Acquires each name in the current document and checks three things: the symbol's own name,
    // whether it is a composite, and its flattened parts in order. A symbol that depends on the
    // time signature settings needs them set before this call. The checks do not stop the test, so
    // one run reports every wrong row.
    void ExpectBuilds(const std::vector<NameCase>& cases) {
        for (const NameCase& c : cases) {
            FontSymbol* symbol = Acquire(c.name.c_str());
            EXPECT_EQ(symbol->GetName(), c.name);
            EXPECT_EQ(dynamic_cast<CompositeSymbol*>(symbol) != nullptr, c.composite) << c.name;
            EXPECT_EQ(PartsOf(symbol), c.parts) << c.name;
        }
    }
    // The shift p raises the upper row and q lowers the lower one. In the style 5 case with 30 and
    // 20 the rows go from -100 and 100 to -130 and 120.
    static void UseTimeSignatureStyle(int16_t style, int32_t p = 0, int32_t q = 0) {
        SetTimeSignatureGlyphSettings({style, p, q});
    }
    TimeSignatureGlyphSettings saved;
};

// A meter n over d at the new document's font size, in the "Brunatelo" face, with a style tail.
std::string MeterInGlyphTableTest(int n, int d, const char* tail = "", int size = 189) {
    // For 3 over 4 the text is "ts 3 su 4 su 0 su 189*Brunatelo", then the tail, then the two zero
    // fields and "Norm". The ending stays the same whichever style is in force. The literals are
    // split after \xA4 because a hex escape would swallow the digit that follows.
    return "ts " + std::to_string(n) + " su " + std::to_string(d) + " su 0 su " + std::to_string(size) +
           "*Brunatelo" + tail +
           "\xA4"
           "0"
           "\xA4"
           "0Norm";
}

TEST_F(GlyphTableTest, ClefsHeadsFlagsRestsAndTheOtherFixedGlyphs) {
    // Every member of a fixed composite carries the whole symbol's name, unlike accidentals or
    // dynamics, whose members are named one by one. Names with "down" are split after \xA1 since
    // "d" is a hex digit; "up" needs no split.
    ExpectBuilds({
        {"ChiaveSol", false, {{"ChiaveSol", 38, B, 400, 0, 100}}},
        {"ChiaveSolSu", true, {{"ChiaveSolSu", 38, B, 400, 0, 100}, {"ChiaveSolSu", 56, B, 400, 0, -550}}},
        {"ChiaveDoTen", false, {{"ChiaveDoTen", 66, B, 400, 0, 200}}},
        {"ChiaveRastrello", false, {{"ChiaveRastrello", 47, B, 400, 0, 200}}},
        {"DoppioIntero", false, {{"DoppioIntero", 87, B, 385, 0, 0}}}, // not a dynamics word
        {"GraceQuarto", false, {{"GraceQuarto", 207, B, 285, 0, 0}}},  // not a glyph row
        {"GraceCroce", false, {{"GraceCroce", 192, B, 285, 0, 40}}},
        {"Linea", false, {{"Linea", 140, B, 385, 0, 220}}},
        {"8\xA1up", false, {{"8\xA1up", 106, B, 385, 0, 330}}},
        {"32\xA1"
         "down",
         true,
         {{"32\xA1"
           "down",
           240, B, 385, 0, -10},
          {"32\xA1"
           "down",
           75, B, 385, 0, -360}}},
        {"Grace128\xA1"
         "down",
         true,
         {{"Grace128\xA1"
           "down",
           240, B, 285, 0, -10},
          {"Grace128\xA1"
           "down",
           240, B, 285, 0, -80},
          {"Grace128\xA1"
           "down",
           240, B, 285, 0, -150},
          {"Grace128\xA1"
           "down",
           75, B, 285, 0, -390}}},
        {"PausaMeta", false, {{"PausaMeta", 183, B, 400, 0, 50}}},
        {"Pausa8", false, {{"Pausa8", 228, B, 400, 0, -40}}},
        {"Punto", false, {{"Punto", 46, B, 400, 0, 0}}},
        {"Brace", true, {{"Brace", 167, B, 100, 0, -300}, {"Brace", 234, B, 100, 0, -100}}},
        {"MordenteDoppioInf",
         true,
         {{"MordenteDoppioInf", 181, B, 400, 0, 0}, {"MordenteDoppioInf", 91, B, 100, 200, 0}}},
        {"graceMordenteDoppioInf",
         true,
         {{"graceMordenteDoppioInf", 181, B, 300, 0, 0}, {"graceMordenteDoppioInf", 77, B, 300, 350, 0}}},
        {"pizzicato", false, {{"pizzicato", 182, V, 400, 0, 0}}},
        {"gracescampanatopiccolosu", false, {{"gracescampanatopiccolosu", 94, B, 200, 0, 0}}},
        {"staccatoportato",
         true,
         {{"staccatoportato", 45, B, 400, 0, 0}, {"staccatoportato", 46, B, 400, 50, -50}}},
        {"gracesette", false, {{"gracesette", 55, B, 100, 0, 0}}},
        {"_Mazza4_", false, {{"_Mazza4_", 33, V, 600, 0, 0}}},
        {"_TrilloBracket_", false, {{"_TrilloBracket_", 126, B, 380, 0, 0}}},
    });
}

// The expected parts come from the table itself, so this test proves the way from name to entry,
// not the numbers in the entry. The numbers are pinned by the hand-written rows of the test before
// it.
TEST_F(GlyphTableTest, EveryFixedEntryIsReachedByItsName) {
    int count = 0;
    const FixedGlyph* entries = FixedGlyphs(count);
    // A glyph added to or removed from the table must change this count too.
    EXPECT_EQ(count, 184); // 58 clefs, heads, flags and rests; 126 others
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        const FixedGlyph& entry = entries[i];
        // The insertion fails on a name already seen. Names have to be unique because the name is
        // all that a lookup has to tell two entries apart.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
        std::vector<GlyphPart> parts;
        for (int m = 0; m < entry.count; ++m)
            parts.push_back({entry.name, entry.members[m].glyph, GlyphFaceName(entry.members[m].face),
                             entry.members[m].size, entry.members[m].x, entry.members[m].y});
        ExpectBuilds({{entry.name, entry.composite, parts}});
    }
}

TEST_F(GlyphTableTest, AccidentalsWithAndWithoutParentheses) {
    // The size falls with the prefix: 400 plain, 300 for G, 200 for O, 100 for GO. In the
    // parenthesised rows the left parenthesis stands 50 before the sign and both parentheses share
    // its size. For "#Gd(" the sign is at -60, so the left one is at -110.
    ExpectBuilds({
        {"#d", false, {{"#d", 35, B, 400, 0, 0}}},
        {"#GB", false, {{"#GB", 186, B, 300, -70, 0}}},
        {"#OA", false, {{"#OA", 110, B, 200, 0, 0}}},
        {"#T", false, {{"#T", 37, V, 400, -90, 0}}},
        {"#S", false, {{"#S", 149, V, 400, 0, 0}}},
        {"#Gd(",
         true,
         {{"ParLeft", 40, B, 300, -110, 50},
          {"Diesis", 35, B, 300, -60, 0},
          {"ParRight", 41, B, 300, 30, 50}}},
        {"#GOd(",
         true,
         {{"ParLeft", 40, B, 100, -110, 50},
          {"Diesis", 35, B, 100, -60, 0},
          {"ParRight", 41, B, 100, 20, 50}}},
        {"#t(",
         true,
         {{"ParLeft", 40, B, 400, -140, 50},
          {"Triesis", 136, V, 400, -90, 0},
          {"ParRight", 41, B, 400, 0, 50}}},
        {"#OT(",
         true,
         {{"ParLeft", 40, B, 200, -200, 50},
          {"TriBemolle", 37, V, 200, -150, 0},
          {"ParRight", 41, B, 200, -70, 50}}},
        {"#B(",
         true,
         {{"ParLeft", 40, B, 400, -120, 50},
          {"DBemolle", 186, B, 400, -70, 0},
          {"ParRight", 41, B, 400, 30, 50}}},
    });
}

// The step depends on the letter being placed, not on the one before it. In "Dsfpp" the f stands 4
// after the s, the first p 6 after that at 10, and the second p at 16. These offsets hold only for
// the recording port's fixed measurements.
TEST_F(GlyphTableTest, DynamicsPlaceEachLetterByTheWidthOfTheOneBefore) {
    // Every letter measures {0, -10, 8, 0} on the recording port: width 8, so an "f" moves 4, another
    // letter 6.
    ExpectBuilds({
        {"Dmf", true, {{"m", 'm', B, 400, 0, 0}, {"f", 'f', B, 400, 4, 0}}},
        {"Dpp", true, {{"p", 'p', B, 400, 0, 0}, {"p", 'p', B, 400, 6, 0}}},
        {"Dsfpp",
         true,
         {{"s", 's', B, 400, 0, 0},
          {"f", 'f', B, 400, 4, 0},
          {"p", 'p', B, 400, 10, 0},
          {"p", 'p', B, 400, 16, 0}}},
        {"DS", true, {{"S", 'S', B, 400, 0, 0}}},
    });
}

TEST_F(GlyphTableTest, GlyphRowsAndCustomHeads) {
    // A row sets its letters 100 apart without measuring them. A custom head spells its glyph out
    // in lines: the character, the face with underscores for spaces, the size, the style, and the
    // horizontal and vertical offsets.
    ExpectBuilds({
        {"Gab", true, {{"a", 'a', B, 400, 0, 0}, {"b", 'b', B, 400, 100, 0}}},
        {"Custom\xC0\nArial_Black\n350\n1\n-20\n40\n",
         false,
         {{"Custom\xC0\nArial_Black\n350\n1\n-20\n40\n", 0xC0, "Arial Black", 350, -20, 40}}},
        // Missing numbers: size 0 and vertical offset 50; the character follows "Custom", not "Grace".
        {"GraceCustomx\nFoo\n", false, {{"GraceCustomx\nFoo\n", 'x', "Foo", 0, 0, 50}}},
    });
    // GlyphPart has no style field, so ExpectBuilds cannot see it. The fourth line of the name, 1,
    // is therefore checked here.
    EXPECT_EQ(static_cast<SimpleFont*>(Acquire("Custom\xC0\nArial_Black\n350\n1\n-20\n40\n"))->GetStyle(), 1);
}

TEST_F(GlyphTableTest, KeySignatures) {
    // The number after "cs" picks the vertical positions, so two flats can start at different
    // heights. Signs of a key stand 100 apart and naturals 120. In "cs2$bb-B" the naturals are at
    // 0 and 120, the next place would be 240, and the extra 30 puts the flat at 270.
    ExpectBuilds({
        {"cs1%", true, {}},
        {"cs1%DD", true, {{"diesis", 35, B, 400, 0, -400}, {"diesis", 35, B, 400, 100, -250}}},
        // The naturals 1.2 line spaces apart, the new key 0.3 further on.
        {"cs2$bb-B",
         true,
         {{"bequadro", 110, B, 400, 0, -300},
          {"bequadro", 110, B, 400, 120, -150},
          {"bemolle", 98, B, 400, 270, -100}}},
        {"cs9%BB", true, {{"bemolle", 98, B, 400, 0, -400}, {"bemolle", 98, B, 400, 100, -200}}},
        {"cs13$b", true, {{"bequadro", 110, B, 400, 0, -400}}},
    });
}

TEST_F(GlyphTableTest, TimeSignaturesInEveryDisplayStyle) {
    const std::string plus = "+ 3 su 2";
    // The style and shifts are kept beside the expected symbol because the name does not carry
    // them: 3 over 4 has the same name in styles 5, 9 and 10, yet different parts. Digits are 100
    // wide and the shorter row is centred, so in 12 over 8 the 8 stands at 50. Doubling the size
    // in the name from 189 to 378 doubles the glyphs from 420 to 840.
    struct StyleCase {
        int16_t style;
        int32_t p, q;
        NameCase built;
    } cases[] = {
        {5,
         0,
         0,
         {MeterInGlyphTableTest(3, 4), true, {{"3", '3', B, 420, 0, -100}, {"4", '4', B, 420, 0, 100}}}},
        {5,
         0,
         0,
         {MeterInGlyphTableTest(1, 4), true, {{"1", '1', B, 420, 25, -100}, {"4", '4', B, 420, 0, 100}}}},
        {5,
         0,
         0,
         {MeterInGlyphTableTest(12, 8),
          true,
          {{"1", '1', B, 420, 0, -100}, {"2", '2', B, 420, 100, -100}, {"8", '8', B, 420, 50, 100}}}},
        {5,
         30,
         20,
         {MeterInGlyphTableTest(3, 4, "", 378),
          true,
          {{"3", '3', B, 840, 0, -130}, {"4", '4', B, 840, 0, 120}}}},
        {6,
         0,
         0,
         {MeterInGlyphTableTest(3, 16),
          true,
          {{"ParentesiAperta", 40, B, 650, -100, 150},
           {"3", '3', B, 420, 100, -100},
           {"1", '1', B, 420, 50, 100},
           {"6", '6', B, 420, 150, 100},
           {"ParentesiChiusa", 41, B, 650, 350, 150}}}},
        {7,
         0,
         0,
         {MeterInGlyphTableTest(1, 4), true, {{"1", '1', B, 420, 0, -100}, {"4", '4', B, 420, 0, 100}}}},
        {7,
         0,
         0,
         {MeterInGlyphTableTest(5, 8, "+ 3 su 2"),
          true,
          {{"3", '3', B, 420, 0, -100},
           {"+", '+', B, 420, 200, -100},
           {"2", '2', B, 420, 400, -100},
           {"8", '8', B, 420, 200, 100}}}},
        {8,
         0,
         0,
         {MeterInGlyphTableTest(3, 4, "+ 2 su 8"),
          true,
          {{"3", '3', B, 420, 0, -100},
           {"4", '4', B, 420, 0, 100},
           {"ParentesiAperta", 40, B, 650, 150, 150},
           {"2", '2', B, 420, 300, -100},
           {"+", '+', B, 420, 500, -100},
           {"8", '8', B, 420, 700, -100},
           {"4", '4', B, 420, 500, 100},
           {"ParentesiChiusa", 41, B, 650, 900, 150}}}},
        {9,
         0,
         0,
         {MeterInGlyphTableTest(3, 4),
          true,
          {{"3", '3', B, 420, 100, -100}, {"quarto", 81, B, 420, 100, 100}}}},
        {9,
         0,
         0,
         {MeterInGlyphTableTest(3, 5), true, {{"3", '3', B, 420, 100, -100}, {"5", '5', B, 420, 100, 100}}}},
        {10, 0, 0, {MeterInGlyphTableTest(3, 4), true, {{"3", '3', B, 800, 100, 0}}}},
    };
    for (const StyleCase& c : cases) {
        // The settings must be in place before ExpectBuilds acquires the symbol, since the layout
        // is fixed when the symbol is built.
        UseTimeSignatureStyle(c.style, c.p, c.q);
        // Each name is new to a fresh document: the layout is that of the current settings.
        document = New<Document>();
        ExpectBuilds({c.built});
    }
    // The loop leaves style 10 in force, and the two C signs are still single glyphs. Their size
    // follows the name, 410 for 189 and 820 for 378, and the ending after the face may be absent.
    ExpectBuilds({
        {"tsC 0 su 189*Brunatelo\xA4"
         "0\xA4"
         "0Norm",
         false,
         {{"tsC 0 su 189*Brunatelo\xA4"
           "0\xA4"
           "0Norm",
           99, B, 410, 0, 0}}},
        {"tsCs 0 su 378*Brunatelo", false, {{"tsCs 0 su 378*Brunatelo", 67, B, 820, 0, 0}}},
    });
}

TEST_F(GlyphTableTest, TheFaceOfATimeSignatureName) {
    // The face is the text after the asterisk, up to a plus sign, an \xA4 or the end of the name.
    // Spaces inside it are kept, and a name without an asterisk gives an empty face.
    EXPECT_EQ(FaceFromTimeSignatureName("ts 3 su 4 su 0 su 189*Brunatelo+ 1 su 2\xA4"
                                        "0"),
              "Brunatelo");
    EXPECT_EQ(FaceFromTimeSignatureName("tsC 0 su 189*Times New Roman\xA4"
                                        "0\xA4"
                                        "0Par"),
              "Times New Roman");
    EXPECT_EQ(FaceFromTimeSignatureName("tsC 0 su 189*Varentolo"), "Varentolo");
    EXPECT_EQ(FaceFromTimeSignatureName("tsC 0 su 189"), "");
}

TEST_F(GlyphTableTest, NamesNoRuleKnowsBuildEmptyCompositesThatDrawNothing) {
    UseTimeSignatureStyle(11);
    const std::string outOfStyle = MeterInGlyphTableTest(3, 4);
    UseTimeSignatureStyle(5);
    // Many of these are one step away from a valid name: clef number 14 where 13 is known, eight
    // signs where seven fit, a missing clef number or separator, a stray letter after the signs,
    // or a time signature cut short.
    const char* unknown[] = {"Bogus",  "",        "#",    "#G",     "#x",           "#GOz(",
                             "cs14%D", "cs99$b",  "cs%D", "cs1D",   "cs1%DDDDDDDD", "cs1%bbbbbbbb",
                             "cs1%Dx", "ts 3 su", "tsC",  "tsCs su"};
    for (const char* name : unknown) {
        FontSymbol* symbol = Acquire(name);
        auto* composite = dynamic_cast<CompositeSymbol*>(symbol);
        // This check ends the test on failure, because the next line reads through the pointer.
        ASSERT_NE(composite, nullptr) << name;
        EXPECT_EQ(composite->MemberCount(), 0) << name;
        EXPECT_EQ(symbol->GetName(), name);
    }
    // Styles 11 and 4 lie just outside the drawn range of 5 to 10, so even a well-formed meter
    // gets no members. The second check uses 7 over 8 to have a name that this document has not
    // built yet.
    UseTimeSignatureStyle(11);
    EXPECT_EQ(static_cast<CompositeSymbol*>(Acquire(outOfStyle.c_str()))->MemberCount(), 0);
    UseTimeSignatureStyle(4);
    EXPECT_EQ(static_cast<CompositeSymbol*>(Acquire(MeterInGlyphTableTest(7, 8).c_str()))->MemberCount(), 0);

    // Calls recorded while the symbols were built are dropped first, so that the final check sees
    // only what drawing them produced.
    port.Clear();
    for (FontSymbol* symbol : SymbolsOf(document))
        symbol->Draw(&port, 0, 0, 20, 100, 'l');
    EXPECT_TRUE(port.CallsNamed("DrawChar").empty());
}

TEST_F(GlyphTableTest, CopiedAccidentalNames) {
    // An optional "Grace" becomes G and a final P becomes an opening parenthesis: "GraceDDiesisP"
    // gives "#GD(". Names already in the short form pass unchanged, and an unknown one comes back
    // whole, with its prefix and final P.
    const std::pair<const char*, const char*> cases[] = {
        {"#d(", "#d("},        {"#GOb", "#GOb"},          {"Diesis", "#d"},
        {"DiesisP", "#d("},    {"GraceDDiesisP", "#GD("}, {"TriBemolle", "#T"},
        {"BequadroSu", "#s"},  {"BequadroGiuP", "#S("},   {"Bemolle", "#b"},
        {"MonoBemolle", "#M"}, {"Strano", "Strano"},      {"GraceStranoP", "GraceStranoP"},
    };
    for (const auto& [source, copied] : cases)
        EXPECT_EQ(CopiedAccidentalName(source), copied) << source;
}

// The (face, character) pairs of the music fonts' character map.
std::set<std::pair<std::string, int>> MapOfTheMusicFonts() {
    std::ifstream file(std::string(ZUNA_SOURCE_DIR) + "/resources/fonts/music-font-map.txt");
    std::set<std::pair<std::string, int>> glyphs;
    std::string line;
    while (std::getline(file, line)) {
        // Text from a "#" onward is a comment. Without one, find returns npos and the whole line
        // is kept.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string face;
        int code;
        // Blank lines and lines without a face and a decimal code are skipped, and anything after
        // the code is ignored. The face is read as one word, so it cannot contain a space.
        if (words >> face >> code) glyphs.insert({face, code});
    }
    return glyphs;
}

TEST_F(GlyphTableTest, EveryBuiltInGlyphStandsInTheMusicFontsCharacterMap) {
    const auto map = MapOfTheMusicFonts();
    // An unopened file yields an empty map. Stopping here gives one clear failure instead of one
    // for each glyph.
    ASSERT_FALSE(map.empty());
    std::vector<std::string> names;
    int count = 0;
    const FixedGlyph* entries = FixedGlyphs(count);
    for (int i = 0; i < count; ++i)
        names.push_back(entries[i].name);
    for (const char* name :
         {"#A(", "#d(", "#b(", "#D(", "#B(", "#m(", "#M(", "#t(", "#T(", "#s(", "#S(", "cs1$bbbbbbb",
          "cs1%DDDDDDD", "cs1%BBBBBBB", "tsC 0 su 189*Brunatelo", "tsCs 0 su 189*Brunatelo"})
        names.push_back(name);
    for (const char* dynamic : {"Dpppp", "Dppp", "Dpp", "Dp", "DP", "DF", "Df", "Dff", "Dfff", "Dffff", "DS",
                                "Dfz", "Dfp", "Dfpp", "Dsfz", "Dsffz", "Dsfpp"})
        names.push_back(dynamic);
    // The list grows with each style and is checked in full on every pass, so earlier names are
    // acquired again from the same document.
    for (int16_t style = 5; style <= 10; ++style) {
        UseTimeSignatureStyle(style);
        for (int d : {2, 4, 8, 16, 32, 64, 128}) {
            // This numerator holds all ten digits and still fits in an int. Adding the style to
            // the size gives each style its own names, 194 for style 5 up to 199 for style 10.
            // Otherwise the names would repeat, as the document is not renewed here.
            names.push_back(MeterInGlyphTableTest(1234567890, d, "", 189 + style));
            names.push_back(MeterInGlyphTableTest(5, d, "+ 3 su 2", 200 + style));
        }
        for (const std::string& name : names)
            for (const GlyphPart& part : PartsOf(Acquire(name.c_str()))) {
                // Face and character must match as a pair; the same character in the other music
                // font does not count.
                EXPECT_TRUE(map.count({part.face, part.glyph})) << part;
                // The port draws "/" as character 148.
                if (part.glyph == 47) {
                    EXPECT_TRUE(map.count({part.face, 148})) << part;
                }
            }
    }
}

} // namespace
