#include "tools/drag/graphics/SymbolLibrary.h"

#include "model/graphics/Cerchio.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"

SymbolLibrary& SymbolLibrary::Instance() {
    static SymbolLibrary library;
    return library;
}

bool SymbolLibrary::Add(const GraphicObj* object, const std::string& name) {
    Entry entry;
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
    return "Symbole " + std::to_string(Count() + 1);
}
