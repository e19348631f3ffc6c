#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "platform/ui/DocumentTemplate.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreDamages.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {
// The reason said under "Fichier non valide" for a document that the reader
// takes and the editor's checks refuse.
constexpr const char* kRefusedScoreReason =
    "Le document est endommagé (valeurs hors limites ou réglages manquants).";
} // namespace

// Every damaged score that the reader takes is refused by the editor's open
// command with "Fichier non valide", and nothing opens. Set ZUNA_WRITE_DAMAGED
// to a folder (the repository's tests/data/store/damaged-documents) to keep the
// files there, one per damage, for the document fuzz target's replay and seeds.
TEST_F(ShellFixture, EveryDamagedScoreIsRefusedAsAnInvalidFile) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString target = qEnvironmentVariableIsSet("ZUNA_WRITE_DAMAGED")
                               ? QString::fromLocal8Bit(qgetenv("ZUNA_WRITE_DAMAGED"))
                               : temporary.path();
    for (const ScoreDamage& damage : ScoreDamages::All()) {
        const QString name = QString(damage.what).replace(QRegularExpression("[^a-z0-9]+"), "-") + ".zun";
        const QString path = QDir(target).filePath(name);
        ASSERT_TRUE(WriteBuilderScore(path, ScoreDamages::kPages, ScoreDamages::kSystemsPerPage,
                                      ScoreDamages::kMeasuresPerSystem, damage.apply))
            << damage.what;
        messages.clear();
        EXPECT_EQ(app->OpenDocument(path), nullptr) << damage.what;
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Fichier non valide\n" + std::string(kRefusedScoreReason) + "\n" +
                                           path.toStdString()})
            << damage.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(app->m_pDocTemplate->Documents().empty()) << damage.what;
    }
}

// The kept documents that the editor's whole path once failed on, and the
// examples: each opens and is drawn, or is refused as invalid; none ends the
// program.
TEST_F(ShellFixture, EveryKeptDamagedDocumentOpensAndDrawsOrIsRefused) {
    QStringList paths;
    for (const char* folder : {ZUNA_TEST_DATA "/store/damaged-documents", ZUNA_SOURCE_DIR "/examples"})
        for (QDirIterator files(folder, {"*.zun"}); files.hasNext();)
            paths << files.next();
    ASSERT_FALSE(paths.empty());
    for (const QString& path : paths) {
        messages.clear();
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        if (!document) {
            // Refused with its reason: each of these files is a damaged document.
            ASSERT_EQ(messages.size(), 1u) << path.toStdString();
            EXPECT_TRUE(QString::fromStdString(messages[0]).startsWith("Fichier non valide\nLe document "))
                << messages[0];
            EXPECT_TRUE(QString::fromStdString(messages[0]).endsWith("\n" + path)) << messages[0];
            continue;
        }
        CZunaWinView* view = document->ScoreView();
        ASSERT_NE(view, nullptr) << path.toStdString();
        view->resize(300, 400);
        view->UpdateNow();
        document->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A score of the tests' builder, saved and opened in the editor: with the
// fonts and every preference record of a new document it opens and is drawn;
// with only the page and measure records that the drawing tests give it, or
// with none, it lacks preference kinds the editor applies on opening, and is
// refused as an invalid file.
TEST_F(ShellFixture, ABuiltScoreOpensWithEveryPreferenceRecordAndIsRefusedWithout) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const struct {
        const char* what;
        std::function<void(ScoreBuilder&, GraphicPort*)> preferences;
        bool opens;
    } cases[] = {
        {"every-record", [](ScoreBuilder& score, GraphicPort* port) { score.AllPreferences(port); }, true},
        {"page-and-measure", [](ScoreBuilder& score, GraphicPort* port) { score.Preferences(port); }, false},
        {"none", [](ScoreBuilder&, GraphicPort*) {}, false},
    };
    for (const auto& c : cases) {
        const QString path = QDir(temporary.path()).filePath(QString(c.what) + ".zun");
        ASSERT_TRUE(WriteBuiltScore(path, [&](ScoreBuilder& score, GraphicPort* port) {
            score.Pages({2});
            c.preferences(score, port);
            score.Staves(port).Measures(2);
            ChordSpec chord;
            score.Chord(port, score.MeasuresOf(0).at(0), chord);
        })) << c.what;
        messages.clear();
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        EXPECT_EQ(document != nullptr, c.opens) << c.what;
        if (document) {
            EXPECT_TRUE(messages.empty()) << c.what;
            CZunaWinView* view = document->ScoreView();
            ASSERT_NE(view, nullptr) << c.what;
            view->resize(300, 400);
            view->UpdateNow();
            document->CloseDocument();
        } else {
            EXPECT_EQ(messages,
                      std::vector<std::string>{"Fichier non valide\n" + std::string(kRefusedScoreReason) +
                                               "\n" + path.toStdString()})
                << c.what;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
