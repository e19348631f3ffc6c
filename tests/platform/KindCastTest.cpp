#include "platform/KindCast.h"

#include <gtest/gtest.h>

namespace {
struct KindCastBase {
    virtual ~KindCastBase() = default;
};
struct KindCastPlain : KindCastBase {};
struct KindCastDerived : KindCastPlain {};
struct KindCastOther : KindCastBase {};
} // namespace

// The exact kind, a kind derived from it, another kind and no object at all:
// each answers as a dynamic_cast would.
TEST(KindCastTest, AnswersAsACastForEveryKindOfObject) {
    KindCastPlain plain;
    KindCastDerived derived;
    KindCastOther other;
    struct Case {
        KindCastBase* object;
        KindCastPlain* expected;
    };
    const Case cases[] = {{&plain, &plain}, {&derived, &derived}, {&other, nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(KindCast<KindCastPlain>(c.object), c.expected);
        EXPECT_EQ(KindCast<KindCastPlain>(c.object), dynamic_cast<KindCastPlain*>(c.object));
    }
}

// The same for the cast that first sets aside the kinds that are no Kind: for
// an object of one of them, of the kind itself, of a kind derived from it, of
// a kind that none of them names, and for no object at all.
TEST(KindCastTest, TheCastUnlessOtherKindsAnswersAsACast) {
    KindCastPlain plain;
    KindCastDerived derived;
    KindCastOther other;
    KindCastBase base;
    KindCastBase* const objects[] = {&plain, &derived, &other, &base, nullptr};
    for (KindCastBase* object : objects) {
        EXPECT_EQ((KindCastUnless<KindCastPlain, KindCastOther>(object)),
                  dynamic_cast<KindCastPlain*>(object));
        EXPECT_EQ((KindCastUnless<KindCastDerived, KindCastOther, KindCastBase>(object)),
                  dynamic_cast<KindCastDerived*>(object));
    }
}
