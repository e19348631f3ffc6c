#pragma once

#include "midi/PlayCounter.h"

#include <QString>

#include <array>

class QLabel;
class QWidget;

// The counter palette ("Compteur"): under "Tempo" the beat unit's note glyph
// (in the music font) and "= " with the beats per minute; under "Compteur"
// the measure ("mes."), the beat ("batt.") and the elapsed time in hours,
// minutes and seconds ("hrs", "min.", "sec."). Show turns the values the
// player stored into these texts on the main thread, rewriting only the
// fields whose value changed.
class CounterBar {
public:
    enum Field { kMeasure, kBeat, kHours, kMinutes, kSeconds, kFieldCount };

    explicit CounterBar(QWidget* palette);

    void Show(const PlayCounter::Values& values);
    QLabel* FieldLabel(Field field) const { return _fields[size_t(field)]; }
    QLabel* GlyphLabel() const { return _glyph; }
    QLabel* TempoLabel() const { return _tempo; }
    // All that the bar shows on one line: "q = 60   mes. 1   batt. 1   0:00:00".
    QString Text() const;

    // The music font's glyph of a beat unit (1, 2, 4 .. 128); the quarter's for another.
    static QChar UnitGlyph(int beatUnit);

private:
    void RefreshTempo(const PlayCounter::Values& values);
    void RefreshCounter(const PlayCounter::Values& values);

    QLabel* _glyph = nullptr;
    QLabel* _tempo = nullptr;
    std::array<QLabel*, kFieldCount> _fields{};
};
