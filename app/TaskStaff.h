#pragma once

#include "dialogs/commands/DSettaggiPentagramma.h"

#include <array>
#include <cstdint>
#include <vector>

class AllStaff;
class Document;
class GraphicPort;
class WindowSheet;
class WindowZuna;
struct NomiSizeValues;

// The command context of one family of command dialogs: the document and the
// score window of the last command of the family, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
class TaskStaff {
public:
    TaskStaff(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }
    static AllStaff* GetStaffGroup() { return _group; }

    // The staff commands' context: the document, the window that shows it
    // and the staff group a command works on.
    static void SetStaffDialogContext(Document* document, WindowZuna* window, AllStaff* group);
    // "Attributs de portée" for the context's staff group, opened from the
    // staff list of the new-document wizard (preview set: the window is the
    // wizard's preview) or of the staff settings dialog. Returns true when it
    // was confirmed and the group changed, so that the caller refreshes its
    // list line; a group without staves opens nothing.
    static bool OpenStaffAttributesDialog(bool preview);
    // The name, size and distance confirmed, and the two choices kept in the
    // document's "StaffPref", in one edit step; the first systems make room
    // for the names and the window is drawn again in full.
    static void ApplyStaffAttributes(bool preview);
    // "Attributs de portée" on values of the caller's, for a staff that is
    // only asked for yet: true when confirmed, the values then those
    // confirmed (checked as OK checks them); nothing else changes.
    static bool AskStaffAttributes(NomiSizeValues& values);

    // "Ajout de portées": the requested staves added to every system in one
    // edit step; the first systems make room for the new names.
    static void RunAddStaves();
    static void OpenAddStaves();
    static void ApplyAddStaves();

    // "Suppression de portées": the queued staff groups removed from every
    // system in one edit step; a queue that holds every staff removes nothing.
    static void RunRemoveStaves();
    static void OpenRemoveStaves();
    static void ApplyRemoveStaves();

    // "Préférences": the program-wide preferences edited and kept; the
    // current document takes the connection values and the double-staff gap
    // in one edit step, and the window the default zoom.
    static void RunPreferences();
    static void OpenPreferences();
    static void ApplyPreferences();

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
    // "Configuration de portées": the staff list, in which the staves are
    // joined with connections and their attributes asked. OK applies the
    // changes asked for, in order, as one edit step and redraws; Cancel
    // changes nothing.
    static void RunStaffSettings();
    static void OpenStaffSettings();
    static void ApplyStaffSettings(const std::vector<DSettaggiPentagramma::Change>& changes);
    // The staff attributes of a staff group asked without changing the score:
    // what a double click on a line of the staff settings opens (installed at
    // start-up as their opener).
    static bool AskGroupAttributes(Document* document, AllStaff* group, const NomiSizeValues* shown,
                                   NomiSizeValues& values);

private:
    // One change of the staff settings, inside the caller's edit step.
    static void ApplyStaffSettingsChange(GraphicPort* port, WindowSheet* sheet,
                                         const DSettaggiPentagramma::Change& change);

    static Document* _document;
    static WindowZuna* _window;
    static AllStaff* _group;
};
