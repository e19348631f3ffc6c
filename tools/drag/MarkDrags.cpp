/*
 * Turns a press on a mark into a running drag: a starter builds the dragger that suits the mark,
 * picking the grip under the press first where there are several, and RunInMarkDrags passes it to
 * DragSession::Begin with a selection of that one mark. StartMarkDragAtPoint finds the kind of a
 * hit object by casts and forwards it, while the functions registered by InstallMarkDrags turn a
 * placed mark's point back into page coordinates and call the same starters with sizing on. The
 * starters begin nothing when the window, its sheet or the mark is null.
 */
#include "tools/drag/MarkDrags.h"

#include "model/marks/Liriche.h"
#include "model/marks/MarkValue.h"
#include "model/marks/PageText.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "tools/drag/ArpeggioDrag.h"
#include "tools/drag/BeamDrag.h"
#include "tools/drag/ClafDrag.h"
#include "tools/drag/NoteAttributeDrag.h"
#include "tools/drag/PageTextDrag.h"
#include "tools/drag/PauseDrag.h"
#include "tools/drag/VoiceSymbolAttributeDrag.h"

#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/WindowZuna.h"
#include "edit/SpannerHitTests.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Trillo.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"
#include "store/TrackedAllocation.h"
#include "tools/drag/CodaDrag.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/EndDrag.h"
#include "tools/drag/HairpinDrag.h"
#include "tools/drag/LineMarkDrag.h"
#include "tools/drag/StaffSymbolDrag.h"
#include "tools/insert/LineMarkInsertion.h"

#include <memory>

namespace {
constexpr const char* kMarkDragsFile = "ZunaDrag";

// Selection::Add takes a list element, so the mark is wrapped in a new one, created under this
// file's tag and line.
Selection SelectionOfOne(void* object) {
    Selection selection;
    selection.Add(TrackedCreate<ListElem>(kMarkDragsFile, __LINE__, object));
    return selection;
}

// The coordinate's own system wins; without one, the system is looked up through the measure. Null
// when the coordinate has neither, which GrabPoint and PagePoint treat as a top of 0.
System* SystemOf(const MeasureStaffCrd& crd) {
    if (crd.GetSystem()) return crd.GetSystem();
    Measure* measure = crd.GetMeasure();
    return measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
}

// The press in the frame of the clicked system.
Point GrabPoint(WindowZuna* window, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    System* system = SystemOf(crd);
    // With a left margin of 50 and a system top of 300, the page point (170, 340) becomes (120,
    // 40). A missing page or system counts as 0, which leaves that axis in page coordinates.
    const int32_t left = window->GetPage() ? window->GetPage()->GetLeftMargin() : 0;
    return Point{x - left, y - (system ? system->GetTop() : 0)};
}

// JoinLastStep has to come before Begin, because the move leaves the local pointer empty. Only a
// sizing drag joins the step of the placement before it; the other drags go to the session as they
// were built.
void RunInMarkDrags(WindowZuna* window, std::unique_ptr<Dragger> dragger, void* object, bool sizing) {
    if (sizing) dragger->JoinLastStep();
    DragSession::Begin(window, std::move(dragger), SelectionOfOne(object));
}

template <class Line>
void StartLineDrag(GraphicPort* port, WindowZuna* window, Line* line, const MeasureStaffCrd& grabbed,
                   int32_t x, int32_t y, bool sizing) {
    if (!window || !line || !window->GetSheet()) return;
    // Two frames are in use here: the grip test gets the point relative to the clicked system,
    // while the dragger built below gets the unchanged page point x, y.
    const auto grip =
        LineMarkDrag<Line>::GripAt(port, line, SystemOf(grabbed), GrabPoint(window, grabbed, x, y));
    RunInMarkDrags(window,
                   std::make_unique<LineMarkDrag<Line>>(grip, grabbed, line, x, y, window->GetSheet(), port),
                   line, sizing);
}

// The sizing drags receive the point from the page's left margin and the system's top.
WindowZuna* SizingWindow(WindowSheet* sheet) {
    // Null when there is no window or when it shows another sheet than the one the mark was placed
    // on. The callers then return, and the placed mark simply stays as it is.
    WindowZuna* window = WindowZuna::instance;
    return window && window->GetSheet() == sheet ? window : nullptr;
}
// The inverse of GrabPoint: with margin 50 and top 300, (120, 40) goes back to (170, 340). Both
// must use the same system and margin, since the starters run GrabPoint on this result and the
// grip test would otherwise see a shifted point. The window must not be null.
Point PagePoint(const MeasureStaffCrd& crd, WindowZuna* window, int32_t x, int32_t y) {
    System* system = SystemOf(crd);
    const int32_t left = window->GetPage() ? window->GetPage()->GetLeftMargin() : 0;
    return Point{x + left, y + (system ? system->GetTop() : 0)};
}

// Start is a template argument, so each instantiation is a plain function whose address fits a
// slot of LineMarkDrags. The starters' default for sizing is not part of their function type,
// which is why true is passed explicitly below.
template <class Line,
          void (*Start)(GraphicPort*, WindowZuna*, Line*, const MeasureStaffCrd&, int32_t, int32_t, bool)>
void SizeLine(GraphicPort* port, WindowSheet* sheet, Line* line, const MeasureStaffCrd& crd, int32_t x,
              int32_t y) {
    WindowZuna* window = SizingWindow(sheet);
    if (!window || !line) return;
    const Point at = PagePoint(crd, window, x, y);
    Start(port, window, line, crd, at.h, at.v, true);
}

// The anchor coordinate of the clicked page, as the hit tests fill it.
MeasureStaffCrd AnchorCrd(const SystemCrd& crd) {
    return MeasureStaffCrd(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
}
} // namespace

// An ordinary drag takes the grip under the press. A sizing drag may first open the wedge of a new
// hairpin, and then both the grip and the starting x are replaced.
void StartHairpinDrag(GraphicPort* port, WindowZuna* window, Hairpin* hairpin, const MeasureStaffCrd& grabbed,
                      int32_t x, int32_t y, bool sizing) {
    if (!window || !hairpin || !window->GetSheet()) return;
    auto grip = HairpinDrag::GripAt(port, hairpin, SystemOf(grabbed), GrabPoint(window, grabbed, x, y));
    Staff* staff = grabbed.GetStaff();
    // The order of the conditions matters: without sizing the hairpin is never altered, and the
    // staff is checked before its line space is read. A sizing drag without a staff, or one where
    // OpenNewWedge answers false, goes on as a plain drag from the press.
    const bool opened = sizing && staff && HairpinDrag::OpenNewWedge(port, hairpin, staff->GetLineSpace());
    // A new wedge is sized by its open end, which now stands right of the
    // press: the drag starts there, so that the end follows the pointer.
    const int32_t fromPress = opened ? hairpin->LegEndPoint(port).h - hairpin->ApexPoint(port).h : 0;
    // The grip above was measured before the wedge was opened, so it no longer fits the new shape.
    if (opened) grip = HairpinDrag::Grip::kUpperEnd;
    auto drag =
        std::make_unique<HairpinDrag>(grip, grabbed, hairpin, x + fromPress, y, window->GetSheet(), port);
    // With the apex at 200 and the leg's end at 260, fromPress is 60: a press at x = 205 starts
    // the drag at 265, and the dragger is told of the 60 between them. This must happen before the
    // dragger is moved into the session.
    if (opened) drag->SizeFromPress(fromPress);
    RunInMarkDrags(window, std::move(drag), hairpin, sizing);
}

// The octave, pedal and trill starters differ only in the Line type that the template deduces from
// their pointer. As ordinary functions of one shape, they can also be given to SizeLine as its
// Start argument.
void StartOttavaDrag(GraphicPort* port, WindowZuna* window, Ottava* ottava, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing) {
    StartLineDrag(port, window, ottava, grabbed, x, y, sizing);
}

void StartPedaleDrag(GraphicPort* port, WindowZuna* window, Pedale* pedale, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing) {
    StartLineDrag(port, window, pedale, grabbed, x, y, sizing);
}

void StartTrilloDrag(GraphicPort* port, WindowZuna* window, Trillo* trillo, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing) {
    StartLineDrag(port, window, trillo, grabbed, x, y, sizing);
}

bool StartEndingsDrag(GraphicPort* port, WindowZuna* window, Endings* endings, int32_t x, int32_t y) {
    // The page is required here as well, because its left margin is read without a fallback.
    if (!window || !endings || !window->GetSheet() || !window->GetPage()) return false;
    const int32_t left = window->GetPage()->GetLeftMargin();
    // The clicked system: the first of the bracket's systems whose band holds the press.
    System* previous = nullptr;
    for (MarkEndings* mark : Children<EndingsMarkEndingsRel>(endings)) {
        Measure* measure = MeasureMeasureSymbolRel::GetMeasure(mark);
        System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
        // A bracket can have several marks in one system, and the grip test works per system, so
        // neighbouring marks of the same system are tested once: systems A, A, B give one test of
        // A and one of B. Marks without a measure or system are passed over.
        if (!system || system == previous) continue;
        previous = system;
        const EndDrag::Grip grip = EndDrag::GripAt(port, endings, system, left, x, y);
        if (grip == EndDrag::Grip::kNone) continue;
        // The first system that yields a grip ends the search, so at most one drag is begun.
        RunInMarkDrags(window, std::make_unique<EndDrag>(grip, endings, x, y, window->GetSheet()), endings,
                       false);
        return true;
    }
    return false;
}

namespace {
// Shared by dynamics, staff texts and free symbols. These have no grips to choose from, so the
// dragger is built straight from the page point.
template <class Symbol>
void StartStaffSymbolDrag(GraphicPort* port, WindowZuna* window, Symbol* symbol, int32_t x, int32_t y) {
    if (!window || !symbol || !window->GetSheet()) return;
    RunInMarkDrags(
        window,
        std::make_unique<StaffSymbolDrag<Symbol>>(x, y, window->GetSheet(), symbol, port, window->GetPage()),
        symbol, false);
}
} // namespace

void StartDinamicheDrag(GraphicPort* port, WindowZuna* window, Dinamiche* mark, int32_t x, int32_t y) {
    StartStaffSymbolDrag(port, window, mark, x, y);
}

void StartTextDrag(GraphicPort* port, WindowZuna* window, MeasureStaffText* text, int32_t x, int32_t y) {
    StartStaffSymbolDrag(port, window, text, x, y);
}

void StartSimboliVariDrag(GraphicPort* port, WindowZuna* window, SimboliVari* symbol, int32_t x, int32_t y) {
    StartStaffSymbolDrag(port, window, symbol, x, y);
}

void StartCodaDrag(GraphicPort* port, WindowZuna* window, Coda* coda, int32_t x, int32_t y) {
    if (!window || !coda || !window->GetSheet()) return;
    RunInMarkDrags(window,
                   std::make_unique<CodaDrag>(x, y, window->GetSheet(), coda, port, window->GetPage()), coda,
                   false);
}

void StartNoteAttributeDrag(GraphicPort*, WindowZuna* window, NoteAttribute* attribute, int32_t x,
                            int32_t y) {
    // A MarkValue is also a NoteAttribute and would pass as one, so it is refused here for direct
    // callers too, not just in StartMarkDragAtPoint.
    if (!window || !attribute || !window->GetSheet() || dynamic_cast<MarkValue*>(attribute)) return;
    RunInMarkDrags(window, std::make_unique<NoteAttributeDrag>(x, y, window->GetSheet(), attribute),
                   attribute, false);
}

void StartPageTextDrag(GraphicPort*, WindowZuna* window, PageText* text, int32_t x, int32_t y) {
    if (!window || !text || !window->GetSheet()) return;
    RunInMarkDrags(window, std::make_unique<PageTextDrag>(x, y, window->GetSheet(), text), text, false);
}

void StartPauseDrag(GraphicPort*, WindowZuna* window, Pause* rest, int32_t x, int32_t y) {
    if (!window || !rest || !window->GetSheet()) return;
    RunInMarkDrags(window, std::make_unique<PauseDrag>(x, y, window, rest), rest, false);
}

bool StartClafDrag(GraphicPort* port, WindowZuna* window, Claf* clef, int32_t x, int32_t y) {
    // The cast gives null both for a null clef and for a clef that is not a MovingClaf, so the
    // single check below covers the two cases.
    auto* moving = dynamic_cast<MovingClaf*>(clef);
    if (!window || !moving || !window->GetSheet()) return false;
    RunInMarkDrags(window, std::make_unique<ClafDrag>(x, y, window->GetSheet(), moving, port), moving, false);
    return true;
}

bool StartBeamDrag(GraphicPort* port, WindowZuna* window, Beam* beam, int32_t x, int32_t y) {
    if (!window || !beam || !window->GetSheet() || !window->GetPage()) return false;
    // The coordinate starts with just the document and page. FindBeamAt must succeed before its
    // system is read for the grip and for the dragger.
    MeasureCrd crd(window->GetDocument(), window->GetPage(), nullptr, nullptr);
    if (!FindBeamAt(port, crd, beam, x, y)) return false;
    const BeamDrag::Grip grip =
        BeamDrag::GripAt(port, beam, crd.GetSystem(), window->GetPage()->GetLeftMargin(), x);
    if (grip == BeamDrag::Grip::kNone) return false;
    RunInMarkDrags(window, std::make_unique<BeamDrag>(grip, x, y, window, beam, crd.GetSystem()), beam,
                   false);
    return true;
}

bool StartArpeggioDrag(GraphicPort* port, WindowZuna* window, Arpeggio* arpeggio, int32_t x, int32_t y,
                       bool sizing) {
    if (!window || !arpeggio || !window->GetSheet() || !window->GetPage()) return false;
    // The grip is tested for a sizing drag too, so a point that misses the arpeggio starts nothing
    // even right after its placement.
    const ArpeggioDrag::Grip grip =
        ArpeggioDrag::GripAt(port, arpeggio, window->GetPage()->GetLeftMargin(), x, y);
    if (grip == ArpeggioDrag::Grip::kNone) return false;
    RunInMarkDrags(
        window,
        std::make_unique<ArpeggioDrag>(grip, x, y, window->GetSheet(), arpeggio, port, window->GetPage()),
        arpeggio, sizing);
    return true;
}

void StartVoiceSymbolAttributeDrag(GraphicPort*, WindowZuna* window, VoiceSymbolAttribute* attribute,
                                   int32_t x, int32_t y) {
    if (!window || !attribute || !window->GetSheet()) return;
    RunInMarkDrags(window, std::make_unique<VoiceSymbolAttributeDrag>(x, y, window->GetSheet(), attribute),
                   attribute, false);
}

// The first cast that matches decides: if its hit test or starter then answers false, no later
// kind is tried. A null hit fails every cast and gives false. For starters that return nothing,
// true means that the object was passed on to them.
bool StartMarkDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit, int32_t x,
                          int32_t y) {
    MeasureStaffCrd anchor = AnchorCrd(crd);
    if (auto* mark = dynamic_cast<MarkHairpin*>(hit)) {
        Hairpin* hairpin = HairpinMarkHairpinRel::GetHairpin(mark);
        // The hit test comes first because the anchor it is given is then handed to the starter as
        // the grabbed position. The same order holds for the octave, pedal and trill lines below.
        if (!FindHairpinMarkAt(port, anchor, hairpin, x, y)) return false;
        StartHairpinDrag(port, window, hairpin, anchor, x, y);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkOttava*>(hit)) {
        Ottava* ottava = OttavaMarkOttavaRel::GetOttava(mark);
        if (!FindOttavaMarkAt(port, anchor, ottava, x, y)) return false;
        StartOttavaDrag(port, window, ottava, anchor, x, y);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkPedale*>(hit)) {
        Pedale* pedale = PedaleMarkPedaleRel::GetPedale(mark);
        if (!FindPedaleMarkAt(port, anchor, pedale, x, y)) return false;
        StartPedaleDrag(port, window, pedale, anchor, x, y);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkTrillo*>(hit)) {
        Trillo* trillo = TrilloMarkTrilloRel::GetTrillo(mark);
        if (!FindTrilloMarkAt(port, anchor, trillo, x, y)) return false;
        StartTrilloDrag(port, window, trillo, anchor, x, y);
        return true;
    }
    if (auto* mark = dynamic_cast<Dinamiche*>(hit)) {
        StartDinamicheDrag(port, window, mark, x, y);
        return true;
    }
    if (auto* text = dynamic_cast<MeasureStaffText*>(hit)) {
        StartTextDrag(port, window, text, x, y);
        return true;
    }
    if (auto* symbol = dynamic_cast<SimboliVari*>(hit)) {
        StartSimboliVariDrag(port, window, symbol, x, y);
        return true;
    }
    // A MarkValue must fall through to the later cases: its starter would refuse it without a
    // word, and true would then report a drag that never began.
    if (auto* attribute = dynamic_cast<NoteAttribute*>(hit);
        attribute && !dynamic_cast<MarkValue*>(attribute)) {
        StartNoteAttributeDrag(port, window, attribute, x, y);
        return true;
    }
    // The marker is only what was hit; the drag acts on the beam it belongs to. StartBeamDrag
    // decides the answer, including false for a null beam.
    if (auto* marker = dynamic_cast<BeamMarker*>(hit))
        return StartBeamDrag(port, window, BeamBeamMarkerRel::GetBeam(marker), x, y);
    if (auto* arpeggio = dynamic_cast<Arpeggio*>(hit)) return StartArpeggioDrag(port, window, arpeggio, x, y);
    if (auto* lyric = dynamic_cast<Liriche*>(hit)) {
        StartVoiceSymbolAttributeDrag(port, window, lyric, x, y);
        return true;
    }
    if (auto* clef = dynamic_cast<Claf*>(hit)) return StartClafDrag(port, window, clef, x, y);
    if (auto* rest = dynamic_cast<Pause*>(hit)) {
        StartPauseDrag(port, window, rest, x, y);
        return true;
    }
    if (auto* text = dynamic_cast<PageText*>(hit)) {
        StartPageTextDrag(port, window, text, x, y);
        return true;
    }
    if (auto* coda = dynamic_cast<Coda*>(hit)) {
        StartCodaDrag(port, window, coda, x, y);
        return true;
    }
    // One mark of the bracket was hit, but the starter gets the whole bracket and searches its
    // systems again for the press.
    if (auto* mark = dynamic_cast<MarkEndings*>(hit))
        return StartEndingsDrag(port, window, EndingsMarkEndingsRel::GetEndings(mark), x, y);
    return false;
}

namespace {
// The arpeggio placed by a click is sized by its lower end.
void SizeArpeggio(GraphicPort* port, WindowSheet* sheet, Arpeggio* arpeggio, const MeasureStaffCrd& crd,
                  int32_t x, int32_t y) {
    // SizeLine does not fit here, since StartArpeggioDrag takes no staff coordinate and returns a
    // bool. That result is dropped: without a grip the arpeggio keeps its placed size.
    WindowZuna* window = SizingWindow(sheet);
    if (!window || !arpeggio) return;
    const Point at = PagePoint(crd, window, x, y);
    StartArpeggioDrag(port, window, arpeggio, at.h, at.v, true);
}
} // namespace

void InstallMarkDrags() {
    // Starts from the set already installed and replaces five entries, so anything else it holds
    // is kept.
    LineMarkDrags drags = InstalledLineMarkDrags();
    drags.arpeggio = &SizeArpeggio;
    drags.hairpin = &SizeLine<Hairpin, &StartHairpinDrag>;
    drags.ottava = &SizeLine<Ottava, &StartOttavaDrag>;
    drags.pedale = &SizeLine<Pedale, &StartPedaleDrag>;
    drags.trillo = &SizeLine<Trillo, &StartTrilloDrag>;
    InstallLineMarkDrags(drags);
}
