// The checks that relations add before the container's own, and the objects
// that belong to two relations at once.
#include "model/notes/NoteOn.h"
#include "model/notes/TimeOn.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/SimpleStaff.h"

#include <functional>

namespace {

// The plain store is enough here: the objects are made singly with New and linked by the tests,
// without a score around them.
class RelationCheckTest : public StoreFixture {};

TEST_F(RelationCheckTest, EachCheckEndsTheProgramWithItsText) {
    System* system = New<System>();
    MultiStaff* staff = New<SimpleStaff>();
    AllStaff* group = New<AllStaff>();
    Document* document = New<Document>();
    Measure* measure = New<Measure>();
    Connection* connection = New<Connection>();
    // The connection is linked to a different system, so that unlinking it from the system above
    // fails in the last case.
    ConnSystemRel::Link(New<System>(), connection);
    // Makes the measure a linked child, which the InsertAfter case needs in order to hit the check
    // for an existing parent.
    SystemMeasureRel::Link(system, measure);
    struct Case {
        // Wrapped so that the failing call runs inside the death test and not while the table is
        // built.
        std::function<void()> call;
        const char* expression;
        const char* file;
        int line;
    };
    // The text names the source file that holds the check, which tells whether a relation stops
    // the call itself or passes it on to its container. GetChord shows both: a null note ends in
    // the container, while a note without a chord ends in the relation. A system's connections
    // have no parent lookup, so unlinking one from the wrong system is noticed when it is not
    // found in the list.
    const Case cases[] = {
        {[] { SystemMeasureRel::Unlink(nullptr); }, "m", "SystemMeasureRel", 12},
        {[] { SystemMeasureRel::GetSystem(nullptr); }, "m", "SystemMeasureRel", 16},
        {[&] { SystemStaffRel::Link(nullptr, staff); }, "s && ms", "SystemStaffRel", 6},
        {[&] { SystemStaffRel::Link(system, nullptr); }, "s && ms", "SystemStaffRel", 6},
        {[] { SystemStaffRel::Unlink(nullptr); }, "ms", "SystemStaffRel", 10},
        {[] { SystemStaffRel::GetSystem(nullptr); }, "ms", "SystemStaffRel", 14},
        {[&] { AllMultiStaffRel::Link(group, nullptr); }, "as && ms", "AllMultiStaffRel", 6},
        {[&] { AllMultiStaffRel::Link(nullptr, staff); }, "as && ms", "AllMultiStaffRel", 6},
        {[] { AllMultiStaffRel::Unlink(nullptr); }, "ms", "AllMultiStaffRel", 10},
        {[] { AllMultiStaffRel::GetAllStaff(nullptr); }, "ms", "AllMultiStaffRel", 14},
        {[] { DocMeasureStaffRel::GetMeasure(nullptr); }, "mis_staff", "DocMeasureStaffRel", 23},
        {[] { DocMeasureStaffRel::GetDocStaff(nullptr); }, "mis_staff", "DocMeasureStaffRel", 27},
        {[] { ChordNoteRel::GetChord(New<GenericNote>()); }, "ch", "ChordNoteRel", 16},
        {[] { DocumentPreferencesRel::Link(nullptr, New<ClassPreferences>()); }, "doc",
         "DocumentPreferencesRel", 6},
        {[&] { DocumentPreferencesRel::Link(document, nullptr); }, "cp", "DocumentPreferencesRel", 7},
        // The container's checks, reached through a relation.
        {[] { PageSystemRel::GetPage(nullptr); }, "b", "SingleAggregationExp", 184},
        {[] { ChordNoteRel::GetChord(nullptr); }, "b", "SingleAggregationExp", 184},
        {[&] { DocumentPageRel::Link(nullptr, New<Page>()); }, "s && b && !(b -> source)",
         "SingleAggregationExp", 191},
        {[&] { SystemMeasureRel::InsertAfter(system, measure, nullptr); }, "t && s && par(t) == NULL",
         "DoubleAggregationExp", 192},
        {[&] { ConnSystemRel::Unlink(system, connection); }, "ptr == t", "SingleCollectionExp", 215},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.call(), AssertionText(c.expression, c.file, c.line)) << c.expression << " " << c.line;
}

TEST_F(RelationCheckTest, AMeasureStaffBelongsToItsDocumentStaffAndItsMeasure) {
    DocStaff* docStaff = New<DocStaff>();
    Measure* first = New<Measure>();
    Measure* second = New<Measure>();
    MeasureStaff* a = New<MeasureStaff>();
    MeasureStaff* b = New<MeasureStaff>();
    // Link joins the measure staff to both parents at once. Since b comes first and a second, the
    // document staff now holds b before a, which the steps below turn round.
    DocMeasureStaffRel::Link(docStaff, second, b);
    DocMeasureStaffRel::Link(docStaff, first, a);
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(a), first);
    EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(a), docStaff);
    EXPECT_EQ(ChildrenOf<MeasureMeasureStaffRel>(first), std::vector<MeasureStaff*>{a});

    // Score order in the document staff is kept by moving with InsertAfter.
    DocMeasureStaffRel::UnlinkFromMeasure(a);
    // Leaving the measure clears just that parent; the place in the document staff stays.
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(a), nullptr);
    EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(a), docStaff);
    // Takes b out of both relations, which is needed before it can be inserted again, because a
    // child that is still linked is refused.
    DocMeasureStaffRel::Unlink(b);
    // InsertAfter places b behind a in the document staff and does not join it to a measure. That
    // takes the separate LinkToMeasure call after it.
    DocMeasureStaffRel::InsertAfter(docStaff, b, a);
    DocMeasureStaffRel::LinkToMeasure(second, b);
    EXPECT_EQ(ChildrenOf<DocMeasureStaffRel>(docStaff), (std::vector<MeasureStaff*>{a, b}));
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(b), second);

    DocMeasureStaffRel::LinkToMeasure(first, a);
    // Unlink clears both parents, so a is gone from the measure's list too, and not just from that
    // of the document staff.
    DocMeasureStaffRel::Unlink(a);
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(a), nullptr);
    EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(a), nullptr);
    EXPECT_TRUE(ChildrenOf<MeasureMeasureStaffRel>(first).empty());
}

TEST_F(RelationCheckTest, ASoundEventLeavesOneOfItsTwoRelationsAndStaysInTheOther) {
    GenericNote* note = New<GenericNote>();
    TimeOn* mark = New<TimeOn>();
    NoteOn* event = New<NoteOn>();
    // The event has a separate link for each of its two relations. Unlinking through the wrong one
    // would take it from the note instead of the mark.
    GenericNoteSoundEventRel::Link(note, event);
    MarkUpSoundEventRel::Link(mark, event);
    MarkUpSoundEventRel::Unlink(mark, event);
    EXPECT_EQ(MarkUpSoundEventRel::GetMarkUp(event), nullptr);
    EXPECT_EQ(GenericNoteSoundEventRel::GetGenericNote(event), note);
    EXPECT_EQ(ChildrenOf<GenericNoteSoundEventRel>(note), std::vector<SoundEvent*>{event});
}

TEST_F(RelationCheckTest, TheStaffEntryOfASimpleStaffLiesAtItsOffsetInBothOfItsRelations) {
    SimpleStaff* staff = New<SimpleStaff>();
    // The conversion to the base type moves the pointer to the staff entry inside the object, so
    // the two pointers differ in value though they concern the same staff.
    MultiStaff* entry = staff;
    // An assertion that ends the test, because the link positions checked below are worked out
    // from this offset.
    ASSERT_EQ(reinterpret_cast<char*>(entry) - reinterpret_cast<char*>(staff), 38);
    System* system = New<System>();
    AllStaff* group = New<AllStaff>();
    SystemStaffRel::Link(system, staff);
    AllMultiStaffRel::Link(group, staff);
    EXPECT_EQ(SystemStaffRel::GetSystem(staff), system);
    EXPECT_EQ(AllMultiStaffRel::GetAllStaff(staff), group);
    // The walk yields the staff entry and not the start of the SimpleStaff, so a caller that needs
    // the whole staff has to cast.
    EXPECT_EQ(ChildrenOf<SystemStaffRel>(system), std::vector<MultiStaff*>{entry});
    // The system's link lies at 38 + 4 and the group's at 38 + 16 of the record.
    EXPECT_EQ(reinterpret_cast<char*>(SystemStaffRel::Owner::PartOf(system)->Last()),
              reinterpret_cast<char*>(staff) + 42);
    // The second link lies at 38 + 16 = 54, twelve bytes after the first at 42. With separate
    // places, a staff can stand in a system and in a group at the same time.
    EXPECT_EQ(reinterpret_cast<char*>(AllMultiStaffRel::Owner::PartOf(group)->Last()),
              reinterpret_cast<char*>(staff) + 54);
}

} // namespace
