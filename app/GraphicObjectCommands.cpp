#include "app/GraphicObjectCommands.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/PageRangeCommand.h"
#include "app/ShellFlags.h"
#include "display/WindowZuna.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandUpdate.h"
#include "platform/ui/ResourceImages.h"
#include "resources/CommandIds.h"
#include "resources/PictureIds.h"
#include "tools/drag/graphics/GraphicCommands.h"
#include "tools/insert/PaletteToolState.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <functional>
#include <iterator>
#include <vector>

namespace {

constexpr uint8_t kSpecialKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13};
constexpr uint8_t kThicknesses[] = {1, 50, 100, 150};
constexpr int16_t kGraphicItems[] = {1, 2, 3, 4}; // line, rectangle, ellipse, rounded rectangle

// One item of a line popup: its command and its two pictures (normal, lit).
struct PopupItem {
    int command;
    int picture;
    int litPicture;
};

std::vector<PopupItem> LineTypeItems() {
    return {{kCmdLineTypeFirst, kLinePictureSolid, kLinePictureSolidLit},
            {kCmdLineTypeFirst + 1, kLinePictureDashed, kLinePictureDashedLit},
            {kCmdLineTypeFirst + 2, kLinePictureDashDot, kLinePictureDashDotLit}};
}

// The plain line first (the solid line's pictures), then kinds 1 to 13 in the menu's order.
std::vector<PopupItem> SpecialItems() {
    std::vector<PopupItem> items = {{kCmdSpecialLineFirst, kLinePictureSolid, kLinePictureSolidLit}};
    for (int i = 1; i <= kCmdSpecialLineLast - kCmdSpecialLineFirst; ++i)
        items.push_back({kCmdSpecialLineFirst + i, kLinePictureSpecialFirst + 2 * (i - 1),
                         kLinePictureSpecialFirst + 2 * (i - 1) + 1});
    return items;
}

std::vector<PopupItem> ThicknessItems() {
    std::vector<PopupItem> items;
    for (int i = 0; i <= kCmdLineThicknessLast - kCmdLineThicknessFirst; ++i)
        items.push_back({kCmdLineThicknessFirst + i, kLinePictureThicknessFirst + 2 * i,
                         kLinePictureThicknessFirst + 2 * i + 1});
    return items;
}

// The popup of pictures at the pointer; the chosen item's command goes to
// the frame like a menu item's. Dismissing it sends nothing.
void TrackLinePopup(const std::vector<PopupItem>& items) {
    QMenu menu;
    for (const PopupItem& item : items) {
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(ui::ResourceImages::Image(item.picture)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(ui::ResourceImages::Image(item.litPicture)), QIcon::Active);
        QAction* action = menu.addAction(icon, QString());
        action->setData(item.command);
    }
    menu.setStyleSheet(QStringLiteral("QMenu::icon { width: 120px; }"));
    if (QAction* chosen = menu.exec(QCursor::pos()))
        if (ui::Application* application = ui::Application::Instance())
            application->ExecuteCommand(chosen->data().toInt());
}

void ChooseGraphicTool(int16_t item) {
    DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
    DefaultToolbar::ApplyCursorMode();
    SetPaletteToolKind(kToolGraphics);
    SetPaletteToolItem(item);
}

// Runs a graphic command on the current page as one edit step.
void RunOnSelection(const std::function<void(WindowZuna*)>& command) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [&command](const Run::Range& range) { command(range.window); });
}

void EnableWithWindow(ui::CommandUpdate& update) {
    update.Enable(!ShellBusy() && WindowZuna::instance != nullptr);
}

} // namespace

uint8_t GraphicObjectCommands::SpecialKindOf(int command) {
    const int index = command - kCmdSpecialLineFirst;
    return index >= 0 && index < int(std::size(kSpecialKinds)) ? kSpecialKinds[index] : 0;
}

uint8_t GraphicObjectCommands::ThicknessOf(int command) {
    const int index = command - kCmdLineThicknessFirst;
    return index >= 0 && index < int(std::size(kThicknesses)) ? kThicknesses[index] : kThicknesses[0];
}

uint8_t GraphicObjectCommands::LineTypeOf(int command) {
    return uint8_t(command - kCmdLineTypeFirst + 1);
}

void GraphicObjectCommands::Register(CMainFrame& frame) {
    const int toolCommands[] = {kCmdGraphicsLine, kCmdGraphicsRectangle, kCmdGraphicsEllipse,
                                kCmdGraphicsRoundRectangle};
    for (size_t i = 0; i < std::size(toolCommands); ++i) {
        const int16_t item = kGraphicItems[i];
        frame.OnCommand(toolCommands[i], [item] { ChooseGraphicTool(item); });
        frame.SetOwnRule(toolCommands[i], toolCommands[i], [item](ui::CommandUpdate& update) {
            EnableWithWindow(update);
            update.SetCheck(GetPaletteToolItem(kToolGraphics) == item);
        });
    }
    frame.OnCommand(kCmdGraphicsLineTypeMenu, [] { TrackLinePopup(LineTypeItems()); });
    frame.OnCommand(kCmdGraphicsSpecialLineMenu, [] { TrackLinePopup(SpecialItems()); });
    frame.OnCommand(kCmdGraphicsThicknessMenu, [] { TrackLinePopup(ThicknessItems()); });
    frame.SetOwnRule(kCmdGraphicsLineTypeMenu, kCmdGraphicsLineTypeMenu, &EnableWithWindow);
    frame.SetOwnRule(kCmdGraphicsSpecialLineMenu, kCmdGraphicsSpecialLineMenu, &EnableWithWindow);
    frame.SetOwnRule(kCmdGraphicsThicknessMenu, kCmdGraphicsThicknessMenu, &EnableWithWindow);

    frame.OnCommand(kCmdGroupGraphics, [] { RunOnSelection(&GraphicCommands::GroupSelection); });
    frame.OnCommand(kCmdUngroupGraphics, [] { RunOnSelection(&GraphicCommands::UngroupSelection); });
    for (int command = kCmdLineTypeFirst; command <= kCmdLineTypeLast; ++command) {
        const uint8_t type = LineTypeOf(command);
        frame.OnCommand(command, [type] {
            RunOnSelection([type](WindowZuna* w) { GraphicCommands::ApplyLineTypeToSelection(w, type); });
        });
    }
    for (int command = kCmdSpecialLineFirst; command <= kCmdSpecialLineLast; ++command) {
        const uint8_t kind = SpecialKindOf(command);
        frame.OnCommand(command, [kind] {
            RunOnSelection([kind](WindowZuna* w) { GraphicCommands::ApplySpecialLineToSelection(w, kind); });
        });
    }
    for (int command = kCmdLineThicknessFirst; command <= kCmdLineThicknessLast; ++command) {
        const uint8_t thickness = ThicknessOf(command);
        frame.OnCommand(command, [thickness] {
            RunOnSelection(
                [thickness](WindowZuna* w) { GraphicCommands::ApplyLineThicknessToSelection(w, thickness); });
        });
    }
    frame.SetOwnRule(kCmdLineTypeFirst, kCmdLineTypeLast, &EnableWithWindow);
    frame.SetOwnRule(kCmdSpecialLineFirst, kCmdLineThicknessLast, &EnableWithWindow);
}
