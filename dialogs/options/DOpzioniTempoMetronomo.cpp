/*
 * Builds the metronome-mark dialog and binds its controls to members that hold the pending values.
 * The constructor works in a fixed order: pages first, then the record's values, then the fields
 * and click handlers that use those members. InitControls shows the loaded state, and later clicks
 * change members, after which RefreshButtons derives the look of the note and dot buttons from
 * them. Control ids are unique only within a page (1007 is a reset button on page B and a note
 * button on page D), so a control is always reached through its page.
 */
#include "dialogs/options/DOpzioniTempoMetronomo.h"

#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzioniTempoMetronomo = DOpzioniTempoMetronomo;

constexpr int kDOpzioniTempoMetronomoFieldWidth = 32;
// The two frames of page D. A control placed inside one names it in its box member, so these ids
// must differ from the other ids of that page.
constexpr int kDurationBox = 2001;
constexpr int kDOpzioniTempoMetronomoTupletBox = 2002;
constexpr int kDotCount = 4;
// Kept in step with kNoteButtons: entry i labels the button of note value i + 1, so "noire" at
// index 3 is value 4. The template loop runs to the size of kNoteButtons, so a button added there
// needs a label here.
constexpr const char* kNoteLabels[] = {"brève",  "ronde",  "blanche", "noire",
                                       "croche", "double", "triple",  "quadruple"};
constexpr const char* kDotLabels[] = {"1 point", "2 points", "3 points", "4 points"};

ui::DialogTemplate MetronomeOptionsTemplate() {
    // clang-format off
    return {.id = DInDOpzioniTempoMetronomo::kTemplate, .caption = "Configuration des indications métronomiques", .controls = {
        {.id = DInDOpzioniTempoMetronomo::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

ui::DialogTemplate PageATemplateInDOpzioniTempoMetronomo() {
    // clang-format off
    return {.id = 233, .controls = {
        {.kind = ControlKind::Static, .text = "Placer l'indication métronomique:", .cell = {0, 0}},
        {.id = DInDOpzioniTempoMetronomo::kAboveFirst, .kind = ControlKind::RadioButton, .text = "au-dessus de la première portée", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDOpzioniTempoMetronomo::kAboveEach, .kind = ControlKind::RadioButton, .text = "au-dessus de chaque portée", .cell = {2, 0}},
        {.id = DInDOpzioniTempoMetronomo::kHidden, .kind = ControlKind::RadioButton, .text = "cacher l'indication", .cell = {3, 0}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

ui::DialogTemplate PageBTemplateInDOpzioniTempoMetronomo() {
    const QRect width(0, 0, kDOpzioniTempoMetronomoFieldWidth, 0);
    // clang-format off
    return {.id = 234, .controls = {
        {.kind = ControlKind::Static, .text = "Position de l'indication métronomique:", .cell = {0, 0, 1, 4}},
        {.kind = ControlKind::Static, .text = "Distance de la portée - - - - - - -", .cell = {1, 0}},
        {.id = DInDOpzioniTempoMetronomo::kDistanceField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {1, 1}},
        {.id = DInDOpzioniTempoMetronomo::kDistanceReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {1, 2}},
        {.id = DInDOpzioniTempoMetronomo::kDistanceSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {1, 3}},
        {.kind = ControlKind::Static, .text = "Position horizontale - - - - - - - - -", .cell = {2, 0}},
        {.id = DInDOpzioniTempoMetronomo::kHorizontalField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {2, 1}},
        {.id = DInDOpzioniTempoMetronomo::kHorizontalReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {2, 2}},
        {.id = DInDOpzioniTempoMetronomo::kHorizontalSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {2, 3}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

ui::DialogTemplate PageCTemplateInDOpzioniTempoMetronomo() {
    // Built step by step because FontChoiceGroup::AddControls appends its lists to a template that
    // already exists.
    ui::DialogTemplate t{.id = 235, .child = true, .laidOut = true};
    t.controls.push_back(
        {.kind = ControlKind::Static, .text = "Style des indications métronomiques:", .cell = {0, 0, 1, 4}});
    t.controls.push_back({.kind = ControlKind::Static, .text = "note:", .cell = {1, 0}});
    // The note fonts start at row 2 and must end before row 4, where the label of the digits
    // stands; the digit fonts follow from row 5.
    FontChoiceGroup::AddControls(t, 2, DInDOpzioniTempoMetronomo::kNoteFontList,
                                 DInDOpzioniTempoMetronomo::kNoteStyleList,
                                 DInDOpzioniTempoMetronomo::kNoteSizeList);
    t.controls.push_back({.kind = ControlKind::Static, .text = "chiffres:", .cell = {4, 0}});
    FontChoiceGroup::AddControls(t, 5, DInDOpzioniTempoMetronomo::kDigitFontList,
                                 DInDOpzioniTempoMetronomo::kDigitStyleList,
                                 DInDOpzioniTempoMetronomo::kDigitSizeList);
    return t;
}

// Cells of a control inside a box count within that box, which is why the first tuplet field can
// use {0, 0} although the page's title has that cell too.
ui::DialogTemplate PageDTemplateInDOpzioniTempoMetronomo() {
    const QRect width(0, 0, kDOpzioniTempoMetronomoFieldWidth, 0);
    // clang-format off
    ui::DialogTemplate t{.id = 236, .controls = {
        {.kind = ControlKind::Static, .text = "Référence temporelle:", .cell = {0, 0}},
        {.id = DInDOpzioniTempoMetronomo::kFromMeter, .kind = ControlKind::RadioButton, .text = "identique à l'indication de mesure", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDOpzioniTempoMetronomo::kCustom, .kind = ControlKind::RadioButton, .text = "personnalisée", .cell = {2, 0}},
        {.id = kDurationBox, .kind = ControlKind::GroupBox, .text = "Durée", .cell = {3, 0}},
        {.id = kDOpzioniTempoMetronomoTupletBox, .kind = ControlKind::GroupBox, .text = "Tuplet", .cell = {4, 0}},
        {.id = DInDOpzioniTempoMetronomo::kNumeratorField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 0}, .box = kDOpzioniTempoMetronomoTupletBox},
        {.kind = ControlKind::Static, .text = ":", .cell = {0, 1}, .box = kDOpzioniTempoMetronomoTupletBox},
        {.id = DInDOpzioniTempoMetronomo::kDenominatorField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kDOpzioniTempoMetronomoTupletBox},
    }, .child = true, .laidOut = true};
    // clang-format on
    for (size_t i = 0; i < DInDOpzioniTempoMetronomo::kNoteButtons.size(); ++i)
        t.controls.push_back({.id = DInDOpzioniTempoMetronomo::kNoteButtons[i],
                              .kind = ControlKind::Button,
                              .text = kNoteLabels[i],
                              .cell = {0, int(i)},
                              .box = kDurationBox});
    // The dots take the second row of the duration box, under the note values, one column for each
    // button.
    for (size_t i = 0; i < DInDOpzioniTempoMetronomo::kDotButtons.size(); ++i)
        t.controls.push_back({.id = DInDOpzioniTempoMetronomo::kDotButtons[i],
                              .kind = ControlKind::Button,
                              .text = kDotLabels[i],
                              .cell = {1, int(i)},
                              .box = kDurationBox});
    return t;
}

// The dot button of a stored value, a count of 0 to 4 or a button's code 106 to 109.
int16_t DotCodeOf(int16_t stored) {
    // A stored count of 2 and a stored code of 107 both mean two dots and give 106 + 2 - 1 = 107.
    // No dots give 0, which is no button's code, so no dot button shows pressed.
    const int16_t count = TimeMeasurePref::DotCountOf(stored);
    return count > 0 ? int16_t(DInDOpzioniTempoMetronomo::kFirstDotCode + count - 1) : int16_t(0);
}

} // namespace

// BuildPages runs inside the initializer of _noteFont because both font groups need page C to
// exist. Members are initialized in the order of their declaration, and _noteFont is declared
// before _digitFont, so Page(kPageC) is there for the second group. Swapping the two declarations
// would break this.
DOpzioniTempoMetronomo::DOpzioniTempoMetronomo(Document* document, QWidget* parent)
    : OptionDialog(MetronomeOptionsTemplate(), parent),
      _noteFont(BuildPages(), kNoteFontList, kNoteStyleList, kNoteSizeList),
      _digitFont(*Page(kPageC), kDigitFontList, kDigitStyleList, kDigitSizeList) {
    // Without a document or a record the members keep their initial values: above the first staff,
    // 300 for both positions, the time signature as reference and a 1:1 tuplet.
    if (auto* record = document ? DocumentPreferencesRel::Get<TimeMeasurePref>(document) : nullptr) {
        // Every value as stored, inside the fields' bounds or not: what the
        // user does not change, OK writes back as it was.
        _placement = record->GetMetronomePlacement();
        const MetronomePosition position = record->GetMetronomePosition();
        _distance = position.distance;
        _horizontal = position.horizontal;
        _reference = record->GetReference();
        // The note value goes into two members: clicks change _noteValue, while _storedNoteValue
        // keeps what the record held. The dots are held twice as well, but _dotCode is converted
        // to a button's code: a stored count of 2 stays 2 in _storedDots and becomes 107 in
        // _dotCode.
        _noteValue = _storedNoteValue = record->GetReferenceNote();
        _storedDots = record->GetReferenceDots();
        _dotCode = DotCodeOf(_storedDots);
        _tupletNumerator = record->GetTupletNumerator();
        _tupletDenominator = record->GetTupletDenominator();
        _noteFont.SetFont(record->GetNoteFont());
        _digitFont.SetFont(record->GetDigitFont());
    }
    // Each field gets the address of the member it edits, so that member must stay valid as long
    // as the field is in use. The numbers are the bounds 0 and 5000 and the default 300.
    AddField(kPageB,
             {kDistanceField, "Distance de la portée", 0, kMaxPosition, kDefaultPosition, kDistanceReset,
              kDistanceSave},
             &_distance);
    AddField(kPageB,
             {kHorizontalField, "Position horizontale", 0, kMaxPosition, kDefaultPosition, kHorizontalReset,
              kHorizontalSave},
             &_horizontal);
    // The two numbers share the box "Tuplet": a refusal says which one it is.
    AddField(kPageD, {kNumeratorField, "Tuplet, premier nombre", 1, kMaxTuplet, 1}, &_tupletNumerator);
    AddField(kPageD, {kDenominatorField, "Tuplet, second nombre", 1, kMaxTuplet, 1}, &_tupletDenominator);

    // The two ids are the ends of the range 1019 to 1022. Page A has no control 1020, so the last
    // branch stands for kHidden. After loading, _placement changes only here, so a stored
    // placement without a button lasts until the user picks one.
    Page(kPageA)->OnRadioChoice(kAboveFirst, kHidden, [this](int checked) {
        _placement = checked == kAboveFirst  ? kPlacementAboveFirst
                     : checked == kAboveEach ? kPlacementAboveEach
                                             : kPlacementHidden;
    });
    OptionPage& d = *Page(kPageD);
    // Switching the reference leaves _noteValue and _dotCode alone, so going to the time signature
    // and back to the custom choice shows the same buttons pressed.
    d.OnRadioChoice(kFromMeter, kCustom, [this](int checked) {
        _reference = checked == kCustom ? kReferenceCustom : kReferenceFromMeter;
        RefreshButtons();
    });
    for (size_t i = 0; i < kNoteButtons.size(); ++i)
        d.OnNotify(kNoteButtons[i], ui::Notification::Clicked, [this, i] {
            // The button at index 3 stands for value 4. Clicking it while 4 is chosen gives 0,
            // which matches no button; clicking it while another value is chosen replaces that
            // value, so at most one note button is pressed.
            const auto value = int16_t(i + 1);
            _noteValue = _noteValue == value ? 0 : value;
            RefreshButtons();
        });
    for (size_t i = 0; i < kDotButtons.size(); ++i)
        d.OnNotify(kDotButtons[i], ui::Notification::Clicked, [this, i] {
            // The same toggle, but with codes: the second button gives 106 + 1 = 107, and clicking
            // it again gives 0.
            const auto code = int16_t(kFirstDotCode + int(i));
            _dotCode = _dotCode == code ? 0 : code;
            RefreshButtons();
        });
}

// The pages are added in the order of kPageA to kPageD, since Page() is later asked for them by
// those indices. Page C is the one returned because the font group being initialized needs it.
OptionPage& DOpzioniTempoMetronomo::BuildPages() {
    AddPage("A", PageATemplateInDOpzioniTempoMetronomo());
    AddPage("B", PageBTemplateInDOpzioniTempoMetronomo());
    OptionPage* fonts = AddPage("C", PageCTemplateInDOpzioniTempoMetronomo());
    AddPage("D", PageDTemplateInDOpzioniTempoMetronomo());
    return *fonts;
}

void DOpzioniTempoMetronomo::RefreshButtons() {
    OptionPage& d = *Page(kPageD);
    // Tests for "not 38" and not for 39, so another stored reference, say 40, leaves the buttons
    // enabled. InitControls ticks its radio buttons by the same rule, and the two must agree, or
    // the custom choice could be ticked above disabled buttons.
    const bool custom = _reference != kReferenceFromMeter;
    for (size_t i = 0; i < kNoteButtons.size(); ++i) {
        d.Item(kNoteButtons[i]).SetState(_noteValue == int(i) + 1);
        d.EnableItem(kNoteButtons[i], custom);
    }
    for (size_t i = 0; i < kDotButtons.size(); ++i) {
        d.Item(kDotButtons[i]).SetState(_dotCode == kFirstDotCode + int(i));
        d.EnableItem(kDotButtons[i], custom);
    }
}

void DOpzioniTempoMetronomo::InitControls() {
    OptionPage& a = *Page(kPageA);
    a.CheckItem(kAboveFirst, _placement == kPlacementAboveFirst);
    a.CheckItem(kAboveEach, _placement == kPlacementAboveEach);
    a.CheckItem(kHidden, _placement == kPlacementHidden);
    _noteFont.Fill();
    _digitFont.Fill();
    OptionPage& d = *Page(kPageD);
    d.CheckItem(kFromMeter, _reference == kReferenceFromMeter);
    d.CheckItem(kCustom, _reference != kReferenceFromMeter);
    // Without this first call the note and dot buttons would not show the loaded choice until the
    // user clicked something.
    RefreshButtons();
}
