#include "resources/ShellMenus.h"

#include "platform/ui/MenuResource.h"

namespace {

using ui::MenuResource;
using M = ui::MenuItem;

// clang-format off
// Menu 128: the main frame while no document is open.
MenuResource MainFrameMenu() {
    return MenuResource(128, {
        M::Popup("&Fichier", {
            M::Command("&Nouveau\tCtrl+N", 57600),
            M::Command("&Ouvrir...\tCtrl+O", 57601),
            M::Command("Importer MIDI", 32772),
            M::Separator(),
            M::Command("Configuration de l'i&mprimante...", 57606),
            M::Separator(),
            M::Command("Dernier fichier ouvert", 57616),
            M::Separator(),
            M::Command("&Quitter\tCtrl+Q", 57665),
        }),
        M::Popup("&Afficher", {
            M::Command("Barre d'outils", 59392),
        }),
        M::Popup("?", {
            M::Command("A propos d'Zuna", 57664),
        }),
    });
}

M FileMenu() {
    return M::Popup("&Fichier", {
        M::Command("&Nouveau\tCtrl+N", 57600),
        M::Command("&Ouvrir...\tCtrl+O", 57601),
        M::Command("&Fermer", 57602),
        M::Command("&Enregistrer\tCtrl+S", 57603),
        M::Command("En&registrer sous...", 57604),
        M::Separator(),
        M::Command("Importer MIDI", 32772),
        M::Command("Exporter MIDI", 32771),
        M::Command("Exporter Mac", 33091),
        M::Separator(),
        M::Command("Préférences\tCtrl+M", 32773),
        M::Separator(),
        M::Command("&Imprimer...\tCtrl+P", 57607),
        M::Command("Configuration de l'i&mprimante...", 57606),
        M::Separator(),
        M::Command("Dernier fichier ouvert", 57616),
        M::Separator(),
        M::Command("&Quitter\tCtrl+Q", 57665),
    });
}

M EditMenu() {
    return M::Popup("&Edition", {
        M::Command("&Annuler\tCtrl+Z", 57643),
        M::Command("&Refaire\tCtrl+Shift+Z", 57644),
        M::Separator(),
        M::Command("Couper\tCtrl+X", 57635),
        M::Command("Copier\tCtrl+C", 57634),
        M::Command("Coller\tCtrl+V", 57637),
        M::Command("Effacer", 32774),
    });
}

M ViewMenu() {
    return M::Popup("&Afficher", {
        M::Popup("Palettes", {
            M::Command("Général", 33025),
            M::Command("Notes", 32865),
            M::Command("Dynamiques", 32866),
            M::Command("Clés", 32868),
            M::Command("Articulations", 32867),
            M::Command("Symbols 1", 32870),
            M::Command("Symbols 2", 32871),
            M::Command("Symbols 3", 32872),
            M::Command("Texte", 32869),
            M::Command("Audio", 32875),
            M::Command("Compteur", 32859),
        }),
        M::Popup("Zoom", {
            M::Command("50%", 33071),
            M::Command("75%", 33072),
            M::Command("100%", 33073),
            M::Command("150%", 33074),
            M::Command("200%", 33075),
            M::Command("400%", 33076),
            M::Command("Autres", 33077),
            M::Separator(),
            M::Command("Ajuster à la page", 33078),
            M::Command("Ajuster en largeur", 33079),
            M::Separator(),
            M::Command("Zoom +\tCtrl+", 33080),
            M::Command("Zoom -\tCtrl-", 33081),
        }),
        M::Command("Aperçu", 33064),
        M::Separator(),
        M::Command("Barre d'outils", 59392),
        M::Command("Configuration de la barre d'outils", 32775),
        M::Separator(),
        M::Command("Marges", 33065),
        M::Popup("Montrer-Cacher", {
            M::Command("Silences", 33083),
            M::Command("Hampes", 33084),
            M::Command("Notes", 33085),
            M::Command("Tuplets", 33086),
        }),
        M::Command("Options Montrer-Cacher", 33082),
        M::Separator(),
        M::Command("Retour à la partition", 32860),
        M::Command("Table de mixage", 33050),
    });
}

M ScoreMenu() {
    return M::Popup("&Partition", {
        M::Command("Mise en page", 32776),
        M::Command("Configuration de portées", 32777),
        M::Separator(),
        M::Popup("Ajouter", {
            M::Command("Pages", 32790),
            M::Command("Mesures", 32791),
            M::Command("Portées", 32792),
        }),
        M::Popup("Supprimer", {
            M::Command("Pages", 32793),
            M::Command("Mesures", 32794),
            M::Command("Portées", 32795),
        }),
        M::Separator(),
        M::Command("Tempo", 32778),
        M::Command("Indication de mesure", 32779),
        M::Command("Changer la vélocité", 32780),
        M::Command("Armure", 32781),
        M::Command("Numéros de mesure", 32782),
        M::Command("Barres de mesure", 32783),
        M::Popup("Répétitions", {
            M::Command("Terminaisons", 32796),
            M::Command("Codas, renvois", 32797),
            M::Command("Configuration des répétitions", 32802),
        }),
        M::Separator(),
        M::Command("Configuration de voix", 32784),
        M::Popup("Configuration indications métronomiques", {
            M::Command("Indication de mesure", 32798),
            M::Command("Indication de tempo", 32803),
        }),
        M::Command("Configuration espacements", 32786),
        M::Command("Configuration nom d'instruments", 32787),
        M::Separator(),
        M::Popup("Centrage automatique", {
            M::Command("Systèmes", 32800),
            M::Command("Portées", 32801),
        }),
        M::Command("Nb. de mesures par système", 32788),
        M::Command("Nb. de systèmes par page", 32789),
    });
}

M NotesMenu() {
    return M::Popup("&Notes", {
        M::Command("Liaisons\tCtrl+T", 32804),
        M::Command("Tuplets\tCtrl+I", 32805),
        M::Popup("Grouper les notes", {
            M::Command("Grouper sur le temps\tCtrl+Y", 33027),
            M::Command("Grouper la sélection\tCtrl+B", 33028),
            M::Popup("Sous-groupes", {
                M::Command("Ajouter une barre", 33030),
                M::Command("Supprimer une barre", 33031),
                M::Command("Inverser les barres", 33032),
            }),
            M::Command("Chaises", 33029),
        }),
        M::Command("Espacement\tCtrl+J", 32807),
        M::Separator(),
        M::Command("Barres automatiques", 32808),
        M::Command("Espacement automatique", 32809),
        M::Command("Barres obliques", 33087),
        M::Separator(),
        M::Command("Configuration barres automatiques", 32810),
        M::Command("Configuration sous-groupes", 32811),
        M::Popup("Autres configurations", {
            M::Command("Configuration Notes-Barres-Accidents", 32820),
            M::Command("Configuration Liaisons", 32821),
        }),
        M::Command("Configuration tuplets", 32822),
        M::Command("Configuration accidents", 32814),
        M::Separator(),
        M::Popup("Hampes", {
            M::Command("En haut\tCtrl+U", 32815),
            M::Command("En bas\tCtrl+D", 32816),
        }),
        M::Popup("Accidents", {
            M::Command("Dièse", 32900),
            M::Command("Bémol", 32901),
            M::Command("Bécarre", 33035),
            M::Command("Enharmonique", 33036),
        }),
        M::Command("Petites notes - Appogiatures", 33088),
        M::Separator(),
        M::Command("Changer les durées", 32817),
        M::Command("Articulations", 32818),
        M::Command("Transposition", 32819),
    });
}

M ToolsMenu() {
    return M::Popup("&Outils", {
        M::Popup("Points de contrôle", {
            M::Command("Hampes", 33045),
            M::Command("Liaisons de prolongation", 33046),
            M::Command("Portées", 33047),
            M::Command("Tuplets", 33055),
            M::Command("Barre de mesure", 33048),
            M::Command("Liaison d'articulation", 33049),
        }),
        M::Command("Cacher les points de contrôle", 33041),
        M::Separator(),
        M::Command("Extraction de parties", 33042),
        M::Command("Configuration des dynamiques", 33043),
        M::Command("Aller à la page...", 33044),
        M::Command("Table des polices", 33090),
    });
}

M MidiMenu() {
    return M::Popup("&MIDI", {
        M::Command("Ecoute", 33051),
        M::Command("Stop", 33052),
        M::Command("Panique\tCtrl + F", 33118),
        M::Separator(),
        M::Command("Table de mixage", 33050),
        M::Command("Configuration de l'enregistrement", 33053),
    });
}

M WindowMenu() {
    return M::Popup("Fenê&tre", {
        M::Command("Nouvelle fenêtre", 57648),
        M::Command("En cascade", 57650),
        M::Command("Partage", 57651),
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
            M::Command("A propos d'Zuna", 57664),
        }),
    });
}

// clang-format on

} // namespace

void RegisterShellMenus() {
    ui::MenuResource::Register(MainFrameMenu());
    ui::MenuResource::Register(DocumentMenu());
}
