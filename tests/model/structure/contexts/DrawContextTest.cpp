// The four drawing contexts, filled by the objects that draw in them: the
// connection and staff-entry contexts keep their page while the system stays
// the same, the measure-symbol context takes its measure's geometry and header,
// and the staff-measure-symbol context places the clef and the key signature.
#include "model/notes/StaticClaf.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/FakeSymbol.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/StaffWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks what the shared drawing contexts contain after a connection, a staff entry, a measure or
// a staff symbol has filled them. Each context is a single object reached through Current, so a
// reference taken once shows the result of later fills as well. Header widths come from installed
// functions, replaced here by simple multiples of the line space so that expected values can be
// worked out by hand. They must be installed before a measure context is filled.
class DrawContextTest : public StaffWorld {
protected:
    void SetUp() override {
        StaffWorld::SetUp();
        // The first function gives the header width and the second the width of clef and key. The
        // factors 3 and 2 differ so that a mix-up of the two would show.
        MeasureHeaderWidths::Install({[](GraphicPort*, Measure*, int32_t space) { return 3 * space; },
                                      [](GraphicPort*, Measure*, int32_t space) { return 2 * space; }});
    }
    void TearDown() override {
        // The installed functions are global, so they are removed to keep later tests from
        // depending on them.
        MeasureHeaderWidths::Install({});
        StaffWorld::TearDown();
    }
    // A measure staff of m1 drawn on the violin staff, with one plain staff symbol.
    StaffMeasureSymbol* SymbolOnViolin(MeasureStaff** cell) {
        auto* docStaff = New<DocStaff>();
        DocumentDocStaffRel::Link(doc, docStaff);
        auto* measureStaff = New<MeasureStaff>();
        // New leaves the record zero filled, so the staff this cell is drawn on has to be set by
        // hand.
        measureStaff->_staff = violin;
        // This link ties the cell to both its document staff and its measure, from which the
        // context later finds the measure, system and page.
        DocMeasureStaffRel::Link(docStaff, m1, measureStaff);
        auto* symbol = New<StaffMeasureSymbol>();
        MeasureStaffMeasStaffSymRel::Link(measureStaff, symbol);
        *cell = measureStaff;
        return symbol;
    }
};

TEST_F(DrawContextTest, TheSameSystemDrawnAgainKeepsTheFirstPage) {
    Page* other = New<Page>();
    DocumentPageRel::Link(doc, other);
    auto* connection = new Connection(Connection::kNoSign, -1, nullptr);
    ConnSystemRel::Link(system, connection);
    ConnSystemRel::Link(NewSystem(other, 9000, 0, 16000), new Connection(Connection::kNoSign, -1, nullptr));

    connection->Draw(&port, page, false);
    ConnectionDrawContext& context = ConnectionDrawContext::Current();
    EXPECT_EQ(context.system, system);
    EXPECT_EQ(context.page, page);
    EXPECT_EQ(context.document, doc);
    // The wrong page serves as a marker: a refill would overwrite it, so its survival shows that
    // the context was left alone.
    context.page = other; // as if another page had been passed first
    connection->SetDrawContext(&port, page);
    EXPECT_EQ(context.page, other);

    // A page of another document never keeps the context.
    Document* otherDocument = New<Document>();
    Page* foreign = New<Page>();
    DocumentPageRel::Link(otherDocument, foreign);
    // The system is taken off its old page first, since it is to belong to the foreign page only.
    PageSystemRel::Unlink(page, system);
    PageSystemRel::Link(foreign, system);
    connection->SetDrawContext(&port, foreign);
    // The system is still the same object, yet the context is refilled, so an equal system alone
    // is not enough to keep it.
    EXPECT_EQ(context.page, foreign);
    EXPECT_EQ(context.document, otherDocument);
}

TEST_F(DrawContextTest, AStaffEntryMakesItsSystemCurrent) {
    System* second = NewSystem(page, 9000, 7000, 16000);
    auto* entry = new SimpleStaff(0, 9000, 16000, 5, 200, 1);
    Enter(second, entry, "Alto");
    // Making the first system current beforehand ensures that the change seen after drawing the
    // entry is a real switch between systems.
    static_cast<MultiStaff*>(violin)->SetDrawContext(&port, page);
    MultiStaffDrawContext& context = MultiStaffDrawContext::Current();
    EXPECT_EQ(context.system, system);
    EXPECT_EQ(context.document, doc);
    static_cast<MultiStaff*>(entry)->Draw(&port, page, false);
    EXPECT_EQ(context.system, second);
    EXPECT_EQ(context.page, page);
}

TEST_F(DrawContextTest, AMeasureSymbolTakesItsMeasuresGeometry) {
    MeasureSymbolContext& context = MeasureSymbolContext::Current();
    context.Fill(&port, m2);
    EXPECT_EQ(context.measure, m2);
    EXPECT_EQ(context.system, system);
    EXPECT_EQ(context.page, page);
    EXPECT_EQ(context.document, doc);
    EXPECT_EQ(context.measureLeft, 5000);
    EXPECT_EQ(context.measureWidth, 4000);
    // 300 is 3 * 100, so the measure context passes a line space of 100 to the header function.
    EXPECT_EQ(context.headerWidth, 300);
}

TEST_F(DrawContextTest, AStaffSymbolPlacesTheKeyAfterTheLastStartClef) {
    MeasureStaff* cell = nullptr;
    StaffMeasureSymbol* symbol = SymbolOnViolin(&cell);
    SetStaffMeasureSymbolContext(&port, symbol);
    StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    EXPECT_EQ(context.measure, m1);
    EXPECT_EQ(context.system, system);
    EXPECT_EQ(context.staff, violin);
    EXPECT_EQ(context.page, page);
    EXPECT_EQ(context.lineSpace, 200);
    // Here the violin staff's own spacing of 200 is used, giving 3 * 200 for the header and 2 *
    // 200 for clef and key.
    EXPECT_EQ(context.headerWidth, 600);
    EXPECT_EQ(context.clefAndKeyWidth, 400);
    EXPECT_EQ(context.clefX, 100);
    EXPECT_EQ(context.keyX, 120); // no clef: the bare clef-to-key gap

    // Two start clefs: the last one decides; its glyph is 100 wide at spacing 200.
    for (int i = 0; i < 2; ++i) {
        auto* clef = New<StaticClaf>();
        // The clef's record starts zeroed, so it needs a glyph before its width can count towards
        // the key's position.
        clef->_glyph = New<FakeSymbol>();
        MeasureStaffMeasStaffSymRel::Link(cell, clef);
    }
    // The context does not follow changes in the cell by itself; it must be filled again to take
    // in the new clefs.
    SetStaffMeasureSymbolContext(&port, symbol);
    // Clef position 100, gap 120 and one glyph width 100 make 320. Adding both clefs' widths would
    // give 420. Without a clef the key stood at 120, where the clef position was not counted.
    EXPECT_EQ(context.keyX, 100 + 120 + 100);
}

TEST_F(DrawContextTest, HeaderWidthsMustBeInstalled) {
    MeasureHeaderWidths::Install({});
    // The death test runs the statement in a child process, so the failed assertion ends only that
    // process and the expected text is matched against its error output.
    EXPECT_DEATH(MeasureSymbolContext::Current().Fill(&port, m1),
                 AssertionText("MeasureHeaderWidth", "MeasureHeaderWidths", 14));
}

} // namespace
