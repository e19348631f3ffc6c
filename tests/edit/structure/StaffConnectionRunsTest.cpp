// Connections over a run of staff groups, as the staff settings make them:
// every system gets one sign of the kind from the first group's first staff
// to the last group's last staff, none twice; what cannot be made changes
// nothing; Undo is byte for byte.
#include "edit/structure/StaffConnectionRuns.h"
#include "PageScore.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>

namespace {

// Each test compares lists of connections, one list per system, taken before and after a step, and
// compares the saved bytes to show that nothing else moved.
class StaffConnectionRunsTest : public PageScore {
protected:
    void SetUp() override {
        PageScore::SetUp();
        Build({2, 1}, 2);
    }
    // The system's connections as {kind, first staff number, last staff number}.
    static std::vector<std::vector<int>> Connections(System* system) {
        // Each sign becomes a short row of numbers: one with ends on staves 1, 2 and 3 reads
        // {kind, 1, 3}, the middle end being passed over. A connection must have at least one end
        // here, since front() and back() need a filled list.
        std::vector<std::vector<int>> found;
        for (Connection* connection : Children<ConnSystemRel>(system)) {
            std::vector<int> numbers;
            for (ConnStaff* end : Children<ConnConnStaffRel>(connection))
                numbers.push_back(StaffConnStaffRel::GetStaff(end)->GetNumber());
            found.push_back({connection->GetKind(), numbers.front(), numbers.back()});
        }
        // Sorted by kind, then first and last staff, so that a comparison does not depend on the
        // order in which the connections are linked.
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::vector<std::vector<int>>> AllConnections() {
        std::vector<std::vector<std::vector<int>>> all;
        for (System* system : score->Systems())
            all.push_back(Connections(system));
        return all;
    }
    // The change runs inside one step, so that a single Undo takes it back in every system.
    void Connect(const std::vector<AllStaff*>& groups, uint8_t kind) {
        InStep([&] { SetStaffConnections(&port, Doc(), groups, kind); });
    }
};

TEST_F(StaffConnectionRunsTest, EachKindJoinsTheRunInEverySystemOnceInOneUndoableStep) {
    const struct {
        uint8_t kind;
        bool violinOnly;
        std::vector<int> sign;
    } cases[] = {
        {Connection::kLine, false, {Connection::kLine, 1, 3}},
        {Connection::kBrace, false, {Connection::kBrace, 1, 3}},
        {Connection::kLine, true, {Connection::kLine, 1, 1}},
        {Connection::kBracket, false, {Connection::kBracket, 1, 3}},
        {Connection::kBrace, true, {Connection::kBrace, 1, 1}},
    };
    // The cases build on one another: each leaves its sign in the score. By the third case the
    // line and the brace over 1 to 3 already stand, yet a line over 1 to 1 can still be made
    // because its run differs.
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = SaveBytes();
        const auto old = AllConnections();
        std::vector<AllStaff*> groups = {score->ViolinGroup()};
        if (!c.violinOnly) groups.push_back(score->PianoGroup());
        EXPECT_TRUE(WouldConnectStaves(Doc(), groups, c.kind));
        Connect(groups, c.kind);
        EXPECT_TRUE(DocumentCheck::IsSound(Pool()));
        const auto now = AllConnections();
        ASSERT_EQ(now.size(), old.size());
        for (size_t i = 0; i < now.size(); ++i) {
            // The old signs plus the new one, so a sign lost or replaced on the way fails as
            // surely as one missing or doubled.
            auto expected = old[i];
            expected.push_back(c.sign);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(now[i], expected);
        }
        // With the sign in place the query must turn false, in agreement with Connect having
        // nothing left to make.
        EXPECT_FALSE(WouldConnectStaves(Doc(), groups, c.kind));
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before);
        // Made again, the same run makes no second sign.
        Connect(groups, c.kind);
        const std::vector<uint8_t> once = SaveBytes();
        Connect(groups, c.kind);
        EXPECT_EQ(SaveBytes(), once);
    }
}

// The query must refuse a missing document too, while Connect is tried with an empty run, with
// kNoSign and with the kind 9.
TEST_F(StaffConnectionRunsTest, AnEmptyRunOrAnUnknownKindChangesNothing) {
    const std::vector<uint8_t> before = SaveBytes();
    EXPECT_FALSE(WouldConnectStaves(Doc(), {}, Connection::kBrace));
    EXPECT_FALSE(WouldConnectStaves(Doc(), {score->ViolinGroup()}, Connection::kNoSign));
    EXPECT_FALSE(WouldConnectStaves(nullptr, {score->ViolinGroup()}, Connection::kBrace));
    Connect({}, Connection::kBrace);
    Connect({score->ViolinGroup()}, Connection::kNoSign);
    Connect({score->ViolinGroup()}, 9);
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
