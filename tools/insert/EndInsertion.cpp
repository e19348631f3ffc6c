/*
 * Adds, relabels or removes the repeat ending over a run of measures and keeps the window sheet in
 * step. InsertEnding finds the measures by number and looks for a bracket over exactly that run;
 * with an empty label such a bracket is deleted, otherwise Endings::ApplyText makes the change.
 * Anchors leave the sheet before their bracket is altered or destroyed, and a changed bracket is
 * filed again afterwards if it shows on the sheet's page.
 */
#include "tools/insert/EndInsertion.h"

#include "display/WindowSheet.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/StructureDestruction.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace EndInsertion {
namespace {

constexpr const char* kEndInsertionModule = "EndInsertion";
constexpr int kPasses = 8;

Page* PageOfInEndInsertion(Measure* measure) {
    return PageSystemRel::GetPage(SystemMeasureRel::GetSystem(measure));
}

// Whether a measure from the bracket's first to its last lies on the sheet's page.
bool ShowsOnSheet(WindowSheet* sheet, Document* document, Endings* bracket) {
    if (!sheet || !sheet->GetPage()) return false;
    // A bracket can run over several pages, so its measures are looked up in the document's whole
    // list and each one's page is compared. A bracket whose first or last measure is not in the
    // list counts as not shown.
    std::vector<Measure*> all = DocumentMeasures(document);
    auto from = std::find(all.begin(), all.end(), bracket->StartMeasure());
    auto to = std::find(all.begin(), all.end(), bracket->EndMeasure());
    if (from == all.end() || to == all.end()) return false;
    for (auto at = from; at <= to; ++at)
        if (PageOfInEndInsertion(*at) == sheet->GetPage()) return true;
    return false;
}

void TakeOutOfSheetInEndInsertion(WindowSheet* sheet, Endings* bracket) {
    if (!sheet) return;
    for (MarkEndings* anchor : Children<EndingsMarkEndingsRel>(bracket))
        if (sheet->Contains(anchor)) sheet->Remove(anchor, false, true);
}

void FileInSheet(WindowSheet* sheet, Document* document, Endings* bracket) {
    if (ShowsOnSheet(sheet, document, bracket)) sheet->Insert(sheet->GetPage(), bracket->FirstMark(), true);
}

} // namespace

// True means only that an anchor was found. The bracket comes from the anchor's relation and may
// still be null, which is why InsertEnding tests it separately.
bool FindMeasureEnding(Measure* measure, Endings*& bracket, MarkEndings*& anchor) {
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) {
            anchor = mark;
            bracket = EndingsMarkEndingsRel::GetEndings(mark);
            return true;
        }
    anchor = nullptr;
    bracket = nullptr;
    return false;
}

void DeleteEnding(GraphicPort* port, Document* document, Endings* bracket, WindowSheet* sheet) {
    // The anchors are reached through the bracket, so they have to leave the sheet while it still
    // exists.
    TakeOutOfSheetInEndInsertion(sheet, bracket);
    DestroyMeasureSymbol(port, sheet, document, bracket->FirstMark());
}

bool InsertEnding(GraphicPort* port, Document* document, Page*, int16_t fromNumber, int16_t toNumber,
                  const char* text, WindowSheet* sheet) {
    Measure* first = FindMeasureByNumber(document, fromNumber);
    Measure* last = FindMeasureByNumber(document, toNumber);
    Check(first && last, "(Measure*)measStart && (Measure*)measEnd", kEndInsertionModule, __LINE__);
    Check(SystemMeasureRel::GetSystem(first) && SystemMeasureRel::GetSystem(last),
          "(System*)sysStart && (System*)sysEnd", kEndInsertionModule, __LINE__);
    const bool labelled = text && *text;
    Endings* existing = nullptr;
    MarkEndings* anchor = nullptr;
    // Both ends must match. For a run of measures 3 to 4, a bracket from 3 to 6 is found at
    // measure 3 but fails the second comparison, and its drawing stays in the sheet.
    if (FindMeasureEnding(first, existing, anchor) && existing && existing->StartMeasure() == first &&
        existing->EndMeasure() == last) {
        // The bracket over exactly this run: its drawing goes before it changes or goes.
        if (!labelled) {
            DeleteEnding(port, document, existing, sheet);
            return true;
        }
        TakeOutOfSheetInEndInsertion(sheet, existing);
    }
    Endings* changed = nullptr;
    // ApplyText reports the bracket it made or relabelled through `changed`; a null there means
    // there is nothing to file.
    const Endings::Applied applied = Endings::ApplyText(port, first, last, text, &changed);
    if (changed) FileInSheet(sheet, document, changed);
    return applied != Endings::Applied::Unchanged;
}

// Each set flag appends two characters, so flags 0 and 2 give "1.3.". The caller's buffer must
// hold 17 bytes: eight passes of two characters and the terminator.
void EndingLabel(const bool passes[kPasses], char* label) {
    label[0] = '\0';
    char pass[] = "1.";
    for (int i = 0; i < kPasses; ++i)
        if (passes[i]) {
            pass[0] = char('1' + i);
            std::strcat(label, pass);
        }
}

} // namespace EndInsertion
