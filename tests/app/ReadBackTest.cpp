// The pages read back as a musician reads them (support/PageReading): the
// reading finds what it is there to find on scores built to show it, and
// every part extracted from the imported MIDI fixtures, and from a score
// whose endings stand among a part's rests, reads as its staff of the score
// does, bar for bar, each multi-measure rest counted out. The faults the
// project knows of are listed in tests/data/reading-open-faults.txt.
#include "EngravedScore.h"
#include "PartExtractingShell.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "support/PageReading.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The document's staves.
int StaffCountInReadBackTest(Document* document) {
    int staves = 0;
    for ([[maybe_unused]] DocStaff* staff : Children<DocumentDocStaffRel>(document))
        ++staves;
    return staves;
}

class ReadBackTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // Each staff of the score in the view extracted as a part: the part's
    // pages read back, and its bars compared with the staff's in the score.
    // Each fault led by `label` and the part's staff.
    std::vector<std::string> PartFaults(CZunaWinView& view, const std::string& label) {
        std::vector<std::string> faults;
        Document* score = view.WindowZuna::GetDocument();
        const int staves = StaffCountInReadBackTest(score);
        // A line of the dialog's list is a staff or a group of staves (a piano's two).
        for (int line = 0, first = 1; first <= staves; ++line) {
            view.MakeCurrent();
            const QString path = folder.filePath(QString("part%1.zun").arg(line));
            const std::string part = label + "part " + std::to_string(line + 1) + ", ";
            if (!Extract(line, path)) {
                faults.push_back(part + "not extracted");
                break;
            }
            auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
            CZunaWinView* partView = opened->ScoreView();
            if (!partView || partView == &view) {
                faults.push_back(part + "not opened");
                break;
            }
            Document* extracted = partView->WindowZuna::GetDocument();
            const std::vector<page_reading::DrawnObjects> drawn = DrawnPages(*partView);
            for (const std::string& fault :
                 page_reading::ReadBackFaults(partView->GetPort(), extracted, drawn))
                faults.push_back(part + fault);
            for (int staff = 1; staff <= std::max(StaffCountInReadBackTest(extracted), 1); ++staff, ++first) {
                const std::vector<page_reading::StaffBar> read =
                    page_reading::ReadStaffBars(partView->GetPort(), extracted, drawn, staff);
                const std::vector<page_reading::StaffBar> played = page_reading::ScoreStaffBars(score, first);
                for (const std::string& fault : page_reading::CompareBars(read, played))
                    faults.push_back(part + fault);
            }
            partView->Frame()->DestroyFrame();
            QCoreApplication::processEvents();
        }
        view.MakeCurrent();
        return faults;
    }

    QTemporaryDir folder;
};

bool Found(const std::vector<std::string>& faults, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& fault) { return fault.find(text) != std::string::npos; });
}

} // namespace

// Two staves of one measure: the upper staff's quarters, the lower staff's
// eighths, its fourth eighth (3/8) set two thousandths left of the upper
// staff's third quarter (1/2): two moments in one column. The upper staff's
// second voice rests above the first voice's low notes; the lower staff's
// second chord stands left of its first. Each is read as a musician reads it.
TEST_F(ReadBackTest, TheReadingFindsMomentsInOneColumnMisreadVoicesAndRests) {
    const QString path = folder.filePath("misread.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* first = score.MeasuresOf(0).at(0);
        Measure* second = score.MeasuresOf(0).at(1);
        const auto chord = [&](Measure* measure, int staff, int32_t x, uint8_t value, uint16_t voice,
                               int16_t step, uint8_t direction) {
            ChordSpec spec;
            spec.docStaff = staff;
            spec.x = x;
            spec.value = value;
            spec.voice = voice;
            spec.steps = {step};
            spec.direction = direction;
            return score.Chord(port, measure, spec);
        };
        constexpr uint8_t kQuarter = 4, kEighth = 8, kHalf = 2;
        for (int quarter = 0; quarter < 4; ++quarter)
            chord(first, 0, 100 + 230 * quarter, kQuarter, 1, 5, Stem::kUp);
        // Eighths at 0, 1/8, 1/4, then 3/8 at 558, two left of the quarter at 1/2 (560).
        const int32_t eighths[] = {100, 215, 330, 558, 600, 700, 800, 900};
        for (int32_t x : eighths)
            chord(first, 1, x, kEighth, 1, 5, Stem::kUp);
        // The upper staff of measure 2: voice 1 low with up stems, voice 2's
        // half rest above them, then its half with a down stem.
        chord(second, 0, 100, kHalf, 1, 1, Stem::kUp);
        chord(second, 0, 600, kHalf, 1, 1, Stem::kUp);
        RestSpec rest;
        rest.x = 100;
        rest.value = kHalf;
        rest.voice = 2;
        rest.y = -1500;
        score.Rest(port, second, rest);
        chord(second, 0, 600, kHalf, 2, 3, Stem::kDown);
        // The lower staff of measure 2: its second half moved left of its first.
        chord(second, 1, 200, kHalf, 1, 5, Stem::kUp);
        Stem* moved = chord(second, 1, 700, kHalf, 1, 7, Stem::kUp)->FirstStem();
        moved->SetPlacement(100, moved->GetPlacement().length);
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults = ScoreReadingFaults(*view, "misread.zun, ");
    EXPECT_TRUE(Found(faults,
                      "page 1, system 1, measure 1 (number 1): the moment 1/2 does not stand a head right "
                      "of the moment 3/8"))
        << FaultLines(faults);
    EXPECT_TRUE(Found(faults,
                      "measure 2 (number 2), staff 1: the rest of voice 2 at 0 stands above the notes of "
                      "voice 1: it reads as theirs"))
        << FaultLines(faults);
    EXPECT_TRUE(Found(faults,
                      "measure 2 (number 2), staff 2: voice 1 reads the chord at place 100 at 0, the score "
                      "plays it at 1/2"))
        << FaultLines(faults);
    EXPECT_FALSE(Found(faults, "measure 1 (number 1), staff")) << FaultLines(faults);
}

// A measure of the minuet (3/4) played in 2/4 while its page still shows the
// minuet's 3/4: read as a musician reads it, and named by page, system,
// measure and staff.
TEST_F(ReadBackTest, TheReadingFindsAMeterNotShown) {
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ScoreReadingFaults(*view, "").empty()) << FaultLines(ScoreReadingFaults(*view, ""));
    Page* page = Children<DocumentPageRel>(view->WindowZuna::GetDocument()).Next();
    System* system = Children<PageSystemRel>(page).Next();
    auto measures = Children<SystemMeasureRel>(system);
    measures.Next();
    Measure* second = measures.Next();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetBeats(), 3);
    second->SetBeats(2);
    const std::vector<std::string> faults = ScoreReadingFaults(*view, "");
    EXPECT_TRUE(Found(
        faults, "page 1, system 1, measure 2 (number 2), staff 1: shows the meter 3/4, is played in 2/4"))
        << FaultLines(faults);
}

// The minuet's first measure with the lower staff's quarter (1/2) set at 420,
// between the upper staff's eighths at 1/4 and 3/8, as a sideways drag sets
// it: the page reads it out of its column and before a moment it follows,
// and the page check finds it out of line, unless the user put it there by
// hand and it still stands where the user put it.
TEST_F(ReadBackTest, AChordStandingWhereTheUserPlacedItByHandIsLeftOutOfTheColumns) {
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    Page* page = Children<DocumentPageRel>(view->WindowZuna::GetDocument()).Next();
    Measure* first = Children<SystemMeasureRel>(Children<PageSystemRel>(page).Next()).Next();
    auto cells = Children<MeasureMeasureStaffRel>(first);
    cells.Next();
    Voice* lower = Children<MeasureStaffVoiceRel>(cells.Next()).Next();
    ASSERT_NE(lower, nullptr);
    VoiceSymbol* quarter = nullptr;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(lower))
        quarter = symbol;
    auto* chord = dynamic_cast<Chords*>(quarter);
    ASSERT_NE(chord, nullptr);
    Stem* stem = ChordSymbolChordRel::GetChordSymbol(chord)->FirstStem();
    constexpr int32_t kDraggedTo = 420;
    stem->SetPlacement(kDraggedTo, stem->GetPlacement().length);
    const std::string column =
        "page 1, system 1, measure 1 (number 1): the moment 1/2 stands in more than one column";
    const std::string order = "page 1, system 1, measure 1 (number 1): the moment 1/2 does not stand a head "
                              "right of the moment 3/8";
    const std::string line = "start together (0.5 of a whole into the measure) but do not stand in line";
    struct Case {
        const char* name;
        SymbolPlaces placedByHand;
        bool read;
    };
    const Case cases[] = {
        {"not placed by hand", {}, true},
        {"standing where the user placed it", {{quarter, kDraggedTo}}, false},
        {"placed by hand elsewhere", {{quarter, kDraggedTo + 1}}, true},
    };
    for (const Case& each : cases) {
        const std::vector<std::string> read =
            ScoreReadingFaults(*view, "", page_reading::PageLayout::kProgramChosen, each.placedByHand);
        EXPECT_EQ(Found(read, column), each.read) << each.name << FaultLines(read);
        EXPECT_EQ(Found(read, order), each.read) << each.name << FaultLines(read);
        const std::vector<std::string> engraved = EngravingFaults(page, each.placedByHand);
        EXPECT_EQ(Found(engraved, line), each.read) << each.name << FaultLines(engraved);
    }
}

TEST_F(ReadBackTest, EveryPartOfTheImportedFixturesReadsAsItsStaff) {
    const QStringList files = ImportedMidiFixtures();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const std::string name = QFileInfo(file).fileName().toStdString();
        SCOPED_TRACE(name);
        ASSERT_TRUE(TaskImport::ImportPath(file, ImportSettings{}));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        view->resize(700, 900);
        const std::vector<std::string> faults =
            NotListedOpen(PartFaults(*view, name + ", "), kReadingOpenFaults);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// Twelve measures, the violin playing in the third alone, the piano in
// every one; endings "1." over measures 3 and 4, "2." over 5 and "3." over
// 12. The violin's part gathers its rests into multi-measure rests that
// break at each ending: read bar for bar, it is the violin's staff.
TEST_F(ReadBackTest, APartWithEndingsAmongItsRestsReadsAsItsStaff) {
    const QString path = folder.filePath("endings.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 3, 4, [](ScoreBuilder& built, GraphicPort* port) {
        std::vector<Measure*> at;
        for (int system = 0; system < 3; ++system)
            for (Measure* measure : built.MeasuresOf(system))
                at.push_back(measure);
        ChordSpec piano;
        piano.docStaff = 1;
        for (Measure* measure : at)
            built.Chord(port, measure, piano);
        built.Chord(port, at[2], ChordSpec{});
        Endings::ApplyText(port, at[2], at[3], "1.");
        Endings::ApplyText(port, at[4], at[4], "2.");
        Endings::ApplyText(port, at[11], at[11], "3.");
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults =
        NotListedOpen(PartFaults(*view, "endings.zun, "), kReadingOpenFaults);
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);

    // The violin's part again, its "2." taken from bar 5 onto the rest of
    // bars 6 to 11 after it, as a rest that swallows an ending leaves it: the
    // part no longer reads as the staff.
    view->MakeCurrent();
    ASSERT_TRUE(Extract(0, folder.filePath("violin.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* partView = opened->ScoreView();
    ASSERT_NE(partView, nullptr);
    Document* part = partView->WindowZuna::GetDocument();
    MarkEndings* second = nullptr;
    Measure* rest = nullptr;
    for (Page* page : Children<DocumentPageRel>(part))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                    if (auto* anchor = dynamic_cast<MarkEndings*>(symbol))
                        if (EndingsMarkEndingsRel::GetEndings(anchor)->GetTextView() == "2.") second = anchor;
                if (second && !rest && dynamic_cast<MultiMeasure*>(measure) &&
                    MeasureMeasureSymbolRel::GetMeasure(second) != measure)
                    rest = measure;
            }
    ASSERT_TRUE(second && rest);
    MeasureMeasureSymbolRel::Unlink(second);
    MeasureMeasureSymbolRel::Link(rest, second);
    const std::vector<page_reading::StaffBar> read =
        page_reading::ReadStaffBars(partView->GetPort(), part, DrawnPages(*partView), 1);
    const std::vector<std::string> moved =
        page_reading::CompareBars(read, page_reading::ScoreStaffBars(view->WindowZuna::GetDocument(), 1));
    EXPECT_TRUE(
        Found(moved, "(bar 5 of the score): stands under the endings none, the score's bar under \"2.\""))
        << FaultLines(moved);
    EXPECT_TRUE(Found(moved,
                      "bar 6 of its rest (bar 11 of the score): stands under the endings \"2.\", the score's "
                      "bar under none"))
        << FaultLines(moved);
}

// Two staves of 4/4 whose moments interleave: five sixteenths, a half and
// three sixteenths over four eighths and a half, spaced with "Espacement" as
// a user spaces them. Read back, each moment of the measure stands in a
// column of its own, a head right of the one before.
TEST_F(ReadBackTest, InterleavedMomentsOfTwoStavesSpacedStandInColumnsOfTheirOwn) {
    const QString path = folder.filePath("interleaved.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 1, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* measure = score.MeasuresOf(0).at(0);
        constexpr uint8_t kSixteenth = 16, kEighth = 8, kHalf = 2;
        const auto run = [&](int staff, const std::vector<uint8_t>& values) {
            int32_t x = 50;
            for (uint8_t value : values) {
                ChordSpec spec;
                spec.docStaff = staff;
                spec.value = value;
                spec.x = x;
                score.Chord(port, measure, spec);
                x += 100;
            }
        };
        run(0, {kSixteenth, kSixteenth, kSixteenth, kSixteenth, kSixteenth, kHalf, kSixteenth, kSixteenth,
                kSixteenth});
        run(1, {kEighth, kEighth, kEighth, kEighth, kHalf});
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    SpaceEveryMeasure(*app, *view);
    const std::vector<std::string> faults =
        NotListedOpen(ScoreReadingFaults(*view, "interleaved.zun, "), kReadingOpenFaults);
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// Two voices on the violin's staff, a measure a case, each voice two halves:
// their stems as the case sets them, the chords of voice 2 set a number of
// heads right of voice 1's. A musician reads the stems of two voices apart,
// one up and one down, whichever voice stands higher; one moment's heads in
// one column, but where the voices cross (the voice whose stems point up
// below the other) side by side, as engravers set them so that the up stem
// does not run through the other voice's heads. "Espacement" then lays the
// crossed voices out as the program sets them, and the page reads them back.
TEST_F(ReadBackTest, CrossedVoicesReadWithTheirStemsApartAndTheirHeadsSideBySide) {
    struct Case {
        const char* name;
        int16_t step1, step2; // the steps of voice 1 and voice 2
        uint8_t stem1, stem2;
        int beside; // tenths of a head voice 2 stands right of voice 1
        bool apart, column;
    };
    constexpr int16_t kLow = 2, kHigh = 8;
    const Case cases[] = {
        {"crossed, side by side", kLow, kHigh, Stem::kUp, Stem::kDown, 15, true, true},
        {"crossed, in one column", kLow, kHigh, Stem::kUp, Stem::kDown, 0, true, true},
        {"voice 1 down over voice 2 up", kHigh, kLow, Stem::kDown, Stem::kUp, 0, true, true},
        {"both up", kLow, kHigh, Stem::kUp, Stem::kUp, 0, false, true},
        {"both down, voice 1 over voice 2", kHigh, kLow, Stem::kDown, Stem::kDown, 0, false, true},
        {"uncrossed, side by side", kHigh, kLow, Stem::kUp, Stem::kDown, 15, true, false},
        {"crossed, three heads apart", kLow, kHigh, Stem::kUp, Stem::kDown, 30, true, false},
    };
    constexpr int kCases = int(std::size(cases));
    constexpr uint8_t kHalf = 2;
    constexpr int32_t kHalves[] = {150, 600};
    const QString path = folder.filePath("crossed.zun");
    // A page a case, of one measure, as wide as a page's system.
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, kCases, 1, 1, [&](ScoreBuilder& score, GraphicPort* port) {
        for (int i = 0; i < kCases; ++i)
            for (int32_t x : kHalves)
                for (uint16_t voice : {1, 2}) {
                    ChordSpec spec;
                    spec.x = x;
                    spec.value = kHalf;
                    spec.voice = voice;
                    spec.steps = {voice == 1 ? cases[i].step1 : cases[i].step2};
                    spec.direction = voice == 1 ? cases[i].stem1 : cases[i].stem2;
                    score.Chord(port, score.MeasuresOf(i).at(0), spec);
                }
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    std::vector<Measure*> measures;
    for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
    ASSERT_EQ(measures.size(), size_t(kCases));
    // The stems of each voice of the violin's staff in a measure.
    const auto stems = [](Measure* measure, uint16_t number) {
        std::vector<Stem*> found;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Children<MeasureMeasureStaffRel>(measure).Next()))
            if (voice->GetNumber() == number)
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        found.push_back(ChordSymbolChordRel::GetChordSymbol(chord)->FirstStem());
        return found;
    };
    for (int i = 0; i < kCases; ++i) {
        const std::vector<Stem*> first = stems(measures[i], 1), second = stems(measures[i], 2);
        ASSERT_EQ(first.size(), std::size(kHalves));
        ASSERT_EQ(second.size(), std::size(kHalves));
        for (size_t half = 0; half < first.size(); ++half) {
            const int32_t head = first[half]->HeadWidth(view->GetPort());
            ASSERT_GT(head, 0);
            second[half]->SetPlacement(first[half]->GetPlacement().x + head * cases[i].beside / 10,
                                       second[half]->GetPlacement().length);
        }
    }
    const std::vector<std::string> faults = ScoreReadingFaults(*view, "");
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string measure = "measure 1 (number " + std::to_string(i + 1) + ")";
        EXPECT_EQ(Found(faults, measure + ", staff 1: the stems of its two voices do not point apart"),
                  !cases[i].apart)
            << FaultLines(faults);
        EXPECT_EQ(Found(faults, measure + ": the moment 0 stands in more than one column"), !cases[i].column)
            << FaultLines(faults);
        if (cases[i].apart && cases[i].column) EXPECT_FALSE(Found(faults, measure)) << FaultLines(faults);
    }
    // Laid out by the program, crossed voices read back as they are.
    SpaceEveryMeasure(*app, *view);
    const std::vector<std::string> spaced = ScoreReadingFaults(*view, "spaced, ");
    for (int i = 0; i < kCases; ++i)
        if (cases[i].apart)
            EXPECT_FALSE(Found(spaced, "(number " + std::to_string(i + 1) + ")")) << FaultLines(spaced);
}
