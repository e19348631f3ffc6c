/*
 * Holds one shared record of the palette choice: the current tool kind, the last item of each
 * palette, the C clef, three on/off switches and two shell hooks. A kind is set first and an item
 * second, because the item goes into the slot of whichever kind is current at that moment. Item
 * and C clef changes then pass through UpdateToolCursor, which maps kind and item to a cursor
 * resource and hands it to the cursor hook. Setting a kind or flipping a switch changes the record
 * alone.
 */
#include "tools/insert/PaletteToolState.h"
#include "platform/HookSlots.h"

#include "resources/PictureIds.h"
#include "tools/insert/ClickEntries.h"

#include <array>

namespace {

// Items are indexed directly by tool kind, hence one element more than the highest kind; slots 0,
// 9 and 10 stay 0.
struct ToolState {
    uint8_t kind = kToolNotes;
    std::array<int16_t, kLastToolKind + 1> items{};
    int16_t lastCClef = 0;
    int16_t graceMode = 0;
    int16_t bracketedAccidental = 0;
    int16_t bracketedOrnamentAccidental = 0;
    PlayingTest playing = nullptr;
    ToolCursorHook cursor = nullptr;
};

// Built on the first call, so code running during static initialization can reach it whatever the
// order of the source files.
ToolState& StateInPaletteToolState() {
    static ToolState state = [] {
        ToolState fresh;
        fresh.items[kToolNotes] = kStartNoteItem;
        return fresh;
    }();
    return state;
}
// The constant exists for the registration its initializer performs; the test holds once both
// hooks are set.
[[maybe_unused]] const bool kSlotInPaletteToolState = HookSlots::Register("palette tool hooks", [] {
    return StateInPaletteToolState().playing && StateInPaletteToolState().cursor;
});

// Kinds 9 and 10 belong to no palette and keep no item.
bool HasItemSlot(uint8_t kind) {
    // Guards every index taken from a caller's kind: 0 or 12 would fall outside the palettes, and
    // 12 outside the array too.
    return kind >= kToolNotes && kind <= kLastToolKind && kind != 9 && kind != 10;
}

int16_t Flipped(int16_t value) {
    return value == 0 ? 1 : 0;
}

} // namespace

void SetPaletteToolKind(uint8_t kind) {
    StateInPaletteToolState().kind = kind;
}

uint8_t GetPaletteToolKind() {
    return StateInPaletteToolState().kind;
}

void SetPaletteToolItem(int16_t item) {
    ToolState& state = StateInPaletteToolState();
    // Leaves before the cursor update as well, so a choice made during playing has no effect at
    // all.
    if (state.playing && state.playing()) return;
    // With a kind that has no slot the item is dropped, yet the cursor is still refreshed.
    if (HasItemSlot(state.kind)) state.items[state.kind] = item;
    UpdateToolCursor();
}

int16_t GetPaletteToolItem(uint8_t kind) {
    return HasItemSlot(kind) ? StateInPaletteToolState().items[kind] : 0;
}

int16_t GetCClefTool() {
    return StateInPaletteToolState().lastCClef;
}

void SetCClefTool(int16_t clefItem) {
    StateInPaletteToolState().lastCClef = clefItem;
    UpdateToolCursor();
}

namespace {
struct CClefChoice {
    int16_t item;
    int16_t choice;
};
// Items 6 and 7 both preselect choice 7, which gives item 6 back.
constexpr CClefChoice kCClefChoices[] = {{11, 5}, {12, 6}, {6, 7}, {7, 7}, {13, 8}, {14, 9}};
// Must stay an item of the table above, since the preselection's second pass relies on finding it.
constexpr int16_t kDefaultCClef = 6;
} // namespace

int16_t CClefDialogPreselection() {
    for (const CClefChoice& c : kCClefChoices)
        if (c.item == StateInPaletteToolState().lastCClef) return c.choice;
    // At start-up lastCClef is 0, which no row holds: it becomes 6, and the repeated search
    // returns choice 7. The recursion therefore goes one level deep.
    SetCClefTool(kDefaultCClef);
    return CClefDialogPreselection();
}

// The first row wins, so the order of the two rows for choice 7 decides that it yields 6 and not
// 7.
int16_t CClefItemOfChoice(int16_t choice) {
    for (const CClefChoice& c : kCClefChoices)
        if (c.choice == choice) return c.item;
    return 0;
}

void ApplyCClefDialogChoice(int16_t clefItem) {
    ToolState& state = StateInPaletteToolState();
    state.kind = kToolClefs;
    state.items[kToolClefs] = clefItem;
    state.lastCClef = clefItem;
}

void ToggleGraceMode() {
    StateInPaletteToolState().graceMode = Flipped(StateInPaletteToolState().graceMode);
}

void ToggleBracketedAccidental() {
    StateInPaletteToolState().bracketedAccidental = Flipped(StateInPaletteToolState().bracketedAccidental);
}

void ToggleBracketedOrnamentAccidental() {
    StateInPaletteToolState().bracketedOrnamentAccidental =
        Flipped(StateInPaletteToolState().bracketedOrnamentAccidental);
}

int16_t GraceMode() {
    return StateInPaletteToolState().graceMode;
}

int16_t BracketedAccidental() {
    return StateInPaletteToolState().bracketedAccidental;
}

int16_t BracketedOrnamentAccidental() {
    return StateInPaletteToolState().bracketedOrnamentAccidental;
}

// Depends on the cursor resources of each group being numbered in item order. For notes, item 9
// gives kCursorNoteFirst + 8, item 23 the first accidental cursor and item 29 the first microtone
// cursor.
int ToolCursorResource(uint8_t kind, int16_t item) {
    constexpr int16_t kLastNoteCursorItem = 19, kDotsFirst = 20, kDotsLast = 22, kAccidentalsLast = 27,
                      kBracketButton = 28, kMicrotonesLast = 34;
    constexpr int16_t kLastPlainClef = 5, kCClefItem = 6, kOtherCClefItem = 7, kPercussionClefItem = 8,
                      kLinesClefItem = 9;
    constexpr int16_t kLastDynamic = 17;
    switch (kind) {
    case kToolNotes:
        if (item >= 1 && item <= kLastNoteCursorItem) return kCursorNoteFirst + item - 1;
        if (item >= kDotsFirst && item <= kDotsLast) return kCursorInsert;
        if (item > kDotsLast && item <= kAccidentalsLast)
            return kCursorAccidentalFirst + item - (kDotsLast + 1);
        if (item == kBracketButton) return kArrowToolCursor;
        if (item > kBracketButton && item <= kMicrotonesLast)
            return kCursorMicrotoneFirst + item - (kBracketButton + 1);
        return kCursorInsert;
    case kToolClefs:
        if (item >= 1 && item <= kLastPlainClef) return kCursorClefFirst + item - 1;
        if (item == kCClefItem || item == kOtherCClefItem) return kCursorCClef;
        if (item == kPercussionClefItem) return kCursorPercussionClef;
        if (item == kLinesClefItem) return kCursorLinesClef;
        return kArrowToolCursor;
    case kToolDynamics:
        if (item >= 1 && item <= kLastDynamic) return kCursorDynamicsFirst + item - 1;
        return kCursorInsert;
    case kToolArticulations:
    case kToolSymbols1:
    case kToolSymbols2:
    case kToolSymbols3:
    case kToolText:
        return kCursorInsert;
    case kToolGraphics:
        return item >= 1 && item <= 4 ? kCursorInsert : kArrowToolCursor;
    default:
        return kArrowToolCursor;
    }
}

void UpdateToolCursor() {
    const ToolState& state = StateInPaletteToolState();
    const int16_t item = GetPaletteToolItem(state.kind);
    // Done on each update while the line tool is current, so choosing it again also abandons a
    // half-drawn line.
    if (state.kind == kToolGraphics && item == 1) ClickEntries::DropLineToolPoint();
    if (state.cursor) state.cursor(ToolCursorResource(state.kind, item));
}

void ResetPaletteToolState() {
    ToolState& state = StateInPaletteToolState();
    // The hooks are set aside because assigning a fresh state nulls them, and the shell installs
    // them at start-up.
    const PlayingTest playing = state.playing;
    const ToolCursorHook cursor = state.cursor;
    state = ToolState{};
    state.items[kToolNotes] = kStartNoteItem;
    state.playing = playing;
    state.cursor = cursor;
}

// Either hook may be null: without the first, items are stored as if nothing played; without the
// second, no cursor is set.
void SetPaletteToolHooks(PlayingTest playing, ToolCursorHook cursor) {
    StateInPaletteToolState().playing = playing;
    StateInPaletteToolState().cursor = cursor;
}
