/*
 * Collects the faces a document uses into a FontList. InstallDocumentFonts registers
 * AddDocumentFonts as the collector, which looks up the window and its document afresh at each
 * call.
 */
#include "display/DocumentFonts.h"

#include "display/WindowZuna.h"
#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "platform/AssertFailed.h"
#include "port/FontList.h"

namespace {
constexpr const char* kDocumentFontsFile = "FontList";

// Recurses through composites, so a composite inside another still yields its simple fonts; a
// symbol of neither class adds nothing. The nesting must not form a cycle, or the recursion would
// not end.
void AddSymbolFaces(FontList& list, FontSymbol* symbol) {
    if (auto* composite = dynamic_cast<CompositeSymbol*>(symbol)) {
        for (FontSymbol* member : Children<CompositeSymbolFontSymbolRel>(composite))
            AddSymbolFaces(list, member);
    } else if (auto* simple = dynamic_cast<SimpleFont*>(symbol)) {
        list.AddSimpleFont(simple->GetFace());
    }
}
} // namespace

void AddDocumentFonts(FontList& list) {
    // The window is checked before its document is asked for, as GetDocument is called through it.
    WindowZuna* win = WindowZuna::instance;
    Check(win != nullptr, "win", kDocumentFontsFile, 148);
    Document* doc = win->GetDocument();
    Check(doc != nullptr, "doc", kDocumentFontsFile, 150);
    for (ZunaFont* font : Children<DocumentFontRel>(doc))
        list.AddTextFont(font->GetFace());
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(doc))
        AddSymbolFaces(list, symbol);
}

void InstallDocumentFonts() {
    FontList::InstallDocumentFontsCollector(&AddDocumentFonts);
}
