// The connection buttons of a window toggle the sign over the run of staff
// groups in every system, whichever order the groups are listed in.
#include "tools/insert/ConnectionInsertion.h"

#include "edit/structure/StaffConnectionRuns.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "support/ClickWindow.h"

namespace {

// The buttons of the staff dialogs pass staff groups; the window gives the document, port and sheet.
class StaffGroupConnectionTest : public ClickWindowTest {};

TEST_F(StaffGroupConnectionTest, GroupsSpanTheirEntriesInEverySystemInEitherOrder) {
    Document* document = score->GetDocument();
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    Manager().BeginEdit();
    ConnectionInsertion::SetStaffConnections(window.get(), {score->ViolinGroup(), score->PianoGroup()},
                                             Connection::kBracket);
    Manager().EndEdit();
    for (size_t i = 0; i < score->Systems().size(); ++i)
        EXPECT_TRUE(ConnectionExists(document, score->Systems()[i], score->StaffAt(int(i), 0),
                                     score->StaffAt(int(i), 2), Connection::kBracket));
    // The same groups listed bottom first: the same span, so the bracket goes again.
    Manager().BeginEdit();
    ConnectionInsertion::SetStaffConnections(window.get(), {score->PianoGroup(), score->ViolinGroup()},
                                             Connection::kBracket);
    Manager().EndEdit();
    EXPECT_EQ(ScoreFixture::SaveBytes(), before);
}

} // namespace
