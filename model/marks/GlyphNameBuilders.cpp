/*
 * Turns glyph names that describe themselves into symbols, by reading the name character by
 * character or word by word. Accidentals go through ParseAccidentalName and the kAccidentals
 * table, which serve both the symbol builder and AccidentalGlyphMembers, so the two agree on
 * glyph, size and place. Rows and dynamics append one main-font glyph per character to a
 * composite, and custom heads read their face and numbers from the words after the first.
 * CopiedAccidentalName works the other way, from an older name to one that the accidental parser
 * reads.
 */
#include "model/marks/GlyphNameBuilders.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameWords.h"
#include "model/marks/SimpleFont.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

const char* const kMainFace = GlyphFaceName(GlyphFace::Main);

// One row per kind. plainX places the glyph when it stands alone; leftX, glyphX and one of the two
// right offsets place the opening parenthesis, the glyph and the closing parenthesis when it is
// enclosed.
struct AccidentalKind {
    char letter;
    const char* word;
    uint8_t glyph;
    GlyphFace face;
    int16_t plainX;
    int16_t leftX;
    int16_t glyphX;
    int16_t rightXOrnament;
    int16_t rightX;
};

// In the order of the kind codes 0 to 10.
constexpr AccidentalKind kAccidentals[] = {
    {'A', "Bequadro", 110, GlyphFace::Main, 0, -110, -60, 20, 30},
    {'d', "Diesis", 35, GlyphFace::Main, 0, -110, -60, 20, 30},
    {'b', "Bemolle", 98, GlyphFace::Main, 0, -110, -60, 20, 30},
    {'D', "DDiesis", 220, GlyphFace::Main, -50, -110, -60, 20, 30},
    {'B', "DBemolle", 186, GlyphFace::Main, -70, -120, -70, 20, 30},
    {'m', "Monesis", 135, GlyphFace::Second, 0, -110, -60, 20, 30},
    {'M', "MonoBemolle", 137, GlyphFace::Second, 0, -110, -60, 20, 30},
    {'t', "Triesis", 136, GlyphFace::Second, -30, -140, -90, -10, 0},
    {'T', "TriBemolle", 37, GlyphFace::Second, -90, -200, -150, -70, -60},
    {'s', "BequadroSu", 148, GlyphFace::Second, 0, -110, -60, 20, 30},
    {'S', "BequadroGiu", 149, GlyphFace::Second, 0, -110, -60, 20, 30},
};

// The order in which an older name's kind word is looked for: every longer
// word before the shorter word it contains.
constexpr const char* kOlderWordOrder[] = {"Monesis",  "MonoBemolle", "Triesis",    "TriBemolle",
                                           "DDiesis",  "DBemolle",    "BequadroSu", "BequadroGiu",
                                           "Bequadro", "Diesis",      "Bemolle"};

const AccidentalKind* KindOfLetter(char letter) {
    for (const AccidentalKind& kind : kAccidentals)
        if (kind.letter == letter) return &kind;
    return nullptr;
}

const AccidentalKind* KindOfWord(const char* word) {
    for (const AccidentalKind& kind : kAccidentals)
        if (std::strcmp(kind.word, word) == 0) return &kind;
    return nullptr;
}

// An accidental's glyph name read after its "#": "G" for the grace size,
// "O" for an ornament's, the kind's letter, then "(" when it stands in
// parentheses.
struct AccidentalName {
    const AccidentalKind* kind = nullptr; // null for an unknown letter
    int16_t size = kAccidentalSize;
    bool ornament = false;
    bool inParentheses = false;

    // Where the closing parenthesis stands.
    int16_t RightX() const { return ornament ? kind->rightXOrnament : kind->rightX; }

    static constexpr int16_t kAccidentalSize = 400;
    static constexpr int16_t kGraceSize = 300;
    static constexpr int16_t kOrnamentReduction = 200;
};

// The prefixes are read in a fixed order, "G" before "O", and each is optional. "#GOd(" gives size
// 300 - 200 = 100, an ornament, the kind "Diesis" and parentheses; in "#OGd" the "G" is taken for
// the kind letter, which no row has, so kind stays null.
AccidentalName ParseAccidentalName(const char* name) {
    AccidentalName parsed;
    const char* p = name + 1; // after "#"
    if (*p == 'G') {
        parsed.size = AccidentalName::kGraceSize;
        ++p;
    }
    parsed.ornament = *p == 'O';
    if (parsed.ornament) {
        parsed.size -= AccidentalName::kOrnamentReduction;
        ++p;
    }
    parsed.kind = *p ? KindOfLetter(*p) : nullptr;
    // The next character is looked at only when a kind was found: then p stands on a letter, and
    // p[1] is at worst the terminating zero.
    parsed.inParentheses = parsed.kind && p[1] == '(';
    return parsed;
}

SimpleFont* MainFontGlyph(const char* name, unsigned char glyph, int32_t size, int32_t x, int32_t y,
                          GraphicPort* port) {
    return new SimpleFont(name, glyph, kMainFace, size, 0, x, y, port);
}

} // namespace

CompositeSymbol* BuildEmptySymbol(const char* name) {
    return new CompositeSymbol(name);
}

FontSymbol* BuildAccidentalSymbol(GraphicPort* port, Document*, const char* name) {
    const AccidentalName parsed = ParseAccidentalName(name);
    const AccidentalKind* kind = parsed.kind;
    if (!kind) return BuildEmptySymbol(name);
    const char* face = GlyphFaceName(kind->face);
    const int32_t size = parsed.size;
    if (!parsed.inParentheses) return new SimpleFont(name, kind->glyph, face, size, 0, kind->plainX, 0, port);

    // "#d(" places the left parenthesis at x -110, the sharp at -60 and the right parenthesis at
    // 30; for "#Od(" the last one moves to 20. Both parentheses sit at y 50, the glyph at 0.
    auto* composite = new CompositeSymbol(name);
    composite->Append(MainFontGlyph("ParLeft", 40, size, kind->leftX, 50, port));
    composite->Append(new SimpleFont(kind->word, kind->glyph, face, size, 0, kind->glyphX, 0, port));
    composite->Append(MainFontGlyph("ParRight", 41, size, parsed.RightX(), 50, port));
    return composite;
}

// Repeats the placing of BuildAccidentalSymbol without making symbols, so a change to the offsets
// or to the parenthesis glyphs there must be made here too. Unlike the builder, it checks for the
// leading "#" itself.
std::vector<GlyphMember> AccidentalGlyphMembers(const char* name) {
    if (name[0] != '#') return {};
    const AccidentalName parsed = ParseAccidentalName(name);
    const AccidentalKind* kind = parsed.kind;
    if (!kind) return {};
    const int16_t size = parsed.size;
    if (!parsed.inParentheses) return {{kind->glyph, kind->face, size, kind->plainX, 0}};
    return {{40, GlyphFace::Main, size, kind->leftX, 50},
            {kind->glyph, kind->face, size, kind->glyphX, 0},
            {41, GlyphFace::Main, size, parsed.RightX(), 50}};
}

FontSymbol* BuildGlyphRowSymbol(GraphicPort* port, Document*, const char* name) {
    auto* composite = new CompositeSymbol(name);
    // The first character only marks the kind of name and is skipped, so the name must not be
    // empty. The second character lands at x 0, the third at 100, the fourth at 200.
    for (int i = 1; name[i]; ++i) {
        const char text[2] = {name[i], 0};
        composite->Append(
            MainFontGlyph(text, static_cast<unsigned char>(name[i]), 400, 100 * (i - 1), 0, port));
    }
    return composite;
}

FontSymbol* BuildDynamicsSymbol(GraphicPort* port, Document*, const char* name) {
    auto* composite = new CompositeSymbol(name);
    int32_t x = 0;
    SimpleFont* previous = nullptr;
    for (int i = 1; name[i]; ++i) {
        if (previous) {
            Rect bounds;
            previous->GetBounds(bounds, port, 100, 100);
            const int32_t width = bounds.right - bounds.left;
            // The advance is less than the ink width, so the letters close up, and more so before
            // an "f". After a letter 120 wide an "f" starts 60 further on, any other letter 90.
            // The width is measured at unit 100 and 100 percent, and x adds up over the letters.
            x += name[i] == 'f' ? width / 2 : width * 3 / 4;
        }
        const char text[2] = {name[i], 0};
        previous = MainFontGlyph(text, static_cast<unsigned char>(name[i]), 400, x, 0, port);
        composite->Append(previous);
    }
    return composite;
}

FontSymbol* BuildCustomSymbol(GraphicPort* port, Document*, const char* name) {
    constexpr size_t kFaceLimit = 255;
    const std::vector<std::string_view> words = GlyphNameWords(name);
    std::string face = words.size() > 1 ? std::string(words[1].substr(0, kFaceLimit)) : std::string();
    // A face name with spaces would be cut into several words, so the name carries underscores in
    // their place and they are turned back here.
    for (char& c : face)
        if (c == '_') c = ' ';
    // Size, style and x offset default to 0, the y offset to 50; reading stops at the first word that is no
    // number.
    long values[4] = {0, 0, 0, 50};
    // The numbers are taken by position, from the third word on. The words "400", "0", "abc", "20"
    // give size 400 and style 0; x stays 0 and y stays 50, because the "20" after the bad word is
    // not reached.
    for (size_t i = 0; i < 4 && i + 2 < words.size(); ++i) {
        const std::optional<long> value = NumberAtStartOf(words[i + 2]);
        if (!value) break;
        values[i] = *value;
    }
    const char* custom = std::strstr(name, "Custom");
    // The character right after the six letters of "Custom" is the glyph; searching for the word
    // lets a "Grace" before it pass. A name without the word gets glyph 0.
    const auto glyph = static_cast<unsigned char>(custom ? custom[6] : 0);
    return new SimpleFont(name, glyph, face.c_str(), static_cast<int32_t>(values[0]),
                          static_cast<int8_t>(values[1]), static_cast<int32_t>(values[2]),
                          static_cast<int32_t>(values[3]), port);
}

std::string CopiedAccidentalName(const char* name) {
    if (name[0] == '#') return name;
    for (const char* word : kOlderWordOrder) {
        if (!std::strstr(name, word)) continue;
        std::string rewritten = "#";
        if (std::strstr(name, "Grace")) rewritten += 'G';
        // KindOfWord's result is used without a null test, so every word of kOlderWordOrder must
        // also stand in kAccidentals, spelled the same. "GraceDDiesisP" becomes "#GD(": were
        // "Diesis" tried before "DDiesis", it would come out as "#Gd(".
        rewritten += KindOfWord(word)->letter;
        if (std::strchr(name, 'P')) rewritten += '(';
        return rewritten;
    }
    // No kind word: a rewritten name would name no accidental; the copy keeps the source's name.
    return name;
}
