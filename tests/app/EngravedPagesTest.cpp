// The pages a musician prints, checked as engraving (support/EngravingCheck)
// and read back as music (support/PageReading): every page of the examples,
// a score written by clicks with the note palette, and every MIDI fixture
// imported with the default settings and spaced again with "Espacement", as
// the import leaves spacing to the user. A fault names the score, the page
// and the pieces that meet or the measure and staff misread.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DSpazia.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/NoteAccidentals.h"
#include "midi/ImportTranscription.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DialogControl.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/GeneratedMidiFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

class EngravedPagesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The faults that are not among the open ones the project knows of
    // (tests/data/engraving-open-faults.txt: one fault a line, without its
    // pixel count). A fault mended leaves its line unused; a new one fails.
    static std::vector<std::string> NotKnownOpen(const std::vector<std::string>& faults) {
        return NotListedOpen(faults, "engraving-open-faults.txt", " pixels)");
    }

    // The two-voice MIDI file of the side-by-side tests, written into the folder.
    QString WriteSecondsFile();
    // The first measure staff of the document's first measure.
    static MeasureStaff* FirstMeasureStaff(Document* document) {
        Page* page = Children<DocumentPageRel>(document).Next();
        System* system = page ? Children<PageSystemRel>(page).Next() : nullptr;
        Measure* measure = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        return measure ? Children<MeasureMeasureStaffRel>(measure).Next() : nullptr;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(EngravedPagesTest, TheExamplesPrintAsEngravedMusic) {
    const QDir examples(QStringLiteral(ZUNA_TEST_DATA "/../../examples"));
    const QStringList names = examples.entryList({QStringLiteral("*.zun")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        CZunaWinView* view = OpenShownScore(examples.filePath(name));
        ASSERT_NE(view, nullptr) << name.toStdString();
        const std::vector<std::string> faults =
            ScoreEngravingFaults(view->WindowZuna::GetDocument(), name.toStdString() + ", ");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        const std::vector<std::string> read = ScoreReadingFaults(*view, name.toStdString() + ", ");
        EXPECT_TRUE(read.empty()) << FaultLines(read);
    }
}

// Two staves as the user fills them with the note palette: eight eighths
// clicked across the first measure of the upper staff, four quarters across
// the lower one, then two halves and a quarter and two eighths in the second.
TEST_F(EngravedPagesTest, AScoreWrittenByClicksPrintsAsEngravedMusic) {
    const QString path = folder.filePath("clicked.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2));
    CZunaWinView* view = OpenShownScore(path, QSize(1100, 700));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(RunCommand(kCmdZoom200));
    view->UpdateNow();
    QCoreApplication::processEvents();
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    std::vector<Measure*> measures;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        measures.push_back(measure);
    ASSERT_EQ(measures.size(), 2u);
    struct Run {
        int measure;
        int staff;
        int tool;
        std::vector<int> steps;
    } runs[] = {
        {0, 0, kCmdToolEighthNote, {3, 4, 5, 6, 7, 6, 5, 4}},
        {0, 1, kCmdToolQuarterNote, {2, 4, 6, 8}},
        {1, 0, kCmdToolHalfNote, {1, 9}},
        {1, 1, kCmdToolQuarterNote, {5, 6}},
        {1, 1, kCmdToolEighthNote, {7, 8}},
    };
    int placed[2][2] = {};
    for (const Run& run : runs) {
        Measure* measure = measures[size_t(run.measure)];
        MeasureStaff* cell = nullptr;
        int index = 0;
        for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(measure))
            if (index++ == run.staff) cell = each;
        ASSERT_NE(cell, nullptr);
        Staff* staff = cell->GetStaff();
        ASSERT_TRUE(PressPaletteButton(palette, run.tool));
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t usable = measure->GetWidth() - header;
        const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        // The clicks go left to right where the measure still has room, a
        // head's width apart at least.
        int& count = placed[run.measure][run.staff];
        for (int step : run.steps) {
            const int32_t x = left + header + usable * (2 * count + 1) / 18;
            ++count;
            const int32_t y = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, x, y)));
            view->UpdateNow();
            QCoreApplication::processEvents();
        }
    }
    const std::vector<std::string> faults =
        NotKnownOpen(ScoreEngravingFaults(view->WindowZuna::GetDocument(), "clicked.zun, "));
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
    const std::vector<std::string> read =
        NotListedOpen(ScoreReadingFaults(*view, "clicked.zun, "), kReadingOpenFaults);
    EXPECT_TRUE(read.empty()) << FaultLines(read);
}

TEST_F(EngravedPagesTest, EveryImportedMidiFixturePrintsAsEngravedMusic) {
    const QStringList files = ImportedMidiFixtures();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const std::string name = QFileInfo(file).fileName().toStdString();
        SCOPED_TRACE(name);
        CZunaWinView* view = nullptr;
        ImportSpaced(*app, file, view);
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> faults =
            NotKnownOpen(ScoreEngravingFaults(view->WindowZuna::GetDocument(), name + ", "));
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        const std::vector<std::string> read =
            NotListedOpen(ScoreReadingFaults(*view, name + ", "), kReadingOpenFaults);
        EXPECT_TRUE(read.empty()) << FaultLines(read);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// Four channels of one track strike C4, D4, F#4 and G#4 together and hold
// them for a dotted half, a whole 3/4 measure: four voices of one staff in
// one rhythm, which a musician prints as one chord on one stem, the seconds'
// heads on both sides of it, the two sharps in columns and the dots clear of
// each other.
TEST_F(EngravedPagesTest, ChannelsStrikingOneChordPrintAsOneChord) {
    constexpr uint8_t kNoteOn = 0x90;
    constexpr uint8_t kNoteOff = 0x80;
    constexpr uint8_t kVelocity = 80;
    constexpr uint32_t kDottedHalf = 288; // ticks, 96 to the quarter
    const uint8_t keys[] = {60, 62, 66, 68};
    std::vector<generated_midi::TimedEvent> events;
    for (uint8_t channel = 0; channel < 4; ++channel) {
        events.push_back({0, uint8_t(kNoteOn | channel), keys[channel], kVelocity});
        events.push_back({kDottedHalf, uint8_t(kNoteOff | channel), keys[channel], 0});
    }
    // A format-1 header of two tracks, 96 ticks to the quarter; a 3/4 conductor.
    generated_midi::Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    generated_midi::PutChunk(file, "MTrk", {0, 0xFF, 0x58, 4, 3, 2, 24, 8, 0, 0xFF, 0x2F, 0});
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    const QString path = folder.filePath("chord.mid");
    ASSERT_TRUE(WriteFileBytes(path, file));

    CZunaWinView* view = nullptr;
    ImportSpaced(*app, path, view);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        ScoreEngravingFaults(view->WindowZuna::GetDocument(), "chord.mid, ");
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// Two channels of one track play in different rhythms, a second apart or
// crossing where they strike together: two voices of one staff with a stem
// each. Measure 1: D5 half over C#5 quarter. Measure 2: G4 quarter of the
// upper voice under B4 half of the lower. Measure 3: a dotted half E5 over
// D5 quarter. A second track plays whole notes on a staff of its own.
QString EngravedPagesTest::WriteSecondsFile() {
    struct Played {
        uint8_t channel, key;
        uint32_t start, length; // ticks, 96 to the quarter
    };
    constexpr uint32_t kQ = 96;
    constexpr uint8_t kNoteOn = 0x90;
    constexpr uint8_t kNoteOff = 0x80;
    constexpr uint8_t kVelocity = 80;
    const std::vector<Played> voices = {
        {0, 74, 0, 2 * kQ},      {0, 76, 2 * kQ, 2 * kQ}, {1, 73, 0, kQ},           {1, 71, kQ, kQ},
        {1, 69, 2 * kQ, 2 * kQ}, {0, 67, 4 * kQ, kQ},     {0, 69, 5 * kQ, kQ},      {0, 71, 6 * kQ, 2 * kQ},
        {1, 71, 4 * kQ, 2 * kQ}, {1, 67, 6 * kQ, 2 * kQ}, {0, 76, 8 * kQ, 3 * kQ},  {0, 76, 11 * kQ, kQ},
        {1, 74, 8 * kQ, kQ},     {1, 72, 9 * kQ, kQ},     {1, 71, 10 * kQ, 2 * kQ},
    };
    const std::vector<Played> wholes = {{2, 48, 0, 4 * kQ}, {2, 50, 4 * kQ, 4 * kQ}, {2, 52, 8 * kQ, 4 * kQ}};
    const auto track = [&](const std::vector<Played>& played) {
        std::vector<generated_midi::TimedEvent> events;
        for (const Played& note : played) {
            events.push_back({note.start, uint8_t(kNoteOn | note.channel), note.key, kVelocity});
            events.push_back({note.start + note.length, uint8_t(kNoteOff | note.channel), note.key, 0});
        }
        return generated_midi::TrackBody(events);
    };
    // A format-1 header of three tracks, 96 ticks to the quarter; a 4/4 conductor.
    generated_midi::Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0, kQ};
    generated_midi::PutChunk(file, "MTrk", {0, 0xFF, 0x58, 4, 4, 2, 24, 8, 0, 0xFF, 0x2F, 0});
    generated_midi::PutChunk(file, "MTrk", track(voices));
    generated_midi::PutChunk(file, "MTrk", track(wholes));
    const QString path = folder.filePath("seconds.mid");
    return WriteFileBytes(path, file) ? path : QString();
}

// A musician prints the lower chord beside the upper, its heads clear of the
// other's heads, stem and dots, its sharp left of both chords' heads, and in
// measure 1 the down stem on the up stem's line.
TEST_F(EngravedPagesTest, VoicesStrikingASecondApartStandSideBySide) {
    CZunaWinView* view = nullptr;
    ImportSpaced(*app, WriteSecondsFile(), view);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const std::vector<std::string> faults = ScoreEngravingFaults(document, "seconds.mid, ");
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);

    Stem* up = nullptr;
    Stem* down = nullptr;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(FirstMeasureStaff(document)))
        if (auto* chord = dynamic_cast<Chords*>(Children<VoiceVoiceSymbolRel>(voice).Next()))
            if (ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord))
                (holder->FirstStem()->IsUp() ? up : down) = holder->FirstStem();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(down->GetPlacement().x, up->GetPlacement().x + up->HeadWidth(view->GetPort()));
}

// "Espacement" of the lower staff alone, "all staves" unticked, leaves the
// upper staff as it is: the sharp of its chord set beside another keeps the
// place the user dragged it to.
TEST_F(EngravedPagesTest, SpacingOneStaffLeavesTheSignsOfAnotherStaffAlone) {
    CZunaWinView* view = nullptr;
    ImportSpaced(*app, WriteSecondsFile(), view);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    Accident* sharp = nullptr;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(FirstMeasureStaff(document)))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                for (GenericNote* note : Children<ChordNoteRel>(chord))
                    if (Accident* sign = FindNoteAccidental(note); sign && !sharp) sharp = sign;
    ASSERT_NE(sharp, nullptr);
    constexpr int32_t kDragged = -700; // thousandths of the line space
    sharp->SetOffset(kDragged, sharp->GetOffset().v);

    System* system = Children<PageSystemRel>(view->GetPage()).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    MeasureStaff* lower = nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        lower = cell;
    ASSERT_NE(lower, nullptr);
    const int32_t left = view->GetPage()->GetLeftMargin() - system->GetLeft();
    // The band over the middle of the lower staff, clear of the upper staff's stems.
    const Staff* staff = lower->GetStaff();
    const int32_t middle = system->GetTop() + (staff->GetTop() + staff->GetBottom()) / 2;
    MarkPageBand(*view, Point{left, middle - staff->GetLineSpace()},
                 Point{left + system->GetRight(), middle + staff->GetLineSpace()});
    ASSERT_TRUE(DriveModalDialog<DSpazia>([&] { app->ExecuteCommand(kCmdSpacing); },
                                          [](DSpazia& dialog) {
                                              dialog.SetItemText(DSpazia::kFromField, "1");
                                              dialog.SetItemText(DSpazia::kToField, "3");
                                              if (dialog.IsItemChecked(DSpazia::kAllStaves))
                                                  ClickItem(dialog, DSpazia::kAllStaves);
                                              ClickItem(dialog, ui::kIdOk);
                                          }));
    EXPECT_EQ(sharp->GetOffset().h, kDragged);
}

// The check itself on a score built to show what it allows and what it
// finds: a second and a triad on one stem, a sharp under a second set left of
// a down stem, a rest after them that two voices take at once, drawn as one,
// and a low note whose up stem runs on along the stem line of a note above it
// (two voices' stems in one line) in the first measure stand as engraved; in
// the second a rest drawn on a quarter and on another voice's rest, two sharps
// of one chord in one column, a quarter of the lower staff out of line with
// the upper staff's at the same moment, a low note whose stem stops short of
// the middle line and a stem through another chord's head are found.
TEST_F(EngravedPagesTest, TheCheckFindsCollisionsMisalignedMomentsAndShortStemsOnly) {
    // Hundredths of the line space: a stem reaching over the staff.
    static constexpr int32_t kLongStem = 800;
    static constexpr const char* kSharp = "#d";
    const QString path = folder.filePath("faults.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* first = score.MeasuresOf(0).at(0);
        Measure* second = score.MeasuresOf(0).at(1);
        auto chord = [&](Measure* measure, int staff, int32_t x, std::vector<int16_t> steps,
                         uint8_t direction, std::optional<int32_t> length = std::nullopt) {
            ChordSpec spec;
            spec.docStaff = staff;
            spec.x = x;
            spec.steps = std::move(steps);
            spec.direction = direction;
            spec.length = length;
            return score.Chord(port, measure, spec);
        };
        auto rest = [&](Measure* measure, int32_t x, uint16_t voice = 1, uint8_t value = 4,
                        int32_t y = 2000) {
            RestSpec spec;
            spec.x = x;
            spec.voice = voice;
            spec.value = value;
            spec.y = y;
            score.Rest(port, measure, spec);
        };
        chord(first, 0, 100, {4, 5}, Stem::kUp);
        chord(first, 0, 300, {1, 3, 5}, Stem::kDown);
        rest(first, 480);
        // A second voice rests through the first half, low, then takes the
        // same rest at the same moment as the first voice: one rest to the eye.
        rest(first, 100, 2, 2, 4000);
        rest(first, 480, 2);
        // A sharp under a second set left of a down stem keeps left of it.
        score.Accidental(port, chord(first, 0, 680, {6, 8, 9}, Stem::kDown), 6, kSharp);
        // A low note's long stem runs on along the stem line of a note
        // above it, as two voices' up stems at one moment do.
        chord(first, 0, 880, {5}, Stem::kUp);
        chord(first, 0, 880, {-4}, Stem::kUp, kLongStem);
        chord(second, 0, 100, {-8}, Stem::kUp);
        chord(second, 0, 400, {5}, Stem::kUp);
        rest(second, 400);
        // A rest of another value in a second voice on the first voice's rest.
        rest(second, 400, 2, 8);
        // Two sharps of one chord in one column.
        ChordSymbol* third = chord(second, 0, 600, {3, 5}, Stem::kUp);
        score.Accidental(port, third, 3, kSharp);
        score.Accidental(port, third, 5, kSharp);
        chord(second, 1, 100, {5}, Stem::kUp);
        chord(second, 1, 700, {5}, Stem::kUp);
        // A down stem through the middle of another chord's head.
        chord(second, 0, 800, {3}, Stem::kUp);
        chord(second, 0, 819, {9}, Stem::kDown, kLongStem);
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        ScoreEngravingFaults(view->WindowZuna::GetDocument(), "faults.zun, ");
    const auto found = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(text) != std::string::npos; });
    };
    EXPECT_FALSE(found(" 1.1.")) << FaultLines(faults);
    EXPECT_TRUE(found("rest 1.2.1 @400 meets") || found("meets rest 1.2.1 @400")) << FaultLines(faults);
    EXPECT_TRUE(found("rest 1.2.1 @400 meets rest 1.2.1 @400")) << FaultLines(faults);
    EXPECT_TRUE(found("1.2.2 at 700")) << FaultLines(faults);
    EXPECT_TRUE(found("stem 1.2.1 @100 stops short of the middle line")) << FaultLines(faults);
    EXPECT_TRUE(found("accidental 1.2.1 @600 meets accidental 1.2.1 @600")) << FaultLines(faults);
    EXPECT_TRUE(found("stem 1.2.1 @819 meets head 1.2.1 @800") ||
                found("head 1.2.1 @800 (step 3) meets stem 1.2.1 @819"))
        << FaultLines(faults);
}

// Sixteenths with down stems in a treble staff: one with the stem long
// enough for its two flags, one whose stem stops a line space below its
// head, so that the flags are drawn against it. Only the second is found.
TEST_F(EngravedPagesTest, TheCheckFindsFlagsDrawnAgainstTheirHead) {
    static constexpr uint8_t kSixteenth = 16;
    static constexpr int32_t kShortStem = 100; // hundredths of the line space
    const QString path = folder.filePath("flags.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 1, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* measure = score.MeasuresOf(0).at(0);
        ChordSpec spec;
        spec.value = kSixteenth;
        spec.steps = {8};
        spec.direction = Stem::kDown;
        spec.x = 200;
        score.Chord(port, measure, spec);
        spec.x = 600;
        spec.length = kShortStem;
        score.Chord(port, measure, spec);
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        ScoreEngravingFaults(view->WindowZuna::GetDocument(), "flags.zun, ");
    const auto found = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(found("flag 1.1.1 @600 meets head 1.1.1 @600 (step 8)")) << FaultLines(faults);
    EXPECT_FALSE(found("@200")) << FaultLines(faults);
}

// A bass clef change drawn over a quarter of the first measure, and a second
// voice's quarter rest drawn over the first voice's quarter in the second:
// both are found, named by the pieces that meet.
TEST_F(EngravedPagesTest, TheCheckFindsClefsAndOtherVoicesRestsOnNotes) {
    static constexpr uint8_t kBass = 2;
    static constexpr int32_t kClefChangeSize = 80;
    const QString path = folder.filePath("signs.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* first = score.MeasuresOf(0).at(0);
        Measure* second = score.MeasuresOf(0).at(1);
        ChordSpec quarter;
        quarter.x = 500;
        score.Chord(port, first, quarter);
        score.Chord(port, second, quarter);
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            score.MeasureStaffAt(first, 0),
            new MovingClaf(AcquireFontSymbol(port, score.GetDocument(), ClafKinds::GlyphName(kBass)), kBass,
                           0, kClefChangeSize, 480, ClafKinds::Y(kBass)));
        RestSpec rest;
        rest.x = 500;
        rest.voice = 2;
        score.Rest(port, second, rest);
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        ScoreEngravingFaults(view->WindowZuna::GetDocument(), "signs.zun, ");
    const auto found = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(found("clef, key or time signature 1.1.1 meets head 1.1.1 @500") ||
                found("head 1.1.1 @500 (step 5) meets clef, key or time signature 1.1.1"))
        << FaultLines(faults);
    EXPECT_TRUE(found("rest 1.2.1 @500 meets head 1.2.1 @500") ||
                found("head 1.2.1 @500 (step 5) meets rest 1.2.1 @500"))
        << FaultLines(faults);
}

// An eighth's flag drawn on the half note after it, a quarter drawn on the
// bar line, and two words of a line of lyrics drawn with no white between
// them ("ofmorn-") are found; words a space apart, and a flag and a note
// clear of what follows, are not.
TEST_F(EngravedPagesTest, TheCheckFindsFlagsAndNotesTouchingAndWordsRunTogether) {
    static constexpr int32_t kLyricFont = 189;
    const QString path = folder.filePath("touching.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* first = score.MeasuresOf(0).at(0);
        Measure* second = score.MeasuresOf(0).at(1);
        auto chord = [&](Measure* measure, int32_t x, uint8_t value) {
            ChordSpec spec;
            spec.x = x;
            spec.value = value;
            spec.steps = {5};
            spec.direction = Stem::kUp;
            return ScoreBuilder::ChordOf(score.Chord(port, measure, spec));
        };
        chord(first, 300, NoteValue::kEighth);
        chord(first, 330, NoteValue::kHalf);
        chord(first, 1000, NoteValue::kQuarter);
        chord(first, 600, NoteValue::kEighth);
        ZunaFont* font =
            DocumentFontRel::AcquireFont(port, score.GetDocument(), "Times New Roman", kLyricFont, 0);
        const int32_t line =
            score.MeasureStaffAt(second, 0)->GetStaff()->GetBottom() + 2 * ScoreBuilder::kLineSpace;
        for (const auto& [x, words] : std::vector<std::pair<int32_t, const char*>>{
                 {100, "of"}, {140, "morn-"}, {600, "ing"}, {900, "day"}})
            VoiceSymbolAttributeRel::Link(chord(second, x, NoteValue::kQuarter),
                                          new Liriche(new GenericText(font, words), 0, line));
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        ScoreEngravingFaults(view->WindowZuna::GetDocument(), "touching.zun, ");
    const auto found = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(found("flag 1.1.1 @300 touches head 1.1.1 @330")) << FaultLines(faults);
    EXPECT_TRUE(found("head 1.1.1 @1000 (step 5) touches bar lines of 1.1")) << FaultLines(faults);
    EXPECT_TRUE(found("syllable 1.2.1 \"of\" runs into syllable 1.2.1 \"morn-\"") ||
                found("syllable 1.2.1 \"of\" meets syllable 1.2.1 \"morn-\""))
        << FaultLines(faults);
    EXPECT_FALSE(found("@600")) << FaultLines(faults);
    EXPECT_FALSE(found("\"ing\" runs into")) << FaultLines(faults);
}
