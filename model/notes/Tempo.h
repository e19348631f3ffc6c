#pragma once

#include "model/notes/TimeElement.h"

#include <cstddef>
#include <cstdint>

class Time;

#pragma pack(push, 2)

// A tempo change at a moment of a measure: the tempo in force from there, the
// one its tempo mark (Time) shows unless an override in beats per minute is
// set. Made and counted by MeasureTimeElementRel; the tempo-mark insertion and
// the playback upkeep set its mark, the player reads the tempo, beat unit,
// dots and ratio from it. Record of 28 bytes, virtual-table word at 0.
class Tempo : public TimeElement {
    PERSISTENT_OBJECT(Tempo);

public:
    // An unlinked element at (beat, clock) with no holder, no tempo mark and no override.
    Tempo(int16_t beat, int16_t clock);
    explicit Tempo(RestoreTag tag) : TimeElement(tag) {}
    // The mark is dropped, not told.
    ~Tempo() override;

    Time* GetTime() const { return _tempoMark; }
    // A null mark stops the program ("t").
    void SetTime(Time* mark);
    // Forgets the mark, which is going: the element plays its override from then on.
    void DetachTime();

    // The tempo of an element with neither override nor mark.
    static constexpr int16_t kDefaultTempo = 120;

    // The override when it is not 0, else the mark's beats per minute, else kDefaultTempo.
    int16_t GetTempo() const;
    // With a mark: stores the value in the mark and clears the override;
    // without one: stores it as the override.
    void SetTempo(int16_t bpm);
    int16_t GetBpmOverride() const { return _bpmOverride; }

    // The beat unit as a note-value denominator (1 .. 128) from the mark's note
    // kind, a quarter for a kind outside the table; without a mark the beat
    // unit of the element's measure.
    int16_t GetBeatUnit() const;
    // The mark's augmentation dots and the two terms of its ratio; without a
    // mark none and 1:1.
    int16_t GetDots() const;
    int16_t GetRatioLeft() const;
    int16_t GetRatioRight() const;

    // The beat unit of a tempo-mark note kind: 0 (double whole) and 1 (whole)
    // give 1, each further kind halves the note.
    static int16_t BeatUnitOfKind(int kind);

    Time* _tempoMark;     // 22: the tempo mark it plays
    int16_t _bpmOverride; // 26: 0 none
};

#pragma pack(pop)

static_assert(sizeof(Tempo) == 28);
static_assert(offsetof(Tempo, _tempoMark) == 22);
static_assert(offsetof(Tempo, _bpmOverride) == 26);
