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

// The typed numerator: the sum and, when it is a sum, its two terms.
struct NumeratorInDTempoBattuta {
    long long sum;
    long long first;
    long long second;
};

// Digits only, at least one, blanks around.
std::optional<long long> ReadTermInDTempoBattuta(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !trimmed[0].isDigit()) return std::nullopt;
    return ui::NumberField::ReadWhole(trimmed);
}

// One whole number, or two numbers of digits joined by "+" (the second may be
// left out: "3+" is 3); none when the text is anything else.
std::optional<NumeratorInDTempoBattuta> ReadNumeratorInDTempoBattuta(const QString& whole) {
    const QString text = whole.left(kNumeratorLength);
    const qsizetype plus = text.indexOf(u'+');
    if (plus < 0) {
        const std::optional<long long> number = ui::NumberField::ReadWhole(text);
        if (!number) return std::nullopt;
        return NumeratorInDTempoBattuta{*number, 0, 0};
    }
    const std::optional<long long> first = ReadTermInDTempoBattuta(text.left(plus));
    const QString rest = text.mid(plus + 1);
    const std::optional<long long> second =
        rest.trimmed().isEmpty() ? std::optional<long long>(0) : ReadTermInDTempoBattuta(rest);
    if (!first || !second) return std::nullopt;
    return NumeratorInDTempoBattuta{*first + *second, *first, *second};
}

} // namespace

DTempoBattuta::DTempoBattuta(Document* document, QWidget* parent)
    : ui::Dialog(TimeSignatureTemplate(), parent), _range(*this, document, HeldValue::kMeter) {
    RegisterMeterPictures();
    for (int i = 0; i < kMeters; ++i)
        OnNotify(kMeterButtons[i], ui::Notification::Clicked, [this, i] { PressMeter(i); });
    OnRadioChoice(kRegular, kIrregular,
                  [this](int checked) { _form = checked == kRegular ? kFormRegular : kFormIrregular; });
    for (int field : {kIrregularNumeratorField, kIrregularDenominatorField})
        OnNotify(field, ui::Notification::FocusGained, [this] { ChooseForm(kFormIrregular); });
    SetNumberField(kIrregularNumeratorField, 1, kMaxNumerator);
    SetNumberReader(kIrregularNumeratorField, [](const QString& text) -> std::optional<long long> {
        const std::optional<NumeratorInDTempoBattuta> numerator = ReadNumeratorInDTempoBattuta(text);
        if (!numerator) return std::nullopt;
        return numerator->sum;
    });
    SetNumberField(kIrregularDenominatorField, kMinDenominator, kMaxDenominator);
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
    const QString text = ItemText(kIrregularNumeratorField);
    const std::optional<NumeratorInDTempoBattuta> typed = ReadNumeratorInDTempoBattuta(text);
    // An unreadable numerator is left as typed: confirming refuses it.
    if (!typed) return;
    // A number or sum out of 1 .. 99 takes the bound it passes, without terms.
    if (typed->sum < 1 || typed->sum > kMaxNumerator) {
        _irregularNumerator = int16_t(std::clamp<long long>(typed->sum, 1, kMaxNumerator));
        _firstTerm = _secondTerm = 0;
        Beep();
        SetItemInt(kIrregularNumeratorField, _irregularNumerator);
        return;
    }
    _irregularNumerator = int16_t(typed->sum);
    _firstTerm = int16_t(typed->first);
    _secondTerm = int16_t(typed->second);
}

void DTempoBattuta::OnDenominatorChanged() {
    ChooseForm(kFormIrregular);
    // Above the shortest note value the field takes that; below 2 the command takes 2.
    _irregularDenominator =
        int16_t(BoundItemInt(kIrregularDenominatorField, kMinDenominator, kMaxDenominator));
}
