/*
 * Drives a four-tab dialog of radio buttons from one table of five meter families, which supplies
 * the page layouts, the initial check marks and the click handlers. The constructor loads one code
 * per family into _codes. A click leads to Pick, which stores the new code, notes in _shown which
 * family the page now pictures, and updates the picture. OnPageShown uses _shown to restore that
 * picture when a tab comes up.
 */
#include "dialogs/options/DOpzioniAutoraggruppa.h"

#include "dialogs/options/NoteOptionPictures.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

#include <vector>

namespace {

using ui::ControlKind;
using DInDOpzioniAutoraggruppa = DOpzioniAutoraggruppa;

// The lowest code in the table below, whose codes run on without a gap from 5 to 18. ShowPicture
// counts its images from it, so a new choice has to keep codes and pictures in step.
constexpr int16_t kFirstGroupingCode = 5;
// A titled family's box gets this id plus the family index, so 5/8 (family 3) has 2004 and 7/8 has
// 2005.
constexpr int kFirstFamilyBox = 2001;

// clang-format off
const DInDOpzioniAutoraggruppa::FamilyChoices kFamilyChoices[DInDOpzioniAutoraggruppa::kFamilies] = {
    {0, nullptr, {{{1019, "1  2  3  4", "Chaque battement", 5}, {1020, "1+2  3+4", "Tous les 2 battements", 6},
                   {1021, "1+2+3+4", "Tous les battements", 7}}}, 3},
    {1, nullptr, {{{1019, "1  2  3", "Chaque battement", 8}, {1020, "1+2+3", "Tous les battements", 9}, {}}}, 2},
    {2, nullptr, {{{1019, "1+2  3+4  5+6", "Tous les 2 battements", 10}, {1020, "1+2+3  4+5+6", "Tous les 3 battements", 11},
                   {1021, "1+2+3+4+5+6", "Tous les battements", 12}}}, 3},
    {3, "5/8", {{{1019, "1+2  3+4+5", "", 13}, {1020, "1+2+3  4+5", "", 14}, {1021, "1+2+3+4+5", "", 15}}}, 3},
    {3, "7/8", {{{1022, "1+2+3+4  5+6+7", "", 16}, {1023, "1+2+3  4+5+6+7", "", 17}, {1024, "1+2+3+4+5+6+7", "", 18}}}, 3},
};
// clang-format on
constexpr const char* kDOpzioniAutoraggruppaTabLabels[4] = {"Binaire", "Ternaire", "Composite", "5/8-7/8"};
constexpr const char* kHeadings[4] = {"Binaire: 4/4, 4/8, 2/4, 2/8 etc.", "Ternaire: 3/4, 3/8 etc.",
                                      "Composite: 6/8 etc.", nullptr};
constexpr int kDOpzioniAutoraggruppaPageTemplates[4] = {272, 273, 274, 275};

// Lays out one page from the table. Page 0 puts its heading in row 0, three buttons in rows 1 to 3
// and the picture in row 4; page 3 has no heading, so its two boxes take rows 0 and 1 and the
// picture row 2.
ui::DialogTemplate GroupingPage(int page) {
    ui::DialogTemplate t{.id = kDOpzioniAutoraggruppaPageTemplates[page], .child = true, .laidOut = true};
    int row = 0;
    if (kHeadings[page])
        t.controls.push_back(
            {.kind = ControlKind::Static, .text = kHeadings[page], .cell = {row++, 0, 1, 2}});
    for (int family = 0; family < DInDOpzioniAutoraggruppa::kFamilies; ++family) {
        const DInDOpzioniAutoraggruppa::FamilyChoices& choices = kFamilyChoices[family];
        if (choices.page != page) continue;
        int box = 0;
        if (choices.title) {
            box = kFirstFamilyBox + family;
            t.controls.push_back(
                {.id = box, .kind = ControlKind::GroupBox, .text = choices.title, .cell = {row++, 0, 1, 2}});
        }
        // The family's buttons follow each other, so that they make one choice.
        std::vector<ui::ControlTemplate> descriptions;
        // The loop has to stop at count: the ternary family fills two of its three slots, and the
        // empty one has null texts that the test of beaming below would dereference.
        for (int i = 0; i < choices.count; ++i) {
            const DInDOpzioniAutoraggruppa::Choice& choice = choices.choices[size_t(i)];
            // Buttons in a box count their lines from 0 inside it; without a box they use up the
            // page's own rows. The group style on the first button alone keeps 5/8 and 7/8 as
            // separate choices on their shared page.
            const int line = box ? i : row++;
            t.controls.push_back({.id = choice.button,
                                  .kind = ControlKind::RadioButton,
                                  .text = choice.label,
                                  .style = i == 0 ? unsigned(ui::kGroup) : 0u,
                                  .cell = {line, 0},
                                  .box = box});
            // An empty text adds no description, as for the 5/8 and 7/8 choices.
            if (*choice.beaming)
                descriptions.push_back(
                    {.kind = ControlKind::Static, .text = choice.beaming, .cell = {line, 1}, .box = box});
        }
        t.controls.insert(t.controls.end(), descriptions.begin(), descriptions.end());
    }
    t.controls.push_back(
        {.id = DInDOpzioniAutoraggruppa::kPicture, .kind = ControlKind::Picture, .cell = {row, 0, 1, 2}});
    return t;
}

} // namespace

const DInDOpzioniAutoraggruppa::FamilyChoices& DOpzioniAutoraggruppa::Choices(Family family) {
    return kFamilyChoices[family];
}

DOpzioniAutoraggruppa::DOpzioniAutoraggruppa(Document* document, QWidget* parent)
    : OptionTabsDialog(kTemplate, "Configuration des barres automatiques", parent) {
    // ShowPicture looks these images up by number, so they are registered before a page can ask
    // for one.
    RegisterBeamingPictures();
    // The order must follow the Family enum, which indexes _codes. Without a record the codes stay
    // 0, which matches no button and shows an empty picture.
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document))
        _codes = {notes->GetBinaryBeamGrouping(), notes->GetTernaryBeamGrouping(),
                  notes->GetCompoundBeamGrouping(), notes->GetFiveEightBeamGrouping(),
                  notes->GetSevenEightBeamGrouping()};
    for (int page = 0; page < 4; ++page) {
        OptionTabPage& tab = AddPage(kDOpzioniAutoraggruppaTabLabels[page], GroupingPage(page));
        // The lambda keeps a reference to the page, so the page must stay at the same address for
        // as long as the initialiser can run.
        tab.SetInitialiser([this, &tab, page] {
            for (int family = 0; family < kFamilies; ++family) {
                const FamilyChoices& choices = kFamilyChoices[family];
                if (choices.page != page) continue;
                for (int i = 0; i < choices.count; ++i)
                    tab.CheckItem(choices.choices[size_t(i)].button,
                                  choices.choices[size_t(i)].code == _codes[size_t(family)]);
            }
        });
    }
    // Handlers are attached per page because ids repeat: 1019 is a button on all four pages. This
    // needs the pages added by the loop above. Within the last page the ids differ, 1019 to 1021
    // for 5/8 and 1022 to 1024 for 7/8.
    for (int family = 0; family < kFamilies; ++family) {
        const FamilyChoices& choices = kFamilyChoices[family];
        for (int i = 0; i < choices.count; ++i)
            Page(choices.page)
                .OnNotify(choices.choices[size_t(i)].button, ui::Notification::Clicked,
                          [this, family] { Pick(Family(family)); });
    }
}

void DOpzioniAutoraggruppa::Pick(Family family) {
    const FamilyChoices& choices = kFamilyChoices[family];
    OptionTabPage& tab = Page(choices.page);
    // The first checked button of the family; none leaves the code.
    for (int i = 0; i < choices.count; ++i)
        if (tab.IsItemChecked(choices.choices[size_t(i)].button)) {
            _codes[size_t(family)] = choices.choices[size_t(i)].code;
            // This matters on the last page, where two families share one picture: after a 7/8
            // choice, coming back to the tab shows 7/8 again and not 5/8.
            _shown[size_t(choices.page)] = family;
            ShowPicture(choices.page, choices.choices[size_t(i)].code);
            return;
        }
}

// Takes the code from _codes, so the picture also follows a stored code that no click has touched.
void DOpzioniAutoraggruppa::OnPageShown(int index) {
    const Family family = _shown[size_t(index)];
    ShowPicture(index, GetGrouping(family));
}

void DOpzioniAutoraggruppa::ShowPicture(int page, int16_t code) {
    const int picture = kPictureGroupingFirst + code - kFirstGroupingCode;
    // Codes outside the picture range, such as 0, get an empty image, which clears what was shown
    // before. A known code of 7 gives the third grouping picture, kPictureGroupingFirst + 2.
    const bool known = code >= kFirstGroupingCode && code < kFirstGroupingCode + kPictureGroupings;
    Page(page).Item(kPicture).SetImage(known ? ui::ResourceImages::Image(picture) : QImage());
}
