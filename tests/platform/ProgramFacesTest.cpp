// The program draws every text with faces of its own: each face name a
// document carries resolves to one of them, whatever the host has installed,
// and their letters have the advances of the faces documents name.
#include "platform/ProgramFaces.h"
#include "platform/MusicFonts.h"
#include "platform/TextFonts.h"
#include "platform/gdi/Font.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class ProgramFacesTest : public ::testing::Test {
protected:
    // Qt's font database needs a GUI application, so one is made before the first test of the
    // suite runs; the fonts and raw fonts below depend on it.
    static void SetUpTestSuite() { TestApplication(); }
};

// Makes a font whose em is the given number of pixels: the height is passed negative, which in GDI
// asks for the height of the em and not of the whole character cell. Weight 0 leaves the weight to
// the default, which the style test below expects to come out as "Regular", while 700 has to give
// "Bold".
gdi::Font FontOfInProgramFacesTest(const char* face, int pixels, bool bold = false, bool italic = false) {
    gdi::FontDescription description;
    description.height = -pixels;
    description.weight = bold ? 700 : 0;
    description.italic = italic;
    description.faceName = face;
    return gdi::Font(description);
}

} // namespace

// Covers the ways a name can be resolved: document names go to the serif, sans or mono face,
// "arial black" shows that lower case is accepted, and "Partitura Inesistente", which matches none
// of them, ends at the serif face. The program's own names, with the music and fret faces, have to
// resolve to themselves, so resolving a name twice gives the same face as resolving it once.
TEST_F(ProgramFacesTest, EveryFaceNameResolvesToAFaceOfTheProgram) {
    const struct {
        const char* face;
        const char* resolved;
    } cases[] = {
        {"Times New Roman", ProgramFaces::kSerif},
        {"Times", ProgramFaces::kSerif},
        {"Georgia", ProgramFaces::kSerif},
        {"Partitura Inesistente", ProgramFaces::kSerif},
        {"", ProgramFaces::kSerif},
        {"DejaVu Serif", ProgramFaces::kSerif},
        {"Arial", ProgramFaces::kSans},
        {"arial black", ProgramFaces::kSans},
        {"Helvetica", ProgramFaces::kSans},
        {"MS Sans Serif", ProgramFaces::kSans},
        {"Verdana", ProgramFaces::kSans},
        {"DejaVu Sans", ProgramFaces::kSans},
        {"Courier New", ProgramFaces::kMono},
        {"Courier", ProgramFaces::kMono},
        {"DejaVu Sans Mono", ProgramFaces::kMono},
        {"Lucida Console", ProgramFaces::kMono},
        {ProgramFaces::kSerif, ProgramFaces::kSerif},
        {ProgramFaces::kSans, ProgramFaces::kSans},
        {ProgramFaces::kMono, ProgramFaces::kMono},
        {kMainMusicFace, kMainMusicFace},
        {kSecondMusicFace, kSecondMusicFace},
        {"ZunaFrets1", "ZunaFrets1"},
    };
    // The expectations do not stop the loop, so one run reports each wrong row, with the name that
    // was asked for.
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFaces::Resolve(QString::fromLatin1(c.face)), QString::fromLatin1(c.resolved))
            << c.face;
}

TEST_F(ProgramFacesTest, TheProgramBringsItsTextMusicAndFretFaces) {
    QString error;
    // Loading comes first and ends the test on failure, because the family checks below would then
    // only repeat the same failure; the loader's own message is printed instead.
    ASSERT_TRUE(LoadTextFonts(&error)) << error.toStdString();
    EXPECT_FALSE(TextFontsDirectory().isEmpty());
    const QStringList families = ProgramFaces::Families();
    for (const char* face : {ProgramFaces::kSerif, ProgramFaces::kSans, ProgramFaces::kMono, kMainMusicFace,
                             kSecondMusicFace, "ZunaFrets1", "ZunaFrets2", "ZunaFrets3"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(face))) << face;
    // The names listed for documents must not count as faces of the program. They exist only to be
    // resolved, so adding a real face under one of these names breaks this check.
    for (const QString& face : ProgramFaces::DocumentFaces())
        EXPECT_FALSE(ProgramFaces::Contains(face)) << face.toStdString() << " is a name, not a face";
}

// A font made of a document face draws with the program's face in the style
// asked, its own bold and italic files, never a face of the host.
TEST_F(ProgramFacesTest, AFontOfADocumentFaceIsTheProgramsFaceInTheStyleAsked) {
    const struct {
        const char* face;
        const char* drawn;
    } cases[] = {{"Times New Roman", ProgramFaces::kSerif},
                 {"Arial", ProgramFaces::kSans},
                 {"Courier New", ProgramFaces::kMono},
                 {"Nimbus Roman", ProgramFaces::kSerif},
                 {"Liberation Sans", ProgramFaces::kSans}};
    // Each of the five names is tried in all four styles, 20 fonts in all, since each style has a
    // file of its own that could be missing or be matched wrongly.
    for (const auto& c : cases)
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                SCOPED_TRACE(std::string(c.face) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                const gdi::Font font = FontOfInProgramFacesTest(c.face, 40, bold, italic);
                // A raw font stands for the physical face Qt picked, while a QFont would merely
                // repeat the family that was requested. That is what lets the next checks notice a
                // substitute from the host.
                const QRawFont raw = QRawFont::fromFont(font.ForDrawing(false, 0));
                EXPECT_EQ(raw.familyName(), QString::fromLatin1(c.drawn));
                const QString style = bold && italic ? "Bold Italic"
                                      : bold         ? "Bold"
                                      : italic       ? "Italic"
                                                     : "Regular";
                // The style name is read from the font file itself. If the bold file were missing
                // and Qt thickened the regular one, the family would still match but the name here
                // would not be "Bold".
                EXPECT_EQ(raw.styleName(), style);
                // Without this flag Qt may take a glyph the face lacks from another installed
                // font, and the drawing would then depend on the host.
                EXPECT_TRUE(font.ForDrawing(true, 0).styleStrategy() & QFont::NoFontMerging);
            }
}

// Measured at an em of 2048 pixels, the letters have the advances of the
// faces documents name: those of "Times New Roman", "Arial" and "Courier New".
TEST_F(ProgramFacesTest, TheLettersHaveTheAdvancesOfTheFacesDocumentsName) {
    // With an em of 2048 pixels, one pixel is one design unit of a font built on 2048 units, so
    // the table holds whole numbers. In the Courier row each letter has 1229, which is 0.6 of the
    // em, as a fixed-pitch face needs; in the Arial row the blank has 569, about 0.278 of the em.
    const struct {
        const char* face;
        const char* letters;
        int advances[5];
    } cases[] = {{"Times New Roman", " aHim", {512, 909, 1479, 569, 1593}},
                 {"Arial", " aHim", {569, 1139, 1479, 455, 1706}},
                 {"Courier New", " aHim", {1229, 1229, 1229, 1229, 1229}}};
    for (const auto& c : cases) {
        const QRawFont raw =
            QRawFont::fromFont(FontOfInProgramFacesTest(c.face, 2048).Base(), QFontDatabase::Any);
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromLatin1(c.letters));
        // There must be one glyph for each of the five letters, because the loop below pairs
        // advances, expected values and letters by the same index.
        ASSERT_EQ(glyphs.size(), 5) << c.face;
        // Design metrics leave out hinting, which could move an advance by more than the half
        // pixel allowed below.
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(advances[i].x(), c.advances[i], 0.5) << c.face << " '" << c.letters[i] << "'";
    }
}

// A document face and the program's face it resolves to measure a text alike.
TEST_F(ProgramFacesTest, ADocumentFaceMeasuresAsTheProgramsFace) {
    ::Surface surface;
    const std::string text = "Allegro ma non troppo";
    // Each pair holds a document name and the face it resolves to. Both are measured at the same
    // size on the same context, so a difference can come only from the font selected.
    for (const auto& [document, own] :
         {std::pair{"Times New Roman", ProgramFaces::kSerif}, std::pair{"Arial", ProgramFaces::kSans},
          std::pair{"Courier New", ProgramFaces::kMono}}) {
        // The extent is taken with the font selected at that moment, so each selection has to come
        // directly before its own measurement.
        surface.dc.SelectFont(FontOfInProgramFacesTest(document, 23));
        const gdi::TextExtent asked = surface.dc.GetTextExtent(text.data(), int(text.size()));
        surface.dc.SelectFont(FontOfInProgramFacesTest(own, 23));
        const gdi::TextExtent drawn = surface.dc.GetTextExtent(text.data(), int(text.size()));
        EXPECT_EQ(asked.width, drawn.width) << document;
        EXPECT_EQ(asked.height, drawn.height) << document;
    }
}
