/*
 * Places a music symbol or a prepared text where the user clicks. Both tools start from a system
 * coordinate; for symbols and staff texts the measure staff under the point is looked up and the
 * click converted to a measure position, while a page text is placed relative to the page's
 * margins. The text tool reads text, kind and font from the document's preferences and runs all
 * its refusals before it acquires a font. New objects are linked into the model first and filed in
 * the sheet last, and the filing is skipped when there is no sheet.
 */
#include "tools/insert/SymbolTextInsertion.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/notes/MarkRoom.h"
#include "model/marks/GenericText.h"
#include "model/marks/MarkText.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "platform/AssertFailed.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/LineMarkInsertion.h"

#include <string>

namespace {

constexpr const char* kSymbolTextInsertionNoText = " ";
constexpr int kSymbolLine = 47;

MeasureStaffCrd FindClickedInSymbolTextInsertion(const SystemCrd& crd, int32_t x, int32_t y) {
    // Document, page and system are already known; the lookup completes the coordinate from the
    // point.
    MeasureStaffCrd msc(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    FindMeasureStaffAt(msc, x, y);
    return msc;
}

// A staff text in the measure staff under the point, set clear of the ink
// around it (MarkRoom), filed in the sheet.
MeasureStaffText* PlaceStaffText(GraphicPort* port, const SystemCrd& crd, int32_t x, int32_t y,
                                 ZunaFont* font, const char* text, WindowSheet* sheet) {
    MeasureStaffCrd msc = FindClickedInSymbolTextInsertion(crd, x, y);
    auto* words = new GenericText(font, text);
    const MeasurePoint at = MeasurePosition(port, msc, x, y);
    auto* staffText = new MeasureStaffText(words, at.x, at.y);
    MeasureStaffMeasStaffSymRel::InsertOrdered(msc.GetMeasureStaff(), staffText);
    // Needs the text already linked to its measure staff, and comes before the filing so that the
    // sheet receives the text at its final place.
    MarkRoom::ClearOfTheInk(port, staffText);
    if (sheet) sheet->Insert(crd.GetPage(), staffText, false);
    return staffText;
}

// InsertText relies on this test: once it has passed, the default branch of its switch can only
// mean a page text.
bool KnownKindInSymbolTextInsertion(int16_t kind) {
    return kind == TextPref::kAllStaves || kind == TextPref::kSelectedStaff || kind == TextPref::kPage;
}

} // namespace

SimboliVari* CreateSimboloVario(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                                const char* glyph, WindowSheet* sheet) {
    // Tested before the glyph is acquired, so the check comes before any reference is taken.
    if (!crd.GetSystem() || !crd.GetMeasure() || !crd.GetStaff() || !crd.GetMeasureStaff())
        AssertFailed("s && mis && st", "SimboliVariInsertion", kSymbolLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* symbol = new SimboliVari(AcquireFontSymbol(port, crd.document, glyph), at.x, at.y);
    // Unlike a staff text, a symbol is linked without the ordered insertion and stays exactly at
    // the clicked position, with no move away from the ink.
    MeasureStaffMeasStaffSymRel::Link(crd.GetMeasureStaff(), symbol);
    if (sheet) sheet->Insert(crd.GetPage(), symbol, false);
    return symbol;
}

void InsertSimboloVario(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, const char* descriptor,
                        WindowSheet* sheet) {
    if (!crd.GetSystem()) return; // a page without systems
    MeasureStaffCrd msc = FindClickedInSymbolTextInsertion(crd, x, y);
    // The palette's descriptor is passed on unchanged as the glyph's name.
    CreateSimboloVario(port, msc, x, y, descriptor, sheet);
}

MeasureStaffText* CreateStaffText(GraphicPort* port, const SystemCrd& crd, int32_t x, int32_t y,
                                  ZunaFont* font, const char* text, WindowSheet* sheet) {
    return PlaceStaffText(port, crd, x, y, font, text, sheet);
}

MeasureStaffText* CreateStaffTextAllStaves(GraphicPort* port, const SystemCrd& crd, int32_t x, int32_t y,
                                           ZunaFont* font, const char* text, WindowSheet* sheet) {
    MeasureStaffText* staffText = PlaceStaffText(port, crd, x, y, font, text, sheet);
    // This anchor is all that sets the text apart from one made by CreateStaffText.
    MeasureStaffTextMarkTextRel::Link(staffText, new MarkText());
    return staffText;
}

PageText* CreatePageText(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y,
                         ZunaFont* font, const char* text) {
    Page* page = crd.GetPage();
    // y counts from the system's top, so adding that top gives the place on the page, and
    // subtracting the margin gives the stored value: 40 + 300 - 120 = 220. x already counts from
    // the left margin and needs no change.
    const int32_t pageY = y + crd.GetSystem()->GetTop() - page->GetTopMargin();
    auto* pageText = new PageText(new GenericText(font, text), x, pageY);
    PagePageTextRel::Link(page, pageText);
    // Clicked by the paper's edge, the text prints whole on the paper.
    if (port) pageText->KeepOnPaper(port);
    if (sheet) sheet->Insert(page, pageText, false);
    return pageText;
}

void InsertText(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y) {
    auto* preferences = DocumentPreferencesRel::Get<TextPref>(crd.document);
    // The system is needed by every kind, the page text included, because its y is worked out from
    // the system's top.
    if (!preferences || !crd.GetSystem()) return;
    const std::string text(preferences->GetDefaultText());
    const int16_t kind = preferences->GetTextKind();
    ZunaFont* recorded = preferences->GetFont();
    // The kind is checked before the font is taken, so that nothing is held
    // for a text that is not placed.
    if (!KnownKindInSymbolTextInsertion(kind)) return;
    // A staff's text is music of its bar, which a multi-measure rest holds
    // none of; a page's text may stand over the rest.
    if (kind != TextPref::kPage &&
        InsertionRefusal::RefusedByRest(FindClickedInSymbolTextInsertion(crd, x, y).GetMeasure()))
        return;
    // Comes after the refusal for rests, so a staff text clicked on such a rest is refused even
    // when the text is blank. It also precedes AcquireFont, whose reference would otherwise have
    // no text to take it.
    if (text == kSymbolTextInsertionNoText || !recorded) return;
    const std::string face(recorded->GetFace());
    // The preferences' font serves only as a description: its face, size and style are used to
    // acquire a font of this document, and the new text takes over that reference.
    ZunaFont* font = DocumentFontRel::AcquireFont(port, crd.document, face.c_str(), recorded->GetSize(),
                                                  recorded->GetStyle());
    switch (kind) {
    case TextPref::kAllStaves:
        CreateStaffTextAllStaves(port, crd, x, y, font, text.c_str(), sheet);
        break;
    case TextPref::kSelectedStaff:
        CreateStaffText(port, crd, x, y, font, text.c_str(), sheet);
        break;
    default:
        CreatePageText(port, sheet, crd, x, y, font, text.c_str());
        break;
    }
}

void InstallSymbolTextEntries() {
    using E = ClickEntries;
    // Each slot is tested on its own, so one already filled does not keep the other from being
    // installed.
    if (!E::Get(E::SimboloVario))
        E::Install(E::SimboloVario, [](const ClickArguments& a) {
            // The handlers capture nothing and take everything from the click's arguments; the
            // coordinate is dereferenced at once, so it must be set.
            InsertSimboloVario(*a.crd, a.port, a.x, a.y, a.descr, a.sheet);
        });
    if (!E::Get(E::Text))
        E::Install(E::Text, [](const ClickArguments& a) { InsertText(a.port, a.sheet, *a.crd, a.x, a.y); });
}
