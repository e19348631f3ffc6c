// Every relation between score objects, run through one table: append,
// insert before and after, unlink of the first, middle, last and only child,
// the parent lookups, relinking, the container checks reached through the
// relation, and the undo of a step's link changes.
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeOn.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

// One adapter per relation: the operations the relation offers, in one shape.
template <class R, class P_, class C_> struct AInRelationTableTest {
    using Rel = R;
    using P = P_;
    using C = C_;
    // The defaults describe a relation with a parent lookup and an unlink but no insert. The
    // macros below redeclare a constant in an adapter, which hides the one here, and the tests
    // read the constants through the adapter to decide what to compile.
    static constexpr bool kInsert = false, kParent = true, kUnlink = true;
};
// Takes the name of the relation's own function, because some relations call it Link and others
// Append. The short type names come from the adapter's base.
#define LINK(op)                                                                                             \
    static void Link(P* p, C* c) {                                                                           \
        Rel::op(p, c);                                                                                       \
    }
// For relations that unlink by the child alone. The parent is accepted and ignored, so that the
// tests can call every adapter in the same way.
#define UNLINK_CHILD                                                                                         \
    static void Unlink(P*, C* c) {                                                                           \
        Rel::Unlink(c);                                                                                      \
    }
// For relations whose unlink takes the parent as well. The caller has to pass the parent that
// really holds the child; a wrong one ends the program, as the connection case of the relation
// checks shows.
#define UNLINK_BOTH                                                                                          \
    static void Unlink(P* p, C* c) {                                                                         \
        Rel::Unlink(p, c);                                                                                   \
    }
// The empty function merely completes the shape. Its callers stand behind kUnlink, so it is not
// run, and a test that called it unguarded would see the child still linked.
#define NO_UNLINK                                                                                            \
    static constexpr bool kUnlink = false;                                                                   \
    static void Unlink(P*, C*) {}
// The lookup named here must give null for a child without a parent, since the tests ask before
// linking and again after unlinking.
#define PARENT(op)                                                                                           \
    static P* Parent(C* c) {                                                                                 \
        return Rel::op(c);                                                                                   \
    }
// Declares no Parent function at all, so a use of K::Parent has to stand inside an if constexpr on
// kParent, or the test does not compile for these relations.
#define NO_PARENT static constexpr bool kParent = false;
// A null in the last argument means the front of the list and not its end. The operation name is a
// parameter because one relation calls it LinkAfter.
#define INSERT(op)                                                                                           \
    static constexpr bool kInsert = true;                                                                    \
    static void InsertAfter(P* p, C* c, C* after) {                                                          \
        Rel::op(p, c, after);                                                                                \
    }

// clang-format off
struct DocumentPage : AInRelationTableTest<DocumentPageRel, Document, Page> { LINK(Link) INSERT(InsertAfter) UNLINK_BOTH PARENT(GetDocument) };
// Has neither unlink nor parent lookup, so the unlink test is empty for it, and the undo test
// records nothing but the new link.
struct DocumentFont : AInRelationTableTest<DocumentFontRel, Document, ZunaFont> { LINK(Link) NO_UNLINK NO_PARENT };
struct DocumentPreferences : AInRelationTableTest<DocumentPreferencesRel, Document, ClassPreferences> { LINK(Link) NO_UNLINK NO_PARENT };
struct DocumentDocStaff : AInRelationTableTest<DocumentDocStaffRel, Document, DocStaff> { LINK(Link) UNLINK_CHILD PARENT(GetDocument) };
// FontSymbol is abstract, so New makes a CompositeSymbol for it; the relation is still exercised
// through the base type.
struct DocumentFontSymbol : AInRelationTableTest<DocumentFontSymbolRel, Document, FontSymbol> { LINK(Link) UNLINK_BOTH NO_PARENT };
struct PageSystem : AInRelationTableTest<PageSystemRel, Page, System> { LINK(Link) UNLINK_BOTH PARENT(GetPage) };
struct PagePageText : AInRelationTableTest<PagePageTextRel, Page, PageText> { LINK(Link) UNLINK_CHILD PARENT(GetPage) };
struct SystemMeasure : AInRelationTableTest<SystemMeasureRel, System, Measure> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetSystem) };
// The children are staff entries that lie inside a SimpleStaff and not at its start, so this row
// also covers links away from the beginning of the object.
struct SystemStaff : AInRelationTableTest<SystemStaffRel, System, MultiStaff> { LINK(Link) UNLINK_CHILD PARENT(GetSystem) };
struct ConnSystem : AInRelationTableTest<ConnSystemRel, System, Connection> { LINK(Link) UNLINK_BOTH NO_PARENT };
struct ConnConnStaff : AInRelationTableTest<ConnConnStaffRel, Connection, ConnStaff> { LINK(Link) UNLINK_BOTH NO_PARENT };
struct StaffConnStaff : AInRelationTableTest<StaffConnStaffRel, Staff, ConnStaff> { LINK(Link) UNLINK_CHILD PARENT(GetStaff) };
struct AllMultiStaff : AInRelationTableTest<AllMultiStaffRel, AllStaff, MultiStaff> { LINK(Link) UNLINK_CHILD PARENT(GetAllStaff) };
// Offers a parent lookup but no unlink, which is why the two abilities are separate constants.
struct StaffCustomStaffBot : AInRelationTableTest<StaffCustomStaffBotRel, StaffCustom, StaffBot> { LINK(Link) NO_UNLINK PARENT(GetStaffCustom) };
struct AllStaffMarkText : AInRelationTableTest<AllStaffMarkTextRel, AllStaff, MarkText> { LINK(Link) UNLINK_CHILD PARENT(GetAllStaff) };
struct DocStaffStaff : AInRelationTableTest<DocStaffStaffRel, DocStaff, Staff> { LINK(Link) UNLINK_BOTH PARENT(GetDocStaff) };
struct MeasureMeasureStaff : AInRelationTableTest<MeasureMeasureStaffRel, Measure, MeasureStaff> { LINK(Link) UNLINK_BOTH PARENT(GetMeasure) };
struct MeasureStaffVoice : AInRelationTableTest<MeasureStaffVoiceRel, MeasureStaff, Voice> { LINK(Link) UNLINK_BOTH PARENT(GetMeasureStaff) };
struct MeasStaffSym : AInRelationTableTest<MeasureStaffMeasStaffSymRel, MeasureStaff, StaffMeasureSymbol> { LINK(Link) UNLINK_CHILD PARENT(GetMeasureStaff) };
struct MeasureMeasureSymbol : AInRelationTableTest<MeasureMeasureSymbolRel, Measure, MeasureSymbol> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetMeasure) };
struct MeasureTimeElement : AInRelationTableTest<MeasureTimeElementRel, Measure, TimeElement> {
    // The time elements are linked by their ordered insertions, which come with the measure time.
    static void Link(P* p, C* c) { SingleAggregation<3>::AddLast(Rel::Owner::PartOf(p), Rel::Member::PartOf(c)); }
    // Linking straight through the container skips the ordering by time, so the children stay in
    // the order in which the tests link them, as the shared expectations require.
    UNLINK_BOTH NO_PARENT
};
// A sound event has a second relation, to its note, covered by the next adapter. Here it is linked
// in just one of them at a time; leaving one while staying in the other is tested with the
// relation checks.
struct MarkUpSoundEvent : AInRelationTableTest<MarkUpSoundEventRel, MarkUp, SoundEvent> { LINK(Link) UNLINK_BOTH PARENT(GetMarkUp) };
struct GenericNoteSoundEvent : AInRelationTableTest<GenericNoteSoundEventRel, GenericNote, SoundEvent> { LINK(Link) UNLINK_BOTH PARENT(GetGenericNote) };
// This relation uses the names LinkAfter and par for what the others mostly call InsertAfter and
// Get with the parent's name.
struct VoiceVoiceSymbol : AInRelationTableTest<VoiceVoiceSymbolRel, Voice, VoiceSymbol> { LINK(Link) INSERT(LinkAfter) UNLINK_CHILD PARENT(par) };
// The trailing underscore keeps the adapter apart from the model class. Without it, the name in
// the base list would mean the adapter itself, which is not complete at that point.
struct VoiceSymbolAttribute_ : AInRelationTableTest<VoiceSymbolAttributeRel, VoiceSymbol, VoiceSymbolAttribute> { LINK(Link) UNLINK_CHILD PARENT(GetVoiceSymbol) };
struct ChordSymbolChord : AInRelationTableTest<ChordSymbolChordRel, ChordSymbol, Chords> { LINK(Append) UNLINK_CHILD PARENT(GetChordSymbol) };
struct ChordSymbolStem : AInRelationTableTest<ChordSymbolStemRel, ChordSymbol, Stem> { LINK(Append) UNLINK_BOTH PARENT(GetChordSymbol) };
// Left without a parent lookup although GetChord exists, because that function ends the program
// for a note outside any chord, where these tests expect null.
struct ChordNote : AInRelationTableTest<ChordNoteRel, Chords, GenericNote> { LINK(Append) INSERT(InsertAfter) UNLINK_CHILD NO_PARENT };
struct StemNote : AInRelationTableTest<StemNoteRel, Stem, GenericNote> { LINK(Append) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetStem) };
struct GenericNoteAttribute : AInRelationTableTest<GenericNoteAttributeRel, GenericNote, NoteAttribute> { LINK(Link) UNLINK_CHILD PARENT(GetGenericNote) };
struct BeamSymbolAttribute_ : AInRelationTableTest<BeamSymbolAttributeRel, BeamSymbol, BeamSymbolAttribute> { LINK(Link) UNLINK_BOTH PARENT(GetBeamSymbol) };
struct BeamBeamMarker : AInRelationTableTest<BeamBeamMarkerRel, Beam, BeamMarker> { LINK(Link) UNLINK_CHILD PARENT(GetBeam) };
struct MarkIrregIrreg : AInRelationTableTest<MarkIrregIrregRel, Irregular, MarkIrreg> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetIrregular) };
struct TieValueMarkValue : AInRelationTableTest<TieValueMarkValueRel, TieValue, MarkValue> { LINK(Link) UNLINK_CHILD PARENT(GetTieValue) };
struct SlurMarkSlur : AInRelationTableTest<SlurMarkSlurRel, Slur, MarkSlur> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetSlur) };
struct HairpinMarkHairpin : AInRelationTableTest<HairpinMarkHairpinRel, Hairpin, MarkHairpin> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetHairpin) };
struct OttavaMarkOttava : AInRelationTableTest<OttavaMarkOttavaRel, Ottava, MarkOttava> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetOttava) };
struct PedaleMarkPedale : AInRelationTableTest<PedaleMarkPedaleRel, Pedale, MarkPedale> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetPedale) };
struct TrilloMarkTrillo : AInRelationTableTest<TrilloMarkTrilloRel, Trillo, MarkTrillo> { LINK(Link) INSERT(InsertAfter) UNLINK_CHILD PARENT(GetTrillo) };
struct EndingsMarkEndings : AInRelationTableTest<EndingsMarkEndingsRel, Endings, MarkEndings> { LINK(Link) UNLINK_CHILD PARENT(GetEndings) };
struct MeasureStaffTextMarkText : AInRelationTableTest<MeasureStaffTextMarkTextRel, MeasureStaffText, MarkText> { LINK(Link) UNLINK_CHILD PARENT(GetMeasureStaffText) };
// clang-format on

using RelationsInRelationTableTest =
    ::testing::Types<DocumentPage, DocumentFont, DocumentPreferences, DocumentDocStaff, DocumentFontSymbol,
                     PageSystem, PagePageText, SystemMeasure, SystemStaff, ConnSystem, ConnConnStaff,
                     StaffConnStaff, AllMultiStaff, StaffCustomStaffBot, AllStaffMarkText, DocStaffStaff,
                     MeasureMeasureStaff, MeasureStaffVoice, MeasStaffSym, MeasureMeasureSymbol,
                     MeasureTimeElement, MarkUpSoundEvent, GenericNoteSoundEvent, VoiceVoiceSymbol,
                     VoiceSymbolAttribute_, ChordSymbolChord, ChordSymbolStem, ChordNote, StemNote,
                     GenericNoteAttribute, BeamSymbolAttribute_, BeamBeamMarker, MarkIrregIrreg,
                     TieValueMarkValue, SlurMarkSlur, HairpinMarkHairpin, OttavaMarkOttava, PedaleMarkPedale,
                     TrilloMarkTrillo, EndingsMarkEndings, MeasureStaffTextMarkText>;

// Runs the same tests for each adapter: one parent, five unlinked children and a list type for
// comparing the result of a walk. Whatever differs between relations stays in the adapter K.
template <class K> class RelationTableTest : public StoreFixture {
protected:
    using P = typename K::P;
    using C = typename K::C;
    using List = std::vector<C*>;

    void SetUp() override {
        StoreFixture::SetUp();
        // New registers the class on first use and takes zero-filled storage, so the parent starts
        // with an empty list and the children with empty links.
        parent = New<P>();
        for (C*& child : abcde)
            child = New<C>();
    }
    // Walks with the relation's own cursor, so the comparisons check the cursor together with the
    // links.
    List Children(P* p) const { return ChildrenOf<typename K::Rel>(p); }
    // Links in the order given. Because linking appends, the list handed in is also the order
    // expected from Children.
    void LinkAll(std::initializer_list<C*> children) {
        for (C* child : children)
            K::Link(parent, child);
    }
    // AInRelationTableTest child that has left the relation has no parent and can join another one.
    void ExpectFree(C* child) {
        if constexpr (K::kParent) {
            EXPECT_EQ(K::Parent(child), nullptr);
        }
        // Joining another parent is itself the test: linking refuses a child whose link is still
        // set, so remains left by the unlink would end the program here. Afterwards the child
        // belongs to this new parent and can no longer serve the test as a free one.
        P* other = New<P>();
        K::Link(other, child);
        EXPECT_EQ(Children(other), List{child});
        if constexpr (K::kParent) {
            EXPECT_EQ(K::Parent(child), other);
        }
    }

    P* parent = nullptr;
    // A plain array, so that the tests can unpack it into five names at once. The size has to
    // match the number of names in each of those unpackings.
    C* abcde[5] = {};
};
// Instantiates the tests once per adapter in the type list. An adapter that is defined but not
// listed there compiles without being tested.
TYPED_TEST_SUITE(RelationTableTest, RelationsInRelationTableTest);

TYPED_TEST(RelationTableTest, LinkAppendsAndEveryChildKnowsItsParent) {
    using K = TypeParam;
    // Copies the five pointers into local names; the objects stay the same. The this-> is needed
    // because the base class depends on the template parameter, so its members are not found by
    // plain name.
    auto [a, b, c, d, e] = this->abcde;
    if constexpr (K::kParent) {
        // Asked before linking, to show that the lookup copes with a child that never had a
        // parent.
        EXPECT_EQ(K::Parent(a), nullptr);
    }
    this->LinkAll({a, b, c});
    // Tests append order. The extra parentheses keep the commas in the braces from being taken as
    // separate macro arguments.
    EXPECT_EQ(this->Children(this->parent), (typename TestFixture::List{a, b, c}));
    if constexpr (K::kParent) {
        for (auto* child : {a, b, c})
            EXPECT_EQ(K::Parent(child), this->parent);
    }
}

TYPED_TEST(RelationTableTest, InsertAfterPutsTheChildFirstInTheMiddleOrLast) {
    using K = TypeParam;
    // For a relation without insert the body is dropped, and the test passes without checking
    // anything.
    if constexpr (K::kInsert) {
        auto [a, b, c, d, e] = this->abcde;
        K::InsertAfter(this->parent, b, nullptr); // into an empty parent
        K::InsertAfter(this->parent, a, nullptr); // first, before b
        K::InsertAfter(this->parent, d, b);       // after the last
        K::InsertAfter(this->parent, c, b);       // in the middle
        K::InsertAfter(this->parent, e, d);       // after the last again
        // The list grows as b, then a b, then a b d, then a b c d, then a b c d e. The letters end
        // up in order just when each insert found its right place.
        EXPECT_EQ(this->Children(this->parent), (typename TestFixture::List{a, b, c, d, e}));
        // Inserting behind the last child has to move the parent's pointer to the last link as
        // well. If that stayed on d, a later append would go to the wrong place.
        EXPECT_EQ(K::Rel::Member::ObjectOf(K::Rel::Owner::PartOf(this->parent)->Last()), e);
        if constexpr (K::kParent) {
            EXPECT_EQ(K::Parent(c), this->parent);
        }
    }
}

TYPED_TEST(RelationTableTest, UnlinkOfTheMiddleFirstLastAndOnlyChild) {
    using K = TypeParam;
    // The test is empty for relations without an unlink.
    if constexpr (K::kUnlink) {
        using List = typename TestFixture::List;
        auto [a, b, c, d, e] = this->abcde;
        this->LinkAll({a, b, c, d});
        // Each pair holds the child to take out and what must remain. From a b c d, removing b
        // leaves a c d, removing a leaves c d, removing d makes c the last child, and removing c
        // empties the list. The order matters, since each step works on what the one before left.
        const std::pair<typename K::C*, List> steps[] = {{b, {a, c, d}}, {a, {c, d}}, {d, {c}}, {c, {}}};
        for (const auto& [child, rest] : steps) {
            K::Unlink(this->parent, child);
            EXPECT_EQ(this->Children(this->parent), rest);
            // Called after the list has been compared. It links the child to another parent, which
            // is possible because each child is unlinked just once in these steps.
            this->ExpectFree(child);
        }
        // Asks the container itself in addition to the walk, so that a last pointer left behind
        // would be noticed even when the cursor yields nothing.
        EXPECT_TRUE(K::Rel::Owner::PartOf(this->parent)->IsEmpty());
    }
}

TYPED_TEST(RelationTableTest, LinkingALinkedChildFailsAlsoUnderItsOwnParent) {
    using K = TypeParam;
    auto [a, b, c, d, e] = this->abcde;
    // This first link succeeds; the two death tests below then try to link the same child a second
    // time.
    K::Link(this->parent, a);
    typename K::P* other = New<typename K::P>();
    using Container = typename K::Rel::Cursor::Link;
    // The text depends on the container under the relation, which is recognised by the link type
    // of its cursor. The two aggregations test the child's pointer to its source, while the
    // collection tests its next pointer. There the only child must already have a next that is not
    // null, so the last link of a collection cannot end in null.
    std::string text;
    if constexpr (std::is_same_v<Container, Bot2<3>>)
        text = AssertionText("s && b && !(b -> source)", "SingleAggregationExp", 191);
    else if constexpr (std::is_same_v<Container, Bot<3>>)
        text = AssertionText("s && b && !(b -> source)", "DoubleAggregationExp", 176);
    else
        text = AssertionText("s && b && !(b -> next)", "SingleCollectionExp", 159);
    EXPECT_DEATH(K::Link(this->parent, a), text);
    // The check looks at the child alone, so another parent gives the same text as its own. Moving
    // a child takes an unlink first.
    EXPECT_DEATH(K::Link(other, a), text);
}

TYPED_TEST(RelationTableTest, UndoTakesBackTheLinksOfTheStepAndRedoRepeatsThem) {
    using K = TypeParam;
    using List = typename TestFixture::List;
    auto [a, b, c, d, e] = this->abcde;
    // Linked before the step begins, so a and b are the state to which Undo has to return.
    this->LinkAll({a, b});
    // Recording has to be on before the step begins, as Undo can take back nothing but recorded
    // changes.
    MemoryManager::ResumeRecording();
    MemoryManager::Instance()->BeginEdit();
    K::Link(this->parent, c);
    // Puts an unlink into the same step as the link where the relation has one, so that one Undo
    // must reverse two changes to the same list.
    if constexpr (K::kUnlink) K::Unlink(this->parent, a);
    MemoryManager::Instance()->EndEdit();
    // From a b, linking c and unlinking a leaves b c. Where nothing can be unlinked, a stays and
    // the result is a b c.
    const List changed = K::kUnlink ? List{b, c} : List{a, b, c};

    MemoryManager::Instance()->Undo();
    // One call takes back both changes and puts a at the front again, not at the end as a new link
    // would.
    EXPECT_EQ(this->Children(this->parent), (List{a, b}));
    if constexpr (K::kParent) {
        // The child's way back to its parent is part of the undone change; restoring just the
        // parent's list would leave c pointing to a parent that no longer holds it.
        EXPECT_EQ(K::Parent(c), nullptr);
    }
    MemoryManager::Instance()->Redo();
    // Redo must give the state after the whole step, with the order of the children included.
    EXPECT_EQ(this->Children(this->parent), changed);
    if constexpr (K::kParent) {
        EXPECT_EQ(K::Parent(c), this->parent);
    }
}

} // namespace
