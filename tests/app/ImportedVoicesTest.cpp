// Two voices imported onto one staff print as engravers set them: the stems
// of the higher voice up and those of the lower down, the rests of each voice
// clear of the other voice's notes (the higher voice's raised, the lower's
// lowered), and the rests both voices take at once drawn as one rest.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DSpazia.h"
#include "midi/ImportTranscription.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/GeneratedMidiFile.h"

#include "EngravedScore.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/Note.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/StemNoteRel.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;
using generated_midi::TimedEvent;

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kVelocity = 80;
constexpr uint32_t kQuarter = kDivision;
// The middle line of a five-line staff, as a rest's y offset.
constexpr int32_t kMiddleLine = 2000;

// One track of two channels in 4/4. The first measure takes turns by the
// quarter: channel 1 sounds B4 and C5 on beats 1 and 3 and rests on 2 and 4,
// channel 2 sounds E4 and G4 on beats 2 and 4 and rests on 1 and 3, so each
// voice's rest stands where the other voice's note is, near the middle line.
// In the second measure both rest; the third holds a whole note of each.
Bytes TwoVoiceFile() {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    struct Sounding {
        uint8_t channel;
        uint8_t key;
        uint32_t beat;
        uint32_t beats;
    };
    const Sounding notes[] = {
        {0, 71, 0, 1}, {1, 64, 1, 1}, {0, 72, 2, 1}, {1, 67, 3, 1}, {0, 74, 8, 4}, {1, 60, 8, 4},
    };
    std::vector<TimedEvent> events;
    for (const Sounding& note : notes) {
        events.push_back({note.beat * kQuarter, uint8_t(kNoteOn | note.channel), note.key, kVelocity});
        events.push_back(
            {(note.beat + note.beats) * kQuarter, uint8_t(kNoteOff | note.channel), note.key, 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

// One track of two channels in 4/4, one measure: channel 1 sounds C5, D5, E5
// and F5 by the quarter, channel 2 runs by the eighth through E4, F4, G4 and
// F4 twice, so the lower voice's eighths are beamed by the beat under the
// upper voice's quarters.
Bytes QuartersOverEighthsFile() {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    constexpr uint32_t kEighth = kQuarter / 2;
    std::vector<TimedEvent> events;
    const uint8_t upper[] = {72, 74, 76, 77};
    for (uint32_t i = 0; i < 4; ++i) {
        events.push_back({i * kQuarter, kNoteOn, upper[i], kVelocity});
        events.push_back({(i + 1) * kQuarter, kNoteOff, upper[i], 0});
    }
    const uint8_t lower[] = {64, 65, 67, 65, 64, 65, 67, 65};
    for (uint32_t i = 0; i < 8; ++i) {
        events.push_back({i * kEighth, uint8_t(kNoteOn | 1), lower[i], kVelocity});
        events.push_back({(i + 1) * kEighth, uint8_t(kNoteOff | 1), lower[i], 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

class ImportedVoicesTest : public ShellFixture {
protected:
    // Imports the file and spaces every measure with "Espacement", as the user does after an import.
    CZunaWinView* ImportAndSpace(const QString& path) {
        if (!TaskImport::ImportPath(path, ImportSettings{})) return nullptr;
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        if (!view) return nullptr;
        view->UpdateNow();
        QCoreApplication::processEvents();
        MarkWholePage(*view);
        const bool spaced = DriveModalDialog<DSpazia>([&] { RunCommand(kCmdSpacing); },
                                                      [](DSpazia& dialog) {
                                                          dialog.SetItemText(DSpazia::kFromField, "1");
                                                          dialog.SetItemText(DSpazia::kToField, "3");
                                                          dialog.OnOK();
                                                      });
        view->UpdateNow();
        QCoreApplication::processEvents();
        return spaced ? view : nullptr;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ImportedVoicesTest, TheRestsAndStemsOfTwoVoicesOnAStaffStandClearOfEachOther) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("two-voices.mid");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const Bytes bytes = TwoVoiceFile();
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    CZunaWinView* view = ImportAndSpace(path);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();

    // The page as printed: nothing drawn on anything else.
    std::string faults;
    for (Page* page : Children<DocumentPageRel>(document))
        for (const std::string& fault : EngravingFaults(page))
            faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults;

    // Measure by measure: the rests' heights and the stems' directions of each voice.
    DocStaff* docStaff = Children<DocumentDocStaffRel>(document).Next();
    ASSERT_NE(docStaff, nullptr);
    std::vector<MeasureStaff*> cells;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
        cells.push_back(cell);
    ASSERT_GE(cells.size(), 3u);
    struct Expected {
        int measure;
        uint16_t voice;
        int rests;
        bool restsAbove; // rests above the middle line, else below
        bool stemsUp;
    } expected[] = {
        {0, 1, 2, true, true},
        {0, 2, 2, false, false},
        {2, 1, 0, true, true},
        {2, 2, 0, false, false},
    };
    for (const Expected& each : expected) {
        SCOPED_TRACE("measure " + std::to_string(each.measure + 1) + ", voice " + std::to_string(each.voice));
        int rests = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cells[size_t(each.measure)])) {
            if (voice->GetNumber() != each.voice) continue;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                    ++rests;
                    EXPECT_EQ(rest->GetOffset().v < kMiddleLine, each.restsAbove) << rest->GetOffset().v;
                    EXPECT_NE(rest->GetOffset().v, kMiddleLine);
                } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord);
                    ASSERT_NE(holder, nullptr);
                    ASSERT_NE(holder->FirstStem(), nullptr);
                    EXPECT_EQ(holder->FirstStem()->IsUp(), each.stemsUp);
                }
            }
        }
        EXPECT_EQ(rests, each.rests);
    }
    // The second measure: both voices rest through it, as one rest on the middle line.
    std::vector<Pause*> shared;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cells[1]))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* rest = dynamic_cast<Pause*>(symbol)) shared.push_back(rest);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0]->GetOffset().v, kMiddleLine);
    EXPECT_EQ(shared[1]->GetOffset().v, kMiddleLine);
    view->Frame()->DestroyFrame();
    QCoreApplication::processEvents();
}

// Where voices share a staff, the beams of a voice go where its stems were
// turned: the lowest voice's beams below its notes, every other voice's above
// theirs, so that a beam does not run up into the voices over it. A lowest
// voice of beamed eighths under quarters, and nine channels whose fourth
// measure strikes eight voices at once in four rhythms: that moment reads as
// one column.
TEST_F(ImportedVoicesTest, TheBeamsOfVoicesSharingAStaffPointAsTheirStems) {
    ASSERT_TRUE(folder.isValid());
    const QString generated = folder.filePath("quarters-over-eighths.mid");
    ASSERT_TRUE(WriteFileBytes(generated, QuartersOverEighthsFile()));
    const struct {
        QString path;
        int measure;
        uint16_t lowest; // the voice whose stems and beams point down
    } cases[] = {
        {generated, 1, 2},
        {QStringLiteral(ZUNA_TEST_DATA "/midi/import-corpus/nine-channels.mid"), 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CZunaWinView* view = nullptr;
        ImportSpaced(*app, c.path, view);
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        MeasureStaff* cell = nullptr;
        int measure = 0;
        for (MeasureStaff* each :
             Children<DocMeasureStaffRel>(Children<DocumentDocStaffRel>(document).Next()))
            if (++measure == c.measure) cell = each;
        ASSERT_NE(cell, nullptr);
        int beamed = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                if (!chord) continue;
                const bool down = voice->GetNumber() == c.lowest;
                for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                    Stem* stem = StemNoteRel::GetStem(note);
                    ASSERT_NE(stem, nullptr);
                    SCOPED_TRACE("voice " + std::to_string(voice->GetNumber()) + ", step " +
                                 std::to_string(static_cast<Note*>(note)->GetStep()));
                    EXPECT_EQ(stem->IsUp(), !down);
                    if (Beam* beam = FindBeamOfBeamSymbol(stem)) {
                        ++beamed;
                        EXPECT_EQ(beam->GetDirection(), down ? Beam::kDown : Beam::kUp);
                    }
                }
            }
        EXPECT_GT(beamed, 0);
        std::vector<std::string> faults;
        const std::string number = "(number " + std::to_string(c.measure) + ")";
        for (const std::string& fault : ScoreReadingFaults(*view, ""))
            if (fault.find(number) != std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}
