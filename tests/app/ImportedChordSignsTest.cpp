// The sharps of an imported chord stand in columns that do not touch, as a
// musician prints them: where a ledger line runs through the highest sign, it
// stands left of the line's end, and the signs below it move further left
// with it instead of meeting it.
#include "EngravedScore.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"
#include "model/notes/Accident.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "support/GeneratedMidiFile.h"

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;
using generated_midi::TimedEvent;

constexpr uint8_t kChordNoteOn = 0x90;
constexpr uint8_t kChordNoteOff = 0x80;
constexpr uint8_t kChordVelocity = 80;
constexpr uint32_t kChordWhole = 4 * kDivision;

struct ChordSounding {
    uint8_t channel;
    uint8_t key;
};

// One track in 4/4: the keys sound together for a whole measure.
Bytes ChordSignsFile(const std::vector<ChordSounding>& chord) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    std::vector<TimedEvent> events;
    for (const ChordSounding& note : chord) {
        events.push_back({0, uint8_t(kChordNoteOn | note.channel), note.key, kChordVelocity});
        events.push_back({kChordWhole, uint8_t(kChordNoteOff | note.channel), note.key, 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

// The signs the score draws, counted over every note.
int SignsDrawnOf(Document* document) {
    int signs = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                                signs += dynamic_cast<Accident*>(attribute) != nullptr;
    return signs;
}

class ImportedChordSignsTest : public ShellFixture {};

} // namespace

TEST_F(ImportedChordSignsTest, TheSharpsOfAChordUnderALedgerLineStandInColumnsThatDoNotTouch) {
    constexpr uint8_t kDSharp5 = 75, kFSharp5 = 78, kASharp5 = 82, kCSharp6 = 85;
    struct Case {
        const char* name;
        std::vector<ChordSounding> chord;
    } const cases[] = {
        {"a sixth, its top on a ledger line", {{0, kDSharp5}, {0, kASharp5}}},
        {"three sharps a third apart", {{0, kDSharp5}, {0, kFSharp5}, {0, kASharp5}}},
        {"four sharps up to C#6", {{0, kDSharp5}, {0, kFSharp5}, {0, kASharp5}, {0, kCSharp6}}},
        {"two channels at one moment", {{0, kASharp5}, {1, kDSharp5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("chord.mid");
        ASSERT_TRUE(WriteFileBytes(path, ChordSignsFile(c.chord)));
        ASSERT_TRUE(TaskImport::ImportPath(path, ImportSettings{}));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        view->UpdateNow();
        Document* document = view->WindowZuna::GetDocument();
        // The music read back is the file's: every sharp is drawn, and none
        // touches another.
        EXPECT_EQ(SignsDrawnOf(document), int(c.chord.size()));
        const std::vector<std::string> faults = ScoreEngravingFaults(document, "");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
    }
}
