// The voicings of the fret fonts, checked against the chords their labels
// name, and the fonts themselves: a diagram at every code of the chord
// table, kept as a contact sheet of all of them.
#include "dialogs/commands/GuitarChordTable.h"
#include "platform/gdi/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One row of the voicings file. An empty fret is a string that is not played, which is different
// from 0, an open string. The strings run in the order of kOpenStrings, from the low E.
struct Voicing {
    int face = 0;
    int code = 0;
    std::optional<int> frets[6];
    std::string label;
};

// Reads rows of the form face, code, six frets, label, parted by single spaces. Lines that are
// blank or start with # are skipped. The order of the file is kept, since the test pairs rows with
// the chord table by position.
std::vector<Voicing> ReadVoicings() {
    std::vector<Voicing> voicings;
    QFile file(ZUNA_SOURCE_DIR "/resources/fonts/fret-voicings.txt");
    // EXPECT does not leave the function, so a file that fails to open is reported here and yields
    // an empty list, which the caller's size check then meets.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
        const QStringList parts = line.split(' ');
        Voicing v;
        v.face = parts.at(0).toInt();
        v.code = parts.at(1).toInt();
        for (int s = 0; s < 6; ++s)
            if (parts.at(2 + s) != "x") v.frets[s] = parts.at(2 + s).toInt();
        // The label is everything from the ninth part on, joined again with spaces, because labels
        // such as "C#7/9 -- Db7/9" contain spaces themselves.
        v.label = parts.mid(8).join(' ').toStdString();
        voicings.push_back(v);
    }
    return voicings;
}

// The semitones above the root that a chord symbol's suffix names.
const std::map<std::string, std::vector<int>>& Suffixes() {
    // The intervals are folded into one octave: a ninth is 2, an eleventh 5 and a thirteenth 9,
    // the same number as a sixth. Different spellings of a chord, such as "7/9" and "9", therefore
    // have equal lists.
    static const std::map<std::string, std::vector<int>> suffixes = {
        {"", {0, 4, 7}},
        {"5au", {0, 4, 8}},
        {"6", {0, 4, 7, 9}},
        {"maj6", {0, 4, 7, 9}},
        {"6/9", {0, 4, 7, 9, 2}},
        {"7", {0, 4, 7, 10}},
        {"7#5", {0, 4, 8, 10}},
        {"7#5#9", {0, 4, 8, 10, 3}},
        {"7#9", {0, 4, 7, 10, 3}},
        {"7/9", {0, 4, 7, 10, 2}},
        {"7b5", {0, 4, 6, 10}},
        {"7b9", {0, 4, 7, 10, 1}},
        {"9", {0, 4, 7, 10, 2}},
        {"9#5", {0, 4, 8, 10, 2}},
        {"9/#5", {0, 4, 8, 10, 2}},
        {"9/5", {0, 4, 7, 10, 2}},
        {"9b5", {0, 4, 6, 10, 2}},
        {"9b", {0, 4, 7, 10, 1}},
        {"13", {0, 4, 7, 10, 2, 9}},
        {"13#9", {0, 4, 7, 10, 3, 9}},
        {"13b5", {0, 4, 6, 10, 2, 9}},
        {"13b9", {0, 4, 7, 10, 1, 9}},
        {"add9", {0, 4, 7, 2}},
        {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},
        {"m", {0, 3, 7}},
        {"m add9", {0, 3, 7, 2}},
        {"m maj7", {0, 3, 7, 11}},
        {"m11", {0, 3, 7, 10, 2, 5}},
        {"m6", {0, 3, 7, 9}},
        {"m6/9", {0, 3, 7, 9, 2}},
        {"m7", {0, 3, 7, 10}},
        {"m7/11", {0, 3, 7, 10, 5}},
        {"m7/6", {0, 3, 7, 10, 9}},
        {"m9", {0, 3, 7, 10, 2}},
        {"m9/#11", {0, 3, 7, 10, 2, 6}},
        {"m9/#5", {0, 3, 8, 10, 2}},
        {"m9maj7", {0, 3, 7, 11, 2}},
        {"maj7", {0, 4, 7, 11}},
        {"maj7 6/9", {0, 4, 7, 11, 9, 2}},
        {"maj7#5", {0, 4, 8, 11}},
        {"maj7/#5", {0, 4, 8, 11}},
        {"maj7/11", {0, 4, 7, 11, 5}},
        {"maj7/6", {0, 4, 7, 11, 9}},
        {"maj7/6/9", {0, 4, 7, 11, 9, 2}},
        {"maj7/9", {0, 4, 7, 11, 2}},
        {"maj7/9#11", {0, 4, 7, 11, 2, 6}},
        {"maj7b5", {0, 4, 6, 11}},
        {"maj9", {0, 4, 7, 11, 2}},
        {"no3", {0, 7}},
        {"no5", {0, 4}},
        {"sus13", {0, 5, 7, 10, 9}},
        {"sus2", {0, 2, 7}},
        {"sus2/11", {0, 2, 7, 5}},
        {"sus4", {0, 5, 7}},
        {"sus4/7", {0, 5, 7, 10}},
        {"sus4/9", {0, 5, 7, 2}},
        {"sus6/9", {0, 5, 7, 9, 2}},
        {"sus7/9", {0, 5, 7, 10, 2}},
        {"sus9", {0, 5, 7, 10, 2}},
    };
    return suffixes;
}

// Gives 0 for C up to 11 for B. Each # adds one and any other sign takes one off, so "C#" is 1.
int PitchClass(const std::string& name) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    int pitch = letters.at(name.at(0));
    for (char sign : name.substr(1))
        pitch += sign == '#' ? 1 : -1;
    // The 12 is added first because % keeps a negative sign in C++: "Cb" is -1 and becomes 11.
    return (pitch + 12) % 12;
}

constexpr int kPerfectFifth = 7;
constexpr int kNinth = 2;
constexpr int kEleventh = 5;
constexpr int kThirteenth = 9;
constexpr int kMinorSeventh = 10;

// The tones a diagram must sound for a guitarist to read its chord: every
// tone the label names, but the perfect fifth and, in a chord of the
// eleventh or thirteenth, the ninth, which voicings leave out; a slash
// chord's bass too.
std::set<int> NeededTones(const std::string& suffix, int root) {
    // Throws for a suffix that is not in the table, so callers look it up first.
    const std::vector<int>& intervals = Suffixes().at(suffix);
    const auto names = [&](int interval) {
        return std::find(intervals.begin(), intervals.end(), interval) != intervals.end();
    };
    // The minor seventh is required so that a plain sixth is not taken for a thirteenth: "6/9"
    // holds 9 but not 10, and its ninth stays needed.
    const bool extended = names(kMinorSeventh) && (names(kEleventh) || names(kThirteenth));
    std::set<int> needed;
    for (int interval : intervals)
        if (interval != kPerfectFifth && !(extended && interval == kNinth))
            needed.insert((root + interval) % 12);
    return needed;
}

// The two sets bound a voicing from both sides: it may sound nothing outside tones and must sound
// all of needed, which is a subset of tones.
struct ChordTones {
    int root = 0;
    std::set<int> tones;  // every tone the label names
    std::set<int> needed; // the tones the diagram must sound
};

// The root and the pitch classes of a label ("C#7/9 -- Db7/9", "Cm6(2)", "C/D", "Em7/A").
ChordTones ChordOfLabel(std::string label) {
    // Keeps the first of two spellings. Without " -- " find gives npos, and substr then takes the
    // whole label.
    label = label.substr(0, label.find(" -- "));
    // Drops the number in brackets that tells voicings of one chord apart, so "Cm6(2)" is read as
    // "Cm6".
    label = std::regex_replace(label, std::regex(" ?\\(\\d\\)$"), "");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(label, match, std::regex("([A-G][#b]?)(.*)"))) << label;
    const int root = PitchClass(match[1]);
    std::string suffix = match[2];
    std::set<int> tones;
    std::smatch slash;
    // The table is asked first, so "6/9" remains a suffix of its own. What it does not know is
    // split at a slash before a note name: "m7/A" becomes "m7" over A, and "/D" a plain major
    // chord over D.
    if (!Suffixes().count(suffix) && std::regex_match(suffix, slash, std::regex("(.*)/([A-G][#b]?)"))) {
        // The bass is read before suffix is overwritten, because slash holds iterators into that
        // string.
        tones.insert(PitchClass(slash[2]));
        suffix = slash[1];
    }
    EXPECT_TRUE(Suffixes().count(suffix)) << label;
    std::set<int> needed = tones; // the bass of a slash chord, when there is one
    // The check above only records a failure and goes on, so the lookup is guarded again: at would
    // throw for an unknown suffix.
    if (Suffixes().count(suffix)) {
        for (int interval : Suffixes().at(suffix))
            tones.insert((root + interval) % 12);
        // A bass that is also a needed tone of the chord is no trouble, as merge leaves duplicates
        // behind.
        needed.merge(NeededTones(suffix, root));
    }
    return {root, tones, needed};
}

// Pitch classes on the same scale as PitchClass, low string first, so a fret can be added straight
// to them.
constexpr int kOpenStrings[6] = {4, 9, 2, 7, 11, 4}; // E A D G B E

} // namespace

TEST(FretVoicingsTest, EveryChordHasAPlayableVoicingOfItsOwnTones) {
    const std::vector<Voicing> voicings = ReadVoicings();
    // Rows and table entries are paired by index below, so a difference in length ends the test
    // before either is read out of range.
    ASSERT_EQ(voicings.size(), GuitarChordTable::All().size());
    std::map<std::string, std::set<std::vector<int>>> byLabel;
    for (size_t i = 0; i < voicings.size(); ++i) {
        const Voicing& v = voicings[i];
        const GuitarChordTable::Chord& chord = GuitarChordTable::All()[i];
        // These are ASSERTs because one missing or swapped row shifts those after it, and checking
        // them against the wrong chords would only bury the cause.
        ASSERT_EQ(v.label, chord.label);
        ASSERT_EQ(v.face, chord.face) << v.label;
        ASSERT_EQ(v.code, chord.code) << v.label;
        const auto [root, tones, needed] = ChordOfLabel(v.label);
        std::set<int> sounded;
        std::vector<int> fingered;
        std::vector<int> key;
        for (int s = 0; s < 6; ++s) {
            // A string that is not played becomes -1, so that it does not look like an open string
            // when voicings are compared.
            key.push_back(v.frets[s].value_or(-1));
            if (!v.frets[s]) continue;
            // Each fret raises the string by a semitone: the A string, 9, at fret 3 gives 12,
            // which folds to 0, a C.
            const int pitch = (kOpenStrings[s] + *v.frets[s]) % 12;
            EXPECT_TRUE(tones.count(pitch)) << v.label << " string " << s;
            sounded.insert(pitch);
            // Open strings take no finger, so they are left out of the stretch measured below.
            if (*v.frets[s] > 0) fingered.push_back(*v.frets[s]);
        }
        EXPECT_TRUE(sounded.count(root)) << v.label;
        // The diagram draws its own chord: a tone that makes it that chord
        // (the third, the seventh, an altered or added tone) is not left out.
        for (int tone : needed)
            EXPECT_TRUE(sounded.count(tone)) << v.label << " lacks the tone " << tone;
        EXPECT_GE(std::count_if(std::begin(v.frets), std::end(v.frets), [](auto f) { return f.has_value(); }),
                  3)
            << v.label;
        // With no string pressed there is no stretch, and the end iterator that max_element gives
        // for an empty range must not be dereferenced.
        if (!fingered.empty()) {
            // The outer pressed frets differ by three at most, so a hand covers four frets: 5 to 8
            // passes and 5 to 9 does not.
            EXPECT_LE(*std::max_element(fingered.begin(), fingered.end()) -
                          *std::min_element(fingered.begin(), fingered.end()),
                      3)
                << v.label;
        }
        // Without the number in brackets the numbered voicings of one chord fall into the same
        // set, where insert reports false for a fingering already there.
        const std::string shared = std::regex_replace(v.label, std::regex(" ?\\(\\d\\)$"), "");
        EXPECT_TRUE(byLabel[shared].insert(key).second) << "two rows of " << v.label << " share a voicing";
    }
}

TEST(FretVoicingsTest, TheFretFontsDrawEveryCodeOfTheTable) {
    std::map<int, QRawFont> fonts;
    for (int face = 1; face <= 3; ++face) {
        QFont font(GuitarChordTable::FaceName(face), 72);
        // Keeps Qt from borrowing a missing glyph from another font, which would hide a gap in a
        // fret font.
        font.setStyleStrategy(QFont::NoFontMerging);
        fonts[face] = QRawFont::fromFont(font);
        // Qt silently puts another family in place of one it cannot find, so the name of the font
        // really loaded is compared before its glyphs are trusted.
        ASSERT_EQ(fonts[face].familyName(), GuitarChordTable::FaceName(face));
    }
    for (const GuitarChordTable::Chord& chord : GuitarChordTable::All())
        EXPECT_TRUE(fonts[chord.face].supportsCharacter(gdi::CharFromWindows1252(uint8_t(chord.code))))
            << chord.label;

    // The contact sheet: every diagram with its label, in table order.
    constexpr int kColumns = 18;
    constexpr int kCell = 110;
    // Rounds up so that a last, partly filled row has its space: 19 chords would take two rows.
    const int rows = int((GuitarChordTable::All().size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the sheet needs its background before anything
    // is drawn.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont labelFont("DejaVu Sans", 7);
    int at = 0;
    for (const GuitarChordTable::Chord& chord : GuitarChordTable::All()) {
        // The running index fills the sheet from left to right: index 19 is column 1 of row 1, at
        // 110, 110.
        const int x = at % kColumns * kCell;
        const int y = at / kColumns * kCell;
        QFont font(GuitarChordTable::FaceName(chord.face));
        font.setPixelSize(76);
        painter.setFont(font);
        // The diagram is centred in the upper 96 pixels of its 110-pixel cell, and the label in a
        // strip of 14 that begins at pixel 94.
        painter.drawText(QRect(x, y, kCell, kCell - 14), Qt::AlignCenter,
                         QString(gdi::CharFromWindows1252(uint8_t(chord.code))));
        painter.setFont(labelFont);
        painter.drawText(QRect(x, y + kCell - 16, kCell, 14), Qt::AlignCenter,
                         QString::fromUtf8(chord.label));
        ++at;
    }
    // Painting is ended before the image is saved, so that nothing is still drawing on it.
    painter.end();
    // Save does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(sheet.save(ZUNA_TEST_ARTIFACTS "/fret-diagrams.png"));
}
