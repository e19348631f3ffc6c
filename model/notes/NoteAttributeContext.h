#pragma once

#include "port/Point.h"

#include <cstdint>

class GraphicPort;
class Measure;
class Note;
class NoteAttribute;
class Page;
class Staff;
class Stem;
class System;
class Voice;

// The context of an attribute of a note (accidentals, articulations,
// ornaments, fingerings, tie marks): the note with its voice, measure, system,
// page, staff and stem, the measure's left x, width and header width at scale
// 100, the staff's top and bottom lines and line space, the note's step and
// its anchor point. Filled just before such an attribute draws itself,
// computes its bounds or is hit-tested (SetNoteAttributeContext); attributes
// read it instead of recomputing it. Plain state of the drawing thread.
struct NoteAttributeContext {
    Note* note = nullptr;
    Voice* voice = nullptr;
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    Staff* staff = nullptr;
    Stem* stem = nullptr;
    int32_t measureLeft = 0;
    int32_t measureWidth = 0;
    int32_t headerWidth = 0;
    int32_t staffTop = 0;
    int32_t staffBottom = 0;
    int32_t lineSpace = 0;
    int16_t step = 0;
    // x: where the stem meets the head (thousandths of the usable width); y:
    // the centre of the step, staff bottom - (step - 1) x line space / 2, the
    // line from which the attributes' placement tables measure.
    Point anchor{0, 0};

    static NoteAttributeContext& Current();
    void Reset() { *this = NoteAttributeContext(); }
};

// Fills the current note-attribute context from the attribute's note. False,
// with the context reset, when the note lacks its chord's voice, its staff or
// its stem: such an attribute draws nothing.
bool SetNoteAttributeContext(NoteAttribute* attribute, GraphicPort* port);
