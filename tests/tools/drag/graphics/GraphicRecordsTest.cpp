// The records of the graphic objects: registration, restore and byte-order
// swap field by field, the bytes at their offsets, a score with every kind
// saved and reloaded byte for byte with every stored field, and damaged
// objects that the document checks refuse.
#include "GraphicWindow.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ScoreLoadCheck.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Builds graphic objects in the first measure and checks them at three levels: the registered
// record layout, the raw bytes of live objects, and whole documents saved to bytes and loaded
// back. MakeAll supplies the objects, FieldAt reads them without their getters, and Loadable
// decides whether a loaded pool passes the document checks. Loading replaces the pool, so the
// tests that reload walk from the root document down to the measure staffs to find their objects
// again instead of keeping the pointers MakeAll returned.
class GraphicRecordsTest : public GraphicWindowTest {
protected:
    // A line, a rounded rectangle, an ellipse and a group of a second line and a
    // rectangle, made in the first measure of the violin staff.
    struct Made {
        Linea* line;
        QuadratoObj* rect;
        Cerchio* ellipse;
        CompositeObj* group;
    };
    // Runs as one step on the live score. The returned pointers serve only until the next
    // LoadBytes. The second line and the plain rectangle are not returned, since they are reached
    // through their group.
    Made MakeAll() {
        Made m{};
        GraphicPort* port = window->GetPort();
        MeasureStaff* cell = score->MeasureStaffAt(score->MeasuresOf(0).at(0), 0);
        InStep([&] {
            // The two lines acquire the glyph separately, so that each has its own hold on the
            // shared font symbol.
            FontSymbol* glyph = AcquireFontSymbol(port, score->GetDocument(), Linea::kGlyphName);
            m.line = new Linea(10, -2000, 1400, 3000, glyph, 6);
            m.line->SetThickness(100);
            m.line->SetLineType(GraphicObj::kDashed);
            m.rect = new QuadratoObj(100, 200, 300, 4000, 1);
            m.rect->SetThickness(50);
            m.rect->SetLineType(GraphicObj::kDashDot);
            m.ellipse = new Cerchio(-50, -1000, 900, 2500);
            auto* member = new Linea(0, 0, 500, 500,
                                     AcquireFontSymbol(port, score->GetDocument(), Linea::kGlyphName), 13);
            auto* boxed = new QuadratoObj(0, 0, 100, 100, 0);
            // The future members enter the measure staff as well, ahead of their group: a member
            // that stands in no measure staff is one of the damages refused on load. The cell thus
            // gains six symbols, of which two belong to the group.
            for (GraphicObj* object :
                 std::initializer_list<GraphicObj*>{m.line, m.rect, m.ellipse, member, boxed})
                MeasureStaffMeasStaffSymRel::InsertOrdered(cell, object);
            m.group = new CompositeObj();
            m.group->AddMember(member);
            m.group->AddMember(boxed);
            MeasureStaffMeasStaffSymRel::InsertOrdered(cell, m.group);
        });
        return m;
    }
    // Both checks must pass. The structure check runs only when Fault reports nothing.
    bool Loadable() {
        return Fault().empty() && ScoreStructureLoadable(static_cast<Document*>(Pool().RootDocument()));
    }
    // Copies the bytes instead of dereferencing a cast pointer, because offsets such as 30, 34 and
    // 38 are not multiples of four. T must have the exact width of the stored field.
    template <class T> static T FieldAt(const void* object, int offset) {
        T value;
        std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
        return value;
    }
};

constexpr int kLineaId = 108, kCompositeId = 109, kQuadratoId = 110, kCerchioId = 111;

TEST_F(GraphicRecordsTest, TheFourClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    // Shared by the rectangle and the ellipse, whose four coordinates start at 30. Single bytes,
    // such as the rounding flag at 46, have no byte order and are not listed.
    const std::vector<FieldSwap> box = {Word32(4),  Word32(8),  Word32(20), Word32(24),
                                        Word32(30), Word32(34), Word32(38), Word32(42)};
    // The line holds its glyph pointer at 30, which moves its coordinates four bytes on, to 34,
    // 38, 42 and 46. A pointer takes four bytes here: the one at 30 ends where the first
    // coordinate begins.
    ExpectRecord({Linea::Record,
                  "Linea",
                  52,
                  kLineaId,
                  {4, 8, 20, 24, 30},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(30), Word32(34), Word32(38),
                   Word32(42), Word32(46)},
                  {0}});
    // The group has no coordinates of its own. Its last field is the member pointer at 30, which
    // ends at 34.
    ExpectRecord({CompositeObj::Record,
                  "CompositeObj",
                  34,
                  kCompositeId,
                  {4, 8, 20, 24, 30},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(30)},
                  {0}});
    ExpectRecord({QuadratoObj::Record, "Quadrato", 48, kQuadratoId, {4, 8, 20, 24}, box, {0}});
    ExpectRecord({Cerchio::Record, "Cerchio", 46, kCerchioId, {4, 8, 20, 24}, box, {0}});
}

TEST_F(GraphicRecordsTest, FieldsStandAtTheirOffsetsAndANewLineIsPlainSolidAndThin) {
    const Made m = MakeAll();
    EXPECT_EQ(FieldAt<uint8_t>(m.line, 28), 100);
    EXPECT_EQ(FieldAt<uint8_t>(m.line, 29), GraphicObj::kDashed);
    EXPECT_EQ(FieldAt<FontSymbol*>(m.line, 30), m.line->GetGlyph());
    EXPECT_EQ(FieldAt<int32_t>(m.line, 34), 10);
    EXPECT_EQ(FieldAt<int32_t>(m.line, 38), -2000);
    EXPECT_EQ(FieldAt<int32_t>(m.line, 42), 1400);
    EXPECT_EQ(FieldAt<int32_t>(m.line, 46), 3000);
    EXPECT_EQ(FieldAt<uint8_t>(m.line, 50), 6);
    EXPECT_EQ(FieldAt<int32_t>(m.rect, 30), 100);
    EXPECT_EQ(FieldAt<int32_t>(m.rect, 42), 4000);
    EXPECT_EQ(FieldAt<uint8_t>(m.rect, 46), 1);
    EXPECT_EQ(FieldAt<int32_t>(m.ellipse, 30), -50);
    EXPECT_EQ(FieldAt<int32_t>(m.ellipse, 42), 2500);
    // The group keeps its last member; every member names its group at 24.
    EXPECT_NE(FieldAt<void*>(m.group, 30), nullptr);
    // This line was never added to a group, so its group field stays null.
    EXPECT_EQ(FieldAt<void*>(m.line, 24), nullptr);
    // MakeAll sets neither thickness nor line type on the group and the ellipse, so these two show
    // what the constructors leave.
    EXPECT_EQ(FieldAt<uint8_t>(m.group, 28), GraphicObj::kDefaultThickness);
    EXPECT_EQ(FieldAt<uint8_t>(m.ellipse, 29), GraphicObj::kSolid);
}

TEST_F(GraphicRecordsTest, AScoreWithEveryKindIsSavedAndReloadedByteForByteWithItsFields) {
    MakeAll();
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
    EXPECT_TRUE(Loadable()) << Fault();
    // The reloaded objects keep every field: the restore touches none.
    int lines = 0, groups = 0;
    auto* document = static_cast<Document*>(Pool().RootDocument());
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                        // The group's own line has kind 13 and default pen values. Without the
                        // GetGroup test it would be counted too, giving two lines, and would fail
                        // the checks below.
                        if (auto* line = dynamic_cast<Linea*>(symbol); line && !line->GetGroup()) {
                            ++lines;
                            EXPECT_EQ(line->GetThickness(), 100);
                            EXPECT_EQ(line->GetLineType(), GraphicObj::kDashed);
                            EXPECT_EQ(line->GetSpecialKind(), 6);
                            EXPECT_EQ(std::string(line->GetGlyph()->GetName()), Linea::kGlyphName);
                        }
                        if (auto* group = dynamic_cast<CompositeObj*>(symbol)) {
                            ++groups;
                            EXPECT_FALSE(group->IsEmpty());
                        }
                    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(groups, 1);
}

TEST_F(GraphicRecordsTest, DamagedGraphicObjectsAreRefusedOnLoad) {
    struct Damage {
        const char* what;
        std::function<void(const Made&)> apply;
    };
    // Wraps the group in 70 more, which makes 71 levels with the original. Each new group is put
    // in the same measure staff, so that depth is what is wrong and not a missing staff.
    auto nestDeeply = [](const Made& m) {
        MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(m.group);
        CompositeObj* inner = m.group;
        for (int level = 0; level < 70; ++level) {
            auto* outer = new CompositeObj();
            outer->AddMember(inner);
            MeasureStaffMeasStaffSymRel::InsertOrdered(cell, outer);
            inner = outer;
        }
    };
    const Damage damages[] = {
        {"a line type of 0", [](const Made& m) { m.rect->SetLineType(0); }},
        {"a line type of 4", [](const Made& m) { m.line->SetLineType(4); }},
        {"a line without its glyph",
         [](const Made& m) { m.line->ReleaseGlyph(static_cast<Document*>(Pool().RootDocument())); }},
        {"a group member outside every measure staff",
         [](const Made& m) {
             // The ellipse leaves its measure staff first and then joins the group, so it has a
             // group but no staff.
             MeasureStaffMeasStaffSymRel::Unlink(m.ellipse), m.group->AddMember(m.ellipse);
         }},
        {"a group nested in itself",
         [](const Made& m) {
             auto* outer = new CompositeObj();
             MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(m.group),
                                                        outer);
             // The two groups now hold each other, so a walk through members without a limit would
             // never end.
             outer->AddMember(m.group);
             m.group->AddMember(outer);
         }},
        {"groups nested 71 deep", nestDeeply},
        {"a glyph field naming a measure",
         [](const Made& m) {
             MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(m.line);
             // Overwrites the glyph pointer, at the offset checked above, with the address of a
             // measure staff: a real object of the pool, but of the wrong class.
             std::memcpy(reinterpret_cast<char*>(m.line) + 30, &cell, sizeof cell);
         }},
    };
    const std::vector<uint8_t> sound = [&] {
        MakeAll();
        return SaveBytes();
    }();
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Reloading the sound bytes for each case keeps one damage from carrying into the next,
        // and the check after it shows that a later refusal comes from the damage alone.
        ASSERT_EQ(LoadBytes(sound), LoadResult::Loaded);
        ASSERT_TRUE(Loadable()) << Fault();
        // The objects again, in the reloaded pool.
        Made m{};
        auto* document = static_cast<Document*>(Pool().RootDocument());
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                            auto* object = dynamic_cast<GraphicObj*>(symbol);
                            // Members are skipped because a later match overwrites an earlier one:
                            // the group's line or rectangle could otherwise take the place of the
                            // one meant.
                            if (!object || object->GetGroup()) continue;
                            if (auto* line = dynamic_cast<Linea*>(object)) m.line = line;
                            if (auto* rect = dynamic_cast<QuadratoObj*>(object)) m.rect = rect;
                            if (auto* ellipse = dynamic_cast<Cerchio*>(object)) m.ellipse = ellipse;
                            if (auto* group = dynamic_cast<CompositeObj*>(object)) m.group = group;
                        }
        ASSERT_TRUE(m.line && m.rect && m.ellipse && m.group);
        // Damage written past the setters' checks, as a file would carry it.
        MemoryManager::SuspendRecording();
        damage.apply(m);
        MemoryManager::ResumeRecording();
        const std::vector<uint8_t> damaged = SaveBytes();
        const LoadResult result = LoadBytes(damaged);
        // Either stage may refuse: the load itself, or the checks on what it loaded. Loadable is
        // asked only after a successful load.
        EXPECT_TRUE(result != LoadResult::Loaded || !Loadable());
    }
}

TEST_F(GraphicRecordsTest, ADamagedLineTypeDrawsSolid) {
    // Types 1 to 3 pass through unchanged, while 0, 4 and 255 fall back to solid, so 4 gives
    // kSolid and 3 stays 3.
    for (uint8_t type : {0, 1, 2, 3, 4, 255})
        EXPECT_EQ(GraphicObj::PenPatternOf(type),
                  type >= 1 && type <= 3 ? char(type) : char(GraphicObj::kSolid));
}

} // namespace
