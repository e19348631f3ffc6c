// "Exporter MIDI": the command is live with a score window and writes the
// current score to the file chosen, proposing the score's name; a cancelled
// dialog writes nothing; a write that fails leaves the file it was to replace
// as it was and says so in French.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskExport.h"
#include "resources/CommandIds.h"
#include "support/MinuetScore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <sstream>

#include <unistd.h>

namespace {

class MidiExportCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        TaskExport::SetPathChooser([this](const QString& name) {
            proposed = name;
            return target;
        });
    }
    void TearDown() override {
        TaskExport::SetPathChooser(nullptr);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellFixture::TearDown();
    }
    CZunaWinView* OpenMinuet() {
        auto* document = static_cast<CZunaWinDoc*>(
            app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
        return document ? document->ScoreView() : nullptr;
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The note-ons with a velocity in the part tracks of a file this program wrote.
    static int SoundedNotes(const QByteArray& bytes) {
        int notes = 0;
        for (int i = 0; i + 2 < bytes.size(); ++i)
            if ((uint8_t(bytes[i]) & 0xF0) == 0x90 && uint8_t(bytes[i + 1]) < 0x80 && bytes[i + 2] > 0 &&
                uint8_t(bytes[i + 2]) < 0x80)
                ++notes;
        return notes;
    }

    // The notes of both hands as the minuet is written.
    static int MinuetNoteCount() {
        int notes = 0;
        for (int staff : {MinuetScore::kTreble, MinuetScore::kBass})
            for (int measure = 0; measure < MinuetScore::kMeasures; ++measure) {
                const std::string text = MinuetScore::HandText(staff, measure);
                std::istringstream words(text);
                std::string word;
                while (words >> word)
                    notes += 1 + int(std::count(word.begin(), word.end(), '+'));
            }
        return notes;
    }

    QTemporaryDir folder;
    QString target;
    QString proposed;
};

} // namespace

TEST_F(MidiExportCommandTest, TheCommandWritesTheCurrentScoreToTheChosenFile) {
    EXPECT_FALSE(app->EvaluateCommand(kCmdExportMidi).enabled) << "no score window";
    ASSERT_NE(OpenMinuet(), nullptr);
    EXPECT_TRUE(app->EvaluateCommand(kCmdExportMidi).enabled);
    gPlaying = true;
    EXPECT_FALSE(app->EvaluateCommand(kCmdExportMidi).enabled) << "not while playing";
    gPlaying = false;

    // The dialog adds the extension to a name typed without one.
    target = folder.filePath("menuet");
    EXPECT_TRUE(RunCommand(kCmdExportMidi));
    EXPECT_EQ(proposed, "minuet-in-g.mid");
    const QByteArray bytes = Read(target + ".mid");
    ASSERT_GE(bytes.size(), 14);
    EXPECT_EQ(bytes.left(14), QByteArray("MThd\0\0\0\6\0\1\0\3\0\xF0", 14));
    EXPECT_EQ(SoundedNotes(bytes), MinuetNoteCount()) << "every note of the minuet";
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"menuet.mid"})
        << "no temporary file left";
}

TEST_F(MidiExportCommandTest, ACancelledDialogWritesNothingAndTheNextExportWorks) {
    ASSERT_NE(OpenMinuet(), nullptr);
    target.clear();
    RunCommand(kCmdExportMidi);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages.empty());
    target = folder.filePath("second.mid");
    RunCommand(kCmdExportMidi);
    EXPECT_TRUE(Read(target).startsWith("MThd"));
}

TEST_F(MidiExportCommandTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    ASSERT_NE(OpenMinuet(), nullptr);
    // A folder that cannot be written (only for a user the permissions bind),
    // and a name at the file system's limit, which leaves no room for a
    // temporary file beside it.
    std::vector<QString> targets = {folder.filePath(QString(251, 'm') + ".mid")};
    if (::geteuid() != 0) targets.push_back(folder.filePath("locked.mid"));
    for (const QString& path : targets) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier export");
        old.close();
    }
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    for (const QString& path : targets) {
        messages.clear();
        target = path;
        RunCommand(kCmdExportMidi);
        EXPECT_EQ(Read(path), QByteArray("an earlier export"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Impossible d'écrire le fichier MIDI"), std::string::npos) << messages[0];
    }
}
