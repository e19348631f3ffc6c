/*
 * Rewrites the clefs and key signatures that stand at system starts, walking the cells of each
 * document staff in order. Two states, one for the clef and one for the key, travel from cell to
 * cell and carry what is in force into the next one. In a cell the clef pass runs first, since the
 * key pass picks its glyph for the clef that pass returns. The states own references on the
 * document's font symbols, so a glyph stays held while the symbol it came from is destroyed, and
 * those references are given back after the staff's last cell.
 */
#include "edit/structure/SystemStartRefresh.h"

#include "display/PageDrawContext.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/KeySignaturePatch.h"
#include "edit/structure/StructureDestruction.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/DocStaff.h"

#include <string>
#include <vector>

namespace {

// The longest glyph name the pass carries.
constexpr size_t kGlyphNameLength = 31;

// A null glyph gives an empty name, which the acquiring function below turns back into a null
// glyph.
std::string NameOfInSystemStartRefresh(FontSymbol* glyph) {
    if (!glyph) return std::string();
    const std::string_view name = glyph->GetName();
    return std::string(name.substr(0, kGlyphNameLength));
}

// One more holder of the document's glyph of that name, null for no name.
FontSymbol* AcquireInSystemStartRefresh(GraphicPort* port, Document* document, const std::string& name) {
    return name.empty() ? nullptr : AcquireFontSymbol(port, document, name.c_str());
}

// The held glyph becomes the one of `glyph`'s name (a reference taken on the
// new one before the old one is given back).
void Hold(GraphicPort* port, Document* document, FontSymbol*& held, FontSymbol* glyph) {
    // Holding the same glyph again must not change its count of holders.
    if (held == glyph) return;
    FontSymbol* taken = AcquireInSystemStartRefresh(port, document, NameOfInSystemStartRefresh(glyph));
    if (held) ReleaseFontSymbol(document, held);
    held = taken;
}

// Clearing the pointer makes a second call harmless.
void ReleaseInSystemStartRefresh(Document* document, FontSymbol*& held) {
    if (held) ReleaseFontSymbol(document, held);
    held = nullptr;
}

// A separate list, so that callers can destroy symbols while they loop over it.
std::vector<StaffMeasureSymbol*> SymbolsOfInSystemStartRefresh(MeasureStaff* measureStaff) {
    return CollectChildren<MeasureStaffMeasStaffSymRel>(measureStaff);
}

// The last start clef of the measure staff, else of the nearest earlier one.
StaticClaf* LastStartClefFrom(MeasureStaff* measureStaff) {
    // Within a cell the last start clef wins; an earlier cell is looked at only when this one has
    // none.
    for (MeasureStaff* cell = measureStaff; cell; cell = DocMeasureStaffRel::PreviousMeasureStaff(cell)) {
        StaticClaf* last = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) last = clef;
        if (last) return last;
    }
    return nullptr;
}

// The horizontal offset is not carried: a new start clef is placed at 0. The glyph gets its own
// reference here, so the clef may be destroyed afterwards.
void TakeClef(GraphicPort* port, Document* document, StartClefState& state, Claf* clef) {
    Point offset{};
    clef->GetOffset(offset);
    state.kind = clef->GetKind();
    state.y = offset.v;
    Hold(port, document, state.glyph, clef->GetGlyph());
}

// The glyph of a start key signature: that of the key change the measure
// holds, else the key in force drawn for the clef at the start (the carried
// glyph may have been drawn for another clef). Without a port only glyphs the
// document holds are taken.
std::string StartKeyName(GraphicPort* port, Document* document, ClafSignature* change,
                         const StartKeyState& state, uint8_t clef) {
    // The change's glyph serves only while its key is the carried one; otherwise it would show a
    // different key.
    if (change && change->GetGlyph() && change->GetKey() == state.key)
        return NameOfInSystemStartRefresh(change->GetGlyph());
    const std::string name = ClafSignature::GlyphName(clef, 0, state.key);
    if (!ClafKinds::IsValid(clef) || !ClafSignature::NameShowsSomething(name))
        return NameOfInSystemStartRefresh(state.glyph);
    if (!port && !DocumentFontSymbolRel::Find(document, name.c_str()))
        return NameOfInSystemStartRefresh(state.glyph);
    return name;
}

} // namespace

// The first cell of a document staff has no previous one and counts as a start; any other does
// when its measure lies in another system than the previous cell's.
bool StartsSystem(MeasureStaff* measureStaff) {
    MeasureStaff* previous = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff);
    if (!previous) return true;
    return SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(previous)) !=
           SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(measureStaff));
}

// `state` stays the clef carried in until the new start clef is made, while `working` gathers what
// the cell leaves in force. Coming in with kind 1 and ending in kind 2, the call returns 1 and
// leaves 2 in `state`.
uint8_t RefreshStartClef(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff, StartClefState& state) {
    // Nothing is carried yet, as on a staff's first cell. If the clef found has no glyph, the
    // state stays empty and no start clef is made here.
    if (state.kind == 0 && !state.glyph)
        if (StaticClaf* first = LastStartClefFrom(measureStaff); first && first->GetGlyph())
            TakeClef(port, document, state, first);
    const uint8_t atStart = state.kind;
    StartClefState working{};
    working.kind = state.kind;
    working.y = state.y;
    Hold(port, document, working.glyph, state.glyph);
    for (StaffMeasureSymbol* symbol : SymbolsOfInSystemStartRefresh(measureStaff)) {
        auto* clef = dynamic_cast<StaticClaf*>(symbol);
        if (!clef) continue;
        // Read before the clef is destroyed on the next line; a clef without a glyph goes without
        // changing what is carried.
        if (clef->GetGlyph()) TakeClef(port, document, working, clef);
        DestroyStaffMeasureSymbol(sheet, document, clef);
    }
    // The staff goes on in the clef it ends in: its last change by place.
    if (Claf* change = ClefAtEndOf(measureStaff, true)) TakeClef(port, document, working, change);
    // Cells inside a system have lost their start clefs above and get none back. The new clef is
    // given a reference of its own, so the state keeps its one.
    if (StartsSystem(measureStaff) && state.glyph)
        MeasureStaffMeasStaffSymRel::NewStaticClaf(
            measureStaff,
            AcquireInSystemStartRefresh(port, document, NameOfInSystemStartRefresh(state.glyph)), state.kind,
            0, 0, state.y);
    state.kind = working.kind;
    state.y = working.y;
    Hold(port, document, state.glyph, working.glyph);
    // The state now has its own reference, so the temporary one must go or the glyph would keep a
    // holder too many.
    ReleaseInSystemStartRefresh(document, working.glyph);
    return atStart;
}

void RefreshStartKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document,
                              MeasureStaff* measureStaff, StartKeyState& state, uint8_t clef) {
    // Kept apart from `state.key`, which the loop overwrites before comparing. With key 2 carried
    // in and signatures 2, 3, 2 in the cell, the first is destroyed as a repeat, 3 becomes the key
    // in force, and the last 2 stays as a change.
    int8_t inForce = state.key;
    for (StaffMeasureSymbol* symbol : SymbolsOfInSystemStartRefresh(measureStaff)) {
        auto* signature = dynamic_cast<ClafSignature*>(symbol);
        if (!signature) continue;
        Point offset{};
        signature->GetOffset(offset);
        state.key = signature->GetKey();
        state.mode = signature->GetMode();
        state.x = offset.h;
        state.y = offset.v;
        if (state.key != 0 && state.key == inForce) {
            // It only repeats the key in force.
            if (signature->GetGlyph()) Hold(port, document, state.glyph, signature->GetGlyph());
            DestroyStaffMeasureSymbol(sheet, document, signature);
        } else if (state.key != 0 && signature->GetGlyph()) {
            inForce = state.key;
            Hold(port, document, state.glyph, signature->GetGlyph());
        } else {
            // Key 0, or a signature without a glyph, leaves nothing to show at a start: with the
            // glyph released, the test after the loop returns early. The signature itself stays in
            // its cell.
            inForce = 0;
            ReleaseInSystemStartRefresh(document, state.glyph);
        }
    }
    if (!StartsSystem(measureStaff) || !state.glyph) return;
    ClafSignature* old = FindKeySignatureOfMeasureStaff(measureStaff);
    // The glyph is acquired before `old` is destroyed because its name may be read from `old`. The
    // new signature then takes the place and mode of the last one met.
    FontSymbol* glyph =
        AcquireInSystemStartRefresh(port, document, StartKeyName(port, document, old, state, clef));
    if (old) DestroyStaffMeasureSymbol(sheet, document, old);
    MeasureStaffMeasStaffSymRel::NewClafSignature(measureStaff, glyph, state.x, state.y, state.key,
                                                  state.mode);
    if (state.key == 0) ReleaseInSystemStartRefresh(document, state.glyph);
}

void RefreshSystemStarts(GraphicPort* port, WindowSheet* sheet, Document* document) {
    if (!document) return;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        std::vector<MeasureStaff*> cells;
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            cells.push_back(cell);
        // Fresh states for each staff: no clef or key passes from one staff to the next.
        StartClefState clef{};
        StartKeyState key{};
        for (MeasureStaff* cell : cells) {
            // This is the clef at the cell's start; `clef` has by now moved on to the one the cell
            // ends in.
            const uint8_t startClef = RefreshStartClef(port, sheet, document, cell, clef);
            RefreshStartKeySignature(port, sheet, document, cell, key, startClef);
        }
        ReleaseInSystemStartRefresh(document, clef.glyph);
        ReleaseInSystemStartRefresh(document, key.glyph);
    }
}

// With a null port, a start key signature can take a new glyph only if the document already holds
// it; otherwise the carried glyph is used.
void RefreshSystemStartsInDrawContext(Document* document) {
    const PageDrawContext& context = PageDrawContext::Current();
    // Another document's context may name a port and a sheet that are gone.
    if (context.document == document)
        RefreshSystemStarts(context.port, context.sheet, document);
    else
        RefreshSystemStarts(nullptr, nullptr, document);
}
