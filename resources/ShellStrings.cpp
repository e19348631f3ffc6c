#include "resources/ShellStrings.h"

#include "platform/ui/StringTable.h"
#include "resources/StringIds.h"

void RegisterShellStrings() {
    ui::StringTable::Register({
        {128, "ZunaDemo"},
        {129, "\nZuna\nZuna\nFichiers Zuna (*.zun)\n.zun\nZunaWin.Document\nZuna Document"},
        {kStrAppTitle, "Zuna"},
        {57346, "Le nombre minimum de points par page pour une mise en page personnalisée est de 5950 en "
                "hauteur et de 4060 en largeur"},
        {57347, "Êtes-vous sûr(e) de vouloir insérer plus de 15 mesures?"},
        {57348, "Sélectionnez une ou plusieurs portées avant de cliquer sur OK"},
        {57349, "La taille de la portée doit être comprise entre 10 et 1000 et la distance à la portée "
                "inférieure doit être inférieure à 10000!"},
        {57350, "Insérez au moins une portée avant de cliquer sur OK"},
        {57351, "Impossible de supprimer toutes les portées!"},
        {57352, "Êtes-vous sur(e) de vouloir insérer plus de 15 systémes?"},
        {57353, "Il n'y a pas de portée dans le document!"},
        {57354, "Le nombre de systémes doit être supérieur à 0!"},
        {57355, "Le nombre de mesures doit être superieur à 0!"},
        {57358, "Impossible de supprimer toutes les mesures d'un document!"},
        {57359, "Impossible de supprimer toutes les portées!"},
        {57360, "Fichier MIDI non valide!"},
        {57361, "Impossible d'importer des fichiers MIDI de format 0"},
        {57362, "Impossible d'importer des fichiers MIDI de format 2"},
        {57365, "Opération 'Coller' invalide"},
        {57366, "Impossible de coller, la mesure est pleine!"},
        {57369, "Port MIDI d'entrée non valide"},
        {57370, "Il n'y a pas de portée selectionnée pour l'enregistrement. Sélectionnez-en une en cliquant "
                "la case 'Enr.' dans la table de mixage"},
        {57371, "Canal MIDI incorrect dans la configuration d'enregistrement"},
        {57372, "Choisissez un port MIDI pour le métronome dans le menu MIDI/Configuration enregistrement"},
        {57379, "Impossible de supprimer toutes les pages!"},
        {kStrFileNotFound, "Fichier introuvable"},
        {kStrMidiPortBusy, "Port MIDI en cours d'utilisation par une autre application"},
        {kStrFileNotValid, "Fichier non valide"},
    });
}
