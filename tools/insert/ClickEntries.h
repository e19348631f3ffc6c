#pragma once

#include "platform/HookSlots.h"
#include "tools/insert/ClickArguments.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The operations that a click on the page reaches through the click
// dispatcher, one slot per operation. The subsystems that build an operation
// fill its slot when the program starts; a slot still empty does nothing, and
// the dispatcher then neither opens an edit step nor redraws for it (the
// window is still updated). Every operation takes the click's arguments.
class ClickEntries {
public:
    enum Entry : uint8_t {
        NoteAtPoint, // InsertNoteAtPoint
        RestAtPoint, // InsertRestAtPoint
        DotsAtPoint, // InsertDotsAtPoint (count: 1, 2 or 3 dots)
        AccidentalAtPoint,
        ClefAtPoint,
        Dynamic, // InsertDynamic (count: the dynamic's kind)
        Hairpin,
        Articolazione,
        SimboloVario,
        Trillo,
        Mordente,
        Gruppetto,
        Ornamenti,
        Diteggiatura,
        Arpeggio,
        SlurClick,
        Ottava,
        Tremolo,
        Pedale,
        Tilde,
        ArcoGiu,
        ArcoSu,
        SuonoAperto,
        SuonoChiuso,
        Pizzicato,
        Armonico,
        Circonflesso,
        Respiro,
        Corona,
        BartokSup,
        BartokInf,
        Text,
        LyricAtPoint,
        LineToolClick,
        RectangleToolClick, // count: 1 for the filled rectangle
        EllipseToolClick,
        EraseAtPoint,
        SelectOrDragAtPoint,
        EntryCount
    };
    using Operation = void (*)(const ClickArguments& arguments);
    // Helpers of the drag tools that the dispatcher and the tool cursor call.
    using Helper = void (*)();

    static void Install(Entry entry, Operation operation) { _operations[entry] = operation; }
    static Operation Get(Entry entry) { return _operations[entry]; }
    // Runs the operation; false when its slot is empty.
    static bool Run(Entry entry, const ClickArguments& arguments);
    // The name of the operation, as its slot is listed.
    static const char* Name(Entry entry);

    // Removes the staff-position highlight under the pointer (note and accidental clicks).
    static void InstallClearPointerHighlight(Helper helper) { _clearPointerHighlight = helper; }
    static void ClearPointerHighlight() {
        if (_clearPointerHighlight) _clearPointerHighlight();
    }
    // Makes the line tool drop a pending first point (choosing the line tool).
    static void InstallDropLineToolPoint(Helper helper) { _dropLineToolPoint = helper; }
    static void DropLineToolPoint() {
        if (_dropLineToolPoint) _dropLineToolPoint();
    }

    // Empties every slot and helper.
    static void Reset();

private:
    static inline std::array<Operation, EntryCount> _operations{};
    static inline Helper _clearPointerHighlight = nullptr;
    static inline Helper _dropLineToolPoint = nullptr;
    static inline const bool _hookSlot = HookSlots::Register("ClickEntries", [] {
        return _clearPointerHighlight && _dropLineToolPoint &&
               std::all_of(_operations.begin(), _operations.end(),
                           [](Operation operation) { return operation != nullptr; });
    });
};
