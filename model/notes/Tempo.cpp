#include "model/notes/Tempo.h"

#include "model/structure/document/Measure.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kPointers[] = {TIME_ELEMENT_POINTERS, 22};
constexpr FieldSwap kSwaps[] = {TIME_ELEMENT_SWAPS, Word32(22), Word16(26)};
constexpr int16_t kQuarterUnit = 4;
constexpr int kLastNoteKind = 8;

// What a Tempo reads and writes of its tempo mark. The tempo mark (Time) is
// built with the measure symbols; until then these stop the program instead of
// inventing values. Each becomes the call of the Time operation it names.
[[noreturn]] void TempoMarkNotBuilt(const char* operation) {
    AssertFailed(operation, "Tempo", 13);
}
int16_t MarkTempo(const Time*) {
    TempoMarkNotBuilt("Time::GetTempo");
}
void SetMarkTempo(Time*, int16_t) {
    TempoMarkNotBuilt("Time::SetTempo");
}
int MarkNoteKind(const Time*) {
    TempoMarkNotBuilt("Time::GetNoteValue");
}
int16_t MarkDots(const Time*) {
    TempoMarkNotBuilt("Time::GetDots");
}
int16_t MarkRatioLeft(const Time*) {
    TempoMarkNotBuilt("Time::GetRatioLeft");
}
int16_t MarkRatioRight(const Time*) {
    TempoMarkNotBuilt("Time::GetRatioRight");
}
} // namespace

PERSISTENT_CLASS(Tempo, "Tempo", TempoCreator, kPointers, kSwaps);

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

int16_t Tempo::GetTempo() const {
    if (_bpmOverride != 0) return _bpmOverride;
    return _tempoMark ? MarkTempo(_tempoMark) : kDefaultTempo;
}

void Tempo::SetTempo(int16_t bpm) {
    MemoryManager::Touch(this);
    if (_tempoMark) {
        SetMarkTempo(_tempoMark, bpm);
        _bpmOverride = 0;
    } else {
        _bpmOverride = bpm;
    }
}

int16_t Tempo::BeatUnitOfKind(int kind) {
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
        return measure && measure->GetBeatUnit() > 0 ? measure->GetBeatUnit() : kQuarterUnit;
    }
    // A kind outside the table (a damaged file) plays quarters instead of
    // stopping the player.
    const int kind = MarkNoteKind(_tempoMark);
    return kind >= 0 && kind <= kLastNoteKind ? BeatUnitOfKind(kind) : kQuarterUnit;
}
int16_t Tempo::GetDots() const {
    return _tempoMark ? MarkDots(_tempoMark) : 0;
}
int16_t Tempo::GetRatioLeft() const {
    return _tempoMark ? MarkRatioLeft(_tempoMark) : 1;
}
int16_t Tempo::GetRatioRight() const {
    return _tempoMark ? MarkRatioRight(_tempoMark) : 1;
}
