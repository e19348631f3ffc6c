#pragma once

#include <cstdint>
#include <vector>

class Document;
class GenericNote;
class Measure;
class Tempo;

// The note-velocity command's ramp: the key velocities of a set of notes laid
// in a straight line from a start to an end velocity along the measures the
// notes lie in. Each measure counts by its time weight (the beats it plays,
// PlayedBeats, at the tempo in force, so a slow measure takes a larger share
// of the ramp, and a measure holding more than its meter every beat), each
// measure once however many notes, voices and staves lie in it, in score
// order; a note's place is its measure's start plus the weight of the part of
// the measure before the note's start. The result does not depend on the
// order in which the notes are given. Main thread, inside the caller's edit
// step.

// The velocities a note-on may carry: 0 would be heard as a note-off.
inline constexpr int32_t kLowestVelocity = 1;
inline constexpr int32_t kHighestVelocity = 127;

// Weight of a tempo: the seconds one whole note of it takes, over four, so that
// a quarter at 60 a minute weighs 0.25 a beat.
double TempoWeight(const Tempo* tempo);
// The last tempo element of the measures before the measure in score order; null when none.
Tempo* FindTempoBefore(Document* document, Measure* measure);
// The measure's weight up to `beats` beats from its start (its whole weight when
// beats is the count of beats it plays): each stretch between its tempo
// elements weighted by the tempo in force over it.
double MeasureTimeWeight(Document* document, Measure* measure, double beats);
double MeasureTimeWeight(Document* document, Measure* measure);

// Sets the NoteOn velocity of every note that has one: start + (end - start) x
// (the note's place / the total weight of the measures), truncated toward zero
// and kept within kLowestVelocity..kHighestVelocity. With start equal to end every
// note gets that value. Notes without a NoteOn (tied from an earlier note) and
// notes outside any measure are left alone; an empty set changes nothing.
void ApplyVelocityRamp(Document* document, const std::vector<GenericNote*>& notes, int32_t startVelocity,
                       int32_t endVelocity);
