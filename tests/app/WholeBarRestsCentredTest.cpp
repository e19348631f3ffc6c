// A whole-bar rest stands centred in its bar, as a musician prints it:
// read on the drawn page, its ink stands halfway between where the bar's
// music starts (after the ink of the clef, key and time signature that open
// it, else after the bar line before it) and the ink of its closing bar
// line. Through the doors that bring one: the rest palette's whole rest
// clicked into empty bars of the wizard's staff (one opening its system,
// one within it), and a file imported whose second instrument rests
// through its first bars.
#include "EngravedScore.h"
#include "ObjectInk.h"
#include "PaletteShell.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "WizardScore.h"

#include "app/BasePalette.h"
#include "app/TaskImport.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "midi/ImportTranscription.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/GeneratedMidiFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;
using generated_midi::TimedEvent;

// Where a rest is clicked: this far left of its bar line, page units.
constexpr int32_t kBeforeTheBarLine = 60;
// How far a rest's middle may stand from its bar's middle, pixels of the
// ink reading (a line space is some fourteen).
constexpr int kRoundingPixels = 2;
constexpr int kBarsOfTheFile = 4;
constexpr int kSilentBars = 2;

// Two tracks in 4/4: the first plays a quarter on every beat of four bars,
// the second rests through the first two and then plays a whole note in
// each bar.
Bytes SilentStartFile() {
    constexpr uint8_t kOn = 0x90, kOff = 0x80, kVelocity = 80, kC5 = 72, kG3 = 55;
    constexpr uint32_t kQuarter = kDivision, kWhole = 4 * kDivision;
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, kDivision >> 8, kDivision & 0xFF};
    generated_midi::PutChunk(file, "MTrk", {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00});
    std::vector<TimedEvent> playing, silent;
    for (uint32_t beat = 0; beat < 4 * kBarsOfTheFile; ++beat) {
        playing.push_back({beat * kQuarter, kOn, kC5, kVelocity});
        playing.push_back({(beat + 1) * kQuarter, kOff, kC5, 0});
    }
    for (uint32_t bar = kSilentBars; bar < kBarsOfTheFile; ++bar) {
        silent.push_back({bar * kWhole, uint8_t(kOn | 1), kG3, kVelocity});
        silent.push_back({(bar + 1) * kWhole, uint8_t(kOff | 1), kG3, 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(playing));
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(silent));
    return file;
}

// The page pixel row or column of a page unit, as ObjectInk reads ink.
int PixelOf(int32_t units) {
    return int(int64_t(units) * ObjectInk::kNumerator * ObjectInk::kZoom / (ObjectInk::kDenominator * 100));
}

class WholeBarRestsCentredTest : public PaletteShell {
protected:
    // The ink columns of the bar's bar lines in the row through its staff's
    // middle space: the closing bar line is the run furthest right.
    static std::vector<int> BarLineColumns(Page* page, Measure* measure, int row) {
        const ObjectInk ink = ObjectInk::Of(page, measure);
        std::vector<int> columns;
        for (int x = ink.box.left(); x <= ink.box.right(); ++x)
            if (ink.At(x, row)) columns.push_back(x);
        return columns;
    }
    // The left column of the last run of inked columns.
    static int LastRunLeft(const std::vector<int>& columns) {
        size_t at = columns.size() - 1;
        while (at > 0 && columns[at - 1] == columns[at] - 1)
            --at;
        return columns[at];
    }

    // Every lone whole rest of the score against the middle of its bar,
    // one line for each that stands off it.
    std::vector<std::string> OffCentre(Document* document) {
        std::vector<std::string> faults;
        Measure* before = nullptr;
        for (Measure* measure : DocumentMeasures(document)) {
            System* system = SystemMeasureRel::GetSystem(measure);
            Page* page = PageSystemRel::GetPage(system);
            const bool opensSystem = Children<SystemMeasureRel>(system).Next() == measure;
            int staff = 0;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                ++staff;
                Pause* rest = LoneWholeRest(cell);
                if (!rest) continue;
                ++checked;
                Staff* lines = cell->GetStaff();
                const int row = PixelOf(system->GetTop() + lines->GetTop() + lines->GetLineSpace() * 3 / 2);
                // Where its music starts: after its header's ink, else after
                // the bar line before it.
                int start = -1;
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (dynamic_cast<StaticClaf*>(symbol) || dynamic_cast<ClafSignature*>(symbol) ||
                        dynamic_cast<TimeSignature*>(symbol)) {
                        const ObjectInk ink = ObjectInk::Of(page, symbol);
                        if (!ink.box.isEmpty()) start = std::max(start, ink.box.right() + 1);
                    }
                if (start < 0 && before && !opensSystem) {
                    const std::vector<int> columns = BarLineColumns(page, before, row);
                    if (!columns.empty()) start = columns.back() + 1;
                }
                const std::vector<int> closing = BarLineColumns(page, measure, row);
                const ObjectInk ink = ObjectInk::Of(page, rest);
                const std::string where =
                    "bar " + std::to_string(measure->GetNumber()) + ", staff " + std::to_string(staff);
                if (start < 0 || closing.empty() || ink.box.isEmpty()) {
                    faults.push_back(where + ": no bar read around its rest");
                    continue;
                }
                const int end = LastRunLeft(closing);
                const int off = (ink.box.left() + ink.box.right() + 1) - (start + end);
                if (std::abs(off) > 2 * kRoundingPixels)
                    faults.push_back(where + ": the rest's ink " + std::to_string(ink.box.left()) + ".." +
                                     std::to_string(ink.box.right() + 1) + " between " +
                                     std::to_string(start) + " and " + std::to_string(end) + " stands " +
                                     std::to_string(off / 2) + " pixels right of the middle");
            }
            before = measure;
        }
        return faults;
    }
    static Pause* LoneWholeRest(MeasureStaff* cell) {
        Pause* rest = nullptr;
        int symbols = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                ++symbols;
                if (auto* each = dynamic_cast<Pause*>(symbol);
                    each && each->GetValueCode() == NoteValue::kWhole)
                    rest = each;
            }
        return symbols == 1 ? rest : nullptr;
    }
    static std::string Lines(const std::vector<std::string>& faults) {
        std::string text;
        for (const std::string& fault : faults)
            text += "\n  " + fault;
        return text;
    }

    int checked = 0;
};

} // namespace

TEST_F(WholeBarRestsCentredTest, AWholeRestClickedIntoAnEmptyBarStandsInItsMiddle) {
    CZunaWinView* view = NewWizardScore(*app, {D_Nuovo_Sub_A::kSimple, "4"});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    Document* document = view->WindowZuna::GetDocument();
    // The bar that opens the system, behind its clef, key and meter, and the next.
    for (int index : {0, 1}) {
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolWholeRest));
        Measure* measure = DocumentMeasures(document).at(size_t(index));
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = Children<MeasureMeasureStaffRel>(measure).Next()->GetStaff();
        PressAndRelease(view->viewport(),
                        QPointF(PageToDevice(view,
                                             view->GetPage()->GetLeftMargin() + measure->GetRight() -
                                                 system->GetLeft() - kBeforeTheBarLine,
                                             system->GetTop() + staff->GetTop() + staff->GetLineSpace())));
        view->UpdateNow();
    }
    EXPECT_EQ(Lines(OffCentre(document)), "");
    EXPECT_EQ(checked, 2);
}

TEST_F(WholeBarRestsCentredTest, TheBarsAnImportedInstrumentRestsThroughHaveTheirRestsInTheMiddle) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("silent-start.mid");
    ASSERT_TRUE(WriteFileBytes(path, SilentStartFile()));
    ASSERT_TRUE(TaskImport::ImportPath(path, ImportSettings{}));
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    view->UpdateNow();
    EXPECT_EQ(Lines(OffCentre(view->WindowZuna::GetDocument())), "");
    EXPECT_EQ(checked, kSilentBars);
}
