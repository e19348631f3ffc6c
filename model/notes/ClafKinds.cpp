/*
 * Looks up clef properties in one constant table and maps palette names to kinds through a second.
 * The kind lookups share RowInClafKinds, so a number out of range reads the treble row and not
 * memory past the table.
 */
#include "model/notes/ClafKinds.h"

#include <cstring>

namespace {
struct KindRowInClafKinds {
    const char* glyph;
    int32_t y;
    int32_t stepOffset;
};

// Indexed by kind - 1.
constexpr KindRowInClafKinds kKinds[] = {
    {"ChiaveSol", -100, 1},       {"ChiaveFa", -300, -11},    {"ChiaveSolSu", -100, 8},
    {"ChiaveSolGiu", -100, -6},   {"ChiaveFaGiu", -300, -18}, {"ChiaveDoBar", -400, -9},
    {"ChiaveDoTen", -300, -7},    {"ChiaveDoCont", -200, -5}, {"ChiaveDoMezzSop", -100, -3},
    {"ChiaveDoSop", 0, -1},       {"ChiaveScatola", -200, 1}, {"ChiaveLinee", -300, 1},
    {"ChiaveRastrello", -300, 1},
};
// A new kind needs both a row above and a higher kLast, because Sound passes values up to kLast on
// as indexes.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == ClafKinds::kLast);

struct PaletteRow {
    const char* name;
    uint8_t kind;
};

constexpr PaletteRow kPalette[] = {
    {"_ChiaveSol_", 1},     {"_ChiaveFa_", 2},         {"_ChiaveSolSu_", 3},  {"_ChiaveSolGiu_", 4},
    {"_ChiaveFaGiu_", 5},   {"_ChiaveDoBar_", 6},      {"_ChiaveDoTen_", 7},  {"_ChiaveDoCont_", 8},
    {"_ChiaveDoCont1_", 8}, {"_ChiaveDoMezzSop_", 9},  {"_ChiaveDoSop_", 10}, {"_ChiaveScatola_", 11},
    {"_ChiaveLinee_", 12},  {"_ChiaveRastrello_", 13},
};

const KindRowInClafKinds& RowInClafKinds(int kind) {
    return kKinds[ClafKinds::Sound(kind) - 1];
}
} // namespace

const char* ClafKinds::GlyphName(int kind) {
    return RowInClafKinds(kind).glyph;
}

int32_t ClafKinds::Y(int kind) {
    return RowInClafKinds(kind).y;
}

int32_t ClafKinds::StepOffset(int kind) {
    return RowInClafKinds(kind).stepOffset;
}

// The match is exact, underscores included. The 0 for a null or unknown name is not a valid kind,
// and Sound would turn it into the treble clef, so test for it first.
uint8_t ClafKinds::KindOfPaletteName(const char* name) {
    if (!name) return 0;
    for (const PaletteRow& row : kPalette)
        if (std::strcmp(row.name, name) == 0) return row.kind;
    return 0;
}
