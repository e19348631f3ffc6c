/*
 * Hands the results of the spacing dialog to command code. The getters read the fields inherited
 * from DOpzioniSpaziatura at the moment of the call and apply no range check, so the caller gets
 * whatever the dialog last put there.
 */
#pragma once

#include "dialogs/options/DOpzioniSpaziatura.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Configuration des espacements", read by the spacing options
// command after OK.
class OpzioniSpaziatura : public DialogWindow, public DOpzioniSpaziatura {
public:
    explicit OpzioniSpaziatura(Document* document, QWidget* parent = nullptr)
        : DOpzioniSpaziatura(document, parent) {}

    std::string GetFontName() const { return _font.FontName(); }
    int16_t GetFontStyle() const { return _font.Style(); }
    int16_t GetFontSize() const { return _font.Size(); }
    int32_t GetInstrumentNameGap() const { return _nameGap; }
    // Comes from _startToNote; a change to that field's meaning in the base changes this result.
    int32_t GetTimeSignatureToNoteSpace() const { return _startToNote; }
    int32_t GetLastNoteToBarSpace() const { return _noteToBar; }
    int32_t GetBarToClefSpace() const { return _barToClef; }
    int32_t GetClefToKeySpace() const { return _clefToKey; }
    int32_t GetKeyToTimeSignatureSpace() const { return _keyToTime; }
};
