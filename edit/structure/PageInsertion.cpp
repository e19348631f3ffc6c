/*
 * Adds pages to a score and fills them with systems modelled on a page that is already there.
 * InsertPages numbers the later pages on, links the new ones in order, has BuildPageFromPrototype
 * fill them and raises the document's page count last. The measures on either side of the place
 * are looked up before anything is linked, because afterwards they are no longer neighbours.
 * CarryKeySignaturesOntoNewPages is a second step for the caller: it finds the new pages by their
 * position, so the page list must not change in between.
 */
#include "edit/structure/PageInsertion.h"

#include "display/WindowSheet.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemPrototype.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kPageInsertionModule = "Zuna-Page";
// A key signature at a system's start stands after the start clef.
constexpr int32_t kSystemStartKeyX = 500;
// The name of a key signature without accidentals.
constexpr const char* kPageInsertionNoAccidentals = "cs1%";
// Taken out of a glyph name before it is set at a system's start, so that the new systems repeat
// the key without naturals.
constexpr char kNatural = 'b';

// A fresh cursor gives the first system on a step forward and, in the function below, the last on
// a step back.
System* FirstSystemInPageInsertion(Page* page) {
    return Children<PageSystemRel>(page).Next();
}

System* LastSystemInPageInsertion(Page* page) {
    return Children<PageSystemRel>(page).Previous();
}

Measure* FirstMeasureInPageInsertion(System* system) {
    return system ? Children<SystemMeasureRel>(system).Next() : nullptr;
}

Measure* LastMeasure(System* system) {
    return system ? Children<SystemMeasureRel>(system).Previous() : nullptr;
}

TimeSignature* FirstTimeSignature(MeasureStaff* cell) {
    return FirstSymbolOfKind<TimeSignature>(cell);
}

// Looks at the last system only, because InsertPages takes its model measure from there: a page
// accepted here is sure to yield one.
bool HoldsMusic(Page* page) {
    return LastMeasure(LastSystemInPageInsertion(page)) != nullptr;
}

// The page at the index when it holds a measure, else the nearest one before
// it that does, else the nearest one after it; null when none does.
Page* NearestPageWithMusic(const std::vector<Page*>& pages, int index) {
    // With five pages and index 2 the order is 2, 1, 0, 3, 4, so an earlier page wins even over a
    // later one that is closer.
    for (int i = index; i >= 0; --i)
        if (HoldsMusic(pages.at(i))) return pages.at(i);
    for (size_t i = static_cast<size_t>(index) + 1; i < pages.size(); ++i)
        if (HoldsMusic(pages.at(i))) return pages.at(i);
    return nullptr;
}

// The first measure of the page or of the pages after it.
Measure* FirstMeasureFrom(Document* document, Page* page) {
    bool from = false;
    for (Page* each : Children<DocumentPageRel>(document)) {
        from = from || each == page;
        if (!from) continue;
        for (System* system : Children<PageSystemRel>(each))
            if (Measure* measure = FirstMeasureInPageInsertion(system)) return measure;
    }
    return nullptr;
}

// The slurs and lines anchored in the measures on either side of the place
// where new pages go after the page numbered `after`: the last measure before
// it and the first after it.
std::vector<Spanner*> SpannersAcrossPageInsertion(Document* document, const std::vector<Page*>& pages,
                                                  int16_t after) {
    if (after < 1 || after >= static_cast<int>(pages.size())) return {};
    // `after` counts from 1 and the vector from 0, so this index gives the page behind the place:
    // for `after` 2 it is index 2, the third page.
    Measure* next = FirstMeasureFrom(document, pages.at(after));
    Measure* previous = next ? MeasureBefore(document, next) : nullptr;
    if (!previous) return {};
    return SpannerAnchorFit::AnchoredIn({previous, next});
}

Page* NewPageAfter(Document* document, int16_t number, Page* after) {
    auto* page = new Page(number);
    DocumentPageRel::InsertAfter(document, page, after);
    return page;
}

} // namespace

Page* InsertPages(Document* document, int16_t after, int16_t count, GraphicPort* port) {
    Check(document != nullptr, "_doc", kPageInsertionModule, __LINE__);
    MemoryManager::Touch(document);
    const std::vector<Page*> pages = DocumentPages(document);
    const int existing = static_cast<int>(pages.size());
    // The refusals come before the first change, so a null result leaves the score as it was. The
    // sums are formed in int, which holds them even past the 16-bit limit.
    if (after < 0 || after > existing || count < 1) return nullptr;
    // Page numbers and the document's page count are 16-bit.
    if (existing + count > INT16_MAX || document->GetPageCount() + count > INT16_MAX) return nullptr;

    Page* last = nullptr;
    if (existing == 0) {
        for (int i = 1; i <= count; ++i) {
            last = new Page(static_cast<int16_t>(i));
            DocumentPageRel::Link(document, last);
        }
    } else {
        // A slur, line or repeat ending from the last measure before the new
        // pages to the first after them spans the new pages' measures too.
        const std::vector<Spanner*> across = SpannersAcrossPageInsertion(document, pages, after);
        // With 5 pages, `after` 2 and `count` 3, pages 5, 4 and 3 become 8, 7 and 6, which leaves
        // 3, 4 and 5 for the new ones.
        for (int i = existing - 1; i >= after; --i)
            pages.at(i)->SetNumber(static_cast<int16_t>(pages.at(i)->GetNumber() + count));
        // The prototype page holds music; an empty page (a damaged or unfinished
        // score) lends its margins only, and the nearest page with music
        // lends its systems.
        Page* neighbour = pages.at(after >= 1 ? after - 1 : 0);
        Page* prototype = NearestPageWithMusic(pages, after >= 1 ? after - 1 : 0);
        // Stays null when no page has music, and the loop below then copies margins only. For
        // `after` 0, a prototype proves that the document has a measure, so front() has one to
        // return; it is read before the new pages add theirs.
        Measure* protMeas = nullptr;
        if (prototype)
            protMeas = after >= 1 ? LastMeasure(LastSystemInPageInsertion(prototype))
                                  : DocumentMeasures(document).front();
        last = after >= 1 ? neighbour : nullptr;
        for (int i = 1; i <= count; ++i) {
            last = NewPageAfter(document, static_cast<int16_t>(after + i), last);
            if (protMeas)
                BuildPageFromPrototype(document, last, prototype, protMeas);
            else
                CopyPageMargins(last, neighbour);
        }
        // Waits until the new pages are built, since only then is the document's first measure a
        // new one.
        if (after == 0 && protMeas) MoveTimeSignaturesToNewFirstMeasure(document, neighbour, port);
        SpannerAnchorFit::FitEach(document, across, nullptr);
    }
    document->SetPageCount(static_cast<int16_t>(document->GetPageCount() + count));
    return last;
}

void BuildPageFromPrototype(Document* document, Page* page, Page* prototype, Measure* prototypeMeasure) {
    Check(prototype && document && page, "_prototipo && _doc && _p", kPageInsertionModule, __LINE__);
    // Comes first because the width of the systems below is worked out from the new page, margins
    // included.
    CopyPageMargins(page, prototype);

    // The page must already be linked in its place. If it is the document's first, the loop stops
    // at once and `before` stays the page itself, which has no systems yet, so x starts at 0.
    Page* before = page;
    for (Page* each : Children<DocumentPageRel>(document)) {
        if (each == page) break;
        before = each;
    }
    System* lastBefore = LastSystemInPageInsertion(before);
    int32_t x = lastBefore ? lastBefore->GetRight() : 0;

    page->SetSystemCount(prototype->GetSystemCount());
    for (System* model : Children<PageSystemRel>(prototype)) {
        // Systems follow one another along one strip: from x 30000 with a usable width of 10000
        // the first is made with 30000 and 40000, and the next starts at the right edge this one
        // has after modelling.
        auto* system = new System(x, model->GetTop(), x + UsablePageWidth(page), model->GetHeight());
        PageSystemRel::Link(page, system);
        ModelSystemOnPrototype(document, system, model, prototypeMeasure);
        x = system->GetRight();
    }
    RenumberMeasures(document);
}

void MoveTimeSignaturesToNewFirstMeasure(Document* document, Page* oldFirstPage, GraphicPort* port) {
    Check(document && oldFirstPage, "doc && prot", kPageInsertionModule, __LINE__);
    Measure* newFirst = DocumentMeasures(document).empty() ? nullptr : DocumentMeasures(document).front();
    Measure* oldFirst = FirstMeasureFrom(document, oldFirstPage);
    // Both searches end at the same measure when no measure was put in front of the old ones, and
    // there is nothing to move.
    if (!newFirst || !oldFirst || newFirst == oldFirst) return;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        MeasureStaff* from = DocMeasureStaffRel::FindMeasureStaff(oldFirst, docStaff);
        MeasureStaff* to = DocMeasureStaffRel::FindMeasureStaff(newFirst, docStaff);
        TimeSignature* signature = from ? FirstTimeSignature(from) : nullptr;
        if (!signature || !to) continue;
        Point offset{};
        signature->GetOffset(offset);
        signature->SetOffset(Point{SystemStartTimeSignatureX(port, to, to->GetStaff()), offset.v});
        // The signature itself moves, not a copy, so it leaves its old measure staff before it
        // joins the new one, and the old first measure no longer shows it.
        MeasureStaffMeasStaffSymRel::Unlink(signature);
        MeasureStaffMeasStaffSymRel::InsertOrdered(to, signature);
    }
}

void CarryKeySignaturesOntoNewPages(Document* document, int16_t after, int16_t count, GraphicPort* port,
                                    WindowSheet* sheet) {
    const std::vector<Page*> pages = DocumentPages(document);
    // The new pages fill the indexes `after` to `after + count - 1`: for `after` 2 and `count` 3
    // these are 2 to 4, the third to the fifth page.
    Page* pageFrom = after >= 0 && after < static_cast<int>(pages.size()) ? pages.at(after) : nullptr;
    Check(pageFrom != nullptr, "pgFrom", kPageInsertionModule, __LINE__);
    const int lastIndex = after + count - 1;
    Page* pageTo =
        lastIndex >= after && lastIndex < static_cast<int>(pages.size()) ? pages.at(lastIndex) : nullptr;
    Check(pageTo != nullptr, "pgTo", kPageInsertionModule, __LINE__);
    // New pages without music (no page of the score had any) carry nothing.
    Measure* first = FirstMeasureInPageInsertion(FirstSystemInPageInsertion(pageFrom));
    Measure* last = LastMeasure(LastSystemInPageInsertion(pageTo));
    if (!first || !last) return;

    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        ClafSignature* key = FindKeySignatureBefore(document, first, docStaff);
        if (!key) {
            // A system before without a key signature of its own still has a
            // key in force: the new systems repeat it rather than cancel it,
            // which would change the key of the music after them.
            std::string name;
            int8_t inForce = 0;
            uint8_t mode = 0;
            FindKeySignatureInForce(name, MeasureBefore(document, first), docStaff, inForce, mode);
            SetSystemStartKeySignatures(port, sheet, document, first, last, docStaff, name, inForce, mode);
            continue;
        }
        // A signature without a glyph still carries a key and a mode, so it is passed on under the
        // name for no accidentals.
        const std::string name = key->GetGlyph() ? std::string(key->GetGlyph()->GetName())
                                                 : std::string(kPageInsertionNoAccidentals);
        SetSystemStartKeySignatures(port, sheet, document, first, last, docStaff, name, key->GetKey(),
                                    key->GetMode());
    }
}

ClafSignature* FindKeySignatureBefore(Document* document, Measure* measure, DocStaff* docStaff) {
    Measure* before = MeasureBefore(document, measure);
    if (!before) return nullptr;
    // Collected forwards, up to and including `before`, to be searched backwards: with `before`
    // third of five measures the order is third, second, first, and the nearest signature wins.
    std::vector<Measure*> upToBefore;
    for (Measure* each : Children<SystemMeasureRel>(SystemMeasureRel::GetSystem(before))) {
        upToBefore.push_back(each);
        if (each == before) break;
    }
    for (auto each = upToBefore.rbegin(); each != upToBefore.rend(); ++each)
        if (ClafSignature* key = FindKeySignature(*each, docStaff)) return key;
    // Earlier systems are not searched; CarryKeySignaturesOntoNewPages then asks for the key in
    // force instead.
    return nullptr;
}

void SetSystemStartKeySignatures(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* first,
                                 Measure* last, DocStaff* docStaff, const std::string& glyphName, int8_t key,
                                 uint8_t mode) {
    std::string name = glyphName;
    name.erase(std::remove(name.begin(), name.end(), kNatural), name.end());
    Measure* before = MeasureBefore(document, first);
    System* start = SystemMeasureRel::GetSystem(before ? before : first);
    System* end = SystemMeasureRel::GetSystem(last);
    // The flag is set after a system has been handled, so the start system is passed over, while
    // the break follows the insertion, so the end system is included. With the start second and
    // the end fourth of five systems, the third and fourth get a signature; when both are the same
    // system, none does.
    bool after = false;
    for (System* system : DocumentSystems(document)) {
        if (after)
            if (Measure* opening = FirstMeasureInPageInsertion(system))
                InsertKeySignature(port, sheet, document, opening, docStaff, name, key, mode);
        if (system == end) break;
        after = after || system == start;
    }
}

void InsertKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                        DocStaff* docStaff, const std::string& glyphName, int8_t key, uint8_t mode) {
    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
    Check(cell != nullptr, "mis_staff", kPageInsertionModule, __LINE__);
    if (ClafSignature* old = FindKeySignature(measure, docStaff)) {
        // The sheet lets go of the old signature before it is unlinked and deleted, so that it
        // keeps no pointer to a destroyed object.
        if (sheet && sheet->Contains(old)) sheet->Remove(old, true, true);
        MeasureStaffMeasStaffSymRel::Unlink(old);
        if (FontSymbol* glyph = old->GetGlyph()) ReleaseFontSymbol(document, glyph);
        delete old;
    }
    // A name that shows nothing leaves the glyph null, yet the signature is still made, so that
    // the measure records the key and mode.
    FontSymbol* glyph = ClafSignature::NameShowsSomething(glyphName)
                            ? AcquireFontSymbol(port, document, glyphName.c_str())
                            : nullptr;
    ClafSignature* signature =
        MeasureStaffMeasStaffSymRel::NewClafSignature(cell, glyph, kSystemStartKeyX, 0, key, mode);
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    // The sheet takes the signature only when it is showing this page.
    if (sheet && page && sheet->GetPage() == page) sheet->Insert(page, signature, true);
}
