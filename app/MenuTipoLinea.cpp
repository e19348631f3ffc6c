/*
 * Hands the base popup a fixed table of three entries, pairing consecutive commands with their
 * normal and lit pictures.
 */
#include "app/MenuTipoLinea.h"

#include "resources/CommandIds.h"
#include "resources/PictureIds.h"

MenuTipoLinea::MenuTipoLinea(QWidget* parent)
    : LinePopupMenu({{kCmdLineTypeFirst, kLinePictureSolid, kLinePictureSolidLit},
                     {kCmdLineTypeFirst + 1, kLinePictureDashed, kLinePictureDashedLit},
                     {kCmdLineTypeFirst + 2, kLinePictureDashDot, kLinePictureDashDotLit}},
                    parent) {}
