// A system of a drawn page destroyed with the window's sheet: taken off its
// page first, it cannot be drawn, so its objects leave the sheet without being
// painted out, and the window is drawn again in full afterwards.
#include "edit/structure/StructureDestruction.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Connection.h"
#include "support/MarkedPianoScore.h"

#include <algorithm>

namespace {

class SystemDestructionOnSheetTest : public MarkedPianoScore {};

TEST_F(SystemDestructionOnSheetTest, ADrawnSystemLeavesTheWindowsSheetWithoutBeingDrawn) {
    Run(0, kTreble, 4);
    Run(1, kBass, 2, 4);
    Mark();
    System* system = score->Systems().front();
    // The system's listed objects, kept as addresses only: they are freed below.
    std::vector<DrawPatch*> listed;
    for (Staff* staff : SystemStaffIterator(system))
        listed.push_back(staff);
    for (Measure* measure : Children<SystemMeasureRel>(system))
        listed.push_back(measure);
    for (Connection* connection : Children<ConnSystemRel>(system))
        listed.push_back(connection);
    int before = 0;
    for (DrawPatch* object : listed)
        before += Sheet()->Contains(object) ? 1 : 0;
    ASSERT_GT(before, 0);

    InStep([&] {
        PageSystemRel::Unlink(score->PageAt(0), system);
        DestroySystem(Port(), Sheet(), Doc(), system);
    });
    for (int i = 0; i < Sheet()->CellCount(); ++i)
        for (const SheetEntry& entry : Sheet()->Cell(i).entries)
            EXPECT_EQ(std::find(listed.begin(), listed.end(), entry.object), listed.end());
    EXPECT_EQ(Children<PageSystemRel>(score->PageAt(0)).Next(), nullptr);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    // The whole window is drawn again over the emptied page.
    window->Redraw();
}

} // namespace
