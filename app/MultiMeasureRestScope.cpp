/*
 * Keeps two operations shared by all scopes; the constructor runs one and the destructor the
 * other, with the same pointers.
 */
#include "app/MultiMeasureRestScope.h"

namespace {
MultiMeasureRestScope::Operation gExpand;
MultiMeasureRestScope::Operation gRestore;
} // namespace

void MultiMeasureRestScope::Install(Operation expand, Operation restore) {
    gExpand = std::move(expand);
    gRestore = std::move(restore);
}

bool MultiMeasureRestScope::Installed() {
    return gExpand && gRestore;
}

MultiMeasureRestScope::MultiMeasureRestScope(GraphicPort* port, WindowSheet* sheet, Document* document)
    : _port(port), _sheet(sheet), _document(document) {
    if (gExpand) gExpand(_port, _sheet, _document);
}

// Runs on early returns too, so port, sheet and document must outlive the scope.
MultiMeasureRestScope::~MultiMeasureRestScope() {
    if (gRestore) gRestore(_port, _sheet, _document);
}
