// The kept corpus of the import's fuzz target (tests/data/midi/import-corpus):
// generated seeds and every file that once broke the import. Each is read
// and imported with the settings the fuzz target gives it; a refused file
// says why and makes no document, an imported one keeps the structural rules
// and its sound events match its notation, and every page draws.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "port/WinPort.h"
#include "support/ImportFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

namespace {

// As the fuzz target chooses them: from the sum of the file's bytes.
ImportSettings CorpusSettings(const std::vector<uint8_t>& bytes) {
    uint8_t choice = 0;
    for (uint8_t b : bytes)
        choice = uint8_t(choice + b);
    ImportSettings settings;
    settings.grid = int16_t(choice & 0x07);
    settings.tupletsOn = (choice & 0x08) != 0;
    settings.tupletKind = int16_t(1 + (choice >> 4) % 5);
    settings.tupletFinest = int16_t(2 << ((choice >> 5) % 7));
    return settings;
}

class ImportCorpusTest : public ImportFixture {};

} // namespace

TEST_F(ImportCorpusTest, EveryKeptFileImportsSoundlyOrIsRefused) {
    const QDir folder(QStringLiteral(ZUNA_SOURCE_DIR "/tests/data/midi/import-corpus"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    int imported = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const std::vector<uint8_t> bytes(raw.begin(), raw.end());
        MidiFileData data;
        int track = 0;
        const MidiFileReader::Error error = MidiFileReader::Read(bytes, data, &track);
        if (error != MidiFileReader::Error::None) {
            EXPECT_TRUE(data.tracks.empty());
            EXPECT_FALSE(MidiFileReader::Message(error, track).empty());
            continue;
        }
        NewMemoryPool* pool = Manager().NewPool(0);
        Manager().SetCurrentPool(pool);
        auto window = std::make_unique<WindowZuna>(pool);
        Surface surface(170, 240);
        window->GetPort()->SetHDC(&surface.dc);
        ImportMidi importer(window.get(), CorpusSettings(bytes));
        std::string message;
        if (importer.Run(data, message)) {
            Document* document = importer.GetDocument();
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(Fault(), "");
            EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
            for (Page* page : Children<DocumentPageRel>(document)) {
                WindowSheet sheet(window->GetPort(), Document::_pageWidth, Document::_pageHeight, 10, 10);
                sheet.SetPage(page);
                SetDrawContext(window->GetPort(), document, page, &sheet);
                DrawPage();
            }
            SetDrawContext(nullptr, nullptr, nullptr, nullptr);
            ++imported;
        } else {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(importer.GetDocument(), nullptr);
        }
        window->GetPort()->SetHDC(nullptr);
        window.reset();
        MemoryManager::ResumeRecording();
    }
    EXPECT_GT(imported, 0);
}
