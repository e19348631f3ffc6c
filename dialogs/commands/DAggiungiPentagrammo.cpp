/*
 * Builds a dialog whose buttons queue requests for new staves while a list shows what the score
 * would then contain. Each button's handler makes a StaffRequest and passes it to Append, which
 * stores it in _requests and adds matching lines to the list; the custom button also uses the line
 * and staff numbers last typed. The list is only a display: _requests is the result, kept in click
 * order and emptied on Cancel.
 */
#include "dialogs/commands/DAggiungiPentagrammo.h"

#include "dialogs/commands/StaffDialogPictures.h"
#include "dialogs/commands/StaffListLines.h"
#include "platform/ui/ResourceImages.h"

namespace {

using ui::ControlKind;
using DInDAggiungiPentagrammo = DAggiungiPentagrammo;

constexpr int kStandardBox = 2001;
constexpr int kDAggiungiPentagrammoCustomBox = 2002;
constexpr int kDAggiungiPentagrammoListWidth = 120;
constexpr int kDAggiungiPentagrammoListHeight = 110;
constexpr int kDAggiungiPentagrammoFieldWidth = 28;
// The list line of each staff group a request makes.
constexpr const char* kNewLine = "Sans titre";

// One standard button: the control id its click reports, the picture on its face and the text
// placed under it.
struct StaffButton {
    int id;
    int picture;
    const char* label;
};
constexpr StaffButton kStandardButtons[] = {{DInDAggiungiPentagrammo::kSimple, kPictureStaffSimple, "simple"},
                                            {DInDAggiungiPentagrammo::kDouble, kPictureStaffDouble, "double"},
                                            {DInDAggiungiPentagrammo::kVoice, kPictureStaffVoice, "voix"},
                                            {DInDAggiungiPentagrammo::kOrgan, kPictureStaffOrgan, "orgue"}};

// Starts with the list and two empty boxes, then appends the controls of each box. The list's cell
// {1, 0, 2, 1} spans two rows, so it stands beside both boxes.
ui::DialogTemplate AddStavesTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDAggiungiPentagrammo::kTemplate, .caption = "Ajout de portées", .controls = {
        {.kind = ControlKind::Static, .text = "Portées", .cell = {0, 0}},
        {.id = DInDAggiungiPentagrammo::kStaffList, .kind = ControlKind::ListBox, .rect = {0, 0, kDAggiungiPentagrammoListWidth, kDAggiungiPentagrammoListHeight}, .cell = {1, 0, 2, 1}},
        {.id = kStandardBox, .kind = ControlKind::GroupBox, .text = "Insérer une portée standard", .cell = {1, 1}},
        {.id = kDAggiungiPentagrammoCustomBox, .kind = ControlKind::GroupBox, .text = "Portée personnalisée", .cell = {2, 1}},
    }, .laidOut = true};
    // clang-format on
    int column = 0;
    for (const StaffButton& button : kStandardButtons) {
        t.controls.push_back({.id = button.id,
                              .kind = ControlKind::Button,
                              .image = button.picture,
                              .cell = {0, column},
                              .box = kStandardBox});
        // The column advances here, after the picture has used it, so each label lands under its
        // own button: "voix" has its picture at row 0, column 2 and its text at row 1, column 2.
        t.controls.push_back(
            {.kind = ControlKind::Static, .text = button.label, .cell = {1, column++}, .box = kStandardBox});
    }
    // clang-format off
    const std::vector<ui::ControlTemplate> custom = {
        {.id = DInDAggiungiPentagrammo::kCustom, .kind = ControlKind::Button, .image = kPictureStaffCustom, .cell = {0, 0, 2, 1}, .box = kDAggiungiPentagrammoCustomBox},
        {.kind = ControlKind::Static, .text = "personnalisée", .cell = {2, 0}, .box = kDAggiungiPentagrammoCustomBox},
        {.id = DInDAggiungiPentagrammo::kLinesField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiPentagrammoFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDAggiungiPentagrammoCustomBox},
        {.kind = ControlKind::Static, .text = "lignes", .cell = {0, 2}, .box = kDAggiungiPentagrammoCustomBox},
        {.id = DInDAggiungiPentagrammo::kStavesField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiPentagrammoFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDAggiungiPentagrammoCustomBox},
        {.kind = ControlKind::Static, .text = "portées", .cell = {1, 2}, .box = kDAggiungiPentagrammoCustomBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    t.controls.insert(t.controls.end(), custom.begin(), custom.end());
    return t;
}

// The list lines of a request: one per staff group it makes.
int GroupsOf(const StaffRequest& request) {
    // A custom request counts as one group however many staves it has, so one of 3 staves still
    // adds a single line.
    return request.kind == StaffRequest::kVoice || request.kind == StaffRequest::kOrgan ? 2 : 1;
}

} // namespace

// The comma expression registers the pictures before the template that names them reaches the base
// constructor; the body below would run too late for that.
DAggiungiPentagrammo::DAggiungiPentagrammo(Document* document, QWidget* parent)
    : ui::Dialog((RegisterStaffDialogPictures(), AddStavesTemplate()), parent), _document(document) {
    OnNotify(kSimple, ui::Notification::Clicked, [this] { Append(SingleStaffRequest()); });
    OnNotify(kDouble, ui::Notification::Clicked, [this] { Append(DoubleStaffRequest()); });
    OnNotify(kVoice, ui::Notification::Clicked, [this] { Append(VoiceStaffRequest()); });
    OnNotify(kOrgan, ui::Notification::Clicked, [this] { Append(OrganStaffRequest()); });
    // _lines and _staves are read at the click, not when the handler is set, so a number typed
    // later affects only later requests.
    OnNotify(kCustom, ui::Notification::Clicked, [this] { Append(CustomStaffRequest(_lines, _staves)); });
    OnNotify(kLinesField, ui::Notification::Changed,
             [this] { _lines = int16_t(BoundItemInt(kLinesField, 1, kMaxLines)); });
    OnNotify(kStavesField, ui::Notification::Changed,
             [this] { _staves = int16_t(BoundItemInt(kStavesField, 1, kMaxStaves)); });
}

bool DAggiungiPentagrammo::OnInitDialog() {
    for (int id : {kSimple, kDouble, kVoice, kOrgan, kCustom})
        ShowPictureWhole(Item(id));
    // The same values as the initial _lines and _staves, so the fields and the members agree from
    // the start.
    SetItemText(kLinesField, QStringLiteral("5"));
    SetItemText(kStavesField, QStringLiteral("1"));
    ui::DialogControl list = Item(kStaffList);
    for (AllStaff* group : ListedStaffGroups(_document))
        list.AddString(StaffLineText(group));
    return true;
}

// The requests are cleared before the base class handles the cancel, so a caller that reads them
// afterwards finds none.
void DAggiungiPentagrammo::OnCancel() {
    _requests.clear();
    ui::Dialog::OnCancel();
}

// Repeated clicks are not merged: two on "simple" leave two requests and two lines. An organ
// request adds one entry to _requests but two lines to the list, so a line's position is no index
// into _requests.
void DAggiungiPentagrammo::Append(const StaffRequest& request) {
    _requests.push_back(request);
    ui::DialogControl list = Item(kStaffList);
    for (int line = 0; line < GroupsOf(request); ++line)
        list.AddString(QString::fromUtf8(kNewLine));
    // Enter then confirms.
    Item(ui::kIdOk).SetFocus();
}
