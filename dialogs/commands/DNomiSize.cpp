#include "dialogs/commands/DNomiSize.h"

#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/UserMessage.h"
#include "resources/StringIds.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDNomiSize = DNomiSize;

constexpr int kDNomiSizeAttributesBox = 2001;
constexpr int kNameWidth = 150;
constexpr int kDNomiSizeFieldWidth = 40;
// The message of a size or distance out of bounds.
// The longest text a numeric field is read from.
constexpr int kDNomiSizeNumberLength = 19;
// The byte a character takes when the document's code page has none for it.
constexpr char kNoCharacter = '?';
constexpr unsigned kFirstCodePageByte = 0x80;
constexpr unsigned kLastCodePageByte = 0x9F;
constexpr unsigned kByteCount = 0x100;

ui::DialogTemplate AttributesTemplate() {
    // clang-format off
    return {.id = DInDNomiSize::kTemplate, .caption = "Attributs de portée", .controls = {
        {.id = kDNomiSizeAttributesBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Nom d'instrument", .cell = {0, 0}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kNameField, .kind = ControlKind::Edit, .rect = {0, 0, kNameWidth, 0}, .cell = {0, 1, 1, 2}, .box = kDNomiSizeAttributesBox},
        {.kind = ControlKind::Static, .text = "Taille de portée:", .cell = {1, 0}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kSizeField, .kind = ControlKind::Edit, .rect = {0, 0, kDNomiSizeFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kSizeSpin, .kind = ControlKind::Spin, .cell = {1, 2}, .box = kDNomiSizeAttributesBox},
        {.kind = ControlKind::Static, .text = "Distance de la portée inférieure:", .cell = {2, 0}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kDistanceField, .kind = ControlKind::Edit, .rect = {0, 0, kDNomiSizeFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {2, 1}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kDistanceSpin, .kind = ControlKind::Spin, .cell = {2, 2}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kSameSize, .kind = ControlKind::CheckBox, .text = "Appliquer la même taille à toutes les portées", .cell = {3, 0, 1, 3}, .box = kDNomiSizeAttributesBox},
        {.id = DInDNomiSize::kSameDistance, .kind = ControlKind::CheckBox, .text = "Appliquer la même distance à toutes les portées", .cell = {4, 0, 1, 3}, .box = kDNomiSizeAttributesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// One character as a byte of the documents' code page.
char ToWindows1252(QChar character) {
    const char16_t code = character.unicode();
    if (code < kByteCount && (code < kFirstCodePageByte || code > kLastCodePageByte)) return char(code);
    for (unsigned byte = kFirstCodePageByte; byte <= kLastCodePageByte; ++byte)
        if (gdi::CharFromWindows1252(static_cast<unsigned char>(byte)) == character) return char(byte);
    return kNoCharacter;
}

} // namespace

NomiSizeValues DNomiSize::ValuesOf(Document* document, AllStaff* group, Staff* firstStaff) {
    NomiSizeValues values;
    if (group) {
        values.name = std::string(group->GetName());
        values.distance = group->GetLowerDistance();
    }
    values.size = firstStaff ? firstStaff->GetLineSpace() : GetPrefStaffSize();
    if (const StaffPref* record = document ? DocumentPreferencesRel::Get<StaffPref>(document) : nullptr) {
        values.sameSize = record->GetSameSize() != 0;
        values.sameDistance = record->GetSameDistance() != 0;
    }
    return values;
}

DNomiSize::DNomiSize(Document* document, AllStaff* group, Staff* firstStaff, bool preview, QWidget* parent)
    : DNomiSize(ValuesOf(document, group, firstStaff), preview, parent) {}

DNomiSize::DNomiSize(const NomiSizeValues& values, bool preview, QWidget* parent)
    : ui::Dialog(AttributesTemplate(), parent), _preview(preview),
      _groupName(values.name.data(), int(values.name.size())), _size(values.size), _distance(values.distance),
      _sameSize(values.sameSize != 0), _sameDistance(values.sameDistance != 0) {
    // The numbers are checked on OK, which tells their bounds in the dialog's own
    // message; a text beyond the range of int reads as its nearer end.
    OnNotify(kSizeField, ui::Notification::Changed, [this] {
        _size = ui::DialogControl::LeadingInt(ItemText(kSizeField).left(kDNomiSizeNumberLength));
    });
    OnNotify(kDistanceField, ui::Notification::Changed, [this] {
        _distance = ui::DialogControl::LeadingInt(ItemText(kDistanceField).left(kDNomiSizeNumberLength));
    });
    OnNotify(kSameSize, ui::Notification::Clicked, [this] { _sameSize = IsItemChecked(kSameSize); });
    OnNotify(kSameDistance, ui::Notification::Clicked,
             [this] { _sameDistance = IsItemChecked(kSameDistance); });
}

bool DNomiSize::OnInitDialog() {
    for (auto [spin, field] : {std::pair{kSizeSpin, kSizeField}, std::pair{kDistanceSpin, kDistanceField}}) {
        ui::DialogControl arrows = Item(spin);
        arrows.SetRange(kSpinMinimum, kSpinMaximum);
        arrows.SetBuddy(Item(field));
    }
    const int32_t size = _size, distance = _distance;
    SetItemText(kNameField, gdi::TextFromWindows1252(_groupName.constData(), int(_groupName.size())));
    SetItemInt(kSizeField, size);
    SetItemInt(kDistanceField, distance);
    CheckItem(kSameSize, _sameSize != 0);
    CheckItem(kSameDistance, _sameDistance != 0);
    return true;
}

void DNomiSize::OnOK() {
    // The distance 10000 itself is taken; a negative one is not a distance.
    // An emptied field is no number: it is refused like one out of bounds.
    const bool emptied =
        ItemText(kSizeField).trimmed().isEmpty() || ItemText(kDistanceField).trimmed().isEmpty();
    if (emptied || _size < kMinSize || _size > kMaxSize || _distance < 0 || _distance > kMaxDistance) {
        Beep();
        ui::UserMessage::ShowString(kStrStaffSizeOrDistance);
        return;
    }
    ui::Dialog::OnOK();
}

const char* DNomiSize::GetInstrumentName() {
    const QString text = ItemText(kNameField).left(kNameLength);
    int at = 0;
    for (QChar character : text)
        _name[at++] = ToWindows1252(character);
    _name[at] = '\0';
    return _name;
}

NomiSizeValues DNomiSize::GetValues() {
    return {GetInstrumentName(), _size, _distance, _sameSize, _sameDistance};
}
