// Two voices imported onto one staff print as engravers set them: the stems
// of the higher voice up and those of the lower down, the rests of each voice
// clear of the other voice's notes (the higher voice's raised, the lower's
// lowered), and the rests both voices take at once drawn as one rest.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "VoiceStemsDialog.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DSpazia.h"
#include "dialogs/commands/DTrasponi.h"
#include "edit/MeasureHeaderWidth.h"
#include "midi/ImportTranscription.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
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
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/GeneratedMidiFile.h"
#include "tools/insert/PaletteToolState.h"

#include "EngravedScore.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/Note.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/StemNoteRel.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <map>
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

// A note of one channel, in eighths from the first measure's start.
struct ChannelNote {
    uint8_t channel;
    uint8_t key;
    uint32_t eighth;
    uint32_t eighths;
};

// One track in 4/4 that sounds the notes.
Bytes ChannelsFile(const std::vector<ChannelNote>& notes) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    constexpr uint32_t kEighth = kQuarter / 2;
    std::vector<TimedEvent> events;
    for (const ChannelNote& note : notes) {
        events.push_back({note.eighth * kEighth, uint8_t(kNoteOn | note.channel), note.key, kVelocity});
        events.push_back(
            {(note.eighth + note.eighths) * kEighth, uint8_t(kNoteOff | note.channel), note.key, 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

// One measure of three channels: channel 1 runs by the eighth through C4, D4,
// E4 and D4 twice under channel 2's quarters G5, F5, E5 and D5 and channel
// 3's halves A4 and B4, so the lowest voice is beamed under two others.
Bytes EighthsUnderTwoVoicesFile() {
    std::vector<ChannelNote> notes;
    const uint8_t eighths[] = {60, 62, 64, 62, 60, 62, 64, 62};
    for (uint32_t i = 0; i < 8; ++i)
        notes.push_back({0, eighths[i], i, 1});
    const uint8_t quarters[] = {79, 77, 76, 74};
    for (uint32_t i = 0; i < 4; ++i)
        notes.push_back({1, quarters[i], 2 * i, 2});
    notes.push_back({2, 69, 0, 4});
    notes.push_back({2, 71, 4, 4});
    return ChannelsFile(notes);
}

// Four measures of three channels: channel 1 by the quarter C5, D5, E5, F5
// then E5, D5, C5, D5, then the halves E5 and D5; channel 2 by the half G4,
// A4, G4, F4, G4 and F4; channel 3 a whole C4, two measures' rest and a whole
// B3. In the second and third measures the lowest voice only rests, and in
// the third the two others sound in one rhythm.
Bytes LowestVoiceRestsFile() {
    std::vector<ChannelNote> notes;
    const uint8_t quarters[] = {72, 74, 76, 77, 76, 74, 72, 74};
    for (uint32_t i = 0; i < 8; ++i)
        notes.push_back({0, quarters[i], 2 * i, 2});
    notes.push_back({0, 76, 16, 4});
    notes.push_back({0, 74, 20, 4});
    const uint8_t halves[] = {67, 69, 67, 65, 67, 65};
    for (uint32_t i = 0; i < 6; ++i)
        notes.push_back({1, halves[i], 4 * i, 4});
    notes.push_back({2, 60, 0, 8});
    notes.push_back({2, 59, 24, 8});
    return ChannelsFile(notes);
}

// One track of a band in 4/4, two measures: the drums (channel 10) strike
// first, bass drum and snare by turns on the beats, and a melody over them
// comes in a moment later, so that the import writes the drums as voice 1,
// the lower, and the melody as voice 2, the higher, on one staff.
constexpr uint8_t kDrumChannel = 9;
constexpr int kDrumsUnderMelodyMeasures = 2;
Bytes DrumsUnderMelodyFile() {
    constexpr uint8_t kBassDrum = 36;
    constexpr uint8_t kSnare = 38;
    const uint8_t melody[] = {62, 64, 65, 67, 69, 67, 65, 64};
    std::vector<ChannelNote> notes;
    for (uint32_t beat = 0; beat < std::size(melody); ++beat)
        notes.push_back({kDrumChannel, beat % 2 ? kSnare : kBassDrum, 2 * beat, 1});
    for (uint32_t beat = 0; beat < std::size(melody); ++beat)
        notes.push_back({0, melody[beat], 2 * beat, 2});
    return ChannelsFile(notes);
}

// What the user does to an imported score before the stems are looked at.
enum class EditAfterImport { kNone, kGroupOnTheBeat, kOctaveDown };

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

    // Marks the page and runs the edit from its menu command, as the user does.
    void Edit(CZunaWinView& view, EditAfterImport edit) {
        if (edit == EditAfterImport::kNone) return;
        MarkWholePage(view);
        if (edit == EditAfterImport::kGroupOnTheBeat) {
            ASSERT_TRUE(RunCommand(kCmdBeamOnBeat));
        } else {
            ASSERT_TRUE(DriveModalDialog<DTrasponi>([&] { RunCommand(kCmdTransposition); },
                                                    [](DTrasponi& dialog) {
                                                        ClickItem(dialog, DTrasponi::kDown);
                                                        ClickItem(dialog, DTrasponi::kChromatic);
                                                        auto* interval = static_cast<QComboBox*>(
                                                            dialog.Item(DTrasponi::kChromaticList).Widget());
                                                        interval->setCurrentIndex(0); // "à l'unisson"
                                                        emit interval->activated(0);
                                                        dialog.SetItemText(DTrasponi::kOctavesField, "1");
                                                        ClickItem(dialog, ui::kIdOk);
                                                    }));
        }
        view.UpdateNow();
        QCoreApplication::processEvents();
    }

    // In the measure of the first staff, the stems and beams of the lowest
    // voice point down and every other voice's up; the measure reads back
    // clean and, where `printsClean`, the page check finds nothing in it.
    // Answers the stems on a beam.
    static int ExpectTurnedApart(CZunaWinView& view, int number, uint16_t lowest, bool printsClean = true) {
        Document* document = view.WindowZuna::GetDocument();
        MeasureStaff* cell = nullptr;
        int measure = 0;
        for (MeasureStaff* each :
             Children<DocMeasureStaffRel>(Children<DocumentDocStaffRel>(document).Next()))
            if (++measure == number) cell = each;
        EXPECT_NE(cell, nullptr);
        if (!cell) return 0;
        int beamed = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                if (!chord) continue;
                const bool down = voice->GetNumber() == lowest;
                for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                    Stem* stem = StemNoteRel::GetStem(note);
                    EXPECT_NE(stem, nullptr);
                    if (!stem) continue;
                    SCOPED_TRACE("measure " + std::to_string(number) + ", voice " +
                                 std::to_string(voice->GetNumber()) + ", step " +
                                 std::to_string(static_cast<Note*>(note)->GetStep()));
                    EXPECT_EQ(stem->IsUp(), !down);
                    if (Beam* beam = FindBeamOfBeamSymbol(stem)) {
                        ++beamed;
                        EXPECT_EQ(beam->GetDirection(), down ? Beam::kDown : Beam::kUp);
                    }
                }
            }
        std::vector<std::string> faults;
        const std::string measureName = "(number " + std::to_string(number) + ")";
        for (const std::string& fault : ScoreReadingFaults(view, ""))
            if (fault.find(measureName) != std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        if (!printsClean) return beamed;
        faults.clear();
        const auto [page, place] = PlaceOnPage(document, number);
        for (const std::string& fault : ScoreEngravingFaults(document, ""))
            if (fault.rfind(page, 0) == 0 && fault.find(place) != std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        return beamed;
    }

    // The page and the first staff of the measure as the page check names
    // them: "page 1: " and " 2.1.1 ".
    static std::pair<std::string, std::string> PlaceOnPage(Document* document, int number) {
        int measure = 0;
        int page = 0;
        for (Page* each : Children<DocumentPageRel>(document)) {
            ++page;
            int system = 0;
            for (System* line : Children<PageSystemRel>(each)) {
                ++system;
                const int first = measure;
                measure += SystemMeasureRel::CountMeasures(line);
                if (number <= measure)
                    return {"page " + std::to_string(page) + ": ",
                            " " + std::to_string(system) + "." + std::to_string(number - first) + ".1 "};
            }
        }
        return {"page ?", "?"};
    }

    QTemporaryDir folder;
};

// An imported staff of two voices that the user goes on writing into with
// the note palette.
class EditedImportVoicesTest : public ImportedVoicesTest {
protected:
    static constexpr int kQuartersPerMeasure = 4;

    void SetUp() override {
        ImportedVoicesTest::SetUp();
        ResetPaletteToolState();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ImportedVoicesTest::TearDown();
    }

    // The voices' stems set in "Configuration des voix", as the user sets them.
    void SetVoiceStems(int voice1, int voice2) {
        ASSERT_TRUE(DriveModalDialog<DOpzioniVoci>(
            [&] { ASSERT_TRUE(RunCommand(kCmdVoiceOptions)); },
            [&](DOpzioniVoci& dialog) { ChooseVoiceStems(dialog, voice1, voice2); }));
    }

    // "Ajout de mesures": one measure after the last imported one.
    void AddMeasureAtTheEnd() {
        ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>(
            [&] { ASSERT_TRUE(RunCommand(kCmdAddMeasures)); },
            [&](DAggiungiBattuta& dialog) {
                dialog.SetItemInt(DAggiungiBattuta::kCountField, 1);
                dialog.SetItemInt(DAggiungiBattuta::kMeasureField, kDrumsUnderMelodyMeasures);
                ClickItem(dialog, DAggiungiBattuta::kAfter);
                ClickItem(dialog, ui::kIdOk);
            }));
    }

    // A quarter clicked with the note palette into the voice of the staff's
    // last measure, on the step, in the middle of the measure's quarter `slot`.
    void ClickQuarter(CZunaWinView& view, int voice, int slot, int16_t step) {
        MeasureStaff* cell = nullptr;
        for (MeasureStaff* each : Children<DocMeasureStaffRel>(
                 Children<DocumentDocStaffRel>(view.WindowZuna::GetDocument()).Next()))
            cell = each;
        ASSERT_NE(cell, nullptr);
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = cell->GetStaff();
        ASSERT_EQ(PageSystemRel::GetPage(system), view.GetPage());
        frame->Toolbar()->VoiceCombo()->activated(voice);
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        ASSERT_TRUE(PressPaletteButton(palette, kCmdToolQuarterNote));
        const int32_t header = MeasureHeaderWidth(view.GetPort(), measure, staff->GetLineSpace());
        const int32_t room = measure->GetWidth() - header;
        const int32_t h = view.GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          room * (2 * slot + 1) / (2 * kQuartersPerMeasure);
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        PressAndRelease(view.viewport(), QPointF(PageToDevice(&view, h, v)));
        view.UpdateNow();
        EXPECT_EQ(DocumentCheck::FirstFault(*view.GetPool()), nullptr);
    }

    // The stems of the first staff, measure by measure: each voice's number
    // and a letter a chord, "u" up or "d" down, as " 1:dddd 2:uuuu | ...".
    static std::string Stems(CZunaWinView& view) {
        std::string text;
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(
                 Children<DocumentDocStaffRel>(view.WindowZuna::GetDocument()).Next())) {
            if (!text.empty()) text += " |";
            std::map<uint16_t, std::string> voices;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                        Stem* stem = StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next());
                        voices[voice->GetNumber()] += stem && stem->IsUp() ? "u" : "d";
                    }
            for (const auto& [number, stems] : voices)
                text += " " + std::to_string(number) + ":" + stems;
        }
        return text;
    }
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
// one column. The beams keep their sides when an edit lays them again: the
// voice settings, which point every voice up, do not turn the lowest voice's
// beams and stems up into the others. (A transposition leaves the other
// voices' rests and the reach of stems sharing a line as the import set
// them, which the page check still finds in the transposed measure.)
TEST_F(ImportedVoicesTest, TheBeamsOfVoicesSharingAStaffPointAsTheirStems) {
    ASSERT_TRUE(folder.isValid());
    const QString generated = folder.filePath("quarters-over-eighths.mid");
    ASSERT_TRUE(WriteFileBytes(generated, QuartersOverEighthsFile()));
    const QString underTwo = folder.filePath("eighths-under-two-voices.mid");
    ASSERT_TRUE(WriteFileBytes(underTwo, EighthsUnderTwoVoicesFile()));
    const QString nine = QStringLiteral(ZUNA_TEST_DATA "/midi/import-corpus/nine-channels.mid");
    const struct {
        QString path;
        EditAfterImport edit;
        int measure;
        uint16_t lowest; // the voice whose stems and beams point down
        bool printsClean = true;
    } cases[] = {
        {generated, EditAfterImport::kNone, 1, 2},
        {nine, EditAfterImport::kNone, 4, 1},
        {underTwo, EditAfterImport::kGroupOnTheBeat, 1, 1},
        {nine, EditAfterImport::kOctaveDown, 4, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + ", edit " + std::to_string(int(c.edit)));
        CZunaWinView* view = nullptr;
        ImportSpaced(*app, c.path, view);
        ASSERT_NE(view, nullptr);
        Edit(*view, c.edit);
        EXPECT_GT(ExpectTurnedApart(*view, c.measure, c.lowest, c.printsClean), 0);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// The lowest voice that sounds in a measure points down, where a voice under
// it only rests there: the halves of the second measure's middle voice stand
// apart from the quarters over them, not as one chord with them, and in the
// third measure two voices of one rhythm over a resting one stay two voices
// turned apart, as two voices alone on a staff do.
TEST_F(ImportedVoicesTest, TheLowestVoiceSoundingInAMeasurePointsDown) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("lowest-voice-rests.mid");
    ASSERT_TRUE(WriteFileBytes(path, LowestVoiceRestsFile()));
    CZunaWinView* view = nullptr;
    ImportSpaced(*app, path, view);
    ASSERT_NE(view, nullptr);
    const struct {
        int measure;
        uint16_t lowest; // the voice whose stems point down
    } cases[] = {{1, 3}, {2, 2}, {3, 2}};
    for (const auto& c : cases)
        ExpectTurnedApart(*view, c.measure, c.lowest);
    view->Frame()->DestroyFrame();
    QCoreApplication::processEvents();
}

// Notes clicked into an imported staff of two voices point as the import
// turned the voices: the import points the lower voice down and the higher
// up by their pitches, whatever their numbers, and a measure the user writes
// later points the same way, so that the melody over the drums does not turn
// its stems down in that measure alone. Directions the user gave the voices
// in "Configuration des voix" hold for what the user writes.
TEST_F(EditedImportVoicesTest, NotesClickedIntoAnAddedMeasurePointAsTheImportTurnedTheVoices) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drums-under-melody.mid");
    ASSERT_TRUE(WriteFileBytes(path, DrumsUnderMelodyFile()));
    // The steps clicked in the added measure: the drums' note low on the
    // staff, the melody's notes high on it.
    constexpr int16_t kDrumStep = 1;
    constexpr int16_t kMelodySteps[] = {9, 8};
    const struct {
        const char* name;
        bool ownSettings; // voice 1 set "haut" and voice 2 "bas" before the clicks
        const char* stems;
    } cases[] = {
        {"the import's settings", false, " 1:dddd 2:uuuu | 1:dddd 2:uuuu | 1:d 2:uu"},
        {"voice 1 set up and voice 2 down", true, " 1:dddd 2:uuuu | 1:dddd 2:uuuu | 1:u 2:dd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = nullptr;
        ImportSpaced(*app, path, view);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Stems(*view), " 1:dddd 2:uuuu | 1:dddd 2:uuuu");
        if (c.ownSettings) SetVoiceStems(DOpzioniVoci::kUp, DOpzioniVoci::kDown);
        AddMeasureAtTheEnd();
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ClickQuarter(*view, 1, 0, kDrumStep);
        ClickQuarter(*view, 2, 0, kMelodySteps[0]); // the melody's voice comes into the measure
        ClickQuarter(*view, 2, 1, kMelodySteps[1]); // and goes on in it
        EXPECT_EQ(Stems(*view), c.stems);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}
