#pragma once

#include "platform/ui/StringTable.h"

// The ids of the string-table entries that the program loads by name (the
// table itself is in StringTable.cpp).
constexpr int kStrAppTitle = ui::StringTable::kMessageCaption;
constexpr int kStrPasteInvalid = 57365;
constexpr int kStrPasteMeasureFull = 57366;
constexpr int kStrFileNotFound = 57381;
constexpr int kStrMidiPortBusy = 57382;
constexpr int kStrFileNotValid = 57383;
