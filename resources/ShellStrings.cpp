/*
 * Fills the shared string table with the shell's French texts, each paired with a numeric id. The
 * work is one call that hands the complete list to ui::StringTable; no state is kept here, so a
 * text can be looked up by its id only after the call has run. Nearly all ids come as constants
 * from StringIds.h, while 128, 129 and the two paste messages 57365 and 57366 are written as plain
 * numbers.
 */
#include "resources/ShellStrings.h"

#include "platform/ui/StringTable.h"
#include "resources/StringIds.h"

// The id alone ties a text to its use, so entries may stand in any order, and here they do not
// follow the numbers strictly. Limits quoted in the texts, such as 5950 by 4060 points or 15
// measures, are plain words: changing the limit a check applies leaves the message as it was until
// it is edited here too.
void RegisterShellStrings() {
    // Entry 129 packs several fields into one string, split at the newlines, and a field is known
    // by its position. The leading newline leaves the first field empty, which makes the file
    // filter the fourth field and .zun the fifth; dropping a newline would shift all that follow.
    // Markers such as %1 have the form that QString::arg fills, so a reworded text must keep them:
    // with 12 and 8, kStrSystemsDoNotFit reads as 12 systems asked for and at most 8 fitting.
    ui::StringTable::Register({
        {128, "ZunaDemo"},
        {129, "\nZuna\nZuna\nFichiers Zuna (*.zun)\n.zun\nZunaWin.Document\nZuna Document"},
        {kStrAppTitle, "Zuna"},
        {kStrCustomPageMinimum,
         "Le nombre minimum de points par page pour une mise en page personnalisée est de 5950 en "
         "hauteur et de 4060 en largeur"},
        {kStrAskManyMeasures, "Êtes-vous sûr(e) de vouloir insérer plus de 15 mesures?"},
        {kStrSelectStaves, "Sélectionnez une ou plusieurs portées avant de cliquer sur OK"},
        {kStrSelectNotesForVelocity, "Sélectionnez une ou plusieurs notes avant de changer leur vélocité"},
        {kStrStaffSizeOrDistance,
         "La taille de la portée doit être comprise entre 10 et 1000 et la distance à la portée "
         "inférieure doit être inférieure à 10000!"},
        {kStrInsertOneStaff, "Insérez au moins une portée avant de cliquer sur OK"},
        {kStrCannotDeleteAllStaves, "Impossible de supprimer toutes les portées!"},
        {kStrAskManySystems, "Êtes-vous sûr(e) de vouloir insérer plus de 15 systèmes?"},
        {kStrNoStaffInDocument, "Il n'y a pas de portée dans le document!"},
        {kStrSystemsTooFew, "Le nombre de systèmes doit être supérieur à 0!"},
        {kStrMeasuresTooFew, "Le nombre de mesures doit être superieur à 0!"},
        {kStrCannotDeleteAllMeasures, "Impossible de supprimer toutes les mesures d'un document!"},
        {kStrCannotRemoveEveryStaff, "Impossible de supprimer toutes les portées!"},
        {kStrMidiFileInvalid, "Fichier MIDI non valide!"},
        {kStrMidiFormat0, "Impossible d'importer des fichiers MIDI de format 0"},
        {kStrMidiFormat2, "Impossible d'importer des fichiers MIDI de format 2"},
        {57365, "Opération 'Coller' invalide"},
        {57366, "Impossible de coller, la mesure est pleine!"},
        {kStrPastePastLastStaff, "Impossible de coller, les portées copiées dépassent la dernière portée!"},
        {kStrMidiInputPortInvalid, "Port MIDI d'entrée non valide"},
        {kStrNoRecordingStaff,
         "Il n'y a pas de portée selectionnée pour l'enregistrement. Sélectionnez-en une en cliquant "
         "la case 'Enr.' dans la table de mixage"},
        {kStrRecordingChannelWrong, "Canal MIDI incorrect dans la configuration d'enregistrement"},
        {kStrMetronomePortMissing,
         "Choisissez un port MIDI pour le métronome dans le menu MIDI/Configuration enregistrement"},
        {kStrCannotDeleteAllPages, "Impossible de supprimer toutes les pages!"},
        {kStrFileNotFound, "Fichier introuvable"},
        {kStrMidiPortBusy, "Port MIDI en cours d'utilisation par une autre application"},
        {kStrFileNotValid, "Fichier non valide"},
        {kStrFileNotDocument, "Ce fichier n'est pas un document Zuna (.zun) et ne peut pas être ouvert"},
        {kStrInsertMeasureFull, "La mesure est pleine : cette durée dépasserait l'indication de mesure."},
        {kStrLyricsLeftOver, "La voix s'arrête avant les paroles : « %1 » n'a pas trouvé de note."},
        {kStrMidiInputDropped,
         "Entrée MIDI saturée : des notes jouées trop vite ont été perdues. Les touches restées "
         "enfoncées sont relâchées ; vérifiez les dernières notes écrites."},
        {kStrSystemsDoNotFit,
         "Impossible de placer %1 systèmes sur une page : au plus %2 tiennent dans sa hauteur."},
        {kStrMeasuresMovedOn, "Faute de place pour leurs notes, %1 mesure(s) passent au système suivant."},
        {kStrMeasureLacksRoom,
         "Une mesure n'a pas la place de ses notes, même seule sur son système : elles restent serrées."},
        {kStrInsertHeadInChord, "L'accord a déjà cette note : cliquez plus à droite pour une note nouvelle."},
        {kStrMeasureLeftShort,
         "La mesure %1 n'est plus remplie : ajoutez-y un silence ou une note pour compléter sa voix."},
        {kStrInsertOtherChord,
         "Une note ne s'ajoute qu'à un accord de même valeur et de même sorte : cliquez à côté de "
         "l'accord pour une note nouvelle."},
        {kStrInsertNoRoomForNotes,
         "La mesure n'a pas de place après sa clé et ses indications : élargissez-la pour y écrire."},
        {kStrMultiMeasureRestHoldsNoMusic,
         "Une pause multiple tient ici des mesures vides : rien ne s'y écrit. Écrivez cette musique dans la "
         "partition, puis extrayez la partie de nouveau."},
    });
}
