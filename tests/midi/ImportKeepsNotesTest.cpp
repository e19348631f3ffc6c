// Every note a file plays comes back from its score: each file of
// tests/data/midi/performed (made by generate.py there: a piano piece and a
// band with drums played with human timing, and the small files of the
// faults once found) is imported, the score is exported again, and the notes
// of the two files are compared by channel, key, onset and length within the
// quantisation grid. A note of the file without a note of its key near its
// onset in the export is lost; the count is reported per file and must be 0.
// Both readings (without and with tuplets) must also keep every voice's
// measures exactly full and write tuplets only as whole groups.
#include "display/WindowZuna.h"
#include "midi/ExportMidi.h"
#include "midi/ExportMidiClock.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ImportFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct HeardNoteInImportKeepsNotes {
    int channel;
    int key;
    double onset; // in the export's ticks
    double length;
};

// The notes of a file, each note-off paired with the earliest note-on of its
// channel and key still open; times scaled to the export's division.
std::vector<HeardNoteInImportKeepsNotes> NotesOfFile(const MidiFileData& data) {
    const double scale = double(ExportMidi::kDivision) / data.division;
    std::vector<HeardNoteInImportKeepsNotes> notes;
    for (const MidiFileTrack& track : data.tracks) {
        std::map<int, std::deque<std::size_t>> open; // channel * 128 + key: indexes into notes
        for (const MidiFileEvent& e : track.events) {
            const int kind = e.status & 0xF0;
            const int channel = e.status & 0x0F;
            if (kind != 0x80 && kind != 0x90) continue;
            std::deque<std::size_t>& waiting = open[channel * 128 + e.data1];
            if (kind == 0x90 && e.data2 > 0) {
                waiting.push_back(notes.size());
                notes.push_back({channel, e.data1, double(e.tick) * scale, -1.0});
            } else if (!waiting.empty()) {
                HeardNoteInImportKeepsNotes& note = notes[waiting.front()];
                note.length = double(e.tick) * scale - note.onset;
                waiting.pop_front();
            }
        }
        for (HeardNoteInImportKeepsNotes& note : notes)
            if (note.length < 0) note.length = double(track.endTick) * scale - note.onset;
    }
    return notes;
}

struct ComparisonInImportKeepsNotes {
    int notes = 0;
    int lost = 0;
    int collapsed = 0;  // struck again on the grid point of the same key
    int lengthsOff = 0; // found, but its length differs by more than the grid
};

ComparisonInImportKeepsNotes Compare(const std::vector<HeardNoteInImportKeepsNotes>& file,
                                     const std::vector<HeardNoteInImportKeepsNotes>& score, double step) {
    ComparisonInImportKeepsNotes result;
    std::vector<bool> used(score.size(), false);
    for (const HeardNoteInImportKeepsNotes& note : file) {
        ++result.notes;
        long best = -1;
        bool near = false;
        for (std::size_t i = 0; i < score.size(); ++i) {
            const HeardNoteInImportKeepsNotes& s = score[i];
            if (s.channel != note.channel || s.key != note.key || std::fabs(s.onset - note.onset) > step)
                continue;
            near = true;
            if (!used[i] && (best < 0 || std::fabs(s.onset - note.onset) <
                                             std::fabs(score[std::size_t(best)].onset - note.onset)))
                best = long(i);
        }
        if (best < 0) {
            if (!near)
                std::cout << "  lost: channel " << note.channel + 1 << ", key " << note.key << ", at tick "
                          << note.onset << " of " << ExportMidi::kDivision << " a quarter\n";
            ++(near ? result.collapsed : result.lost);
            continue;
        }
        used[std::size_t(best)] = true;
        if (std::fabs(score[std::size_t(best)].length - note.length) > step) ++result.lengthsOff;
    }
    return result;
}

// A whole note's ticks halved or doubled any number of times.
bool IsPlainLength(int64_t ticks, int32_t division) {
    if (ticks < 1) return false;
    int64_t plain = int64_t(division) * 4;
    while (plain > ticks && plain % 2 == 0)
        plain /= 2;
    while (plain < ticks)
        plain *= 2;
    return plain == ticks;
}

class ImportKeepsNotesTest : public ImportFixture {};

} // namespace

TEST_F(ImportKeepsNotesTest, ImportedFilesKeepEveryNote) {
    const QDir folder(QStringLiteral(ZUNA_SOURCE_DIR "/tests/data/midi/performed"));
    const QStringList names = folder.entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        MidiFileData data;
        ASSERT_EQ(MidiFileReader::Read(std::vector<uint8_t>(raw.begin(), raw.end()), data),
                  MidiFileReader::Error::None);
        for (const bool tuplets : {false, true}) {
            // The sixteenth grid of the dialog, and tuplets allowed down to
            // triplet eighths; the triplet files only with tuplets.
            if (name.contains("triplets") && !tuplets) continue;
            ImportSettings settings;
            settings.tupletsOn = tuplets;
            settings.tupletFinest = 8;
            NewMemoryPool* pool = Manager().NewPool(0);
            Manager().SetCurrentPool(pool);
            auto window = std::make_unique<WindowZuna>(pool);
            Surface surface(64, 64);
            window->GetPort()->SetHDC(&surface.dc);
            ImportMidi importer(window.get(), settings);
            std::string message;
            ASSERT_TRUE(importer.Run(data, message)) << message;
            Document* document = importer.GetDocument();
            EXPECT_EQ(Fault(), "");
            EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
            ExportMidi writer(document, ExportMidi::kDivision);
            writer.BeginFile();
            ExportMidiClock(writer).Tick(0, 0);
            MidiFileData exported;
            ASSERT_EQ(MidiFileReader::Read(writer.Bytes(), exported), MidiFileReader::Error::None);
            const double step = double(ExportMidi::kDivision * 4 >> settings.grid);
            const ComparisonInImportKeepsNotes c = Compare(NotesOfFile(data), NotesOfFile(exported), step);
            std::cout << name.toStdString() << (settings.tupletsOn ? " (tuplets)" : "") << ": " << c.notes
                      << " notes, " << c.lost << " lost, " << c.collapsed << " collapsed on one grid point, "
                      << c.lengthsOff << " lengths off the grid\n";
            EXPECT_EQ(c.lost, 0);
            // Every voice fills every measure of the score exactly.
            const ImportMeasureMap& map = importer.Measures();
            int underfull = 0;
            for (const TranscribedTrack& track : importer.Tracks())
                for (const TranscribedVoice& voice : track.voices) {
                    std::map<int32_t, int32_t> filled;
                    for (const TranscribedSymbol& symbol : voice.symbols)
                        filled[symbol.measure] += symbol.ticks;
                    const int32_t last = voice.symbols.empty() ? -1 : voice.symbols.back().measure;
                    for (int32_t m = 0; m <= last; ++m)
                        underfull += filled[m] != map.TicksOf(m) ? 1 : 0;
                }
            EXPECT_EQ(underfull, 0);
            // Every tuplet group is whole: its symbols follow each other in
            // one measure and together take the time of a plain value. Music
            // played straight gets none; the triplet files get some.
            int fragments = 0;
            int tupletSymbols = 0;
            for (const TranscribedTrack& track : importer.Tracks())
                for (const TranscribedVoice& voice : track.voices)
                    for (std::size_t i = 0; i < voice.symbols.size();) {
                        const TranscribedSymbol& first = voice.symbols[i];
                        if (first.tupletGroup < 0) {
                            ++i;
                            continue;
                        }
                        int64_t time = 0;
                        std::size_t j = i;
                        for (; j < voice.symbols.size() && voice.symbols[j].tupletGroup == first.tupletGroup;
                             ++j) {
                            time += voice.symbols[j].ticks;
                            fragments += voice.symbols[j].measure != first.measure ? 1 : 0;
                        }
                        tupletSymbols += int(j - i);
                        fragments += IsPlainLength(time, data.division) ? 0 : 1;
                        i = j;
                    }
            if (tupletSymbols > 0) std::cout << "  " << tupletSymbols << " symbols in tuplets\n";
            EXPECT_EQ(fragments, 0);
            if (name.contains("triplets")) {
                EXPECT_GT(tupletSymbols, 0);
            }
            if (name.contains("straight")) {
                EXPECT_EQ(tupletSymbols, 0);
            }
            window->GetPort()->SetHDC(nullptr);
            window.reset();
            MemoryManager::ResumeRecording();
        }
    }
}
