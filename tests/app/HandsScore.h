#pragma once

// The piano score of the tests of the commands that change how long chords
// last: in every measure the right hand plays four quarters over the left
// hand's two halves, so that a right-hand chord out of its moment's column
// meets the column of a left-hand one.
#include "model/notes/NoteValue.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QString>

#include <cstdint>
#include <tuple>

inline constexpr int32_t kHandsSystemWidth = 8000;
// The measures the tests of those commands write and space.
inline constexpr int kHandsMeasures = 2;

// Writes the score of `measures` measures on one system of one page; the
// chords stand where the builder puts them until "Espacement" lays them out.
inline bool WriteHandsScore(const QString& path, int measures) {
    return WriteBuiltScore(path, [measures](ScoreBuilder& score, GraphicPort* port) {
        score.SystemWidth(kHandsSystemWidth).Pages({}).AllPreferences(port);
        score.Pages({1}).PianoStaves(port).Measures(measures);
        for (Measure* measure : score.MeasuresOf(0))
            for (const auto& [staff, value, count] : {std::tuple{0, NoteValue::kQuarter, 4}, {1, 2, 2}}) {
                ChordSpec chord;
                chord.docStaff = staff;
                chord.value = uint8_t(value);
                for (int i = 0; i < count; ++i) {
                    chord.steps = {int16_t(3 + i)};
                    score.Chord(port, measure, chord);
                }
            }
    });
}
