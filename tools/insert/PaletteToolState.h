#pragma once

#include <cstdint>

// Which palette tool the user has chosen: the current tool kind (one per
// floating palette) and the chosen item of every kind, so that each palette
// remembers its last choice, with the three on/off modifiers of the palettes
// and the C clef that the clef palette's C-clef button inserts. The click
// dispatcher turns the kind and item into the symbol a click inserts.
//
// The state lives in the insertion tools; the shell installs two hooks at
// start-up: whether the score plays (items are then left alone) and the
// cursor of the current tool (given to the current score window).

// Tool kinds, one per palette.
enum PaletteToolKindValue : uint8_t {
    kToolNotes = 1,
    kToolClefs = 2,
    kToolDynamics = 3,
    kToolArticulations = 4,
    kToolSymbols1 = 5,
    kToolSymbols2 = 6,
    kToolSymbols3 = 7,
    kToolText = 8,
    kToolGraphics = 11,
};
constexpr uint8_t kLastToolKind = 11;
// The eighth note, the note palette's item at start-up.
constexpr int16_t kStartNoteItem = 9;

void SetPaletteToolKind(uint8_t kind);
uint8_t GetPaletteToolKind();
// Stores the item in the slot of the current kind (kinds 9 and 10 have none)
// and updates the tool cursor; does nothing at all while the score plays.
void SetPaletteToolItem(int16_t item);
// The item of a kind; 0 for a kind without a slot.
int16_t GetPaletteToolItem(uint8_t kind);

int16_t GetCClefTool();
void SetCClefTool(int16_t clefItem);

// The C-clef dialog's choices (5..9) and the clef items they stand for. On
// opening, the dialog preselects the choice of LastCClef; a LastCClef that is
// no C clef is first set to 6 (through SetCClefTool) and choice 7 preselected.
int16_t CClefDialogPreselection();
// The clef item of a choice (5 → 11, 6 → 12, 7 → 6, 8 → 13, 9 → 14; any other 0).
int16_t CClefItemOfChoice(int16_t choice);
// The dialog's OK: kind 2, and both the clef item and LastCClef become the item.
void ApplyCClefDialogChoice(int16_t clefItem);

void ToggleGraceMode();
void ToggleBracketedAccidental();
void ToggleBracketedOrnamentAccidental();
int16_t GraceMode();
int16_t BracketedAccidental();
int16_t BracketedOrnamentAccidental();

// Gives the current score window the cursor of the current kind and item
// (choosing the line tool first makes it drop a pending first point).
void UpdateToolCursor();
// The cursor resource of a kind and item; kArrowToolCursor for the standard arrow.
constexpr int kArrowToolCursor = 0;
int ToolCursorResource(uint8_t kind, int16_t item);

// Back to the start-up state: kind 1, the eighth note, every other item,
// the C clef and the modifiers 0.
void ResetPaletteToolState();

// Hooks of the shell.
using PlayingTest = bool (*)();
// The cursor hook receives the cursor resource (kArrowToolCursor for the arrow).
using ToolCursorHook = void (*)(int cursorResource);
void SetPaletteToolHooks(PlayingTest playing, ToolCursorHook cursor);
