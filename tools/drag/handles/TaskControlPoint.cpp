/*
 * Builds, finds, hides and rebuilds the handles in a score window's ring. A Show goes through
 * RunShow, which runs the builder of the kind, repaints, remembers the window and sets the kind's
 * flag. Each symbol builder walks the page from its systems down and asks a lookup before it adds
 * a handle, so that symbols already served are skipped. RebuildControlPoints reads the flags and
 * repeats the Shows for the window's page. The graphic kinds run through two installed function
 * pointers, so InstallGraphicHandleKinds has to come before their first Show, and
 * InstallControlPointTasks before a redraw can trigger the rebuild.
 */
#include "tools/drag/handles/TaskControlPoint.h"
#include "platform/HookSlots.h"

#include "display/WindowClosingHook.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/IrregCP.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/delete/EditClear.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/coordinates/TieValueCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTaskControlPointFile = "TaskControlPoint";

// Set by RunShow and not owned here. The closing listener clears it, so that ControlPointWindow
// does not hand out a window that has closed.
WindowZuna* gControlPointWindow = nullptr;
// Null until InstallGraphicHandleKinds runs; the builder and the test are both checked for null
// before they are called.
GraphicHandleBuilder gGraphicHandleBuilder = nullptr;
GraphicHandleTest gGraphicHandleTest = nullptr;
// The variable exists only for its initializer, which registers the slot during static
// initialization. The condition reads the two pointers when it is called, not when it is
// registered, so an installation made later still counts.
[[maybe_unused]] const bool kSlotInTaskControlPoint =
    HookSlots::Register("graphic handle kinds", [] { return gGraphicHandleBuilder && gGraphicHandleTest; });

// Keeps HandleKind::Count and other values outside the four graphic kinds from reaching the
// installed builder.
bool IsGraphicKind(HandleKind kind) {
    return kind == HandleKind::Lines || kind == HandleKind::Rectangles || kind == HandleKind::Ellipses ||
           kind == HandleKind::Groups;
}

// Answers the first handle in ring order that has the class Handle and satisfies match, or null.
// The cast comes before the match, so match always receives a non-null handle of its own class.
template <class Handle, class Match> Handle* FindHandleOfKind(WindowZuna* window, Match&& match) {
    Handle* found = nullptr;
    if (!window) return nullptr;
    // ForEach is given no way to stop early, so once a handle is found the callback just returns
    // for the rest; without that test a later match would replace the first. Each lookup therefore
    // costs a pass over the ring, and the builders make one for nearly every candidate symbol.
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        if (found) return;
        if (auto* typed = dynamic_cast<Handle*>(handle); typed && match(typed)) found = typed;
    });
    return found;
}

// The systems of the page, in order.
std::vector<System*> SystemsOfInTaskControlPoint(const PageCrd& page) {
    // A coordinate without a page gives an empty list, which turns each builder into a no-op
    // instead of a walk from a null page.
    std::vector<System*> systems;
    if (!page.GetPage()) return systems;
    for (System* system : Children<PageSystemRel>(page.GetPage()))
        systems.push_back(system);
    return systems;
}

// A new handle joins the ring and is filed (not drawn) when it stands on the sheet's page.
void AddHandle(WindowZuna* window, ControlPoint* handle) {
    window->AddControlPoint(handle);
}

// The Show steps: the builder, the window's update, the window remembered and the kind shown.
template <class Builder>
void RunShow(WindowZuna* window, const PageCrd& page, HandleKind kind, Builder&& builder) {
    // Without a window nothing changes, not even the flag, so a kind does not count as shown when
    // no Show took place.
    if (!window) return;
    // The builder runs before Update so that the repaint already includes the new handles. The
    // builders use the window without testing it and depend on the check above.
    builder(window, page);
    window->Update();
    gControlPointWindow = window;
    ControlPointFlags::SetShown(kind, true);
}

// Decides which handles HideControlPoints takes away, so each case must name the class that the
// builder of that kind puts in the ring. For tuplets and slurs that is the set (IrregularCP,
// SlurAllCP), not the single points inside it.
bool IsOfKindInTaskControlPoint(ControlPoint* handle, HandleKind kind) {
    switch (kind) {
    case HandleKind::Stems:
        return dynamic_cast<StemCP*>(handle) != nullptr;
    case HandleKind::BarLines:
        return dynamic_cast<MeasureCP*>(handle) != nullptr;
    case HandleKind::Staves:
        return dynamic_cast<StaffCP*>(handle) != nullptr;
    case HandleKind::Ties:
        return dynamic_cast<TieValueCP*>(handle) != nullptr;
    case HandleKind::Tuplets:
        return dynamic_cast<IrregularCP*>(handle) != nullptr;
    case HandleKind::Slurs:
        return dynamic_cast<SlurAllCP*>(handle) != nullptr;
    default:
        // Without an installed test no handle belongs to a graphic kind, and a Hide of that kind
        // removes none.
        return gGraphicHandleTest && gGraphicHandleTest(handle, kind);
    }
}

// Only compares the pointer and never follows it. Another window's closing leaves the remembered
// one in place.
void ForgetClosingWindowInTaskControlPoint(WindowZuna* window) {
    if (gControlPointWindow == window) gControlPointWindow = nullptr;
}

} // namespace

bool ControlPointFlags::AnyShown() {
    return std::any_of(std::begin(_flags), std::end(_flags), [](uint8_t flag) { return flag != 0; });
}

WindowZuna* ControlPointWindow() {
    return gControlPointWindow;
}

// ---- lookups ----

StemCP* FindStemCP(WindowZuna* window, Stem* stem) {
    // The handle is matched by the identity of its stem, not by its position, so a stem that has
    // moved still finds its handle.
    return FindHandleOfKind<StemCP>(window, [stem](StemCP* h) { return h->GetStemCrd()->GetStem() == stem; });
}

// The last measure of a system has two handles, and this answers whichever comes first in the
// ring. Callers can learn that the measure has a handle, but not which end they got.
MeasureCP* FindMeasureCP(WindowZuna* window, Measure* measure) {
    return FindHandleOfKind<MeasureCP>(
        window, [measure](MeasureCP* h) { return h->GetMeasureStaffCrd()->GetMeasure() == measure; });
}

StaffCP* FindStaffCP(WindowZuna* window, Staff* staff) {
    return FindHandleOfKind<StaffCP>(window,
                                     [staff](StaffCP* h) { return h->GetStaffCrd()->GetStaff() == staff; });
}

TieValueCP* FindTieValueCP(WindowZuna* window, TieValue* tie) {
    return window ? TieValueCP::FindIn(window, tie) : nullptr;
}

// The ring holds one IrregularCP set for the tuplet, while callers want a single point, so the
// first point of the set stands for it. Null means no window, no set, or a set without points.
IrregCP* FindIrregCP(WindowZuna* window, Irregular* tuplet) {
    IrregularCP* set = window ? IrregularCP::FindIn(window, tuplet) : nullptr;
    return set && !set->Points().empty() ? set->Points().front() : nullptr;
}

// Works like FindIrregCP: the slur's set is looked up in the ring and its first point is answered.
SlurCP* FindSlurCP(WindowZuna* window, Slur* slur) {
    SlurAllCP* set = window ? SlurAllCP::FindIn(window, slur) : nullptr;
    return set && !set->Points().empty() ? set->Points().front() : nullptr;
}

// ---- builders ----

void AddStemControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                        // Only chords lead to stems; for any other voice symbol chord is null,
                        // chordSymbol stays null and the symbol is skipped.
                        auto* chord = dynamic_cast<Chords*>(symbol);
                        ChordSymbol* chordSymbol =
                            chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
                        if (!chordSymbol) continue;
                        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                            // The lookup runs for every stem, including those added a moment ago
                            // in this same walk, so a stem reached twice still gets one handle.
                            if (stem->IsEmpty() || FindStemCP(window, stem)) continue;
                            const StemCrd crd(page.document, page.GetPage(), system, measure, chordSymbol,
                                              stem);
                            // The place depends on the window's port, so the window must have a
                            // usable one before stems are built; bar lines and staves are placed
                            // from their coordinates alone.
                            const Point at = StemCP::PlaceFor(window->GetPort(), crd);
                            AddHandle(window, TrackedCreate<StemCP>(kTaskControlPointFile, __LINE__, at.h,
                                                                    at.v, crd));
                        }
                    }
}

void AddMeasureControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page)) {
        // The measures are copied into a vector because the loop below needs them from last to
        // first and must recognise the last one.
        std::vector<Measure*> measures;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        // From the system's last measure back, which also gets the handle of its end.
        for (auto it = measures.rbegin(); it != measures.rend(); ++it) {
            Measure* measure = *it;
            // Tested once per measure, before either end is added. Inside the loop over the ends,
            // the start handle of the last measure would be found and its end handle never made.
            if (FindMeasureCP(window, measure)) continue;
            MeasureStaff* top = nullptr;
            // Takes just the first measure staff; the bar line gets one handle per measure, not
            // one per staff.
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                top = measureStaff;
                break;
            }
            // A measure with no staves, or whose first measure staff has no Staff, gets no handle,
            // since the coordinate below needs both.
            if (!top || !top->GetStaff()) continue;
            const MeasureStaffCrd crd(page.document, DocMeasureStaffRel::GetDocStaff(top), page.GetPage(),
                                      system, measure, top->GetStaff(), top);
            const bool last = it == measures.rbegin();
            // End 0 is made for every measure and end 1 only for the last. A system of four
            // measures gets 3 + 2 = 5 handles: measure 4 with ends 0 and 1, then measures 3, 2 and
            // 1 with end 0 each.
            for (int end = 0; end <= (last ? 1 : 0); ++end) {
                const Point at = MeasureCP::PlaceFor(crd, end == 1);
                AddHandle(window, TrackedCreate<MeasureCP>(kTaskControlPointFile, __LINE__, at.h, at.v, crd,
                                                           uint8_t(end)));
            }
        }
    }
}

void AddStaffControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page)) {
        // The system's first measure is enough to reach its staves, so the later measures are not
        // walked. A system without measures is skipped.
        Measure* first = nullptr;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            first = measure;
            break;
        }
        if (!first) continue;
        // Every staff that draws a document staff in the system, in order.
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(first)) {
            Staff* staff = measureStaff->GetStaff();
            // A measure staff without a Staff has nothing to hold on to. The lookup is by Staff,
            // so a Staff that already has its handle in the ring is passed over.
            if (!staff || FindStaffCP(window, staff)) continue;
            const StaffCrd crd(page.document, page.GetPage(), system,
                               DocMeasureStaffRel::GetDocStaff(measureStaff), staff);
            const Point at = StaffCP::PlaceFor(crd);
            AddHandle(window, TrackedCreate<StaffCP>(kTaskControlPointFile, __LINE__, at.h, at.v, crd));
        }
    }
}

void AddTieControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                        // Ties are reached from the notes: chord, note, the note's MarkValue
                        // attributes, and from each mark its tie.
                        auto* chord = dynamic_cast<Chords*>(symbol);
                        if (!chord) continue;
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                                auto* mark = dynamic_cast<MarkValue*>(attribute);
                                TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
                                // A tie can be met again through another of its marks. The first
                                // mark met on the page makes the handle, and its system is the one
                                // stored in the SystemCrd; later marks find the handle and are
                                // skipped.
                                if (!tie || FindTieValueCP(window, tie)) continue;
                                const Point at = TieValueCP::PlaceFor(window->GetPort(), tie);
                                AddHandle(window,
                                          TrackedCreate<TieValueCP>(
                                              kTaskControlPointFile, __LINE__, at.h, at.v, TieValueCrd(tie),
                                              SystemCrd(page.document, page.GetPage(), system)));
                            }
                    }
}

void AddTupletControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
                            // Attributes of other classes give a null mark and so a null tuplet,
                            // which the test below drops before FirstMark is called on it.
                            auto* mark = dynamic_cast<MarkIrreg*>(attribute);
                            Irregular* tuplet = mark ? MarkIrregIrregRel::GetIrregular(mark) : nullptr;
                            // The set is made at the tuplet's first mark, in whose system
                            // and page the tuplet is drawn: a tuplet that starts on another
                            // page shows no handles on this one.
                            if (!tuplet || mark != tuplet->FirstMark() || FindIrregCP(window, tuplet))
                                continue;
                            // The coordinate describes the place of the first mark, down to its
                            // voice, because the set is made from there.
                            const VoiceCrd crd(page.document, page.GetPage(), system, measure,
                                               DocMeasureStaffRel::GetDocStaff(measureStaff),
                                               measureStaff->GetStaff(), measureStaff, voice);
                            // Make may answer null, and then nothing is added to the ring.
                            if (IrregularCP* set = IrregularCP::Make(window->GetPort(), tuplet, crd))
                                AddHandle(window, set);
                        }
}

void AddSlurControlPoints(WindowZuna* window, const PageCrd& page) {
    for (System* system : SystemsOfInTaskControlPoint(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
                    // Slurs hang on the measure staff rather than on a voice, so this walk ends
                    // one level higher than those for stems, ties and tuplets.
                    auto* mark = dynamic_cast<MarkSlur*>(symbol);
                    Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
                    // There is no first-mark test as there is for tuplets: whichever mark of the
                    // slur is met first on this page makes the set, with that mark's system. The
                    // slur's other marks then find the set.
                    if (!slur || FindSlurCP(window, slur)) continue;
                    if (SlurAllCP* set = SlurAllCP::Make(window->GetPort(), slur,
                                                         SystemCrd(page.document, page.GetPage(), system)))
                        AddHandle(window, set);
                }
}

// ---- Show and Hide ----

void ShowStemControlPoints(WindowZuna* window, const PageCrd& page) {
    // In this and the five functions after it, kind and builder must belong together. The kind
    // sets the flag that the rebuild reads and picks the class that HideControlPoints removes; a
    // mismatched pair would bring back or hide the wrong handles.
    RunShow(window, page, HandleKind::Stems, &AddStemControlPoints);
}
void ShowMeasureControlPoints(WindowZuna* window, const PageCrd& page) {
    RunShow(window, page, HandleKind::BarLines, &AddMeasureControlPoints);
}
void ShowStaffControlPoints(WindowZuna* window, const PageCrd& page) {
    RunShow(window, page, HandleKind::Staves, &AddStaffControlPoints);
}
void ShowTieControlPoints(WindowZuna* window, const PageCrd& page) {
    RunShow(window, page, HandleKind::Ties, &AddTieControlPoints);
}
void ShowTupletControlPoints(WindowZuna* window, const PageCrd& page) {
    RunShow(window, page, HandleKind::Tuplets, &AddTupletControlPoints);
}
void ShowSlurControlPoints(WindowZuna* window, const PageCrd& page) {
    RunShow(window, page, HandleKind::Slurs, &AddSlurControlPoints);
}

// Turns a run-time kind into the matching Show, which is how RebuildControlPoints reaches all
// kinds through one call.
void ShowControlPoints(HandleKind kind, WindowZuna* window, const PageCrd& page) {
    switch (kind) {
    case HandleKind::Stems:
        ShowStemControlPoints(window, page);
        break;
    case HandleKind::BarLines:
        ShowMeasureControlPoints(window, page);
        break;
    case HandleKind::Staves:
        ShowStaffControlPoints(window, page);
        break;
    case HandleKind::Ties:
        ShowTieControlPoints(window, page);
        break;
    case HandleKind::Tuplets:
        ShowTupletControlPoints(window, page);
        break;
    case HandleKind::Slurs:
        ShowSlurControlPoints(window, page);
        break;
    default:
        // Without a builder the whole Show is left out, so the kind's flag is not set either. The
        // lambda carries the kind along because RunShow calls its builder with the window and the
        // page only.
        if (IsGraphicKind(kind) && gGraphicHandleBuilder)
            RunShow(window, page, kind,
                    [kind](WindowZuna* w, const PageCrd& p) { gGraphicHandleBuilder(kind, w, p); });
        break;
    }
}

void HideControlPoints(HandleKind kind, WindowZuna* window) {
    if (window) {
        // The handles are collected first and removed afterwards, because removing one inside
        // ForEach would change the ring while it is being walked.
        std::vector<ControlPoint*> going;
        WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
            if (IsOfKindInTaskControlPoint(handle, kind)) going.push_back(handle);
        });
        for (ControlPoint* handle : going)
            window->RemoveControlPoint(handle);
        window->Update();
    }
    // Done even without a window: the flag belongs to the whole program, and clearing it stops the
    // next rebuild from bringing the kind back.
    ControlPointFlags::SetShown(kind, false);
}

void RemoveAllControlPoints(WindowZuna* window) {
    if (!window) return;
    // Unlike HideControlPoints this leaves the flags set, so a later RebuildControlPoints makes
    // the handles of the shown kinds again.
    window->RemoveAllControlPoints();
    window->Update();
}

void ClearShownHandleKinds() {
    // Count closes the enum, so a kind added before it is covered without a change here. Only
    // flags are cleared; handles already in a window stay until they are removed separately.
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        ControlPointFlags::SetShown(static_cast<HandleKind>(kind), false);
}

void RebuildControlPoints(WindowZuna* window) {
    // AnyShown comes last, after the window has been found to have both a document and a page,
    // which the PageCrd below is built from.
    if (!window || !window->GetDocument() || !window->GetPage() || !ControlPointFlags::AnyShown()) return;
    // Handles are placed by measuring glyphs on the window's device: a redraw
    // without one (a window redrawn before it is shown) leaves them to the
    // window's next full redraw.
    if (!window->GetPort()->GetHDC()) return;
    // One coordinate for the window's present page serves all kinds, which is how the handles
    // follow the window when it turns to another page.
    const PageCrd page(window->GetDocument(), window->GetPage());
    // Groups before rectangles and ellipses: where a group's centre handle
    // stands on a member's, the group's is filed first and taken by a press.
    for (HandleKind kind : {HandleKind::Stems, HandleKind::BarLines, HandleKind::Staves, HandleKind::Tuplets,
                            HandleKind::Slurs, HandleKind::Ties, HandleKind::Lines, HandleKind::Groups,
                            HandleKind::Rectangles, HandleKind::Ellipses})
        if (ControlPointFlags::IsShown(kind)) ShowControlPoints(kind, window, page);
}

// Builder and test are replaced together and should cover the same kinds: what the builder adds,
// the test must recognise, or Hide leaves it in the ring.
void InstallGraphicHandleKinds(GraphicHandleBuilder builder, GraphicHandleTest test) {
    gGraphicHandleBuilder = builder;
    gGraphicHandleTest = test;
}

void InstallControlPointTasks() {
    // From here on the window calls the rebuild through this hook, so the display code needs no
    // knowledge of the handle kinds.
    WindowZuna::SetHandleRebuildHook(&RebuildControlPoints);
    // Deletion and cut take every handle away and clear the shown kinds.
    InstallClearEditTargets(&ClearShownHandleKinds);
    // Pairs with the pointer that RunShow stores; without this listener ControlPointWindow would
    // go on answering a closed window.
    AddWindowClosingListener(&ForgetClosingWindowInTaskControlPoint);
}
