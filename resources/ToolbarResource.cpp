/*
 * Holds the button layout of the main tool bar and the palettes as lists of command ids, and
 * answers lookups on them. The lists are put together on the first call of All() and kept for the
 * rest of the run; Find() searches that one collection, and PositionOf() then searches the buttons
 * of a single bar. A button's position is its index in the list with separators counted, so adding
 * or removing an entry moves every button after it.
 */
#include "resources/ToolbarResource.h"

#include "resources/CommandIds.h"

#include <algorithm>

namespace {

// Both ends are included: 5 and 8 give 5, 6, 7, 8. A last id below the first gives an empty list.
std::vector<int> RangeInToolbarResource(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// The head is taken by value, so the caller's list stays unchanged while the tail is appended to
// the copy.
std::vector<int> Join(std::vector<int> head, const std::vector<int>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// clang-format off
ToolbarResource MainToolbarInToolbarResource() {
    // The closing 0 here and the opening 0 of the other list set the user buttons off with a
    // separator on each side.
    const std::vector<int> modes = {kCmdZoomBox, 0, kCmdCursorArrow, kCmdCursorInsert, kCmdCursorEraser, 0};
    const std::vector<int> rest = {
        0, kCmdFileSave, kCmdRedraw, 0, kCmdVoiceBox, 0, kCmdBackToScore, 0, kCmdMixer, 0, kCmdPlay, 0,
        kCmdPaletteCounter, 0, kCmdPageBox, 0, kCmdToolbarGoToPage,
    };
    // The user buttons start at position 6, so their number decides where the later boxes land.
    // With eight of them they fill 6 to 13, the voice box falls on 18 and the page box on 28, the
    // positions that ToolbarResource.h names; one more would push both boxes along by one.
    return ToolbarResource(128, Join(Join(modes, RangeInToolbarResource(kCmdUserButtonFirst, kCmdUserButtonLast)), rest));
}

// Bars built from a range take in each id between its two ends, so a command numbered inside such
// a range becomes a button too. Join() puts a button from outside the run at the end of its
// palette.
std::vector<ToolbarResource> Palettes() {
    return {
        ToolbarResource(326, {
            kCmdPaletteNotes, kCmdPaletteDynamics, kCmdPaletteArticulations, kCmdPaletteClefs,
            kCmdPaletteText, kCmdPaletteSymbols1, kCmdPaletteSymbols2, kCmdPaletteSymbols3,
            kCmdPaletteAudio, kCmdPaletteCounter, kCmdShowAllPalettes, kCmdHideAllPalettes,
        }),
        ToolbarResource(330, {
            kCmdToolDoubleWholeNote, kCmdToolDoubleWholeRest, kCmdToolWholeNote, kCmdToolWholeRest,
            kCmdToolHalfNote, kCmdToolHalfRest, kCmdToolQuarterNote, kCmdToolQuarterRest,
            kCmdToolEighthNote, kCmdToolEighthRest, kCmdTool16thNote, kCmdTool16thRest,
            kCmdTool32ndNote, kCmdTool32ndRest, kCmdTool64thNote, kCmdTool64thRest,
            kCmdTool128thNote, kCmdTool128thRest, kCmdToolGraceNoteSwitch,
            kCmdToolDot, kCmdToolDoubleDot, kCmdToolTripleDot,
            kCmdToolSharp, kCmdToolFlat, kCmdToolDoubleSharp, kCmdToolNatural, kCmdToolDoubleFlat,
            kCmdToolAccidentalParenthesesSwitch, kCmdToolQuarterSharp, kCmdToolQuarterFlat,
            kCmdToolThreeQuarterSharp, kCmdToolThreeQuarterFlat, kCmdToolNaturalUp, kCmdToolNaturalDown,
        }),
        ToolbarResource(334, RangeInToolbarResource(kCmdToolDynamicsFirst, kCmdToolDynamicsLast)),
        ToolbarResource(336, {
            kCmdToolAccent, kCmdToolDoubleAccent, kCmdToolTenuto, kCmdToolStaccato,
            kCmdToolMarcatoUp, kCmdToolMarcatoDown, kCmdToolSmallMarcatoUp, kCmdToolSmallMarcatoDown,
            kCmdToolAccentTenuto, kCmdToolTenutoAccent, kCmdToolAccentStaccato, kCmdToolStaccatoAccent,
            kCmdToolTenutoStaccato, kCmdToolStaccatoTenuto,
        }),
        ToolbarResource(338, {
            kCmdToolTrebleClef, kCmdToolBassClef, kCmdToolTrebleClefUp, kCmdToolTrebleClefDown,
            kCmdToolBassClefDown, kCmdToolAltoClef, kCmdToolCClefVariant, kCmdToolPercussionClef,
            kCmdToolLinesClef, kCmdToolClefUnused,
        }),
        ToolbarResource(340, {kCmdToolText, kCmdToolLyrics, kCmdToolChordDiagram}),
        ToolbarResource(342, RangeInToolbarResource(kCmdToolSymbols1First, kCmdToolSymbols1Last)),
        ToolbarResource(344, Join(RangeInToolbarResource(kCmdToolSymbols2First, kCmdToolSymbols2Last), {kCmdToolStringDamp})),
        ToolbarResource(346, Join(RangeInToolbarResource(kCmdToolSymbols3First, kCmdToolSymbols3Last),
                                  {kCmdToolBartokPizzicatoBelow})),
        ToolbarResource(625, {
            kCmdGraphicsLine, kCmdGraphicsRectangle, kCmdGraphicsEllipse, kCmdGraphicsRoundRectangle,
            kCmdGraphicsLineTypeMenu, kCmdGraphicsSpecialLineMenu, kCmdGraphicsThicknessMenu,
        }),
    };
}
// clang-format on

} // namespace

const std::vector<ToolbarResource>& ToolbarResource::All() {
    // Built once and never changed afterwards, which keeps the references and the pointers from
    // Find() valid until the program ends.
    static const std::vector<ToolbarResource> bars = [] {
        std::vector<ToolbarResource> all = Palettes();
        all.insert(all.begin(), MainToolbarInToolbarResource());
        return all;
    }();
    return bars;
}

const ToolbarResource* ToolbarResource::Find(int id) {
    for (const ToolbarResource& bar : All())
        if (bar.Id() == id) return &bar;
    return nullptr;
}

// Gives the first match, so asking for 0 finds only the first separator, position 1 on the main
// bar. A command may sit on several bars: kCmdPaletteCounter is at 9 on bar 326 and elsewhere on
// the main one.
int ToolbarResource::PositionOf(int command) const {
    auto it = std::find(_buttons.begin(), _buttons.end(), command);
    return it == _buttons.end() ? -1 : int(it - _buttons.begin());
}
