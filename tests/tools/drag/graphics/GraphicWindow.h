#pragma once

// The graphic-object tests: the built page of ClickWindowTest with the
// dispatcher's operations, the handle tasks and the graphic tools installed
// as at start-up, and helpers that draw objects through the palette tools.
#include "display/handles/ControlPoint.h"
#include "model/graphics/BoxGraphicObj.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/ui/InputState.h"
#include "support/SymbolClickWindow.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/Dragger.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/drag/graphics/GraphicCP.h"
#include "tools/drag/graphics/GraphicTools.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/LineMarkInsertion.h"

#include <vector>

class GraphicWindowTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        InstallControlPointTasks();
        // The drag tools size new line marks; the tests of other suites in
        // the same program place them unsized, as before.
        _lineMarkDrags = InstalledLineMarkDrags();
        InstallDragTools();
        ClearShownHandleKinds();
        GraphicTools::ResetAll();
        Shift(false);
    }
    void TearDown() override {
        DragSession::Cancel(false);
        Shift(false);
        GraphicTools::ResetAll();
        ClearShownHandleKinds();
        WindowZuna::SetHandleRebuildHook(nullptr);
        InstallLineMarkDrags(_lineMarkDrags);
        SymbolClickWindowTest::TearDown();
    }
    LineMarkDrags _lineMarkDrags;

    static void Shift(bool down) {
        ui::InputState::Instance().SetModifiers(down ? Qt::ShiftModifier : Qt::NoModifier);
    }
    // A click of the graphics tool at a page point, Shift held or not.
    // The tool is chosen only when it changes, as the palette's button does:
    // choosing the line tool drops its pending start.
    void Tool(int16_t item, Point at, bool shift = false) {
        if (GetPaletteToolKind() != kToolGraphics || GetPaletteToolItem(kToolGraphics) != item) {
            SetPaletteToolKind(kToolGraphics);
            SetPaletteToolItem(item);
        }
        Shift(shift);
        ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, window->GetPort());
        Shift(false);
    }
    // A press of the rectangle or ellipse tool pulled by (dx, dy) and released.
    void Pull(int16_t item, Point at, int32_t dx, int32_t dy) {
        Tool(item, at);
        ASSERT_NE(DragSession::Active(), nullptr);
        DragSession::Active()->PointerMoved(at.h + dx, at.v + dy);
        DragSession::Release();
    }
    // The graphic objects of the kind on a measure staff of the first system.
    template <class T> std::vector<T*> On(int measure, int docStaff) const {
        std::vector<T*> found;
        MeasureStaff* cell = score->MeasureStaffAt(score->MeasuresOf(0).at(measure), docStaff);
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* typed = dynamic_cast<T*>(symbol)) found.push_back(typed);
        return found;
    }
    template <class Handle> std::vector<Handle*> Shown() const {
        std::vector<Handle*> found;
        WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found](ControlPoint* handle) {
            if (auto* typed = dynamic_cast<Handle*>(handle)) found.push_back(typed);
        });
        return found;
    }
    // The page point of a handle's centre.
    static Point PageCentre(GraphicCP* handle) {
        const Point c = handle->Centre();
        return Point{handle->OriginX() + c.h, handle->OriginY() + c.v};
    }
    // A mouse drag of the handle by (dx, dy).
    void DragHandle(GraphicCP* handle, int32_t dx, int32_t dy) {
        handle->SetSelected(true, window.get());
        StartSymbolDrag(window->GetPort(), window.get(), handle, GraphicPort::kNoArrow, false);
        ASSERT_NE(DragSession::Active(), nullptr);
        Dragger* dragger = DragSession::Active()->GetDragger();
        DragSession::Active()->PointerMoved(dragger->LastX() + dx, dragger->LastY() + dy);
        DragSession::Release();
    }
    PageCrd Page0() const { return PageCrd(score->GetDocument(), window->GetPage()); }
};
