/*
 * Keeps the tempo in force from a moment of a measure and answers the player's questions about it.
 * The beat unit, dots and ratio come from the linked tempo mark, or from fallbacks without one,
 * while an override wins over the mark's tempo. The mark's destructor calls DetachTime on the
 * elements pointing at it, so the getters do not read a deleted mark.
 */
#include "model/notes/Tempo.h"

#include "model/notes/Time.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kTempoPointers[] = {TIME_ELEMENT_POINTERS, 22};
// 22 and 26 are the offsets of _tempoMark and _bpmOverride; the tables must follow if either field
// moves.
constexpr FieldSwap kTempoSwaps[] = {TIME_ELEMENT_SWAPS, Word32(22), Word16(26)};
constexpr int16_t kTempoQuarterUnit = 4;
constexpr int kLastNoteKind = 8;

} // namespace

PERSISTENT_CLASS(Tempo, "Tempo", TempoCreator, kTempoPointers, kTempoSwaps);

Tempo::Tempo(int16_t beat, int16_t clock) : TimeElement(beat, clock) {
    _tempoMark = nullptr;
    _bpmOverride = 0;
}

Tempo::~Tempo() {
    ClearPointer(this, _tempoMark);
}

void Tempo::SetTime(Time* mark) {
    Check(mark != nullptr, "t", "Tempo", 47);
    SetField(this, _tempoMark, mark);
}

void Tempo::DetachTime() {
    if (_tempoMark) ClearPointer(this, _tempoMark);
}

int16_t Tempo::GetTempo() const {
    if (_bpmOverride != 0) return _bpmOverride;
    return _tempoMark ? _tempoMark->GetTempo() : kDefaultTempo;
}

void Tempo::SetTempo(int16_t bpm) {
    MemoryManager::Touch(this);
    if (_tempoMark) {
        _tempoMark->SetTempo(bpm);
        // A leftover override would hide the mark's new value, since GetTempo reads the override
        // first.
        _bpmOverride = 0;
    } else {
        // Storing 0 here means no override, so GetTempo then returns 120.
        _bpmOverride = bpm;
    }
}

int16_t Tempo::BeatUnitOfKind(int kind) {
    // From kind 1 on the unit doubles: 3 gives 4, 8 gives 128.
    constexpr int16_t kUnits[] = {1, 1, 2, 4, 8, 16, 32, 64, 128};
    if (kind < 0 || kind > 8) {
        Check(false, "0", "Tempo", 68);
        return 0;
    }
    return kUnits[kind];
}

// Without a tempo mark the element plays the measure's beat, undotted, 1:1.
int16_t Tempo::GetBeatUnit() const {
    if (!_tempoMark) {
        Measure* measure = MeasureTimeElementRel::GetMeasure(const_cast<Tempo*>(this));
        // No measure, or a beat unit of 0 or less, gives 4.
        return measure && measure->GetBeatUnit() > 0 ? measure->GetBeatUnit() : kTempoQuarterUnit;
    }
    // A kind outside the table (a damaged file) plays quarters instead of
    // stopping the player.
    const int kind = _tempoMark->GetNoteValue();
    return kind >= 0 && kind <= kLastNoteKind ? BeatUnitOfKind(kind) : kTempoQuarterUnit;
}
int16_t Tempo::GetDots() const {
    return _tempoMark ? _tempoMark->GetDots() : 0;
}
int16_t Tempo::GetRatioLeft() const {
    return _tempoMark ? _tempoMark->GetRatioLeft() : 1;
}
int16_t Tempo::GetRatioRight() const {
    return _tempoMark ? _tempoMark->GetRatioRight() : 1;
}
