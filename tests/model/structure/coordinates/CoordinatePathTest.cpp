#include "model/structure/coordinates/CoordinateFakes.h"
#include "support/KeptTypes.h"

using namespace crdtest;

// Every coordinate class with levels, built from one path: what it holds, its
// copies and its assignments.
template <class C> class CoordinatePathTest : public ::testing::Test {};

using PathClasses =
    ::testing::Types<DocCrd, PageCrd, SystemCrd, MeasureCrd, MeasureSymbolCrd, ChordSymbolCrd, StemCrd,
                     MarkEndingsCrd, DocStaffCrd, StaffCrd, MeasureStaffCrd, ConnectionCrd, ConnStaffCrd,
                     VoiceCrd, VoiceSymbolCrd, VoiceSymbolAttributeCrd, MarkIrregCrd, PauseCrd, ChordCrd,
                     GenericNoteCrd, NoteAttributeCrd, MarkValueCrd, StaffMeasureSymbolCrd, ClafCrd,
                     StaticClafCrd, MovingClafCrd, TimeSignatureCrd, ClafSignatureCrd>;
TYPED_TEST_SUITE(CoordinatePathTest, PathClasses);

TYPED_TEST(CoordinatePathTest, HoldsEveryLevelOfItsPath) {
    EXPECT_TRUE(SamePath(Read(Build<TypeParam>(Objects(true))), Expected<TypeParam>()));
}

TYPED_TEST(CoordinatePathTest, BuiltFromNullsIsEmpty) {
    EXPECT_TRUE(SamePath(Read(Build<TypeParam>(Objects(false))), Path{}));
}

TYPED_TEST(CoordinatePathTest, CopiesAndAssignmentsKeepEveryLevel) {
    const TypeParam full = Build<TypeParam>(Objects(true));
    const TypeParam copy(full);
    EXPECT_TRUE(SamePath(Read(copy), Expected<TypeParam>()));

    TypeParam target = Build<TypeParam>(Objects(true, 1));
    const TypeParam yielded = (target = full);
    EXPECT_TRUE(SamePath(Read(target), Expected<TypeParam>()));
    EXPECT_TRUE(SamePath(Read(yielded), Expected<TypeParam>()));

    TypeParam cleared = Build<TypeParam>(Objects(true));
    cleared = Build<TypeParam>(Objects(false));
    EXPECT_TRUE(SamePath(Read(cleared), Path{}));
}

// Coordinates are kept and destroyed through the root of the family.
static_assert(std::has_virtual_destructor_v<ZunaCrd>);

// A page or a document staff without its document stops every coordinate that
// has one: when it is built from a path, and when a coordinate filled through
// its setters is copied (a copy builds its parts with their path constructors).
template <class C>
struct HasPageOrDocStaff
    : std::bool_constant<std::is_base_of_v<PageCrd, C> || std::is_base_of_v<DocStaffCrd, C>> {};
template <class C> class CoordinatePathDeathTest : public ::testing::Test {};
using DocumentBelowClasses = KeptTypes<HasPageOrDocStaff, PathClasses>;
TYPED_TEST_SUITE(CoordinatePathDeathTest, DocumentBelowClasses);

TYPED_TEST(CoordinatePathDeathTest, PageOrDocumentStaffWithoutDocumentStops) {
    using C = TypeParam;
    Objects objects(true);
    objects.document = nullptr;
    const char* text = std::is_base_of_v<PageCrd, C> ? "document, file PageCrd, line 6"
                                                     : "document, file DocStaffCrd, line 6";
    EXPECT_DEATH(
        {
            const C built = Build<C>(objects);
            const C copy(built);
            (void)copy;
        },
        text);
}
