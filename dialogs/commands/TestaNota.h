#pragma once

#include "dialogs/commands/DTestaNota.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Tête de note": the dialog as a window of the program, read
// by the note-head command through its getters.
class TestaNota : public DialogWindow, public DTestaNota {
public:
    explicit TestaNota(Document* document, QWidget* parent = nullptr) : DTestaNota(document, parent) {}

    // The face name of the chosen family (code-page bytes).
    std::string GetFontName() const { return _font.FontName(); }
    // 0 normal, 1 bold, 2 italic.
    int16_t GetStyle() const { return _font.Style(); }
    // 21 times the point size.
    int16_t GetSize() const { return _font.Size(); }
    uint8_t GetCharacter() const { return _character; }
};
