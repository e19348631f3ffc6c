/*
 * Draws the page of the shared drawing context in one pass: the frame first, then the page texts,
 * then the staves and measures of each system, and the instrument names last. Objects met by the
 * walk reach the sheet through one callback that reads the context, so SetDrawContext must have
 * run before DrawPage. The name rule is worked out from numbers alone, apart from the layout that
 * applies it.
 */
#include "display/PageDrawing.h"

#include "display/ConnectionLayout.h"
#include "display/DrawnSpannerSets.h"
#include "display/PageDrawContext.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "port/GraphicPort.h"
#include "port/WinPrinter.h"
#include "store/Globals.h"

namespace {
// Files the object into the context's sheet on the context page, drawing it.
void FileDrawn(DrawPatch* object) {
    PageDrawContext& context = PageDrawContext::Current();
    context.sheet->Insert(context.page, object, true);
}
} // namespace

void DrawPage() {
    // Nothing changes a header while a page is drawn.
    const MeasureHeaderWidths::Held headers;
    // Port, page and sheet must all be set here: they are used without a check, unlike in
    // LayoutPageInstrumentNames.
    PageDrawContext& context = PageDrawContext::Current();
    DrawPageFrame();
    context.port->SetOrigin(0, 0);

    for (PageText* text : PagePageTextIterator(context.page))
        FileDrawn(text);

    // Filing draws at once, so the order of the walk is the painting order: a system's staves come
    // before the measures that stand on them.
    PageWalker walker(FileDrawn);
    for (System* system : PageSystemIterator(context.page)) {
        walker.Staves(system);
        walker.Measures(system);
    }
    LayoutPageInstrumentNames();
    ClearMarkSets();
}

void DrawPageFrame() {
    DrawPageFrame(PageDrawContext::Current().port);
}

void DrawPageFrame(GraphicPort* port) {
    // The frame is a guide on the screen only: it is no part of the printed page.
    if (dynamic_cast<WinPrinter*>(port)) return;
    port->SetPenColor(gShowMargins ? &RedColor : &WhiteColor);
    port->SetPenSize(3, 3);
    port->FrameRect(60, 60, Document::_pageWidth, Document::_pageHeight, true);
    // The pen goes back to one pixel and black, since whatever is drawn next on this port would
    // otherwise inherit the frame's pen.
    port->SetPenSize(1, 1);
    port->SetPenColor(&BlackColor);
}

// With page rule 2 and system rule 2, page 3 qualifies because 3 % 2 is 1: its system 1 shows
// names and its system 2 hides them. Page 4 gives 0, so all its systems hide them.
NameRule InstrumentNameRule(int16_t pageRule, int16_t systemRule, int32_t pageNumber, int32_t systemIndex) {
    bool qualifies;
    switch (pageRule) {
    case PageLayoutSettings::kNamesOnAllPages:
        qualifies = true;
        break;
    case PageLayoutSettings::kNamesOnOddPages:
        qualifies = pageNumber % 2 == 1;
        break;
    case PageLayoutSettings::kNamesOnEvenPages:
        qualifies = pageNumber % 2 == 0;
        break;
    case PageLayoutSettings::kNamesOnFirstPage:
        qualifies = pageNumber == 1;
        break;
    default:
        return NameRule::LeaveAlone;
    }
    // A page that fails its rule hides the names before the system rule is read, so even an
    // unknown system rule hides them there.
    if (!qualifies) return NameRule::HideNames;
    switch (systemRule) {
    case PageLayoutSettings::kNamesOnEverySystem:
        return NameRule::ShowNames;
    case PageLayoutSettings::kNamesOnFirstSystem:
        return systemIndex == 1 ? NameRule::ShowNames : NameRule::HideNames;
    default:
        return NameRule::LeaveAlone;
    }
}

void LayoutPageInstrumentNames() {
    PageDrawContext& context = PageDrawContext::Current();
    if (!context.page || !context.port) return;
    int32_t index = 0;
    for (System* system : PageSystemIterator(context.page)) {
        // The index is raised before it is passed, so the first system counts as 1, the value the
        // first-system rule compares with.
        NameRule rule = InstrumentNameRule(gPageLayout.namePages, gPageLayout.namePlacement,
                                           context.page->GetNumber(), ++index);
        // Hiding is not the same as leaving alone: a system with hidden names still has its
        // connections laid out.
        if (rule == NameRule::LeaveAlone) continue;
        LayoutConnections(context.port, system, rule == NameRule::ShowNames, context.sheet);
    }
}
