/*
 * Builds one table of small recipe-drawn pictures, keyed by number, for palettes, tool bars, user
 * icons, cursors and line menus. Builder functions append their entries to one vector in turn;
 * BuildTable fixes the order, which counts because the cursor builder copies recipes from palette
 * entries added before it. All keeps the finished table for the run, and Find keeps an index of
 * pointers into it. Many numbers are handed out by counting up from a first id, so the order of
 * the rows in those lists decides which command gets which picture.
 */
#include "resources/ShellPictureTable.h"

#include "resources/CommandIds.h"
#include "resources/PictureIds.h"

#include <QPoint>

#include <map>

namespace {

using PInShellPictureTable = PictureCell;

// Fragments of recipes, in hundredths of a line space. A note head's drawing
// point is its left edge on the middle of the head; its stem stands at its
// right edge.
constexpr int kHeadWidth = 118;
// Negative because y grows downwards: the stem ends three and a half line spaces above the middle
// of the head.
constexpr int kShellPictureTableStemTop = -350;
// The dynamics palette's marks, before its hairpin.
constexpr int kDynamicsMarks = 17;

// Recipes are built by joining text, so every computed coordinate passes through here. The values
// are whole hundredths of a line space, which avoids any decimal separator in the recipe.
std::string StrInShellPictureTable(int value) {
    return std::to_string(value);
}

// A note of a head with an up stem and, when given, a flag at its end.
std::string StemmedNote(const std::string& head, const std::string& flag = "", int width = kHeadWidth) {
    // Half the stroke width of 12 is taken off, so that the stem's outer side is flush with the
    // head: with the width of 118 the stem is centred at 112 and covers 106 to 118. It starts at
    // -20, a little above the middle of the head, so that no corner shows beneath it.
    const int stem = width - 6;
    std::string recipe = "g " + head + "; w 12; s M " + StrInShellPictureTable(stem) + " -20 L " +
                         StrInShellPictureTable(stem) + " " +
                         StrInShellPictureTable(kShellPictureTableStemTop);
    // The flag's drawing point is the stem's left side at its top. For an eighth note the recipe
    // becomes the head, a stroke from 112 -20 to 112 -350, and the flag glyph at 106 -350. An
    // empty flag adds no step, as for the half and quarter notes.
    if (!flag.empty())
        recipe += "; g " + flag + " " + StrInShellPictureTable(stem - 6) + " " +
                  StrInShellPictureTable(kShellPictureTableStemTop);
    return recipe;
}

// An icon drawn in a frame of four line spaces.
std::string Icon(const std::string& strokes) {
    // The fixed frame gives the icons a common scale and keeps their margins, whatever the ink
    // covers. When the frame fills a 32-pixel cell, 100 units are 8 pixels, so a stroke of width
    // 24 comes out about 2 pixels wide. Strokes should stay between 0 and 400 in both directions.
    return "b 0 0 400 400; " + strokes;
}

// Small marks laid over an icon's lower right corner.
const std::string kPlus = "c #1a8f1a; w 40; s M 300 230 L 300 370 M 230 300 L 370 300; c ink";
// Like the other marks, this one ends with "c ink", so that steps joined after it are not
// coloured. The width is not put back: a stroke added after the plus or the minus sign would be 40
// wide unless it sets its own "w".
const std::string kMinus = "c #c02020; w 40; s M 230 300 L 370 300; c ink";
// The sign is drawn as a text and not as strokes, so it leaves the current stroke width alone. Its
// bytes are written as escapes, which keeps them independent of the source file's encoding.
const std::string kShellPictureTableSettings = "c #2050b0; t 230 390 190 \xE2\x9A\x99; c ink";
const std::string kAuto = "c #2050b0; t 250 390 170 A; c ink";
const std::string kShellPictureTableStaff =
    "w 10; s M 20 100 L 380 100 M 20 150 L 380 150 M 20 200 L 380 200 M 20 250 L 380 250 M "
    "20 300 L 380 300";
// A sheet with a folded corner, whose second subpath draws the fold. It leaves the width at 16,
// which is why the icons that write lines on the page set a thinner "w" first.
const std::string kPage = "w 16; s M 80 20 L 260 20 L 330 90 L 330 380 L 80 380 Z M 260 20 L 260 90 L 330 90";
const std::string kHandle = "f R -25 -25 50 50";

// A square of 50 units given by its centre, so that the caller can pass the very point of the
// drawing that the handle holds. For (200, 50), the top of a stem, the result is "f R 175 25 50
// 50". It sets no colour; the callers put the blue before it.
std::string HandleInShellPictureTable(int x, int y) {
    return "f R " + StrInShellPictureTable(x - 25) + " " + StrInShellPictureTable(y - 25) + " 50 50";
}

// A small beamed pair of notes, in an icon's frame.
const std::string kBeamedPair =
    "f E 90 300 45 32 E 270 300 45 32; w 14; s M 130 300 L 130 80 M 310 300 L 310 80; w "
    "40; s M 130 95 L 310 95";
// The head and stem are drawn as shapes instead of a glyph, to fit the frame beside other marks.
// The head is centred at 150 with a radius of 60 and so ends at 210; the stem at 205 overlaps that
// edge and leaves no gap.
const std::string kQuarterInFrame = "f E 150 300 60 42; w 16; s M 205 300 L 205 40";
// Two heads joined by a curve. The curve's control point lies at y 120, above both ends at 200, so
// the drawn arc itself rises only to 160. The handle icon for ties relies on this shape when it
// places its square near the top of the arc.
const std::string kTie = "f E 80 260 50 35 E 320 260 50 35; w 14; s M 80 200 Q 200 120 320 200";

// The line of a line menu item, with its ends drawn by special kind.
std::string LineItem(const std::string& ends, const std::string& dash = "s M 40 100 L 560 100") {
    // The frame of 600 by 200 has the same proportion as the menu line cell of 60 by 20. The line
    // runs at y 100, the middle, from 40 to 560, and the head functions below assume that height.
    // An empty `ends` adds no separator, so that the recipe does not finish with an empty step.
    return "b 0 0 600 200; w 14; " + dash + (ends.empty() ? "" : "; " + ends);
}
// `x` is the tip, at the end of the line, and `direction` points from it towards the inside of the
// line: 1 at the left end, -1 at the right. For (560, -1) the stroke goes from 500 65 to the tip
// at 560 100 and back to 500 135. The width is that of the line drawn before it.
std::string OpenHead(int x, int direction) {
    return "s M " + StrInShellPictureTable(x + 60 * direction) + " 65 L " + StrInShellPictureTable(x) +
           " 100 L " + StrInShellPictureTable(x + 60 * direction) + " 135";
}
// A triangle with the same use of `x` and `direction`. For (40, 1) its tip is at 40 100 and its
// back edge at x 110, from y 60 to 140, so it covers the first 70 units of the line.
std::string FilledHead(int x, int direction) {
    return "f M " + StrInShellPictureTable(x) + " 100 L " + StrInShellPictureTable(x + 70 * direction) +
           " 60 L " + StrInShellPictureTable(x + 70 * direction) + " 140 Z";
}
// The back of this head is notched: its two barbs lie 80 units from the tip, but the point between
// them on the line lies at 55. For (40, 1) the corners are 40 100, 120 70, 95 100 and 120 130.
std::string PointedHead(int x, int direction) {
    return "f M " + StrInShellPictureTable(x) + " 100 L " + StrInShellPictureTable(x + 80 * direction) +
           " 70 L " + StrInShellPictureTable(x + 55 * direction) + " 100 L " +
           StrInShellPictureTable(x + 80 * direction) + " 130 Z";
}
// The dot is centred on the line's end and needs no direction. With a radius of 22 it reaches from
// 18 to 62 at the left end, still inside the frame.
std::string DotInShellPictureTable(int x) {
    return "f E " + StrInShellPictureTable(x) + " 100 22 22";
}

// The values are stored by position, so their order must follow the members of ShellPicture.
// `glyph` is the symbol that the button stands for and is empty for a button without one; `recipe`
// is what is drawn, and the two may differ. Nothing here checks whether the id is already in the
// table.
void AddInShellPictureTable(std::vector<ShellPicture>& table, int id, PInShellPictureTable cell,
                            const char* tip, const std::string& glyph, const std::string& recipe) {
    table.push_back({id, cell, tip, glyph, recipe});
}

// A symbol button whose picture is its item's glyph alone.
void Glyph(std::vector<ShellPicture>& table, int id, PInShellPictureTable cell, const char* tip,
           const std::string& glyph) {
    // The recipe has no frame, so the glyph's own ink is fitted and centred in the cell, wherever
    // its drawing point lies. That makes this function unfit for pictures that must keep a fixed
    // margin.
    AddInShellPictureTable(table, id, cell, tip, glyph, "g " + glyph);
}

// Notes with a stem are built by StemmedNote, while whole notes, rests and accidentals are a
// single glyph. The ids are named one by one, so rows can be moved here without changing a
// button's number; the order of the cursors is set apart from this, in its own lists.
void NotePalette(std::vector<ShellPicture>& t) {
    Glyph(t, kCmdToolDoubleWholeNote, PInShellPictureTable::Palette, "Carrée (double ronde)", "DoppioIntero");
    Glyph(t, kCmdToolDoubleWholeRest, PInShellPictureTable::Palette, "Bâton de pause", "PausaDoppioIntero");
    Glyph(t, kCmdToolWholeNote, PInShellPictureTable::Palette, "Ronde", "Intero");
    Glyph(t, kCmdToolWholeRest, PInShellPictureTable::Palette, "Pause", "PausaIntero");
    AddInShellPictureTable(t, kCmdToolHalfNote, PInShellPictureTable::Palette, "Blanche", "Meta",
                           StemmedNote("Meta"));
    Glyph(t, kCmdToolHalfRest, PInShellPictureTable::Palette, "Demi-pause", "PausaMeta");
    AddInShellPictureTable(t, kCmdToolQuarterNote, PInShellPictureTable::Palette, "Noire", "Quarto",
                           StemmedNote("Quarto"));
    Glyph(t, kCmdToolQuarterRest, PInShellPictureTable::Palette, "Soupir", "Pausa4");
    // The item glyph is the head alone, so the notes from the quarter to the 128th all store
    // "Quarto" and differ in their recipe and id. In the flag's name the escape ends at A1 because
    // "u" is no hexadecimal digit; a name going on with a digit or a letter from a to f would need
    // the literal split there.
    AddInShellPictureTable(t, kCmdToolEighthNote, PInShellPictureTable::Palette, "Croche", "Quarto",
                           StemmedNote("Quarto", "8\xA1up"));
    Glyph(t, kCmdToolEighthRest, PInShellPictureTable::Palette, "Demi-soupir", "Pausa8");
    AddInShellPictureTable(t, kCmdTool16thNote, PInShellPictureTable::Palette, "Double croche", "Quarto",
                           StemmedNote("Quarto", "16\xA1up"));
    Glyph(t, kCmdTool16thRest, PInShellPictureTable::Palette, "Quart de soupir", "Pausa16");
    AddInShellPictureTable(t, kCmdTool32ndNote, PInShellPictureTable::Palette, "Triple croche", "Quarto",
                           StemmedNote("Quarto", "32\xA1up"));
    Glyph(t, kCmdTool32ndRest, PInShellPictureTable::Palette, "Huitième de soupir", "Pausa32");
    AddInShellPictureTable(t, kCmdTool64thNote, PInShellPictureTable::Palette, "Quadruple croche", "Quarto",
                           StemmedNote("Quarto", "64\xA1up"));
    Glyph(t, kCmdTool64thRest, PInShellPictureTable::Palette, "Seizième de soupir", "Pausa64");
    AddInShellPictureTable(t, kCmdTool128thNote, PInShellPictureTable::Palette, "Quintuple croche", "Quarto",
                           StemmedNote("Quarto", "128\xA1up"));
    Glyph(t, kCmdTool128thRest, PInShellPictureTable::Palette, "Trente-deuxième de soupir", "Pausa128");
    // StemmedNote does not suit the grace note, whose head is smaller: the stem stands at 80 and
    // ends at -270 instead of 112 and -350. As with the large notes, the flag starts 6 units left
    // of the stem's centre, at 74. The last stroke is the slash across the stem. The same recipe
    // is written again among the user icons, so a correction belongs in both places.
    AddInShellPictureTable(
        t, kCmdToolGraceNoteSwitch, PInShellPictureTable::Palette, "Petites notes (appoggiatures)",
        "GraceQuarto",
        "g GraceQuarto; w 10; s M 80 -15 L 80 -270; g Grace8\xA1up 74 -270; w 9; s M 20 -90 L 180 -230");
    Glyph(t, kCmdToolDot, PInShellPictureTable::Palette, "Point", "Punto");
    // The further dots are the same glyph moved by 70 units each, at 0, 70 and 140. The item glyph
    // remains one dot.
    AddInShellPictureTable(t, kCmdToolDoubleDot, PInShellPictureTable::Palette, "Double point", "Punto",
                           "g Punto; g Punto 70 0");
    AddInShellPictureTable(t, kCmdToolTripleDot, PInShellPictureTable::Palette, "Triple point", "Punto",
                           "g Punto; g Punto 70 0; g Punto 140 0");
    Glyph(t, kCmdToolSharp, PInShellPictureTable::Palette, "Dièse", "#d");
    Glyph(t, kCmdToolFlat, PInShellPictureTable::Palette, "Bémol", "#b");
    Glyph(t, kCmdToolDoubleSharp, PInShellPictureTable::Palette, "Double dièse", "#D");
    Glyph(t, kCmdToolNatural, PInShellPictureTable::Palette, "Bécarre", "#A");
    Glyph(t, kCmdToolDoubleFlat, PInShellPictureTable::Palette, "Double bémol", "#B");
    Glyph(t, kCmdToolAccidentalParenthesesSwitch, PInShellPictureTable::Palette,
          "Altérations entre parenthèses", "#d(");
    Glyph(t, kCmdToolQuarterSharp, PInShellPictureTable::Palette, "Quart de ton dièse", "#m");
    Glyph(t, kCmdToolQuarterFlat, PInShellPictureTable::Palette, "Quart de ton bémol", "#M");
    Glyph(t, kCmdToolThreeQuarterSharp, PInShellPictureTable::Palette, "Trois quarts de ton dièse", "#t");
    Glyph(t, kCmdToolThreeQuarterFlat, PInShellPictureTable::Palette, "Trois quarts de ton bémol", "#T");
    Glyph(t, kCmdToolNaturalUp, PInShellPictureTable::Palette, "Bécarre haussé", "#s");
    Glyph(t, kCmdToolNaturalDown, PInShellPictureTable::Palette, "Bécarre baissé", "#S");
}

// The row number gives the button's id: "Dpppp" gets the first number and "Dsfpp", the
// seventeenth, the first plus 16. Inserting a row in the middle would shift the marks after it to
// other commands.
void DynamicsPalette(std::vector<ShellPicture>& t) {
    const struct {
        const char* glyph;
        const char* tip;
    } marks[] = {
        {"Dpppp", "pppp"},
        {"Dppp", "ppp (pianississimo)"},
        {"Dpp", "pp (pianissimo)"},
        {"Dp", "p (piano)"},
        {"DP", "mp (mezzo-piano)"},
        {"DF", "mf (mezzo-forte)"},
        {"Df", "f (forte)"},
        {"Dff", "ff (fortissimo)"},
        {"Dfff", "fff (fortississimo)"},
        {"Dffff", "ffff"},
        {"DS", "sf (sforzando)"},
        {"Dfz", "fz (forzando)"},
        {"Dfp", "fp (forte-piano)"},
        {"Dfpp", "fpp"},
        {"Dsfz", "sfz (sforzato)"},
        {"Dsffz", "sffz"},
        {"Dsfpp", "sfpp"},
    };
    // The count of rows must agree with kDynamicsMarks, which the cursor builder uses to walk the
    // same ids, and the ids must not run into kCmdToolDynamicsLast, which is added after the loop.
    int id = kCmdToolDynamicsFirst;
    for (const auto& mark : marks)
        Glyph(t, id++, PInShellPictureTable::Palette, mark.tip, mark.glyph);
    // The hairpin has no glyph, since it is a line object of variable length, so the item glyph
    // stays empty. It also gets no cursor from the dynamics loop, which covers the marks before
    // it.
    AddInShellPictureTable(t, kCmdToolDynamicsLast, PInShellPictureTable::Palette,
                           "Soufflet (crescendo, decrescendo)", "",
                           Icon("w 22; s M 370 110 L 30 200 L 370 290"));
}

// Unlike the dynamics, these rows carry their own ids, so their order in the list does not matter
// to the commands. A glyph name must match the music font's name letter by letter, as it serves
// for both the item and the picture.
void ArticulationPalette(std::vector<ShellPicture>& t) {
    const struct {
        int id;
        const char* tip;
        const char* glyph;
    } marks[] = {
        {kCmdToolAccent, "Accent", "accento"},
        {kCmdToolDoubleAccent, "Double accent", "doppioaccento"},
        {kCmdToolTenuto, "Tenuto (louré)", "portato"},
        {kCmdToolStaccato, "Staccato", "staccato"},
        {kCmdToolMarcatoUp, "Marcato en haut", "scampanatosu"},
        {kCmdToolMarcatoDown, "Marcato en bas", "scampanatogiu"},
        {kCmdToolSmallMarcatoUp, "Petit marcato en haut", "scampanatopiccolosu"},
        {kCmdToolSmallMarcatoDown, "Petit marcato en bas", "scampanatopiccologiu"},
        {kCmdToolAccentTenuto, "Accent sur tenuto", "accentoportato"},
        {kCmdToolTenutoAccent, "Tenuto sur accent", "portatoaccentato"},
        {kCmdToolAccentStaccato, "Accent sur staccato", "accentostaccato"},
        {kCmdToolStaccatoAccent, "Staccato sur accent", "staccatoaccentato"},
        {kCmdToolTenutoStaccato, "Tenuto sur staccato", "portatostaccato"},
        {kCmdToolStaccatoTenuto, "Staccato sur tenuto", "staccatoportato"},
    };
    for (const auto& mark : marks)
        Glyph(t, mark.id, PInShellPictureTable::Palette, mark.tip, mark.glyph);
}

// The clefs use the tall cell of 16 by 28, which suits their upright shape better than the square
// one of the other palettes.
void ClefPalette(std::vector<ShellPicture>& t) {
    Glyph(t, kCmdToolTrebleClef, PInShellPictureTable::Clef, "Clé de sol", "ChiaveSol");
    Glyph(t, kCmdToolBassClef, PInShellPictureTable::Clef, "Clé de fa", "ChiaveFa");
    Glyph(t, kCmdToolTrebleClefUp, PInShellPictureTable::Clef, "Clé de sol à l'octave supérieure",
          "ChiaveSolSu");
    Glyph(t, kCmdToolTrebleClefDown, PInShellPictureTable::Clef, "Clé de sol à l'octave inférieure",
          "ChiaveSolGiu");
    Glyph(t, kCmdToolBassClefDown, PInShellPictureTable::Clef, "Clé de fa à l'octave inférieure",
          "ChiaveFaGiu");
    Glyph(t, kCmdToolAltoClef, PInShellPictureTable::Clef, "Clé d'ut 3e ligne", "ChiaveDoCont");
    // This button stores the same glyph as the alto clef, so the three dots drawn below it, at y
    // 330, are what tells the two apart on the palette.
    AddInShellPictureTable(t, kCmdToolCClefVariant, PInShellPictureTable::Clef,
                           "Autre clé d'ut (double-clic pour la choisir)", "ChiaveDoCont",
                           "g ChiaveDoCont; f E 40 330 18 18 E 120 330 18 18 E 200 330 18 18");
    Glyph(t, kCmdToolPercussionClef, PInShellPictureTable::Clef, "Clé de percussion", "ChiaveScatola");
    Glyph(t, kCmdToolLinesClef, PInShellPictureTable::Clef, "Clé neutre", "ChiaveLinee");
    Glyph(t, kCmdToolClefUnused, PInShellPictureTable::Clef, "Clé neutre (inactive)", "ChiaveRastrello");
}

// The two words are drawn as recipe texts in the wide text cell. They have no frame, so each word
// is fitted by its own extent and the longer "Paroles" may come out smaller than "Texte".
void TextPalette(std::vector<ShellPicture>& t) {
    AddInShellPictureTable(t, kCmdToolText, PInShellPictureTable::Text, "Texte", "", "t 0 0 300 Texte");
    AddInShellPictureTable(t, kCmdToolLyrics, PInShellPictureTable::Text, "Paroles", "", "t 0 0 300 Paroles");
    // A grid of six strings, 50 apart, and five frets, 60 apart from -280 to -40. The dots are
    // placed on a string and halfway between two frets: the one at 100 -190 lies between -220 and
    // -160. The chord's name stands to the right, on the grid's lower edge.
    AddInShellPictureTable(
        t, kCmdToolChordDiagram, PInShellPictureTable::Text, "Grille d'accord de guitare", "",
        "w 10; s M 0 -280 L 250 -280 M 0 -220 L 250 -220 M 0 -160 L 250 -160 M 0 -100 L 250 -100 M 0 -40 L "
        "250 -40 "
        "M 0 -280 L 0 -40 M 50 -280 L 50 -40 M 100 -280 L 100 -40 M 150 -280 L 150 -40 M 200 -280 L 200 -40 "
        "M 250 "
        "-280 L 250 -40; f E 100 -190 20 20 E 150 -130 20 20; t 300 -40 260 Am");
}

// The first two buttons are added by hand because the second joins two glyphs; the rest come from
// the list, by position.
void Symbols1Palette(std::vector<ShellPicture>& t) {
    Glyph(t, kCmdToolSymbols1First, PInShellPictureTable::Palette, "Trille", "_Trillo_");
    AddInShellPictureTable(t, kCmdToolSymbols1First + 1, PInShellPictureTable::Palette, "Trille avec ligne",
                           "_Trillo_", "g _Trillo_; g _TrilloBracket_ 260 -50");
    const struct {
        const char* tip;
        const char* glyph;
    } items[] = {
        {"Mordant supérieur", "MordenteSup"},
        {"Mordant inférieur", "MordenteInf"},
        {"Double mordant supérieur", "MordenteDoppioSup"},
        {"Double mordant inférieur", "MordenteDoppioInf"},
        {"Gruppetto", "gruppettoSup"},
        {"Gruppetto inversé", "gruppettoInf"},
        {"Dièse d'ornement", "#Od"},
        {"Bémol d'ornement", "#Ob"},
        {"Bécarre d'ornement", "#OA"},
        {"Altérations d'ornement entre parenthèses", "#Od("},
        {"Doigté 0", "zero"},
        {"Doigté 1", "uno"},
        {"Doigté 2", "due"},
        {"Doigté 3", "tre"},
        {"Doigté 4", "quattro"},
        {"Doigté 5", "cinque"},
        {"Doigté 6", "sei"},
        {"Doigté 7", "sette"},
        {"Doigté 8", "otto"},
        {"Doigté 9", "nove"},
    };
    // Counting goes on after the two trills, so the twenty rows take the first id plus 2 to plus
    // 21. The fingering digits start at plus 12, which puts the digit n at plus 12 + n; a row
    // added before them would break that.
    int id = kCmdToolSymbols1First + 2;
    for (const auto& item : items)
        Glyph(t, id++, PInShellPictureTable::Palette, item.tip, item.glyph);
}

// The ids are offsets from the first one and are partly counted by loops, so the blocks must keep
// their sizes: four octave signs take 2 to 5, four tremolos 6 to 9, and the single symbols go on
// from 10 to 20. A fifth row in either list would use a number that the next block also uses.
void Symbols2Palette(std::vector<ShellPicture>& t) {
    const int first = kCmdToolSymbols2First;
    // The wavy line is one glyph repeated three times, 100 units higher each time, to show that it
    // extends over a chord.
    AddInShellPictureTable(t, first, PInShellPictureTable::Palette, "Arpège", "_Arpeggio_",
                           "g _Arpeggio_; g _Arpeggio_ 0 -100; g _Arpeggio_ 0 -200");
    AddInShellPictureTable(t, first + 1, PInShellPictureTable::Palette, "Liaison d'expression", "",
                           Icon("w 24; s M 40 260 C 120 110 280 110 360 260"));
    // An octave sign with the start of its dashed line and the line's end hook.
    const struct {
        const char* tip;
        const char* glyph;
        int line;
        int hook;
    } octaves[] = {{"Octava (8va)", "_8vaSu_", -230, -150},
                   {"Octava bassa (8vb)", "_8vaGiu_", -40, -120},
                   {"Quindicesima (15ma)", "_15maSu_", -230, -150},
                   {"Quindicesima bassa (15mb)", "_15maGiu_", -40, -120}};
    // For "8va" the line runs at -230 and the hook ends at -150, so it points down to the notes;
    // for "8vb" it runs at -40 and the hook ends at -120, so it points up. In both cases the hook
    // is 80 long. The line is one dash from 250 to 290 and another from 330 to 380 that turns into
    // the hook.
    int octave = first + 2;
    for (const auto& sign : octaves)
        AddInShellPictureTable(
            t, octave++, PInShellPictureTable::Palette, sign.tip, sign.glyph,
            std::string("g ") + sign.glyph + "; w 14; s M 250 " + StrInShellPictureTable(sign.line) +
                " L 290 " + StrInShellPictureTable(sign.line) + " M 330 " +
                StrInShellPictureTable(sign.line) + " L 380 " + StrInShellPictureTable(sign.line) +
                " L 380 " + StrInShellPictureTable(sign.hook));
    const struct {
        const char* tip;
        const char* glyph;
    } tremolos[] = {{"Trémolo, une barre", "TremoloUno"},
                    {"Trémolo, deux barres", "TremoloDue"},
                    {"Trémolo, trois barres", "TremoloTre"},
                    {"Trémolo, quatre barres", "TremoloQuattro"}};
    // The stem through the tremolo bars is part of the picture and not of the item's glyph. It
    // stands at x 130 and runs from 150 below to 300 above the drawing point.
    int id = first + 6;
    for (const auto& tremolo : tremolos)
        AddInShellPictureTable(t, id++, PInShellPictureTable::Palette, tremolo.tip, tremolo.glyph,
                               std::string("g ") + tremolo.glyph + "; w 12; s M 130 150 L 130 -300");
    Glyph(t, first + 10, PInShellPictureTable::Palette, "Coda", "_SimboloCoda_");
    Glyph(t, first + 11, PInShellPictureTable::Palette, "Pédale", "_Pedale_");
    AddInShellPictureTable(t, first + 12, PInShellPictureTable::Palette, "Ligne de pédale", "",
                           Icon("w 22; s M 30 140 L 30 300 L 230 300 L 290 200 L "
                                "350 300 L 380 300"));
    Glyph(t, first + 13, PInShellPictureTable::Palette, "Fin de pédale", "_FinePedale_");
    Glyph(t, first + 14, PInShellPictureTable::Palette, "Tilde", "tilde");
    Glyph(t, first + 15, PInShellPictureTable::Palette, "Répétition d'une mesure", "_Ripetizione1_");
    Glyph(t, first + 16, PInShellPictureTable::Palette, "Répétition de deux mesures", "_Ripetizione2_");
    Glyph(t, first + 17, PInShellPictureTable::Palette, "Flèche vers le haut", "_FreccaSu_");
    Glyph(t, first + 18, PInShellPictureTable::Palette, "Flèche vers le bas", "_FrecciaGiu_");
    Glyph(t, first + 19, PInShellPictureTable::Palette, "Flèche vers la droite", "_FrecciaDestra_");
    Glyph(t, first + 20, PInShellPictureTable::Palette, "Flèche vers la gauche", "_FrecciaSinistra_");
    Glyph(t, kCmdToolStringDamp, PInShellPictureTable::Palette, "Étouffer les cordes", "_SmorzaCorde_");
}

// The ids follow the rows here too: 23 rows take the first id to the first plus 22. The lower
// Bartók pizzicato has a number of its own and is therefore added after the loop and not as a
// further row.
void Symbols3Palette(std::vector<ShellPicture>& t) {
    const struct {
        const char* tip;
        const char* glyph;
    } items[] = {
        {"Tiré", "arcoGiu"},
        {"Poussé", "arcoSu"},
        {"Son ouvert", "suonoAperto"},
        {"Son bouché", "suonoChiuso"},
        {"Pizzicato de la main gauche", "pizzicato"},
        {"Harmonique", "armonico"},
        {"Accent circonflexe", "circonflesso"},
        {"Respiration", "respiro"},
        {"Point d'orgue long, en haut", "lungasup"},
        {"Point d'orgue long, en bas", "lungainf"},
        {"Point d'orgue bref, en haut", "brevesup"},
        {"Point d'orgue bref, en bas", "breveinf"},
        {"Point d'orgue, en haut", "mediasup"},
        {"Point d'orgue, en bas", "mediainf"},
        {"Glissando", "_Glissando_"},
        {"Baguette dure", "_Mazza1_"},
        {"Baguette moyenne", "_Mazza2_"},
        {"Baguette douce", "_Mazza3_"},
        {"Baguette en bois", "_Mazza4_"},
        {"Note de trille (noire)", "_NotaTrillo1_"},
        {"Note de trille (blanche)", "_NotaTrillo2_"},
        {"Note de trille (ronde)", "_NotaTrillo3_"},
        {"Pizzicato Bartók, en haut", "bartokSup"},
    };
    int id = kCmdToolSymbols3First;
    for (const auto& item : items)
        Glyph(t, id++, PInShellPictureTable::Palette, item.tip, item.glyph);
    Glyph(t, kCmdToolBartokPizzicatoBelow, PInShellPictureTable::Palette, "Pizzicato Bartók, en bas",
          "bartokInf");
}

// These buttons open palettes and insert nothing, so their item glyph is empty even where the
// recipe draws one. Their numbers are the palette commands of the display menu, except for the two
// that show and hide all the palettes.
void SwitchPalette(std::vector<ShellPicture>& t) {
    AddInShellPictureTable(t, kCmdPaletteNotes, PInShellPictureTable::Palette, "Palette Notes", "",
                           StemmedNote("Quarto", "8\xA1up"));
    AddInShellPictureTable(t, kCmdPaletteDynamics, PInShellPictureTable::Palette, "Palette Dynamiques", "",
                           "g DF");
    AddInShellPictureTable(t, kCmdPaletteArticulations, PInShellPictureTable::Palette,
                           "Palette Articulations", "", "g accentostaccato");
    AddInShellPictureTable(t, kCmdPaletteClefs, PInShellPictureTable::Palette, "Palette Clés", "",
                           "g ChiaveSol");
    AddInShellPictureTable(t, kCmdPaletteText, PInShellPictureTable::Palette, "Palette Texte", "",
                           Icon("t 70 340 380 T"));
    // The three symbol palettes are told apart by a digit beside a typical symbol. Its x, 200, 420
    // or 380, is chosen for the glyph it follows and must be looked at again when that glyph
    // changes.
    AddInShellPictureTable(t, kCmdPaletteSymbols1, PInShellPictureTable::Palette, "Palette Symboles 1", "",
                           "g _Trillo_; t 200 120 200 1");
    AddInShellPictureTable(t, kCmdPaletteSymbols2, PInShellPictureTable::Palette, "Palette Symboles 2", "",
                           "g _SimboloCoda_; t 420 120 200 2");
    AddInShellPictureTable(t, kCmdPaletteSymbols3, PInShellPictureTable::Palette, "Palette Symboles 3", "",
                           "g mediasup; t 380 120 200 3");
    AddInShellPictureTable(
        t, kCmdPaletteAudio, PInShellPictureTable::Palette, "Écoute (palette audio)", "",
        Icon("f M 40 150 L 120 150 L 220 60 L 220 340 L 120 250 L 40 250 Z; w 22; s M 270 140 Q 310 200 270 "
             "260 M "
             "320 100 Q 390 200 320 300"));
    AddInShellPictureTable(
        t, kCmdPaletteCounter, PInShellPictureTable::Palette, "Compteur", "",
        Icon("w 24; s E 200 220 150 150 M 200 220 L 200 120 M 200 220 L 270 260; f R 170 20 60 40"));
    AddInShellPictureTable(
        t, kCmdShowAllPalettes, PInShellPictureTable::Palette, "Afficher toutes les palettes", "",
        Icon("w 18; s R 30 40 150 150 R 220 40 150 150 R 30 220 150 150 R 220 220 150 150; f R 30 40 150 35 "
             "R 220 "
             "40 150 35 R 30 220 150 35 R 220 220 150 35"));
    // The same four windows as in the picture above, but without their title bars and with a red
    // cross. The cross comes last so that it lies over the windows.
    AddInShellPictureTable(
        t, kCmdHideAllPalettes, PInShellPictureTable::Palette, "Cacher toutes les palettes", "",
        Icon("w 18; s R 30 40 150 150 R 220 40 150 150 R 30 220 150 150 R 220 220 150 150; c #c02020; w 36; "
             "s M "
             "40 40 L 360 360 M 360 40 L 40 360"));
}

// Apart from the cursor modes, redrawing and the page button, these use the numbers of menu
// commands, such as kCmdFileSave and kCmdMixer. The page button has its own kCmdToolbarGoToPage,
// distinct from the menu's kCmdGoToPage, though both have the same text.
void MainToolbarInShellPictureTable(std::vector<ShellPicture>& t) {
    AddInShellPictureTable(t, kCmdCursorArrow, PInShellPictureTable::Toolbar,
                           "Flèche (sélectionner et déplacer)", "",
                           Icon("f M 110 30 L 110 330 L 180 260 L 230 370 L 280 350 L 230 240 L 320 240 Z"));
    AddInShellPictureTable(
        t, kCmdCursorInsert, PInShellPictureTable::Toolbar, "Insertion (palettes)", "",
        Icon("f E 140 300 70 50; w 22; s M 200 300 L 200 40; c #1a8f1a; w 40; s M 300 60 L 300 200 M 230 130 "
             "L 370 "
             "130"));
    AddInShellPictureTable(
        t, kCmdCursorEraser, PInShellPictureTable::Toolbar, "Gomme", "",
        Icon("f M 150 90 L 350 90 L 250 290 L 50 290 Z; w 18; s M 50 290 L 10 370 L 210 370 L 250 290; s M "
             "10 370 "
             "L 390 370"));
    AddInShellPictureTable(
        t, kCmdFileSave, PInShellPictureTable::Toolbar, "Enregistrer", "",
        Icon("w 18; s M 40 40 L 320 40 L 360 80 L 360 360 L 40 360 Z; f R 110 40 170 110; s R 90 220 220 "
             "140"));
    AddInShellPictureTable(
        t, kCmdRedraw, PInShellPictureTable::Toolbar, "Redessiner", "",
        Icon("w 30; s M 320 200 C 320 290 260 340 200 340 C 120 340 70 280 70 200 C 70 120 130 60 200 60 C "
             "250 60 "
             "290 90 310 130; f M 350 60 L 340 170 L 240 140 Z"));
    // The lines on the page set the width to 8, since the page leaves it at 16. The blue arrow
    // comes last, over the page's lower left corner, and points left; the page button below uses
    // the same page with an arrow to the right.
    AddInShellPictureTable(
        t, kCmdBackToScore, PInShellPictureTable::Toolbar, "Retour à la partition", "",
        Icon(kPage +
             "; w 8; s M 110 150 L 300 150 M 110 190 L 300 190 M 110 230 L 300 230 M 110 270 L 300 270; "
             "c #2050b0; w 34; s M 20 320 L 170 320 M 20 320 L 80 270 M 20 320 L 80 370"));
    AddInShellPictureTable(
        t, kCmdMixer, PInShellPictureTable::Toolbar, "Table de mixage", "",
        Icon("w 20; s M 80 30 L 80 370 M 200 30 L 200 370 M 320 30 L 320 370; f R 40 230 80 50 R 160 90 80 "
             "50 R "
             "280 180 80 50"));
    AddInShellPictureTable(t, kCmdPlay, PInShellPictureTable::Toolbar, "Ecoute", "",
                           Icon("c #1a8f1a; f M 80 40 L 360 200 L 80 360 Z"));
    AddInShellPictureTable(
        t, kCmdToolbarGoToPage, PInShellPictureTable::Toolbar, "Aller à la page...", "",
        Icon(kPage +
             "; t 130 300 170 n; c #2050b0; w 34; s M 230 320 L 390 320 M 390 320 L 330 270 M 390 320 L 330 "
             "370"));
    // The counter button of the main tool bar shows the same picture as the switch palette's.
}

// The first four buttons show the shape they draw; the last three open menus of line types, line
// ends and thicknesses and show samples of these.
void GraphicsPalette(std::vector<ShellPicture>& t) {
    AddInShellPictureTable(t, kCmdGraphicsLine, PInShellPictureTable::Graphics, "Ligne", "",
                           Icon("w 28; s M 40 360 L 360 40"));
    AddInShellPictureTable(t, kCmdGraphicsRectangle, PInShellPictureTable::Graphics, "Rectangle", "",
                           Icon("w 28; s R 40 80 320 240"));
    AddInShellPictureTable(t, kCmdGraphicsEllipse, PInShellPictureTable::Graphics, "Ellipse", "",
                           Icon("w 28; s E 200 200 170 120"));
    // Each corner is a curve with its control point at the corner itself and its ends 60 units
    // away, so the outline keeps to the same frame, 40 to 360 by 80 to 320, as the plain rectangle
    // above.
    AddInShellPictureTable(
        t, kCmdGraphicsRoundRectangle, PInShellPictureTable::Graphics, "Rectangle arrondi", "",
        Icon("w 28; s M 100 80 L 300 80 Q 360 80 360 140 L 360 260 Q 360 320 300 320 L 100 320 Q 40 320 40 "
             "260 L "
             "40 140 Q 40 80 100 80 Z"));
    AddInShellPictureTable(
        t, kCmdGraphicsLineTypeMenu, PInShellPictureTable::Graphics, "Type de ligne", "",
        Icon("w 26; s M 30 90 L 370 90 M 30 200 L 100 200 M 150 200 L 220 200 M 270 200 L 340 200 M 30 310 L "
             "130 "
             "310 M 180 310 L 200 310 M 250 310 L 350 310"));
    AddInShellPictureTable(
        t, kCmdGraphicsSpecialLineMenu, PInShellPictureTable::Graphics, "Extrémités de ligne", "",
        Icon("w 26; s M 40 200 L 340 200; f M 380 200 L 290 150 L 290 250 Z E 50 200 35 35"));
    // A "w" step holds until the next one, so each of the three lines has its own, 8, 24 and 48.
    // The lines are spaced unevenly to leave room for the thickest.
    AddInShellPictureTable(
        t, kCmdGraphicsThicknessMenu, PInShellPictureTable::Graphics, "Épaisseur de ligne", "",
        Icon("w 8; s M 30 70 L 370 70; w 24; s M 30 170 L 370 170; w 48; s M 30 300 L 370 300"));
}

// The numbers are offsets in four groups: editing 0 to 5, score 0 to 25, notes 0 to 25 and tools 0
// to 7. Within a group they follow the order of the menus, with popups opened out, but some items
// have no icon, such as "Chaises" and "Barres obliques". An offset therefore cannot be worked out
// from an item's position in the menu.
void UserIcons(std::vector<ShellPicture>& t) {
    const std::string undo =
        "w 34; s M 110 160 L 250 160 C 400 160 400 360 250 360 L 150 360; f M 20 160 L 130 70 "
        "L 130 250 Z";
    // The mirror image of the undo arrow: every x is 400 minus the other's, so 110 becomes 290 and
    // the tip at 20 becomes 380. A change to one arrow has to be mirrored in the other.
    const std::string redo =
        "w 34; s M 290 160 L 150 160 C 0 160 0 360 150 360 L 250 360; f M 380 160 L 270 70 L "
        "270 250 Z";
    // Two sharps placed for the staff icon, without a frame or colour, to be joined after the
    // staff's lines.
    const std::string sharps = "g #d 60 280; g #d 200 180";
    // The recipe is a std::string because most rows join shared fragments at run time. Order
    // matters within a row: the marks for adding, removing, settings and automatic modes come
    // last, so that they lie over the drawing. Rows that need a colour of their own set it after
    // the black parts, since it holds for the steps that follow.
    const struct {
        int code;
        const char* tip;
        std::string recipe;
    } icons[] = {
        {kUserActionEditFirst + 0, "Annuler", Icon(undo)},
        {kUserActionEditFirst + 1, "Refaire", Icon(redo)},
        {kUserActionEditFirst + 2, "Couper",
         Icon("w 24; s E 110 310 60 60 E 290 310 60 60 M 150 265 L 320 30 M 250 265 L 80 30")},
        {kUserActionEditFirst + 3, "Copier",
         Icon("w 20; s R 40 30 210 260; f R 150 110 210 260; c #ffffff; f R 170 130 170 220")},
        {kUserActionEditFirst + 4, "Coller",
         Icon("w 22; s R 60 60 280 320; f R 130 30 140 70; w 12; s M 110 170 L 290 170 M 110 230 L 290 230 M "
              "110 290 "
              "L 250 290")},
        {kUserActionEditFirst + 5, "Effacer", Icon("c #c02020; w 50; s M 70 70 L 330 330 M 330 70 L 70 330")},
        {kUserActionScoreFirst + 0, "Mod. de mise en page",
         Icon(kPage + "; w 8; s R 120 110 170 230; w 10; s M 130 150 L 280 150 M 130 190 L 280 190")},
        {kUserActionScoreFirst + 1, "Conf. de portées",
         Icon(kShellPictureTableStaff + "; " + kShellPictureTableSettings)},
        {kUserActionScoreFirst + 2, "Ajout de pages", Icon(kPage + "; " + kPlus)},
        {kUserActionScoreFirst + 3, "Ajout de mesures",
         Icon(kShellPictureTableStaff + "; s M 200 100 L 200 300; " + kPlus)},
        {kUserActionScoreFirst + 4, "Ajout de portées",
         Icon("w 10; s M 20 60 L 380 60 M 20 100 L 380 100 M 20 140 L 380 140 M 20 220 L 380 220 M 20 260 L "
              "380 260 "
              "M 20 300 L 380 300; " +
              kPlus)},
        {kUserActionScoreFirst + 5, "Suppr. de pages", Icon(kPage + "; " + kMinus)},
        {kUserActionScoreFirst + 6, "Suppr. de mesures",
         Icon(kShellPictureTableStaff + "; s M 200 100 L 200 300; " + kMinus)},
        {kUserActionScoreFirst + 7, "Suppr. de portées",
         Icon("w 10; s M 20 60 L 380 60 M 20 100 L 380 100 M 20 140 L 380 140 M 20 220 L 380 220 M 20 260 L "
              "380 260 "
              "M 20 300 L 380 300; " +
              kMinus)},
        {kUserActionScoreFirst + 8, "Tempo", Icon(kQuarterInFrame + "; t 250 330 170 =")},
        {kUserActionScoreFirst + 9, "Indication de mesure", Icon("t 110 190 200 4; t 110 380 200 4")},
        {kUserActionScoreFirst + 10, "Changer la vélocité",
         Icon("w 24; s M 20 200 L 380 110 M 20 200 L 380 290; t 40 120 150 v")},
        {kUserActionScoreFirst + 11, "Armure", Icon(kShellPictureTableStaff + "; " + sharps)},
        {kUserActionScoreFirst + 12, "Numéros de mesure",
         Icon(kShellPictureTableStaff + "; s M 200 100 L 200 300; t 150 90 110 12")},
        {kUserActionScoreFirst + 13, "Barres de mesures",
         Icon(kShellPictureTableStaff + "; w 14; s M 250 100 L 250 300; f R 290 100 40 200")},
        {kUserActionScoreFirst + 14, "Terminaisons",
         Icon("w 20; s M 30 380 L 30 90 L 380 90; t 60 230 150 1.")},
        {kUserActionScoreFirst + 15, "Codas", "g _SimboloCoda_"},
        {kUserActionScoreFirst + 16, "Conf. des répétitions",
         Icon("f R 60 60 40 280; w 12; s M 140 60 L 140 340; f E 190 160 20 20 E 190 240 20 20; " +
              kShellPictureTableSettings)},
        {kUserActionScoreFirst + 17, "Conf. des voix",
         Icon(kBeamedPair + "; t 20 140 140 1 2; " + kShellPictureTableSettings)},
        {kUserActionScoreFirst + 18, "Conf. des ind. de mes.",
         Icon("t 60 190 200 3; t 60 380 200 4; " + kShellPictureTableSettings)},
        {kUserActionScoreFirst + 19, "Conf. des ind. de tempo",
         Icon(kQuarterInFrame + "; " + kShellPictureTableSettings)},
        {kUserActionScoreFirst + 20, "Conf. des espacements",
         Icon("w 24; s M 30 150 L 370 150 M 30 150 L 90 100 M 30 150 L 90 200 M 370 150 L 310 100 M 370 150 "
              "L 310 "
              "200; " +
              kShellPictureTableSettings)},
        {kUserActionScoreFirst + 21, "Conf. des noms d'instr.",
         Icon("t 10 200 170 Vl.; " + kShellPictureTableSettings)},
        {kUserActionScoreFirst + 22, "Centrage auto. systèmes",
         Icon("w 10; s M 100 40 L 380 40 M 100 80 L 380 80 M 100 120 L 380 120 M 100 280 L 380 280 M 100 320 "
              "L 380 "
              "320 M 100 360 L 380 360; w 24; s M 40 60 L 40 340 M 40 60 L 0 110 M 40 60 L 80 110 M 40 340 L "
              "0 290 "
              "M 40 340 L 80 290")},
        {kUserActionScoreFirst + 23, "Centrage auto. portées",
         Icon(kShellPictureTableStaff +
              "; w 24; c #2050b0; s M 60 20 L 60 380 M 60 20 L 20 70 M 60 20 L 100 70 M 60 380 L 20 330 "
              "M 60 380 L 100 330")},
        {kUserActionScoreFirst + 24, "Nb. de mesures par syst.",
         Icon(kShellPictureTableStaff +
              "; s M 140 100 L 140 300 M 260 100 L 260 300; c #2050b0; t 150 80 130 n")},
        {kUserActionScoreFirst + 25, "Nb. de syst. par page",
         Icon(kPage +
              "; w 8; s M 110 130 L 300 130 M 110 160 L 300 160 M 110 250 L 300 250 M 110 280 L 300 280; c "
              "#2050b0; t 170 230 130 n")},
        {kUserActionNotesFirst + 0, "Liaisons", Icon(kTie)},
        {kUserActionNotesFirst + 1, "Tuplets",
         Icon("w 18; s M 30 200 L 30 130 L 140 130 M 260 130 L 370 130 L 370 200; t 150 200 170 3")},
        {kUserActionNotesFirst + 2, "Grouper sur le temps", Icon(kBeamedPair)},
        {kUserActionNotesFirst + 3, "Grouper la sélection",
         Icon(kBeamedPair + "; c #2050b0; w 10; s R 20 20 360 360")},
        {kUserActionNotesFirst + 4, "Ajouter une barre",
         Icon(kBeamedPair + "; s M 130 170 L 310 170; " + kPlus)},
        {kUserActionNotesFirst + 5, "Suppr. une barre", Icon(kBeamedPair + "; " + kMinus)},
        {kUserActionNotesFirst + 6, "Inverser les barres",
         Icon(kBeamedPair +
              "; c #2050b0; w 20; s M 360 60 L 360 340 M 360 60 L 320 110 M 360 340 L 320 290")},
        {kUserActionNotesFirst + 7, "Espacement",
         Icon("f E 70 250 45 32 E 330 250 45 32; w 20; s M 120 150 L 280 150 M 120 150 L 170 110 M 120 150 L "
              "170 190 "
              "M 280 150 L 230 110 M 280 150 L 230 190")},
        {kUserActionNotesFirst + 8, "Barres auto.", Icon(kBeamedPair + "; " + kAuto)},
        {kUserActionNotesFirst + 9, "Espacement auto.",
         Icon("f E 70 250 45 32 E 330 250 45 32; w 20; s M 120 150 L 280 150 M 120 150 L 170 110 M 280 150 L "
              "230 "
              "110; " +
              kAuto)},
        {kUserActionNotesFirst + 10, "Conf. barres notes auto.",
         Icon(kBeamedPair + "; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 11, "Conf. sous-groupes",
         Icon(kBeamedPair + "; s M 130 170 L 310 170; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 12, "Conf. notes-barres-acc.",
         Icon(kQuarterInFrame + "; g #d 20 300; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 13, "Conf. liaisons", Icon(kTie + "; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 14, "Conf. tuplets", Icon("t 100 250 250 3; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 15, "Conf. accidents", Icon("g #d 100 200; " + kShellPictureTableSettings)},
        {kUserActionNotesFirst + 16, "Hampes en haut",
         Icon("f E 140 310 70 50; w 22; s M 200 310 L 200 40; c #2050b0; w 24; s M 320 "
              "340 L 320 60 M 320 60 L 270 120 M 320 60 L 370 120")},
        {kUserActionNotesFirst + 17, "Hampes en bas",
         Icon("f E 140 90 70 50; w 22; s M 80 90 L 80 360; c #2050b0; w 24; s M 320 60 L "
              "320 340 M 320 340 L 270 280 M 320 340 L 370 280")},
        {kUserActionNotesFirst + 18, "Dièse", "g #d"},
        {kUserActionNotesFirst + 19, "Bémol", "g #b"},
        {kUserActionNotesFirst + 20, "Bécarre", "g #A"},
        {kUserActionNotesFirst + 21, "Enharmonique",
         Icon("g #d 30 220; g #b 280 220; w 16; s M 120 330 L 270 330 M 120 350 L 270 350")},
        {kUserActionNotesFirst + 22, "Petite notes-app.",
         "g GraceQuarto; w 10; s M 80 -15 L 80 -270; g Grace8\xA1up 74 -270; w 9; s M 20 -90 L 180 -230"},
        {kUserActionNotesFirst + 23, "Changer les durées",
         Icon("f E 70 300 45 32; w 16; s M 110 300 L 110 80; f E 310 300 45 32; s M 350 "
              "300 L 350 80 Q 380 150 400 170; c #2050b0; s M 170 200 L 250 200 L 220 "
              "170")},
        {kUserActionNotesFirst + 24, "Articulations", "g accentostaccato"},
        {kUserActionNotesFirst + 25, "Transposition",
         Icon(kQuarterInFrame +
              "; c #2050b0; w 24; s M 320 60 L 320 340 M 320 60 L 270 120 M 320 60 L 370 120 M "
              "320 340 L 270 280 M 320 340 L 370 280")},
        {kUserActionToolsFirst + 0, "P. de con. hampes",
         Icon("f E 140 310 70 50; w 20; s M 200 310 L 200 50; c #2050b0; " +
              HandleInShellPictureTable(200, 50))},
        {kUserActionToolsFirst + 1, "P. de con. liaison de pr.",
         Icon(kTie + "; c #2050b0; " + HandleInShellPictureTable(200, 140))},
        {kUserActionToolsFirst + 2, "P. de con. portées",
         Icon(kShellPictureTableStaff + "; c #2050b0; " + HandleInShellPictureTable(40, 100))},
        {kUserActionToolsFirst + 3, "P. de con. tuplets",
         Icon("w 18; s M 30 200 L 30 130 L 140 130 M 260 130 L 370 130 L 370 200; t 150 200 170 3; c "
              "#2050b0; " +
              HandleInShellPictureTable(370, 130))},
        {kUserActionToolsFirst + 4, "P. de con. barres de mes.",
         Icon(kShellPictureTableStaff + "; w 16; s M 200 100 L 200 300; c #2050b0; " +
              HandleInShellPictureTable(200, 300))},
        {kUserActionToolsFirst + 5, "P. de con. liaison d'art.",
         Icon("w 24; s M 40 260 C 120 110 280 110 360 260; c #2050b0; " +
              HandleInShellPictureTable(200, 150))},
        {kUserActionToolsFirst + 6, "Cacher les p. de contr.",
         Icon("c #2050b0; " + HandleInShellPictureTable(100, 100) + "; " +
              HandleInShellPictureTable(300, 300) + "; " + HandleInShellPictureTable(300, 100) + "; " +
              HandleInShellPictureTable(100, 300) +
              "; c #c02020; w 34; s M 60 60 L 340 340 M 340 60 L 60 340")},
        {kUserActionToolsFirst + 7, "Extraction de parties",
         Icon("w 14; s R 20 20 180 240; w 6; s M 50 70 L 170 70 M 50 110 L 170 110 M 50 150 L 170 150; w 14; "
              "s R "
              "220 140 160 240; w 6; s M 250 200 L 350 200; c #2050b0; w 24; s M 120 300 L 200 300 M 200 300 "
              "L 160 "
              "260")},
    };
    // The codes are written in the rows, so this loop does not depend on their order. The item
    // glyph is left empty: an icon stands for an action and not for a symbol to insert.
    for (const auto& icon : icons)
        AddInShellPictureTable(t, icon.code, PInShellPictureTable::Icon, icon.tip, "", icon.recipe);
}

void TransportIcons(std::vector<ShellPicture>& t) {
    // The arrows of the loop carry no colour, so that the two states can share them and put their
    // own before them: green when on, grey when off.
    const std::string loop =
        "w 30; s M 80 240 L 80 160 Q 80 100 140 100 L 320 100 M 320 160 L 320 240 Q 320 300 "
        "260 300 L 80 300; f M 370 100 L 290 40 L 290 160 Z M 30 300 L 110 240 L 110 360 Z";
    AddInShellPictureTable(t, kIconLoopOn, PInShellPictureTable::Icon, "Lecture en boucle : activée", "",
                           Icon("c #1a8f1a; " + loop));
    // The slash sets its colour and width after the loop, so that it is drawn in red on top of it.
    AddInShellPictureTable(t, kIconLoopOff, PInShellPictureTable::Icon, "Lecture en boucle : désactivée", "",
                           Icon("c #909090; " + loop + "; c #c02020; w 30; s M 40 40 L 360 360"));
}

// The cursor of an insertion shows the symbol of the palette button that chose it.
void CursorsInShellPictureTable(std::vector<ShellPicture>& t) {
    std::map<int, ShellPicture> byId; // copies: adding moves the table
    // A button that occurred twice would be represented by its later entry, as in Find.
    for (const ShellPicture& picture : t)
        byId[picture.id] = picture;
    // The position in this list is the offset of the cursor: the half note at index 4 is
    // kCursorNoteFirst + 4, and the grace note at 18 is the last. The order must match the cursor
    // numbers, and each id must name a button already in the table. The same holds for the three
    // lists below.
    const std::vector<int> notes = {
        kCmdToolDoubleWholeNote, kCmdToolDoubleWholeRest, kCmdToolWholeNote,      kCmdToolWholeRest,
        kCmdToolHalfNote,        kCmdToolHalfRest,        kCmdToolQuarterNote,    kCmdToolQuarterRest,
        kCmdToolEighthNote,      kCmdToolEighthRest,      kCmdTool16thNote,       kCmdTool16thRest,
        kCmdTool32ndNote,        kCmdTool32ndRest,        kCmdTool64thNote,       kCmdTool64thRest,
        kCmdTool128thNote,       kCmdTool128thRest,       kCmdToolGraceNoteSwitch};
    const std::vector<int> accidentals = {kCmdToolSharp, kCmdToolFlat, kCmdToolDoubleSharp, kCmdToolNatural,
                                          kCmdToolDoubleFlat};
    const std::vector<int> microtones = {kCmdToolQuarterSharp,      kCmdToolQuarterFlat,
                                         kCmdToolThreeQuarterSharp, kCmdToolThreeQuarterFlat,
                                         kCmdToolNaturalUp,         kCmdToolNaturalDown};
    const std::vector<int> clefs = {kCmdToolTrebleClef, kCmdToolBassClef, kCmdToolTrebleClefUp,
                                    kCmdToolTrebleClefDown, kCmdToolBassClefDown};
    // The pairs are collected first and turned into entries in one loop, whatever list they come
    // from.
    std::vector<std::pair<int, int>> cursors; // cursor id, button
    // Gives consecutive cursor numbers to the buttons of a list. Two lists must not overlap, so a
    // list may grow only as far as the next series of numbers allows.
    auto run = [&](int first, const std::vector<int>& buttons) {
        for (size_t i = 0; i < buttons.size(); ++i)
            cursors.push_back({first + int(i), buttons[i]});
    };
    run(kCursorNoteFirst, notes);
    run(kCursorAccidentalFirst, accidentals);
    run(kCursorMicrotoneFirst, microtones);
    run(kCursorClefFirst, clefs);
    // These three clefs have cursor numbers of their own, outside the run above, and are therefore
    // paired one by one.
    cursors.push_back({kCursorCClef, kCmdToolAltoClef});
    cursors.push_back({kCursorPercussionClef, kCmdToolPercussionClef});
    cursors.push_back({kCursorLinesClef, kCmdToolLinesClef});
    // Takes the same offset on both sides, so the cursor for "Dp", the fourth mark, is the first
    // dynamics cursor plus 3. Here kDynamicsMarks stands for the length of the list in
    // DynamicsPalette.
    for (int i = 0; i < kDynamicsMarks; ++i)
        cursors.push_back({kCursorDynamicsFirst + i, kCmdToolDynamicsFirst + i});
    for (const auto& [cursor, button] : cursors) {
        // The lookup throws std::out_of_range when the button is not in the table yet, so the
        // palettes must be built first. The reference points into the map and not into the table,
        // which the next call enlarges and may move in memory.
        const ShellPicture& source = byId.at(button);
        // The joined text is a temporary that lives until the call returns, long enough for its
        // characters to be passed as the tip.
        AddInShellPictureTable(t, cursor, PInShellPictureTable::Cursor,
                               ("Curseur : " + source.toolTip).c_str(), source.itemGlyph, source.recipe);
    }
    // Four arms that stop 40 units short of the middle at 200 200, leaving the spot to be hit in
    // view. The middle of the frame is also the hot spot that HotSpot gives for this cursor.
    AddInShellPictureTable(
        t, kCursorInsert, PInShellPictureTable::Cursor, "Curseur d'insertion", "",
        Icon("w 20; s M 200 20 L 200 160 M 200 240 L 200 380 M 20 200 L 160 200 M 240 200 L 380 200"));
    // The lower left corner of this drawing, at 20 350, is the point that erases, and HotSpot
    // holds its position in pixels. If the drawing is moved, the hot spot has to follow.
    AddInShellPictureTable(
        t, kCursorEraser, PInShellPictureTable::Cursor, "Curseur : gomme", "",
        Icon("f M 200 40 L 380 40 L 250 260 L 70 260 Z; w 20; s M 70 260 L 20 350 L 200 350 L 250 260"));
}

// Each menu line has two pictures, a normal one and a lit one in blue. They share a recipe, and
// the lit one puts a colour step before it; this works because these recipes set no colour of
// their own, so the blue holds to the end.
void LineMenus(std::vector<ShellPicture>& t) {
    const std::string solid = "s M 40 100 L 560 100";
    // Dashes of 80 with gaps of 50, written out as separate strokes because a recipe has no step
    // for dashed lines.
    const std::string dashed =
        "s M 40 100 L 120 100 M 170 100 L 250 100 M 300 100 L 380 100 M 430 100 L 510 100";
    // Dashes of 120 and dots of 10, again with gaps of 50; the last dash is cut to 60 so that it
    // ends with the solid line at 560.
    const std::string dashDot =
        "s M 40 100 L 160 100 M 210 100 L 220 100 M 270 100 L 390 100 M 440 100 L 450 100 "
        "M 500 100 L 560 100";
    // The line types name both of their numbers, unlike the special lines and thicknesses below,
    // which are numbered by counting.
    const struct {
        int normal;
        int lit;
        const char* tip;
        std::string recipe;
    } lineTypes[] = {{kLinePictureSolid, kLinePictureSolidLit, "Ligne continue", LineItem("", solid)},
                     {kLinePictureDashed, kLinePictureDashedLit, "Ligne en tirets", LineItem("", dashed)},
                     {kLinePictureDashDot, kLinePictureDashDotLit, "Ligne mixte", LineItem("", dashDot)}};
    for (const auto& item : lineTypes) {
        AddInShellPictureTable(t, item.normal, PInShellPictureTable::MenuLine, item.tip, "", item.recipe);
        AddInShellPictureTable(t, item.lit, PInShellPictureTable::MenuLine, item.tip, "",
                               "c #2050b0; " + item.recipe);
    }
    // These must agree with the ends of the default line in LineItem, or the heads would stand off
    // the line or in the middle of it.
    const int a = 40, b = 560; // the two ends of an item's line
    // The row order is the order of the numbers. Where a row has two ends, the left head gets
    // direction 1 and the right one -1, so that both point outwards.
    const struct {
        const char* tip;
        std::string ends;
    } specials[] = {
        {"Flèche ouverte au début", OpenHead(a, 1)},
        {"Flèche ouverte à la fin", OpenHead(b, -1)},
        {"Flèches ouvertes aux deux bouts", OpenHead(a, 1) + "; " + OpenHead(b, -1)},
        {"Flèche pleine au début", FilledHead(a, 1)},
        {"Flèche pleine à la fin", FilledHead(b, -1)},
        {"Flèches pleines aux deux bouts", FilledHead(a, 1) + "; " + FilledHead(b, -1)},
        {"Flèche pointue au début, pleine à la fin", PointedHead(a, 1) + "; " + FilledHead(b, -1)},
        {"Flèche pleine au début, pointue à la fin", FilledHead(a, 1) + "; " + PointedHead(b, -1)},
        {"Flèche pleine à la fin, point au début", DotInShellPictureTable(a) + "; " + FilledHead(b, -1)},
        {"Flèche pleine au début, point à la fin", FilledHead(a, 1) + "; " + DotInShellPictureTable(b)},
        {"Flèches pointues aux deux bouts", PointedHead(a, 1) + "; " + PointedHead(b, -1)},
        {"Points aux deux bouts", DotInShellPictureTable(a) + "; " + DotInShellPictureTable(b)},
    };
    // The counter runs through the rest of the function, two numbers for each line, with the
    // normal picture at an even offset and the lit one at the odd offset after it. The twelve
    // special lines take 0 to 23, the trill 24 and 25, and the four thicknesses 26 to 33. A new
    // special line would shift the trill and the thicknesses by two.
    int id = kLinePictureSpecialFirst;
    // The menu's first special item is the plain line, shown by the solid line's pictures.
    for (const auto& item : specials) {
        AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, item.tip, "", LineItem(item.ends));
        AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, item.tip, "",
                               "c #2050b0; " + LineItem(item.ends));
    }
    // The wavy line is one glyph set three times, 160 units apart. It replaces the straight line,
    // so LineItem is not used and the frame is repeated here.
    const std::string trill = "b 0 0 600 200; g _TrilloBracket_ 40 100; g _TrilloBracket_ 200 100; g "
                              "_TrilloBracket_ 360 100";
    AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, "Ligne de trille", "", trill);
    AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, "Ligne de trille", "",
                           "c #2050b0; " + trill);
    // The widths are chosen for the picture and are not the numbers in the labels: the line named
    // 50 is drawn 18 wide and the one named 100 is drawn 32 wide.
    const struct {
        const char* tip;
        int width;
    } thicknesses[] = {
        {"Épaisseur fine", 10}, {"Épaisseur 50", 18}, {"Épaisseur 100", 32}, {"Épaisseur 150", 48}};
    for (const auto& item : thicknesses) {
        // The width must come before the stroke, as a step takes the width set before it. The line
        // has the same ends as the solid one, so the items of the menu align.
        const std::string recipe =
            "b 0 0 600 200; w " + StrInShellPictureTable(item.width) + "; s M 40 100 L 560 100";
        AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, item.tip, "", recipe);
        AddInShellPictureTable(t, id++, PInShellPictureTable::MenuLine, item.tip, "", "c #2050b0; " + recipe);
    }
}

// The cursors need the notes, dynamics and clefs to be in the table, so their call has to stay
// after those three palettes. The other builders do not read the table and could be moved, which
// would change the order in which All gives the pictures.
std::vector<ShellPicture> BuildTable() {
    std::vector<ShellPicture> table;
    NotePalette(table);
    DynamicsPalette(table);
    ArticulationPalette(table);
    ClefPalette(table);
    TextPalette(table);
    Symbols1Palette(table);
    Symbols2Palette(table);
    Symbols3Palette(table);
    SwitchPalette(table);
    MainToolbarInShellPictureTable(table);
    GraphicsPalette(table);
    UserIcons(table);
    TransportIcons(table);
    CursorsInShellPictureTable(table);
    LineMenus(table);
    return table;
}

} // namespace

const std::vector<ShellPicture>& ShellPictureTable::All() {
    // The table is built at the first call and not changed afterwards. The fragments at the top of
    // the file, such as kPage, are strings constructed at program start, so this must not be
    // called from the initialiser of a global object in another file, which may run before them.
    static const std::vector<ShellPicture> table = BuildTable();
    return table;
}

const ShellPicture* ShellPictureTable::Find(int id) {
    // The index is made at the first search and stores addresses of elements of the table. They
    // stay valid because the table is complete by the time All returns and is constant from then
    // on.
    static const std::map<int, const ShellPicture*> index = [] {
        std::map<int, const ShellPicture*> byId;
        // An id that occurs twice keeps its last entry, so a later builder would win over an
        // earlier one.
        for (const ShellPicture& picture : All())
            byId[picture.id] = &picture;
        return byId;
    }();
    auto it = index.find(id);
    // An unknown id gives a null pointer, which callers must test for. The result belongs to the
    // table and must not be deleted.
    return it == index.end() ? nullptr : it->second;
}

// One size serves all the pictures of a kind, and since recipes are scaled to their cell, a size
// can be changed here without redrawing them. The exceptions are the cursors, whose hot spots are
// fixed for 32 by 32, and the menu lines, whose recipes are framed in the same proportion of 3 to
// 1.
QSize ShellPictureTable::CellSize(PictureCell cell) {
    switch (cell) {
    case PictureCell::Palette:
        return {16, 16};
    case PictureCell::Clef:
        return {16, 28};
    case PictureCell::Text:
        return {39, 11};
    case PictureCell::Toolbar:
        return {19, 18};
    case PictureCell::Graphics:
        return {16, 15};
    case PictureCell::Icon:
        return {32, 32};
    case PictureCell::Cursor:
        return {32, 32};
    case PictureCell::MenuLine:
        return {60, 20};
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new kind is not handled.
    return {16, 16};
}

// The points are in pixels of the 32 by 32 cursor cell. The eraser's corner is at y 350 of a frame
// of 400, and 350 * 32 / 400 gives 28; in x the point lies just inside the outline. Any other id
// gets the middle, including a number that is no cursor, as nothing is looked up here.
QPoint ShellPictureTable::HotSpot(int cursorId) {
    // The eraser works at its lower left corner; the insertion cursors at their middle.
    return cursorId == kCursorEraser ? QPoint(3, 28) : QPoint(16, 16);
}
