// The connection buttons toggle a sign over a run of staves in every system:
// added with an end on every staff of the run, removed when the same kind
// already joins exactly those staves, the symbol's reference shared by the
// connections that draw it and given back by the last one; Undo.
#include "edit/structure/MeasureScore.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"

namespace {

class StaffConnectionToggleTest : public MeasureScore {
protected:
    // Toggles over staves first..last (0 violin, 1 treble, 2 bass) in every system.
    void Toggle(int first, int last, uint8_t kind) {
        InStep([&] {
            for (size_t i = 0; i < Systems().size(); ++i)
                ConnectStaves(&port, sheet.get(), Doc(), Systems()[i], score->StaffAt(int(i), first),
                              score->StaffAt(int(i), last), kind);
        });
    }
    std::vector<Connection*> Of(System* system, uint8_t kind) const {
        std::vector<Connection*> found;
        for (Connection* connection : Children<ConnSystemRel>(system))
            if (connection->GetKind() == kind) found.push_back(connection);
        return found;
    }
    int Count(const char* name) const {
        FontSymbol* symbol = DocumentFontSymbolRel::Find(Doc(), name);
        return symbol ? symbol->GetRefCount() : 0;
    }
};

TEST_F(StaffConnectionToggleTest, PressingTwiceAddsAndRemovesTheSignInEverySystem) {
    const std::vector<uint8_t> before = SaveBytes();
    Toggle(0, 2, Connection::kBracket);
    for (size_t i = 0; i < Systems().size(); ++i) {
        std::vector<Connection*> brackets = Of(Systems()[i], Connection::kBracket);
        ASSERT_EQ(brackets.size(), 2u);
        Connection* added = brackets.back();
        std::vector<Staff*> ends;
        for (ConnStaff* end : Children<ConnConnStaffRel>(added))
            ends.push_back(StaffConnStaffRel::GetStaff(end));
        EXPECT_EQ(ends, (std::vector<Staff*>{score->StaffAt(int(i), 0), score->StaffAt(int(i), 1),
                                             score->StaffAt(int(i), 2)}));
        EXPECT_TRUE(ConnectionExists(Doc(), Systems()[i], score->StaffAt(int(i), 0),
                                     score->StaffAt(int(i), 2), Connection::kBracket));
    }
    ExpectConsistent();
    Toggle(0, 2, Connection::kBracket);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(StaffConnectionToggleTest, TheConnectionsShareOneReferenceOfTheirSymbol) {
    // The violin's brackets go: the last one gives the symbol's reference back.
    const int held = Count("Bracket");
    Toggle(0, 0, Connection::kBracket);
    EXPECT_EQ(Count("Bracket"), held - 1);
    const int alone = Count("Bracket");
    InStep([&] {
        // A bracket over the piano: the first connection of the symbol takes one reference for all systems.
        for (size_t i = 0; i < Systems().size(); ++i)
            ConnectStaves(&port, sheet.get(), Doc(), Systems()[i], score->StaffAt(int(i), 1),
                          score->StaffAt(int(i), 2), Connection::kBracket);
    });
    EXPECT_EQ(Count("Bracket"), alone + 1);
    const std::vector<uint8_t> before = SaveBytes();
    Toggle(1, 2, Connection::kBracket);
    EXPECT_EQ(Count("Bracket"), alone);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(StaffConnectionToggleTest, ALineStandsOutByTheTopStaffsLineSpace) {
    Toggle(1, 2, Connection::kLine);
    for (size_t i = 0; i < Systems().size(); ++i) {
        std::vector<Connection*> lines = Of(Systems()[i], Connection::kLine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->GetXPos(), -score->StaffAt(int(i), 1)->GetLineSpace());
        EXPECT_EQ(lines[0]->GetSymbol(), nullptr);
    }
}

} // namespace
