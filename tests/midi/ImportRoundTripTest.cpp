// Scores exported as Standard MIDI Files and imported again: the minuet and a
// score with ties (inside a measure and over a bar line), dots, a triplet,
// two voices on one staff and tempo changes come back with the same notes,
// values, dots, ties and tuplets; what the file cannot carry (a tempo change
// inside a measure) comes back at the measure's start, and the score
// exported once more sounds as the first file.
#include "ExampleMinuet.h"
#include "TimelineScore.h"
#include "WrittenVoice.h"

#include "display/WindowZuna.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/TupletInsertion.h"
#include "midi/ExportMidi.h"
#include "midi/ExportMidiClock.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Time.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "support/Surface.h"
#include "tools/insert/DotInsertion.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/TimeInsertion.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using BytesInImportRoundTripTest = std::vector<uint8_t>;

BytesInImportRoundTripTest Exported(Document* document) {
    ExportMidi writer(document, ExportMidi::kDivision);
    writer.BeginFile();
    ExportMidiClock(writer).Tick(0, 0);
    return writer.Bytes();
}

// Every note of a file as "track channel key start length", in order.
std::vector<std::string> HeardNotes(const BytesInImportRoundTripTest& bytes) {
    MidiFileData data;
    EXPECT_EQ(MidiFileReader::Read(bytes, data), MidiFileReader::Error::None);
    std::vector<std::string> notes;
    for (std::size_t t = 0; t < data.tracks.size(); ++t) {
        std::vector<const MidiFileEvent*> sounding;
        for (const MidiFileEvent& e : data.tracks[t].events) {
            const uint8_t kind = e.status & 0xF0;
            if (kind == 0x90 && e.data2 > 0) {
                sounding.push_back(&e);
            } else if (kind == 0x80 || kind == 0x90) {
                for (auto it = sounding.begin(); it != sounding.end(); ++it)
                    if ((*it)->data1 == e.data1 && (*it)->status == (e.status | 0x10)) {
                        notes.push_back(std::to_string(t) + " " + std::to_string((*it)->status & 0x0F) + " " +
                                        std::to_string(e.data1) + " " + std::to_string((*it)->tick) + " " +
                                        std::to_string(e.tick - (*it)->tick));
                        sounding.erase(it);
                        break;
                    }
            }
        }
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

std::vector<DocStaff*> DocStavesOf(Document* document) {
    std::vector<DocStaff*> out;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
        out.push_back(staff);
    return out;
}

// The import of a file into a window of its own, as the import command makes
// one; the pool that was current before becomes current again when it goes.
class ImportedScore {
public:
    ImportedScore(const BytesInImportRoundTripTest& bytes, const ImportSettings& settings) {
        MemoryManager* manager = MemoryManager::Instance();
        _former = manager->CurrentPool();
        NewMemoryPool* pool = manager->NewPool(0);
        manager->SetCurrentPool(pool);
        _window = std::make_unique<WindowZuna>(pool);
        _window->GetPort()->SetHDC(&_measuring.dc);
        MidiFileData data;
        EXPECT_EQ(MidiFileReader::Read(bytes, data), MidiFileReader::Error::None);
        _importer = std::make_unique<ImportMidi>(_window.get(), settings);
        std::string message;
        EXPECT_TRUE(_importer->Run(data, message)) << message;
        EXPECT_EQ(ScoreFixture::Fault(), "");
        if (Document* document = _importer->GetDocument()) {
            EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
        }
    }
    ~ImportedScore() {
        MemoryManager::ResumeRecording();
        _importer.reset();
        _window->GetPort()->SetHDC(nullptr);
        _window.reset();
        MemoryManager::Instance()->SetCurrentPool(_former);
    }
    Document* GetDocument() const { return _importer->GetDocument(); }

private:
    NewMemoryPool* _former;
    Surface _measuring{64, 64};
    std::unique_ptr<WindowZuna> _window;
    std::unique_ptr<ImportMidi> _importer;
};

class MinuetRoundTripTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        document = LoadExampleMinuet(window);
        ASSERT_NE(document, nullptr);
        window->SetDocument(document);
        TimelineHooks::Install();
        InStep([&] { TimelineCheck::Rebuild(document); });
    }
    void TearDown() override {
        window.reset();
        PlaybackUpkeep::Install({});
        SetSplitTiedNoteEventsHook(nullptr);
        ScoreFixture::TearDown();
    }
    std::unique_ptr<ClickWindowTest::Window> window;
    Document* document = nullptr;
};

class ScoreRoundTripTest : public TimelineScore {
protected:
    int MeasureCount() const override { return 3; }
};

} // namespace

TEST_F(MinuetRoundTripTest, TheMinuetComesBackAsItWasWritten) {
    const BytesInImportRoundTripTest file = Exported(document);
    ImportedScore imported(file, ImportSettings{});
    Document* copy = imported.GetDocument();
    ASSERT_NE(copy, nullptr);
    const std::vector<DocStaff*> original = DocStavesOf(document);
    const std::vector<DocStaff*> staves = DocStavesOf(copy);
    ASSERT_EQ(staves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string written = WrittenVoice(document, original[i]);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(WrittenVoice(copy, staves[i]), written);
    }
    EXPECT_EQ(DocumentMeasures(copy).size(), DocumentMeasures(document).size());
    EXPECT_EQ(DocumentMeasures(copy).front()->GetBeats(), 3);
    Time* tempo = TimeInsertion::FindTimeAtBeat(DocumentMeasures(copy).front(), 1);
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetTempo(), 60);
    EXPECT_EQ(HeardNotes(Exported(copy)), HeardNotes(file));
}

TEST_F(ScoreRoundTripTest, TiesDotsTripletsTwoVoicesAndTemposComeBack) {
    // Treble (B4 is step 5): measure 1 a quarter, a triplet of eighths, a
    // dotted quarter and an eighth tied over the bar line; measure 2 an
    // eighth, an eighth, a quarter and a half; measure 3 a half tied to an
    // eighth, an eighth and a quarter.
    Note(0, kTreble, 50, 5, 4);
    const std::vector<Chords*> triplet = {Note(0, kTreble, 250, 6, 8), Note(0, kTreble, 320, 7, 8),
                                          Note(0, kTreble, 390, 8, 8)};
    Chords* dotted = Note(0, kTreble, 500, 4, 4);
    Chords* barFrom = Note(0, kTreble, 850, 3, 8);
    Chords* barTo = Note(1, kTreble, 50, 3, 8);
    Note(1, kTreble, 200, 5, 8);
    Note(1, kTreble, 350, 6, 4);
    Note(1, kTreble, 600, 7, 2);
    Chords* halfFrom = Note(2, kTreble, 50, 4, 2);
    Chords* halfTo = Note(2, kTreble, 550, 4, 8);
    Note(2, kTreble, 700, 5, 8);
    Note(2, kTreble, 850, 6, 4);
    // Bass: whole notes in voice 1 against halves in voice 2 on channel 2.
    for (int m = 0; m < 3; ++m) {
        Note(m, kBass, 500, int16_t(3 - m), 1);
        for (int half = 0; half < 2; ++half) {
            MeasureStaff* cell = score->MeasureStaffAt(At(m), kBass);
            Voice* voice = NoteInsertion::FindOrCreateVoice(cell, 2);
            NoteInsertion::NewChordAt(Port(), Doc(), cell, voice, 2, 200 + 500 * half, int16_t(7 + half),
                                      NoteValue::HeadWord(2), false);
        }
    }
    InStep([&] { score->DocStaffAt(kBass)->SetChannel(2, 2); });
    Rebuild();
    MarkAround({AsVoiceSymbol(triplet[0]), AsVoiceSymbol(triplet[1]), AsVoiceSymbol(triplet[2])});
    InStep([&] { InsertTuplets(Port(), Sheet(), Doc(), 1, 3, 2); });
    InStep([&] { DotInsertion::ToggleDots(Port(), Sheet(), AsVoiceSymbol(dotted), 1); });
    MarkAround({AsVoiceSymbol(barFrom), AsVoiceSymbol(barTo)});
    InStep([&] { ToggleTies(Port(), Sheet(), Doc(), 1); });
    MarkAround({AsVoiceSymbol(halfFrom), AsVoiceSymbol(halfTo)});
    InStep([&] { ToggleTies(Port(), Sheet(), Doc(), 1); });
    // 90 from measure 1, 120 from the third beat of measure 2, 72 from measure 3.
    InStep([&] {
        TimeInsertion::InsertMeasureTime(Port(), Sheet(), Doc(), 1, 1, 1, 4, 90, TimeInsertion::kMetronome, 0,
                                         0);
        TimeInsertion::InsertMeasureTime(Port(), Sheet(), Doc(), 2, 2, 3, 4, 120, TimeInsertion::kMetronome,
                                         0, 0);
        TimeInsertion::InsertMeasureTime(Port(), Sheet(), Doc(), 3, 3, 1, 4, 72, TimeInsertion::kMetronome, 0,
                                         0);
    });
    Rebuild();
    ASSERT_EQ(Faults(), std::vector<std::string>{});
    const std::string treble = WrittenVoice(Doc(), score->DocStaffAt(kTreble));
    ASSERT_EQ(treble, " 71/4 72/8t3 74/8t3 76/8t3 69/4. 67/8~ | 67/8 71/8 72/4 74/2 | 69/2~ 69/8 71/8 72/4");

    ImportSettings settings;
    settings.tupletsOn = true;
    settings.tupletFinest = 16; // gaps of a sixteenth and more are searched for tuplets
    const BytesInImportRoundTripTest file = Exported(Doc());
    ImportedScore imported(file, settings);
    Document* copy = imported.GetDocument();
    ASSERT_NE(copy, nullptr);
    // The treble, the bass's voice 1 and its voice 2, each a staff of its own.
    const std::vector<DocStaff*> staves = DocStavesOf(copy);
    ASSERT_EQ(staves.size(), 3u);
    EXPECT_EQ(WrittenVoice(copy, staves[0]), treble);
    EXPECT_EQ(WrittenVoice(copy, staves[1]), WrittenVoice(Doc(), score->DocStaffAt(kBass), 1));
    EXPECT_EQ(WrittenVoice(copy, staves[2]), WrittenVoice(Doc(), score->DocStaffAt(kBass), 2));
    EXPECT_EQ(staves[2]->GetChannel(1), 2);
    const std::vector<Measure*> measures = DocumentMeasures(copy);
    ASSERT_EQ(measures.size(), 3u);
    // Every tempo mark comes back on its beat, among them the one of the
    // score's own tempo that the marks above leave at the start of measure 2.
    const std::vector<Measure*> originals = DocumentMeasures(Doc());
    for (std::size_t m = 0; m < 3; ++m)
        for (int16_t beat = 1; beat <= 4; ++beat) {
            Time* original = TimeInsertion::FindTimeAtBeat(originals[m], beat);
            Time* tempo = TimeInsertion::FindTimeAtBeat(measures[m], beat);
            ASSERT_EQ(tempo != nullptr, original != nullptr) << m << " " << beat;
            if (tempo) EXPECT_EQ(tempo->GetTempo(), original->GetTempo()) << m << " " << beat;
        }
    EXPECT_EQ(TimeInsertion::FindTimeAtBeat(measures[1], 3)->GetTempo(), 120);
    const BytesInImportRoundTripTest again = Exported(copy);
    EXPECT_EQ(HeardNotes(again), HeardNotes(file));
}
