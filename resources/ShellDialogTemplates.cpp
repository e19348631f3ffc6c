/*
 * Registers the layouts of the About box, its three pages and the splash window. Controls name
 * their pictures by image resource number, the last value of a picture's row, so these must match
 * the numbers registered with the product's pictures.
 */
#include "resources/ShellDialogTemplates.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplates.h"

using namespace ui;

namespace {

// The size is common to the pages and `child` makes them fit to stand inside another window.
DialogTemplate PageInShellDialogTemplates(int id, std::vector<ControlTemplate> controls) {
    DialogTemplate page{id, "", QSize(147, 130), std::move(controls)};
    page.child = true;
    return page;
}

} // namespace

void RegisterShellDialogTemplates() {
    // clang-format off
    DialogTemplates::Register({100, "A propos de Zuna", QSize(167, 180), {
        {kIdAboutTabs, ControlKind::Tab, "", QRect(7, 7, 153, 147)},
        {kIdOk, ControlKind::DefaultButton, "OK", QRect(58, 159, 50, 14)},
    }});
    // The two pictures fill the page's height: 84, a gap of 2, then 44 make 130.
    DialogTemplates::Register(PageInShellDialogTemplates(620, {
        {kIdAboutPictureTop, ControlKind::Picture, "", QRect(0, 0, 147, 84), 0, 621},
        {kIdAboutPictureBottom, ControlKind::Picture, "", QRect(0, 86, 147, 44), 0, 624},
    }));
    DialogTemplates::Register(PageInShellDialogTemplates(619, {
        {kIdAboutPictureTop, ControlKind::Picture, "", QRect(0, 0, 147, 130), 0, 622},
    }));
    DialogTemplates::Register(PageInShellDialogTemplates(618, {
        {kIdAboutPictureTop, ControlKind::Picture, "", QRect(0, 0, 147, 130), 0, 623},
    }));
    DialogTemplates::Register({617, "", QSize(322, 174), {
        {-1, ControlKind::Picture, "", QRect(0, 0, 322, 156), kDisabled, 620},
        {kIdSplashLabel, ControlKind::Static, "", QRect(7, 159, 308, 12)},
    }});
    // clang-format on
}
