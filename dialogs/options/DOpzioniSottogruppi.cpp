/*
 * Offers the beaming choices for sub-groups on three tab pages of radio buttons, each with a
 * picture of the current choice. The constructor reads the codes from the preference record, and
 * the page initialisers turn them into checked buttons. A click goes the other way: the handler
 * reads the buttons, stores the code in its member and refreshes the picture. Pictures are picked
 * from the state of the controls and not from the members, so controls have to be set first. The
 * pages reuse the same control ids, so an id has a meaning only together with its page.
 */
#include "dialogs/options/DOpzioniSottogruppi.h"

#include "dialogs/options/NoteOptionPictures.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

namespace {

using ui::ControlKind;
using DInDOpzioniSottogruppi = DOpzioniSottogruppi;

// The kGroup style on the first radio button opens the choice, and the buttons after it in the
// list belong to it.
ui::DialogTemplate TypePage() {
    // clang-format off
    return {.id = 277, .controls = {
        {.kind = ControlKind::Static, .text = "Type de barre de sous-groupes", .cell = {0, 0}},
        {.id = DInDOpzioniSottogruppi::kFirstChoice, .kind = ControlKind::RadioButton, .text = "croche", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDOpzioniSottogruppi::kSecondChoice, .kind = ControlKind::RadioButton, .text = "la plus grand valeur de note", .cell = {2, 0}},
        {.id = DInDOpzioniSottogruppi::kThirdChoice, .kind = ControlKind::RadioButton, .text = "pas de barre", .cell = {3, 0}},
        {.id = DInDOpzioniSottogruppi::kPicture, .kind = ControlKind::Picture, .cell = {4, 0}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

// The boxes sit in column 1 of rows 1 and 2, indented under the first choice in row 0, and the
// second choice follows in row 3.
ui::DialogTemplate CompletionPage() {
    // The two choices follow each other in the template, so that they are
    // one choice; the boxes stand between them on the page.
    // clang-format off
    return {.id = 278, .controls = {
        {.id = DInDOpzioniSottogruppi::kFirstChoice, .kind = ControlKind::RadioButton, .text = "Compléter les sous-groupes", .style = ui::kGroup, .cell = {0, 0, 1, 2}},
        {.id = DInDOpzioniSottogruppi::kSecondChoice, .kind = ControlKind::RadioButton, .text = "Ne pas compléter", .cell = {3, 0, 1, 2}},
        {.id = DInDOpzioniSottogruppi::kLengthenBeams, .kind = ControlKind::CheckBox, .text = "en rallongeant les barres", .cell = {1, 1}},
        {.id = DInDOpzioniSottogruppi::kStemsOnRests, .kind = ControlKind::CheckBox, .text = "en plaçant des hampes sur les silences", .cell = {2, 1}},
        {.id = DInDOpzioniSottogruppi::kPicture, .kind = ControlKind::Picture, .cell = {4, 0, 1, 2}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

// This page has two choices only, so kThirdChoice must not be looked up on it.
ui::DialogTemplate LoneNotePage() {
    // clang-format off
    return {.id = 279, .controls = {
        {.kind = ControlKind::Static, .text = "Barre de note seule", .cell = {0, 0}},
        {.id = DInDOpzioniSottogruppi::kFirstChoice, .kind = ControlKind::RadioButton, .text = "barrée", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDOpzioniSottogruppi::kSecondChoice, .kind = ControlKind::RadioButton, .text = "non barrée", .cell = {2, 0}},
        {.id = DInDOpzioniSottogruppi::kPicture, .kind = ControlKind::Picture, .cell = {3, 0}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

void ShowImage(OptionTabPage& page, int picture) {
    page.Item(DInDOpzioniSottogruppi::kPicture).SetImage(ui::ResourceImages::Image(picture));
}

} // namespace

DOpzioniSottogruppi::DOpzioniSottogruppi(Document* document, QWidget* parent)
    : OptionTabsDialog(kTemplate, "Configuration des sous-groupes", parent) {
    RegisterBeamingPictures();
    // Without a record the codes stay 0. That matches none of the choice codes, so no radio button
    // gets checked and no picture is shown until the user clicks.
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) {
        _beamType = notes->GetSubgroupBeamType();
        _completion = notes->GetSubgroupCompletion();
        _extendBeams = notes->GetLengthenBeams();
        _stemsOnRests = notes->GetSubgroupStemsOnRests();
        _extra1 = notes->GetReserved56();
        _extra2 = notes->GetReserved60();
        _singleNote = notes->GetSingleNoteBeam();
    }
    // The order of these calls fixes the page numbers 0, 1 and 2 that Page and OnPageShown work
    // with. The handlers below keep references to the pages.
    OptionTabPage& type = AddPage("A", TypePage());
    OptionTabPage& completion = AddPage("B", CompletionPage());
    OptionTabPage& lone = AddPage("C", LoneNotePage());

    // Each button is compared with its own code, so a stored value outside 4 to 6 leaves all three
    // unchecked.
    type.SetInitialiser([this, &type] {
        type.CheckItem(kFirstChoice, _beamType == kBeamEighth);
        type.CheckItem(kSecondChoice, _beamType == kBeamLargest);
        type.CheckItem(kThirdChoice, _beamType == kBeamNone);
    });
    for (int id : {kFirstChoice, kSecondChoice, kThirdChoice})
        type.OnNotify(id, ui::Notification::Clicked, [this, &type] {
            // One handler serves the three buttons: it asks the page which is checked instead of
            // looking at the id. With the second one checked, _beamType becomes 6; when neither of
            // the first two is, the third is taken as chosen.
            _beamType = type.IsItemChecked(kFirstChoice)    ? kBeamEighth
                        : type.IsItemChecked(kSecondChoice) ? kBeamLargest
                                                            : kBeamNone;
            ShowTypePicture();
        });

    completion.SetInitialiser([this, &completion] {
        // Any code other than 7 or 8 is passed over, so the buttons are not made to show a choice
        // that was not stored.
        if (_completion == kComplete || _completion == kNotComplete) {
            completion.CheckItem(kFirstChoice, _completion == kComplete);
            completion.CheckItem(kSecondChoice, _completion == kNotComplete);
        }
        // Completing always lengthens the beams: the box cannot be cleared.
        completion.CheckItem(kLengthenBeams, true);
        // Only the value 1 ticks the box; any other number counts as off.
        completion.CheckItem(kStemsOnRests, _stemsOnRests == 1);
    });
    for (int id : {kFirstChoice, kSecondChoice})
        completion.OnNotify(id, ui::Notification::Clicked, [this, &completion] {
            // Choosing not to complete leaves the stems box and _stemsOnRests alone, so going back
            // to completing brings the earlier picture back.
            _completion = completion.IsItemChecked(kFirstChoice) ? kComplete : kNotComplete;
            ShowCompletionPicture();
        });
    completion.OnNotify(kLengthenBeams, ui::Notification::Clicked, [this, &completion] {
        // Undoes the change the click itself made to the box.
        completion.CheckItem(kLengthenBeams, true);
        _extendBeams = 1;
        Complete();
    });
    completion.OnNotify(kStemsOnRests, ui::Notification::Clicked, [this, &completion] {
        // Ticking and clearing both end in Complete: touching this option selects completion even
        // if the other choice was active.
        _stemsOnRests = completion.IsItemChecked(kStemsOnRests) ? 1 : 0;
        Complete();
    });

    lone.SetInitialiser([this, &lone] {
        // As on the first page, a code other than 11 or 12 leaves both buttons unchecked.
        lone.CheckItem(kFirstChoice, _singleNote == kLoneBeamed);
        lone.CheckItem(kSecondChoice, _singleNote == kLoneFlag);
    });
    for (int id : {kFirstChoice, kSecondChoice})
        lone.OnNotify(id, ui::Notification::Clicked, [this, &lone] {
            _singleNote = lone.IsItemChecked(kFirstChoice) ? kLoneBeamed : kLoneFlag;
            ShowLonePicture();
        });
}

// Selects completion on behalf of the two boxes. A click on a box does not move the radio buttons,
// so both are set here by hand, and before the picture, which is chosen from them.
void DOpzioniSottogruppi::Complete() {
    OptionTabPage& completion = Page(1);
    completion.CheckItem(kFirstChoice, true);
    completion.CheckItem(kSecondChoice, false);
    _completion = kComplete;
    ShowCompletionPicture();
}

// Brings the picture of the page coming to the front in line with its buttons; after that the
// click handlers keep it current.
void DOpzioniSottogruppi::OnPageShown(int index) {
    if (index == 0) ShowTypePicture();
    if (index == 1) ShowCompletionPicture();
    if (index == 2) ShowLonePicture();
}

// When no button is checked, none of the tests holds and the picture stays as it was.
void DOpzioniSottogruppi::ShowTypePicture() {
    OptionTabPage& type = Page(0);
    if (type.IsItemChecked(kFirstChoice)) ShowImage(type, kPictureSubgroupEighthBeam);
    if (type.IsItemChecked(kSecondChoice)) ShowImage(type, kPictureSubgroupAllBeams);
    if (type.IsItemChecked(kThirdChoice)) ShowImage(type, kPictureSubgroupSeparate);
}

// The stems box counts only while completion is chosen: with it ticked the picture is
// kPictureCompleteStems, otherwise kPictureCompleteBeams. Under the second choice its state is
// ignored.
void DOpzioniSottogruppi::ShowCompletionPicture() {
    OptionTabPage& completion = Page(1);
    if (completion.IsItemChecked(kFirstChoice))
        ShowImage(completion,
                  completion.IsItemChecked(kStemsOnRests) ? kPictureCompleteStems : kPictureCompleteBeams);
    if (completion.IsItemChecked(kSecondChoice)) ShowImage(completion, kPictureNotCompleted);
}

// Reads the two buttons of the third page in the same way, again leaving the picture alone if
// neither is checked.
void DOpzioniSottogruppi::ShowLonePicture() {
    OptionTabPage& lone = Page(2);
    if (lone.IsItemChecked(kFirstChoice)) ShowImage(lone, kPictureLoneNoteBeamed);
    if (lone.IsItemChecked(kSecondChoice)) ShowImage(lone, kPictureLoneNoteFlag);
}
