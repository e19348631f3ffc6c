/*
 * Runs the modeless start-up window and keeps gSplashWindow from pointing at a window that is
 * gone. A left click, whether filtered from a watched object or received directly, ends in
 * DestroyWindow.
 */
#include "app/DSplash.h"

#include "resources/ProductPictures.h"
#include "resources/ShellDialogTemplates.h"

#include <QEvent>
#include <QMouseEvent>

DSplash* gSplashWindow = nullptr;

namespace {
constexpr int kSplashTemplate = 617;
}

DSplash::DSplash() : ui::Dialog(kSplashTemplate, nullptr) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Closing the splash must not count as closing the last window, which would make Qt end the
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetDeleteOnDestroy(true);
}

DSplash::~DSplash() {
    // The comparison leaves the pointer alone when it already names another splash window.
    if (gSplashWindow == this) gSplashWindow = nullptr;
}

bool DSplash::OnInitDialog() {
    SetItemText(kIdSplashLabel, QString::fromUtf8(kEditionLabel));
    return true;
}

void DSplash::OnDestroy() {
    if (gSplashWindow == this) gSplashWindow = nullptr;
}

bool DSplash::eventFilter(QObject* watched, QEvent* event) {
    // A click on the picture or the label closes the window as a click on the window does.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            DestroyWindow();
            return true;
        }
    }
    return ui::Dialog::eventFilter(watched, event);
}

void DSplash::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so nothing touches the window after DestroyWindow.
    ui::Dialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) DestroyWindow();
}
