// Performed Standard MIDI Files imported through "Importer MIDI" as a user
// imports them: what a performer's timing leaves in the file (releases a
// little early) is written as a musician writes the music, not note for note.
#include "ShellFixture.h"
#include "app/TaskImport.h"
#include "display/WindowZuna.h"
#include "midi/ImportTranscription.h"
#include "midi/SmfBytes.h"
#include "midi/WrittenVoice.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentDocStaffRel.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class PerformedImportTest : public ShellFixture {
protected:
    // The file imported with the dialog's settings (a sixteenth grid); the
    // first staff's voice 1 as WrittenVoice reads it.
    std::string Imported(const char* name, const smf::Bytes& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        if (!TaskImport::ImportPath(path, ImportSettings{})) return "not imported";
        Document* document = WindowZuna::instance->GetDocument();
        return WrittenVoice(document, Children<DocumentDocStaffRel>(document).Next());
    }

    QTemporaryDir folder;
};

// Each note let go a little before the next attack or the end of its beat
// keeps its value: quarters held to 85 % of their time, an eighth let go
// early, a half and a dotted half held to 85 and 90 %, a note before a rest.
// Staccato quarters held to 45 % keep the rests they leave.
TEST_F(PerformedImportTest, EarlyReleasesAreNotWrittenAsRests) {
    const std::vector<smf::TimedNote> played = {
        {5, 60, 400},    {470, 62, 410},  {950, 64, 400},   // three quarters, then a rest
        {1930, 65, 816}, {2880, 67, 216}, {3360, 69, 216},  // a half, two staccato quarters
        {3835, 71, 170}, {4085, 72, 190}, {4320, 74, 1296}, // two eighths, a dotted half
    };
    EXPECT_EQ(Imported("lache.mid", smf::File(smf::Meter(0, 4, 2), {smf::Performed(played)})),
              " 60/4 62/4 64/4 r4 | 65/2 67/8 r8 69/8 r8 | 71/8 72/8 74/2.");
    EXPECT_TRUE(messages.empty());
}

} // namespace
