#pragma once

#include "model/notes/Tempo.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/AggregationRel.h"

// The time elements of a measure in time order (relation 100), shared and
// counted. A moment is (beat, clock), ordered by beat, then by clock. The
// acquire operations hand out the measure's element of a kind at a moment
// with one more holder, making and inserting it when there is none, so that a
// measure holds at most one element of each kind at one moment; the release
// that takes the last holder away unlinks and deletes it. Among the elements
// of one moment a TimeOff stands directly before the TimeOn, and any other
// element that arrives later stands after those already there. A single
// aggregation of kind 3; every link write and count change is undone with its
// edit step.
class MeasureTimeElementRel
    : private SingleAggregationRel<Measure, Top2T<Measure, 100, 3>, TimeElement, Bot2T<TimeElement, 100, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // Fail with "m" for a null measure, "beat" for beat 0 and "clock >= 0" for
    // a negative clock.
    static TimeOn* AcquireTimeOn(Measure* measure, int16_t beat, int16_t clock);
    static TimeOff* AcquireTimeOff(Measure* measure, int16_t beat, int16_t clock);
    static Tempo* AcquireTempo(Measure* measure, int16_t beat, int16_t clock);
    // One holder fewer; the last one unlinks and deletes the element. An
    // element without holders fails with "te -> _refCount". The element is
    // unlinked from its own measure; the measure is not used.
    static void Release(Measure* measure, TimeElement* element);

    // The first element of that kind at that moment, null when none.
    static TimeOn* FindTimeOn(Measure* measure, int16_t beat, int16_t clock);
    static TimeOff* FindTimeOff(Measure* measure, int16_t beat, int16_t clock);
    static Tempo* FindTempo(Measure* measure, int16_t beat, int16_t clock);

    // Link an unlinked element at its place: a TimeOn directly after the TimeOff
    // of its moment, a TimeOff directly before the TimeOn of its moment, and
    // otherwise (and a Tempo always) after every element of its moment or
    // earlier. None checks for an element of the same kind at that moment.
    static void InsertTimeOn(Measure* measure, TimeOn* element);
    static void InsertTimeOff(Measure* measure, TimeOff* element);
    static void InsertTempo(Measure* measure, Tempo* element);

    // The measure of the element, null when it is unlinked.
    static Measure* GetMeasure(TimeElement* element);

    // Takes the element out of its measure's list without counting; the measure is not used.
    static void Unlink(Measure*, TimeElement* element);

private:
    template <class Kind> static Kind* Find(Measure* measure, int16_t beat, int16_t clock);
    template <class Kind>
    static Kind* Acquire(Measure* measure, int16_t beat, int16_t clock, void (*insert)(Measure*, Kind*));
    // Links the element after the last element of the measure whose moment is not later than its own.
    static void InsertByMoment(Measure* measure, TimeElement* element);
};
