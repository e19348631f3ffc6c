#include "dialogs/commands/DTempoBattuta.h"

#include "dialogs/commands/MeasureDialogPictures.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "platform/ui/ResourceImages.h"

#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace {

using ui::ControlKind;
using RInDTempoBattuta = MeasureRangeFields;
using DInDTempoBattuta = DTempoBattuta;

constexpr int kDTempoBattutaRangeBox = 2001;
constexpr int kMeterBox = 2002;
// Width of an irregular field, dialog units.
constexpr int kDTempoBattutaFieldWidth = 28;
// The picture buttons stand in rows of this many.
constexpr int kButtonsPerRow = 6;
// The typed numerator is read from at most this many characters.
constexpr int kNumeratorLength = 19;

struct MeterButton {
    int16_t numerator;
    int16_t denominator;
    int picture;
};

// The meter and the picture of each button, in the buttons' order.
constexpr MeterButton kMeterTable[DInDTempoBattuta::kMeters] = {
    {4, 4, kPictureCommonTime},
    {2, 2, kPictureCutTime},
    {4, 4, kPictureMeterFirstFigured},
    {3, 4, kPictureMeterFirstFigured + 2},
    {2, 4, kPictureMeterFirstFigured + 4},
    {4, 8, kPictureMeterFirstFigured + 6},
    {3, 8, kPictureMeterFirstFigured + 8},
    {2, 8, kPictureMeterFirstFigured + 10},
    {12, 8, kPictureMeterFirstFigured + 12},
    {9, 8, kPictureMeterFirstFigured + 14},
    {6, 8, kPictureMeterFirstFigured + 16},
};

ui::DialogTemplate TimeSignatureTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDTempoBattuta::kTemplate, .caption = "Indication de mesure", .controls = {
        {.id = kDTempoBattutaRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.id = kMeterBox, .kind = ControlKind::GroupBox, .cell = {1, 0}},
        // The two radio buttons make one group: the first before the picture
        // buttons, the second before the typed meter.
        {.id = DInDTempoBattuta::kRegular, .kind = ControlKind::RadioButton, .style = ui::kGroup, .cell = {0, 0, 2, 1}, .box = kMeterBox},
        {.id = DInDTempoBattuta::kIrregular, .kind = ControlKind::RadioButton, .cell = {2, 0, 2, 1}, .box = kMeterBox},
    }, .laidOut = true};
    // clang-format on
    for (int i = 0; i < DInDTempoBattuta::kMeters; ++i)
        t.controls.push_back({.id = DInDTempoBattuta::kMeterButtons[i],
                              .kind = ControlKind::Button,
                              .cell = {i / kButtonsPerRow, 1 + i % kButtonsPerRow},
                              .box = kMeterBox});
    // clang-format off
    const std::vector<ui::ControlTemplate> irregular = {
        {.id = DInDTempoBattuta::kIrregularNumeratorField, .kind = ControlKind::Edit, .rect = {0, 0, kDTempoBattutaFieldWidth, 0}, .cell = {2, 1}, .box = kMeterBox},
        {.id = DInDTempoBattuta::kIrregularDenominatorField, .kind = ControlKind::Edit, .rect = {0, 0, kDTempoBattutaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 1}, .box = kMeterBox},
        {.kind = ControlKind::Static, .text = "indication irrégulière", .cell = {2, 2, 2, kButtonsPerRow - 1}, .box = kMeterBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    t.controls.insert(t.controls.end(), irregular.begin(), irregular.end());
    RInDTempoBattuta::InsertControls(t, kDTempoBattutaRangeBox);
    return t;
}

// One integer as the platform's "%d" reads it: blanks, a sign, digits. Moves
// past what it read; nothing when no digit follows. Saturates beyond int.
std::optional<long long> ReadTerm(const QString& text, int& at) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    int digits = at;
    if (digits < text.size() && (text[digits] == u'-' || text[digits] == u'+')) ++digits;
    if (digits >= text.size() || !text[digits].isDigit()) return std::nullopt;
    const long long value = ui::DialogControl::LeadingInt(text.mid(at));
    at = digits;
    while (at < text.size() && text[at].isDigit())
        ++at;
    return value;
}

} // namespace

DTempoBattuta::DTempoBattuta(Document* document, QWidget* parent)
    : ui::Dialog(TimeSignatureTemplate(), parent), _range(*this, document) {
    RegisterMeterPictures();
    for (int i = 0; i < kMeters; ++i)
        OnNotify(kMeterButtons[i], ui::Notification::Clicked, [this, i] { PressMeter(i); });
    OnRadioChoice(kRegular, kIrregular,
                  [this](int checked) { _form = checked == kRegular ? kFormRegular : kFormIrregular; });
    for (int field : {kIrregularNumeratorField, kIrregularDenominatorField})
        OnNotify(field, ui::Notification::FocusGained, [this] { ChooseForm(kFormIrregular); });
    OnNotify(kIrregularNumeratorField, ui::Notification::Changed, [this] { OnNumeratorChanged(); });
    OnNotify(kIrregularDenominatorField, ui::Notification::Changed, [this] { OnDenominatorChanged(); });
}

bool DTempoBattuta::OnInitDialog() {
    _range.Initialise();
    for (int i = 0; i < kMeters; ++i)
        Item(kMeterButtons[i])
            .SetImages(ui::ResourceImages::Image(kMeterTable[i].picture),
                       ui::ResourceImages::Image(kMeterTable[i].picture + 1));
    // The irregular fields' texts are written first: writing them reports a
    // change, which would choose the irregular form; the dialog opens regular.
    SetItemText(kIrregularNumeratorField, QStringLiteral("6"));
    SetItemText(kIrregularDenominatorField, QStringLiteral("4"));
    PressMeter(0);
    _irregularNumerator = 6;
    _firstTerm = _secondTerm = 0;
    _irregularDenominator = 4;
    return true;
}

void DTempoBattuta::OnOK() {
    if (_form != kFormRegular &&
        !IsValidMeter(_irregularNumerator, IrregularDenominator(), _firstTerm, _secondTerm)) {
        Beep();
        ui::DialogControl field = Item(kIrregularDenominatorField);
        field.SetFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field.Widget())) edit->selectAll();
        return;
    }
    ui::Dialog::OnOK();
}

void DTempoBattuta::PressMeter(int index) {
    ChooseForm(kFormRegular);
    for (int i = 0; i < kMeters; ++i)
        Item(kMeterButtons[i]).SetState(i == index);
    _kind = int16_t(kFirstKind + index);
    _numerator = kMeterTable[index].numerator;
    _denominator = kMeterTable[index].denominator;
}

void DTempoBattuta::ChooseForm(int16_t form) {
    CheckItem(kRegular, form == kFormRegular);
    CheckItem(kIrregular, form != kFormRegular);
    _form = form;
}

void DTempoBattuta::OnNumeratorChanged() {
    ChooseForm(kFormIrregular);
    const QString text = ItemText(kIrregularNumeratorField).left(kNumeratorLength);
    long long first = 0, second = 0;
    if (text.contains(u'+')) {
        int at = 0;
        const std::optional<long long> a = ReadTerm(text, at);
        std::optional<long long> b;
        if (a && at < text.size() && text[at] == u'+') b = ReadTerm(text, ++at);
        first = a.value_or(0);
        second = b.value_or(0);
    } else {
        first = ui::DialogControl::LeadingInt(text);
    }
    const long long sum = first + second;
    // A numerator out of 1 .. 99, or a negative term, takes the bound it passes, without terms.
    if (sum < 1 || sum > kMaxNumerator || first < 0 || second < 0) {
        _irregularNumerator = int16_t(std::clamp<long long>(sum, 1, kMaxNumerator));
        _firstTerm = _secondTerm = 0;
        Beep();
        SetItemInt(kIrregularNumeratorField, _irregularNumerator);
        return;
    }
    _irregularNumerator = int16_t(sum);
    _firstTerm = text.contains(u'+') ? int16_t(first) : 0;
    _secondTerm = text.contains(u'+') ? int16_t(second) : 0;
}

void DTempoBattuta::OnDenominatorChanged() {
    ChooseForm(kFormIrregular);
    // Below 2 the command takes 2; above the shortest note value the field takes that.
    _irregularDenominator = int16_t(BoundItemInt(kIrregularDenominatorField, INT16_MIN, kMaxDenominator));
}
