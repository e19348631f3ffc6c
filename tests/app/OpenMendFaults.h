#pragma once

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace swept {

// A fault that the checks of the command sweep, the random session and the
// rhythm table find and that is known and being mended: a part of its lead
// and a part of what it says, and the item of the issue it belongs to. A line
// goes when its mend lands; a line that no fault meets any more is mended: a
// line that names the test where its fault always shows (`metIn`, a sweep
// state or "rhythm table") fails that test once the fault is gone, so that
// the line goes with its mend. ZUNA_SHOW_OPEN_FAULTS=1 writes every known
// fault met to standard error, for the notes on what the checks find.
struct OpenMendFault {
    const char* item;
    const char* where; // a part of the fault's lead: the state or window, "" anywhere
    const char* text;  // a part of what the fault says
    const char* metIn = "";
};
// A list that may be empty: each mend takes its line out.
inline const std::vector<OpenMendFault> kOpenMendFaults = {
    // A note clicked beyond the paper's edge is written on the nearest staff
    // at the step of the click: its ink off the page shows only in a full redraw.
    {"none yet", "", "ink off the paper, the page against a full redraw"},
    // The song's first measures, a dynamic over the voice, cut and pasted at
    // the second measure: a Copy then changes the score (and Redo of the
    // paste no longer gives what the paste gave).
    {"found by the song", "Song", "the Copy changed the music", "Song"},
    {"found by the song", "Song", "Redo did not give the paste again"},
};

// The known open faults met so far by this program.
inline std::set<const OpenMendFault*>& MetOpenFaults() {
    static std::set<const OpenMendFault*> met;
    return met;
}

// The faults not among the known open ones; the known ones are noted as met.
inline std::vector<std::string> NotBeingMended(const std::vector<std::string>& faults) {
    static const bool show = std::getenv("ZUNA_SHOW_OPEN_FAULTS") != nullptr;
    std::vector<std::string> left;
    for (const std::string& fault : faults) {
        const OpenMendFault* known = nullptr;
        for (const OpenMendFault& open : kOpenMendFaults)
            if (!known && *open.text && fault.find(open.where) != std::string::npos &&
                fault.find(open.text) != std::string::npos)
                known = &open;
        if (!known) {
            left.push_back(fault);
            continue;
        }
        MetOpenFaults().insert(known);
        if (show) std::fprintf(stderr, "open fault met [%s]: %s\n", known->item, fault.c_str());
    }
    return left;
}

// The lines that name `test` as where their fault always shows and that no
// fault met: their faults are mended, and the lines go.
inline std::vector<std::string> OpenFaultsNotMet(const std::string& test) {
    std::vector<std::string> gone;
    for (const OpenMendFault& open : kOpenMendFaults)
        if (test == open.metIn && !MetOpenFaults().count(&open))
            gone.push_back(std::string("no fault meets the open line \"") + open.item + "\" (\"" + open.text +
                           "\") any more: it is mended, and its line in OpenMendFaults.h goes");
    return gone;
}

} // namespace swept
