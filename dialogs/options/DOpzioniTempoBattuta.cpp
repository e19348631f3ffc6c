/*
 * Edits how time signatures are placed, formatted and offset, on four tab pages. Three of them are
 * rows of push buttons that act as choices: a click stores the value at the button's index and
 * PressChoice redraws the pressed states. The pages "C" and "D" choose the same _format, so a
 * click on one also updates the other. The page between holds the font, the hide box and two
 * offset fields. The pages are built while _font is constructed, before the record is read and the
 * handlers are attached.
 */
#include "dialogs/options/DOpzioniTempoBattuta.h"

#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzioniTempoBattuta = DOpzioniTempoBattuta;

constexpr int kOffsetWidth = 32;
constexpr const char* kInsertedNote = "Ces réglages valent pour les indications de mesure insérées ensuite.";

ui::DialogTemplate TimeOptionsTemplate() {
    // clang-format off
    return {.id = DInDOpzioniTempoBattuta::kTemplate, .caption = "Configuration des indications de mesure", .controls = {
        {.id = DInDOpzioniTempoBattuta::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = kInsertedNote, .cell = {2, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// A page of three choice buttons under a heading.
ui::DialogTemplate ChoicePage(int id, const char* heading, const std::array<const char*, 3>& labels) {
    ui::DialogTemplate t{.id = id, .child = true, .laidOut = true};
    // A heading without characters adds no control, but the buttons start at row 1 either way, so
    // the choice pages share one layout.
    if (*heading) t.controls.push_back({.kind = ControlKind::Static, .text = heading, .cell = {0, 0}});
    // Label i goes to button i, and the click handlers use the same index for the stored value.
    // Labels must therefore stand in the order of the page's value array.
    for (size_t i = 0; i < labels.size(); ++i)
        t.controls.push_back({.id = DInDOpzioniTempoBattuta::kChoiceButtons[i],
                              .kind = ControlKind::Button,
                              .text = labels[i],
                              .cell = {int(i) + 1, 0}});
    return t;
}

ui::DialogTemplate PageBTemplateInDOpzioniTempoBattuta() {
    const QRect width(0, 0, kOffsetWidth, 0);
    ui::DialogTemplate t{.id = 230, .child = true, .laidOut = true};
    t.controls.push_back(
        {.kind = ControlKind::Static, .text = "Style des indications de mesure:", .cell = {0, 0, 1, 4}});
    // The font controls take rows 1 and 2 between the heading and the hide box in row 3; the two
    // offsets follow in rows 4 and 5.
    FontChoiceGroup::AddControls(t, 1, DInDOpzioniTempoBattuta::kFontList,
                                 DInDOpzioniTempoBattuta::kStyleList, DInDOpzioniTempoBattuta::kSizeList);
    // clang-format off
    for (const ui::ControlTemplate& c : std::initializer_list<ui::ControlTemplate>{
        {.id = DInDOpzioniTempoBattuta::kHide, .kind = ControlKind::CheckBox, .text = "cacher l'indication", .cell = {3, 0, 1, 4}},
        {.kind = ControlKind::Static, .text = "décalage vert. du num.   +", .cell = {4, 0}},
        {.id = DInDOpzioniTempoBattuta::kNumeratorField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {4, 1}},
        {.id = DInDOpzioniTempoBattuta::kNumeratorReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {4, 2}},
        {.id = DInDOpzioniTempoBattuta::kNumeratorSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {4, 3}},
        {.kind = ControlKind::Static, .text = "décalage vert. du den.   -", .cell = {5, 0}},
        {.id = DInDOpzioniTempoBattuta::kDenominatorField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {5, 1}},
        {.id = DInDOpzioniTempoBattuta::kDenominatorReset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {5, 2}},
        {.id = DInDOpzioniTempoBattuta::kDenominatorSave, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {5, 3}},
    })
        t.controls.push_back(c);
    // clang-format on
    return t;
}

} // namespace

// The font group needs the page its lists stand on, so BuildPages is called from the initialiser
// of _font. By the time the body runs, Page can find every page.
DOpzioniTempoBattuta::DOpzioniTempoBattuta(Document* document, QWidget* parent)
    : OptionDialog(TimeOptionsTemplate(), parent), _font(BuildPages(), kFontList, kStyleList, kSizeList) {
    if (auto* record = document ? DocumentPreferencesRel::Get<TimeMeasurePref>(document) : nullptr) {
        _placement = record->GetPlacement();
        _format = record->GetStyle();
        // Reduces the stored number to 0 or 1: only 1 hides the signature, so a stored 2 is read
        // as not hidden.
        _hidden = record->GetHide() == 1 ? 1 : 0;
        // Shown as stored, a negative offset with its sign: an offset set
        // elsewhere is kept unless its field is edited.
        _numeratorOffset = record->GetNumeratorOffset();
        _denominatorOffset = record->GetDenominatorOffset();
        _font.SetFont(record->GetFont());
    }
    // Both offsets accept 0 to kMaxOffset and reset to 0.
    AddField(kPageB,
             {kNumeratorField, "décalage vert. du num.", 0, kMaxOffset, 0, kNumeratorReset, kNumeratorSave},
             &_numeratorOffset);
    AddField(
        kPageB,
        {kDenominatorField, "décalage vert. du den.", 0, kMaxOffset, 0, kDenominatorReset, kDenominatorSave},
        &_denominatorOffset);
    // Matters for stored negative offsets: -5 lies outside the range of its field, yet has to
    // survive OK as long as the field is not edited.
    KeepUnchangedFields();
    for (size_t i = 0; i < kChoiceButtons.size(); ++i) {
        // The index is captured by value, since the loop variable is gone when the click arrives.
        // It picks the placement that belongs to the button.
        Page(kPageA)->OnNotify(kChoiceButtons[i], ui::Notification::Clicked, [this, i] {
            _placement = kPlacements[i];
            PressChoice(kPageA, kPlacements, _placement);
        });
        // The two format pages share the format; each shows its own buttons.
        Page(kPageC)->OnNotify(kChoiceButtons[i], ui::Notification::Clicked, [this, i] {
            // Both pages are redrawn after the change. If the new format is not among the values
            // of the other page, that page ends up with no button pressed, so the two never show
            // rival choices.
            _format = kFormatsC[i];
            PressChoice(kPageC, kFormatsC, _format);
            PressChoice(kPageD, kFormatsD, _format);
        });
        // The mirror of the handler above, taking the format from this page's own values.
        Page(kPageD)->OnNotify(kChoiceButtons[i], ui::Notification::Clicked, [this, i] {
            _format = kFormatsD[i];
            PressChoice(kPageC, kFormatsC, _format);
            PressChoice(kPageD, kFormatsD, _format);
        });
    }
    // Follows the box on each click, so _hidden stays 0 or 1.
    Page(kPageB)->OnNotify(kHide, ui::Notification::Clicked,
                           [this] { _hidden = Page(kPageB)->IsItemChecked(kHide) ? 1 : 0; });
}

// The four calls set the page numbers, so their order has to agree with kPageA to kPageD. The
// second page is returned, as it holds the font lists.
OptionPage& DOpzioniTempoBattuta::BuildPages() {
    AddPage("A", ChoicePage(229, "", {"chaque portée", "entre portées", "en haut et en bas des systèmes"}));
    OptionPage* fonts = AddPage("B", PageBTemplateInDOpzioniTempoBattuta());
    AddPage("C", ChoicePage(
                     231, "Format:", {"normal", "entre parenthèses", "autoriser les indications composées"}));
    AddPage("D", ChoicePage(232, "Format:",
                            {"répétition du numérateur sous forme composée",
                             "dénominateur sous forme de valeur de note", "dénominateur caché"}));
    return *fonts;
}

// Push buttons do not release each other, so all three are set on each call: the one whose value
// equals the given one is pressed, the others released. A value that is not in the array releases
// all three.
void DOpzioniTempoBattuta::PressChoice(int page, const std::array<int, 3>& values, int value) {
    for (size_t i = 0; i < values.size(); ++i)
        Page(page)->Item(kChoiceButtons[i]).SetState(values[i] == value);
}

// Carries the values read in the constructor over to the controls. Both format pages are drawn
// from the same _format, and the offsets are left out because AddField has taken them on.
void DOpzioniTempoBattuta::InitControls() {
    PressChoice(kPageA, kPlacements, _placement);
    PressChoice(kPageC, kFormatsC, _format);
    PressChoice(kPageD, kFormatsD, _format);
    _font.Fill();
    Page(kPageB)->CheckItem(kHide, _hidden == 1);
}
