#include "resources/PictureRecipe.h"
#include "resources/GlyphOutlines.h"

#include <gtest/gtest.h>

namespace {

QRect InkBoundsInPictureRecipeTest(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(PictureRecipeTest, WordsItDoesNotUnderstandAndUnknownGlyphsMakeItInvalid) {
    GlyphOutlines::InstallLookup([](const std::string&) { return std::vector<PlacedGlyph>(); });
    const struct {
        const char* recipe;
        bool valid;
    } cases[] = {
        {"w 20; s M 0 0 L 100 100", true},
        {"b 0 0 400 400; c #ff0000; f E 200 200 50 50; c ink; s R 10 10 20 20", true},
        {"s M 0 0 L", false},     // a missing number
        {"s M 0 0 X 4 4", false}, // an unknown path word
        {"q 1 2", false},         // an unknown word
        {"g NoSuchGlyph", false}, // a glyph the table does not know
        {"", false},              // nothing to draw
        {"b 0 0 400 400", false}, // a frame and nothing in it
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureRecipe(c.recipe).IsValid(), c.valid) << c.recipe;
    GlyphOutlines::InstallLookup({});
}

TEST(PictureRecipeTest, ThePictureIsCentredInItsCellAtTheDevicePixelRatio) {
    const PictureRecipe recipe("f R 0 0 100 300");
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = recipe.Render(QSize(16, 16), ratio, Qt::black);
        EXPECT_EQ(image.size(), QSize(16, 16) * ratio);
        const QRect ink = InkBoundsInPictureRecipeTest(image);
        // Framed by its ink: fitted to the cell's height less a pixel on each side, and centred.
        EXPECT_NEAR(ink.height(), 14 * ratio, 1) << ratio;
        EXPECT_NEAR(ink.center().x(), image.width() / 2.0, 1) << ratio;
        EXPECT_NEAR(ink.center().y(), image.height() / 2.0, 1) << ratio;
    }
    // A picture with a frame fills the frame's place: a square in the right half of its frame.
    const QRect framed = InkBoundsInPictureRecipeTest(
        PictureRecipe("b 0 0 400 400; f R 200 0 200 400").Render(QSize(16, 16), 1, Qt::black));
    EXPECT_EQ(framed, QRect(8, 0, 8, 16));
}

} // namespace
