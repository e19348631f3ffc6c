#include "dialogs/commands/StaffDialogPictures.h"

#include "platform/ui/DialogControl.h"
#include "platform/ui/ResourceImages.h"
#include "resources/PictureRecipe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QStyle>

#include <string>

namespace {

// Recipes are in hundredths of a line space; a five-line staff is 400 high.
constexpr int kLineSpace = 100;
constexpr int kStaffLines = 5;
constexpr int kStaffWidth = 700;
constexpr int kStaffGap = 300;
constexpr int kBraceX = -80;
constexpr int kCustomLines = 3;
constexpr QSize kStaffCell(48, 72);
constexpr int kWarningSize = 32;

std::string Str(int value) {
    return std::to_string(value);
}

// The lines of a staff whose top line lies at `top`.
std::string Staff(int top, int lines = kStaffLines) {
    std::string path = "s";
    for (int line = 0; line < lines; ++line) {
        const int y = top + line * kLineSpace;
        path += " M 0 " + Str(y) + " L " + Str(kStaffWidth) + " " + Str(y);
    }
    return path + ";";
}

// A brace from `top` to `bottom` on the left of the staves.
std::string Brace(int top, int bottom) {
    const int middle = (top + bottom) / 2;
    return "w 24;s M 0 " + Str(top) + " Q " + Str(kBraceX) + " " + Str(top) + " " + Str(kBraceX / 2) + " " +
           Str(middle) + " Q " + Str(kBraceX) + " " + Str(bottom) + " 0 " + Str(bottom) + ";w 12;";
}

// Staves from the top, `braced` naming the first of two staves joined by a brace (-1 for none).
std::string Staves(int count, int braced) {
    constexpr int kStep = (kStaffLines - 1) * kLineSpace + kStaffGap;
    std::string recipe;
    for (int staff = 0; staff < count; ++staff)
        recipe += Staff(staff * kStep);
    if (braced >= 0) recipe += Brace(braced * kStep, (braced + 1) * kStep + (kStaffLines - 1) * kLineSpace);
    return recipe;
}

void Register(int id, const std::string& recipe) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    ui::ResourceImages::RegisterImage(id, PictureRecipe(recipe.c_str()).Render(kStaffCell, ratio, Qt::black));
}

} // namespace

void RegisterStaffDialogPictures() {
    Register(kPictureStaffSimple, Staves(1, -1));
    Register(kPictureStaffDouble, Staves(2, 0));
    Register(kPictureStaffVoice, Staves(3, 1));
    Register(kPictureStaffOrgan, Staves(3, 0));
    Register(kPictureStaffCustom, Staff(0, kCustomLines));
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ui::ResourceImages::RegisterImage(kPictureWarning, application->style()
                                                               ->standardIcon(QStyle::SP_MessageBoxWarning)
                                                               .pixmap(kWarningSize, kWarningSize)
                                                               .toImage());
}

void ShowPictureWhole(ui::DialogControl button) {
    auto* widget = qobject_cast<QAbstractButton*>(button.Widget());
    if (widget && !widget->icon().isNull())
        widget->setIconSize(widget->icon().availableSizes().value(0, widget->iconSize()));
}
