#include "resources/ShellMenus.h"

#include "platform/ui/MenuResource.h"

#include "resources/CommandIds.h"

namespace {

using ui::MenuResource;
using M = ui::MenuItem;

// clang-format off
// Menu 128: the main frame while no document is open.
MenuResource MainFrameMenu() {
    return MenuResource(128, {
        M::Popup("&Fichier", {
            M::Command("&Nouveau\tCtrl+N", kCmdFileNew),
            M::Command("&Ouvrir...\tCtrl+O", kCmdFileOpen),
            M::Command("Importer MIDI", kCmdImportMidi),
            M::Separator(),
            M::Command("Configuration de l'i&mprimante...", kCmdFilePrintSetup),
            M::Separator(),
            M::Command("Dernier fichier ouvert", kCmdRecentFileFirst),
            M::Separator(),
            M::Command("&Quitter\tCtrl+Q", kCmdAppExit),
        }),
        M::Popup("&Afficher", {
            M::Command("Barre d'outils", kCmdViewToolbar),
        }),
        M::Popup("?", {
            M::Command("A propos de Zuna", kCmdAppAbout),
        }),
    });
}

M FileMenu() {
    return M::Popup("&Fichier", {
        M::Command("&Nouveau\tCtrl+N", kCmdFileNew),
        M::Command("&Ouvrir...\tCtrl+O", kCmdFileOpen),
        M::Command("&Fermer", kCmdFileClose),
        M::Command("&Enregistrer\tCtrl+S", kCmdFileSave),
        M::Command("En&registrer sous...", kCmdFileSaveAs),
        M::Separator(),
        M::Command("Importer MIDI", kCmdImportMidi),
        M::Command("Exporter MIDI", kCmdExportMidi),
        M::Command("Exporter Mac", kCmdExportMac),
        M::Separator(),
        M::Command("Préférences\tCtrl+M", kCmdPreferences),
        M::Separator(),
        M::Command("&Imprimer...\tCtrl+P", kCmdFilePrint),
        M::Command("Configuration de l'i&mprimante...", kCmdFilePrintSetup),
        M::Separator(),
        M::Command("Dernier fichier ouvert", kCmdRecentFileFirst),
        M::Separator(),
        M::Command("&Quitter\tCtrl+Q", kCmdAppExit),
    });
}

M EditMenu() {
    return M::Popup("&Edition", {
        M::Command("&Annuler\tCtrl+Z", kCmdEditUndo),
        M::Command("&Refaire\tCtrl+Shift+Z", kCmdEditRedo),
        M::Separator(),
        M::Command("Couper\tCtrl+X", kCmdEditCut),
        M::Command("Copier\tCtrl+C", kCmdEditCopy),
        M::Command("Coller\tCtrl+V", kCmdEditPaste),
        M::Command("Effacer", kCmdEditErase),
    });
}

M ViewMenu() {
    return M::Popup("&Afficher", {
        M::Popup("Palettes", {
            M::Command("Général", kCmdPaletteGeneral),
            M::Command("Notes", kCmdPaletteNotes),
            M::Command("Dynamiques", kCmdPaletteDynamics),
            M::Command("Clés", kCmdPaletteClefs),
            M::Command("Articulations", kCmdPaletteArticulations),
            M::Command("Symboles 1", kCmdPaletteSymbols1),
            M::Command("Symboles 2", kCmdPaletteSymbols2),
            M::Command("Symboles 3", kCmdPaletteSymbols3),
            M::Command("Texte", kCmdPaletteText),
            M::Command("Audio", kCmdPaletteAudio),
            M::Command("Compteur", kCmdPaletteCounter),
        }),
        M::Popup("Zoom", {
            M::Command("50%", kCmdZoom50),
            M::Command("75%", kCmdZoom75),
            M::Command("100%", kCmdZoom100),
            M::Command("150%", kCmdZoom150),
            M::Command("200%", kCmdZoom200),
            M::Command("400%", kCmdZoom400),
            M::Command("Autres", kCmdZoomOther),
            M::Separator(),
            M::Command("Ajuster à la page", kCmdZoomFitPage),
            M::Command("Ajuster en largeur", kCmdZoomFitWidth),
            M::Separator(),
            M::Command("Zoom +\tCtrl+", kCmdZoomIn),
            M::Command("Zoom -\tCtrl-", kCmdZoomOut),
        }),
        M::Command("Aperçu", kCmdViewPreview),
        M::Separator(),
        M::Command("Barre d'outils", kCmdViewToolbar),
        M::Command("Configuration de la barre d'outils", kCmdToolbarSetup),
        M::Separator(),
        M::Command("Marges", kCmdViewMargins),
        M::Popup("Montrer-Cacher", {
            M::Command("Silences", kCmdShowHideRests),
            M::Command("Hampes", kCmdShowHideStems),
            M::Command("Notes", kCmdShowHideNotes),
            M::Command("Tuplets", kCmdShowHideTuplets),
        }),
        M::Command("Options Montrer-Cacher", kCmdShowHideOptions),
        M::Separator(),
        M::Command("Retour à la partition", kCmdBackToScore),
        M::Command("Table de mixage", kCmdMixer),
    });
}

M ScoreMenu() {
    return M::Popup("&Partition", {
        M::Command("Mise en page", kCmdPageLayout),
        M::Command("Configuration de portées", kCmdStaffSetup),
        M::Separator(),
        M::Popup("Ajouter", {
            M::Command("Pages", kCmdAddPages),
            M::Command("Mesures", kCmdAddMeasures),
            M::Command("Portées", kCmdAddStaves),
        }),
        M::Popup("Supprimer", {
            M::Command("Pages", kCmdRemovePages),
            M::Command("Mesures", kCmdRemoveMeasures),
            M::Command("Portées", kCmdRemoveStaves),
        }),
        M::Separator(),
        M::Command("Tempo", kCmdTempo),
        M::Command("Indication de mesure", kCmdTimeSignature),
        M::Command("Changer la vélocité", kCmdChangeVelocity),
        M::Command("Armure", kCmdKeySignature),
        M::Command("Numéros de mesure", kCmdMeasureNumbers),
        M::Command("Barres de mesure", kCmdBarLines),
        M::Popup("Répétitions", {
            M::Command("Terminaisons", kCmdEndings),
            M::Command("Codas, renvois", kCmdCodas),
            M::Command("Configuration des répétitions", kCmdRepeatOptions),
        }),
        M::Separator(),
        M::Command("Configuration de voix", kCmdVoiceOptions),
        M::Popup("Configuration indications métronomiques", {
            M::Command("Indication de mesure", kCmdTimeSignatureOptions),
            M::Command("Indication de tempo", kCmdTempoMarkOptions),
        }),
        M::Command("Configuration espacements", kCmdSpacingOptions),
        M::Command("Configuration nom d'instruments", kCmdInstrumentNameOptions),
        M::Separator(),
        M::Popup("Centrage automatique", {
            M::Command("Systèmes", kCmdCenterSystems),
            M::Command("Portées", kCmdCenterStaves),
        }),
        M::Command("Nb. de mesures par système", kCmdMeasuresPerSystem),
        M::Command("Nb. de systèmes par page", kCmdSystemsPerPage),
    });
}

M NotesMenu() {
    return M::Popup("&Notes", {
        M::Command("Liaisons\tCtrl+T", kCmdTies),
        M::Command("Tuplets\tCtrl+I", kCmdTuplets),
        M::Popup("Grouper les notes", {
            M::Command("Grouper sur le temps\tCtrl+Y", kCmdBeamOnBeat),
            M::Command("Grouper la sélection\tCtrl+B", kCmdBeamSelection),
            M::Popup("Sous-groupes", {
                M::Command("Ajouter une barre", kCmdSubgroupAddBeam),
                M::Command("Supprimer une barre", kCmdSubgroupRemoveBeam),
                M::Command("Inverser les barres", kCmdSubgroupInvertBeams),
            }),
            M::Command("Chaises", kCmdCrossStaffBeams),
        }),
        M::Command("Espacement\tCtrl+J", kCmdSpacing),
        M::Separator(),
        M::Command("Barres automatiques", kCmdAutoBeaming),
        M::Command("Espacement automatique", kCmdAutoSpacing),
        M::Command("Barres obliques", kCmdSlantedBeams),
        M::Separator(),
        M::Command("Configuration barres automatiques", kCmdAutoBeamingOptions),
        M::Command("Configuration sous-groupes", kCmdSubgroupOptions),
        M::Popup("Autres configurations", {
            M::Command("Configuration Notes-Barres-Accidents", kCmdNoteOptions),
            M::Command("Configuration Liaisons", kCmdTieOptions),
        }),
        M::Command("Configuration tuplets", kCmdTupletOptions),
        M::Command("Configuration accidents", kCmdAccidentalOptions),
        M::Separator(),
        M::Popup("Hampes", {
            M::Command("En haut\tCtrl+U", kCmdStemsUp),
            M::Command("En bas\tCtrl+D", kCmdStemsDown),
        }),
        M::Popup("Accidents", {
            M::Command("Dièse", kCmdSharp),
            M::Command("Bémol", kCmdFlat),
            M::Command("Bécarre", kCmdNatural),
            M::Command("Enharmonique", kCmdEnharmonic),
        }),
        M::Command("Petites notes - Appogiatures", kCmdGraceNotes),
        M::Separator(),
        M::Command("Changer les durées", kCmdChangeDurations),
        M::Command("Articulations", kCmdArticulations),
        M::Command("Transposition", kCmdTransposition),
    });
}

M ToolsMenu() {
    return M::Popup("&Outils", {
        M::Popup("Points de contrôle", {
            M::Command("Hampes", kCmdHandlesStems),
            M::Command("Liaisons de prolongation", kCmdHandlesTies),
            M::Command("Portées", kCmdHandlesStaves),
            M::Command("Tuplets", kCmdHandlesTuplets),
            M::Command("Barre de mesure", kCmdHandlesBarLine),
            M::Command("Liaison d'articulation", kCmdHandlesSlurs),
            // The graphic objects' handles: without these items a drawn
            // object could be reshaped and a group moved by no handle.
            M::Separator(),
            M::Command("Lignes", kCmdHandlesLines),
            M::Command("Rectangles", kCmdHandlesRectangles),
            M::Command("Ellipses", kCmdHandlesEllipses),
            M::Command("Groupes d'objets graphiques", kCmdHandlesGroups),
        }),
        M::Command("Cacher les points de contrôle", kCmdHideHandles),
        M::Separator(),
        M::Command("Extraction de parties", kCmdPartExtraction),
        M::Command("Configuration des dynamiques", kCmdDynamicsOptions),
        M::Command("Aller à la page...", kCmdGoToPage),
        M::Command("Table des polices", kCmdFontTable),
        M::Command("Bibliothèque de symboles...", kCmdSymbolLibrary),
    });
}

M MidiMenu() {
    return M::Popup("&MIDI", {
        M::Command("Ecoute", kCmdPlay),
        M::Command("Stop", kCmdStop),
        M::Command("Panique\tCtrl + F", kCmdPanic),
        M::Separator(),
        M::Command("Table de mixage", kCmdMixer),
        M::Command("Configuration de l'enregistrement", kCmdRecordingSetup),
    });
}

M WindowMenu() {
    return M::Popup("Fenê&tre", {
        M::Command("Nouvelle fenêtre", kCmdWindowNew),
        M::Command("En cascade", kCmdWindowCascade),
        M::Command("Partage", kCmdWindowTile),
    });
}

// Menu 129: the document menu, shown while a score window is open.
MenuResource DocumentMenu() {
    return MenuResource(129, {
        FileMenu(),
        EditMenu(),
        ViewMenu(),
        ScoreMenu(),
        NotesMenu(),
        ToolsMenu(),
        MidiMenu(),
        WindowMenu(),
        M::Popup("?", {
            M::Command("A propos de Zuna", kCmdAppAbout),
        }),
    });
}

// clang-format on

} // namespace

void RegisterShellMenus() {
    ui::MenuResource::Register(MainFrameMenu());
    ui::MenuResource::Register(DocumentMenu());
}
