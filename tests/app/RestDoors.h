#pragma once

// The doors into a part's multi-measure rest that the command sweep, the
// random session and the tests of the rule "a multi-measure rest holds no
// music" take as the user does: every palette tool chosen by its button's
// command and clicked into the rest, and the record range that lies on the
// rest.
#include "ShellClicks.h"

#include "app/BasePalette.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/PaletteCommands.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "tools/insert/PaletteToolState.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <vector>

namespace rest_doors {

// The middle line of a five-line staff, in line spaces below its top line.
constexpr int32_t kMiddleLine = 2;

// The document's first multi-measure rest; null when it shows none.
inline MultiMeasure* FirstRest(Document* document) {
    if (!document) return nullptr;
    for (Measure* measure : DocumentMeasures(document))
        if (auto* rest = dynamic_cast<MultiMeasure*>(measure)) return rest;
    return nullptr;
}

// Every button of the symbol palettes that chooses a tool (not a switch),
// by its command, palette by palette.
inline std::vector<int> PaletteTools() {
    std::vector<int> tools;
    int count = 0;
    const PaletteCommands::PaletteBar* bars = PaletteCommands::Bars(&count);
    for (int bar = 0; bar < count; ++bar)
        for (int command : ToolbarResource::Find(bars[bar].toolbarResource)->Buttons()) {
            const auto button = PaletteCommands::Find(command);
            if (button && (button->action == PaletteCommands::Action::StoreItem ||
                           button->action == PaletteCommands::Action::CClef))
                tools.push_back(command);
        }
    return tools;
}

// The window turned to the rest's page; the pixel of the view in the middle
// of the rest, on the middle line of its first staff.
inline QPointF PointInRest(CZunaWinView& view, MultiMeasure* rest) {
    System* system = SystemMeasureRel::GetSystem(rest);
    Page* page = PageSystemRel::GetPage(system);
    if (view.GetPage() != page) {
        view.ShowPage(page->GetNumber());
        view.UpdateNow();
    }
    Staff* staff = Children<MeasureMeasureStaffRel>(rest).Next()->GetStaff();
    const int32_t h = page->GetLeftMargin() + rest->GetLeft() - system->GetLeft() + rest->GetWidth() / 2;
    const int32_t v = system->GetTop() + staff->GetTop() + kMiddleLine * staff->GetLineSpace();
    return QPointF(PageToDevice(&view, h, v));
}

// The symbol palette of each tool kind, and the menu command that shows it.
struct ToolPalette {
    uint8_t kind;
    int index; // CMainFrame::PaletteIndex
    int shows;
};
constexpr ToolPalette kToolPalettes[] = {
    {kToolNotes, CMainFrame::kNotes, kCmdPaletteNotes},
    {kToolClefs, CMainFrame::kClefs, kCmdPaletteClefs},
    {kToolDynamics, CMainFrame::kDynamics, kCmdPaletteDynamics},
    {kToolArticulations, CMainFrame::kArticulations, kCmdPaletteArticulations},
    {kToolSymbols1, CMainFrame::kSymbols1, kCmdPaletteSymbols1},
    {kToolSymbols2, CMainFrame::kSymbols2, kCmdPaletteSymbols2},
    {kToolSymbols3, CMainFrame::kSymbols3, kCmdPaletteSymbols3},
    {kToolText, CMainFrame::kText, kCmdPaletteText},
};

// The tool chosen as the user chooses it: its palette shown from the menu
// when it is not on the screen, then its button pressed by the pointer.
inline ::testing::AssertionResult ChooseTool(CZunaWinApp& app, int tool) {
    const auto button = PaletteCommands::Find(tool);
    if (!button) return ::testing::AssertionFailure() << "no palette button for the command " << tool;
    CMainFrame* frame = app.m_pMainFrame.data();
    for (const ToolPalette& palette : kToolPalettes) {
        if (palette.kind != button->kind) continue;
        if (!frame->Palette(palette.index)->isVisible()) app.ExecuteCommand(palette.shows);
        return PressPaletteButton(frame->Palette(palette.index), tool);
    }
    return ::testing::AssertionFailure() << "no palette of the tool kind " << int(button->kind);
}

// The tool chosen as the user chooses it and clicked into the first
// multi-measure rest of the window's score.
inline ::testing::AssertionResult ClickIntoRest(CZunaWinApp& app, CZunaWinView& view, int tool) {
    MultiMeasure* rest = FirstRest(view.WindowZuna::GetDocument());
    if (!rest) return ::testing::AssertionFailure() << "the score shows no multi-measure rest";
    ::testing::AssertionResult chosen = ChooseTool(app, tool);
    if (!chosen) return chosen;
    PressAndRelease(view.viewport(), PointInRest(view, rest));
    return ::testing::AssertionSuccess();
}

} // namespace rest_doors
