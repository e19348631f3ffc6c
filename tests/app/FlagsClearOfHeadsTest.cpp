// Eighths and sixteenths clicked with the note palette carry their flags
// clear of the heads: a stem down from C5 to E5 in a treble staff is long
// enough that its flags hang below its head, and an up stem's flags stand
// clear of the next note's head.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "model/notes/ChordStemLayout.h"
#include "model/notes/Flag.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Thousandths of the measure's width at which the notes are clicked.
constexpr int32_t kFlagsClickFirst = 150;
constexpr int32_t kFlagsClickStep = 250;
constexpr int32_t kFlagsPerMille = 1000;

// The flagged values clicked, each on a system of its own: the palette's
// tool and what it enters.
struct FlaggedValue {
    CommandId tool;
    const char* name;
};
// The eighth among the values of "Changer les durées" (double whole, whole,
// half, quarter, eighth ...).
constexpr size_t kEighthValue = 4;
constexpr FlaggedValue kFlaggedValues[] = {{kCmdTool16thNote, "sixteenths"}, {kCmdToolEighthNote, "eighths"}};

class FlagsClearOfHeadsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("flags.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, std::size(kFlaggedValues), 3));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // Chords of the tool's value clicked on the violin's staff (a treble
    // staff) in the measure, left to right: each chord's first step where the
    // chord goes, its other steps on the chord's stem where it then stands.
    void ClickChords(CZunaWinView* view, Measure* measure, CommandId tool,
                     const std::vector<std::vector<int16_t>>& chords) {
        Page* page = view->GetPage();
        System* system = SystemMeasureRel::GetSystem(measure);
        SystemStaffIterator staves(system);
        Staff* staff = staves.Next();
        ASSERT_NE(staff, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(
            PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)), tool));
        const auto stepY = [&](int16_t step) {
            return system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        };
        for (size_t i = 0; i < chords.size(); ++i) {
            const int32_t h =
                page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                measure->GetWidth() * (kFlagsClickFirst + int32_t(i) * kFlagsClickStep) / kFlagsPerMille;
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, stepY(chords[i].front()))));
            Note* first = nullptr;
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                        if (stem->FirstNote() && stem->FirstNote()->GetStep() == chords[i].front())
                            first = stem->FirstNote();
            ASSERT_NE(first, nullptr);
            for (size_t k = 1; k < chords[i].size(); ++k)
                PressAndRelease(view->viewport(), QPointF(PageToDevice(view, NoteHeadPoint(view, first).h,
                                                                       stepY(chords[i][k]))));
        }
    }

    // Every stem of the measure whose flags reach its own heads.
    static std::string FlagsOnHeads(GraphicPort* port, Measure* measure) {
        std::string faults;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
            auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
            if (!chordSymbol) continue;
            MeasureSymbol::SetDrawContext(chordSymbol, port);
            const MeasureSymbolContext& context = MeasureSymbolContext::Current();
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                ChordStemLayout layout(port, stem, chordSymbol->GetValue());
                const Rect heads = layout.HeadBounds();
                Staff* endStaff = stem->GetEndStaff();
                const Point origin = stem->ComputeOrigin(port);
                const int32_t endY = stem->DrawnEndY(origin.v + endStaff->GetTop());
                for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                    if (auto* flag = dynamic_cast<Flag*>(attribute)) {
                        const Rect ink = flag->GetFlagBounds(port, origin.h, endY, endStaff->GetLineSpace(),
                                                             context.measureLeft, context.measureWidth,
                                                             context.headerWidth);
                        const bool apart = stem->IsUp() ? ink.bottom < heads.top : ink.top > heads.bottom;
                        if (!apart && !ink.RectSect(heads).EmptyRect())
                            faults += "stem at " + std::to_string(stem->GetPlacement().x) + ": flags " +
                                      std::to_string(ink.top) + ".." + std::to_string(ink.bottom) +
                                      ", heads " + std::to_string(heads.top) + ".." +
                                      std::to_string(heads.bottom) + "\n";
                    }
            }
        }
        return faults;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(FlagsClearOfHeadsTest, EighthsAndSixteenthsKeepTheirFlagsOffTheHeads) {
    CZunaWinView* view = OpenShownScore(path, QSize(1200, 800));
    ASSERT_NE(view, nullptr);
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(view->GetPage()))
        systems.push_back(system);
    ASSERT_EQ(systems.size(), std::size(kFlaggedValues));
    // C5, D5 and E5: stems down. E4, F4, G4 and A4: stems up. E4 with F4
    // and G4 with A4: stems up, a head of each second right of its stem.
    const std::vector<std::vector<int16_t>> chords[] = {
        {{6}, {7}, {8}}, {{1}, {2}, {3}, {4}}, {{1, 2}, {3, 4}}};
    for (size_t v = 0; v < systems.size(); ++v) {
        std::vector<Measure*> measures;
        for (Measure* measure : Children<SystemMeasureRel>(systems[v]))
            measures.push_back(measure);
        ASSERT_EQ(measures.size(), std::size(chords));
        for (size_t m = 0; m < measures.size(); ++m)
            ClickChords(view, measures[m], kFlaggedValues[v].tool, chords[m]);
        view->UpdateNow();
        for (size_t m = 0; m < measures.size(); ++m) {
            SCOPED_TRACE(std::string(kFlaggedValues[v].name) + ", measure " + std::to_string(m + 1));
            std::string clicked;
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measures[m]))
                if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                        for (GenericNote* generic : Children<StemNoteRel>(stem))
                            if (auto* note = dynamic_cast<Note*>(generic))
                                clicked += std::to_string(note->GetStep()) + " ";
                        clicked += "/ ";
                    }
            std::string expected;
            for (const std::vector<int16_t>& chord : chords[m]) {
                for (auto step = chord.rbegin(); step != chord.rend(); ++step)
                    expected += std::to_string(*step) + " ";
                expected += "/ ";
            }
            EXPECT_EQ(clicked, expected);
            EXPECT_EQ(FlagsOnHeads(view->GetPort(), measures[m]), "");
        }
    }
    std::string faults;
    for (const std::string& fault : EngravingFaults(view->GetPage()))
        faults += fault + "\n";
    EXPECT_EQ(faults, "");
}

// Two sixteenths beamed on C5 and D5, one of them erased: the beam comes
// apart and the stem left alone takes its flags back, long enough that they
// hang clear of its head, as a sixteenth entered alone does.
TEST_F(FlagsClearOfHeadsTest, AStemLeftAloneByItsBeamHangsItsFlagsClearOfItsHead) {
    CZunaWinView* view = OpenShownScore(path, QSize(1200, 800));
    ASSERT_NE(view, nullptr);
    System* system = Children<PageSystemRel>(view->GetPage()).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    ClickChords(view, measure, kCmdTool16thNote, {{6}, {7}});
    view->UpdateNow();
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    std::vector<Note*> notes;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                ASSERT_TRUE(stem->HasBeamMarker());
                notes.push_back(stem->FirstNote());
            }
    ASSERT_EQ(notes.size(), 2u);

    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    ClickNoteHead(view, notes[1]);
    view->UpdateNow();

    std::vector<Stem*> stems;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                stems.push_back(stem);
    ASSERT_EQ(stems.size(), 1u);
    EXPECT_FALSE(stems[0]->HasBeamMarker());
    EXPECT_FALSE(stems[0]->IsUp());
    EXPECT_EQ(FlagsOnHeads(view->GetPort(), measure), "");
}

// Quarters clicked on C5 and D5, then made eighths with "Changer les
// durées": the stems down that take a flag grow long enough that it hangs
// clear of the head, as an eighth entered alone does.
TEST_F(FlagsClearOfHeadsTest, QuartersMadeEighthsHangTheirFlagsClearOfTheirHeads) {
    CZunaWinView* view = OpenShownScore(path, QSize(1200, 800));
    ASSERT_NE(view, nullptr);
    System* system = Children<PageSystemRel>(view->GetPage()).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    ClickChords(view, measure, kCmdToolQuarterNote, {{6}, {7}});
    view->UpdateNow();
    MarkWholePage(*view);
    ASSERT_TRUE(DriveModalDialog<DCambiaDurate>([&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
                                                [](DCambiaDurate& dialog) {
                                                    ClickItem(dialog,
                                                              DCambiaDurate::kValueButtons[kEighthValue]);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
    view->UpdateNow();

    size_t flagged = 0;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                EXPECT_FALSE(stem->IsUp());
                for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                    flagged += dynamic_cast<Flag*>(attribute) != nullptr;
            }
    EXPECT_EQ(flagged, 2u);
    EXPECT_EQ(FlagsOnHeads(view->GetPort(), measure), "");
}
