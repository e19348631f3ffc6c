#include "model/marks/SignatureGlyphs.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/marks/GlyphNameWords.h"
#include "model/marks/SimpleFont.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// ---- Key signatures ---------------------------------------------------------

constexpr int kPositions = 7;
// Horizontal steps of a key signature's signs, hundredths of the line space.
// A sharp or flat of the key takes a line space. The naturals that cancel
// the key before are set wider apart, so that their tall stems do not run
// into each other, and the new key stands a little apart from them, as an
// engraver sets a key change.
constexpr int32_t kAccidentalAdvance = 100;
constexpr int32_t kNaturalAdvance = 120;
constexpr int32_t kCancellationGap = 30;

// Per clef group, the sharp row and the flat row: vertical offsets of the k-th
// accidental with the drawing point on the bottom staff line.
constexpr int16_t kKeyRows[14][kPositions] = {
    {-400, -250, -450, -300, -150, -350, -200}, // sharps, G clef on the second line
    {-200, -350, -150, -300, -100, -250, -50},  // flats
    {-300, -150, -350, -200, -50, -250, -100},  // sharps, F clef on the fourth line
    {-100, -250, -50, -200, 0, -150, 50},       // flats
    {-350, -200, -400, -250, -100, -300, -150}, // sharps, C clef on the third line
    {-150, -300, -100, -250, -50, -200, 0},     // flats
    {-100, -300, -150, -350, -200, -400, -250}, // sharps, C clef on the fourth line
    {-250, -400, -200, -350, -150, -300, -100}, // flats
    {-200, -50, -250, -100, -300, -150, -350},  // sharps, C clef on the fifth line
    {-350, -150, -300, -100, -250, -50, -200},  // flats
    {-150, -350, -200, -400, -250, -450, -300}, // sharps, C clef on the first line
    {-300, -450, -250, -400, -200, -350, -150}, // flats
    {-250, -100, -300, -150, -350, -200, -400}, // sharps, C clef on the second line
    {-400, -200, -350, -150, -300, -100, -250}, // flats
};

// The clef group (row pair) of the clef kind codes 0 to 13.
constexpr int8_t kClefGroup[14] = {0, 0, 1, 0, 0, 1, 4, 3, 2, 6, 5, 0, 0, 0};

struct KeySignatureName {
    int clef;
    bool cancelledSharps;
    std::string_view cancellation; // "b" and "-"
    std::string_view accidentals;  // "D" and "B"
};

std::optional<KeySignatureName> ReadKeySignatureName(std::string_view name) {
    const size_t separator = name.find_first_of("%$", 2);
    if (separator == std::string_view::npos || separator == 2 || separator > 4) return std::nullopt;
    int clef = 0;
    for (char c : name.substr(2, separator - 2)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        clef = clef * 10 + (c - '0');
    }
    if (clef > 13) return std::nullopt;
    std::string_view rest = name.substr(separator + 1);
    const size_t patternEnd = std::min(rest.find_first_not_of("b-"), rest.size());
    KeySignatureName read{clef, name[separator] == '$', rest.substr(0, patternEnd), rest.substr(patternEnd)};
    if (read.accidentals.find_first_not_of("DB") != std::string_view::npos) return std::nullopt;
    if (read.cancellation.size() > kPositions || read.accidentals.size() > kPositions) return std::nullopt;
    return read;
}

SimpleFont* KeyMember(const char* name, unsigned char glyph, int32_t x, int32_t y, GraphicPort* port) {
    return new SimpleFont(name, glyph, GlyphFaceName(GlyphFace::Main), 400, 0, x, y, port);
}

// ---- Time signatures --------------------------------------------------------

TimeSignatureGlyphSettings gTimeSignatureSettings;

// The numbers at the given word positions, as a formatted read takes them (a
// number at the start of the word); nothing when one of them does not read.
std::optional<std::vector<long>> NumbersAt(std::string_view text, std::initializer_list<size_t> positions) {
    const std::vector<std::string_view> words = GlyphNameWords(text);
    std::vector<long> numbers;
    for (size_t position : positions) {
        if (position >= words.size()) return std::nullopt;
        const std::optional<long> value = NumberAtStartOf(words[position]);
        if (!value) return std::nullopt;
        numbers.push_back(*value);
    }
    return numbers;
}

int32_t ScaledInSignatureGlyphs(long s, int factor) {
    return static_cast<int32_t>(int64_t{s} * factor / 189);
}

// The composite of a time signature in the making: every member in one face.
class TimeSignatureLayout {
public:
    TimeSignatureLayout(GraphicPort* port, const char* name, const std::string& face, int32_t digitSize)
        : _port(port), _face(face), _digitSize(digitSize), _composite(new CompositeSymbol(name)) {}

    // Each digit named by its one-character text, at x0 + step × i.
    void Digits(const std::string& digits, int32_t x0, int32_t step, int32_t y) {
        DigitsAtSize(digits, x0, step, y, _digitSize);
    }
    void DigitsAtSize(const std::string& digits, int32_t x0, int32_t step, int32_t y, int32_t size) {
        for (size_t i = 0; i < digits.size(); ++i)
            Glyph(std::string(1, digits[i]).c_str(), static_cast<unsigned char>(digits[i]),
                  x0 + step * static_cast<int32_t>(i), y, size);
    }
    void Glyph(const char* name, unsigned char glyph, int32_t x, int32_t y, int32_t size) {
        _composite->Append(new SimpleFont(name, glyph, _face.c_str(), size, 0, x, y, _port));
    }
    void Plus(int32_t x) { Glyph("+", 43, x, -100, _digitSize); }
    CompositeSymbol* Result() const { return _composite; }

private:
    GraphicPort* _port;
    std::string _face;
    int32_t _digitSize;
    CompositeSymbol* _composite;
};

// c of the parenthesised layouts: twice a positive shift, else its opposite, h when that is 0.
int32_t ParenthesisShift(int32_t w, int32_t h) {
    const int32_t c = w > 0 ? 2 * w : -w;
    return c == 0 ? h : c;
}

int32_t Length(const std::string& text) {
    return static_cast<int32_t>(text.size());
}

} // namespace

FontSymbol* BuildKeySignatureSymbol(GraphicPort* port, Document*, const char* name) {
    const std::optional<KeySignatureName> read = ReadKeySignatureName(name);
    if (!read) return BuildEmptySymbol(name);
    const int group = kClefGroup[read->clef];
    const int16_t* naturalRow = kKeyRows[2 * group + (read->cancelledSharps ? 0 : 1)];
    const bool newFlats = !read->accidentals.empty() && read->accidentals[0] == 'B';
    const int16_t* accidentalRow = kKeyRows[2 * group + (newFlats ? 1 : 0)];

    auto* composite = new CompositeSymbol(name);
    int32_t x = 0;
    bool cancelled = false;
    for (size_t k = 0; k < read->cancellation.size(); ++k) {
        if (read->cancellation[k] != 'b') continue;
        composite->Append(KeyMember("bequadro", 110, x, naturalRow[k], port));
        x += kNaturalAdvance;
        cancelled = true;
    }
    if (cancelled && !read->accidentals.empty()) x += kCancellationGap;
    for (size_t k = 0; k < read->accidentals.size(); ++k) {
        const bool sharp = read->accidentals[k] == 'D';
        composite->Append(
            KeyMember(sharp ? "diesis" : "bemolle", sharp ? 35 : 98, x, accidentalRow[k], port));
        x += kAccidentalAdvance;
    }
    return composite;
}

std::string FaceFromTimeSignatureName(const char* name) {
    const char* star = std::strchr(name, '*');
    if (!star) return std::string();
    std::string_view after(star + 1);
    return std::string(after.substr(0, after.find_first_of("+\xA4")));
}

FontSymbol* BuildTimeSignatureSymbol(GraphicPort* port, Document*, const char* name) {
    const std::string face = FaceFromTimeSignatureName(name);
    const std::string_view text(name);
    if (text.find("tsC") != std::string_view::npos) {
        const auto numbers = NumbersAt(text, {1, 3}); // style, size
        if (!numbers) return BuildEmptySymbol(name);
        const unsigned char glyph = text.find("tsCs") != std::string_view::npos ? 67 : 99;
        return new SimpleFont(name, glyph, face.c_str(), ScaledInSignatureGlyphs((*numbers)[1], 410), 0, 0, 0,
                              port);
    }
    const auto numbers = NumbersAt(text, {1, 3, 5, 7}); // n, d, style, size
    const TimeSignatureGlyphSettings settings = gTimeSignatureSettings;
    if (!numbers || settings.style < 5 || settings.style > 10) return BuildEmptySymbol(name);
    const int n = static_cast<int>((*numbers)[0]);
    const int d = static_cast<int>((*numbers)[1]);
    const long s = (*numbers)[3];
    // The second fraction "+ e su f", read after the "+".
    const size_t plusAt = text.find('+', text.find('*') == std::string_view::npos ? 0 : text.find('*'));
    const bool plus = plusAt != std::string_view::npos;
    std::optional<std::vector<long>> second;
    if (plus) second = NumbersAt(text.substr(plusAt + 1), {0, 2});
    if (plus && (settings.style == 7 || settings.style == 8) && !second) return BuildEmptySymbol(name);

    const std::string N = std::to_string(n), D = std::to_string(d);
    const int32_t p = settings.numeratorOffset, q = settings.denominatorOffset;
    const int32_t h = ScaledInSignatureGlyphs(s, 50);
    const int32_t w = h * (Length(D) - Length(N));
    const int32_t c = ParenthesisShift(w, h);
    const int32_t m = std::max(Length(N), Length(D));
    const int32_t parenthesisSize = ScaledInSignatureGlyphs(s, 650);
    TimeSignatureLayout layout(port, name, face, ScaledInSignatureGlyphs(s, 420));

    switch (settings.style) {
    case 5: // "Norm"
        if (n == 1)
            layout.Digits(N, 25, 0, -p - 100);
        else
            layout.Digits(N, 0, 100, -p - 100);
        layout.Digits(D, -w, 100, q + 100);
        break;
    case 6: // "Par"
        layout.Glyph("ParentesiAperta", 40, -c, 150, parenthesisSize);
        layout.Digits(N, 100, 100, -p - 100);
        layout.Digits(D, -w + 100, 100, q + 100);
        layout.Glyph("ParentesiChiusa", 41, Length(N) < Length(D) ? 100 * m - c / 2 + 200 : 100 * m + 200,
                     150, parenthesisSize);
        break;
    case 7: // "Comp"
        if (!plus) {
            layout.Digits(N, 0, 100, -p - 100);
            layout.Digits(D, -w, 100, q + 100);
        } else {
            const std::string E = std::to_string((*second)[0]), F = std::to_string((*second)[1]);
            const int32_t w1 = 50 * (Length(D) - Length(F) - Length(E) - 3);
            layout.Digits(E, 0, 100, -p - 100);
            layout.Plus(100 * (Length(E) + 1));
            layout.Digits(F, 100 * (Length(E) + 3), 100, -p - 100);
            layout.Digits(D, -w1, 100, q + 100);
        }
        break;
    case 8: { // "RipComp"
        layout.Digits(N, 0, 100, -p - 100);
        layout.Digits(D, -w, 100, q + 100);
        int32_t k = m + 1;
        if (plus) {
            layout.Glyph("ParentesiAperta", 40, 100 * k - c, 150, parenthesisSize);
            k = k + 1;
            const std::string E = std::to_string((*second)[0]), F = std::to_string((*second)[1]);
            const int32_t t = Length(D) - Length(F) - Length(E) - 3;
            const int32_t w2 = h * t;
            const int32_t c2 = ParenthesisShift(w2, h);
            const int32_t m2 = std::max(Length(D), Length(F) + Length(E) + 3);
            layout.Digits(E, 100 * k, 100, -p - 100);
            layout.Plus(100 * (k + Length(E) + 1));
            layout.Digits(F, 100 * (k + Length(E) + 3), 100, -p - 100);
            layout.Digits(D, 100 * k - w2, 100, q + 100);
            k = k + std::max(Length(F), Length(D));
            layout.Glyph("ParentesiChiusa", 41,
                         Length(F) + Length(E) + 3 < Length(D) ? 100 * (k + m2) - c2 / 2 : 100 * (k + m2),
                         150, parenthesisSize);
        }
        break;
    }
    case 9: { // "DenDur"
        layout.Digits(N, 100, 100, -p - 100);
        struct NoteValue {
            int d;
            const char* name;
            unsigned char glyph;
        };
        static constexpr NoteValue kValues[] = {{2, "meta", 72},   {4, "quarto", 81}, {8, "_8", 69},
                                                {16, "_16", 88},   {32, "_32", 82},   {64, "_64", 239},
                                                {128, "_128", 130}};
        const NoteValue* value = nullptr;
        for (const NoteValue& v : kValues)
            if (v.d == d) value = &v;
        if (value)
            layout.Glyph(value->name, value->glyph, 100 * Length(N), q + 100,
                         ScaledInSignatureGlyphs(s, 420));
        else
            layout.Digits(D, -w + 100, 100, q + 100);
        break;
    }
    case 10: // "DenHid"
        layout.DigitsAtSize(N, 100, 100, -p, ScaledInSignatureGlyphs(s, 800));
        break;
    }
    return layout.Result();
}

TimeSignatureGlyphSettings GetTimeSignatureGlyphSettings() {
    return gTimeSignatureSettings;
}

void SetTimeSignatureGlyphSettings(const TimeSignatureGlyphSettings& settings) {
    gTimeSignatureSettings = settings;
}
