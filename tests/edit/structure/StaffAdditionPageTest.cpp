// A piano score in 3/4 with two sharps after staves of each of the five
// arrangements were added, laid out as the add-staves command leaves it and
// written to the artifacts folder (staff-addition-<kind>.png) to be looked
// at: the new staves below the piano with their clefs, key and time
// signatures, braces and brackets, and the systems spread over the page.
#include "PageScore.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffAddition.h"
#include "edit/structure/SystemGeometry.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/Staff.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kStaffAdditionPageTestBassClef = 2;

class StaffAdditionPageTest : public PageScore {
protected:
    void SetUp() override {
        PageScore::SetUp();
        port._zoomRatio = 200;
    }
    void BuildPiano() {
        Build({1}, 3, true);
        for (System* system : score->Systems()) {
            Measure* first = MeasuresOf(system).front();
            for (int staff = 0; staff < 2; ++staff) {
                const uint8_t clef = staff == 0 ? ClafKinds::kTreble : kStaffAdditionPageTestBassClef;
                score->Clef(&port, first, staff, clef);
                score->Key(&port, first, staff, clef, 2);
            }
        }
        Measure* opening = DocumentMeasures(Doc()).front();
        for (int staff = 0; staff < 2; ++staff)
            score->Time(&port, opening, staff, 3, 4);
        for (Measure* measure : DocumentMeasures(Doc()))
            for (int32_t x : {200, 500, 800})
                NoteIn(measure, x, static_cast<int16_t>(x / 100));
    }
    // The ink in the rows of the staff's lines, across the system.
    int InkOnStaff(System* system, Staff* staff) {
        int32_t top = system->GetTop() + staff->GetTop();
        int32_t bottom = system->GetTop() + staff->GetBottom();
        port.ScaleToDevice(top);
        port.ScaleToDevice(bottom);
        int ink = 0;
        for (int y = top; y <= bottom && y < surface.image.height(); ++y)
            for (int x = 0; x < surface.image.width(); ++x)
                ink += surface.Ink(x, y) ? 1 : 0;
        return ink;
    }
    // The widest run of rows without a staff line between the top line of
    // `upper` and the bottom line of `lower`, in device pixels: a row holds a
    // staff line when ink covers more than half the staff's width.
    int WidestGapBetweenLines(System* system, Staff* upper, Staff* lower) {
        int32_t top = system->GetTop() + upper->GetTop();
        int32_t bottom = system->GetTop() + lower->GetBottom();
        int32_t width = upper->GetRight() - upper->GetLeft();
        port.ScaleToDevice(top);
        port.ScaleToDevice(bottom);
        port.ScaleToDevice(width);
        int widest = 0;
        int lastLine = top;
        for (int y = top; y <= bottom && y < surface.image.height(); ++y) {
            int ink = 0;
            for (int x = 0; x < surface.image.width(); ++x)
                ink += surface.Ink(x, y) ? 1 : 0;
            if (ink * 2 <= width) continue;
            widest = std::max(widest, y - lastLine);
            lastLine = y;
        }
        return widest;
    }
};

TEST_F(StaffAdditionPageTest, AScoreAfterAddingStavesOfEachKindIsKeptAsAnArtifact) {
    const std::pair<const char*, StaffRequest> kinds[] = {
        {"simple", SingleStaffRequest()},     {"double", DoubleStaffRequest()},
        {"voice", VoiceStaffRequest()},       {"organ", OrganStaffRequest()},
        {"custom", CustomStaffRequest(1, 3)},
    };
    for (const auto& [name, request] : kinds) {
        SCOPED_TRACE(name);
        BuildPiano();
        InStep([&, request = request] {
            ASSERT_TRUE(AddStaves(&port, Doc(), {request}));
            ShiftSystemsToLeftMargin(Doc());
            UpdateFirstSystemIndents(&port, Doc());
        });
        SetDrawContext(&port, Doc(), score->PageAt(0), sheet.get());
        Show();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(
            surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/staff-addition-" + QString(name) + ".png"));
        // Every staff of every system, the new ones too, is drawn on the page.
        for (System* system : score->Systems())
            for (Staff* staff : SystemStaffIterator(system))
                EXPECT_GT(InkOnStaff(system, staff), 0) << staff->GetNumber();
        // The two staves of a new double staff are drawn the double-staff gap apart.
        if (request.kind == StaffRequest::kDouble)
            for (System* system : score->Systems()) {
                std::vector<Staff*> staves;
                for (Staff* staff : SystemStaffIterator(system))
                    staves.push_back(staff);
                int32_t gap = GetPrefDoubleStaffSpacing();
                port.ScaleToDevice(gap);
                EXPECT_NEAR(WidestGapBetweenLines(system, staves[staves.size() - 2], staves.back()), gap, 2);
            }
        ExpectWholeDocument();
    }
}

} // namespace
