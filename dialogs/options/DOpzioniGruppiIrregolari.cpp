/*
 * Runs a three-tab dialog for tuplet settings: appearance, bracket end with font, and two offsets.
 * The constructor translates the IrregPref record into the dialog's own codes, adds the pages and
 * gives each an initialiser that shows the loaded state. Clicks on the first two tabs change only
 * members, while the offset fields write to the record through the setters in their table.
 * ChosenFont compares the font lists with what they first showed, to keep stored parts the user
 * left alone.
 */
#include "dialogs/options/DOpzioniGruppiIrregolari.h"

#include "dialogs/commands/FontChoiceLists.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <vector>

namespace {

using ui::ControlKind;
using DInDOpzioniGruppiIrregolari = DOpzioniGruppiIrregolari;

// The record's own values for the bracket end. The dialog works with 19 and 20 instead, so the
// constructor has to translate them.
constexpr uint8_t kRecordHookPlain = 1;
constexpr uint8_t kRecordHookLastNote = 2;
constexpr int32_t kTupletOffsetHighest = 5000;

// clang-format off
const std::array<DInDOpzioniGruppiIrregolari::Appearance, DInDOpzioniGruppiIrregolari::kAppearances> kAppearanceTable = {{
    {1007, "Crochet, nombre dans la ligne: 3", 15, 0, 0},
    {1008, "Crochet, rapport dans la ligne: 3:2", 16, 0, 1},
    {1009, "Crochet, nombre au-dessus: 3", 17, 1, 0},
    {1010, "Crochet, rapport au-dessus: 3:2", 18, 1, 1},
    {1011, "Sans ligne, nombre: 3", 21, 4, 0},
    {1017, "Courbe, nombre dans la ligne: 3", 22, 2, 0},
    {1018, "Courbe, rapport dans la ligne: 3:2", 23, 2, 1},
    {1019, "Courbe, nombre au-dessus: 3", 24, 3, 0},
    {1020, "Courbe, rapport au-dessus: 3:2", 25, 3, 1},
    {1021, "Sans ligne, rapport: 3:2", 26, 4, 1},
}};

// With the setter as a template argument, each instance is a plain function with the same
// signature, which lets one table hold a different setter per row. The record is looked up again
// at each save, and nothing is written if there is none.
template <void (IrregPref::*Set)(int32_t)> void SaveTupletOffset(Document* document, int32_t value) {
    if (auto* record = DocumentPreferencesRel::Get<IrregPref>(document)) (record->*Set)(value);
}

const SavedValue kOffsetRows[DInDOpzioniGruppiIrregolari::kOffsets] = {
    {1013, 1007, 1008, "Décalage vert. de l'indication - - - - - - - - - - - - -", 0, 0, kTupletOffsetHighest, &SaveTupletOffset<&IrregPref::SetVerticalOffset>},
    {1014, 1009, 1010, "Décalage horiz. de l'indication - -", 0, 0, kTupletOffsetHighest, &SaveTupletOffset<&IrregPref::SetHorizontalOffset>},
};
// clang-format on

std::vector<SavedValue> OffsetRows() {
    return {std::begin(kOffsetRows), std::end(kOffsetRows)};
}

ui::DialogTemplate AppearancePage() {
    ui::DialogTemplate t{.id = 286, .child = true, .laidOut = true};
    // The index gives the row by remainder and the column by division: index 7 lands in row 2,
    // column 1. Only the first button has the group style, so both columns together form one
    // choice.
    for (size_t i = 0; i < kAppearanceTable.size(); ++i) {
        const DInDOpzioniGruppiIrregolari::Appearance& appearance = kAppearanceTable[i];
        // Two columns: 1007 .. 1011 at the left, 1017 .. 1021 at the right.
        t.controls.push_back({.id = appearance.button,
                              .kind = ControlKind::RadioButton,
                              .text = appearance.label,
                              .style = i == 0 ? unsigned(ui::kGroup) : 0u,
                              .cell = {int(i % 5), int(i / 5)}});
    }
    return t;
}

ui::DialogTemplate HookAndFontPage() {
    using F = FontChoiceLists;
    // clang-format off
    return {.id = 287, .controls = {
        {.id = DInDOpzioniGruppiIrregolari::kPlainHook, .kind = ControlKind::RadioButton, .text = "crochet normal", .style = ui::kGroup, .cell = {0, 0, 1, 2}},
        {.id = DInDOpzioniGruppiIrregolari::kLastNoteHook, .kind = ControlKind::RadioButton, .text = "crocher sur la dernière note", .cell = {1, 0, 1, 2}},
        {.kind = ControlKind::Static, .text = "Police:", .cell = {2, 0}},
        {.id = F::kFontList, .kind = ControlKind::ComboBox, .style = ui::kSorted, .cell = {2, 1}},
        {.kind = ControlKind::Static, .text = "Style:", .cell = {3, 0}},
        {.id = F::kStyleList, .kind = ControlKind::ComboBox, .cell = {3, 1}},
        {.kind = ControlKind::Static, .text = "Taille:", .cell = {4, 0}},
        {.id = F::kSizeList, .kind = ControlKind::ComboBox, .cell = {4, 1}},
    }, .child = true, .laidOut = true};
    // clang-format on
}

ui::DialogTemplate OffsetPage() {
    ui::DialogTemplate t{.id = 288, .child = true, .laidOut = true};
    SavedValueFields::AddRows(t, OffsetRows());
    return t;
}

} // namespace

const std::array<DInDOpzioniGruppiIrregolari::Appearance, DInDOpzioniGruppiIrregolari::kAppearances>&
DOpzioniGruppiIrregolari::Appearances() {
    return kAppearanceTable;
}

// The offset indexes the table directly, so the rows must keep the order of the Offset enum, and
// kOffsets itself is not a valid argument.
const SavedValue& DOpzioniGruppiIrregolari::OffsetRow(Offset offset) {
    return kOffsetRows[offset];
}

DOpzioniGruppiIrregolari::DOpzioniGruppiIrregolari(Document* document, QWidget* parent)
    : OptionTabsDialog(kTemplate, "Configuration des tuplets", parent) {
    const IrregPref* record = DocumentPreferencesRel::Get<IrregPref>(document);
    if (record) {
        // Both values must match: shape 3 with format 0 gives code 24. Each pair occurs once in
        // the table, so the loop needs no early exit, and an unknown pair leaves kNoChoice.
        for (const Appearance& appearance : kAppearanceTable)
            if (appearance.lineKind == record->GetBracketShape() &&
                appearance.ratio == record->GetNumberFormat())
                _appearance = appearance.code;
        // Record value 1 becomes 19 and 2 becomes 20; any other becomes kNoChoice, which checks
        // neither button.
        _hook = record->GetBracketEnd() == kRecordHookPlain      ? kHookPlain
                : record->GetBracketEnd() == kRecordHookLastNote ? kHookLastNote
                                                                 : kNoChoice;
        _offsets = {record->GetVerticalOffset(), record->GetHorizontalOffset()};
    }
    // The pages reuse control ids: 1007 is a button on "A", the plain hook on "B" and belongs to
    // an offset row on "C". Items and handlers must therefore go through the right page.
    OptionTabPage& appearance = AddPage("A", AppearancePage());
    OptionTabPage& hook = AddPage("B", HookAndFontPage());
    OptionTabPage& offsets = AddPage("C", OffsetPage());

    appearance.SetInitialiser([this, &appearance] {
        for (const Appearance& choice : kAppearanceTable)
            appearance.CheckItem(choice.button, choice.code == _appearance);
    });
    // Each handler looks through all ten buttons for the checked one instead of relying on which
    // was clicked. If none is checked, _appearance keeps its value.
    for (const Appearance& choice : kAppearanceTable)
        appearance.OnNotify(choice.button, ui::Notification::Clicked, [this, &appearance] {
            for (const Appearance& each : kAppearanceTable)
                if (appearance.IsItemChecked(each.button)) _appearance = each.code;
        });

    _font = std::make_unique<FontChoiceGroup>(hook, FontChoiceLists::kFontList, FontChoiceLists::kStyleList,
                                              FontChoiceLists::kSizeList);
    // A record without a font leaves _stored.face empty, which ChosenFont takes as the sign that
    // there is nothing to preserve.
    if (record && record->GetFont()) {
        const ZunaFont* font = record->GetFont();
        _font->SetFont(font);
        _stored = {std::string(font->GetFace()), int16_t(font->GetStyle()), int16_t(font->GetSize())};
    }
    hook.SetInitialiser([this, &hook] {
        _font->Fill();
        // This snapshot has to come after Fill, when the lists show their starting entries. Taken
        // earlier, it would make untouched lists look changed, and ChosenFont would drop the
        // stored values.
        _shown = {_font->FontName(), _font->Style(), _font->Size()};
        hook.CheckItem(kPlainHook, _hook == kHookPlain);
        hook.CheckItem(kLastNoteHook, _hook == kHookLastNote);
    });
    // The page is a reference captured by the lambda, and one test is enough for two buttons: if
    // the plain one is not checked, the last-note hook is meant.
    for (int button : {kPlainHook, kLastNoteHook})
        hook.OnNotify(button, ui::Notification::Clicked,
                      [this, &hook] { _hook = hook.IsItemChecked(kPlainHook) ? kHookPlain : kHookLastNote; });

    // The values and the rows share the order of the Offset enum. _fields is declared after
    // _offsets, so it is destroyed before the array whose address it receives.
    _fields = std::make_unique<SavedValueFields>(offsets, document, OffsetRows(), _offsets.data());
    offsets.SetInitialiser([this] { _fields->Initialise(); });
}

DOpzioniGruppiIrregolari::~DOpzioniGruppiIrregolari() = default;

void DOpzioniGruppiIrregolari::OnOK() {
    // The offsets are saved before the base class handles OK.
    _fields->SaveChanged();
    OptionTabsDialog::OnOK();
}

// Decides face, style and size separately. If the stored size is 13 but the list showed 12, a list
// still at 12 returns 13, and a choice of 14 returns 14. Going to 14 and back to 12 also returns
// 13, since only the values are compared.
DOpzioniGruppiIrregolari::FontChoice DOpzioniGruppiIrregolari::ChosenFont() const {
    const FontChoice now{_font->FontName(), _font->Style(), _font->Size()};
    // Without a stored font every list gives what it shows.
    if (_stored.face.empty()) return now;
    return {now.face == _shown.face ? _stored.face : now.face,
            now.style == _shown.style ? _stored.style : now.style,
            now.size == _shown.size ? _stored.size : now.size};
}
