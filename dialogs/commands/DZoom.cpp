/*
 * Keeps the zoom in step with the field but leaves judging it to OK. Each change of the field
 * stores its number unchecked in _zoom, and OnOK passes on to the base dialog only when that
 * number is within the bounds.
 */
#include "dialogs/commands/DZoom.h"

#include <algorithm>

namespace {

constexpr int kDZoomFieldWidth = 28;

ui::DialogTemplate ZoomTemplate() {
    // clang-format off
    return {.id = DZoom::kTemplate, .caption = "Régler le zoom", .controls = {
        {.kind = ui::ControlKind::Static, .text = "Zoom:", .cell = {0, 0}},
        {.id = DZoom::kZoomField, .kind = ui::ControlKind::Edit, .rect = {0, 0, kDZoomFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.id = DZoom::kZoomSpin, .kind = ui::ControlKind::Spin, .cell = {0, 2}},
        {.id = ui::kIdOk, .kind = ui::ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ui::ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DZoom::DZoom(int zoom, QWidget* parent) : ui::Dialog(ZoomTemplate(), parent), _zoom(zoom) {
    SetNumberField(kZoomField, kMinZoom, kMaxZoom, QStringLiteral("Zoom:"));
    // Not bounded here: typing 150 passes through 1 and 15, which a lower bound of 20 would
    // overwrite in mid-entry.
    OnNotify(kZoomField, ui::Notification::Changed, [this] { _zoom = Item(kZoomField).LeadingInt(); });
}

bool DZoom::OnInitDialog() {
    Item(kZoomSpin).SetRange(kMinZoom, kMaxZoom);
    Item(kZoomSpin).SetBuddy(Item(kZoomField));
    const int32_t zoom = _zoom;
    SetItemInt(kZoomField, zoom);
    return true;
}

void DZoom::OnOK() {
    const int32_t bounded = std::clamp(_zoom, int32_t(kMinZoom), int32_t(kMaxZoom));
    if (bounded != _zoom) {
        Beep();
        // For 500 the field now shows 400, and its Changed handler puts 400 in _zoom, so the next
        // OK finds nothing to correct.
        SetItemInt(kZoomField, bounded);
        return;
    }
    ui::Dialog::OnOK();
}
