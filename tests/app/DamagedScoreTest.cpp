#include "ShellFixture.h"

#include "platform/ui/DocumentTemplate.h"
#include "support/ScoreDamages.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

// Every damaged score that the reader takes is refused by the editor's open
// command with "Fichier non valide", and nothing opens.
TEST_F(ShellFixture, EveryDamagedScoreIsRefusedAsAnInvalidFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const ScoreDamage& damage : ScoreDamages::All()) {
        const QString path = folder.filePath("damaged.zun");
        ASSERT_TRUE(WriteBuilderScore(path, ScoreDamages::kPages, ScoreDamages::kSystemsPerPage,
                                      ScoreDamages::kMeasuresPerSystem, damage.apply))
            << damage.what;
        messages.clear();
        EXPECT_EQ(app->OpenDocument(path), nullptr) << damage.what;
        EXPECT_EQ(messages, std::vector<std::string>{"Fichier non valide"}) << damage.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(app->m_pDocTemplate->Documents().empty()) << damage.what;
    }
}
