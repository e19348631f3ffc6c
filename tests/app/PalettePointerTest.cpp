// Every button of every palette as a pointer reaches it: the palettes opened
// one after another from the general palette, the pointer on the middle of each drawn
// button finds that button on the screen, framing it as it moves there, and
// a press and release there choose the button's item, each event handed to
// the palette's window, which finds the widget under the pointer itself.
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/BasePalette.h"
#include "app/PaletteCommands.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

class PalettePointerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("pointer.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The general palette's buttons for the palettes of notes, dynamics,
    // articulations, clefs and text pressed by the pointer, one after the
    // other, each palette staying on the screen: all of them shown, with the
    // general and graphics palettes.
    std::vector<ui::Palette*> OpenFromTheGeneralPalette() {
        ui::Palette* general = frame->Palette(CMainFrame::kGeneral);
        std::vector<ui::Palette*> palettes = {general, CMainFrame::GraphicsPalette()};
        const std::pair<int, int> opened[] = {{kCmdPaletteNotes, CMainFrame::kNotes},
                                              {kCmdPaletteDynamics, CMainFrame::kDynamics},
                                              {kCmdPaletteArticulations, CMainFrame::kArticulations},
                                              {kCmdPaletteClefs, CMainFrame::kClefs},
                                              {kCmdPaletteText, CMainFrame::kText}};
        for (auto [command, index] : opened) {
            EXPECT_TRUE(PressPaletteButton(general, command));
            QCoreApplication::processEvents();
            palettes.push_back(frame->Palette(index));
        }
        return palettes;
    }

    QTemporaryDir folder;
    QString path;
};

std::string Named(ui::Palette* palette, int index) {
    return "\"" + palette->windowTitle().toStdString() + "\" button " + std::to_string(index + 1) + " (" +
           palette->Button(index)->toolTip().toStdString() + ")";
}

} // namespace

TEST_F(PalettePointerTest, EveryButtonOfEveryShownPaletteAnswersThePointerWhereItIsDrawn) {
    ASSERT_NE(OpenShownScore(path), nullptr);
    const std::vector<ui::Palette*> palettes = OpenFromTheGeneralPalette();
    for (ui::Palette* palette : palettes) {
        ASSERT_TRUE(palette->isVisible()) << palette->windowTitle().toStdString();
        for (int index = 0; index < palette->ButtonCount(); ++index) {
            QToolButton* button = palette->Button(index);
            const QPoint middle = button->rect().center();
            EXPECT_EQ(PointAtPaletteButton(palette, palette->CommandAt(index)).hit, button)
                << Named(palette, index) << " is not what the screen shows at its middle";
            // The pointer arrives from outside the palette and rests on the button.
            SendToWindow(palette, QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton);
            SendToWindow(button, QEvent::MouseMove, middle, Qt::NoButton);
            EXPECT_EQ(button->underMouse(), button->isEnabled()) << Named(palette, index) << " is not framed";
            SendToWindow(palette, QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton);
        }
    }
}

TEST_F(PalettePointerTest, APressOnEachDrawnItemButtonChoosesItsItem) {
    ASSERT_NE(OpenShownScore(path), nullptr);
    const std::vector<ui::Palette*> palettes = OpenFromTheGeneralPalette();
    for (ui::Palette* palette : palettes)
        for (int index = 0; index < palette->ButtonCount(); ++index) {
            const std::optional<PaletteCommands::Button> item =
                PaletteCommands::Find(palette->CommandAt(index));
            if (!item || item->action != PaletteCommands::Action::StoreItem) continue;
            ASSERT_TRUE(PressPaletteButton(palette, palette->CommandAt(index)));
            EXPECT_EQ(GetPaletteToolKind(), item->kind) << Named(palette, index);
            EXPECT_EQ(GetPaletteToolItem(item->kind), item->item) << Named(palette, index);
        }
}
