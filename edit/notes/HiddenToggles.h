#pragma once

#include <cstdint>

class GraphicPort;
class WindowSheet;

// The show/hide commands of the view menu: each turns the hidden state of the
// selected symbols of one kind (read from the edit range, which the caller
// sets) into its opposite, one symbol at a time, so that a selection holding
// shown and hidden symbols swaps both groups. A hidden symbol keeps its place
// in the score; the drawing code decides how it looks. Every change is touched
// before it is made, so Undo restores it. Each toggle re-files the changed
// drawables in the sheet and ends by emptying the drawn-object cache.

// The selected stems of the voice on every staff: up and down are kept, the
// hidden bit flips. The stem of a whole or double-whole chord stays hidden.
void ToggleHiddenStems(GraphicPort* port, WindowSheet* sheet, int16_t voice);
// The selected notes and grace notes of the voice, staff by staff.
void ToggleHiddenNotes(GraphicPort* port, WindowSheet* sheet, int16_t voice);
// The selected rests of the voice, staff by staff; their dots and tuplet
// marks are drawn again with them.
void ToggleHiddenRests(GraphicPort* port, WindowSheet* sheet, int16_t voice);
// The tuplets with a mark in the marked area, of every voice, each once.
void ToggleHiddenTuplets(WindowSheet* sheet);
