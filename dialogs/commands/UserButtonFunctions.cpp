/*
 * Maps a function code to its group and name through one table of four groups, each with a base
 * code and a list of names. GroupOf finds the group by range, and Name uses the distance from the
 * base as the place in the list. Counts are taken from the lists themselves, so a range grows with
 * its list.
 */
#include "dialogs/commands/UserButtonFunctions.h"

#include <iterator>

namespace {

// clang-format off
const char* const kEdit[] = {"Annuler", "Refaire", "Couper", "Copier", "Coller", "Effacer"};
// The order fixes the codes: 7001 is the first entry and 7026 the last. A name inserted in the
// middle would shift the codes of those after it, and with them the icons; the same holds for the
// other lists.
const char* const kScore[] = {
    "Mod. de mise en page", "Conf. de portées", "Ajout de pages", "Ajout de mesures", "Ajout de portées",
    "Suppr. de pages", "Suppr. de mesures", "Suppr. de portées", "Tempo", "Indication de mesure",
    "Changer la vélocité", "Armure", "Numéros de mesure", "Barres de mesures", "Terminaisons", "Codas",
    "Conf. des répétitions", "Conf. des voix", "Conf. des ind. de mes.", "Conf. des ind. de tempo",
    "Conf. des espacements", "Conf. des noms d'instr.", "Centrage auto. systèmes", "Centrage auto. portées",
    "Nb. de mesures par syst.", "Nb. de syst. par page"};
const char* const kNotes[] = {
    "Liaisons", "Tuplets", "Grouper sur le temps", "Grouper la sélection", "Ajouter une barre",
    "Suppr. une barre", "Inverser les barres", "Espacement", "Barres auto.", "Espacement auto.",
    "Conf. barres notes auto.", "Conf. sous-groupes", "Conf. notes-barres-acc.", "Conf. liaisons",
    "Conf. tuplets", "Conf. accidents", "Hampes en haut", "Hampes en bas", "Dièse", "Bémol", "Bécarre",
    "Enharmonique", "Petite notes-app.", "Changer les durées", "Articulations", "Transposition"};
const char* const kTools[] = {
    "P. de con. hampes", "P. de con. liaison de pr.", "P. de con. portées", "P. de con. tuplets",
    "P. de con. barres de mes.", "P. de con. liaison d'art.", "Cacher les p. de contr.",
    "Extraction de parties"};
// clang-format on

const UserButtonFunctions::Group kGroupTable[UserButtonFunctions::kGroups] = {
    {6001, int(std::size(kEdit)), kEdit},
    {7001, int(std::size(kScore)), kScore},
    {8001, int(std::size(kNotes)), kNotes},
    {9001, int(std::size(kTools)), kTools},
};

} // namespace

// The index must be from 0 to kGroups - 1; it is not checked here.
const UserButtonFunctions::Group& UserButtonFunctions::GroupAt(int index) {
    return kGroupTable[index];
}

int UserButtonFunctions::GroupOf(int16_t code) {
    for (int index = 0; index < kGroups; ++index) {
        const Group& group = kGroupTable[index];
        // The upper end is exclusive: the first group has six names from 6001, so 6006 belongs to
        // it and 6007 to no group.
        if (code >= group.base && code < group.base + group.count) return index;
    }
    return -1;
}

// For example, 7009 falls in the group with base 7001, and place 8 of its list is "Tempo".
QString UserButtonFunctions::Name(int16_t code) {
    const int index = GroupOf(code);
    if (index < 0) return {};
    const Group& group = kGroupTable[index];
    return QString::fromUtf8(group.names[code - group.base]);
}
