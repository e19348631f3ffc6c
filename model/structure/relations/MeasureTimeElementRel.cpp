#include "model/structure/relations/MeasureTimeElementRel.h"

#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/RelationCursors.h"
#include "platform/AssertFailed.h"

#include <type_traits>
#include <typeinfo>

namespace {
bool AtInMeasureTimeElementRel(const TimeElement* element, int16_t beat, int16_t clock) {
    return element->GetBeat() == beat && element->GetClock() == clock;
}
// True when the element's moment comes after (beat, clock).
bool Later(const TimeElement* element, int16_t beat, int16_t clock) {
    return element->GetBeat() > beat || (element->GetBeat() == beat && element->GetClock() > clock);
}
} // namespace

template <class Kind> Kind* MeasureTimeElementRel::Find(Measure* measure, int16_t beat, int16_t clock) {
    for (TimeElement* element : MeasureTimeElementIterator(measure))
        // The moment first: most elements are at another, and comparing it
        // costs far less than the kind test.
        if (AtInMeasureTimeElementRel(element, beat, clock))
            if (auto* found = dynamic_cast<Kind*>(element)) return found;
    return nullptr;
}

namespace {
// What one walk of a measure's elements tells about one moment, for a sound
// mark that may have to be made there: the first TimeOn and the first TimeOff
// of the moment, the element just before that TimeOn, and the last element
// before the first one of a later moment.
struct MeasureTimeElementScan {
    TimeOn* on = nullptr;
    TimeOff* off = nullptr;
    TimeElement* beforeOn = nullptr;
    TimeElement* lastNotLater = nullptr;
};

// Walks the measure's elements once, stopping at the first element of the
// kind at the moment (the one to hand out) when there is one. The walk only
// reads: it follows the links.
template <class Kind>
MeasureTimeElementScan ScanMeasureTimeElements(Measure* measure, int16_t beat, int16_t clock) {
    MeasureTimeElementScan scan;
    TimeElement* previous = nullptr;
    bool pastMoment = false;
    for (TimeElement* next : LinkedChildrenOf<MeasureTimeElementRel>(measure)) {
        pastMoment = pastMoment || Later(next, beat, clock);
        if (!pastMoment) scan.lastNotLater = next;
        if (AtInMeasureTimeElementRel(next, beat, clock)) {
            // The marks are exactly of their kinds: a comparison of types
            // answers for them without the casts' search.
            const std::type_info& kind = typeid(*next);
            TimeOn* on = kind == typeid(TimeOn)    ? static_cast<TimeOn*>(next)
                         : kind == typeid(TimeOff) ? nullptr
                                                   : dynamic_cast<TimeOn*>(next);
            TimeOff* off = kind == typeid(TimeOff)  ? static_cast<TimeOff*>(next)
                           : kind == typeid(TimeOn) ? nullptr
                                                    : dynamic_cast<TimeOff*>(next);
            if (!scan.on && on) {
                scan.on = on;
                scan.beforeOn = previous;
            }
            if (!scan.off) scan.off = off;
            if (std::is_same_v<Kind, TimeOn> ? scan.on != nullptr : scan.off != nullptr) break;
        }
        previous = next;
    }
    return scan;
}
} // namespace

template <class Kind>
Kind* MeasureTimeElementRel::Acquire(Measure* measure, int16_t beat, int16_t clock,
                                     void (*insert)(Measure*, Kind*)) {
    Check(measure != nullptr, "m", "MeasureTimeElementRel", 26);
    Check(beat != 0, "beat", "MeasureTimeElementRel", 27);
    Check(clock >= 0, "clock >= 0", "MeasureTimeElementRel", 28);
    Kind* element = nullptr;
    if constexpr (std::is_same_v<Kind, TimeOn> || std::is_same_v<Kind, TimeOff>) {
        // The sound marks, made for every note: one walk finds the mark or
        // its place (as InsertTimeOn and InsertTimeOff would).
        const MeasureTimeElementScan scan = ScanMeasureTimeElements<Kind>(measure, beat, clock);
        if constexpr (std::is_same_v<Kind, TimeOn>)
            element = scan.on;
        else
            element = scan.off;
        if (!element) {
            element = new Kind(beat, clock);
            Check(!element->GetRefCount(), "!(te->_refCount)", "MeasureTimeElementRel", 32);
            if constexpr (std::is_same_v<Kind, TimeOn>)
                InsertAfter(measure, element, scan.off ? scan.off : scan.lastNotLater);
            else
                InsertAfter(measure, element, scan.on ? scan.beforeOn : scan.lastNotLater);
        }
    } else {
        element = Find<Kind>(measure, beat, clock);
        if (!element) {
            element = new Kind(beat, clock);
            Check(!element->GetRefCount(), "!(te->_refCount)", "MeasureTimeElementRel", 32);
            insert(measure, element);
        }
    }
    element->SetRefCount(static_cast<int16_t>(element->GetRefCount() + 1));
    return element;
}

TimeOn* MeasureTimeElementRel::AcquireTimeOn(Measure* measure, int16_t beat, int16_t clock) {
    return Acquire<TimeOn>(measure, beat, clock, InsertTimeOn);
}
TimeOff* MeasureTimeElementRel::AcquireTimeOff(Measure* measure, int16_t beat, int16_t clock) {
    return Acquire<TimeOff>(measure, beat, clock, InsertTimeOff);
}
Tempo* MeasureTimeElementRel::AcquireTempo(Measure* measure, int16_t beat, int16_t clock) {
    return Acquire<Tempo>(measure, beat, clock, InsertTempo);
}

void MeasureTimeElementRel::Release(Measure* measure, TimeElement* element) {
    Check(element != nullptr && element->GetRefCount() != 0, "te -> _refCount", "MeasureTimeElementRel", 50);
    element->SetRefCount(static_cast<int16_t>(element->GetRefCount() - 1));
    if (element->GetRefCount() != 0) return;
    Unlink(measure, element);
    delete element;
}

TimeOn* MeasureTimeElementRel::FindTimeOn(Measure* measure, int16_t beat, int16_t clock) {
    return Find<TimeOn>(measure, beat, clock);
}
TimeOff* MeasureTimeElementRel::FindTimeOff(Measure* measure, int16_t beat, int16_t clock) {
    return Find<TimeOff>(measure, beat, clock);
}
Tempo* MeasureTimeElementRel::FindTempo(Measure* measure, int16_t beat, int16_t clock) {
    return Find<Tempo>(measure, beat, clock);
}

void MeasureTimeElementRel::InsertByMoment(Measure* measure, TimeElement* element) {
    const int16_t beat = element->GetBeat();
    const int16_t clock = element->GetClock();
    TimeElement* previous = nullptr;
    for (TimeElement* next : MeasureTimeElementIterator(measure)) {
        if (Later(next, beat, clock)) break;
        previous = next;
    }
    InsertAfter(measure, element, previous);
}

void MeasureTimeElementRel::InsertTimeOn(Measure* measure, TimeOn* element) {
    if (TimeOff* off = FindTimeOff(measure, element->GetBeat(), element->GetClock()))
        InsertAfter(measure, element, off);
    else
        InsertByMoment(measure, element);
}

void MeasureTimeElementRel::InsertTimeOff(Measure* measure, TimeOff* element) {
    TimeOn* on = FindTimeOn(measure, element->GetBeat(), element->GetClock());
    if (!on) return InsertByMoment(measure, element);
    TimeElement* previous = nullptr;
    for (TimeElement* next : MeasureTimeElementIterator(measure)) { // `on` is one of them
        if (next == on) break;
        previous = next;
    }
    InsertAfter(measure, element, previous);
}

void MeasureTimeElementRel::InsertTempo(Measure* measure, Tempo* element) {
    InsertByMoment(measure, element);
}

void MeasureTimeElementRel::Unlink(Measure*, TimeElement* element) {
    AggregationRel::Unlink(element);
}

Measure* MeasureTimeElementRel::GetMeasure(TimeElement* element) {
    return Parent(element);
}
