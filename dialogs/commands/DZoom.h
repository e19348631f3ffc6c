#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

// "Régler le zoom": a zoom percentage of the user's choice, starting at the
// window's own. The number is taken as typed; OK refuses one outside
// 20 .. 400: the field shows the nearer bound, with a beep, and the dialog
// stays open so that the user sees the value that a second OK applies.
class DZoom : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 582;
    static constexpr int kZoomField = 1013;
    static constexpr int kZoomSpin = 1024;
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 400;

    explicit DZoom(int zoom, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    int32_t _zoom;
};
