// Every plain relation cursor of the score walks the children of its own
// relation, with the store cursor of that relation's container.
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/relations/RelationObjects.h"

#include <type_traits>

namespace {

// A typed test takes a single type parameter, so the cursor and the relation it is expected to
// walk travel together as one type.
template <class CursorT, class Rel> struct Walked {
    using Cursor = CursorT;
    using Relation = Rel;
};

// clang-format off
using Cursors = ::testing::Types<
    Walked<DocumentDocStaffIterator, DocumentDocStaffRel>, Walked<DocumentPreferencesIterator, DocumentPreferencesRel>,
    Walked<DocumentFontIterator, DocumentFontRel>, Walked<DocumentFontSymbolIterator, DocumentFontSymbolRel>,
    Walked<PagePageTextIterator, PagePageTextRel>, Walked<SystemMultiStaffIterator, SystemStaffRel>,
    Walked<SystemConnectionIterator, ConnSystemRel>, Walked<ConnectionConnStaffIterator, ConnConnStaffRel>,
    Walked<StaffConnStaffIterator, StaffConnStaffRel>, Walked<AllMultiStaffIterator, AllMultiStaffRel>,
    Walked<AllStaffMarkTextIterator, AllStaffMarkTextRel>, Walked<StaffCustomStaffBotIterator, StaffCustomStaffBotRel>,
    Walked<DocStaffStaffIterator, DocStaffStaffRel>, Walked<MeasureTimeElementIterator, MeasureTimeElementRel>,
    Walked<MarkUpSoundEventIterator, MarkUpSoundEventRel>, Walked<GenericNoteSoundEventIterator, GenericNoteSoundEventRel>,
    Walked<BeamSymbolAttributeIterator, BeamSymbolAttributeRel>, Walked<BeamBeamMarkerIterator, BeamBeamMarkerRel>,
    Walked<MeasureStaffTextMarkTextIterator, MeasureStaffTextMarkTextRel>, Walked<TieValueMarkValueIterator, TieValueMarkValueRel>,
    Walked<SlurMarkSlurIterator, SlurMarkSlurRel>, Walked<HairpinMarkHairpinIterator, HairpinMarkHairpinRel>,
    Walked<OttavaMarkOttavaIterator, OttavaMarkOttavaRel>, Walked<PedaleMarkPedaleIterator, PedaleMarkPedaleRel>,
    Walked<TrilloMarkTrilloIterator, TrilloMarkTrilloRel>, Walked<EndingsMarkEndingsIterator, EndingsMarkEndingsRel>,
    Walked<IrregularMarkIrregIterator, MarkIrregIrregRel>>;
// clang-format on

template <class K> class RelationCursorsTest : public StoreFixture {};
TYPED_TEST_SUITE(RelationCursorsTest, Cursors);

// Links three children under one parent, then drives a single cursor past the last child and back
// past the first, so both ends and the turn between them are covered for each pair.
TYPED_TEST(RelationCursorsTest, WalksTheChildrenOfItsRelationBothWays) {
    using Cursor = typename TypeParam::Cursor;
    using Rel = typename TypeParam::Relation;
    using P = typename Cursor::Parent;
    using C = typename Cursor::Child;
    // Checked while compiling: a relation whose walk picks another cursor than the one it declares
    // stops the build, not just this test.
    static_assert(std::is_same_v<CursorOf<RelationWalk<Rel>>, typename Rel::Cursor>);
    P* parent = New<P>();
    C* children[3];
    for (C*& child : children) {
        child = New<C>();
        // The condition depends on the template's types, so a relation without a matching Link
        // selects the other branch instead of failing to compile.
        if constexpr (requires { Rel::Link(parent, child); })
            Rel::Link(parent, child);
        else // the time elements come in by the measure's ordered insertions
            SingleAggregation<3>::AddLast(Rel::Owner::PartOf(parent), Rel::Member::PartOf(child));
    }
    // The children were linked in array order, so a, b, c is also the order expected of the ring.
    auto [a, b, c] = children;
    Cursor cursor;
    cursor.SetParent(parent);
    // Braced initialisers are evaluated left to right, which keeps the four steps in order; the
    // fourth has to yield null.
    const std::vector<C*> forward{cursor.Next(0), cursor.Next(0), cursor.Next(0), cursor.Next(0)};
    EXPECT_EQ(forward, (std::vector<C*>{a, b, c, nullptr}));
    // There is no new SetParent here: after the null that ended the forward walk, Previous has to
    // begin again at the last child, c.
    const std::vector<C*> backward{cursor.Previous(0), cursor.Previous(0), cursor.Previous(0),
                                   cursor.Previous(0)};
    EXPECT_EQ(backward, (std::vector<C*>{c, b, a, nullptr}));
    // Constructing on the parent has to leave the cursor where SetParent does, before the first
    // child.
    Cursor fromParent(parent);
    EXPECT_EQ(fromParent.Next(0), a);
}

} // namespace
