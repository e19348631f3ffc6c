#include "edit/structure/PageDeletion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/TieBreaking.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/KeySignaturePatch.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeterCarryOver.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PartPages.h"
#include "edit/structure/SpannersOverDeletedRun.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/PageText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/Time.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/Rect.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The gap after a key signature, and the room a start clef and no clef leave
// before a time signature at a system's start.
constexpr int32_t kGapAfterKey = 100;
constexpr int32_t kAfterStartClef = 500;
constexpr int32_t kWithoutStartClef = 100;
constexpr int kPageDeletionFullSize = 100;
// How far below the last staff of its new page a carried text stands at
// least, in that staff's line spaces, and how far below the lowest syllable
// sung under the page's staves (a second verse reaches past the first room).
constexpr int32_t kCarriedTextLineSpaces = 4;
constexpr int32_t kCarriedTextUnderLyrics = 1;

// Whether a dynamics mark stands on a staff of the document: without one no
// chord is governed by a mark, before the pages go or after, and the chords'
// velocities need no following.
bool HoldsDynamicsMarks(Document* document) {
    for (DocStaff* docStaff : LinkedChildrenOf<DocumentDocStaffRel>(document))
        for (MeasureStaff* measureStaff : LinkedChildrenOf<DocMeasureStaffRel>(docStaff))
            for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
                if (dynamic_cast<Dinamiche*>(symbol)) return true;
    return false;
}

Measure* FirstMeasureOfInPageDeletion(Page* page) {
    System* system = Children<PageSystemRel>(page).Next();
    return system ? Children<SystemMeasureRel>(system).Next() : nullptr;
}

Page* PageOfMeasureInPageDeletion(Measure* measure) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// Every measure of the pages, in score order.
std::vector<Measure*> MeasuresOn(const std::vector<Page*>& pages) {
    std::vector<Measure*> measures;
    for (Page* page : pages)
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
    return measures;
}

// Every note drawn on the pages, in score order.
std::vector<Note*> NotesOn(const std::vector<Page*>& pages) {
    std::vector<Note*> notes;
    for (Page* page : pages)
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                            for (GenericNote* note : Children<StemNoteRel>(stem))
                                if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
    return notes;
}

// Two keys are the same when they have as many sharps or flats and the same
// mode; no key signature counts as C major.
bool SameKeyInPageDeletion(ClafSignature* key, ClafSignature* other) {
    const int8_t keyValue = key ? key->GetKey() : 0, otherValue = other ? other->GetKey() : 0;
    const uint8_t keyMode = key ? key->GetMode() : 0, otherMode = other ? other->GetMode() : 0;
    return keyValue == otherValue && keyMode == otherMode;
}

// The music after the pages keeps its key. Staff by staff, where the key in
// force before the pages and the one in force after them differ, the first
// measure after them shows the latter, unless it shows a key signature of its
// own. Run while the pages still stand, since the key may be set on them.
void KeepKeyAfterPages(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* first,
                       Measure* after) {
    Measure* before = first ? MeasureBefore(document, first) : nullptr;
    Page* page = PageOfMeasureInPageDeletion(after);
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(after, docStaff);
        if (!cell || FindKeySignatureOfMeasureStaff(cell)) continue;
        ClafSignature* inForce = KeySignatureInForceAt(cell);
        ClafSignature* previous =
            before ? KeySignatureInForceAt(DocMeasureStaffRel::FindMeasureStaff(before, docStaff)) : nullptr;
        if (!inForce || SameKeyInPageDeletion(inForce, previous)) continue;
        ClafSignature* shown = RebuildKeySignature(port, document, cell, inForce, previous,
                                                   FindStaticClafBefore(after, docStaff));
        if (sheet && page && sheet->GetPage() == page) sheet->Insert(page, shown, true);
    }
}

// The copy of the tempo mark in force stands at the measure's start unless
// the tempo now in force there is the same; otherwise it goes.
void CarryTempo(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure, Time* copy) {
    Time* now = FindTimeInForceAtStart(document, measure);
    if (now && TempoMarksMatch(now, copy)) {
        delete copy;
        return;
    }
    // It sets the tempo from the measure's first beat, wherever it stood before.
    copy->SetBeat(1);
    Page* page = PageOfMeasureInPageDeletion(measure);
    System* system = SystemMeasureRel::GetSystem(measure);
    MeasureMeasureSymbolRel::Insert(port, MeasureCrd(document, page, system, measure), copy);
    if (sheet && page && sheet->GetPage() == page) sheet->Insert(page, copy, true);
    AttachTimeToMeasure(measure, copy);
}

// The lowest staff line of the page's systems, page units, and that
// staff's line space; no staff: a line space of 0.
std::pair<int32_t, int32_t> LowestStaffLineOf(Page* page) {
    std::pair<int32_t, int32_t> lowest{0, 0};
    for (System* system : Children<PageSystemRel>(page))
        for (Staff* staff : SystemStaffIterator(system))
            if (const int32_t bottom = system->GetTop() + staff->GetBottom();
                lowest.second == 0 || bottom > lowest.first)
                lowest = {bottom, staff->GetLineSpace()};
    return lowest;
}

// The lowest bottom of the lyrics drawn under the page's systems, page
// units; INT32_MIN where none is sung.
int32_t LowestLyricsOf(GraphicPort* port, Page* page) {
    int32_t lowest = INT32_MIN;
    for (System* system : Children<PageSystemRel>(page)) {
        int32_t bottom = INT32_MIN;
        for (Staff* staff : SystemStaffIterator(system))
            bottom = std::max(bottom, system->GetTop() + staff->GetBottom());
        if (bottom == INT32_MIN) continue;
        if (const int32_t reach = LyricsReachBelow(port, system, bottom); reach > 0)
            lowest = std::max(lowest, bottom + reach);
    }
    return lowest;
}

// Whether the rectangle crosses a staff of the page's systems.
bool CrossesAStaff(Page* page, const Rect& ink) {
    for (System* system : Children<PageSystemRel>(page))
        for (Staff* staff : SystemStaffIterator(system))
            if (ink.top < system->GetTop() + staff->GetBottom() &&
                system->GetTop() + staff->GetTop() < ink.bottom)
                return true;
    return false;
}

// The text's page place moved below the page's last staff when the text
// crosses the page's music; true when it moved.
bool MoveClearOfTheMusic(GraphicPort* port, Page* page, PageText* text) {
    if (!port) return false;
    const Rect ink = text->PageRect(port);
    if (ink.EmptyRect() || !CrossesAStaff(page, ink)) return false;
    const auto [lowest, lineSpace] = LowestStaffLineOf(page);
    int32_t top = lowest + kCarriedTextLineSpaces * lineSpace;
    if (const int32_t lyrics = LowestLyricsOf(port, page); lyrics != INT32_MIN)
        top = std::max(top, lyrics + kCarriedTextUnderLyrics * lineSpace);
    const int32_t shift = top - ink.top;
    if (ink.bottom + shift > Document::_pageHeight) return false;
    Point at{0, 0};
    text->GetPosition(at);
    text->SetPosition(at.h, at.v + shift);
    return true;
}

// Runs `move`, which changes the page or the place of a free text, with the
// window sheet kept true: the text leaves the sheet before (off the page it
// stood on) and is filed again after, when the sheet shows the page it then
// stands on; the cells it left and those it enters are repainted.
template <typename Move> void MoveTextOnSheet(WindowSheet* sheet, PageText* text, Move&& move) {
    if (sheet && sheet->Contains(text)) sheet->Remove(text, false, true);
    move();
    Page* page = PagePageTextRel::GetPage(text);
    if (sheet && page && sheet->GetPage() == page) sheet->Insert(page, text, false);
}

} // namespace

void KeepCarriedTextClearOfTheMusic(GraphicPort* port, WindowSheet* sheet, PageText* text) {
    Page* page = PagePageTextRel::GetPage(text);
    if (!page) return;
    MoveTextOnSheet(sheet, text, [&] { MoveClearOfTheMusic(port, page, text); });
}

int32_t SystemStartTimeSignatureX(GraphicPort* port, MeasureStaff* measureStaff, Staff* staff) {
    int32_t x = 0;
    bool startClef = false;
    ClafSignature* key = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        if (dynamic_cast<StaticClaf*>(symbol)) startClef = true;
        if (!key) key = dynamic_cast<ClafSignature*>(symbol);
    }
    if (key && key->GetGlyph() && staff) {
        Rect bounds{};
        key->GetGlyph()->GetBounds(bounds, port, staff->GetLineSpace(), kPageDeletionFullSize);
        x += bounds.right - bounds.left + kGapAfterKey;
    }
    return x + (startClef ? kAfterStartClef : kWithoutStartClef);
}

PageDeletion DeletePages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from,
                         int16_t to) {
    std::vector<Page*> pages = DocumentPages(document);
    const int count = static_cast<int>(pages.size());
    if (from == 1 && to == count) return PageDeletion::AllPages;
    FinishPendingCutBeforeStructureEdit(document);
    MemoryManager::Touch(document);
    if (from < 1 || from > to || to > count) return PageDeletion::OutOfRange;

    const std::vector<Page*> going(pages.begin() + (from - 1), pages.begin() + to);
    Measure* after = to < count ? FirstMeasureOfInPageDeletion(pages.at(to)) : nullptr;
    std::optional<ShownMeter> meter;
    Time* tempoCopy = nullptr;
    if (after) {
        meter = MeterShownAt(document, after);
        if (Time* inForce = FindTimeInForceAtStart(document, after)) tempoCopy = inForce->Clone();
    }

    if (after) KeepKeyAfterPages(port, sheet, document, FirstMeasureOfInPageDeletion(going.front()), after);

    // Ties out of the pages go first, with their events split in order.
    BreakTiesToUnselectedNotes(sheet, NotesOn(going));
    // A slur or line that reaches past the pages stays over what is left of it.
    const std::vector<Spanner*> overPages = KeepSpannersOverDeletedRun(document, sheet, MeasuresOn(going));

    // The pages leave the document before their marks are deleted: the
    // chords their marks governed on the pages kept are followed from here.
    const DynamicMarkVelocities::Governors governors =
        HoldsDynamicsMarks(document) ? DynamicMarkVelocities::Remember(document, nullptr)
                                     : DynamicMarkVelocities::Governors{};
    const int16_t n = static_cast<int16_t>(to - from + 1);
    for (int i = to; i < count; ++i)
        pages.at(i)->SetNumber(static_cast<int16_t>(pages.at(i)->GetNumber() - n));
    for (auto page = going.rbegin(); page != going.rend(); ++page) {
        // Taken out of the document first, a page cannot be drawn any more:
        // its objects leave the sheet unpainted, the caller redraws the window in full.
        DocumentPageRel::Unlink(document, *page);
        DestroyPage(port, sheet, document, *page);
    }
    document->SetPageCount(static_cast<int16_t>(document->GetPageCount() - n));
    SpannerAnchorFit::FitEach(document, overPages, sheet);
    DynamicMarkVelocities::Follow(document, governors);

    if (after && meter) KeepMeterShown(port, sheet, document, after, *meter);
    if (after && tempoCopy) CarryTempo(port, sheet, document, after, tempoCopy);
    return PageDeletion::Deleted;
}

PageDeletion DeleteEmptiedPages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from,
                                int16_t to) {
    const std::vector<Page*> pages = DocumentPages(document);
    const int count = static_cast<int>(pages.size());
    if (from < 1 || from > to || to > count || (from == 1 && to == count))
        return DeletePages(port, sheet, document, from, to);
    Page* keeper = from > 1 ? pages.at(from - 2) : pages.at(to);
    for (int i = from - 1; i < to; ++i)
        for (PageText* text : CollectChildren<PagePageTextRel>(pages.at(i)))
            MoveTextOnSheet(sheet, text, [&] {
                PagePageTextRel::Unlink(text);
                PagePageTextRel::Link(keeper, text);
                MoveClearOfTheMusic(port, keeper, text);
            });
    return DeletePages(port, sheet, document, from, to);
}

PageDeletion DeletePages(WindowZuna* window, int16_t from, int16_t to) {
    return DeletePages(window->GetPort(), window->GetSheet(), window->GetDocument(), from, to);
}
