#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>

// The example documents of examples/, made with the project's own model code.
// Set ZUNA_WRITE_EXAMPLES to a folder (the repository's examples/) to write
// them there; otherwise they are written to a temporary folder. Either way each
// must open in the editor.
TEST_F(ShellFixture, TheExampleDocumentsAreWrittenAndOpen) {
    QTemporaryDir temporary;
    const QString target = qEnvironmentVariableIsSet("ZUNA_WRITE_EXAMPLES")
                               ? QString::fromLocal8Bit(qgetenv("ZUNA_WRITE_EXAMPLES"))
                               : temporary.path();
    ASSERT_TRUE(QDir().mkpath(target));
    struct Example {
        const char* name;
        int pages;
        int systemsPerPage;
        int measuresPerSystem;
    } examples[] = {
        {"duo-four-pages.zun", 4, 3, 4},
        {"duo-one-page.zun", 1, 2, 3},
    };
    for (const Example& example : examples) {
        const QString path = QDir(target).filePath(example.name);
        ASSERT_TRUE(WriteBuilderScore(path, example.pages, example.systemsPerPage, example.measuresPerSystem))
            << example.name;
        EXPECT_NE(app->OpenDocument(path), nullptr) << example.name;
    }
    EXPECT_TRUE(messages.empty());
}
