/*
 * Gives names to the numeric ids that link a message's use to its text in ShellStrings.cpp. The
 * title's id is taken from ui::StringTable, so the title and the caption of messages stay one
 * entry. The other ids are fixed numbers with gaps between them, and a new one must differ from
 * those already used in the table.
 */
#pragma once

#include "platform/ui/StringTable.h"

// The ids of the string-table entries that the program loads by name (the
// table itself is in StringTable.cpp).
constexpr int kStrAppTitle = ui::StringTable::kMessageCaption;
constexpr int kStrCustomPageMinimum = 57346;
constexpr int kStrAskManyMeasures = 57347;
constexpr int kStrSelectStaves = 57348;
constexpr int kStrStaffSizeOrDistance = 57349;
constexpr int kStrInsertOneStaff = 57350;
constexpr int kStrCannotDeleteAllStaves = 57351;
constexpr int kStrAskManySystems = 57352;
constexpr int kStrNoStaffInDocument = 57353;
constexpr int kStrSystemsTooFew = 57354;
constexpr int kStrMeasuresTooFew = 57355;
constexpr int kStrCannotDeleteAllMeasures = 57358;
constexpr int kStrCannotRemoveEveryStaff = 57359;
constexpr int kStrMidiFileInvalid = 57360;
constexpr int kStrMidiFormat0 = 57361;
constexpr int kStrMidiFormat2 = 57362;
constexpr int kStrMidiInputPortInvalid = 57369;
constexpr int kStrNoRecordingStaff = 57370;
constexpr int kStrRecordingChannelWrong = 57371;
constexpr int kStrMetronomePortMissing = 57372;
constexpr int kStrCannotDeleteAllPages = 57379;
// The table enters this text and the next under the bare numbers 57365 and 57366, so renumbering
// either constant means changing its entry in ShellStrings.cpp as well.
constexpr int kStrPasteInvalid = 57365;
constexpr int kStrPasteMeasureFull = 57366;
constexpr int kStrFileNotFound = 57381;
constexpr int kStrMidiPortBusy = 57382;
constexpr int kStrFileNotValid = 57383;
constexpr int kStrFileNotDocument = 57388;
constexpr int kStrInsertMeasureFull = 57389;
constexpr int kStrMidiInputDropped = 57395;
constexpr int kStrSystemsDoNotFit = 57396;
constexpr int kStrLyricsLeftOver = 57410;
constexpr int kStrMeasuresMovedOn = 57430;
constexpr int kStrMeasureLacksRoom = 57431;
constexpr int kStrInsertHeadInChord = 57440;
constexpr int kStrInsertOtherChord = 57441;
constexpr int kStrInsertNoRoomForNotes = 57442;
constexpr int kStrMultiMeasureRestHoldsNoMusic = 57443;
constexpr int kStrPastePastLastStaff = 57448;
constexpr int kStrMeasureLeftShort = 57449;
constexpr int kStrSelectNotesForVelocity = 57450;
