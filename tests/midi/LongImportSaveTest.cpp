// A long imported score (16 tracks, many pages, thousands of notes placed in
// many pool blocks) is saved byte for byte as it always was: the hash of its
// document file is kept here, so that a change of how the import, the layout
// or the pool place objects shows as a changed file.
#include "display/WindowZuna.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "midi/TimelineHooks.h"
#include "model/structure/document/Document.h"
#include "port/WinPort.h"
#include "store/DocumentFileSave.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/GeneratedMidiFile.h"
#include "support/ImportFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

uint64_t Fnv1aInLongImportSaveTest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

class LongImportSaveTest : public ImportFixture {};

} // namespace

TEST_F(LongImportSaveTest, ALongImportedScoreSavesTheKeptBytes) {
    constexpr int kTracks = 16;
    constexpr int kNotesPerTrack = 400;
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(generated_midi::GeneratedMidiFile(kTracks, kNotesPerTrack), data),
              MidiFileReader::Error::None);
    NewMemoryPool* pool = Manager().NewPool(0);
    Manager().SetCurrentPool(pool);
    auto window = std::make_unique<WindowZuna>(pool);
    Surface surface(64, 64);
    window->GetPort()->SetHDC(&surface.dc);
    ImportMidi importer(window.get(), ImportSettings{});
    std::string message;
    ASSERT_TRUE(importer.Run(data, message)) << message;
    ASSERT_NE(importer.GetDocument(), nullptr);
    EXPECT_GE(importer.GetDocument()->GetPageCount(), 10);
    EXPECT_GE(pool->BlockCount(), 10);
    ObjectFile file;
    ASSERT_EQ(SaveDocumentFile(file), SaveResult::Saved);
    // Kept from the pool as it placed objects before its searches resumed
    // where they stopped, with the import writing rests to the end of every
    // voice and its respacing laying every measure out by time across the
    // staves, its stems reaching the staff's middle line, the staves of
    // every system it builds numbered from the top, the signs of each chord
    // set in columns as wide as the signs, and each system holding no more
    // measures than it has room for, shared by the room they need, its notes
    // spaced again in the measures as the systems hold them, accidentals kept
    // clear of the bar line before them, the flagged stems long enough to
    // hang their flags clear of the heads they reach, and each rest taking
    // at least a head's room, each chord measured by its ink, each note
    // keeping the velocity the file played it with, the last measure
    // ending on a final bar line, the voice slots that the file leaves
    // unused on the channel each staff got as a new instrument, each
    // system's width shared by what its measures' ink needs and their
    // moments' time wants, and each moment keeping its duration's share
    // after the one before, its flags and dots a clearance further off what
    // follows, and the measures dealt to systems once by the room foreseen
    // for them at a system's start and within one (the systems made and
    // removed while their headers are read move where later objects go),
    // and each column of a chord's signs standing clear of the ink of the
    // columns before it where a ledger line moves one of them left, the
    // columns set as each sign is written, so that the notes are spaced
    // with the signs where they stand, and each whole-bar rest's ink centred
    // between where its bar's music starts and its closing bar line.
    EXPECT_EQ(file.Bytes().size(), 2842242u);
    EXPECT_EQ(Fnv1aInLongImportSaveTest(file.Bytes()), 11483818804622165941ull);
    window->GetPort()->SetHDC(nullptr);
    window.reset();
}
