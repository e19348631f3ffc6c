#pragma once

// The ids of the string-table entries that the program loads by name (the
// table itself is in StringTable.cpp).
constexpr int kStrAppTitle = 57344; // the caption of messages
constexpr int kStrFileNotFound = 57381;
constexpr int kStrMidiPortBusy = 57382;
constexpr int kStrFileNotValid = 57383;
