/*
 * Copies a graphic object's points and attributes into a value record, and later builds a fresh
 * object from that record in a chosen measure staff. Add puts each record at the head of the
 * shared list, so an index taken before an Add names a different record afterwards: the old 0
 * becomes 1. Place reads the list without changing it, so one record can be placed many times.
 */
#include "tools/drag/graphics/SymbolLibrary.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

namespace {

GraphicObj* NewObjectOf(GraphicPort* port, Document* document, const SymbolLibrary::Entry& entry) {
    const Point a = entry.first, b = entry.second;
    switch (entry.kind) {
    case SymbolLibrary::Kind::Line:
        return new Linea(a.h, a.v, b.h, b.v, AcquireFontSymbol(port, document, Linea::kGlyphName),
                         entry.special);
    case SymbolLibrary::Kind::Rectangle:
        return new QuadratoObj(a.h, a.v, b.h, b.v, entry.special);
    case SymbolLibrary::Kind::Ellipse:
        return new Cerchio(a.h, a.v, b.h, b.v);
    }
    return nullptr;
}

} // namespace

SymbolLibrary& SymbolLibrary::Instance() {
    static SymbolLibrary library;
    return library;
}

bool SymbolLibrary::Add(const GraphicObj* object, const std::string& name) {
    Entry entry;
    // A null object fails all three casts and so ends in the false return, like an unsupported
    // kind.
    if (auto* line = dynamic_cast<const Linea*>(object)) {
        entry.kind = Kind::Line;
        entry.special = line->GetSpecialKind();
    } else if (auto* rect = dynamic_cast<const QuadratoObj*>(object)) {
        entry.kind = Kind::Rectangle;
        entry.special = rect->IsRounded();
    } else if (dynamic_cast<const Cerchio*>(object)) {
        entry.kind = Kind::Ellipse;
    } else {
        return false;
    }
    entry.name = name;
    entry.thickness = object->GetThickness();
    entry.lineType = object->GetLineType();
    entry.first = object->GetFirst();
    entry.second = object->GetSecond();
    _entries.insert(_entries.begin(), entry);
    return true;
}

std::string SymbolLibrary::DefaultName() const {
    // With two records stored the proposal is "Symbole 3"; nothing here checks that the name is
    // unused.
    return "Symbole " + std::to_string(Count() + 1);
}

GraphicObj* SymbolLibrary::Place(GraphicPort* port, WindowZuna* window, int index,
                                 const MeasureStaffCrd& where) const {
    // With three records the valid indexes are 0 to 2.
    if (index < 0 || index >= Count() || !where.GetMeasureStaff() || !where.document) return nullptr;
    const Entry& entry = _entries[size_t(index)];
    GraphicObj* object = NewObjectOf(port, where.document, entry);
    if (!object) return nullptr;
    // Linking comes before the probe because StaffSymbolPlace gets only the object, not the
    // coordinate, and needs its measure staff from there.
    MeasureStaffMeasStaffSymRel::InsertOrdered(where.GetMeasureStaff(), object);
    // Stored units need a measure with usable width and a staff with line space.
    Point probe;
    if (!StaffSymbolPlace(port, object).StoredPointAt(Point{0, 0}, probe)) {
        // The object is already linked by now, so it is taken out through the deletion routine
        // before null is returned.
        DeleteGraphicObject(nullptr, where.document, object);
        return nullptr;
    }
    object->SetThickness(entry.thickness);
    object->SetLineType(GraphicObj::IsValidLineType(entry.lineType) ? entry.lineType : GraphicObj::kSolid);
    // An object on another page is still linked and returned; it is just not filed in this
    // window's sheet.
    if (window && window->GetSheet() && where.GetPage() && where.GetPage() == window->GetPage())
        window->GetSheet()->Insert(where.GetPage(), object, false);
    return object;
}
