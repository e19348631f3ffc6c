#include "platform/MusicFonts.h"
#include "platform/gdi/Windows1252.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Glyphs are measured at an em of 1000 pixels; the em is four line spaces at
// size 400, so one line space of a glyph drawn at size S is 1000 * 100 / S pixels.
constexpr qreal kEm = 1000;

qreal LineSpace(int size) {
    return kEm * 100 / size;
}

struct MapEntry {
    std::string face;
    int code;
};

std::vector<MapEntry> ReadMap() {
    std::vector<MapEntry> entries;
    QFile file(QStringLiteral(ZUNA_SOURCE_DIR "/resources/fonts/music-font-map.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return entries;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().section(QLatin1Char('#'), 0, 0).simplified();
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        entries.push_back({fields[0].toStdString(), fields[1].toInt()});
    }
    return entries;
}

// The outline of one glyph code, as the face itself holds it (no fallback face).
QPainterPath GlyphPath(const char* face, int code) {
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(int(kEm));
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName() != QLatin1String(face)) return {};
    const QChar character(gdi::CharFromWindows1252(static_cast<unsigned char>(code)));
    const QList<quint32> indexes = raw.glyphIndexesForString(QString(character));
    if (indexes.size() != 1 || indexes[0] == 0) return {};
    return raw.pathForGlyph(indexes[0]);
}

class MusicFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
};

TEST_F(MusicFontsTest, BothFamiliesAreRegistered) {
    QString error;
    ASSERT_TRUE(LoadMusicFonts(&error)) << error.toStdString();
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QLatin1String(kMainMusicFace)));
    EXPECT_TRUE(families.contains(QLatin1String(kSecondMusicFace)));
    EXPECT_TRUE(QFile::exists(QDir(MusicFontsDirectory()).filePath(QStringLiteral("Brunatelo.otf"))));
}

TEST_F(MusicFontsTest, EveryCodeOfTheMapHasInkWithItsLeftEdgeAtTheOrigin) {
    const std::vector<MapEntry> entries = ReadMap();
    ASSERT_GT(entries.size(), 100u);
    for (const MapEntry& entry : entries) {
        SCOPED_TRACE(entry.face + " " + std::to_string(entry.code));
        const QRectF ink = GlyphPath(entry.face.c_str(), entry.code).boundingRect();
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.left(), 0, 1.0);
    }
}

// A blank between symbols of a music text (a metronome mark's ". ") is an
// empty glyph a line space wide in both faces, not the missing-glyph box.
TEST_F(MusicFontsTest, TheBlankIsAnEmptyGlyphALineSpaceWide) {
    for (const char* face : {kMainMusicFace, kSecondMusicFace}) {
        QFont font(QString::fromLatin1(face));
        font.setPixelSize(int(kEm));
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_EQ(raw.familyName(), QLatin1String(face));
        const QList<quint32> indexes = raw.glyphIndexesForString(QStringLiteral(" "));
        ASSERT_EQ(indexes.size(), 1);
        EXPECT_NE(indexes[0], 0u) << face;
        EXPECT_TRUE(raw.pathForGlyph(indexes[0]).isEmpty()) << face;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        EXPECT_NEAR(advances.at(0).x(), kEm / 4, 1.0) << face;
    }
}

// Extents and places in line spaces at the size the glyph table draws each glyph
// with; "middle" is the middle of the ink above the baseline.
struct KeyGlyph {
    const char* what;
    int code;
    int size;
    qreal minHeight, maxHeight;
    qreal middle;
};

const KeyGlyph kKeyGlyphs[] = {
    {"treble clef, G line one space above the baseline", 38, 400, 7.0, 7.6, 2.12},
    {"quarter-note head, centred", 207, 385, 1.0, 1.2, 0.0},
    {"sharp, centred on its pitch", 35, 400, 2.8, 3.2, 0.0},
    {"quarter rest, drawn 0.2 space below the middle line", 206, 400, 2.7, 3.0, 0.35},
    {"time-signature digit 4, centred", 52, 420, 1.9, 2.1, 0.0},
    // A bracket draws its tips at seven times its thickness: 350 at the default
    // thickness of 50, on a staff of line space 100. There an engraved tip
    // rises about a space and a half from the end of the bracket's bar.
    {"bracket's top tip, rising from the baseline", 194, 350, 1.45, 1.65, 0.55},
    {"bracket's bottom tip, falling from the baseline", 76, 350, 1.45, 1.65, -0.55},
};

TEST_F(MusicFontsTest, KeyGlyphsHaveTheirHeightInLineSpaces) {
    for (const KeyGlyph& glyph : kKeyGlyphs) {
        const QRectF ink = GlyphPath(kMainMusicFace, glyph.code).boundingRect();
        const qreal height = ink.height() / LineSpace(glyph.size);
        EXPECT_TRUE(height >= glyph.minHeight && height <= glyph.maxHeight) << glyph.what << ": " << height;
    }
}

TEST_F(MusicFontsTest, KeyGlyphsSitWhereTheGlyphTablePutsThem) {
    for (const KeyGlyph& glyph : kKeyGlyphs) {
        const QRectF ink = GlyphPath(kMainMusicFace, glyph.code).boundingRect();
        // Qt's y grows downward: the ink's middle above the baseline is minus its centre.
        EXPECT_NEAR(-ink.center().y() / LineSpace(glyph.size), glyph.middle, 0.1) << glyph.what;
    }
}

// The inked x range of a glyph outline along the row y; empty when none.
std::pair<qreal, qreal> InkAlong(const QPainterPath& path, qreal y) {
    const QRectF ink = path.boundingRect();
    qreal first = 1, last = 0;
    for (qreal x = ink.left(); x <= ink.right(); x += 0.5)
        if (path.contains(QPointF(x, y))) {
            if (first > last) first = x;
            last = x;
        }
    return {first, last};
}

// An arpeggio stacks copies of its glyph one ink height apart: the glyph's ink
// leaves its bottom where it enters its top, so that the copies join into one
// unbroken wavy line.
TEST_F(MusicFontsTest, ArpeggioCopiesJoinWhenStackedOneInkHeightApart) {
    constexpr int kArpeggio = 103;
    constexpr int kSize = 450;
    const QPainterPath path = GlyphPath(kMainMusicFace, kArpeggio);
    const QRectF ink = path.boundingRect();
    ASSERT_GT(ink.height(), 0);
    EXPECT_NEAR(ink.height() / LineSpace(kSize), 1.0, 0.05) << "a wave a space long";
    const auto top = InkAlong(path, ink.top() + 1);
    const auto bottom = InkAlong(path, ink.bottom() - 1);
    ASSERT_LE(top.first, top.second);
    ASSERT_LE(bottom.first, bottom.second);
    const qreal tolerance = 0.05 * LineSpace(kSize);
    EXPECT_NEAR(top.first, bottom.first, tolerance);
    EXPECT_NEAR(top.second, bottom.second, tolerance);
    EXPECT_GT(top.second - top.first, 0.2 * LineSpace(kSize)) << "a stroke, not a point, meets the next copy";
}

} // namespace
