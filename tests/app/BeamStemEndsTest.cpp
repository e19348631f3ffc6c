// "Grouper la sélection" (Ctrl+B) over eighths whose stems point up or down,
// on one note or a chord, on the violin and on the piano's staves: every
// stem ends on the beam line, whichever side the beam takes.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "edit/notes/BeamOperations.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Four eighths in one measure: the notes of each chord, the staff and the
// direction their stems are built with.
struct BeamStemEndsCase {
    // One inner list per chord, holding the steps of its notes: {{2, 5}, {4, 7}, {3}, {6, 8}}
    // makes three two-note chords and a single note. The outer size is also the number of stems
    // the test expects to find in the measure.
    std::vector<std::vector<int16_t>> chords;
    // Serves twice: as the staff the chords are built on, and as the position of the cell to read
    // among the measure's cells. The two uses agree as long as a measure lists its cells in staff
    // order.
    int docStaff;
    // A starting state, not an expected result. After the command the stems are compared with the
    // direction the beam took, which may differ from this one.
    uint8_t direction;
};

// Entry m is built into the measure at index m and looked up again as measure number m + 1, so the
// order here fixes the numbers that the trace shows on a failure. The entries together must lead
// to beams on both sides, since the test ends by asking for that.
const std::vector<BeamStemEndsCase> kBeamStemEndsCases = {
    {{{3}, {6}, {4}, {8}}, 0, Stem::kDown},          {{{3}, {6}, {4}, {8}}, 0, Stem::kUp},
    {{{7}, {10}, {8}, {11}}, 0, Stem::kDown},        {{{7}, {10}, {8}, {11}}, 0, Stem::kUp},
    {{{2, 5}, {4, 7}, {3}, {6, 8}}, 0, Stem::kDown}, {{{2, 5}, {4, 7}, {3}, {6, 8}}, 0, Stem::kUp},
    {{{9}, {5}, {7}, {4}}, 1, Stem::kDown},          {{{1}, {4}, {2}, {5}}, 2, Stem::kDown},
};
// The greatest distance, page units, between a stem's end and the beam line (rounding).
constexpr int32_t kBeamStemEndsSlack = 2;

class BeamStemEndsTest : public ShellFixture {};

// Reads the stem from the first note and returns at once, taking the notes of a chord to share one
// stem. A chord without notes gives null.
Stem* StemOfInBeamStemEndsTest(Chords* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        return StemNoteRel::GetStem(note);
    return nullptr;
}

} // namespace

// Builds the cases into a file, opens it, beams the marked page with one command, then measures
// the result per case: the stems are read from the voices, the line from the beam's first and last
// markers, and the two must meet at each stem's x.
TEST_F(BeamStemEndsTest, CtrlBPutsEveryStemEndOnTheBeamLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("eighths.zun");
    const int measures = int(kBeamStemEndsCases.size());
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, measures, [](ScoreBuilder& built, GraphicPort* port) {
        for (size_t m = 0; m < kBeamStemEndsCases.size(); ++m) {
            const BeamStemEndsCase& c = kBeamStemEndsCases[m];
            for (size_t i = 0; i < c.chords.size(); ++i) {
                ChordSpec spec;
                spec.docStaff = c.docStaff;
                // In thousandths of the measure: the four chords stand at 100, 350, 600 and 850.
                spec.x = 100 + int32_t(i) * 250;
                spec.value = 8;
                spec.steps = c.chords[i];
                spec.direction = c.direction;
                built.Chord(port, built.MeasuresOf(0).at(m), spec);
            }
        }
    }));
    CZunaWinView* view = OpenShownScore(path, QSize(1200, 900));
    ASSERT_NE(view, nullptr);
    // The beaming command is given no notes; it works on what is marked, so the marking has to
    // come first.
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    Document* score = view->WindowZuna::GetDocument();
    GraphicPort* port = view->GetPort();
    std::set<uint8_t> sides;
    for (int m = 0; m < measures; ++m) {
        SCOPED_TRACE(m);
        const BeamStemEndsCase& c = kBeamStemEndsCases[size_t(m)];
        Measure* measure = FindMeasureByNumber(score, int16_t(m + 1));
        ASSERT_NE(measure, nullptr);
        std::vector<Stem*> stems;
        int index = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            // Skips the cells of the other staves. The index goes up for skipped cells too, so it
            // stays the cell's position in the measure.
            if (index++ != c.docStaff) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        stems.push_back(StemOfInBeamStemEndsTest(chord));
        }
        // Stops here when a chord is missing or an extra one turned up; stems.front() below needs
        // a non-empty list.
        ASSERT_EQ(stems.size(), c.chords.size());
        // The beam is taken from the first stem, and the loop below then requires the other stems
        // to lead to the same one, which proves that the measure got a single beam and not several
        // short ones.
        Beam* beam = FindBeamOfBeamSymbol(stems.front());
        ASSERT_NE(beam, nullptr);
        sides.insert(beam->GetDirection());
        const std::vector<BeamMarker*> markers = beam->Markers();
        ASSERT_EQ(markers.size(), stems.size());
        const Point first = markers.front()->GetPoint(port);
        const Point last = markers.back()->GetPoint(port);
        // The line's slope divides by this distance, so two markers at the same x must stop the
        // test before the loop.
        ASSERT_NE(first.h, last.h);
        for (size_t i = 0; i < stems.size(); ++i) {
            EXPECT_EQ(FindBeamOfBeamSymbol(stems[i]), beam) << i;
            // Compared with the beam's own side instead of the case's direction, because the beam
            // may turn the stems it was given.
            EXPECT_EQ(stems[i]->IsUp(), beam->GetDirection() == Beam::kUp) << i;
            const Point end{stems[i]->GetBeamX(port), stems[i]->GetEndPageY(port)};
            // The height of the line through the first and last marker at this stem's x. With
            // markers at (1000, 500) and (1600, 560), a stem at x 1200 gives 500 + 60 * 200 / 600
            // = 520. Multiplying before dividing matters in whole numbers: 200 / 600 alone would
            // be 0 and flatten the slope.
            const int32_t line = first.v + (last.v - first.v) * (end.h - first.h) / (last.h - first.h);
            EXPECT_LE(std::abs(end.v - line), kBeamStemEndsSlack)
                << "stem " << i << " ends at " << end.v << ", the beam line at " << line;
        }
    }
    // Both sides were tried.
    EXPECT_EQ(sides, (std::set<uint8_t>{Beam::kUp, Beam::kDown}));
    view->GetPort()->DeleteSelection();
}

// "Hampes en bas" and "Hampes en haut" on a beam that starts and ends on
// rests, with eighths between: the stems turn, the beam goes over to their
// side, and every stem ends on the beam line beyond its head.
class RestBeamStemsTest : public ShellFixture {
protected:
    // Builds the beam with stems of the built direction and the rests' beam
    // ends outside the staff on their side, then turns the stems with the command.
    void TurnStemsUnderRestBeam(uint8_t builtDirection, int command) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("rests.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 1, [&](ScoreBuilder& built, GraphicPort* port) {
            Measure* measure = built.MeasuresOf(0).at(0);
            // Filled from left to right, rest, three stems, rest, so that front() and back() are
            // the two rests when they are moved below.
            std::vector<BeamSymbol*> holders;
            RestSpec rest;
            rest.value = 8;
            rest.x = kFirstRestX;
            holders.push_back(built.Rest(port, measure, rest));
            for (size_t i = 0; i < std::size(kSteps); ++i) {
                ChordSpec spec;
                spec.x = kFirstRestX + int32_t(i + 1) * kSpacing;
                spec.value = 8;
                spec.steps = {kSteps[i]};
                spec.direction = builtDirection;
                holders.push_back(built.Chord(port, measure, spec)->FirstStem());
            }
            // The same spacing carried on: the chords stand at 300, 500 and 700, and this last
            // rest at 100 + 4 * 200 = 900.
            rest.x = kFirstRestX + int32_t(std::size(kSteps) + 1) * kSpacing;
            holders.push_back(built.Rest(port, measure, rest));
            for (BeamSymbol* holder : {holders.front(), holders.back()}) {
                // The cast holds because the first and last holders pushed above are both rests.
                auto* pause = static_cast<Pause*>(holder);
                Staff* staff = pause->GetStaff();
                const int32_t outside = kRestBeamOutside * staff->GetLineSpace();
                // Page heights grow downwards, so subtracting from the staff's top lies above it,
                // and adding to top plus height lies below. The rests are moved before BeamOver,
                // so the beam is built on their final places, on the side the command must take it
                // away from.
                pause->SetStaffY(builtDirection == Stem::kUp
                                     ? staff->GetTop() - outside
                                     : staff->GetTop() + staff->GetHeight() + outside);
            }
            built.BeamOver(port, holders, BeamSpec{});
        }));
        CZunaWinView* view = OpenShownScore(path, QSize(1200, 900));
        ASSERT_NE(view, nullptr);
        GraphicPort* port = view->GetPort();
        Measure* measure = FindMeasureByNumber(view->WindowZuna::GetDocument(), 1);
        ASSERT_NE(measure, nullptr);
        std::vector<Stem*> stems;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        stems.push_back(StemOfInBeamStemEndsTest(chord));
        ASSERT_EQ(stems.size(), std::size(kSteps));
        // This pointer and the stems are kept across the command, its undo and its redo and read
        // again afterwards. The checks therefore ask that the same beam changes side, not that a
        // new one replaces it.
        Beam* beam = FindBeamOfBeamSymbol(stems.front());
        ASSERT_NE(beam, nullptr);
        const bool down = command == kCmdStemsDown;

        const std::vector<uint8_t> before = SavedBytes();
        std::vector<uint8_t> after;
        // Runs the edit, the undo and the redo through the three callbacks. The score is expected
        // to be left in the redone state, which the comparison with "after" confirms before the
        // geometry is read.
        ExpectEditRepaintsAll(
            view, down ? "stems-down-rest-beam" : "stems-up-rest-beam",
            [&] {
                // The whole page marked, its band shown inverted as the marquee leaves it.
                MarkWholePage(*view);
                {
                    // The inner block gives the device context back before the command runs.
                    BorrowedDeviceContext borrowed(*view);
                    view->GetPort()->InvertRegion(view->GetPort()->GetSelection());
                }
                ASSERT_TRUE(RunCommand(command));
                after = SavedBytes();
            },
            [&] { return RunCommand(kCmdEditUndo); }, [&] { return RunCommand(kCmdEditRedo); });
        // Without this, a command that did nothing would still pass the undo and redo comparisons.
        EXPECT_TRUE(after != before) << "nothing changed";
        EXPECT_TRUE(SavedBytes() == after) << "redo";

        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        // A null result means no fault was found. It is turned into an empty string first, since a
        // std::string must not be built from null; a real fault then appears as text in the
        // failure.
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        EXPECT_EQ(beam->GetDirection(), down ? Beam::kDown : Beam::kUp);
        const std::vector<BeamMarker*> markers = beam->Markers();
        // One marker per stem and one for each of the two rests. The rests hold the ends, so the
        // line measured below runs from rest to rest with the stems in between.
        ASSERT_EQ(markers.size(), stems.size() + 2);
        const Point first = markers.front()->GetPoint(port);
        const Point last = markers.back()->GetPoint(port);
        ASSERT_NE(first.h, last.h);
        for (size_t i = 0; i < stems.size(); ++i) {
            EXPECT_EQ(stems[i]->IsUp(), !down) << i;
            // Direction alone is not enough: a stem could point the right way and still have its
            // end on the wrong side of its head, which shows as a length of zero or less.
            EXPECT_GT(stems[i]->GetLength(), 0) << "stem " << i << " ends behind its head";
            const Point end{stems[i]->GetBeamX(port), stems[i]->GetEndPageY(port)};
            const int32_t line = first.v + (last.v - first.v) * (end.h - first.h) / (last.h - first.h);
            EXPECT_LE(std::abs(end.v - line), kBeamStemEndsSlack)
                << "stem " << i << " ends at " << end.v << ", the beam line at " << line;
        }
        // Comes after the geometry checks, because they read the turned stems and this takes the
        // turn back.
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "undo";
        view->GetPort()->DeleteSelection();
    }

    // The eighths' steps, the rests' and chords' x spacing and the first rest's
    // x (thousandths of the measure), and how far the rests' beam ends lie
    // outside the staff (line spaces).
    static constexpr int16_t kSteps[] = {4, 6, 5};
    static constexpr int32_t kFirstRestX = 100;
    static constexpr int32_t kSpacing = 200;
    static constexpr int32_t kRestBeamOutside = 3;
};

// Built with stems up and the rests above the staff, so the beam has to cross the whole staff to
// get below.
TEST_F(RestBeamStemsTest, StemsDownTakesTheBeamBelow) {
    TurnStemsUnderRestBeam(Stem::kUp, kCmdStemsDown);
}

// The mirrored case, starting with stems down and the rests below the staff.
TEST_F(RestBeamStemsTest, StemsUpTakesTheBeamAbove) {
    TurnStemsUnderRestBeam(Stem::kDown, kCmdStemsUp);
}
