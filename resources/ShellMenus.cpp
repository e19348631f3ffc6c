/*
 * Describes the two menu bars of the shell as nested lists of labels and command numbers and
 * registers them under 128 and 129. Each popup of the document menu has its own builder function,
 * and DocumentMenu puts them in order. In a label "&" marks the letter that chooses the item from
 * the keyboard, and the text after a tab is the shortcut shown at the right. That text binds
 * nothing: the key itself comes from the accelerator table, so both places must be changed
 * together.
 */
#include "resources/ShellMenus.h"

#include "platform/ui/MenuResource.h"

#include "resources/CommandIds.h"

namespace {

using ui::MenuResource;
using MInShellMenus = ui::MenuItem;

// clang-format off
// Menu 128: the main frame while no document is open.
MenuResource MainFrameMenu() {
    // This bar repeats the items that make sense without a score, with the same command numbers
    // and labels as in FileMenu and ViewMenu. It is written out separately, so a label or shortcut
    // changed in one of those functions must be changed here as well. Saving, closing, printing
    // and MIDI export are left out because they need an open document.
    return MenuResource(128, {
        MInShellMenus::Popup("&Fichier", {
            MInShellMenus::Command("&Nouveau\tCtrl+N", kCmdFileNew),
            MInShellMenus::Command("&Ouvrir...\tCtrl+O", kCmdFileOpen),
            MInShellMenus::Command("Importer MIDI", kCmdImportMidi),
            MInShellMenus::Separator(),
            MInShellMenus::Command("Configuration de l'i&mprimante...", kCmdFilePrintSetup),
            MInShellMenus::Separator(),
            MInShellMenus::Command("Dernier fichier ouvert", kCmdRecentFileFirst),
            MInShellMenus::Separator(),
            MInShellMenus::Command("&Quitter\tCtrl+Q", kCmdAppExit),
        }),
        MInShellMenus::Popup("&Afficher", {
            MInShellMenus::Command("Barre d'outils", kCmdViewToolbar),
        }),
        MInShellMenus::Popup("?", {
            MInShellMenus::Command("A propos de Zuna", kCmdAppAbout),
        }),
    });
}

// The marked letters N, O, F, E, R, I, M and Q are all different, which is why the mark sits
// inside the word in "En&registrer" and "i&mprimante". A new item needs a letter that is still
// free, or none, as with the MIDI items. The recent-file item carries the first number of its
// series and a fixed text.
MInShellMenus FileMenu() {
    return MInShellMenus::Popup("&Fichier", {
        MInShellMenus::Command("&Nouveau\tCtrl+N", kCmdFileNew),
        MInShellMenus::Command("&Ouvrir...\tCtrl+O", kCmdFileOpen),
        MInShellMenus::Command("&Fermer", kCmdFileClose),
        MInShellMenus::Command("&Enregistrer\tCtrl+S", kCmdFileSave),
        MInShellMenus::Command("En&registrer sous...", kCmdFileSaveAs),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Importer MIDI", kCmdImportMidi),
        MInShellMenus::Command("Exporter MIDI", kCmdExportMidi),
        MInShellMenus::Command("Exporter Mac", kCmdExportMac),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Préférences\tCtrl+M", kCmdPreferences),
        MInShellMenus::Separator(),
        MInShellMenus::Command("&Imprimer...\tCtrl+P", kCmdFilePrint),
        MInShellMenus::Command("Configuration de l'i&mprimante...", kCmdFilePrintSetup),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Dernier fichier ouvert", kCmdRecentFileFirst),
        MInShellMenus::Separator(),
        MInShellMenus::Command("&Quitter\tCtrl+Q", kCmdAppExit),
    });
}

// The shortcuts shown are one of two for some commands: the accelerator table also undoes with
// Alt+Backspace, cuts with Shift+Delete, copies with Ctrl+Insert and pastes with Shift+Insert.
// "Effacer" shows none, though Delete and Backspace are bound to it.
MInShellMenus EditMenu() {
    return MInShellMenus::Popup("&Edition", {
        MInShellMenus::Command("&Annuler\tCtrl+Z", kCmdEditUndo),
        MInShellMenus::Command("&Refaire\tCtrl+Shift+Z", kCmdEditRedo),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Couper\tCtrl+X", kCmdEditCut),
        MInShellMenus::Command("Copier\tCtrl+C", kCmdEditCopy),
        MInShellMenus::Command("Coller\tCtrl+V", kCmdEditPaste),
        MInShellMenus::Command("Effacer", kCmdEditErase),
    });
}

// The palette commands here, apart from the general and the numbered or named ones without a
// button, are shared with the buttons of the palette switch, so a command number changed in one
// place must be changed in the picture table too. The zoom popup mixes fixed percentages with two
// fitted sizes and two steps; the steps are the ones bound through character codes in the
// accelerator table. "Table de mixage" stands in the MIDI menu as well, with the same command, so
// both items do the same thing.
MInShellMenus ViewMenu() {
    return MInShellMenus::Popup("&Afficher", {
        MInShellMenus::Popup("Palettes", {
            MInShellMenus::Command("Général", kCmdPaletteGeneral),
            MInShellMenus::Command("Notes", kCmdPaletteNotes),
            MInShellMenus::Command("Dynamiques", kCmdPaletteDynamics),
            MInShellMenus::Command("Clés", kCmdPaletteClefs),
            MInShellMenus::Command("Articulations", kCmdPaletteArticulations),
            MInShellMenus::Command("Symboles 1", kCmdPaletteSymbols1),
            MInShellMenus::Command("Symboles 2", kCmdPaletteSymbols2),
            MInShellMenus::Command("Symboles 3", kCmdPaletteSymbols3),
            MInShellMenus::Command("Texte", kCmdPaletteText),
            MInShellMenus::Command("Audio", kCmdPaletteAudio),
            MInShellMenus::Command("Compteur", kCmdPaletteCounter),
        }),
        MInShellMenus::Popup("Zoom", {
            MInShellMenus::Command("50%", kCmdZoom50),
            MInShellMenus::Command("75%", kCmdZoom75),
            MInShellMenus::Command("100%", kCmdZoom100),
            MInShellMenus::Command("150%", kCmdZoom150),
            MInShellMenus::Command("200%", kCmdZoom200),
            MInShellMenus::Command("400%", kCmdZoom400),
            MInShellMenus::Command("Autres", kCmdZoomOther),
            MInShellMenus::Separator(),
            MInShellMenus::Command("Ajuster à la page", kCmdZoomFitPage),
            MInShellMenus::Command("Ajuster en largeur", kCmdZoomFitWidth),
            MInShellMenus::Separator(),
            MInShellMenus::Command("Zoom +\tCtrl+", kCmdZoomIn),
            MInShellMenus::Command("Zoom -\tCtrl-", kCmdZoomOut),
        }),
        MInShellMenus::Command("Aperçu", kCmdViewPreview),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Barre d'outils", kCmdViewToolbar),
        MInShellMenus::Command("Configuration de la barre d'outils", kCmdToolbarSetup),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Marges", kCmdViewMargins),
        MInShellMenus::Popup("Montrer-Cacher", {
            MInShellMenus::Command("Silences", kCmdShowHideRests),
            MInShellMenus::Command("Hampes", kCmdShowHideStems),
            MInShellMenus::Command("Notes", kCmdShowHideNotes),
            MInShellMenus::Command("Tuplets", kCmdShowHideTuplets),
        }),
        MInShellMenus::Command("Options Montrer-Cacher", kCmdShowHideOptions),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Retour à la partition", kCmdBackToScore),
        MInShellMenus::Command("Table de mixage", kCmdMixer),
    });
}

// Some labels occur twice with different commands, and the popup they stand in tells them apart.
// "Pages", "Mesures" and "Portées" add under "Ajouter" and remove under "Supprimer", "Portées"
// returns under "Centrage automatique", and "Indication de mesure" is the command itself at the
// top level but its options inside the metronome popup. When an item is moved, its command
// constant must move with it, since the label alone does not identify it. The order of the
// commands is also that of the user icons for the score in the picture table.
MInShellMenus ScoreMenu() {
    return MInShellMenus::Popup("&Partition", {
        MInShellMenus::Command("Mise en page", kCmdPageLayout),
        MInShellMenus::Command("Configuration de portées", kCmdStaffSetup),
        MInShellMenus::Separator(),
        MInShellMenus::Popup("Ajouter", {
            MInShellMenus::Command("Pages", kCmdAddPages),
            MInShellMenus::Command("Mesures", kCmdAddMeasures),
            MInShellMenus::Command("Portées", kCmdAddStaves),
        }),
        MInShellMenus::Popup("Supprimer", {
            MInShellMenus::Command("Pages", kCmdRemovePages),
            MInShellMenus::Command("Mesures", kCmdRemoveMeasures),
            MInShellMenus::Command("Portées", kCmdRemoveStaves),
        }),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Tempo", kCmdTempo),
        MInShellMenus::Command("Indication de mesure", kCmdTimeSignature),
        MInShellMenus::Command("Changer la vélocité", kCmdChangeVelocity),
        MInShellMenus::Command("Armure", kCmdKeySignature),
        MInShellMenus::Command("Numéros de mesure", kCmdMeasureNumbers),
        MInShellMenus::Command("Barres de mesure", kCmdBarLines),
        MInShellMenus::Popup("Répétitions", {
            MInShellMenus::Command("Terminaisons", kCmdEndings),
            MInShellMenus::Command("Codas, renvois", kCmdCodas),
            MInShellMenus::Command("Configuration des répétitions", kCmdRepeatOptions),
        }),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Configuration de voix", kCmdVoiceOptions),
        MInShellMenus::Popup("Configuration indications métronomiques", {
            MInShellMenus::Command("Indication de mesure", kCmdTimeSignatureOptions),
            MInShellMenus::Command("Indication de tempo", kCmdTempoMarkOptions),
        }),
        MInShellMenus::Command("Configuration espacements", kCmdSpacingOptions),
        MInShellMenus::Command("Configuration nom d'instruments", kCmdInstrumentNameOptions),
        MInShellMenus::Separator(),
        MInShellMenus::Popup("Centrage automatique", {
            MInShellMenus::Command("Systèmes", kCmdCenterSystems),
            MInShellMenus::Command("Portées", kCmdCenterStaves),
        }),
        MInShellMenus::Command("Nb. de mesures par système", kCmdMeasuresPerSystem),
        MInShellMenus::Command("Nb. de systèmes par page", kCmdSystemsPerPage),
    });
}

// Popups nest here to a third level: Notes, then "Grouper les notes", then "Sous-groupes". The
// automatic modes, such as kCmdAutoBeaming, and their settings, such as kCmdAutoBeamingOptions,
// are separate commands with similar labels, so take care not to swap them. Seven items show a
// Ctrl shortcut, and the accelerator table binds the same letters: T, I, Y, B, J, U and D.
MInShellMenus NotesMenu() {
    return MInShellMenus::Popup("&Notes", {
        MInShellMenus::Command("Liaisons\tCtrl+T", kCmdTies),
        MInShellMenus::Command("Tuplets\tCtrl+I", kCmdTuplets),
        MInShellMenus::Popup("Grouper les notes", {
            MInShellMenus::Command("Grouper sur le temps\tCtrl+Y", kCmdBeamOnBeat),
            MInShellMenus::Command("Grouper la sélection\tCtrl+B", kCmdBeamSelection),
            MInShellMenus::Popup("Sous-groupes", {
                MInShellMenus::Command("Ajouter une barre", kCmdSubgroupAddBeam),
                MInShellMenus::Command("Supprimer une barre", kCmdSubgroupRemoveBeam),
                MInShellMenus::Command("Inverser les barres", kCmdSubgroupInvertBeams),
            }),
            MInShellMenus::Command("Chaises", kCmdCrossStaffBeams),
        }),
        MInShellMenus::Command("Espacement\tCtrl+J", kCmdSpacing),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Barres automatiques", kCmdAutoBeaming),
        MInShellMenus::Command("Espacement automatique", kCmdAutoSpacing),
        MInShellMenus::Command("Barres obliques", kCmdSlantedBeams),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Configuration barres automatiques", kCmdAutoBeamingOptions),
        MInShellMenus::Command("Configuration sous-groupes", kCmdSubgroupOptions),
        MInShellMenus::Popup("Autres configurations", {
            MInShellMenus::Command("Configuration Notes-Barres-Accidents", kCmdNoteOptions),
            MInShellMenus::Command("Configuration Liaisons", kCmdTieOptions),
        }),
        MInShellMenus::Command("Configuration tuplets", kCmdTupletOptions),
        MInShellMenus::Command("Configuration accidents", kCmdAccidentalOptions),
        MInShellMenus::Separator(),
        MInShellMenus::Popup("Hampes", {
            MInShellMenus::Command("En haut\tCtrl+U", kCmdStemsUp),
            MInShellMenus::Command("En bas\tCtrl+D", kCmdStemsDown),
        }),
        MInShellMenus::Popup("Accidents", {
            MInShellMenus::Command("Dièse", kCmdSharp),
            MInShellMenus::Command("Bémol", kCmdFlat),
            MInShellMenus::Command("Bécarre", kCmdNatural),
            MInShellMenus::Command("Enharmonique", kCmdEnharmonic),
        }),
        MInShellMenus::Command("Petites notes - Appogiatures", kCmdGraceNotes),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Changer les durées", kCmdChangeDurations),
        MInShellMenus::Command("Articulations", kCmdArticulations),
        MInShellMenus::Command("Transposition", kCmdTransposition),
    });
}

// "Hampes", "Portées" and "Tuplets" appear in other menus with other commands; here they choose
// whose handles are shown. The ten handle items are followed by one command that hides the
// handles. The separator inside the popup divides the handles of the notation from those of the
// drawn objects.
MInShellMenus ToolsMenu() {
    return MInShellMenus::Popup("&Outils", {
        MInShellMenus::Popup("Points de contrôle", {
            MInShellMenus::Command("Hampes", kCmdHandlesStems),
            MInShellMenus::Command("Liaisons de prolongation", kCmdHandlesTies),
            MInShellMenus::Command("Portées", kCmdHandlesStaves),
            MInShellMenus::Command("Tuplets", kCmdHandlesTuplets),
            MInShellMenus::Command("Barre de mesure", kCmdHandlesBarLine),
            MInShellMenus::Command("Liaison d'articulation", kCmdHandlesSlurs),
            // The graphic objects' handles: without these items a drawn
            // object could be reshaped and a group moved by no handle.
            MInShellMenus::Separator(),
            MInShellMenus::Command("Lignes", kCmdHandlesLines),
            MInShellMenus::Command("Rectangles", kCmdHandlesRectangles),
            MInShellMenus::Command("Ellipses", kCmdHandlesEllipses),
            MInShellMenus::Command("Groupes d'objets graphiques", kCmdHandlesGroups),
        }),
        MInShellMenus::Command("Cacher les points de contrôle", kCmdHideHandles),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Extraction de parties", kCmdPartExtraction),
        MInShellMenus::Command("Configuration des dynamiques", kCmdDynamicsOptions),
        MInShellMenus::Command("Aller à la page...", kCmdGoToPage),
        MInShellMenus::Command("Table des polices", kCmdFontTable),
        MInShellMenus::Command("Bibliothèque de symboles...", kCmdSymbolLibrary),
    });
}

// The shortcut of "Panique" is written with spaces, unlike the others, which changes nothing but
// the display; Ctrl+F is bound to kCmdPanic in the accelerator table. The mixer item repeats the
// one in the display menu.
MInShellMenus MidiMenu() {
    return MInShellMenus::Popup("&MIDI", {
        MInShellMenus::Command("Ecoute", kCmdPlay),
        MInShellMenus::Command("Stop", kCmdStop),
        MInShellMenus::Command("Panique\tCtrl + F", kCmdPanic),
        MInShellMenus::Separator(),
        MInShellMenus::Command("Table de mixage", kCmdMixer),
        MInShellMenus::Command("Configuration de l'enregistrement", kCmdRecordingSetup),
    });
}

// The mark sits on the "t" because "F" already opens the file menu. The eight marked letters of
// the document bar are F, E, A, P, N, O, M and T, without a repeat.
MInShellMenus WindowMenu() {
    return MInShellMenus::Popup("Fenê&tre", {
        MInShellMenus::Command("Nouvelle fenêtre", kCmdWindowNew),
        MInShellMenus::Command("En cascade", kCmdWindowCascade),
        MInShellMenus::Command("Partage", kCmdWindowTile),
    });
}

// Menu 129: the document menu, shown while a score window is open.
MenuResource DocumentMenu() {
    // The order of the calls is the order of the popups on the bar. The builders return new items
    // at each call and share no state, so a popup can be moved or left out without touching the
    // others. The help popup is short enough to stand here directly, with the same command as in
    // menu 128.
    return MenuResource(129, {
        FileMenu(),
        EditMenu(),
        ViewMenu(),
        ScoreMenu(),
        NotesMenu(),
        ToolsMenu(),
        MidiMenu(),
        WindowMenu(),
        MInShellMenus::Popup("?", {
            MInShellMenus::Command("A propos de Zuna", kCmdAppAbout),
        }),
    });
}

// clang-format on

} // namespace

// The two menus are independent and can be registered in either order. The accelerator table also
// has the number 128, but it is registered with another class, so the numbers do not meet.
void RegisterShellMenus() {
    ui::MenuResource::Register(MainFrameMenu());
    ui::MenuResource::Register(DocumentMenu());
}
