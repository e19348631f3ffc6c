/*
 * Saves the example minuet to a temporary folder and prints the offsets where the saved bytes
 * differ from the source; differences are only printed and never fail the test.
 */
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

TEST_F(ShellFixture, ProbeMinuetBytes) {
    const QString source = QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun");
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(source));
    ASSERT_NE(document, nullptr);
    QTemporaryDir folder;
    const QString first = folder.filePath("first.zun");
    EXPECT_TRUE(document->DoSave(first, true));
    QFile a(source), b(first);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray x = a.readAll(), y = b.readAll();
    std::printf("sizes %d %d\n", int(x.size()), int(y.size()));
    int shown = 0;
    // Stops after 60 differences or at the shorter file's end, so surplus bytes in the longer one
    // show only in the sizes line.
    for (int i = 0; i < std::min(x.size(), y.size()) && shown < 60; ++i)
        if (x[i] != y[i]) {
            std::printf("at %d: %02x -> %02x\n", i, uint8_t(x[i]), uint8_t(y[i]));
            ++shown;
        }
}
