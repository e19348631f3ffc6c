/*
 * Turns a position in a measure into a beat and clock, and ties each performance event to two
 * owners: its note and the time mark of its moment. AttachNoteEvents builds both links and
 * DetachNoteEvents undoes them before deleting the events. Pitch changes and the NoteOn lookup
 * walk the note's links, while PlayInOrder walks the measure's marks.
 */
#include "model/notes/SoundEventUpkeep.h"

#include "model/notes/GenericNote.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <cmath>
#include <vector>

namespace {
constexpr int16_t kQuarterBeat = 4;
constexpr double kSoundEventUpkeepWholeThousandths = 1000.0;
} // namespace

SoundEventUpkeep::Moment SoundEventUpkeep::MomentAt(double thousandths, int16_t beatUnit) {
    // With beat unit 4 a beat is 250 thousandths, so 375 thousandths are 1.5 beats: beat 2, clock
    // 16000.
    const double beatLength = kSoundEventUpkeepWholeThousandths / (beatUnit < 1 ? kQuarterBeat : beatUnit);
    const double beats = thousandths / beatLength;
    const double whole = std::floor(beats);
    auto clock = static_cast<int32_t>(std::lround((beats - whole) * TimeElement::kClocksPerBeat));
    int32_t beat = static_cast<int32_t>(whole) + 1;
    // Rounding can fill the beat: 249.999 thousandths at beat unit 4 round to clock 32000, which
    // must become clock 0 of beat 2 so that the clock stays below a full beat.
    if (clock >= TimeElement::kClocksPerBeat) {
        clock = 0;
        ++beat;
    }
    return Moment{static_cast<int16_t>(beat), static_cast<int16_t>(clock)};
}

void SoundEventUpkeep::AttachNoteEvents(GenericNote* note, Measure* measure, Moment start, Moment end,
                                        const NoteSound& sound) {
    // The mark is acquired only when an event will hang on it, so each acquire here has its
    // matching Release in DetachNoteEvents.
    if (!sound.tiedFromPrevious) {
        TimeOn* mark = MeasureTimeElementRel::AcquireTimeOn(measure, start.beat, start.clock);
        auto* event = new NoteOn(sound.voiceSlot, sound.docStaff, sound.pitch, NoteOn::kScoreVelocity);
        GenericNoteSoundEventRel::Link(note, event);
        MarkUpSoundEventRel::Link(mark, event);
    }
    if (!sound.tiedToNext) {
        TimeOff* mark = MeasureTimeElementRel::AcquireTimeOff(measure, end.beat, end.clock);
        auto* event = new NoteOff(sound.voiceSlot, sound.docStaff, sound.pitch);
        GenericNoteSoundEventRel::Link(note, event);
        MarkUpSoundEventRel::Link(mark, event);
    }
}

void SoundEventUpkeep::DetachNoteEvents(GenericNote* note) {
    // The events are gathered first because the loop below unlinks them, which would change the
    // list while Children is still walking it.
    std::vector<SoundEvent*> events;
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        events.push_back(event);
    for (SoundEvent* event : events) {
        // The mark is fetched while the event is still linked to it; after the unlink the event no
        // longer leads there, and the mark's hold could not be released.
        MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
        GenericNoteSoundEventRel::Unlink(note, event);
        if (mark) {
            MarkUpSoundEventRel::Unlink(mark, event);
            MeasureTimeElementRel::Release(nullptr, mark);
        }
        delete event;
    }
}

void SoundEventUpkeep::SetNotePitch(GenericNote* note, int32_t pitch) {
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        event->SetPitch(pitch);
}

NoteOn* SoundEventUpkeep::FindNoteOn(GenericNote* note) {
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* start = dynamic_cast<NoteOn*>(event)) return start;
    return nullptr;
}

void SoundEventUpkeep::PlayInOrder(Measure* measure, SoundPort* port, bool soloMode) {
    for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
        // The measure's time elements can be of other kinds, which carry no sound events and are
        // passed over.
        auto* mark = dynamic_cast<MarkUp*>(element);
        if (!mark) continue;
        for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark))
            event->Play(port, soloMode);
    }
}
