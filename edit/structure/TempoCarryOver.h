#pragma once

class Document;
class GraphicPort;
class Measure;
class Time;
class WindowSheet;

// The tempo in force after a run of deleted measures stays in force: a copy
// of the mark that was in force where the measure after the run starts is
// put back when the deletion took it away.

// The first tempo mark of the measure itself, or null.
Time* FindMeasureTime(Measure* measure);
// The copy (made by Time::Clone, not linked; null: nothing to do) goes into
// the measure on its first beat at its ordered place, attached to the
// measure's tempo element and filed in the sheet on the measure's page, when
// the measure has no mark of its own on its first beat and the tempo in force
// where it starts is no longer the copy's; otherwise the copy is deleted. A
// mark of the measure later in it changes nothing: it takes effect on its
// own beat, after the copy.
void RestoreTempoInForce(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                         Time* copy);
