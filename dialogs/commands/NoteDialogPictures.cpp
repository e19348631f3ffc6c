#include "dialogs/commands/NoteDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"
#include "resources/CommandIds.h"
#include "resources/ShellPictureTable.h"

#include <string>

namespace {

// Picture sizes in pixels: a note value, a dotted note, an articulation, a
// C clef on its staff.
constexpr QSize kValueCell(30, 40);
constexpr QSize kDottedCell(40, 40);
constexpr QSize kArticulationCell(30, 36);
constexpr QSize kCClefCell(44, 64);

// Every picture of one row shares its frame (hundredths of a line space, a
// head's middle at y = 0), so that all are drawn at one scale.
const std::string kValueFrame = "b -60 -420 360 520; ";
const std::string kDottedFrame = "b -60 -420 520 520; ";
const std::string kArticulationFrame = "b -170 -260 340 430; ";
const std::string kClefFrame = "b -40 -660 600 920; ";

// The note palette's buttons of the eight values, in the dialogs' order.
constexpr int kValueButtons[kPictureValues] = {kCmdToolDoubleWholeNote, kCmdToolWholeNote,  kCmdToolHalfNote,
                                               kCmdToolQuarterNote,     kCmdToolEighthNote, kCmdTool16thNote,
                                               kCmdTool32ndNote,        kCmdTool64thNote};
// The articulation palette's buttons, from the accent to staccato over tenuto.
constexpr int kArticulationButtons[kPictureArticulations] = {
    kCmdToolAccent,         kCmdToolDoubleAccent,  kCmdToolTenuto,         kCmdToolStaccato,
    kCmdToolMarcatoUp,      kCmdToolMarcatoDown,   kCmdToolSmallMarcatoUp, kCmdToolSmallMarcatoDown,
    kCmdToolAccentTenuto,   kCmdToolTenutoAccent,  kCmdToolAccentStaccato, kCmdToolStaccatoAccent,
    kCmdToolTenutoStaccato, kCmdToolStaccatoTenuto};

// The dots of a dotted note stand in the space above the head's line, after it.
constexpr int kFirstDotX = 190;
constexpr int kDotAdvance = 60;
constexpr int kDotY = -50;
// The staff of a clef picture: five lines a line space apart, the bottom one at 0.
constexpr int kNoteDialogPicturesStaffLines = 5;
constexpr int kNoteDialogPicturesLineSpace = 100;
constexpr int kStaffEnd = 520;
constexpr int kClefX = 40;

std::string StrInNoteDialogPictures(int value) {
    return std::to_string(value);
}

std::string PaletteRecipe(int button) {
    const ShellPicture* picture = ShellPictureTable::Find(button);
    return picture ? picture->recipe : std::string();
}

void RegisterInNoteDialogPictures(int id, const std::string& recipe, QSize cell) {
    RegisterRecipePicture(id, recipe, cell, id + kPressedPicture);
}

} // namespace

void RegisterNoteValuePictures() {
    for (int i = 0; i < kPictureValues; ++i)
        RegisterInNoteDialogPictures(kPictureValueFirst + i, kValueFrame + PaletteRecipe(kValueButtons[i]),
                                     kValueCell);
    const std::string quarter = kDottedFrame + PaletteRecipe(kCmdToolQuarterNote);
    for (int count = 1; count <= kPictureDots; ++count) {
        std::string recipe = quarter;
        for (int dot = 0; dot < count; ++dot)
            recipe += "; g Punto " + StrInNoteDialogPictures(kFirstDotX + dot * kDotAdvance) + " " +
                      StrInNoteDialogPictures(kDotY);
        RegisterInNoteDialogPictures(kPictureDotsFirst + count - 1, recipe, kDottedCell);
    }
}

void RegisterArticulationPictures() {
    for (int i = 0; i < kPictureArticulations; ++i)
        RegisterInNoteDialogPictures(kPictureArticulationFirst + i,
                                     kArticulationFrame + PaletteRecipe(kArticulationButtons[i]),
                                     kArticulationCell);
}

void RegisterCClefPictures() {
    std::string staff = kClefFrame + "w 10; s";
    for (int line = 0; line < kNoteDialogPicturesStaffLines; ++line)
        staff += " M 0 " + StrInNoteDialogPictures(-line * kNoteDialogPicturesLineSpace) + " L " +
                 StrInNoteDialogPictures(kStaffEnd) + " " +
                 StrInNoteDialogPictures(-line * kNoteDialogPicturesLineSpace);
    // From the fifth line down to the first: the clef's middle stands on its line.
    for (int i = 0; i < kPictureCClefs; ++i) {
        const int line = kNoteDialogPicturesStaffLines - 1 - i;
        RegisterInNoteDialogPictures(kPictureCClefFirst + i,
                                     staff + "; g ChiaveDoCont " + StrInNoteDialogPictures(kClefX) + " " +
                                         StrInNoteDialogPictures(-line * kNoteDialogPicturesLineSpace),
                                     kCClefCell);
    }
}
