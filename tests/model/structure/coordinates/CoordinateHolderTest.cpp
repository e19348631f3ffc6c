/*
 * Tests the four holders that wrap one pointer for a tie value, a tuplet, endings or a coda. Their
 * layout is checked at compile time; the tests then check that what goes in through constructor or
 * setter comes out through getter and conversion alike.
 */
#include "model/structure/coordinates/CoordinateFakes.h"

#include "model/structure/coordinates/CodaCrd.h"
#include "model/structure/coordinates/EndingsCrd.h"

using namespace crdtest;

// The single-pointer holders: no base, no virtual operation, one pointer.
template <class H>
constexpr bool kHolder =
    !std::is_polymorphic_v<H> && !std::is_base_of_v<ZunaCrd, H> && sizeof(H) == sizeof(void*);
static_assert(kHolder<TieValueCrd> && kHolder<IrregularCrd> && kHolder<EndingsCrd> && kHolder<CodaCrd>);

TEST(CoordinateHolderTest, TieHolderReadsCopiesAndSets) {
    TieValueCrd tie(Fake<TieValue>(kTieValue));
    EXPECT_EQ(tie.GetTieValue(), Fake<TieValue>(kTieValue));
    const TieValueCrd copy(tie);
    EXPECT_EQ(static_cast<TieValue*>(copy), Fake<TieValue>(kTieValue));
    // Clearing the original while the copy lives on shows that the two don't share their pointer;
    // the assignment below then restores it from the copy.
    EXPECT_EQ(tie.SetTieValue(nullptr), nullptr);
    EXPECT_EQ(static_cast<TieValue*>(tie), nullptr);
    tie = copy;
    EXPECT_EQ(tie.GetTieValue(), Fake<TieValue>(kTieValue));
}

TEST(CoordinateHolderTest, TupletHolderIsMadeFromItsTuplet) {
    const IrregularCrd tuplet(Fake<Irregular>(kIrregular));
    const IrregularCrd copy(tuplet);
    EXPECT_EQ(copy.GetIrregular(), Fake<Irregular>(kIrregular));
    EXPECT_EQ(static_cast<Irregular*>(copy), Fake<Irregular>(kIrregular));
    EXPECT_EQ(static_cast<Irregular*>(IrregularCrd(nullptr)), nullptr);
}

TEST(CoordinateHolderTest, EndingsAndCodaHoldersSetAndRead) {
    EndingsCrd endings(nullptr);
    Endings* ending = reinterpret_cast<Endings*>(Arena(0));
    EXPECT_EQ(endings.SetEndings(ending), ending);
    EXPECT_EQ(endings.GetEndings(), ending);
    EXPECT_EQ(static_cast<Endings*>(EndingsCrd(ending)), ending);

    CodaCrd holder;
    EXPECT_EQ(holder.coda, nullptr);
    Coda* coda = reinterpret_cast<Coda*>(Arena(1));
    EXPECT_EQ(holder.SetCoda(coda), coda);
    EXPECT_EQ(holder.coda, coda);
    EXPECT_EQ(holder.GetCoda(), coda);
    EXPECT_EQ(static_cast<Coda*>(holder), coda);
}
