#pragma once

#include <cstdint>

class Document;
class Measure;
class Time;
class TimeSignature;

// What is in force at a measure of a score when structure around it changes:
// the time signature shown last before it and the tempo mark that sets its
// tempo. The page and measure deletions carry both over to the first measure
// after what they remove, so that the music keeps its meter and tempo.

// The time signature of the nearest measure before the measure (in score
// order, across systems and pages) whose first measure staff holds one; null
// when none does or the measure is not in the document.
TimeSignature* FindPreviousTimeSignature(Document* document, Measure* measure);
// The tempo mark in force at the measure: the tempo mark of the measure
// itself at its greatest beat, else of the nearest earlier measure that has
// one; null when there is none.
Time* FindTimeInForce(Document* document, Measure* measure);
// The tempo mark in force where the measure starts: a mark of the measure on
// its first beat, else the one in force at the end of the nearest earlier
// measure that has one; null when there is none. A mark later in the
// measure is not yet in force there.
Time* FindTimeInForceAtStart(Document* document, Measure* measure);
// The tempo mark in force just before (measure, beat): the mark of the
// measure at the greatest smaller beat, else the one in force at the end of
// the nearest earlier measure that has one; null when there is none. Among
// marks of one beat the later in the measure's symbol order counts.
Time* FindTimeInForce(Document* document, Measure* measure, int16_t beat);
// Whether the mark shows that tempo, upper tempo and note kind.
bool TempoMarkMatches(const Time* mark, int16_t tempo, int16_t upperTempo, uint8_t noteValue);
// The same, and also those dots and that ratio, which change what it plays.
bool TempoMarkMatches(const Time* mark, int16_t tempo, int16_t upperTempo, uint8_t noteValue, int16_t dots,
                      int16_t ratioLeft, int16_t ratioRight);
// Whether two marks play the same tempo.
bool TempoMarksMatch(const Time* mark, const Time* other);
// The mark and the measure's tempo element at the mark's beat (found or made,
// one holder more) hold each other, so that playback takes its tempo there.
void AttachTimeToMeasure(Measure* measure, Time* mark);
