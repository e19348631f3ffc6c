#pragma once

#include "display/WindowZuna.h"
#include "platform/ViewDeviceWindow.h"
#include "platform/ui/ScrollView.h"

class NewMemoryPool;

// The new-document wizard's preview: a child window of the wizard that is at
// the same time a score window over the wizard's pool, current while the
// wizard runs, so that every structure operation of the wizard's pages works
// on its document. It has no scroll bars and draws only when the wizard asks
// (DNuovo::DrawPreview); the preview flag keeps its full redraws from
// re-applying the document's preference records.
class CZunaWinPreview : public ui::ScrollView, public WindowZuna {
    Q_OBJECT
public:
    // The rectangle is in pixels of the parent's client area; `flag` has no effect.
    CZunaWinPreview(NewMemoryPool* pool, int left, int top, int right, int bottom, int flag, QWidget* parent);
    ~CZunaWinPreview() override;

    // Takes the window's device context for its port (nested takes share it).
    void TakeDeviceContext();
    // Gives it back and clears the port's handle.
    void GiveBackDeviceContext();

    // The device context of the window for its port over a scope.
    class DeviceContext {
    public:
        explicit DeviceContext(CZunaWinPreview& preview) : _preview(preview) { _preview.TakeDeviceContext(); }
        ~DeviceContext() { _preview.GiveBackDeviceContext(); }
        DeviceContext(const DeviceContext&) = delete;
        DeviceContext& operator=(const DeviceContext&) = delete;

    private:
        CZunaWinPreview& _preview;
    };

protected:
    gdi::IntRect ClientRect() const override;
    // The surface keeps what the wizard drew (new parts of it are white):
    // a paint only shows it.
    void OnDraw(QPainter&, const QRect&) override {}

private:
    ViewDeviceWindow _deviceWindow;
    int _taken = 0;
};
