/*
 * Sets up the choice of a bar line's kind, its side and the way it crosses the staves, for a run
 * of measures whose fields are handled by _range. The constructor takes the side from the
 * document's record, registers the pictures and connects the buttons; OnInitDialog gives the
 * buttons their pictures and shows the starting state. After that each click goes to PressKind or
 * PressFormat, which redraws its row and stores the matching code. Kind and format are not read
 * from the record, so they start from the defaults of their members.
 */
#include "dialogs/commands/DBarraBattuta.h"

#include "dialogs/commands/MeasureDialogPictures.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

namespace {

using ui::ControlKind;
using RInDBarraBattuta = MeasureRangeFields;
using DInDBarraBattuta = DBarraBattuta;

// The boxes of the layout.
constexpr int kDBarraBattutaRangeBox = 2001;
constexpr int kKindBox = 2002;
constexpr int kDBarraBattutaFormatBox = 2003;

// The picture of each kind and format button (the pressed one has the next id).
constexpr int kKindPictures[DInDBarraBattuta::kKinds] = {kPictureBarlineSingle, kPictureBarlineRepeatEnd,
                                                         kPictureBarlineFinal,  kPictureBarlineDouble,
                                                         kPictureBarlineDashed, kPictureBarlineNone};
// This table and the one above run parallel to kFormatButtons and kKindButtons: entry i is the
// picture of button i, so a change of order must be made in both places.
constexpr int kFormatPictures[DInDBarraBattuta::kFormats] = {kPictureFormatThrough, kPictureFormatEachStaff,
                                                             kPictureFormatBetween};

// The kind and format buttons each form a single row in their box, with the array index as the
// column. The side buttons stand in row 1 of the range box, which also receives the shared measure
// fields.
ui::DialogTemplate BarlinesTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDBarraBattuta::kTemplate, .caption = "Barres de mesure", .laidOut = true};
    t.controls = {
        {.id = kDBarraBattutaRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.id = DInDBarraBattuta::kLeft, .kind = ControlKind::RadioButton, .text = "gauche", .style = ui::kGroup, .cell = {1, 0}, .box = kDBarraBattutaRangeBox},
        {.id = DInDBarraBattuta::kRight, .kind = ControlKind::RadioButton, .text = "droite", .cell = {1, 3}, .box = kDBarraBattutaRangeBox},
        {.id = kKindBox, .kind = ControlKind::GroupBox, .text = "Barres de mesures", .cell = {1, 0}},
        {.id = kDBarraBattutaFormatBox, .kind = ControlKind::GroupBox, .text = "Format de barre", .cell = {2, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    for (int i = 0; i < DInDBarraBattuta::kKinds; ++i)
        t.controls.push_back({.id = DInDBarraBattuta::kKindButtons[i],
                              .kind = ControlKind::Button,
                              .cell = {0, i},
                              .box = kKindBox});
    for (int i = 0; i < DInDBarraBattuta::kFormats; ++i)
        t.controls.push_back({.id = DInDBarraBattuta::kFormatButtons[i],
                              .kind = ControlKind::Button,
                              .cell = {0, i},
                              .box = kDBarraBattutaFormatBox});
    // The range box must already be in the template under this id, since the shared fields are
    // placed inside it.
    RInDBarraBattuta::InsertControls(t, kDBarraBattutaRangeBox);
    return t;
}

} // namespace

DBarraBattuta::DBarraBattuta(Document* document, QWidget* parent)
    : ui::Dialog(BarlinesTemplate(), parent), _range(*this, document) {
    // The radio buttons show "droite" for any side but "gauche", and the side follows them.
    const int16_t side = DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetBarlineFormat();
    _side = side == kSideLeft ? kSideLeft : kSideRight;
    // Registration belongs before OnInitDialog, which looks the pictures up by id.
    RegisterBarlinePictures();
    // The index is captured by value, so each button keeps its own number after the loop has
    // ended.
    for (int i = 0; i < kKinds; ++i)
        OnNotify(kKindButtons[i], ui::Notification::Clicked, [this, i] { PressKind(i); });
    for (int i = 0; i < kFormats; ++i)
        OnNotify(kFormatButtons[i], ui::Notification::Clicked, [this, i] { PressFormat(i); });
    // The handler receives the id of the checked button and turns it into the side code, 6 for
    // left and 7 for right.
    OnRadioChoice(kLeft, kRight, [this](int checked) { _side = checked == kLeft ? kSideLeft : kSideRight; });
}

bool DBarraBattuta::OnInitDialog() {
    for (int i = 0; i < kKinds; ++i)
        Item(kKindButtons[i])
            .SetImages(ui::ResourceImages::Image(kKindPictures[i]),
                       ui::ResourceImages::Image(kKindPictures[i] + 1));
    for (int i = 0; i < kFormats; ++i)
        Item(kFormatButtons[i])
            .SetImages(ui::ResourceImages::Image(kFormatPictures[i]),
                       ui::ResourceImages::Image(kFormatPictures[i] + 1));
    _range.Initialise();
    // The first button of each row is pressed to match the defaults kFirstKind and kFirstFormat in
    // the class. If a default changes, these two lines must change with it, or the dialog would
    // show one choice and hold another.
    Item(kFormatButtons[0]).SetState(true);
    Item(kKindButtons[0]).SetState(true);
    CheckItem(_side == kSideLeft ? kLeft : kRight, true);
    return true;
}

// Sets the state of the whole row, so the button pressed before is released. The code is the index
// plus 1: the third button, index 2, stores 3.
void DBarraBattuta::PressKind(int index) {
    for (int i = 0; i < kKinds; ++i)
        Item(kKindButtons[i]).SetState(i == index);
    _kind = int16_t(kFirstKind + index);
}

// Works like PressKind, with codes that start at 7, so index 2 stores 9. The format code 7 has the
// same number as kSideRight but lives in a different member, and the two must not be mixed.
void DBarraBattuta::PressFormat(int index) {
    for (int i = 0; i < kFormats; ++i)
        Item(kFormatButtons[i]).SetState(i == index);
    _format = int16_t(kFirstFormat + index);
}
