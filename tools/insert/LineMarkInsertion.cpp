/*
 * Turns a click in a system into an arpeggio, hairpin, ottava, pedal or trill. Each Insert
 * function finds the measure staff under the point, has the matching Create function build the
 * mark there with both ends on the clicked point, files it in the sheet and then hands it to the
 * installed drag, if there is one. The drags sit in one shared table that is read at the moment of
 * the click, so they can be installed before or after the click entries. MeasurePosition supplies
 * the measure-relative coordinates that all of this rests on.
 */
#include "tools/insert/LineMarkInsertion.h"
#include "platform/HookSlots.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"

namespace {

constexpr const char* kStructure = "s && mis && st";
constexpr int kArpeggioLine = 47;
constexpr int kHairpinLine = 45;
constexpr int kOttavaLine = 48;
constexpr int kPedaleLine = 46;
constexpr int kTrilloLine = 48;
constexpr const char* kArpeggioGlyph = "_Arpeggio_";
constexpr const char* kTrilloBracketGlyph = "_TrilloBracket_";
// A double, so that dividing it by the usable width keeps the fraction; the integer constant below
// serves the comparisons and the vertical scale.
constexpr double kLineMarkInsertionThousandths = 1000.0;
constexpr int32_t kLineMarkInsertionThousandthsOfSpace = 1000;

// Starts with every drag null. The Insert functions test their drag before calling it, so a click
// still places its mark while the table is empty.
LineMarkDrags gDrags{};
// Registers the table at program start under a name for HookSlots. The test holds only when all
// five drags are set; one null among them makes it false.
[[maybe_unused]] const bool kSlotInLineMarkInsertion = HookSlots::Register("line-mark drags", [] {
    return gDrags.arpeggio && gDrags.hairpin && gDrags.ottava && gDrags.pedale && gDrags.trillo;
});

// The system, measure and staff of the coordinate must exist.
void CheckStructure(const MeasureStaffCrd& crd, const char* file, int line) {
    if (!crd.GetSystem() || !crd.GetMeasure() || !crd.GetStaff() || !crd.GetMeasureStaff())
        AssertFailed(kStructure, file, line);
}

// The measure's usable width after its header, and the header's width.
struct MeasureWidths {
    int32_t header = 0;
    int32_t usable = 0;
};

// Splits the measure's width into header and remainder: a width of 500 with a header of 100 leaves
// 400 usable. The remainder is zero or negative when the header takes the whole width, so callers
// test it before dividing.
MeasureWidths WidthsOf(GraphicPort* port, const MeasureStaffCrd& crd) {
    Measure* measure = crd.GetMeasure();
    const int32_t header = MeasureHeaderWidth(port, measure, crd.GetStaff()->GetLineSpace());
    return MeasureWidths{header, measure->GetWidth() - header};
}

// Whether the point lies inside the measure: right of its left edge (in its
// header counts) and left of its right end. A measure without usable width
// holds no place for a line.
bool InsideMeasure(GraphicPort* port, const MeasureStaffCrd& crd, int32_t at) {
    const MeasureWidths widths = WidthsOf(port, crd);
    if (widths.usable <= 0) return false;
    // `at` counts from the end of the header, so the measure's left edge lies at a negative value.
    // With a header of 100 and 400 usable it is -250, and points from -249 to 999 are inside; both
    // edges themselves are outside.
    const auto header = static_cast<int32_t>(kLineMarkInsertionThousandths / widths.usable * widths.header);
    return -header < at && at < kLineMarkInsertionThousandthsOfSpace;
}

// A new anchor appended to the measure staff's symbols.
template <typename Mark> Mark* NewAnchor(const MeasureStaffCrd& crd) {
    // The anchor belongs to the measure staff as soon as it is made. A Create function that may
    // refuse must do so before calling this, or an anchor without a line would stay in the score.
    auto* mark = new Mark();
    MeasureStaffMeasStaffSymRel::Link(crd.GetMeasureStaff(), mark);
    return mark;
}

// The measure staff under the system-relative point of the clicked system.
MeasureStaffCrd FindClickedInLineMarkInsertion(const SystemCrd& crd, int32_t x, int32_t y) {
    // Only the document, page and system are known from the click; FindMeasureStaffAt fills in the
    // rest from the point.
    MeasureStaffCrd msc(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    FindMeasureStaffAt(msc, x, y);
    return msc;
}

void FileInLineMarkInsertion(WindowSheet* sheet, const SystemCrd& crd, DrawPatch* mark) {
    if (sheet && mark) sheet->Insert(crd.GetPage(), mark, false);
}

// Files a new line's first anchor on the sheet and hands the line to its
// installed drag; a line its measure refused (null) is left alone.
template <typename Line>
void FileAndDrag(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, const MeasureStaffCrd& msc,
                 Line* line,
                 void (*drag)(GraphicPort*, WindowSheet*, Line*, const MeasureStaffCrd&, int32_t, int32_t),
                 int32_t x, int32_t y) {
    if (!line) return;
    // Filed before the drag starts, so the sheet already knows the mark while the drag works on
    // it. What is filed is the anchor, not the line object.
    FileInLineMarkInsertion(sheet, crd, line->FirstMark());
    if (drag) drag(port, sheet, line, msc, x, y);
}

} // namespace

// Converts a click to thousandths: x of the usable width counted from the end of the header, y of
// the line space counted from the staff's top. A point in the header gives a negative x, a point
// above the staff a negative y. Where the width or the line space is not positive, that coordinate
// keeps the default of MeasurePoint.
MeasurePoint MeasurePosition(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    Staff* staff = crd.GetStaff();
    const int32_t lineSpace = staff->GetLineSpace();
    const MeasureWidths widths = WidthsOf(port, crd);
    // x is measured from the system's left edge, so the measure's offset within the system comes
    // off first. With the system at 100, the measure at 700 and x 800, the point is 200 into the
    // measure.
    const int32_t fromMeasure = x - (crd.GetMeasure()->GetLeft() - crd.GetSystem()->GetLeft());
    MeasurePoint point;
    // Continuing with a header of 100 and 400 usable, 200 into the measure gives 1000 / 400 * (200
    // - 100) = 250.
    if (widths.usable > 0)
        point.x = static_cast<int32_t>(kLineMarkInsertionThousandths / widths.usable *
                                       (fromMeasure - widths.header));
    // Multiplied before the integer division to keep the fraction of a space: 25 below the staff's
    // top with a line space of 10 gives 2500, two and a half spaces.
    if (lineSpace > 0) point.y = (y - staff->GetTop()) * kLineMarkInsertionThousandthsOfSpace / lineSpace;
    return point;
}

uint8_t OttavaKind(const char* descriptor) {
    return Ottava::KindOfGlyphName(descriptor);
}

// An arpeggio has no separate anchor: it is linked to the measure staff itself, unlike the lines
// below.
Arpeggio* CreateArpeggio(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    CheckStructure(crd, "ArpeggioInsertion", kArpeggioLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* arpeggio =
        new Arpeggio(AcquireFontSymbol(port, crd.document, kArpeggioGlyph), at.x, at.y, at.x, at.y);
    MeasureStaffMeasStaffSymRel::Link(crd.GetMeasureStaff(), arpeggio);
    return arpeggio;
}

// Makes a crescendo of no length, both ends at the click. There is no InsideMeasure test, so a
// hairpin is never refused and the result is not null.
Hairpin* CreateHairpin(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    CheckStructure(crd, "HairpinInsertion", kHairpinLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* mark = NewAnchor<MarkHairpin>(crd);
    auto* hairpin = new Hairpin(Hairpin::kCrescendo, at.x, at.y, at.x, at.y);
    HairpinMarkHairpinRel::Link(hairpin, mark);
    return hairpin;
}

// Like the hairpin, accepts a point anywhere relative to the measure found.
Pedale* CreatePedale(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    CheckStructure(crd, "PedaleInsertion", kPedaleLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* mark = NewAnchor<MarkPedale>(crd);
    auto* pedale = new Pedale(at.x, at.y, at.x, at.y);
    PedaleMarkPedaleRel::Link(pedale, mark);
    return pedale;
}

Ottava* CreateOttava(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                     const char* descriptor) {
    CheckStructure(crd, "OttavaInsertion", kOttavaLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    // Refused before the anchor and the glyph are created, so a null result leaves the score as it
    // was. FileAndDrag passes over the null.
    if (!InsideMeasure(port, crd, at.x)) return nullptr;
    auto* mark = NewAnchor<MarkOttava>(crd);
    auto* ottava = new Ottava(AcquireFontSymbol(port, crd.document, descriptor), OttavaKind(descriptor), at.x,
                              at.y, at.x, at.y);
    OttavaMarkOttavaRel::Link(ottava, mark);
    return ottava;
}

// Takes two glyphs, the sign named by the descriptor and the fixed one for the wave. As with the
// ottava, the InsideMeasure test comes before anything is linked or acquired.
Trillo* CreateTrillo(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                     const char* descriptor) {
    CheckStructure(crd, "TrilloInsertion", kTrilloLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    if (!InsideMeasure(port, crd, at.x)) return nullptr;
    auto* mark = NewAnchor<MarkTrillo>(crd);
    FontSymbol* sign = AcquireFontSymbol(port, crd.document, descriptor);
    FontSymbol* wave = AcquireFontSymbol(port, crd.document, kTrilloBracketGlyph);
    auto* trillo = new Trillo(sign, wave, at.x, at.y, at.x, at.y);
    TrilloMarkTrilloRel::Link(trillo, mark);
    return trillo;
}

void InsertArpeggio(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, WindowSheet* sheet) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInLineMarkInsertion(crd, x, y);
    Arpeggio* arpeggio = CreateArpeggio(port, msc, x, y);
    // The arpeggio is filed directly, since it has no FirstMark for FileAndDrag to ask for.
    FileInLineMarkInsertion(sheet, crd, arpeggio);
    if (gDrags.arpeggio) gDrags.arpeggio(port, sheet, arpeggio, msc, x, y);
}

void InsertHairpin(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInLineMarkInsertion(crd, x, y);
    FileAndDrag(crd, sheet, port, msc, CreateHairpin(port, msc, x, y), gDrags.hairpin, x, y);
}

void InsertOttava(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y,
                  const char* descriptor) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInLineMarkInsertion(crd, x, y);
    // CreateOttava runs while the arguments are evaluated, so the line exists, or has been
    // refused, before anything is filed.
    FileAndDrag(crd, sheet, port, msc, CreateOttava(port, msc, x, y, descriptor), gDrags.ottava, x, y);
}

void InsertPedale(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInLineMarkInsertion(crd, x, y);
    FileAndDrag(crd, sheet, port, msc, CreatePedale(port, msc, x, y), gDrags.pedale, x, y);
}

void InsertTrillo(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y,
                  const char* descriptor) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInLineMarkInsertion(crd, x, y);
    FileAndDrag(crd, sheet, port, msc, CreateTrillo(port, msc, x, y, descriptor), gDrags.trillo, x, y);
}

// Replaces the whole table: a drag left null in the argument clears the one installed before.
void InstallLineMarkDrags(const LineMarkDrags& drags) {
    gDrags = drags;
}

const LineMarkDrags& InstalledLineMarkDrags() {
    return gDrags;
}

// Each slot is filled only if empty, so an entry installed earlier keeps its place and repeated
// calls change nothing. Ottava and trill also pass on the descriptor of the click, which names
// their glyph.
void InstallLineMarkEntries() {
    using E = ClickEntries;
    if (!E::Get(E::Arpeggio))
        E::Install(E::Arpeggio,
                   [](const ClickArguments& a) { InsertArpeggio(*a.crd, a.port, a.x, a.y, a.sheet); });
    if (!E::Get(E::Hairpin))
        E::Install(E::Hairpin,
                   [](const ClickArguments& a) { InsertHairpin(*a.crd, a.sheet, a.port, a.x, a.y); });
    if (!E::Get(E::Ottava))
        E::Install(E::Ottava,
                   [](const ClickArguments& a) { InsertOttava(*a.crd, a.sheet, a.port, a.x, a.y, a.descr); });
    if (!E::Get(E::Pedale))
        E::Install(E::Pedale,
                   [](const ClickArguments& a) { InsertPedale(*a.crd, a.sheet, a.port, a.x, a.y); });
    if (!E::Get(E::Trillo))
        E::Install(E::Trillo,
                   [](const ClickArguments& a) { InsertTrillo(*a.crd, a.sheet, a.port, a.x, a.y, a.descr); });
}
