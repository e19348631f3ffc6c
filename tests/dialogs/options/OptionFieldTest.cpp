// The reading of an option dialog's numeric field: a whole number within the
// field's bounds is taken, anything else is refused, also numbers that would
// overflow or wrap when narrowed.
#include "dialogs/options/OptionField.h"

#include <gtest/gtest.h>

namespace {

const OptionField kFrequency{1013, "un numéro à chaque", 1, 999, 1};
const OptionField kDistance{1013, "Distance de la portée - - - -", 0, 5000, 300};

TEST(OptionField, TakesWholeNumbersWithinTheBoundsOnly) {
    struct Case {
        const OptionField& field;
        const char* text;
        bool taken;
        int32_t value;
    };
    const Case cases[] = {
        {kFrequency, "1", true, 1},
        {kFrequency, " 999 ", true, 999},
        {kFrequency, "0", false, 0},
        {kFrequency, "", false, 0},
        {kFrequency, "1000", false, 0},
        {kFrequency, "65536", false, 0},
        {kFrequency, "99999999999999999999", false, 0},
        {kFrequency, "-1", false, 0},
        {kFrequency, "12a", false, 0},
        {kDistance, "", false, 0}, // empty is no number, whatever the bounds
        {kDistance, "5000", true, 5000},
        {kDistance, "-5", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -77;
        EXPECT_EQ(c.field.Parse(QString::fromUtf8(c.text), value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : -77) << c.text;
    }
}

TEST(OptionField, TheRefusalNamesTheFieldAndItsBounds) {
    EXPECT_EQ(kDistance.RangeMessage(),
              QString::fromUtf8("« Distance de la portée » : entrez un nombre entier entre 0 et 5000."));
    EXPECT_EQ(kFrequency.RangeMessage(),
              QString::fromUtf8("« un numéro à chaque » : entrez un nombre entier entre 1 et 999."));
}

} // namespace
