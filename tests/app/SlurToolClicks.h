#pragma once

// A slur drawn with the slur tool as the user draws one: the tool chosen by
// its button on the palette "Symboles 2", then four clicks on the page. A
// slur from one staff to another is clicked with its first two points on
// the upper staff and its last two on the lower, from a quarter of the first
// measure's width to three quarters of the last's.
#include "ShellClicks.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/SymbolPalette.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"
#include "tools/insert/SlurInsertion.h"

#include <QCoreApplication>
#include <QToolButton>

#include <array>

namespace slur_tool {

constexpr int16_t kSlurItem = 2;

// The slur tool chosen on its palette; false when its button is not found.
inline bool Choose(CZunaWinApp& app, CMainFrame* frame) {
    if (!app.ExecuteCommand(kCmdPaletteSymbols2)) return false;
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kSymbols2));
    QToolButton* button = palette ? PaletteItemButton(palette, kToolSymbols2, kSlurItem) : nullptr;
    if (!button) return false;
    PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
    return GetPaletteToolKind() == kToolSymbols2;
}

// The page point at a share of the measure's width (thousandths) and a
// height in line spaces below the staff's top line.
inline Point At(Page* page, Measure* measure, Staff* staff, int32_t share, int32_t spaces) {
    System* system = SystemMeasureRel::GetSystem(measure);
    const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    return Point{left + measure->GetWidth() * share / 1000,
                 system->GetTop() + staff->GetTop() + spaces * staff->GetLineSpace()};
}

// The four points of a slur from one measure staff to another (of another
// staff, below), both on the page.
inline std::array<Point, 4> Across(Page* page, MeasureStaff* from, MeasureStaff* to) {
    Measure* first = MeasureMeasureStaffRel::GetMeasure(from);
    Measure* last = MeasureMeasureStaffRel::GetMeasure(to);
    return {At(page, first, from->GetStaff(), 250, 2), At(page, first, from->GetStaff(), 450, 1),
            At(page, last, to->GetStaff(), 550, 3), At(page, last, to->GetStaff(), 750, 2)};
}

// The four clicks on the window's page; true when they made the slur.
inline bool Click(CZunaWinView* view, const std::array<Point, 4>& points) {
    for (const Point& point : points) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, point.h, point.v)));
        QCoreApplication::processEvents();
    }
    return PendingSlurPointCount() == 0;
}

} // namespace slur_tool
