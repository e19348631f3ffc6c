/*
 * Lets the user pick the passes of a repeat ending and shows the label they make. The ticked boxes
 * live in _passes, from which BuildText composes _text for the label field. A change in the
 * measure fields runs ReadExistingEnding, which rebuilds _passes from the document, while a click
 * on a box updates one entry. Both paths end in ShowLabel, so boxes, array and label agree.
 * OnInitDialog sets up the range first, because reading the ending needs its two numbers.
 */
#include "dialogs/commands/DFinali.h"

#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "platform/AssertFailed.h"
#include "tools/insert/EndInsertion.h"

namespace {

using ui::ControlKind;
using DInDFinali = DFinali;

constexpr int kDFinaliRangeBox = 2001;
constexpr int kPassBox = 2002;
constexpr int kBoxesPerRow = 4;
constexpr const char* kPassNames[DInDFinali::kPasses] = {"1ere", "2ème", "3ème", "4ème",
                                                         "5ème", "6ème", "7ème", "8ème"};

ui::DialogTemplate EndingsTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDFinali::kTemplate, .caption = "Terminaisons", .controls = {
        {.id = kDFinaliRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.id = kPassBox, .kind = ControlKind::GroupBox, .cell = {1, 0}},
    }, .laidOut = true};
    // clang-format on
    for (int i = 0; i < DInDFinali::kPasses; ++i)
        t.controls.push_back({.id = DInDFinali::kPassBoxes[i],
                              .kind = ControlKind::CheckBox,
                              .text = kPassNames[i],
                              .cell = {i / kBoxesPerRow, i % kBoxesPerRow},
                              .box = kPassBox});
    // clang-format off
    const std::vector<ui::ControlTemplate> rest = {
        {.kind = ControlKind::Static, .text = "Texte inséré", .cell = {2, 0}, .box = kPassBox},
        {.id = DInDFinali::kLabelField, .kind = ControlKind::Edit, .style = ui::kReadOnly, .cell = {2, 1, 1, kBoxesPerRow - 1}, .box = kPassBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    // These controls have to be in the template before the loop below, which finds the second
    // label by its box and text.
    MeasureRangeFields::InsertControls(t, kDFinaliRangeBox);
    // The second field's label is "à".
    for (ui::ControlTemplate& control : t.controls)
        if (control.kind == ControlKind::Static && control.box == kDFinaliRangeBox &&
            std::string_view(control.text) == "à la mesure")
            control.text = "à";
    return t;
}

} // namespace

DFinali::DFinali(Document* document, QWidget* parent)
    : ui::Dialog(EndingsTemplate(), parent), _document(document), _range(*this, document) {
    _range.OnChange([this] { ReadExistingEnding(); });
    for (int i = 0; i < kPasses; ++i)
        OnNotify(kPassBoxes[i], ui::Notification::Clicked, [this, i] {
            _passes[i] = IsItemChecked(kPassBoxes[i]);
            ShowLabel();
        });
}

bool DFinali::OnInitDialog() {
    _range.Initialise();
    ReadExistingEnding();
    return true;
}

const char* DFinali::BuildText() {
    // The label is written into the member _text, so the returned pointer lives as long as the
    // dialog and its text changes with the next call.
    EndInsertion::EndingLabel(_passes, _text);
    return _text;
}

void DFinali::ReadExistingEnding() {
    for (int i = 0; i < kPasses; ++i) {
        // Starting from nothing ticked means that a run without an ending of its own shows empty
        // boxes, not those of the run before.
        _passes[i] = false;
        CheckItem(kPassBoxes[i], false);
    }
    Measure* from = FindMeasureByNumber(_document, _range.From());
    Measure* to = FindMeasureByNumber(_document, _range.To());
    // Both numbers have to name measures of the document: the symbols of the first are walked
    // next.
    Check(from && to, "measFrom && measTo", "DFinaliMFC", __LINE__);
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(from)) {
        auto* anchor = dynamic_cast<MarkEndings*>(symbol);
        Endings* ending = anchor ? EndingsMarkEndingsRel::GetEndings(anchor) : nullptr;
        // Both ends have to match. An ending over measures 3 to 4 is passed over when the fields
        // say 3 to 5.
        if (!ending || ending->StartMeasure() != from || ending->EndMeasure() != to) continue;
        for (char c : ending->GetTextView())
            if (c >= '1' && c < '1' + kPasses) {
                // The digits of the text name the passes: "1.3." ticks entries 0 and 2, and the
                // dots fall outside the range tested above, as do '0' and '9'.
                _passes[c - '1'] = true;
                CheckItem(kPassBoxes[c - '1'], true);
            }
    }
    ShowLabel();
}

void DFinali::ShowLabel() {
    SetItemText(kLabelField, QString::fromLatin1(BuildText()));
}
