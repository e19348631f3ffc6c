/*
 * Lays out a small progress window with a track, a measure and a stage line, and leaves the texts
 * to whoever runs the import.
 */
#include "dialogs/commands/DImportStatusDialog.h"

namespace {

using ui::ControlKind;
using SInDImportStatusDialog = DImportStatusDialog;

// Wide enough for the longest stage text.
constexpr int kStageWidth = 100;

ui::DialogTemplate ImportStatusTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = SInDImportStatusDialog::kTemplate, .caption = "Importation", .laidOut = true};
    // The captions are fixed and need no id. The three controls with ids start empty, to be filled
    // by id, and the stage line spans both columns.
    t.controls = {
        {.kind = ControlKind::Static, .text = "Piste en cours de lecture:", .cell = {0, 0}},
        {.id = SInDImportStatusDialog::kTrack, .kind = ControlKind::Static, .text = "", .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "Génération de la mesure:", .cell = {1, 0}},
        {.id = SInDImportStatusDialog::kMeasure, .kind = ControlKind::Static, .text = "", .cell = {1, 1}},
        {.id = SInDImportStatusDialog::kStage, .kind = ControlKind::Static, .text = "", .rect = QRect(0, 0, kStageWidth, 0), .cell = {2, 0, 1, 2}},
    };
    // clang-format on
    return t;
}

} // namespace

// No handlers are connected, as the template has no buttons or fields.
DImportStatusDialog::DImportStatusDialog(QWidget* parent) : ui::Dialog(ImportStatusTemplate(), parent) {}
