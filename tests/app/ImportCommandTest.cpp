// "Importer MIDI" through the shell: the settings dialog, the file chosen,
// a new window named after the file apart from the windows already open,
// and damaged files that leave no window.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskExport.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DQuantizzazione.h"
#include "dialogs/commands/DQuantizzazione_Sub_A.h"
#include "dialogs/commands/DQuantizzazione_Sub_B.h"
#include "display/WindowZuna.h"
#include "midi/InstrumentSets.h"
#include "midi/MidiFileReader.h"
#include "midi/SmfBytes.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

using namespace smf;

namespace {

class ImportCommandTest : public ShellFixture {
protected:
    void TearDown() override {
        TaskImport::SetOpenPathChooser({});
        TaskExport::SetPathChooser(nullptr);
        ShellFixture::TearDown();
    }
    QString Write(const char* name, const Bytes& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    std::size_t Windows() const { return frame->ChildFrames().size(); }
    // Runs "Importer MIDI" with the default settings on the file.
    bool Import(const QString& path) {
        TaskImport::SetOpenPathChooser([path] { return path; });
        bool ran = false;
        DriveModalDialog<DQuantizzazione>([&] { ran = RunCommand(kCmdImportMidi); },
                                          [](DQuantizzazione& dialog) { dialog.OnOK(); });
        return ran;
    }

    QTemporaryDir folder;
};

Bytes Melody() {
    Bytes notes;
    for (int i = 0; i < 16; ++i)
        Append(notes, Note(0, uint8_t(60 + (i * 5) % 14), 240));
    return smf::File(Meter(0, 4, 2), {notes});
}

// The tempo events of a file's first track as "quarter:bpm", the bpm rounded.
std::string TemposOf(const QByteArray& bytes) {
    MidiFileData data;
    if (MidiFileReader::Read(std::vector<uint8_t>(bytes.begin(), bytes.end()), data) !=
        MidiFileReader::Error::None)
        return "unreadable";
    std::string text;
    for (const MidiFileEvent& e : data.tracks.at(0).events) {
        if (e.status != 0xFF || e.data1 != 0x51 || e.data.size() < 3) continue;
        const long micros =
            (long(uint8_t(e.data[0])) << 16) | (long(uint8_t(e.data[1])) << 8) | uint8_t(e.data[2]);
        text += (text.empty() ? "" : " ") + std::to_string(e.tick / data.division) + ":" +
                std::to_string(std::lround(60000000.0 / double(micros)));
    }
    return text;
}

} // namespace

TEST_F(ImportCommandTest, TheCommandAsksForSettingsThenAFileAndOpensTheScore) {
    const QString path = Write("chanson.mid", Melody());
    TaskImport::SetOpenPathChooser([&] { return path; });
    bool chosen = false;
    DriveModalDialog<DQuantizzazione>([&] { EXPECT_TRUE(RunCommand(kCmdImportMidi)); },
                                      [&](DQuantizzazione& dialog) {
                                          // The defaults: sixteenths, no tuplets.
                                          EXPECT_EQ(dialog._level, 5);
                                          EXPECT_FALSE(dialog._tupletsOn);
                                          KeepDialogPicture(dialog, "import-settings");
                                          chosen = true;
                                          dialog.OnOK();
                                      });
    ASSERT_TRUE(chosen);
    ASSERT_EQ(Windows(), 1u);
    auto* view = dynamic_cast<CZunaWinView*>(frame->ChildFrames().front()->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Frame()->windowTitle(), "chanson");
    EXPECT_EQ(WindowZuna::instance, view);
    EXPECT_NE(view->WindowZuna::GetDocument(), nullptr);
    EXPECT_TRUE(messages.empty());
}

// A program change of the file names the staff's voice by General MIDI, as
// the mixer shows it, in a session where no instrument dialog ran before.
TEST_F(ImportCommandTest, AProgramChangeNamesTheVoiceByGeneralMidi) {
    constexpr uint8_t kViolinByte = 40;
    Bytes track = At(0, {0xC0, kViolinByte});
    for (int i = 0; i < 4; ++i)
        Append(track, Note(0, uint8_t(67 + i), 480));
    ASSERT_TRUE(Import(Write("violon.mid", smf::File(Meter(0, 4, 2), {track}))));
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    DocStaff* staff = Children<DocumentDocStaffRel>(view->WindowZuna::GetDocument()).Next();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->GetProgram(1), kViolinByte + 1);
    EXPECT_STREQ(staff->GetTimbreName(1), InstrumentName(kGeneralMidiSet, kViolinByte + 1));
    EXPECT_STREQ(staff->GetTimbreName(1), "Violin");
}

TEST_F(ImportCommandTest, DamagedAndRefusedFilesLeaveNoWindowAndSayWhy) {
    Bytes format0 = Header(0, 1, 480);
    Append(format0, Track(Note(0, 60, 480)));
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"vide.mid", {}, "Fichier MIDI non valide!"},
        // The only note track holds nothing before its fault: no note to import.
        {"faute.mid", smf::File(Meter(0, 4, 2), {At(0, {0xF4})}),
         "Fichier MIDI non valide!\nLe fichier ne contient aucune note.\nOctet d'état inconnu (piste 1)."},
        {"format0.mid", format0, "Impossible d'importer des fichiers MIDI de format 0"},
        {"muet.mid", smf::File(Meter(0, 4, 2), {Tempo(0, 500000)}), "Fichier MIDI non valide!"},
    };
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_FALSE(TaskImport::ImportPath(Write(c.name, c.bytes), ImportSettings{})) << c.name;
        EXPECT_EQ(Windows(), 0u) << c.name;
        EXPECT_EQ(WindowZuna::instance, nullptr) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << c.name << ": " << messages[0];
    }
    // A good file still imports afterwards.
    EXPECT_TRUE(TaskImport::ImportPath(Write("bon.mid", Melody()), ImportSettings{}));
    EXPECT_EQ(Windows(), 1u);
}

// A track damaged inside (an undefined status byte, or the file ending in it)
// stops at its fault: the score holds its notes up to there and every other
// track whole, and the user is told that the file was imported and which
// track was damaged, counted as the music's tracks (the tempo track apart):
// the file's third track, imported as the second staff, is "piste 2".
TEST_F(ImportCommandTest, ADamagedTrackIsImportedUpToItsFaultAndNamed) {
    Bytes third = Note(0, 64, 480);
    Append(third, At(0, {0xF4}));
    Append(third, Note(0, 65, 480));
    Bytes truncated = Melody();
    truncated.resize(truncated.size() - 5); // the end of the last note-off and of the track
    const struct {
        const char* name;
        Bytes bytes;
        std::size_t staves;
        const char* fault;
    } cases[] = {
        {"quatre.mid", smf::File(Meter(0, 4, 2), {Note(0, 60, 960), third, Note(0, 48, 960)}), 3,
         "Octet d'état inconnu (piste 2). La piste 2 est importée jusqu'à cet endroit."},
        {"coupe.mid", truncated, 1, "Un bloc dépasse la fin du fichier (piste 1)."},
    };
    for (const auto& c : cases) {
        messages.clear();
        const std::size_t windows = Windows();
        const QString path = Write(c.name, c.bytes);
        TaskImport::SetOpenPathChooser([&] { return path; });
        bool ran = false;
        DriveModalDialog<DQuantizzazione>([&] { ran = RunCommand(kCmdImportMidi); },
                                          [](DQuantizzazione& dialog) { dialog.OnOK(); });
        ASSERT_TRUE(ran) << c.name;
        EXPECT_EQ(Windows(), windows + 1) << c.name;
        ASSERT_NE(WindowZuna::instance, nullptr) << c.name;
        Document* score = WindowZuna::instance->GetDocument();
        ASSERT_NE(score, nullptr) << c.name;
        std::size_t staves = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(score)) {
            (void)staff;
            ++staves;
        }
        EXPECT_EQ(staves, c.staves) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(
            messages[0].rfind("Le fichier MIDI est importé, mais une de ses pistes est endommagée :", 0), 0u)
            << messages[0];
        EXPECT_NE(messages[0].find(c.fault), std::string::npos) << messages[0];
    }
}

// A track chunk whose stated length is wrong is read to its end-of-track
// event and the next track is found at the track head after it: the score is
// the one the intact file gives, and the message names the track.
TEST_F(ImportCommandTest, ATrackOfWrongStatedLengthIsReadToItsEndAndNamed) {
    Bytes conductor = Meter(0, 3, 2);
    Append(conductor, Tempo(0, 400000));
    Append(conductor, At(0, {0xFF, 0x2F, 0x00}));
    Bytes notes;
    for (int i = 0; i < 6; ++i)
        Append(notes, Note(0, uint8_t(60 + i), 480));
    const Bytes low = Note(0, 48, 1440);
    // The file with the conductor chunk stating the length given.
    const auto withConductorLength = [&](uint32_t length) {
        Bytes file = Header(1, 3, 480);
        Append(file, {'M', 'T', 'r', 'k'});
        Append(file, Be32(length));
        Append(file, conductor);
        Append(file, Track(notes));
        Append(file, Track(low));
        return file;
    };
    const std::vector<uint8_t> intact = [&] {
        EXPECT_TRUE(Import(Write("entier.mid", withConductorLength(uint32_t(conductor.size())))));
        return SavedBytes();
    }();
    EXPECT_TRUE(messages.empty());
    const std::string tempoTrack = "La longueur annoncée de la piste de tempo est fausse.";
    const struct {
        const char* name;
        Bytes bytes;
        std::string named;
    } cases[] = {
        {"zero.mid", withConductorLength(0), tempoTrack},
        {"quatre.mid", withConductorLength(4), tempoTrack},
        {"long.mid", withConductorLength(0x10000), tempoTrack},
        // Over the next track head, inside the file.
        {"englobe.mid", withConductorLength(uint32_t(conductor.size() + Track(notes).size())), tempoTrack},
    };
    for (const auto& c : cases) {
        messages.clear();
        const std::size_t windows = Windows();
        ASSERT_TRUE(Import(Write(c.name, c.bytes))) << c.name;
        ASSERT_EQ(Windows(), windows + 1) << c.name;
        EXPECT_TRUE(SavedBytes() == intact) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(
            messages[0].rfind("Le fichier MIDI est importé, mais une de ses pistes annonce une longueur "
                              "fausse :",
                              0),
            0u)
            << messages[0];
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
    }
    // A folder is no file.
    messages.clear();
    const std::size_t windows = Windows();
    EXPECT_TRUE(Import(folder.path()));
    EXPECT_EQ(Windows(), windows);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible d'ouvrir le fichier MIDI : le chemin donné est un dossier.");
}

// A conductor track that opens with its name, stating a length that ends
// inside the name: the bytes after that end are the rest of the name, not a
// chunk. The track is read to its end-of-track event, the score is the one
// the intact file gives, and the message names the tempo track.
TEST_F(ImportCommandTest, AConductorLengthEndingInsideItsNameIsReadToItsEnd) {
    Bytes conductor = At(0, {0xFF, 0x03, 11, 'T', 'e', 'm', 'p', 'o', ' ', 'T', 'r', 'a', 'c', 'k'});
    Append(conductor, Meter(0, 3, 2));
    Append(conductor, Tempo(0, 400000));
    Append(conductor, At(0, {0xFF, 0x2F, 0x00}));
    Bytes notes;
    for (int i = 0; i < 6; ++i)
        Append(notes, Note(0, uint8_t(60 + i), 480));
    const auto withConductorLength = [&](uint32_t length) {
        Bytes file = Header(1, 2, 480);
        Append(file, {'M', 'T', 'r', 'k'});
        Append(file, Be32(length));
        Append(file, conductor);
        Append(file, Track(notes));
        return file;
    };
    ASSERT_TRUE(Import(Write("entier.mid", withConductorLength(uint32_t(conductor.size())))));
    const std::vector<uint8_t> intact = SavedBytes();
    ASSERT_TRUE(messages.empty());
    // Each length ends inside the name, before four of its letters.
    constexpr uint32_t kInsideTheName[] = {4, 6, 10};
    for (uint32_t length : kInsideTheName) {
        SCOPED_TRACE(length);
        messages.clear();
        const std::size_t windows = Windows();
        ASSERT_TRUE(Import(Write("nom.mid", withConductorLength(length))));
        ASSERT_EQ(Windows(), windows + 1);
        EXPECT_TRUE(SavedBytes() == intact);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("La longueur annoncée de la piste de tempo est fausse."),
                  std::string::npos)
            << messages[0];
    }
}

// A score imported from "piece.mid" while "piece.zun" is open, twice: each
// window has a name of its own in the window menu, and an imported score has
// no file yet, so that saving it asks where to write it.
TEST_F(ImportCommandTest, AnImportedScoreIsNamedApartFromTheOpenScoresAndSavingItAsks) {
    const QString score = folder.filePath("piece.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), score));
    ASSERT_NE(OpenShownScore(score), nullptr);
    const QString midi = Write("piece.mid", Melody());
    TaskImport::SetOpenPathChooser([&] { return midi; });
    for (int import = 0; import < 2; ++import)
        ASSERT_TRUE(DriveModalDialog<DQuantizzazione>([&] { RunCommand(kCmdImportMidi); },
                                                      [](DQuantizzazione& dialog) { dialog.OnOK(); }));
    QAction* cascade = frame->FindMenuAction(kCmdWindowCascade);
    ASSERT_NE(cascade, nullptr);
    emit qobject_cast<QMenu*>(cascade->parent())->aboutToShow();
    std::vector<std::string> entries;
    for (int command = kCmdWindowListFirst; QAction* entry = frame->FindMenuAction(command); ++command)
        entries.push_back(entry->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"&1 piece.zun", "&2 piece", "&3 piece (2)"}));

    int asked = 0;
    ui::Document::SetSavePathChooser([&](ui::Document&) {
        ++asked;
        return QString(); // the user cancels
    });
    RunCommand(kCmdFileSave);
    ui::Document::SetSavePathChooser(nullptr);
    EXPECT_EQ(asked, 1) << "saving an imported score asks for its file";
    EXPECT_TRUE(messages.empty());
}

// "Exporter MIDI" of an imported score never proposes the file it came from:
// the name is numbered as a second window of that file is, and the file
// written under it beside the imported one leaves that one as it was.
TEST_F(ImportCommandTest, AnImportedScoreExportsUnderAnotherNameThanItsFile) {
    const struct {
        const char* file;
        const char* proposed;
    } cases[] = {{"piece.mid", "piece (2).mid"}, {"Chanson.MID", "Chanson (2).mid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString midi = Write(c.file, Melody());
        ASSERT_TRUE(Import(midi));
        QString proposed;
        TaskExport::SetPathChooser([&](const QString& name) {
            proposed = name;
            return folder.filePath(name);
        });
        EXPECT_TRUE(RunCommand(kCmdExportMidi));
        EXPECT_EQ(proposed.toStdString(), c.proposed);
        QFile imported(midi);
        ASSERT_TRUE(imported.open(QIODevice::ReadOnly));
        const QByteArray bytes = imported.readAll();
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Melody()) << "the imported file is as it was";
        EXPECT_TRUE(QFile::exists(folder.filePath(c.proposed)));
    }
    // An opened score proposes its own name.
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    QString proposed;
    TaskExport::SetPathChooser([&](const QString& name) {
        proposed = name;
        return QString();
    });
    RunCommand(kCmdExportMidi);
    EXPECT_EQ(proposed, "minuet-in-g.mid");
    for (ui::ChildFrame* child : frame->ChildFrames())
        if (auto* view = dynamic_cast<CZunaWinView*>(child->View()))
            view->ui::ScrollView::GetDocument()->SetModified(false);
}

// An imported score exists only in its window: quitting asks whether to
// keep it instead of dropping it, and the window stays when the question is
// not answered yes or no.
TEST_F(ImportCommandTest, QuittingAsksToKeepAnImportedScore) {
    const QString midi = Write("chanson.mid", Melody());
    TaskImport::SetOpenPathChooser([&] { return midi; });
    ASSERT_TRUE(DriveModalDialog<DQuantizzazione>([&] { RunCommand(kCmdImportMidi); },
                                                  [](DQuantizzazione& dialog) { dialog.OnOK(); }));
    ASSERT_EQ(Windows(), 1u);
    messages.clear();
    RunCommand(kCmdAppExit);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(QString::fromStdString(messages[0]),
              QStringLiteral("Garder les changements à 'chanson'\u00a0?"));
    EXPECT_EQ(Windows(), 1u) << "the score stays when the question is dismissed";
    for (ui::ChildFrame* child : frame->ChildFrames())
        if (auto* view = dynamic_cast<CZunaWinView*>(child->View()))
            view->ui::ScrollView::GetDocument()->SetModified(false);
}

// The minuet exported and imported again: its two staves hold no note that
// needs room between them beyond their staff lines' reach, and every system
// keeps them the page layout's staff distance apart, as a new score has them,
// not spread over the system's share of the page.
TEST_F(ImportCommandTest, TheMinuetImportedAgainKeepsItsStavesTheStaffDistanceApart) {
    auto* minuet = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    ASSERT_NE(minuet, nullptr);
    const QString midi = folder.filePath("menuet.mid");
    TaskExport::SetPathChooser([&](const QString&) { return midi; });
    EXPECT_TRUE(RunCommand(kCmdExportMidi));
    TaskExport::SetPathChooser(nullptr);
    TaskImport::SetOpenPathChooser([&] { return midi; });
    ASSERT_TRUE(DriveModalDialog<DQuantizzazione>([&] { RunCommand(kCmdImportMidi); },
                                                  [](DQuantizzazione& dialog) { dialog.OnOK(); }));
    ASSERT_EQ(Windows(), 2u);
    Document* score = WindowZuna::instance->GetDocument();
    ASSERT_NE(score, nullptr);
    int systems = 0;
    for (Page* page : Children<DocumentPageRel>(score))
        for (System* system : Children<PageSystemRel>(page)) {
            ++systems;
            MultiStaff* upper = nullptr;
            for (MultiStaff* staff : Children<SystemStaffRel>(system)) {
                if (upper) {
                    EXPECT_LE(staff->GetTop() - upper->GetBottom(), GetPrefStaffDistance())
                        << "system " << systems << ": " << upper->GetBottom() << " to " << staff->GetTop();
                }
                upper = staff;
            }
        }
    EXPECT_GT(systems, 1);
    EXPECT_TRUE(messages.empty());
}

// An imported score plays at the file's tempi, as its export shows: before its
// first tempo event a file plays at 120 quarters a minute, a tempo mark
// counts in the note value it shows, in any meter, a tempo that changes
// inside a measure changes on its beat, and a tempo stated in a note track
// holds as one of the first track does.
TEST_F(ImportCommandTest, TheScorePlaysAtTheTempiOfTheFile) {
    auto conductor = [](std::initializer_list<Bytes> events) {
        Bytes all;
        for (const Bytes& e : events)
            Append(all, e);
        return all;
    };
    const struct {
        const char* name;
        Bytes conductor;
        const char* tempi;  // quarter:bpm
        Bytes trackTempi{}; // tempo events at the head of the note track
    } cases[] = {
        {"sans-tempo", Meter(0, 4, 2), "0:120"},
        {"tempo-tardif", conductor({Meter(0, 4, 2), Tempo(2 * 1920, 400000)}), "0:120 8:150"},
        {"deux-rondes", conductor({Meter(0, 2, 0), Tempo(0, 500000)}), "0:120"},
        {"six-huit", conductor({Meter(0, 6, 3), Tempo(0, 750000)}), "0:80"},
        {"troisieme-temps", conductor({Meter(0, 4, 2), Tempo(0, 500000), Tempo(1920 + 960, 400000)}),
         "0:120 6:150"},
        {"ritenuto",
         conductor({Meter(0, 4, 2), Tempo(0, 500000), Tempo(1920, 600000), Tempo(480, 750000),
                    Tempo(480, 1000000), Tempo(480, 1200000)}),
         "0:120 4:100 5:80 6:60 7:50"},
        {"tempo-de-piste", Meter(0, 4, 2), "0:150", Tempo(0, 400000)},
    };
    Bytes notes;
    for (int i = 0; i < 24; ++i)
        Append(notes, Note(0, uint8_t(60 + i % 7), 480));
    for (const auto& c : cases) {
        messages.clear();
        Bytes track = c.trackTempi;
        Append(track, notes);
        ASSERT_TRUE(TaskImport::ImportPath(Write(c.name, smf::File(c.conductor, {track})), ImportSettings{}))
            << c.name;
        const QString exported = folder.filePath(QString(c.name) + "-export.mid");
        TaskExport::SetPathChooser([&](const QString&) { return exported; });
        ASSERT_TRUE(RunCommand(kCmdExportMidi)) << c.name;
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(TemposOf(file.readAll()), c.tempi) << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
    }
}
