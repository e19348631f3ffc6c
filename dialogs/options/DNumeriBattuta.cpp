/*
 * Runs the four-tab dialog for measure numbering. The constructor first builds the pages, then
 * copies the MeasurePreferences record into members, and last ties the edits and radio buttons to
 * those members; InitControls ticks the buttons and fills the font group. Control ids repeat
 * between tabs, 1013 being an edit on A, C and D, so lookups and handlers go through the page they
 * belong to. CheckTogether holds the rule that spans two fields: the starting measure must exist
 * under the chosen first number.
 */
#include "dialogs/options/DNumeriBattuta.h"

#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDNumeriBattuta = DNumeriBattuta;

constexpr int kDNumeriBattutaFieldWidth = 32;
constexpr int32_t kMaxFrequency = 999;
constexpr int32_t kMaxFirstNumber = 9999;
// The largest signed 16-bit value. It is only a coarse limit; the one that depends on the document
// is tested in CheckTogether.
constexpr int32_t kMaxStartMeasure = 32767;
// Upper limit of both the distance from the staff and the horizontal position.
constexpr int32_t kMaxPlace = 5000;

ui::DialogTemplate BarNumbersTemplate() {
    // clang-format off
    return {.id = DInDNumeriBattuta::kTemplate, .caption = "Numéros de mesure", .controls = {
        {.id = DInDNumeriBattuta::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// The radio buttons of a choice stand together in a template, which makes them one group.
ui::DialogTemplate PageATemplateInDNumeriBattuta() {
    const QRect width(0, 0, kDNumeriBattutaFieldWidth, 0);
    // clang-format off
    return {.id = 201, .controls = {
        {.id = DInDNumeriBattuta::kEveryN, .kind = ControlKind::RadioButton, .text = "un numéro à chaque", .style = ui::kGroup, .cell = {0, 0}},
        {.id = DInDNumeriBattuta::kEverySystem, .kind = ControlKind::RadioButton, .text = "un numéro à chaque système", .cell = {1, 0, 1, 3}},
        {.id = DInDNumeriBattuta::kHidden, .kind = ControlKind::RadioButton, .text = "cacher les numéros de mesure", .cell = {2, 0, 1, 3}},
        {.id = DInDNumeriBattuta::kFrequencyField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "mesure(s)", .cell = {0, 2}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

// Built in steps, because FontChoiceGroup adds its own controls to the template. The title takes
// row 0 and the frame buttons begin at row 3, which leaves rows 1 and 2 for the font controls.
ui::DialogTemplate PageBTemplateInDNumeriBattuta() {
    // clang-format off
    ui::DialogTemplate t{.id = 202, .controls = {
        {.kind = ControlKind::Static, .text = "Style des numéros de mesure", .cell = {0, 0, 1, 4}},
    }, .child = true, .laidOut = true};
    FontChoiceGroup::AddControls(t, 1, DInDNumeriBattuta::kFontList, DInDNumeriBattuta::kStyleList, DInDNumeriBattuta::kSizeList);
    t.controls.push_back({.id = DInDNumeriBattuta::kBoxed, .kind = ControlKind::RadioButton, .text = "encadrer les numéros", .style = ui::kGroup, .cell = {3, 0, 1, 4}});
    t.controls.push_back({.id = DInDNumeriBattuta::kCircled, .kind = ControlKind::RadioButton, .text = "encercler les numéros", .cell = {4, 0, 1, 4}});
    t.controls.push_back({.id = DInDNumeriBattuta::kNoFrame, .kind = ControlKind::RadioButton, .text = "pas d'encadrement", .cell = {5, 0, 1, 4}});
    // clang-format on
    return t;
}

// kStartField stands beside kFromMeasure in row 1 but is listed after kFromFirst, so that no other
// control comes between the two radio buttons.
ui::DialogTemplate PageCTemplateInDNumeriBattuta() {
    const QRect width(0, 0, kDNumeriBattutaFieldWidth, 0);
    // clang-format off
    return {.id = 203, .controls = {
        {.kind = ControlKind::Static, .text = "Numéroter:", .cell = {0, 0, 1, 2}},
        {.id = DInDNumeriBattuta::kFromMeasure, .kind = ControlKind::RadioButton, .text = "à partir de la mesure", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDNumeriBattuta::kFromFirst, .kind = ControlKind::RadioButton, .text = "à partir de la première mesure", .cell = {2, 0, 1, 2}},
        {.id = DInDNumeriBattuta::kStartField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {1, 1}},
        {.kind = ControlKind::Static, .text = "Mesure 1 = mesure", .cell = {3, 0}},
        {.id = DInDNumeriBattuta::kFirstNumberField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {3, 1}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

// Both values have 0 as their lower limit, which fits edits that take digits and no sign.
ui::DialogTemplate PageDTemplateInDNumeriBattuta() {
    const QRect width(0, 0, kDNumeriBattutaFieldWidth, 0);
    // clang-format off
    return {.id = 204, .controls = {
        {.kind = ControlKind::Static, .text = "Distance de la portée - - - - - - - -", .cell = {0, 0}},
        {.id = DInDNumeriBattuta::kDistanceField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.id = DInDNumeriBattuta::kDistanceReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {0, 2}},
        {.id = DInDNumeriBattuta::kDistanceSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {0, 3}},
        {.kind = ControlKind::Static, .text = "Position horizontale - - - - - - - - - -", .cell = {1, 0}},
        {.id = DInDNumeriBattuta::kOffsetField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {1, 1}},
        {.id = DInDNumeriBattuta::kOffsetReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {1, 2}},
        {.id = DInDNumeriBattuta::kOffsetSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {1, 3}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

} // namespace

// BuildPages runs inside the initializer of _font, because the group needs its page to exist. At
// that point the members declared after _font have no value yet, so BuildPages must not use them.
DNumeriBattuta::DNumeriBattuta(Document* document, QWidget* parent)
    : OptionDialog(BarNumbersTemplate(), parent), _font(BuildPages(), kFontList, kStyleList, kSizeList) {
    _record = document ? DocumentPreferencesRel::Get<MeasurePreferences>(document) : nullptr;
    if (_record) {
        _mode = _record->GetNumberingMode();
        // A stored step of 0 or less becomes 1, the lowest value the field accepts.
        _frequency = std::max<int32_t>(_record->GetNumberingStep(), 1);
        // Clamping to 1..3 makes sure that one frame button matches: a stored 0 shows as no frame
        // and a 7 as a box.
        _frame = std::clamp<int>(_record->GetFrame(), kFrameNone, kFrameBox);
        // As stored: a choice neither button shows ticks neither and is kept.
        _startChoice = _record->GetStartChoice();
        _startMeasure = _record->GetFirstNumbered();
        _firstNumber = _record->GetFirstMeasureNumber();
        _distance = _record->GetNumberDistance();
        _offset = _record->GetNumberXOffset();
        _font.SetFont(_record->GetFont());
        // Needs _firstNumber from above. If the first measure bears 5 and the last 36, the count
        // is 36 - 5 + 1 = 32; the floor of 1 keeps the range in CheckTogether from being empty.
        _measureCount = std::max<int32_t>(LastMeasureNumber(document) - _firstNumber + 1, 1);
    }
    // The two numbers after each label are the lowest and highest value and the next is the
    // default; the pointer names the member that holds the value.
    AddField(kPageA, {kFrequencyField, "un numéro à chaque", 1, kMaxFrequency, 1}, &_frequency);
    AddField(kPageC, {kStartField, "à partir de la mesure", 0, kMaxStartMeasure, 2}, &_startMeasure);
    AddField(kPageC, {kFirstNumberField, "Mesure 1 = mesure", 0, kMaxFirstNumber, 1}, &_firstNumber);
    AddField(kPageD,
             {kDistanceField, "Distance de la portée", 0, kMaxPlace, kDefaultDistance, kDistanceReset,
              kDistanceSave},
             &_distance);
    AddField(kPageD,
             {kOffsetField, "Position horizontale", 0, kMaxPlace, kDefaultOffset, kOffsetReset, kOffsetSave},
             &_offset);

    OptionPage& a = *Page(kPageA);
    // The two ids are the ends of a run: 1019 to 1021 takes in kEverySystem as well, so the ids of
    // one choice must stay consecutive.
    a.OnRadioChoice(kEveryN, kHidden, [this](int checked) {
        _mode = checked == kEveryN        ? MeasurePreferences::kNumberEveryN
                : checked == kEverySystem ? MeasurePreferences::kNumberEverySystem
                                          : MeasurePreferences::kNumbersHidden;
    });
    // Sets _mode itself as well as the three buttons, so the choice holds whether or not CheckItem
    // runs the radio handler.
    a.OnNotify(kFrequencyField, ui::Notification::FocusGained, [this, &a] {
        a.CheckItem(kEveryN, true);
        a.CheckItem(kEverySystem, false);
        a.CheckItem(kHidden, false);
        _mode = MeasurePreferences::kNumberEveryN;
    });
    // Ids and stored frames run in opposite order: 1020 gives 3, 1021 gives 2 and 1022 gives 1.
    Page(kPageB)->OnRadioChoice(kBoxed, kNoFrame, [this](int checked) {
        _frame = checked == kBoxed ? kFrameBox : checked == kCircled ? kFrameCircle : kFrameNone;
    });
    Page(kPageC)->OnRadioChoice(kFromMeasure, kFromFirst, [this](int checked) {
        _startChoice = checked == kFromFirst ? kStartFromFirst : kStartFromMeasure;
    });
}

// The order of the calls must match kPageA to kPageD, since Page() is given those indices. Page B
// is returned because it carries the font lists.
OptionPage& DNumeriBattuta::BuildPages() {
    AddPage("A", PageATemplateInDNumeriBattuta());
    OptionPage* fonts = AddPage("B", PageBTemplateInDNumeriBattuta());
    AddPage("C", PageCTemplateInDNumeriBattuta());
    AddPage("D", PageDTemplateInDNumeriBattuta());
    return *fonts;
}

// The number fields do not appear here, having been registered through AddField in the
// constructor.
void DNumeriBattuta::InitControls() {
    OptionPage& a = *Page(kPageA);
    a.CheckItem(kEveryN, _mode == MeasurePreferences::kNumberEveryN);
    a.CheckItem(kEverySystem, _mode == MeasurePreferences::kNumberEverySystem);
    a.CheckItem(kHidden, _mode == MeasurePreferences::kNumbersHidden);
    OptionPage& b = *Page(kPageB);
    _font.Fill();
    b.CheckItem(kBoxed, _frame == kFrameBox);
    b.CheckItem(kCircled, _frame == kFrameCircle);
    b.CheckItem(kNoFrame, _frame == kFrameNone);
    OptionPage& c = *Page(kPageC);
    c.CheckItem(kFromMeasure, _startChoice == kStartFromMeasure);
    c.CheckItem(kFromFirst, _startChoice == kStartFromFirst);
}

// An empty string means that the values agree; otherwise the range message is returned. A start
// choice other than kStartFromMeasure passes without a look at _startMeasure.
QString DNumeriBattuta::CheckTogether() {
    // The measure numbers shows from lie among the document's measures as
    // they are numbered from the new first number.
    if (_startChoice != kStartFromMeasure) return QString();
    // Worked out from the count because the first number may have been edited: 32 measures from 10
    // run to 10 + 32 - 1 = 41, so a start of 2 is refused and 41 is accepted.
    const int32_t last = _firstNumber + _measureCount - 1;
    if (_startMeasure >= _firstNumber && _startMeasure <= last) return QString();
    // The field may lie on a tab that is not showing, so its page is brought up before it gets the
    // focus.
    ShowPage(kPageC);
    Page(kPageC)->Item(kStartField).SetFocus();
    // A temporary field made for its message alone, with the limits just computed in place of the
    // fixed 0 to 32767.
    return OptionField{kStartField, "à partir de la mesure", _firstNumber, last, 0}.RangeMessage();
}
