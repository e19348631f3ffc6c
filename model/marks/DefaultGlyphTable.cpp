/*
 * Holds the fixed glyph rows in one constexpr table and turns a row into a drawable symbol. A
 * caller looks a row up by name and group with FindFixedGlyph, then passes it to BuildFixedGlyph,
 * which makes a SimpleFont, or a CompositeSymbol with one SimpleFont per member. One and Many only
 * shape the rows while the table is compiled, so nothing has to be set up before the first lookup.
 * The rows are constant, and both lookup functions hand out pointers straight into the table.
 */
#include "model/marks/DefaultGlyphTable.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Short names for the two faces. The face is part of a glyph's identity: code 85 in Main is the
// row brevesup, while code 85 in Second is lungasup, so a wrong face still compiles but takes the
// code from the other font.
constexpr GlyphFace BInDefaultGlyphTable = GlyphFace::Main;
constexpr GlyphFace VInDefaultGlyphTable = GlyphFace::Second;
// The group is part of the lookup key. Moving a row from Early to Late makes FindFixedGlyph miss
// it for a caller that asks for Early, though the name is unchanged.
constexpr GlyphGroup Early = GlyphGroup::Early;
constexpr GlyphGroup Late = GlyphGroup::Late;

// One member of a Many row: a GlyphMember without its size, which Many fills in. The rows give the
// fields by position, so {56, BInDefaultGlyphTable, 0, -550} means glyph 56 at x 0, y -550.
// Swapping x and y would still compile, while a glyph code above 255 would not, because braces
// reject narrowing constants.
struct Placed {
    uint8_t glyph;
    GlyphFace face;
    int16_t x;
    int16_t y;
};

// Builds the row of a single glyph: composite is false and count is 1, so BuildFixedGlyph reads
// members[0] alone. The offsets come last, x before y, and default to 0; a row that needs only y
// must still spell out x. PausaMeta passes 0, 50 and shares glyph 183 and size 400 with
// PausaIntero, which passes no offsets, so the two differ only by 50 in y.
constexpr FixedGlyph One(GlyphGroup group, const char* name, uint8_t glyph, GlyphFace face, int16_t size,
                         int16_t x = 0, int16_t y = 0) {
    // A grace row is a row of its own, not a scaled copy: Croce has size 385 and y 50, GraceCroce
    // 285 and 40. Changing one leaves the other as it was, so look at both.
    return FixedGlyph{name, group, false, 1, {{glyph, face, size, x, y}}};
}

// A composite whose members all take the row's size.
constexpr FixedGlyph Many(GlyphGroup group, const char* name, int16_t size,
                          std::initializer_list<Placed> members) {
    // Starts with no members and lets the loop count them, so the count agrees with the list. A
    // row with mixed sizes has to be written as a full FixedGlyph, as MordenteDoppioInf is, with
    // glyph 181 at size 400 and glyph 91 at size 100. There the count, 2, is written by hand and
    // must match the list.
    FixedGlyph entry{name, group, true, 0, {}};
    // The list order becomes the member order. For ChiaveSolSu count goes from 0 to 2, leaving
    // glyph 38 at y 100 in members[0] and glyph 56 at y -550 in members[1]. Four is the limit,
    // which the 128 flags reach; a fifth member would index past the array, and that stops the
    // compile because the table is constexpr.
    for (const Placed& m : members)
        entry.members[entry.count++] = GlyphMember{m.glyph, m.face, size, m.x, m.y};
    // An unused slot stays zeroed and reads as glyph 0 in the Main face, so readers must stop at
    // count instead of looking for an empty slot.
    return entry;
}

// clang-format off
constexpr FixedGlyph kGlyphs[] = {
    // Clefs.
    One(Early, "ChiaveSol", 38, BInDefaultGlyphTable, 400, 0, 100),
    Many(Early, "ChiaveSolSu", 400, {{38, BInDefaultGlyphTable, 0, 100}, {56, BInDefaultGlyphTable, 0, -550}}),
    Many(Early, "ChiaveSolGiu", 400, {{38, BInDefaultGlyphTable, 0, 100}, {56, BInDefaultGlyphTable, 0, 350}}),
    One(Early, "ChiaveFa", 63, BInDefaultGlyphTable, 400, 0, 300),
    Many(Early, "ChiaveFaGiu", 400, {{63, BInDefaultGlyphTable, 0, 300}, {56, BInDefaultGlyphTable, 0, 300}}),
    One(Early, "ChiaveDoCont", 66, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveDoBar", 66, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveDoTen", 66, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveDoSop", 66, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveDoMezzSop", 66, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveScatola", 214, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveLinee", 47, BInDefaultGlyphTable, 400, 0, 200),
    One(Early, "ChiaveRastrello", 47, BInDefaultGlyphTable, 400, 0, 200),

    // Note heads and their grace sizes.
    One(Early, "DoppioIntero", 87, BInDefaultGlyphTable, 385),
    One(Early, "GraceDoppioIntero", 87, BInDefaultGlyphTable, 285),
    One(Early, "Intero", 119, BInDefaultGlyphTable, 385),
    One(Early, "GraceIntero", 119, BInDefaultGlyphTable, 285),
    One(Early, "Meta", 250, BInDefaultGlyphTable, 385),
    One(Early, "GraceMeta", 250, BInDefaultGlyphTable, 285),
    One(Early, "Quarto", 207, BInDefaultGlyphTable, 385),
    One(Early, "GraceQuarto", 207, BInDefaultGlyphTable, 285),
    One(Early, "Croce", 192, BInDefaultGlyphTable, 385, 0, 50),
    One(Early, "GraceCroce", 192, BInDefaultGlyphTable, 285, 0, 40),
    One(Early, "Linea", 140, BInDefaultGlyphTable, 385, 0, 220),
    One(Early, "GraceLinea", 140, BInDefaultGlyphTable, 285, 0, 170),
    One(Early, "LosangaVuota", 225, BInDefaultGlyphTable, 385),
    One(Early, "GraceLosangaVuota", 225, BInDefaultGlyphTable, 285),
    One(Early, "LosangaPiena", 226, BInDefaultGlyphTable, 385),
    One(Early, "GraceLosangaPiena", 226, BInDefaultGlyphTable, 285),

    // Flags: extra hooks stacked towards the stem end's far side.
    One(Early, "8\xA1" "down", 74, BInDefaultGlyphTable, 385, 0, -330),
    One(Early, "16\xA1" "down", 75, BInDefaultGlyphTable, 385, 0, -330),
    Many(Early, "32\xA1" "down", 385, {{240, BInDefaultGlyphTable, 0, -10}, {75, BInDefaultGlyphTable, 0, -360}}),
    Many(Early, "64\xA1" "down", 385, {{240, BInDefaultGlyphTable, 0, -10}, {240, BInDefaultGlyphTable, 0, -80}, {75, BInDefaultGlyphTable, 0, -420}}),
    Many(Early, "128\xA1" "down", 385, {{240, BInDefaultGlyphTable, 0, -10}, {240, BInDefaultGlyphTable, 0, -80}, {240, BInDefaultGlyphTable, 0, -150}, {75, BInDefaultGlyphTable, 0, -490}}),
    One(Early, "8\xA1up", 106, BInDefaultGlyphTable, 385, 0, 330),
    One(Early, "16\xA1up", 107, BInDefaultGlyphTable, 385, 0, 330),
    Many(Early, "32\xA1up", 385, {{251, BInDefaultGlyphTable, 0, 10}, {107, BInDefaultGlyphTable, 0, 340}}),
    Many(Early, "64\xA1up", 385, {{251, BInDefaultGlyphTable, 0, 10}, {251, BInDefaultGlyphTable, 0, 80}, {107, BInDefaultGlyphTable, 0, 410}}),
    Many(Early, "128\xA1up", 385, {{251, BInDefaultGlyphTable, 0, 10}, {251, BInDefaultGlyphTable, 0, 80}, {251, BInDefaultGlyphTable, 0, 150}, {107, BInDefaultGlyphTable, 0, 480}}),
    One(Early, "Grace8\xA1" "down", 74, BInDefaultGlyphTable, 285, 0, -230),
    One(Early, "Grace16\xA1" "down", 75, BInDefaultGlyphTable, 285, 0, -230),
    Many(Early, "Grace32\xA1" "down", 285, {{240, BInDefaultGlyphTable, 0, -10}, {75, BInDefaultGlyphTable, 0, -260}}),
    Many(Early, "Grace64\xA1" "down", 285, {{240, BInDefaultGlyphTable, 0, -10}, {240, BInDefaultGlyphTable, 0, -80}, {75, BInDefaultGlyphTable, 0, -320}}),
    Many(Early, "Grace128\xA1" "down", 285, {{240, BInDefaultGlyphTable, 0, -10}, {240, BInDefaultGlyphTable, 0, -80}, {240, BInDefaultGlyphTable, 0, -150}, {75, BInDefaultGlyphTable, 0, -390}}),
    One(Early, "Grace8\xA1up", 106, BInDefaultGlyphTable, 285, 0, 230),
    One(Early, "Grace16\xA1up", 107, BInDefaultGlyphTable, 285, 0, 230),
    Many(Early, "Grace32\xA1up", 285, {{251, BInDefaultGlyphTable, 0, 10}, {107, BInDefaultGlyphTable, 0, 240}}),
    Many(Early, "Grace64\xA1up", 285, {{251, BInDefaultGlyphTable, 0, 10}, {251, BInDefaultGlyphTable, 0, 80}, {107, BInDefaultGlyphTable, 0, 310}}),
    Many(Early, "Grace128\xA1up", 285, {{251, BInDefaultGlyphTable, 0, 10}, {251, BInDefaultGlyphTable, 0, 80}, {251, BInDefaultGlyphTable, 0, 150}, {107, BInDefaultGlyphTable, 0, 380}}),

    // Rests.
    One(Early, "PausaDoppioIntero", 227, BInDefaultGlyphTable, 400),
    One(Early, "PausaIntero", 183, BInDefaultGlyphTable, 400),
    One(Early, "PausaMeta", 183, BInDefaultGlyphTable, 400, 0, 50),
    One(Early, "Pausa4", 206, BInDefaultGlyphTable, 400, 0, 20),
    One(Early, "Pausa8", 228, BInDefaultGlyphTable, 400, 0, -40),
    One(Early, "Pausa16", 197, BInDefaultGlyphTable, 400, 0, 60),
    One(Early, "Pausa32", 168, BInDefaultGlyphTable, 400, 0, 60),
    One(Early, "Pausa64", 244, BInDefaultGlyphTable, 400, 0, 160),
    One(Early, "Pausa128", 229, BInDefaultGlyphTable, 400, 0, 250),

    // The dot and the staff braces.
    One(Late, "Punto", 46, BInDefaultGlyphTable, 400),
    Many(Late, "Brace", 100, {{167, BInDefaultGlyphTable, 0, -300}, {234, BInDefaultGlyphTable, 0, -100}}),
    Many(Late, "Bracket", 100, {{194, BInDefaultGlyphTable, 0, -400}, {76, BInDefaultGlyphTable, 0, 0}}),

    // Ornaments and tremolos.
    One(Late, "MordenteSup", 109, BInDefaultGlyphTable, 400),
    One(Late, "graceMordenteSup", 109, BInDefaultGlyphTable, 300),
    One(Late, "MordenteInf", 77, BInDefaultGlyphTable, 400),
    One(Late, "graceMordenteInf", 77, BInDefaultGlyphTable, 300),
    One(Late, "MordenteDoppioSup", 181, BInDefaultGlyphTable, 400),
    One(Late, "graceMordenteDoppioSup", 181, BInDefaultGlyphTable, 300),
    FixedGlyph{"MordenteDoppioInf", Late, true, 2, {{181, BInDefaultGlyphTable, 400, 0, 0}, {91, BInDefaultGlyphTable, 100, 200, 0}}},
    Many(Late, "graceMordenteDoppioInf", 300, {{181, BInDefaultGlyphTable, 0, 0}, {77, BInDefaultGlyphTable, 350, 0}}),
    One(Late, "gruppettoSup", 84, BInDefaultGlyphTable, 400),
    One(Late, "gracegruppettoSup", 84, BInDefaultGlyphTable, 300),
    One(Late, "gruppettoInf", 86, BInDefaultGlyphTable, 400),
    One(Late, "gracegruppettoInf", 86, BInDefaultGlyphTable, 300),
    One(Late, "TremoloUno", 230, BInDefaultGlyphTable, 400),
    One(Late, "TremoloDue", 231, BInDefaultGlyphTable, 400),
    One(Late, "TremoloTre", 190, BInDefaultGlyphTable, 400),
    One(Late, "TremoloQuattro", 191, BInDefaultGlyphTable, 400),
    One(Late, "tilde", 126, BInDefaultGlyphTable, 400),
    One(Late, "gracetilde", 126, BInDefaultGlyphTable, 300),

    // Note attributes.
    One(Late, "arcoGiu", 179, BInDefaultGlyphTable, 400),
    One(Late, "gracearcoGiu", 179, BInDefaultGlyphTable, 300),
    One(Late, "arcoSu", 178, BInDefaultGlyphTable, 400),
    One(Late, "gracearcoSu", 178, BInDefaultGlyphTable, 300),
    One(Late, "suonoAperto", 111, BInDefaultGlyphTable, 400),
    One(Late, "gracesuonoAperto", 111, BInDefaultGlyphTable, 300),
    One(Late, "suonoChiuso", 43, BInDefaultGlyphTable, 400),
    One(Late, "gracesuonoChiuso", 43, BInDefaultGlyphTable, 300),
    One(Late, "armonico", 79, BInDefaultGlyphTable, 400),
    One(Late, "gracearmonico", 79, BInDefaultGlyphTable, 300),
    One(Late, "circonflesso", 94, BInDefaultGlyphTable, 400),
    One(Late, "gracecirconflesso", 94, BInDefaultGlyphTable, 300),
    One(Late, "respiro", 44, BInDefaultGlyphTable, 400),
    One(Late, "gracerespiro", 44, BInDefaultGlyphTable, 300),
    One(Late, "pizzicato", 182, VInDefaultGlyphTable, 400),
    One(Late, "gracepizzicato", 182, VInDefaultGlyphTable, 300),
    One(Late, "bartokSup", 249, BInDefaultGlyphTable, 400),
    One(Late, "gracebartokSup", 249, BInDefaultGlyphTable, 300),
    One(Late, "bartokInf", 254, BInDefaultGlyphTable, 400),
    One(Late, "gracebartokInf", 254, BInDefaultGlyphTable, 300),
    One(Late, "accento", 62, BInDefaultGlyphTable, 400),
    One(Late, "graceaccento", 62, BInDefaultGlyphTable, 300),
    Many(Late, "doppioaccento", 400, {{62, BInDefaultGlyphTable, 0, 0}, {62, BInDefaultGlyphTable, 100, 0}}),
    Many(Late, "gracedoppioaccento", 300, {{62, BInDefaultGlyphTable, 0, 0}, {62, BInDefaultGlyphTable, 100, 0}}),
    One(Late, "portato", 45, BInDefaultGlyphTable, 400),
    One(Late, "graceportato", 45, BInDefaultGlyphTable, 300),
    One(Late, "staccato", 46, BInDefaultGlyphTable, 400),
    One(Late, "gracestaccato", 46, BInDefaultGlyphTable, 300),
    One(Late, "scampanatosu", 94, BInDefaultGlyphTable, 400),
    One(Late, "gracescampanatosu", 94, BInDefaultGlyphTable, 300),
    One(Late, "scampanatogiu", 118, BInDefaultGlyphTable, 400),
    One(Late, "gracescampanatogiu", 118, BInDefaultGlyphTable, 300),
    One(Late, "scampanatopiccolosu", 94, BInDefaultGlyphTable, 300),
    One(Late, "gracescampanatopiccolosu", 94, BInDefaultGlyphTable, 200),
    One(Late, "scampanatopiccologiu", 118, BInDefaultGlyphTable, 300),
    One(Late, "gracescampanatopiccologiu", 118, BInDefaultGlyphTable, 200),
    Many(Late, "accentoportato", 400, {{62, BInDefaultGlyphTable, 0, -50}, {45, BInDefaultGlyphTable, 0, 0}}),
    Many(Late, "graceaccentoportato", 300, {{62, BInDefaultGlyphTable, 0, -50}, {45, BInDefaultGlyphTable, 0, 0}}),
    Many(Late, "portatoaccentato", 400, {{62, BInDefaultGlyphTable, 0, 0}, {45, BInDefaultGlyphTable, 0, -150}}),
    Many(Late, "graceportatoaccentato", 300, {{62, BInDefaultGlyphTable, 0, 0}, {45, BInDefaultGlyphTable, 0, -150}}),
    Many(Late, "accentostaccato", 400, {{62, BInDefaultGlyphTable, 0, -50}, {46, BInDefaultGlyphTable, 50, 0}}),
    Many(Late, "graceaccentostaccato", 300, {{62, BInDefaultGlyphTable, 0, -50}, {46, BInDefaultGlyphTable, 50, 0}}),
    Many(Late, "staccatoaccentato", 400, {{62, BInDefaultGlyphTable, 0, 0}, {46, BInDefaultGlyphTable, 50, -150}}),
    Many(Late, "gracestaccatoaccentato", 300, {{62, BInDefaultGlyphTable, 0, 0}, {46, BInDefaultGlyphTable, 50, -150}}),
    Many(Late, "portatostaccato", 400, {{45, BInDefaultGlyphTable, 0, -50}, {46, BInDefaultGlyphTable, 50, 0}}),
    Many(Late, "graceportatostaccato", 300, {{45, BInDefaultGlyphTable, 0, -50}, {46, BInDefaultGlyphTable, 50, 0}}),
    Many(Late, "staccatoportato", 400, {{45, BInDefaultGlyphTable, 0, 0}, {46, BInDefaultGlyphTable, 50, -50}}),
    Many(Late, "gracestaccatoportato", 300, {{45, BInDefaultGlyphTable, 0, 0}, {46, BInDefaultGlyphTable, 50, -50}}),
    One(Late, "lungasup", 85, VInDefaultGlyphTable, 400),
    One(Late, "gracelungasup", 85, VInDefaultGlyphTable, 300),
    One(Late, "lungainf", 86, VInDefaultGlyphTable, 400),
    One(Late, "gracelungainf", 86, VInDefaultGlyphTable, 300),
    One(Late, "mediasup", 87, VInDefaultGlyphTable, 400),
    One(Late, "gracemediasup", 87, VInDefaultGlyphTable, 300),
    One(Late, "mediainf", 88, VInDefaultGlyphTable, 400),
    One(Late, "gracemediainf", 88, VInDefaultGlyphTable, 300),
    One(Late, "brevesup", 85, BInDefaultGlyphTable, 400),
    One(Late, "gracebrevesup", 85, BInDefaultGlyphTable, 300),
    One(Late, "breveinf", 117, BInDefaultGlyphTable, 400),
    One(Late, "gracebreveinf", 117, BInDefaultGlyphTable, 300),

    // Figures of fingerings.
    One(Late, "zero", 48, BInDefaultGlyphTable, 200),    One(Late, "gracezero", 48, BInDefaultGlyphTable, 100),
    One(Late, "uno", 49, BInDefaultGlyphTable, 200),     One(Late, "graceuno", 49, BInDefaultGlyphTable, 100),
    One(Late, "due", 50, BInDefaultGlyphTable, 200),     One(Late, "gracedue", 50, BInDefaultGlyphTable, 100),
    One(Late, "tre", 51, BInDefaultGlyphTable, 200),     One(Late, "gracetre", 51, BInDefaultGlyphTable, 100),
    One(Late, "quattro", 52, BInDefaultGlyphTable, 200), One(Late, "gracequattro", 52, BInDefaultGlyphTable, 100),
    One(Late, "cinque", 53, BInDefaultGlyphTable, 200),  One(Late, "gracecinque", 53, BInDefaultGlyphTable, 100),
    One(Late, "sei", 54, BInDefaultGlyphTable, 200),     One(Late, "gracesei", 54, BInDefaultGlyphTable, 100),
    One(Late, "sette", 55, BInDefaultGlyphTable, 200),   One(Late, "gracesette", 55, BInDefaultGlyphTable, 100),
    One(Late, "otto", 56, BInDefaultGlyphTable, 200),    One(Late, "graceotto", 56, BInDefaultGlyphTable, 100),
    One(Late, "nove", 57, BInDefaultGlyphTable, 200),    One(Late, "gracenove", 57, BInDefaultGlyphTable, 100),

    // Line and special symbols.
    One(Late, "_8vaSu_", 195, BInDefaultGlyphTable, 500),
    One(Late, "_8vaGiu_", 195, BInDefaultGlyphTable, 500),
    One(Late, "_15maSu_", 36, BInDefaultGlyphTable, 500),
    One(Late, "_15maGiu_", 36, BInDefaultGlyphTable, 500),
    One(Late, "_Trillo_", 96, BInDefaultGlyphTable, 450),
    One(Late, "_TrilloBracket_", 126, BInDefaultGlyphTable, 380),
    One(Late, "_Arpeggio_", 103, BInDefaultGlyphTable, 450),
    One(Late, "_Pedale_", 161, BInDefaultGlyphTable, 450),
    One(Late, "_FinePedale_", 42, BInDefaultGlyphTable, 450),
    One(Late, "_Ripetizione1_", 212, BInDefaultGlyphTable, 450),
    One(Late, "_Ripetizione2_", 237, BInDefaultGlyphTable, 450),
    One(Late, "_FreccaSu_", 104, VInDefaultGlyphTable, 450),
    One(Late, "_FrecciaGiu_", 108, VInDefaultGlyphTable, 450),
    One(Late, "_FrecciaDestra_", 106, VInDefaultGlyphTable, 450),
    One(Late, "_FrecciaSinistra_", 102, VInDefaultGlyphTable, 450),
    One(Late, "_SmorzaCorde_", 65, BInDefaultGlyphTable, 450),
    One(Late, "_Glissando_", 183, VInDefaultGlyphTable, 450),
    One(Late, "_Mazza1_", 38, VInDefaultGlyphTable, 600),
    One(Late, "_Mazza2_", 39, VInDefaultGlyphTable, 600),
    One(Late, "_Mazza3_", 40, VInDefaultGlyphTable, 600),
    One(Late, "_Mazza4_", 33, VInDefaultGlyphTable, 600),
    One(Late, "_NotaTrillo1_", 34, VInDefaultGlyphTable, 450),
    One(Late, "_NotaTrillo2_", 35, VInDefaultGlyphTable, 450),
    One(Late, "_NotaTrillo3_", 36, VInDefaultGlyphTable, 450),
    One(Late, "_SimboloCoda_", 64, BInDefaultGlyphTable, 450),
};
// clang-format on

} // namespace

// Gives the font name that SimpleFont is built with. A value other than Second yields the Main
// name, so a further enumerator would silently use the main font until it gets a case here.
const char* GlyphFaceName(GlyphFace face) {
    return face == GlyphFace::Second ? "Varentolo" : "Brunatelo";
}

// Scans the table from the top and returns the first row whose group and name both match; a later
// duplicate would not be reached. The result points into the table, so it stays valid for the
// whole run and must not be freed. Null is an ordinary answer, for an unknown name and also for a
// known one in the other group: Punto asked for in Early gives null.
const FixedGlyph* FindFixedGlyph(const char* name, GlyphGroup group) {
    // Names are compared byte for byte, so case counts: the Early rows write Grace, the Late ones
    // grace, and Gracetilde finds nothing. Flag names hold the single byte 0xA1 after the number,
    // which a name in another encoding would not match. Their literals are split before "down"
    // because the d would otherwise be read as a further hex digit; "up" needs no split. The name
    // must not be null, as strcmp reads it.
    for (const FixedGlyph& entry : kGlyphs)
        if (entry.group == group && std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

// Gives the whole table, both groups, in table order. The count is taken from the array itself, so
// adding a row needs no edit here. The rows remain the table's own.
const FixedGlyph* FixedGlyphs(int& count) {
    count = static_cast<int>(std::size(kGlyphs));
    return kGlyphs;
}

// Makes new symbols on each call and keeps no record of them. ChiaveSol gives a SimpleFont with
// glyph 38, size 400 and offset 0, 100. The 32 up flag gives a CompositeSymbol with glyph 251 at y
// 10 and glyph 107 at y 340, both at size 385.
FontSymbol* BuildFixedGlyph(GraphicPort* port, const FixedGlyph& entry) {
    // Captures the port and the row by reference, which works because it is called only before
    // this function returns. The members and their composite share entry.name, so they can't be
    // told apart by name.
    auto simple = [&](const GlyphMember& m) {
        return new SimpleFont(entry.name, m.glyph, GlyphFaceName(m.face), m.size, 0, m.x, m.y, port);
    };
    if (!entry.composite) return simple(entry.members[0]);
    auto* composite = new CompositeSymbol(entry.name);
    // Append hands each new SimpleFont to the composite, whose destructor deletes it, so only the
    // composite is to be deleted by its holder. Going up from index 0 keeps the row's order, which
    // CompositeSymbol::Draw follows. The 128 down flag gets glyph 240 three times, at y -10, -80
    // and -150, and then glyph 75 at y -490.
    for (int i = 0; i < entry.count; ++i)
        composite->Append(simple(entry.members[i]));
    return composite;
}
