#include "ShellFixture.h"

#include "platform/ui/DocumentTemplate.h"
#include "support/ScoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Files dragged from the desktop onto the main frame, as the window system
// delivers them: a drag entering the frame, then the drop.
class FileDropTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    void WriteFile(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static std::unique_ptr<QMimeData> Files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    // True when the frame takes a drag of this data as it enters.
    bool Enters(const QMimeData& data) const {
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &enter);
        return enter.isAccepted();
    }

    // Drags the data onto the frame, drops it there and lets the program
    // handle it; true when the drop was taken.
    bool Drops(const QMimeData& data) const {
        Enters(data);
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    std::string Named(const std::string& text, const char* name) const {
        return text + "\n" + QDir::toNativeSeparators(Path(name)).toStdString();
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(FileDropTest, DroppedDocumentsOpenAsOuvrirOpensThemAndOtherFilesAreRefused) {
    EXPECT_TRUE(frame->acceptDrops());
    ASSERT_TRUE(WriteBuilderScore(Path("sonata.zun"), 1, 2, 2));
    ASSERT_TRUE(WriteBuilderScore(Path("etude.ZUN"), 1, 1, 2));
    WriteFile("damaged.zun", "not a score");
    WriteFile("tune.mid", "MThd");

    const auto files = Files({Path("sonata.zun"), Path("damaged.zun"), Path("tune.mid"), Path("etude.ZUN")});
    EXPECT_TRUE(Enters(*files));
    ASSERT_TRUE(Drops(*files));

    // Each document opened in a window of its own, the last one current, and
    // both joined the recent files; the others said why, naming the file
    // (the damaged document with the reason the reader gives).
    const auto& documents = app->m_pDocTemplate->Documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->PathName(), Path("sonata.zun"));
    EXPECT_EQ(documents[1]->PathName(), Path("etude.ZUN"));
    EXPECT_EQ(app->RecentFiles().Path(0), Path("etude.ZUN").toStdString());
    EXPECT_EQ(app->RecentFiles().Path(1), Path("sonata.zun").toStdString());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            Named("Fichier non valide\nCe n'est pas un document Zuna.", "damaged.zun"),
                            Named("Ce fichier n'est pas un document Zuna (.zun) et ne peut pas être ouvert",
                                  "tune.mid")}));
}

TEST_F(FileDropTest, NothingIsTakenWithoutFilesOrWhileTheScorePlays) {
    QMimeData text;
    text.setText(QStringLiteral("a score"));
    EXPECT_FALSE(Enters(text));

    ASSERT_TRUE(WriteBuilderScore(Path("sonata.zun"), 1, 1, 2));
    ASSERT_TRUE(WriteBuilderScore(Path("etude.zun"), 1, 1, 2));
    ASSERT_TRUE(Drops(*Files({Path("sonata.zun")})));
    ASSERT_EQ(app->m_pDocTemplate->Documents().size(), 1u);

    // "Ouvrir" waits while the score plays, and so does a drop.
    gPlaying = true;
    const auto etude = Files({Path("etude.zun")});
    EXPECT_FALSE(Enters(*etude));
    EXPECT_FALSE(Drops(*etude));
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), 1u);
    EXPECT_TRUE(messages.empty());
}
