// A new system built on the model of another: its staff groups, staves,
// empty measures, start clefs and connections, fitted into the document's
// lists as if it had always been there.
#include "edit/structure/SystemPrototype.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

template <class Rel, class Owner> auto ChildList(Owner* owner) {
    std::vector<typename std::remove_pointer_t<decltype(Children<Rel>(owner).Next())>*> list;
    for (auto* child : Children<Rel>(owner))
        list.push_back(child);
    return list;
}

class SystemPrototypeTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(3);
        document = score->GetDocument();
        // Start clefs on the violin and the treble staff of the second system; the bass has none.
        score->Clef(&port, score->MeasuresOf(1).front(), 0, ClafKinds::kTreble);
        score->Clef(&port, score->MeasuresOf(1).front(), 1, ClafKinds::kTreble);
        model = score->MeasuresOf(1).back();
        model->SetBeats(3);
        model->SetLeftBarConnection(2);
    }
    // A new system after the last one on the strip, at the end of the page.
    System* NewSystem() {
        System* last = score->SystemAt(0, 1);
        auto* system = new System(last->GetRight(), last->GetBottom() + 500,
                                  last->GetRight() + last->GetWidth(), last->GetHeight());
        PageSystemRel::Link(score->PageAt(0), system);
        return system;
    }
    StaticClaf* StartClef(Measure* measure, int docStaff) {
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, score->DocStaffAt(docStaff));
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) return clef;
        return nullptr;
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Document* document = nullptr;
    Measure* model = nullptr;
};

TEST_F(SystemPrototypeTest, TheNewSystemMatchesItsModel) {
    System* prototype = score->SystemAt(0, 1);
    StaticClaf* violinClef = StartClef(score->MeasuresOf(1).front(), 0);
    const int16_t references = violinClef->GetGlyph()->GetRefCount();
    System* system = NewSystem();
    ModelSystemOnPrototype(document, system, prototype, model);
    const int32_t dx = system->GetLeft() - prototype->GetLeft();

    // The same staff groups, the staves paired with the document staves in order.
    std::vector<MultiStaff*> entries = ChildList<SystemStaffRel>(system);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetAllStaff(), score->ViolinGroup());
    EXPECT_EQ(entries[1]->GetAllStaff(), score->PianoGroup());
    EXPECT_TRUE(entries[1]->IsCustom());
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(system))
        staves.push_back(staff);
    ASSERT_EQ(staves.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DocStaffStaffRel::GetDocStaff(staves[i]), score->DocStaffAt(i));
        EXPECT_EQ(staves[i]->GetTop(), score->StaffAt(1, i)->GetTop());
        EXPECT_EQ(staves[i]->GetLeft(), score->StaffAt(1, i)->GetLeft() + dx);
    }

    // Empty measures shaped like the prototype's, with the model's meter and connections.
    std::vector<Measure*> measures = ChildList<SystemMeasureRel>(system);
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(system->GetMeasureCount(), prototype->GetMeasureCount());
    for (size_t k = 0; k < measures.size(); ++k) {
        Measure* shape = score->MeasuresOf(1).at(k);
        EXPECT_EQ(measures[k]->GetLeft(), shape->GetLeft() + dx);
        EXPECT_EQ(measures[k]->GetRight(), shape->GetRight() + dx);
        EXPECT_EQ(measures[k]->GetNaturalWidth(), shape->GetNaturalWidth());
        EXPECT_EQ(measures[k]->GetBeats(), 3);
        EXPECT_EQ(measures[k]->GetLeftBarConnection(), 2);
        std::vector<MeasureStaff*> cells = ChildList<MeasureMeasureStaffRel>(measures[k]);
        ASSERT_EQ(cells.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(cells[i]), score->DocStaffAt(i));
            // In score order in the document staff's list.
            MeasureStaff* before =
                k == 0 ? score->MeasureStaffAt(model, i)
                       : DocMeasureStaffRel::FindMeasureStaff(measures[k - 1], score->DocStaffAt(i));
            EXPECT_EQ(DocMeasureStaffRel::NextMeasureStaff(before), cells[i]);
        }
    }

    // The clefs of the staves that have one, the glyph held once more; the bass none.
    ASSERT_NE(StartClef(measures.front(), 0), nullptr);
    EXPECT_EQ(StartClef(measures.front(), 0)->GetGlyph(), violinClef->GetGlyph());
    EXPECT_NE(StartClef(measures.front(), 1), nullptr);
    EXPECT_EQ(StartClef(measures.front(), 2), nullptr);
    EXPECT_EQ(violinClef->GetGlyph()->GetRefCount(), references + 2);

    // The bracket and the brace over the corresponding staves.
    std::vector<Connection*> connections = ChildList<ConnSystemRel>(system);
    std::vector<Connection*> originals = ChildList<ConnSystemRel>(prototype);
    ASSERT_EQ(connections.size(), originals.size());
    for (size_t c = 0; c < connections.size(); ++c) {
        EXPECT_EQ(connections[c]->GetKind(), originals[c]->GetKind());
        EXPECT_EQ(connections[c]->GetSymbol(), originals[c]->GetSymbol());
        std::vector<ConnStaff*> ends = ChildList<ConnConnStaffRel>(connections[c]);
        std::vector<ConnStaff*> originalEnds = ChildList<ConnConnStaffRel>(originals[c]);
        ASSERT_EQ(ends.size(), originalEnds.size());
        for (size_t e = 0; e < ends.size(); ++e) {
            Staff* staff = StaffConnStaffRel::GetStaff(ends[e]);
            EXPECT_EQ(DocStaffStaffRel::GetDocStaff(staff),
                      DocStaffStaffRel::GetDocStaff(StaffConnStaffRel::GetStaff(originalEnds[e])));
            EXPECT_EQ(staff->GetSystem(), system);
        }
    }
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

TEST_F(SystemPrototypeTest, AFirstSystemTakesItsClefsFromTheSystemAfterIt) {
    // Clefs on the first system's violin and bass; its treble has none.
    score->Clef(&port, score->MeasuresOf(0).front(), 0, ClafKinds::kTreble);
    score->Clef(&port, score->MeasuresOf(0).front(), 2, ClafKinds::kTreble);
    Page* page = DocumentPageRel::NewPage(document);
    DocumentPageRel::Unlink(document, page);
    DocumentPageRel::InsertAfter(document, page, nullptr);
    auto* system = new System(-6000, 500, 0, 2000);
    PageSystemRel::Link(page, system);
    ModelSystemOnPrototype(document, system, score->SystemAt(0, 0), score->MeasuresOf(0).front());
    Measure* first = Children<SystemMeasureRel>(system).Next();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(StartClef(first, 0), nullptr);
    EXPECT_EQ(StartClef(first, 1), nullptr); // not the clef of the staff above
    EXPECT_NE(StartClef(first, 2), nullptr);
    // Its measure staves stand first in their document staves' lists.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DocMeasureStaffRel::PreviousMeasureStaff(
                      DocMeasureStaffRel::FindMeasureStaff(first, score->DocStaffAt(i))),
                  nullptr);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

// A clef change inside the system before the new one carries on: the new
// system opens with the clef in force at that system's end, as a start clef
// at the start of the measure; a staff without a change keeps its start clef.
TEST_F(SystemPrototypeTest, AClefChangeInTheSystemBeforeCarriesIntoTheNewSystem) {
    constexpr uint8_t kBass = 2;
    constexpr int32_t kChangeX = 700;
    MeasureStaffMeasStaffSymRel::NewMovingClaf(
        score->MeasureStaffAt(score->MeasuresOf(1).at(1), 0),
        AcquireFontSymbol(&port, document, ClafKinds::GlyphName(kBass)), kBass, 0, 80, kChangeX,
        ClafKinds::Y(kBass));
    System* system = NewSystem();
    ModelSystemOnPrototype(document, system, score->SystemAt(0, 0), model);
    Measure* first = Children<SystemMeasureRel>(system).Next();
    ASSERT_NE(first, nullptr);
    StaticClaf* carried = StartClef(first, 0);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetKind(), kBass);
    Point offset;
    carried->GetOffset(offset);
    EXPECT_EQ(offset.h, 0);
    EXPECT_EQ(offset.v, ClafKinds::Y(kBass));
    ASSERT_NE(StartClef(first, 1), nullptr);
    EXPECT_EQ(StartClef(first, 1)->GetKind(), ClafKinds::kTreble);
    EXPECT_EQ(StartClef(first, 2), nullptr);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

TEST_F(SystemPrototypeTest, UndoTakesTheNewSystemAwayByteForByte) {
    const std::vector<uint8_t> before = SaveBytes();
    Manager().BeginEdit();
    ModelSystemOnPrototype(document, NewSystem(), score->SystemAt(0, 0), model);
    Manager().EndEdit();
    EXPECT_NE(SaveBytes(), before);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
