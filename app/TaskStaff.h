#pragma once

#include <array>
#include <cstdint>
#include <vector>

class AllStaff;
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

    // "Configuration de portées": the staff list, in which the staves are
    // joined with connections and their attributes opened; OK redraws.
    static void RunStaffSettings();
    static void OpenStaffSettings();
    static void ApplyStaffSettings();
    // Joins the staves of the groups (top down) with connections of the
    // kinds in one edit step: a click of a connection button.
    static void ConnectStaves(const std::vector<AllStaff*>& groups, const std::vector<uint8_t>& kinds);

private:
    static Document* _document;
    static WindowZuna* _window;
};
