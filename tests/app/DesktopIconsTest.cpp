#include "ShellFixture.h"

#include "app/DesktopIcons.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The share of a picture's pixels that are dark ink (the staff, the clef and the notes).
double InkShare(const QImage& picture) {
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() > 200 && pixel.lightness() < 100) ++ink;
        }
    return double(ink) / (picture.width() * picture.height());
}

} // namespace

TEST_F(ShellFixture, TheWindowsCarryTheEmblemThatTheDesktopIsGiven) {
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(frame->windowIcon().isNull());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(DesktopIcons::WriteIconTheme(folder.path(), &error)) << error.toStdString();
    for (int size : DesktopIcons::kSizes)
        for (const char* picture : {"apps/zuna.png", "mimetypes/application-x-zuna.png"}) {
            const QString path = folder.filePath(QStringLiteral("hicolor/%1x%1/%2").arg(size).arg(picture));
            const QImage image(path);
            ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
            // Drawn from the music font's glyphs: ink, but not a blot.
            const double ink = InkShare(image);
            EXPECT_GT(ink, 0.02) << path.toStdString();
            EXPECT_LT(ink, 0.5) << path.toStdString();
        }
}
