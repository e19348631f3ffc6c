// Every edit repaints all it changed: edits of every kind made on the minuet
// as the user makes them (palette tools and the eraser clicked on the page,
// menu commands), each one undone and redone, and after each of them the
// window shows what a full redraw of the page shows, pixel for pixel.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"

#include "ModalDialog.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/GraphicObjectCommands.h"
#include "app/PaletteCommands.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "dialogs/commands/TempoMetronomo.h"
#include "dialogs/options/OpzioniNote.h"
#include "display/ObjList.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/SheetCell.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/handles/ControlPoint.h"
#include "display/handles/IrregCP.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/ArrowSelection.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/GraphicObj.h"
#include "model/graphics/Linea.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/Accident.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ProgramFaces.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "port/FontList.h"
#include "port/FontPair.h"
#include "port/HandedDeviceContext.h"
#include "port/OpenClip.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/graphics/CerchioCP.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/graphics/QuadratoCP.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"
#include "tools/insert/SlurInsertion.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegion>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

struct RepaintInvariantTestHandleDrag {
    std::string name;
    std::vector<int> shown; // the handle kinds shown, the dragged one first
    std::function<void()> prepare;
    std::function<bool(ControlPoint*)> wanted;
    QPoint by;
    // Whether the page is shown as it changes during the drag (the others
    // move their handle or outline only, and redraw the page at the release).
    bool shownLive;
};

class RepaintInvariantTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), QSize(900, 700));
        ASSERT_NE(view, nullptr);
        system = Children<PageSystemRel>(view->GetPage()).Next();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    Measure* MeasureAt(int index) {
        int i = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (i++ == index) return measure;
        return nullptr;
    }
    Staff* StaffAt(int index) {
        int i = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(0)))
            if (i++ == index) return cell->GetStaff();
        return nullptr;
    }
    // The stem of the k-th chord (from 0) of the staff in the measure of the first system.
    Stem* StemAt(int measureIndex, int staffIndex, int k) {
        Staff* staff = StaffAt(staffIndex);
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(MeasureAt(measureIndex)))
            if (auto* chord = dynamic_cast<ChordSymbol*>(symbol))
                for (Stem* stem : Children<ChordSymbolStemRel>(chord))
                    if (stem->FirstNote() && stem->FirstNote()->FindStaff() == staff && k-- == 0) return stem;
        return nullptr;
    }
    // The beam through the stem; none when it has none.
    static Beam* BeamOf(Stem* stem) {
        if (!stem) return nullptr;
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                return BeamBeamMarkerRel::GetBeam(marker);
        return nullptr;
    }
    // The page point on the line of the measure's beam halfway along it.
    Point BeamMiddle(int measureIndex, Beam* beam) {
        BorrowedDeviceContext borrowed(*view);
        GraphicPort* port = view->GetPort();
        Measure* measure = MeasureAt(measureIndex);
        const int32_t header = MeasureHeaderWidth(port, measure, beam->GetStaff()->GetLineSpace());
        const int32_t usable = measure->GetWidth() - header;
        const int32_t left =
            view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header;
        const Point start = beam->GetStartPoint(port);
        const Point end = beam->GetEndPoint(port);
        return Point{left + usable * (start.h + end.h) / 2000, system->GetTop() + (start.v + end.v) / 2};
    }
    // The page point in the middle of the stem's head area, steps above its first note.
    Point HeadPoint(int measureIndex, int staffIndex, int k, int steps = 0) {
        Stem* stem = StemAt(measureIndex, staffIndex, k);
        EXPECT_NE(stem, nullptr) << measureIndex << " " << k;
        if (!stem) return Point{0, 0};
        Page* page = view->GetPage();
        StemCrd crd(view->WindowZuna::GetDocument(), page, system, MeasureAt(measureIndex), nullptr, nullptr);
        const Rect bounds = stem->GetBounds(view->GetPort(), crd);
        Staff* staff = StaffAt(staffIndex);
        const int32_t step = stem->FirstNote()->GetStep() + steps;
        return Point{page->GetLeftMargin() + (bounds.left + bounds.right) / 2,
                     system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2};
    }
    // The page point at the fraction (thousandths) of the measure's width, on
    // the staff's line or space that many steps above its bottom line.
    Point StaffPoint(int measureIndex, int staffIndex, int32_t thousandths, int step) {
        Measure* measure = MeasureAt(measureIndex);
        Staff* staff = StaffAt(staffIndex);
        return Point{view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() +
                         measure->GetWidth() * thousandths / 1000,
                     system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2};
    }
    void Click(Point at) { PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v))); }
    // A click with Shift held, as the user makes it.
    void ShiftClick(Point at) {
        const QPointF device(PageToDevice(view, at.h, at.v));
        SendPress(view->viewport(), device, Qt::ShiftModifier);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, device, Qt::NoButton, Qt::ShiftModifier);
    }
    // What the commands on the marked area would take: the chords and rests,
    // and the slurs.
    std::vector<VoiceSymbol*> MarkedSymbols() {
        BorrowedDeviceContext borrowed(*view);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(view);
        std::vector<VoiceSymbol*> symbols;
        Selection selected = SelectVoiceSymbols(DocStaffCrd(nullptr, nullptr), 1);
        for (ListElem* element : SelectionIterator(selected))
            symbols.push_back(static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol());
        DrawnObjectCache::Flush();
        EditRange::Reset();
        return symbols;
    }
    std::vector<Slur*> MarkedSlurs() {
        BorrowedDeviceContext borrowed(*view);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(view);
        std::vector<Slur*> slurs;
        Selection selected = SelectSlurs(DocStaffCrd(nullptr, nullptr));
        for (ListElem* element : SelectionIterator(selected))
            slurs.push_back(static_cast<RecordElement<SpannerRecord<Slur>>*>(element)->Get()->spanner);
        DrawnObjectCache::Flush();
        EditRange::Reset();
        return slurs;
    }
    // The four points of a slur over the first two chords of the second
    // measure's treble staff, as the tests click them.
    std::vector<Point> SlurPoints() {
        return {HeadPoint(1, kTrebleStaff, 0, 3), HeadPoint(1, kTrebleStaff, 0, 6),
                HeadPoint(1, kTrebleStaff, 1, 6), HeadPoint(1, kTrebleStaff, 1, 3)};
    }
    static Point CurveMiddle(const std::vector<Point>& p) {
        return Point{(p[0].h + 3 * p[1].h + 3 * p[2].h + p[3].h) / 8,
                     (p[0].v + 3 * p[1].v + 3 * p[2].v + p[3].v) / 8};
    }
    static constexpr int kTrebleStaff = 0;
    void Choose(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        ASSERT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        for (int i = 0; i < palette->ButtonCount(); ++i) {
            const auto found = PaletteCommands::Find(palette->CommandAt(i));
            if (found && found->kind == kind && found->item == item) {
                QToolButton* button = palette->Button(i);
                PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
                return;
            }
        }
        FAIL() << "no button of item " << item;
    }

    // The slur anchors in the measure staves of the measure.
    int SlurMarksIn(int measureIndex) {
        int count = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(measureIndex)))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                count += dynamic_cast<MarkSlur*>(symbol) != nullptr;
        return count;
    }
    void PressEscape() {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
        QCoreApplication::sendEvent(view, &event);
    }

    // Every point handle the window shows now, the points of the handle sets included.
    std::vector<ControlPoint*> ShownHandles() {
        std::vector<ControlPoint*> handles;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&handles](ControlPoint* handle) {
            if (auto* tuplet = dynamic_cast<IrregularCP*>(handle))
                for (ControlPoint* point : tuplet->Points())
                    handles.push_back(point);
            else if (auto* slur = dynamic_cast<SlurAllCP*>(handle))
                for (ControlPoint* point : slur->Points())
                    handles.push_back(point);
            else
                handles.push_back(handle);
        });
        return handles;
    }
    // The device pixel at the middle of the handle's square.
    QPoint HandlePixel(ControlPoint* handle) {
        const Rect square = handle->DrawnSquare(view->GetPort());
        return PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                            handle->OriginY() + (square.top + square.bottom) / 2);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    // A press on `what` at the pixel, a move in a few steps by (dx, dy) and
    // the release, as the user drags with the mouse; a press that misses it fails.
    void DragFrom(QPoint at, QPoint by, const std::string& what) {
        EXPECT_TRUE(DragBy(view->viewport(), at, by, what));
    }
    // Marks the chords k of the first measure's treble staff by clicks with the arrow.
    void MarkChords(std::initializer_list<int> chords) {
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        bool first = true;
        for (int k : chords) {
            if (first)
                Click(HeadPoint(0, kTrebleStaff, k));
            else
                ShiftClick(HeadPoint(0, kTrebleStaff, k));
            first = false;
        }
    }
    // The area between two page points marked, its band shown inverted, as
    // the arrow's band leaves it.
    void MarkBand(Point from, Point to) { MarkPageBand(*view, from, to); }
    // The tuplet command's dialog answered with n in the time of m.
    void InsertTuplet(const char* n, const char* m) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<DGruppiIrregolari>(
            [&] { done = RunCommand(kCmdTuplets); },
            [n, m](DGruppiIrregolari& dialog) {
                for (const auto& [field, text] : {std::pair{DGruppiIrregolari::kFirstField, n},
                                                  std::pair{DGruppiIrregolari::kSecondField, m}}) {
                    auto* edit = qobject_cast<QLineEdit*>(dialog.Item(field).Widget());
                    edit->selectAll();
                    edit->insert(QString::fromUtf8(text));
                }
                ClickItem(dialog, ui::kIdOk);
            }));
        EXPECT_TRUE(done);
    }

    // The kinds of handle drag: the handle kinds shown (the dragged one
    // first), what the page needs first, the handle taken and the motion.
    std::vector<RepaintInvariantTestHandleDrag> HandleDrags() {
        return {
            {"stem-handle",
             {kCmdHandlesStems},
             [] {},
             [](ControlPoint* h) { return dynamic_cast<StemCP*>(h) != nullptr; },
             QPoint(0, -12),
             true},
            {"bar-line-handle",
             {kCmdHandlesBarLine},
             [] {},
             [](ControlPoint* h) { return dynamic_cast<MeasureCP*>(h) != nullptr; },
             QPoint(18, 0),
             true},
            {"bar-line-handle-with-stems",
             {kCmdHandlesBarLine, kCmdHandlesStems},
             [] {},
             [](ControlPoint* h) { return dynamic_cast<MeasureCP*>(h) != nullptr; },
             QPoint(18, 0),
             true},
            {"middle-bar-line-handle-with-stems",
             {kCmdHandlesBarLine, kCmdHandlesStems},
             [] {},
             [this](ControlPoint* h) {
                 auto* bar = dynamic_cast<MeasureCP*>(h);
                 return bar && !bar->IsRightEnd() && bar->GetMeasureStaffCrd()->GetMeasure() == MeasureAt(1);
             },
             QPoint(18, 0),
             true},
            {"staff-handle",
             {kCmdHandlesStaves},
             [] {},
             [](ControlPoint* h) { return dynamic_cast<StaffCP*>(h) != nullptr; },
             QPoint(0, 9),
             false},
            {"tie-handle",
             {kCmdHandlesTies},
             [this] {
                 MarkWholePage(*view);
                 ASSERT_TRUE(RunCommand(kCmdTies));
                 view->GetPort()->DeleteSelection();
             },
             [](ControlPoint* h) { return dynamic_cast<TieValueCP*>(h) != nullptr; },
             QPoint(0, 6),
             true},
            {"tuplet-handle",
             {kCmdHandlesTuplets},
             [this] {
                 MarkChords({1, 2, 3});
                 InsertTuplet("3", "2");
             },
             [](ControlPoint* h) { return dynamic_cast<IrregCP*>(h) != nullptr; },
             QPoint(6, -8),
             true},
            {"slur-handle",
             {kCmdHandlesSlurs},
             [this] {
                 Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
                 for (const Point& point : SlurPoints())
                     Click(point);
             },
             [](ControlPoint* h) { return dynamic_cast<SlurCP*>(h) != nullptr; },
             QPoint(4, -10),
             true},
        };
    }

    // What the window should show in the middle of a drag: every cell of the
    // sheet drawn afresh (the dragged objects have left theirs), and the
    // dragged objects drawn over them where they now are; the window's own
    // picture, which holds until the window draws again.
    const QImage& RedrawnDuringDrag() {
        {
            BorrowedDeviceContext borrowed(*view);
            WindowSheet* sheet = view->GetSheet();
            for (int32_t i = 0; i < sheet->CellCount(); ++i)
                sheet->Cell(i).dirty = 1;
            sheet->RedrawDirty();
            if (ObjList* dragged = sheet->DraggedObjects()) {
                ObjListIterator walk = dragged->Begin();
                while (DrawPatch* object = walk.PostIncrement())
                    object->Draw(view->GetPort(), sheet->GetPage(), false);
            }
        }
        view->UpdateNow();
        return view->GetSurface().Image();
    }

    // The handle drag as the user makes it (the handle taken where the window
    // shows it, away from its edges), with the checks: in the middle of the
    // drag, after the release, its Undo and its Redo.
    void ExpectHandleDragRepaintsAll(const RepaintInvariantTestHandleDrag& c, const std::string& name) {
        SCOPED_TRACE(name);
        c.prepare();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        for (int command : c.shown)
            ASSERT_TRUE(RunCommand(command));
        ControlPoint* handle = VisibleHandle(c);
        if (!handle) {
            // At a large zoom the window is scrolled to the first such handle.
            for (ControlPoint* each : ShownHandles())
                if (!handle && c.wanted(each)) handle = each;
            ASSERT_NE(handle, nullptr) << name;
            const QPoint page =
                HandlePixel(handle) + QPoint(view->HorizontalPosition() * view->HorizontalStep(),
                                             view->VerticalPosition() * view->VerticalStep());
            const QSize client = view->viewport()->size();
            view->ScrollHorizontalTo(std::max(0, (page.x() - client.width() / 2) / view->HorizontalStep()));
            view->ScrollVerticalTo(std::max(0, (page.y() - client.height() / 2) / view->VerticalStep()));
            view->UpdateNow();
            QCoreApplication::processEvents();
            handle = VisibleHandle(c);
        }
        ASSERT_NE(handle, nullptr) << name;
        const QPoint at = HandlePixel(handle);
        // A full redraw builds the handles anew, none selected: the dragged
        // handle is let go before each picture, as a click on the paper does.
        const auto deselected = [this](bool ran) {
            BorrowedDeviceContext borrowed(*view);
            ArrowSelection::DeselectAllHandles(view, view->GetPort());
            return ran;
        };
        const auto drag = [&] {
            ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(at), "the " + name));
            // The press takes a handle of the kind (the handles are new
            // since the full redraw), whatever symbol lies under it.
            const std::vector<ControlPoint*> shown = ShownHandles();
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&c](ControlPoint* h) {
                return h->IsSelected() && c.wanted(h);
            })) << name;
            constexpr int kSteps = 4;
            for (int i = 1; i <= kSteps; ++i)
                Mouse(QEvent::MouseMove, at + c.by * i / kSteps, Qt::LeftButton);
            if (c.shownLive) {
                const QImage during = ShownPage(view);
                EXPECT_TRUE(SamePixels(during, RedrawnDuringDrag(), name + "-during"));
                ExpectStemHandlesAtTheirStems(name + "-during");
            }
            Mouse(QEvent::MouseButtonRelease, at + c.by, Qt::NoButton);
            deselected(true);
        };
        ExpectEditRepaintsAll(
            view, name, drag, [&] { return deselected(RunCommand(kCmdEditUndo)); },
            [&] { return deselected(RunCommand(kCmdEditRedo)); });
        ASSERT_TRUE(RunCommand(kCmdHideHandles));
        ClearShownHandleKinds();
        view->GetPort()->DeleteSelection();
    }
    // Every stem handle shown stands where a full redraw builds it, at its stem's end.
    void ExpectStemHandlesAtTheirStems(const std::string& name) {
        BorrowedDeviceContext borrowed(*view);
        for (ControlPoint* handle : ShownHandles())
            if (auto* stem = dynamic_cast<StemCP*>(handle)) {
                const Point at = StemCP::PlaceFor(view->GetPort(), *stem->GetStemCrd());
                EXPECT_EQ(stem->GetX(), at.h) << name;
                EXPECT_EQ(stem->GetY(), at.v) << name;
            }
    }
    // The first handle of the kind that the window shows with room around it
    // for the drag, its middle pixel where a press takes no other handle (at
    // a small zoom neighbouring handles overlap).
    ControlPoint* VisibleHandle(const RepaintInvariantTestHandleDrag& c) {
        const QRect inside = view->viewport()->rect().adjusted(kEdgeRoom, kEdgeRoom, -kEdgeRoom, -kEdgeRoom);
        for (ControlPoint* each : ShownHandles())
            if (c.wanted(each) && inside.contains(HandlePixel(each)) &&
                inside.contains(HandlePixel(each) + c.by) && !UnderAnotherHandle(each))
                return each;
        return nullptr;
    }
    bool UnderAnotherHandle(ControlPoint* handle) {
        const QPoint middle = HandlePixel(handle);
        for (ControlPoint* other : ShownHandles()) {
            if (other == handle) continue;
            // Where a press takes the other handle before this one: its square.
            const Rect square = other->DrawnSquare(view->GetPort());
            const QPoint from =
                PageToDevice(view, other->OriginX() + square.left, other->OriginY() + square.top);
            const QPoint to =
                PageToDevice(view, other->OriginX() + square.right, other->OriginY() + square.bottom);
            if (QRect(from, to).contains(middle)) return true;
        }
        return false;
    }
    static constexpr int kEdgeRoom = 12;

    // Every kind of handle shown over a page that holds each (a tuplet,
    // ties, a slur, a line, a rectangle and an ellipse made first): each
    // handle paints only inside the cells of the window's sheet it is filed
    // in, so that a repaint of those cells covers all it shows.
    void ExpectEveryHandlePaintsInsideItsCells(const std::string& name) {
        MarkChords({1, 2, 3});
        InsertTuplet("3", "2");
        view->GetPort()->DeleteSelection();
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        view->GetPort()->DeleteSelection();
        Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
        for (const Point& point : SlurPoints())
            Click(point);
        ASSERT_TRUE(RunCommand(kCmdGraphicsLine));
        Click(StaffPoint(1, kTrebleStaff + 1, 150, 12));
        Click(StaffPoint(1, kTrebleStaff + 1, 650, 14));
        for (const auto& [tool, measure] :
             {std::pair{kCmdGraphicsRectangle, 2}, std::pair{kCmdGraphicsEllipse, 3}}) {
            ASSERT_TRUE(RunCommand(tool));
            const Point from = StaffPoint(measure, kTrebleStaff + 1, 300, 15);
            const Point to = StaffPoint(measure, kTrebleStaff + 1, 800, 11);
            const QPoint start = PageToDevice(view, from.h, from.v);
            ASSERT_TRUE(DragBy(view->viewport(), start, PageToDevice(view, to.h, to.v) - start,
                               "the paper, drawing a box", 1));
        }
        ASSERT_EQ(GraphicObjectsOnPage().size(), 3u);
        for (int command :
             {kCmdHandlesStems, kCmdHandlesTies, kCmdHandlesStaves, kCmdHandlesBarLine, kCmdHandlesSlurs,
              kCmdHandlesTuplets, kCmdHandlesLines, kCmdHandlesRectangles, kCmdHandlesEllipses}) {
            SCOPED_TRACE(name + ", handles of command " + std::to_string(command));
            ASSERT_TRUE(RunCommand(kCmdCursorArrow));
            ASSERT_TRUE(RunCommand(command));
            RedrawnInFull(view);
            const std::vector<ControlPoint*> shown = ShownHandles();
            EXPECT_FALSE(shown.empty());
            for (ControlPoint* handle : shown)
                ExpectPaintedInsideItsCells(handle);
            ASSERT_TRUE(RunCommand(kCmdHideHandles));
            ClearShownHandleKinds();
        }
    }
    // The object drawn alone on a white copy of the window: every pixel it
    // paints lies in a cell that files it.
    void ExpectPaintedInsideItsCells(DrawPatch* object, const std::string& what = "a handle") {
        BorrowedDeviceContext borrowed(*view);
        auto* port = static_cast<WinPort*>(view->GetPort());
        WindowSheet* sheet = view->GetSheet();
        QRegion filed;
        const Point offset = port->GetDeviceOffset();
        for (int32_t i = 0; i < sheet->CellCount(); ++i) {
            if (!sheet->Cell(i).Lists(object)) continue;
            Rect r = sheet->Cell(i).rectangle;
            for (int32_t* edge : {&r.left, &r.top, &r.right, &r.bottom})
                port->ScaleToDevice(*edge);
            filed += QRect(QPoint(r.left + offset.h, r.top + offset.v),
                           QPoint(r.right + offset.h - 1, r.bottom + offset.v - 1));
        }
        const QSize size = view->GetSurface().Image().size();
        // One white canvas of the window's size serves every object drawn
        // alone: the rows an object inks are made white again after it, which
        // under emulation costs a fraction of a new canvas filled white.
        if (!inkCanvas || inkCanvas->Image().size() != size)
            inkCanvas = std::make_unique<gdi::Bitmap>(size.width(), size.height());
        gdi::DeviceContext memory = gdi::DeviceContext::CreateCompatible(*port->GetHDC());
        memory.SelectBitmap(inkCanvas.get());
        gdi::Region open(kOpenClipRect);
        memory.SelectClipRegion(&open);
        {
            HandedDeviceContext handed(*port, &memory);
            object->Draw(port, view->GetPage(), false);
        }
        QImage& painted = inkCanvas->Image();
        ASSERT_EQ(painted.format(), QImage::Format_RGB32);
        // White is every bit set: a row is white when the AND of its pixels is.
        constexpr QRgb kWhite = 0xFFFFFFFF;
        const int width = painted.width();
        int outside = 0, inked = 0;
        QPoint first;
        for (int y = 0; y < painted.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            QRgb all = kWhite;
            for (int x = 0; x < width; ++x)
                all &= row[x];
            if (all == kWhite) continue;
            for (int x = 0; x < width; ++x) {
                if (row[x] == kWhite) continue;
                ++inked;
                if (!filed.contains(QPoint(x, y)) && outside++ == 0) first = QPoint(x, y);
            }
            auto* white = reinterpret_cast<QRgb*>(painted.scanLine(y));
            std::fill(white, white + width, kWhite);
        }
        EXPECT_EQ(outside, 0) << what << " of " << inked << " pixels paints " << outside
                              << " outside its cells, the first at (" << first.x() << ", " << first.y()
                              << ")";
    }

    // Every object the window's sheet files paints only inside its cells.
    void ExpectEveryFiledObjectPaintsInsideItsCells() {
        std::vector<DrawPatch*> filed;
        WindowSheet* sheet = view->GetSheet();
        for (int32_t i = 0; i < sheet->CellCount(); ++i)
            for (const SheetEntry& entry : sheet->Cell(i).entries)
                if (std::find(filed.begin(), filed.end(), entry.object) == filed.end())
                    filed.push_back(entry.object);
        for (DrawPatch* object : filed)
            ExpectPaintedInsideItsCells(object, typeid(*object).name());
    }

    // A text of the kind clicked at the point with the text tool, its words
    // those the text dialog leaves as the tool's text.
    // Texts of each kind inserted, moved and erased, each repainting what a
    // full redraw shows, and at every zoom every object painting only inside
    // its cells.
    void ExpectEveryKindOfTextPaintsOnlyInsideItsCells();

    void InsertTextOfKind(int16_t kind, Point at) {
        auto* preferences = DocumentPreferencesRel::Get<TextPref>(view->WindowZuna::GetDocument());
        ASSERT_NE(preferences, nullptr);
        preferences->SetDefaultText("Dolce e legato");
        preferences->SetTextKind(kind);
        Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 1);
        Click(at);
    }

    std::vector<GraphicObj*> GraphicObjectsOnPage() {
        std::vector<GraphicObj*> found;
        for (System* each : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(each))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (auto* object = dynamic_cast<GraphicObj*>(symbol)) found.push_back(object);
        return found;
    }

    CZunaWinView* view = nullptr;
    System* system = nullptr;
    // The canvas the objects are drawn on alone (see ExpectPaintedInsideItsCells).
    std::unique_ptr<gdi::Bitmap> inkCanvas;
};

constexpr int kRepaintInvariantTestTreble = 0;
constexpr int kRepaintInvariantTestBass = 1;

} // namespace

TEST_F(RepaintInvariantTest, EveryEditUndoAndRedoRepaintsWhatAFullRedrawShows) {
    struct Edit {
        std::string name;
        std::function<void()> run;
    };
    const std::vector<Edit> edits = {
        {"chord-note",
         [this] {
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 7);
             Click(HeadPoint(0, kRepaintInvariantTestTreble, 0, 2));
         }},
        {"sharp",
         [this] {
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 23);
             Click(HeadPoint(1, kRepaintInvariantTestTreble, 1));
         }},
        {"eraser",
         [this] {
             ASSERT_TRUE(RunCommand(kCmdCursorEraser));
             Click(HeadPoint(2, kRepaintInvariantTestTreble, 2));
         }},
        {"rest",
         [this] {
             ASSERT_TRUE(RunCommand(kCmdCursorInsert));
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 8);
             // The minuet's measures are full in voice 1: the rest goes into
             // voice 2, and every voice is shown again for the pictures.
             DefaultToolbar::Instance()->VoiceCombo()->activated(2);
             Click(StaffPoint(2, kRepaintInvariantTestTreble, 900, 5));
             DefaultToolbar::Instance()->VoiceCombo()->activated(0);
         }},
        {"staccato",
         [this] {
             Choose(kCmdPaletteArticulations, CMainFrame::kArticulations, kToolArticulations, 3);
             Click(HeadPoint(3, kRepaintInvariantTestTreble, 0));
         }},
        {"dynamic",
         [this] {
             Choose(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 4);
             Click(StaffPoint(1, kRepaintInvariantTestTreble, 300, -3));
         }},
        {"hairpin",
         [this] {
             Choose(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 18);
             Click(StaffPoint(2, kRepaintInvariantTestBass, 300, -3));
         }},
        {"arpeggio",
         [this] {
             Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 1);
             Click(HeadPoint(0, kRepaintInvariantTestBass, 0));
         }},
        {"slur",
         [this] {
             Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
             for (int32_t at : {250, 400, 600, 750})
                 Click(StaffPoint(1, kRepaintInvariantTestBass, at, at == 250 || at == 750 ? 12 : 14));
         }},
        {"clef",
         [this] {
             Choose(kCmdPaletteClefs, CMainFrame::kClefs, kToolClefs, 1);
             Click(StaffPoint(3, kRepaintInvariantTestBass, 500, 5));
         }},
        {"ties",
         [this] {
             // The whole page marked, its band shown inverted as the marquee leaves it.
             MarkWholePage(*view);
             {
                 BorrowedDeviceContext borrowed(*view);
                 view->GetPort()->InvertRegion(view->GetPort()->GetSelection());
             }
             ASSERT_TRUE(RunCommand(kCmdTies));
         }},
    };
    // Each edit starts from the page the check before it drew last.
    QImage drawnPage;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ExpectEditRepaintsAll(
            view, edit.name, edit.run, [this] { return RunCommand(kCmdEditUndo); },
            [this] { return RunCommand(kCmdEditRedo); }, &drawnPage);
    }
}

// A chord erased from a measure that keeps its width: the chord after it
// moves to the moment it now sounds at, and only what moved is filed and
// drawn again; the page is not drawn afresh, nor by the erasure's Undo and
// Redo (a page drawn afresh after every erase took ten times a frame on a
// long score), and the window shows what a full redraw shows after each.
TEST_F(RepaintInvariantTest, AnErasureWithinItsMeasureWidthRedrawsOnlyWhatMoved) {
    Measure* measure = MeasureAt(1);
    ASSERT_NE(measure, nullptr);
    const int32_t width = measure->GetWidth();
    Stem* moved = StemAt(1, kRepaintInvariantTestTreble, 2);
    ASSERT_NE(moved, nullptr);
    const int32_t place = moved->GetPlacement().x;
    const auto drawnInPlace = [this](const char* step) {
        EXPECT_FALSE(view->NeedsFullRedraw()) << step << " drew the page afresh";
    };
    ExpectEditRepaintsAll(
        view, "eraser-in-its-width",
        [&] {
            ASSERT_TRUE(RunCommand(kCmdCursorEraser));
            Click(HeadPoint(1, kRepaintInvariantTestTreble, 1));
            EXPECT_EQ(measure->GetWidth(), width);
            EXPECT_LT(moved->GetPlacement().x, place) << "the chord after the erased one kept its place";
            drawnInPlace("the erasure");
        },
        [&] {
            const bool ran = RunCommand(kCmdEditUndo);
            drawnInPlace("its Undo");
            return ran;
        },
        [&] {
            const bool ran = RunCommand(kCmdEditRedo);
            drawnInPlace("its Redo");
            return ran;
        });
}

TEST_F(RepaintInvariantTest, EscapeDropsThePendingSlurPointsAndUndoTakesTheSlurBack) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    Click(HeadPoint(0, kRepaintInvariantTestTreble, 1, 3));
    Click(HeadPoint(0, kRepaintInvariantTestTreble, 2, 4));
    ASSERT_EQ(PendingSlurPointCount(), 2);
    PressEscape();
    EXPECT_EQ(PendingSlurPointCount(), 0);
    const int before0 = SlurMarksIn(0), before = SlurMarksIn(1);
    ExpectEditRepaintsAll(
        view, "slur-after-escape",
        [this, before0, before] {
            Click(HeadPoint(1, kRepaintInvariantTestTreble, 0, 3));
            Click(HeadPoint(1, kRepaintInvariantTestTreble, 0, 5));
            Click(HeadPoint(1, kRepaintInvariantTestTreble, 1, 5));
            Click(HeadPoint(1, kRepaintInvariantTestTreble, 1, 3));
            // The four clicks after Escape make the slur, all in the second measure.
            EXPECT_EQ(PendingSlurPointCount(), 0);
            EXPECT_EQ(SlurMarksIn(0), before0);
            EXPECT_EQ(SlurMarksIn(1), before + 1);
        },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SlurMarksIn(1), before);
}

TEST_F(RepaintInvariantTest, TheEraserTakesASlurClickedOnItsCurveOrAtItsEnd) {
    const int before = SlurMarksIn(1);
    const Point points[] = {
        HeadPoint(1, kRepaintInvariantTestTreble, 0, 3), HeadPoint(1, kRepaintInvariantTestTreble, 0, 6),
        HeadPoint(1, kRepaintInvariantTestTreble, 1, 6), HeadPoint(1, kRepaintInvariantTestTreble, 1, 3)};
    // The middle of the curve, and a point just inside its end.
    const Point middle{(points[0].h + 3 * points[1].h + 3 * points[2].h + points[3].h) / 8,
                       (points[0].v + 3 * points[1].v + 3 * points[2].v + points[3].v) / 8};
    const Point end{points[3].h - 30, points[3].v};
    for (const Point& at : {middle, end}) {
        Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
        for (const Point& point : points)
            Click(point);
        ASSERT_EQ(SlurMarksIn(1), before + 1);
        ExpectEditRepaintsAll(
            view, "slur-erased",
            [&] {
                ASSERT_TRUE(RunCommand(kCmdCursorEraser));
                Click(at);
                EXPECT_EQ(SlurMarksIn(1), before) << at.h << ", " << at.v;
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
    }
}

TEST_F(RepaintInvariantTest, ThePointsOfASlurBeingClickedShowUntilEscape) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    const QImage before = ShownPage(view);
    // Points on the paper between the staves.
    const std::vector<Point> points = {StaffPoint(1, kRepaintInvariantTestBass, 250, 12),
                                       StaffPoint(1, kRepaintInvariantTestBass, 450, 14),
                                       StaffPoint(1, kRepaintInvariantTestBass, 650, 14)};
    for (int i = 0; i < 3; ++i) {
        Click(points[i]);
        const QImage shown = ShownPage(view);
        // Every point clicked so far shows as a black square, on paper that was white.
        for (int k = 0; k <= i; ++k) {
            const QPoint at = PageToDevice(view, points[k].h, points[k].v);
            ASSERT_EQ(qGray(before.pixel(at)), 255) << k;
            for (const QPoint& side :
                 {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)})
                EXPECT_EQ(qGray(shown.pixel(at + side)), 0) << "point " << k << " after click " << i;
        }
    }
    PressEscape();
    EXPECT_EQ(PendingSlurPointCount(), 0);
    EXPECT_TRUE(SamePixels(ShownNow(view), before, "slur-points-dropped"));
}

TEST_F(RepaintInvariantTest, TheArrowTakesASlurByItsCurve) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    const std::vector<Point> points = SlurPoints();
    for (const Point& point : points)
        Click(point);
    const std::vector<Slur*> none = MarkedSlurs();
    ASSERT_TRUE(none.empty());
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    const QImage before = ShownPage(view);
    Click(CurveMiddle(points));
    const std::vector<Slur*> marked = MarkedSlurs();
    ASSERT_EQ(marked.size(), 1u);
    // The marked slur shows inverted where it was clicked.
    const QImage shown = ShownPage(view);
    const Point middle = CurveMiddle(points);
    const QPoint at = PageToDevice(view, middle.h, middle.v);
    int changed = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            changed += shown.pixel(at + QPoint(dx, dy)) != before.pixel(at + QPoint(dx, dy));
    EXPECT_GT(changed, 20);
}

TEST_F(RepaintInvariantTest, ShiftAddsTheClickedSymbolOrSlurToTheMarkedArea) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    const std::vector<Point> points = SlurPoints();
    for (const Point& point : points)
        Click(point);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    auto holds = [](const std::vector<VoiceSymbol*>& symbols, VoiceSymbol* symbol) {
        return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
    };
    Click(HeadPoint(0, kRepaintInvariantTestTreble, 0));
    const std::vector<VoiceSymbol*> first = MarkedSymbols();
    ASSERT_EQ(first.size(), 1u);
    ShiftClick(HeadPoint(0, kRepaintInvariantTestBass, 0));
    const std::vector<VoiceSymbol*> both = MarkedSymbols();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(holds(both, first[0]));
    const VoiceSymbol* added = both[0] == first[0] ? both[1] : both[0];
    ShiftClick(CurveMiddle(points));
    EXPECT_EQ(MarkedSlurs().size(), 1u);
    const std::vector<VoiceSymbol*> withSlur = MarkedSymbols();
    EXPECT_TRUE(holds(withSlur, first[0]));
    EXPECT_TRUE(holds(withSlur, const_cast<VoiceSymbol*>(added)));
    // A click without Shift marks the clicked symbol alone again.
    Click(HeadPoint(2, kRepaintInvariantTestTreble, 0));
    const std::vector<VoiceSymbol*> alone = MarkedSymbols();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(holds(both, alone[0]));
    EXPECT_TRUE(MarkedSlurs().empty());
}

TEST_F(RepaintInvariantTest, APartialRepaintLeavesTheMarkedAreaAsItShows) {
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    const QImage unmarked = ShownPage(view);
    Click(HeadPoint(0, kRepaintInvariantTestTreble, 0));
    const QImage marked = ShownPage(view);
    QRect box;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != unmarked.pixel(x, y)) box |= QRect(x, y, 1, 1);
    ASSERT_GT(box.width(), 4);
    // A repaint of the left half of the box, of a strip through it, and of paper away from it.
    const std::vector<QRect> repainted = {
        QRect(box.left() - 3, box.top() - 3, box.width() / 2, box.height() + 6),
        QRect(0, box.center().y(), marked.width(), 2), QRect(2, 2, 8, 8)};
    for (const QRect& rect : repainted) {
        view->Invalidate(rect);
        EXPECT_TRUE(SamePixels(ShownNow(view), marked, "marked-area-partly-repainted"))
            << rect.x() << ", " << rect.y() << " " << rect.width() << "x" << rect.height();
    }
}

TEST_F(RepaintInvariantTest, ThePointsOfASlurBeingClickedShowAgainAfterAFullRedrawOrARepaint) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    const QImage before = ShownPage(view);
    const std::vector<Point> points = {StaffPoint(1, kRepaintInvariantTestBass, 250, 12),
                                       StaffPoint(1, kRepaintInvariantTestBass, 450, 14)};
    for (const Point& point : points)
        Click(point);
    const QImage shown = ShownPage(view);
    ASSERT_FALSE(SamePixels(shown, before, "slur-points-shown"));
    ASSERT_TRUE(RunCommand(kCmdRedraw));
    EXPECT_TRUE(SamePixels(ShownNow(view), shown, "slur-points-after-redraw"));
    const QPoint square = PageToDevice(view, points[0].h, points[0].v);
    view->Invalidate(QRect(square - QPoint(20, 20), QSize(40, 40)));
    EXPECT_TRUE(SamePixels(ShownNow(view), shown, "slur-points-after-repaint"));
    EXPECT_EQ(PendingSlurPointCount(), 2);
    PressEscape();
    EXPECT_EQ(PendingSlurPointCount(), 0);
    EXPECT_TRUE(SamePixels(ShownNow(view), before, "slur-points-dropped-after-redraw"));
}

TEST_F(RepaintInvariantTest, AQuickClickOnANoteEndsTheDragItStarted) {
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    const QImage before = FullyRedrawnPage(view);
    const Point head = HeadPoint(0, kRepaintInvariantTestTreble, 0);
    const QPointF device(PageToDevice(view, head.h, head.v));
    // A quick tap: the release is already waiting while the press is handled.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            view->viewport(),
            new QMouseEvent(type, device, view->viewport()->mapToGlobal(device), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(DragSession::Active(), nullptr);
    // The note stays drawn where it was.
    EXPECT_TRUE(SamePixels(RedrawnInFull(view), before, "quick-click-on-a-note"));
}

// A new tuplet shows its whole bracket, marked by clicks or by a band (whose
// inverted area goes before the bracket is drawn); Undo takes it all away,
// and Redo brings it back as a full redraw draws it.
TEST_F(RepaintInvariantTest, ANewTupletRepaintsWhatAFullRedrawShows) {
    const struct {
        const char* name;
        std::function<void()> mark;
    } markings[] = {
        {"tuplet-inserted",
         [this] {
             MarkChords({1, 2, 3});
         }},
        {"tuplet-inserted-in-a-band",
         [this] { MarkBand(StaffPoint(0, kTrebleStaff, 300, 16), StaffPoint(0, kTrebleStaff, 990, -4)); }},
    };
    for (const auto& marking : markings) {
        SCOPED_TRACE(marking.name);
        const QImage before = FullyRedrawnPage(view);
        view->ClearUndo();
        marking.mark();
        InsertTuplet("3", "2");
        const QImage afterEdit = ShownPage(view);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SamePixels(ShownNow(view), before, std::string(marking.name) + "-undo"));
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        const QImage afterRedo = ShownPage(view);
        const QImage& full = RedrawnInFull(view);
        EXPECT_TRUE(SamePixels(afterEdit, full, marking.name));
        EXPECT_TRUE(SamePixels(afterRedo, full, std::string(marking.name) + "-redo"));
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

// Every kind of handle dragged with the mouse as the user drags it: in the
// middle of the drag, after the release, its Undo and its Redo the window
// shows what a full redraw shows.
TEST_F(RepaintInvariantTest, EveryHandleDragRepaintsWhatAFullRedrawShows) {
    for (const RepaintInvariantTestHandleDrag& c : HandleDrags())
        ExpectHandleDragRepaintsAll(c, c.name);
}

// The same at each other zoom the View menu offers, on a page opened afresh.
struct RepaintInvariantTestZoom {
    const char* name;
    int command;
};

class RepaintInvariantZoomTest : public RepaintInvariantTest,
                                 public ::testing::WithParamInterface<RepaintInvariantTestZoom> {};

TEST_P(RepaintInvariantZoomTest, EveryHandleDragRepaintsWhatAFullRedrawShows) {
    ASSERT_TRUE(RunCommand(GetParam().command));
    view->UpdateNow();
    QCoreApplication::processEvents();
    for (const RepaintInvariantTestHandleDrag& c : HandleDrags())
        ExpectHandleDragRepaintsAll(c, c.name + "-at-" + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Zooms, RepaintInvariantZoomTest,
                         ::testing::Values(RepaintInvariantTestZoom{"50", kCmdZoom50},
                                           RepaintInvariantTestZoom{"75", kCmdZoom75},
                                           RepaintInvariantTestZoom{"150", kCmdZoom150},
                                           RepaintInvariantTestZoom{"200", kCmdZoom200},
                                           RepaintInvariantTestZoom{"400", kCmdZoom400},
                                           RepaintInvariantTestZoom{"fit_width", kCmdZoomFitWidth},
                                           RepaintInvariantTestZoom{"fit_page", kCmdZoomFitPage}),
                         [](const ::testing::TestParamInfo<RepaintInvariantTestZoom>& info) {
                             return std::string(info.param.name);
                         });

// At 50 % the squares of a bar line's handle and of a stem's handle beside it
// lie within each other's margins: a press on the bar line's square takes
// the bar line's handle.
TEST_F(RepaintInvariantTest, ABarLineHandleBesideAStemHandleIsTakenByItsSquareAt50) {
    ASSERT_TRUE(RunCommand(kCmdZoom50));
    view->UpdateNow();
    QCoreApplication::processEvents();
    for (const RepaintInvariantTestHandleDrag& c : HandleDrags())
        if (c.name == "middle-bar-line-handle-with-stems") ExpectHandleDragRepaintsAll(c, c.name + "-at-50");
}

// A beam under a tuplet dragged by its middle while the tuplet handles show:
// the handles stand at the bracket's new place after the release, its Undo
// and its Redo, where a full redraw builds them.
TEST_F(RepaintInvariantTest, ABeamDragMovesTheShownTupletHandles) {
    MarkChords({1, 2, 3});
    InsertTuplet("3", "2");
    view->GetPort()->DeleteSelection();
    Beam* beam = BeamOf(StemAt(0, kTrebleStaff, 1));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    ASSERT_TRUE(RunCommand(kCmdHandlesTuplets));
    const Point at = BeamMiddle(0, beam);
    const int32_t before = beam->GetStartPoint(view->GetPort()).v;
    ExpectEditRepaintsAll(
        view, "beam-drag-with-tuplet-handles",
        [&] {
            DragFrom(PageToDevice(view, at.h, at.v), QPoint(0, -10), "the beam");
            EXPECT_NE(beam->GetStartPoint(view->GetPort()).v, before);
        },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    ClearShownHandleKinds();
}

// Symbols dragged with the arrow as the user drags them (a note by its head,
// a chord by a head, a rest, an accidental, a dynamic, a page text, a note of
// a marked area, a line, a rectangle and an ellipse by their centre handles,
// a group of graphic objects by its handle): after the release, its Undo and
// its Redo the window shows what a full redraw shows. What a case needs on
// the page is made first, as the user makes it; the handles a case shows are
// hidden again after it.
TEST_F(RepaintInvariantTest, EverySymbolDragRepaintsWhatAFullRedrawShows) {
    // The middle of the object's drawn bounds, in page units.
    const auto middleOf = [this](DrawPatch* object) {
        BorrowedDeviceContext borrowed(*view);
        RectList rects;
        object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        EXPECT_FALSE(rects.empty());
        return rects.empty()
                   ? Point{0, 0}
                   : Point{(rects[0].left + rects[0].right) / 2, (rects[0].top + rects[0].bottom) / 2};
    };
    const auto firstDynamic = [this]() -> DrawPatch* {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(0)))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* dynamic = dynamic_cast<Dinamiche*>(symbol)) return dynamic;
        return nullptr;
    };
    // The middle of the filed object of the kind nearest to the page point.
    const auto nearest = [&](auto kind, Point to) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        std::vector<DrawPatch*> found;
        WindowSheet* sheet = view->GetSheet();
        for (int32_t i = 0; i < sheet->CellCount(); ++i)
            for (const SheetEntry& entry : sheet->Cell(i).entries)
                if (dynamic_cast<Kind*>(entry.object) &&
                    std::find(found.begin(), found.end(), entry.object) == found.end())
                    found.push_back(entry.object);
        Point best{0, 0};
        int64_t bestDistance = INT64_MAX;
        for (DrawPatch* object : found) {
            const Point at = middleOf(object);
            const int64_t d = std::abs(int64_t(at.h) - to.h) + std::abs(int64_t(at.v) - to.v);
            if (d < bestDistance) bestDistance = d, best = at;
        }
        EXPECT_FALSE(found.empty());
        return best;
    };
    // The middle of the shown handle that the test accepts, nearest to the page point.
    const auto handleNear = [this](const std::function<bool(ControlPoint*)>& wanted, Point to) {
        BorrowedDeviceContext borrowed(*view);
        Point best{0, 0};
        int64_t bestDistance = INT64_MAX;
        for (ControlPoint* handle : ShownHandles()) {
            if (!wanted(handle)) continue;
            const Rect square = handle->DrawnSquare(view->GetPort());
            const Point at{handle->OriginX() + (square.left + square.right) / 2,
                           handle->OriginY() + (square.top + square.bottom) / 2};
            const int64_t d = std::abs(int64_t(at.h) - to.h) + std::abs(int64_t(at.v) - to.v);
            if (d < bestDistance) bestDistance = d, best = at;
        }
        EXPECT_NE(bestDistance, INT64_MAX);
        return best;
    };
    const auto toDevice = [this](Point at) { return PageToDevice(view, at.h, at.v); };
    // Graphic objects on the paper between the staves of a measure, drawn with their tools.
    const auto drawLine = [&](int measure) {
        ASSERT_TRUE(RunCommand(kCmdGraphicsLine));
        Click(StaffPoint(measure, kRepaintInvariantTestBass, 150, 12));
        Click(StaffPoint(measure, kRepaintInvariantTestBass, 650, 14));
    };
    const auto drawBox = [&](int command, int measure) {
        ASSERT_TRUE(RunCommand(command));
        const QPoint from = toDevice(StaffPoint(measure, kRepaintInvariantTestBass, 300, 15));
        DragFrom(from, toDevice(StaffPoint(measure, kRepaintInvariantTestBass, 800, 11)) - from,
                 "the paper, drawing a box");
    };
    const auto lineMiddle = [&](int measure) {
        const Point a = StaffPoint(measure, kRepaintInvariantTestBass, 150, 12);
        const Point b = StaffPoint(measure, kRepaintInvariantTestBass, 650, 14);
        return Point{(a.h + b.h) / 2, (a.v + b.v) / 2};
    };
    const auto boxMiddle = [&](int measure) {
        const Point a = StaffPoint(measure, kRepaintInvariantTestBass, 300, 15);
        const Point b = StaffPoint(measure, kRepaintInvariantTestBass, 800, 11);
        return Point{(a.h + b.h) / 2, (a.v + b.v) / 2};
    };
    // The heads of the chord made of the first chord and a head added two steps above it.
    Point chordLow{0, 0}, chordHigh{0, 0};
    Point restAt{0, 0};
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<Point()> at;
        QPoint by;
    } drags[] = {
        {"note", [] {}, [this] { return HeadPoint(1, kRepaintInvariantTestTreble, 0); }, QPoint(0, -10)},
        {"dynamic", [] {},
         [&] {
             DrawPatch* dynamic = firstDynamic();
             EXPECT_NE(dynamic, nullptr);
             return dynamic ? middleOf(dynamic) : Point{0, 0};
         },
         QPoint(9, 7)},
        {"page-text", [] {},
         [&] {
             PagePageTextIterator texts(view->GetPage());
             PageText* text = texts.Next();
             EXPECT_NE(text, nullptr);
             return text ? middleOf(text) : Point{0, 0};
         },
         QPoint(14, 6)},
        // A head added to a chord, dragged up alone; then the chord taken by
        // its lower head and dragged sideways whole.
        {"chord-head",
         [&] {
             chordLow = HeadPoint(0, kRepaintInvariantTestTreble, 0);
             chordHigh = HeadPoint(0, kRepaintInvariantTestTreble, 0, 2);
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 7);
             Click(chordHigh);
         },
         [&] { return chordHigh; }, QPoint(0, -10)},
        {"chord-sideways", [] {}, [&] { return chordLow; }, QPoint(14, 0)},
        // A rest of the second voice (the minuet's measures are full in the
        // first), dragged with the second voice chosen, as the user takes it
        // where the first voice's chord stands over it.
        {"rest",
         [&] {
             restAt = StaffPoint(2, kRepaintInvariantTestTreble, 900, 5);
             ASSERT_TRUE(RunCommand(kCmdCursorInsert));
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 8);
             DefaultToolbar::Instance()->VoiceCombo()->activated(2);
             Click(restAt);
         },
         [&] { return nearest(static_cast<Pause*>(nullptr), restAt); }, QPoint(12, 0)},
        {"accidental",
         [this] {
             Choose(kCmdPaletteNotes, CMainFrame::kNotes, kToolNotes, 23);
             Click(HeadPoint(1, kRepaintInvariantTestTreble, 1));
         },
         [&] {
             return nearest(static_cast<Accident*>(nullptr), HeadPoint(1, kRepaintInvariantTestTreble, 1));
         },
         QPoint(-9, 5)},
        // A note of a marked area of three chords: the press drags it alone.
        {"note-of-a-marked-area",
         [this] {
             MarkChords({1, 2, 3});
         },
         [this] { return HeadPoint(0, kRepaintInvariantTestTreble, 2); }, QPoint(0, -10)},
        // A line dragged by its stroke, which the arrow takes while the
        // handles of the lines are shown.
        {"line",
         [&] {
             drawLine(1);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
             ASSERT_TRUE(RunCommand(kCmdHandlesLines));
         },
         [&] { return lineMiddle(1); }, QPoint(10, 8)},
        // A rectangle and an ellipse dragged by their centre handles.
        {"rectangle",
         [&] {
             drawBox(kCmdGraphicsRectangle, 2);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
             ASSERT_TRUE(RunCommand(kCmdHandlesRectangles));
         },
         [&] {
             return handleNear([](ControlPoint* h) { return dynamic_cast<QuadratoCP*>(h) != nullptr; },
                               boxMiddle(2));
         },
         QPoint(-8, 7)},
        {"ellipse",
         [&] {
             drawBox(kCmdGraphicsEllipse, 3);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
             ASSERT_TRUE(RunCommand(kCmdHandlesEllipses));
         },
         [&] {
             return handleNear([](ControlPoint* h) { return dynamic_cast<CerchioCP*>(h) != nullptr; },
                               boxMiddle(3));
         },
         QPoint(9, -5)},
        // A line and a rectangle marked by a band and grouped, dragged by the group's handle.
        {"group",
         [&] {
             drawLine(0);
             drawBox(kCmdGraphicsRectangle, 0);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
             MarkBand(StaffPoint(0, kRepaintInvariantTestBass, 100, 16),
                      StaffPoint(0, kRepaintInvariantTestBass, 900, 10));
             ASSERT_TRUE(RunCommand(kCmdGroupGraphics));
             view->GetPort()->DeleteSelection();
             ASSERT_TRUE(RunCommand(kCmdHandlesGroups));
         },
         [&] {
             return handleNear([](ControlPoint* h) { return dynamic_cast<CompositeObjCP*>(h) != nullptr; },
                               boxMiddle(0));
         },
         QPoint(11, -6)},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        d.prepare();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        const Point at = d.at();
        // A full redraw builds the handles anew, none selected: the dragged
        // handle is let go before each picture, as a click on the paper does.
        const auto deselected = [this](bool ran) {
            BorrowedDeviceContext borrowed(*view);
            ArrowSelection::DeselectAllHandles(view, view->GetPort());
            return ran;
        };
        ExpectEditRepaintsAll(
            view, std::string("symbol-drag-") + d.name,
            [&] {
                DragFrom(toDevice(at), d.by, std::string("the ") + d.name);
                deselected(true);
            },
            [&] { return deselected(RunCommand(kCmdEditUndo)); },
            [&] { return deselected(RunCommand(kCmdEditRedo)); });
        ASSERT_TRUE(RunCommand(kCmdHideHandles));
        ClearShownHandleKinds();
        view->GetPort()->DeleteSelection();
        DefaultToolbar::Instance()->VoiceCombo()->activated(0);
    }
}

// A line attribute given to the graphic objects of a marked area (each kind:
// line, rectangle, ellipse, rounded rectangle; each broken line style, thin
// and thick): the area stays marked, and with its highlight taken off the
// window shows what a full redraw shows.
TEST_F(RepaintInvariantTest, ALineAttributeOnAMarkedAreaRepaintsWhatAFullRedrawShows) {
    const struct {
        const char* name;
        int tool;
    } kinds[] = {{"line", kCmdGraphicsLine},
                 {"rectangle", kCmdGraphicsRectangle},
                 {"ellipse", kCmdGraphicsEllipse},
                 {"rounded-rectangle", kCmdGraphicsRoundRectangle}};
    const struct {
        const char* name;
        int command;
    } styles[] = {{"dashed", kCmdLineTypeFirst + 1}, {"dash-dot", kCmdLineTypeFirst + 2}};
    const struct {
        const char* name;
        int command; // 0: the thinnest line the tool draws
    } thicknesses[] = {{"thin", 0}, {"thick", kCmdLineThicknessFirst + 2}};
    // Over the second and third measures of the treble staff, and the band
    // marked around it.
    const Point from = StaffPoint(1, kTrebleStaff, 150, 14), to = StaffPoint(2, kTrebleStaff, 600, -2);
    const Point bandFrom{from.h - 150, from.v - 150}, bandTo{to.h + 150, to.v + 150};
    for (const auto& kind : kinds)
        for (const auto& thickness : thicknesses)
            for (const auto& style : styles) {
                const std::string name =
                    std::string("line-attribute-") + kind.name + "-" + thickness.name + "-" + style.name;
                SCOPED_TRACE(name);
                ASSERT_TRUE(RunCommand(kind.tool));
                const QPoint a = PageToDevice(view, from.h, from.v), b = PageToDevice(view, to.h, to.v);
                if (kind.tool == kCmdGraphicsLine) {
                    Click(from);
                    Click(to);
                } else {
                    DragFrom(a, b - a, "the paper, drawing a box");
                }
                ASSERT_TRUE(RunCommand(kCmdCursorArrow));
                MarkBand(bandFrom, bandTo);
                if (thickness.command) {
                    ASSERT_TRUE(RunCommand(thickness.command));
                }
                ASSERT_TRUE(RunCommand(style.command));
                ASSERT_NE(view->GetPort()->GetSelection(), nullptr) << "the area stays marked";
                const std::vector<GraphicObj*> made = GraphicObjectsOnPage();
                ASSERT_EQ(made.size(), 1u);
                EXPECT_EQ(made[0]->GetLineType(), GraphicObjectCommands::LineTypeOf(style.command));
                {
                    BorrowedDeviceContext borrowed(*view);
                    view->LiftMarkedArea();
                    view->GetPort()->DeleteSelection();
                }
                const QImage shown = ShownPage(view);
                EXPECT_TRUE(SamePixels(shown, RedrawnInFull(view), name));
                // The next case starts on a page without the object.
                {
                    BorrowedDeviceContext borrowed(*view);
                    MemoryManager::Instance()->BeginEdit();
                    for (GraphicObj* object : GraphicObjectsOnPage())
                        DeleteGraphicObject(view->GetSheet(), view->WindowZuna::GetDocument(), object);
                    MemoryManager::Instance()->EndEdit();
                }
                RedrawnInFull(view);
            }
}

// The cells of the page redrawn one by one show what a drawing of the whole
// page shows, also where a sloped line (a beam's edge) crosses a cell's edge.
TEST_F(RepaintInvariantTest, EveryCellRedrawnShowsWhatAFullRedrawShows) {
    const QImage full = FullyRedrawnPage(view);
    {
        BorrowedDeviceContext borrowed(*view);
        WindowSheet* sheet = view->GetSheet();
        for (int32_t i = 0; i < sheet->CellCount(); ++i)
            sheet->Cell(i).dirty = 1;
        sheet->RedrawDirty();
    }
    EXPECT_TRUE(SamePixels(ShownNow(view), full, "every-cell-redrawn"));
}

// "Zoom +" and "Zoom -" file the page anew at the new zoom, as the zoom list
// does: a cell that an edit repaints afterwards shows what a full redraw
// shows, also where what an object covers changes with the zoom.
TEST_F(RepaintInvariantTest, EveryCellRedrawnAfterAZoomStepShowsWhatAFullRedrawShows) {
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    ShownNow(view);
    for (int command : {kCmdZoomOut, kCmdZoomOut, kCmdZoomIn, kCmdZoomIn, kCmdZoomIn}) {
        ASSERT_TRUE(RunCommand(command));
        ShownNow(view);
        {
            BorrowedDeviceContext borrowed(*view);
            WindowSheet* sheet = view->GetSheet();
            for (int32_t i = 0; i < sheet->CellCount(); ++i)
                sheet->Cell(i).dirty = 1;
            view->Update();
        }
        const QImage shown = ShownPage(view);
        const std::string name = "zoom-step-" + std::to_string(view->GetPort()->_zoomRatio);
        EXPECT_TRUE(SamePixels(shown, RedrawnInFull(view), name));
    }
}

// A line with each kind of end (arrowheads, dots, the trill line): drawn
// with its tool, given its ends with the line marked, moved by its body and
// erased, each undone and redone. The line lies just inside a corner of the
// window's cells, so that its ends reach cells its straight line does not:
// the window shows what a full redraw shows after each step.
TEST_F(RepaintInvariantTest, ALineWithEachEndKindRepaintsWhatAFullRedrawShows) {
    // Each step's check starts from the page the check before it drew last,
    // where only reading came between them.
    QImage drawnPage = FullyRedrawnPage(view);
    // The cell borders nearest to the middle of the first system's staves.
    const Point middle{
        StaffPoint(1, kTrebleStaff, 500, 1).h,
        (StaffPoint(1, kTrebleStaff, 0, 1).v + StaffPoint(1, kRepaintInvariantTestBass, 0, 9).v) / 2};
    Point border{INT32_MAX, INT32_MAX};
    for (int32_t i = 0; i < view->GetSheet()->CellCount(); ++i) {
        const Rect& cell = view->GetSheet()->Cell(i).rectangle;
        if (std::abs(cell.left - middle.h) < std::abs(border.h - middle.h)) border.h = cell.left;
        if (std::abs(cell.top - middle.v) < std::abs(border.v - middle.v)) border.v = cell.top;
    }
    // The straight line's own box, with its pen's margin, stays a pixel or
    // two short of the borders; its arrowheads and dots reach past them.
    constexpr int32_t kInside = 60;
    const Point from{border.h - 700, border.v - kInside}, to{border.h - kInside, border.v - kInside};
    const Point lineMiddle{(from.h + to.h) / 2, from.v};
    const QPoint moveBy(0, 8);
    for (int command = kCmdSpecialLineFirst; command <= kCmdSpecialLineLast; ++command) {
        const uint8_t kind = GraphicObjectCommands::SpecialKindOf(command);
        const std::string name = "line-end-" + std::to_string(kind);
        SCOPED_TRACE(name);
        ExpectEditRepaintsAll(
            view, name + "-drawn",
            [&] {
                ASSERT_TRUE(RunCommand(kCmdGraphicsLine));
                Click(from);
                Click(to);
                ASSERT_EQ(GraphicObjectsOnPage().size(), 1u);
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); },
            &drawnPage);
        const auto give = [&] {
            ASSERT_TRUE(RunCommand(kCmdCursorArrow));
            MarkBand(Point{from.h - 150, from.v - 150}, Point{to.h + 150, to.v + 150});
            ASSERT_TRUE(RunCommand(command));
            BorrowedDeviceContext borrowed(*view);
            view->LiftMarkedArea();
            view->GetPort()->DeleteSelection();
        };
        // A drawn line already has plain ends: giving them again changes
        // nothing and makes no step to undo.
        if (kind == Linea::kPlain) {
            give();
            drawnPage = QImage();
        } else {
            ExpectEditRepaintsAll(
                view, name + "-given", give, [this] { return RunCommand(kCmdEditUndo); },
                [this] { return RunCommand(kCmdEditRedo); }, &drawnPage);
        }
        const std::vector<GraphicObj*> made = GraphicObjectsOnPage();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(static_cast<Linea*>(made[0])->GetSpecialKind(), kind);
        const Point stored = made[0]->GetFirst();
        ExpectEditRepaintsAll(
            view, name + "-moved",
            [&] {
                // The arrow takes a line by its stroke while the handles of
                // the lines are shown.
                ASSERT_TRUE(RunCommand(kCmdCursorArrow));
                ASSERT_TRUE(RunCommand(kCmdHandlesLines));
                DragFrom(PageToDevice(view, lineMiddle.h, lineMiddle.v), moveBy, "the " + name + " line");
                ASSERT_TRUE(RunCommand(kCmdHandlesLines));
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); },
            &drawnPage);
        ASSERT_NE(made[0]->GetFirst().v, stored.v);
        const QPoint movedMiddle = PageToDevice(view, lineMiddle.h, lineMiddle.v) + moveBy;
        ExpectEditRepaintsAll(
            view, name + "-erased",
            [&] {
                ASSERT_TRUE(RunCommand(kCmdCursorEraser));
                PressAndRelease(view->viewport(), QPointF(movedMiddle));
                ASSERT_TRUE(GraphicObjectsOnPage().empty());
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); },
            &drawnPage);
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
        drawnPage = QImage();
    }
}

// Each handle paints only inside the cells it is filed in, at 50 %, where the
// squares of neighbouring handles crowd together.
TEST_F(RepaintInvariantTest, EveryHandlePaintsOnlyInsideTheCellsItIsFiledInAt50) {
    ASSERT_TRUE(RunCommand(kCmdZoom50));
    view->UpdateNow();
    QCoreApplication::processEvents();
    ExpectEveryHandlePaintsInsideItsCells("50");
}

// Texts of each kind put on the page with their tools (a text, a lyric, a
// chord diagram, a fingering, a dynamic, a tuplet's number; the minuet has
// its title, its composer and its staff names): each insertion, its Undo and
// its Redo repaint what a full redraw shows; then at every zoom of the View
// menu every text, as every other object, paints only inside the cells it is
// filed in, which are what its erasing and its repainting cover.
TEST_F(RepaintInvariantTest, EveryKindOfTextPaintsOnlyInsideTheCellsItIsFiledIn) {
    ExpectEveryKindOfTextPaintsOnlyInsideItsCells();
}

// The same texts drawn in a second font: the font table draws each face the
// document names with another of the program's faces (its serif texts sans
// serif, its monospaced numbers serif), as the user sets it in "Table des
// polices", so that the texts' filed bounds and their ink come from other glyphs.
TEST_F(RepaintInvariantTest, EveryKindOfTextPaintsOnlyInsideTheCellsItIsFiledInInASecondFont) {
    struct Substitution {
        const char* face;
        const char* drawnWith;
    };
    const Substitution substitutions[] = {{"Times New Roman", ProgramFaces::kSans},
                                          {"Courier New", ProgramFaces::kSerif}};
    for (const Substitution& substitution : substitutions) {
        if (!FontList::Instance().Contains(substitution.face))
            FontList::Instance().Add(substitution.face, "?");
        for (FontPair* pair = FontList::Instance().First(); pair; pair = pair->next)
            if (std::strcmp(pair->docFontName, substitution.face) == 0)
                pair->SetSystemName(substitution.drawnWith);
    }
    view->UpdateNow();
    RedrawnInFull(view);
    ExpectEveryKindOfTextPaintsOnlyInsideItsCells();
    // The table as the other tests find it: each face drawn as it is named.
    for (const Substitution& substitution : substitutions)
        for (FontPair* pair = FontList::Instance().First(); pair; pair = pair->next)
            if (std::strcmp(pair->docFontName, substitution.face) == 0) pair->SetSystemName("?");
}

void RepaintInvariantTest::ExpectEveryKindOfTextPaintsOnlyInsideItsCells() {
    const struct {
        const char* name;
        std::function<void()> insert;
    } texts[] = {
        {"staff-text",
         [this] { InsertTextOfKind(TextPref::kSelectedStaff, StaffPoint(1, kTrebleStaff, 300, 14)); }},
        {"all-staves-text",
         [this] { InsertTextOfKind(TextPref::kAllStaves, StaffPoint(2, kTrebleStaff, 300, 14)); }},
        {"page-text", [this] { InsertTextOfKind(TextPref::kPage, StaffPoint(3, kTrebleStaff, 200, 16)); }},
        {"lyric",
         [this] {
             Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 2);
             Click(HeadPoint(1, kTrebleStaff, 0));
         }},
        {"fingering",
         [this] {
             Choose(kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 16);
             Click(HeadPoint(2, kTrebleStaff, 0));
         }},
        {"dynamic",
         [this] {
             Choose(kCmdPaletteDynamics, CMainFrame::kDynamics, kToolDynamics, 4);
             Click(StaffPoint(3, kTrebleStaff, 300, -3));
         }},
        {"tempo",
         [this] {
             bool done = false;
             EXPECT_TRUE(DriveModalDialog<DTempoMetronomo>(
                 [&] { done = RunCommand(kCmdTempo); },
                 [](DTempoMetronomo& dialog) {
                     using D = DTempoMetronomo;
                     dialog.SetItemText(MeasureRangeFields::kFromField, "2");
                     dialog.SetItemText(MeasureRangeFields::kToField, "2");
                     dialog.SetItemText(D::kFromBeatField, "1");
                     dialog.SetItemText(D::kToBeatField, "3");
                     dialog.SetItemText(D::kMetronomeField, "132");
                     ClickItem(dialog, ui::kIdOk);
                 }));
             EXPECT_TRUE(done);
         }},
        {"tuplet",
         [this] {
             MarkChords({1, 2, 3});
             InsertTuplet("3", "2");
             view->GetPort()->DeleteSelection();
         }},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        ExpectEditRepaintsAll(
            view, std::string("text-inserted-") + text.name, text.insert,
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
    }
    // A staff text moved with the arrow, then erased, each undone and redone.
    const auto filedOfKind = [this](auto kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        std::vector<DrawPatch*> found;
        WindowSheet* sheet = view->GetSheet();
        for (int32_t i = 0; i < sheet->CellCount(); ++i)
            for (const SheetEntry& entry : sheet->Cell(i).entries)
                if (dynamic_cast<Kind*>(entry.object) &&
                    std::find(found.begin(), found.end(), entry.object) == found.end())
                    found.push_back(entry.object);
        return found;
    };
    const auto middleOf = [this](DrawPatch* object) {
        BorrowedDeviceContext borrowed(*view);
        RectList rects;
        object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        EXPECT_FALSE(rects.empty());
        return rects.empty() ? QPoint()
                             : PageToDevice(view, (rects[0].left + rects[0].right) / 2,
                                            (rects[0].top + rects[0].bottom) / 2);
    };
    const std::vector<DrawPatch*> staffTexts = filedOfKind(static_cast<MeasureStaffText*>(nullptr));
    ASSERT_EQ(staffTexts.size(), 2u);
    ASSERT_FALSE(filedOfKind(static_cast<Liriche*>(nullptr)).empty());
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    // The erasure starts from the page the move's check drew last.
    QImage drawnPage;
    ExpectEditRepaintsAll(
        view, "text-moved", [&] { DragFrom(middleOf(staffTexts[0]), QPoint(9, 7), "the staff text"); },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); }, &drawnPage);
    ExpectEditRepaintsAll(
        view, "text-erased",
        [&] {
            ASSERT_TRUE(RunCommand(kCmdCursorEraser));
            PressAndRelease(view->viewport(), QPointF(middleOf(staffTexts[0])));
            EXPECT_EQ(filedOfKind(static_cast<MeasureStaffText*>(nullptr)).size(), 1u);
        },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); }, &drawnPage);
    ASSERT_TRUE(RunCommand(kCmdCursorInsert));
    for (int zoom : {kCmdZoom100, kCmdZoom50, kCmdZoom75, kCmdZoom150, kCmdZoom200, kCmdZoom400,
                     kCmdZoomFitWidth, kCmdZoomFitPage}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(RunCommand(zoom));
        view->UpdateNow();
        QCoreApplication::processEvents();
        RedrawnInFull(view);
        ExpectEveryFiledObjectPaintsInsideItsCells();
    }
}

// Values saved in the notes dialog and a chosen head shape reach the notes
// of the page (nothing marked); the screen then shows what a full redraw
// shows, beams over lengthened stems and moved accidentals included.
TEST_F(RepaintInvariantTest, EveryNoteLayoutChangeFromTheNotesDialogRepaintsWhatAFullRedrawShows) {
    using Notes = DOpzioniNote;
    struct Change {
        std::string name;
        Notes::Value value;
        const char* text; // saved in the value's field
        int shape;        // the shape button pressed (1 to 6), 0 none
    };
    const std::vector<Change> changes = {
        {"stem-height", Notes::kStemHeight, "450", 0},       {"head-size", Notes::kHeadSize, "150", 0},
        {"accidental-gap", Notes::kAccidentalGap, "300", 0}, {"diamond-heads", Notes::kStemHeight, "300", 3},
        {"line-heads", Notes::kHeadSize, "60", 5},
    };
    // Each change starts from the page the check before it drew last.
    QImage drawnPage;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ExpectEditRepaintsAll(
            view, change.name,
            [this, &change] {
                EXPECT_TRUE(DriveModalDialog<Notes>(
                    [this] { ASSERT_TRUE(RunCommand(kCmdNoteOptions)); },
                    [&change](Notes& dialog) {
                        ui::Dialog& page = dialog.Page(Notes::PageOf(change.value));
                        const auto& row = Notes::Row(change.value);
                        page.SetItemText(row.field, QString::fromLatin1(change.text));
                        ClickItem(page, row.saveButton);
                        if (change.shape) ClickItem(dialog.Page(0), Notes::kShapeButtons[change.shape - 1]);
                        ClickItem(dialog, ui::kIdOk);
                    }));
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); },
            &drawnPage);
    }
}
