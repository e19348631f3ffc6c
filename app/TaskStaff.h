#pragma once

#include <array>
#include <cstdint>

class Document;
class WindowZuna;

// The command context of one family of command dialogs: the document and the
// score window of the last command of the family, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
class TaskStaff {
public:
    TaskStaff(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Configuration de la barre d'outils" for the current score window.
    static void RunToolbarSetup();
    // Runs the set-up dialog; its OK applies the codes chosen.
    static void OpenToolbarSetup();
    // Stores the codes, through the published document's tool-bar record,
    // as the program's user-button codes, and the tool bar shows them.
    static void ApplyToolbarSetup(const std::array<int16_t, 8>& codes);

    // "Options Montrer-Cacher": how hidden rests, stems, notes and tuplet
    // marks look on screen and on paper, for every document; OK redraws the
    // window with the new settings. No edit step: the settings are the
    // program's, not the document's.
    static void RunShowHideOptions();
    static void OpenShowHideOptions();
    static void ApplyShowHideOptions();

private:
    static Document* _document;
    static WindowZuna* _window;
};
