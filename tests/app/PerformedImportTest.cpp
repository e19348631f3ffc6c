// Performed Standard MIDI Files imported through "Importer MIDI" as a user
// imports them: what a performer's timing leaves in the file (releases a
// little early) is written as a musician writes the music, not note for note,
// and every note keeps the velocity it was played with, which "Exporter MIDI"
// writes again.
#include "ExportedMidi.h"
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

#include <map>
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

    // The velocity of the note-on of every key of the first staff (each key is played once).
    static std::map<int, int> WrittenVelocities() {
        std::map<int, int> velocities;
        Document* document = WindowZuna::instance->GetDocument();
        DocStaff* staff = Children<DocumentDocStaffRel>(document).Next();
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(staff))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (NoteOn* on = FindNoteOn(note)) velocities[on->GetPitch()] = on->GetVelocity();
        return velocities;
    }
    // The velocity of the note-on of every key "Exporter MIDI" writes.
    std::map<int, int> ExportedVelocities() {
        std::map<int, int> velocities;
        for (const MidiFileTrack& track :
             ExportedThroughTheCommand(*app, folder.filePath("exporte.mid")).tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & 0xF0) == 0x90 && event.data2 != 0) velocities[event.data1] = event.data2;
        return velocities;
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

// Quarters played softly, half loud and loud, and a chord whose keys were
// struck unequally, are written with the velocities they were played with
// (an imported performance carries no dynamics marks, so no mark's velocity
// stands over them), and the exported file plays them so again.
TEST_F(PerformedImportTest, ThePlayedVelocitiesAreKeptAndExported) {
    const std::vector<smf::TimedNote> played = {
        {0, 60, 456, 0, 40},    {480, 62, 456, 0, 80},  {960, 64, 456, 0, 120},
        {1440, 67, 456, 0, 96}, {1440, 72, 456, 0, 52},
    };
    EXPECT_EQ(Imported("nuances.mid", smf::File(smf::Meter(0, 4, 2), {smf::Performed(played)})),
              " 60/4 62/4 64/4 67+72/4");
    EXPECT_TRUE(messages.empty());
    const std::map<int, int> velocities = {{60, 40}, {62, 80}, {64, 120}, {67, 96}, {72, 52}};
    EXPECT_EQ(WrittenVelocities(), velocities);
    EXPECT_EQ(ExportedVelocities(), velocities);
}

} // namespace
