// Staff connections on a real system: the sign of every kind drawn and bounded
// at the staves or further left, the room it takes, the bracket glyph's
// offset, the search for its system, its ends, and the guards against a
// damaged kind.
#include "model/structure/staves/Connection.h"
#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/structure/document/FakeSymbol.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/StaffWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ConnectionTest : public StaffWorld {
protected:
    void SetUp() override {
        StaffWorld::SetUp();
        gBraceSpacing = 100;
        gBracketSpacing = 100;
        gBracketThickness = 50;
        symbol = New<FakeSymbol>();
        FakeSymbol::drawn.clear();
    }
    // A connection of the system from y 0 to y 4000 (sign size 1000).
    Connection* Joined(uint8_t kind, int32_t offset, FontSymbol* sign, int32_t top = 0,
                       int32_t bottom = 4000) {
        auto* connection = new Connection(kind, offset, sign);
        connection->SetTop(top);
        connection->SetBottom(bottom);
        ConnSystemRel::Link(system, connection);
        return connection;
    }
    std::vector<std::string> Drawn(Connection* connection) {
        port.Clear();
        FakeSymbol::drawn.clear();
        connection->Draw(&port, page, false);
        std::vector<std::string> log = port.Log();
        log.insert(log.end(), FakeSymbol::drawn.begin(), FakeSymbol::drawn.end());
        return log;
    }
    RectList Bounds(Connection* connection) {
        RectList rects;
        connection->AddBoundsToRegion(&port, page, rects, nullptr);
        return rects;
    }

    FakeSymbol* symbol = nullptr;
};

// The first measure starts at 2600; the system is drawn at origin (1500, -1500)
// and its rectangles are moved by (500, 1500) onto the page.
TEST_F(ConnectionTest, EveryKindDrawsAndBoundsItsSign) {
    const std::vector<std::string> around{"SetOrigin(1500,-1500)", "SetPenSize(1,1)", "SetOrigin(0,0)"};
    auto with = [&](std::vector<std::string> inner) {
        std::vector<std::string> log{around[0]};
        std::vector<std::string> symbols;
        for (std::string& call : inner)
            (call.rfind("Symbol", 0) == 0 ? symbols : log).push_back(call);
        log.push_back(around[1]);
        log.push_back(around[2]);
        log.insert(log.end(), symbols.begin(), symbols.end());
        return log;
    };
    struct Case {
        uint8_t kind;
        int32_t offset;
        std::vector<std::string> drawn;
        RectList bounds;
        int32_t width;
    } cases[] = {
        {0, -1, with({"DrawLine(2500,0,2500,4000)"}), {{1000, 1500, 2000, 5500}}, 100},
        {0, 0, with({"DrawLine(2500,0,2500,4000)"}), {{1000, 1500, 2000, 5500}}, 100},
        {0, 300, with({"DrawLine(2200,0,2200,4000)"}), {{700, 1500, 1700, 5500}}, 100},
        // The brace is 500 wide at size 1000.
        {1, -1, with({"Symbol(2000,4000,1000,100,l)"}), {{500, 1500, 1000, 5500}}, 600},
        // The bracket: a line of twice the thickness, its glyph at seven times it (175 wide),
        // measured for the layout at the thickness (25 wide); its rectangle takes in the
        // half of the line's pen left of the line.
        {2,
         -1,
         with({"SetPenSize(100,1)", "DrawLine(2500,0,2500,4000)", "Symbol(2500,4000,350,100,l)"}),
         {{950, 1500, 1175, 5500}},
         125},
        {3, -1, around, {}, 0},
    };
    for (const Case& c : cases) {
        Connection* connection = Joined(c.kind, c.offset, symbol);
        EXPECT_EQ(Drawn(connection), c.drawn) << int(c.kind) << " " << c.offset;
        EXPECT_EQ(Bounds(connection), c.bounds) << int(c.kind) << " " << c.offset;
        EXPECT_EQ(connection->GetWidth(&port), c.width) << int(c.kind);
        ConnSystemRel::Unlink(system, connection);
    }
}

TEST_F(ConnectionTest, ABracketOfOneLineStillHasAHundredUnitsOfHeight) {
    Connection* connection = Joined(Connection::kBracket, -1, symbol, 800, 800);
    // The hundred units around the line, the line's pen and the glyph's ink above its foot.
    EXPECT_EQ(Bounds(connection), (RectList{{950, 1950, 1175, 2350}}));
}

TEST_F(ConnectionTest, TheBracketGlyphIsLoweredWithTheSignHeight) {
    auto* bracket = new CompositeSymbol("_Bracket_");
    auto* end = new SimpleFont("_BracketEnd_", 'a', "Brunatelo", 100, 0, 0, 0, &port);
    bracket->Append(end);
    Connection* connection = Joined(Connection::kBracket, -1, bracket);
    connection->GetWidth(&port);
    // -trunc(100 / 50 x (1000 x 4 / 7)).
    EXPECT_EQ(end->GetYOffset(), -1142);
    gBracketThickness = 0; // a registry value of 0 leaves the glyph as it is
    connection->SetBottom(8000);
    connection->Draw(&port, page, false);
    EXPECT_EQ(end->GetYOffset(), -1142);
}

TEST_F(ConnectionTest, SettingTheStoredOffsetMakesNoUndoCopy) {
    Connection* connection = Joined(Connection::kLine, 300, symbol);
    int32_t raw = 1234;
    Step([&] {
        connection->SetXPos(300);
        // Written behind the undo's back: survives Undo only if nothing was copied.
        std::memcpy(reinterpret_cast<char*>(connection) + 30, &raw, 4);
    });
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(connection->GetTop(), 1234);

    Step([&] { connection->SetXPos(-1); });
    EXPECT_EQ(connection->GetXPos(), -1);
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(connection->GetXPos(), 300);
}

TEST_F(ConnectionTest, AConnectionFindsItsSystemOnThePage) {
    System* second = NewSystem(page, 9000, 7000, 16000);
    NewMeasure(second, 9000, 16000);
    auto* connection = new Connection(Connection::kLine, -1, nullptr);
    ConnSystemRel::Link(second, connection);
    EXPECT_EQ(ConnSystemRel::FindSystem(connection, page), second);
    auto* stray = new Connection(Connection::kLine, -1, nullptr);
    EXPECT_DEATH(stray->Draw(&port, page, false), AssertionText("found", "ConnSystemRel", 16));
}

TEST_F(ConnectionTest, EndsListTheJoinedStavesInOrder) {
    Connection* connection = Joined(Connection::kBrace, -1, symbol);
    std::vector<Staff*> staves{violin, piano->FirstSubStaff(), piano->LastSubStaff()};
    for (Staff* staff : staves) {
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(connection, end);
        StaffConnStaffRel::Link(staff, end);
    }
    EXPECT_EQ(StaffConnStaffRel::GetStaff(connection->GetFirstConnStaff()), violin);
    EXPECT_EQ(StaffConnStaffRel::GetStaff(connection->GetLastConnStaff()), piano->LastSubStaff());
}

TEST_F(ConnectionTest, ADamagedKindOrAMissingGlyphDrawsNothing) {
    EXPECT_DEATH(new Connection(4, -1, nullptr), AssertionText("kind <= 3", "Connection", 27));
    Connection* damaged = Joined(Connection::kLine, -1, symbol);
    uint8_t kind = 7;
    std::memcpy(reinterpret_cast<char*>(damaged) + 24, &kind, 1);
    Connection* glyphless = Joined(Connection::kBrace, -1, nullptr);
    EXPECT_TRUE(Joined(Connection::kBrace, -1, symbol)->IsLoadable());
    EXPECT_TRUE(Joined(Connection::kLine, -1, nullptr)->IsLoadable());
    for (Connection* connection : {damaged, glyphless}) {
        EXPECT_FALSE(connection->IsLoadable());
        EXPECT_EQ(Drawn(connection),
                  (std::vector<std::string>{"SetOrigin(1500,-1500)", "SetPenSize(1,1)", "SetOrigin(0,0)"}));
        EXPECT_EQ(Bounds(connection), RectList{});
        EXPECT_EQ(connection->GetWidth(&port), 0);
    }
}

TEST_F(ConnectionTest, ASystemWithoutMeasuresCannotPlaceASign) {
    System* bare = NewSystem(page, 9000, 7000, 16000);
    auto* connection = new Connection(Connection::kLine, -1, nullptr);
    ConnSystemRel::Link(bare, connection);
    EXPECT_DEATH(connection->Draw(&port, page, false), AssertionText("mis", "Connection", 73));
}

} // namespace
