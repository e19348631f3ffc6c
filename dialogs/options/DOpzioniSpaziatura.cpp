/*
 * Edits the instrument-name font and six layout distances on three tab pages. The pages are built
 * first, while the font member is being constructed, then the stored record replaces the default
 * values, and finally each number is tied to its edit field by AddField. The pages reuse the same
 * field and button ids, so a field is identified by page and id together. InitControls fills the
 * font lists.
 */
#include "dialogs/options/DOpzioniSpaziatura.h"

#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzioniSpaziatura = DOpzioniSpaziatura;

constexpr int kDOpzioniSpaziaturaFieldWidth = 32;

// The control ids of one row: the edit field with its reset and save buttons.
struct SpacingRow {
    int field;
    int reset;
    int save;
};

// Indexed by the position of a field on its page, from 0 to 2, and shared by all three pages. The
// ids here must agree with those given to AddField in the constructor.
constexpr SpacingRow kRows[] = {{DInDOpzioniSpaziatura::kFirstField, DInDOpzioniSpaziatura::kFirstReset,
                                 DInDOpzioniSpaziatura::kFirstSave},
                                {DInDOpzioniSpaziatura::kSecondField, DInDOpzioniSpaziatura::kSecondReset,
                                 DInDOpzioniSpaziatura::kSecondSave},
                                {DInDOpzioniSpaziatura::kThirdField, DInDOpzioniSpaziatura::kThirdReset,
                                 DInDOpzioniSpaziatura::kThirdSave}};

// A field with its two buttons on one row of a page.
void AddRow(ui::DialogTemplate& t, int row, const SpacingRow& ids, const char* label) {
    // Columns 0 to 3 hold label, field, reset and save, so the rows of a page line up.
    t.controls.push_back({.kind = ControlKind::Static, .text = label, .cell = {row, 0}});
    t.controls.push_back({.id = ids.field,
                          .kind = ControlKind::Edit,
                          .rect = QRect(0, 0, kDOpzioniSpaziaturaFieldWidth, 0),
                          .style = ui::kDigitsOnly,
                          .cell = {row, 1}});
    t.controls.push_back(
        {.id = ids.reset, .kind = ControlKind::Button, .text = "Rétablir", .cell = {row, 2}});
    t.controls.push_back(
        {.id = ids.save, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {row, 3}});
}

// Holds just the tab control and the two closing buttons; the pages are separate child templates
// added by BuildPages.
ui::DialogTemplate SpacingTemplateInDOpzioniSpaziatura() {
    // clang-format off
    return {.id = DInDOpzioniSpaziatura::kTemplate, .caption = "Configuration des espacements", .controls = {
        {.id = DInDOpzioniSpaziatura::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

ui::DialogTemplate NamesPage() {
    ui::DialogTemplate t{.id = 238, .child = true, .laidOut = true};
    t.controls.push_back(
        {.kind = ControlKind::Static, .text = "Style des noms d'instrument:", .cell = {0, 0, 1, 4}});
    // The font controls start at row 1 under the heading, and the distance follows in row 3, so
    // they have rows 1 and 2 to themselves.
    FontChoiceGroup::AddControls(t, 1, DInDOpzioniSpaziatura::kFontList, DInDOpzioniSpaziatura::kStyleList,
                                 DInDOpzioniSpaziatura::kSizeList);
    AddRow(t, 3, kRows[0], "Position des noms d'instrument -");
    return t;
}

ui::DialogTemplate NotesPage() {
    ui::DialogTemplate t{.id = 239, .child = true, .laidOut = true};
    AddRow(t, 0, kRows[0], "Ind. de mesure - première note -");
    AddRow(t, 1, kRows[1], "Dernière note - barre de mesure");
    return t;
}

ui::DialogTemplate HeaderPage() {
    ui::DialogTemplate t{.id = 240, .child = true, .laidOut = true};
    AddRow(t, 0, kRows[0], "Barre de mesure - clé - - - - - - - -");
    AddRow(t, 1, kRows[1], "Clé - armure - - - - - - - - - - - - - - - -");
    AddRow(t, 2, kRows[2], "Armure - indication de mesure - -");
    return t;
}

} // namespace

// BuildPages runs inside the initialiser of _font because the font group needs its page to exist.
// The base class is already constructed then, but the distances, declared after _font, are not yet
// initialised, so BuildPages must not use them.
DOpzioniSpaziatura::DOpzioniSpaziatura(Document* document, QWidget* parent)
    : OptionDialog(SpacingTemplateInDOpzioniSpaziatura(), parent),
      _font(BuildPages(), kFontList, kStyleList, kSizeList) {
    // The stored values are shown as they are; a field left alone keeps its
    // value, so that OK with nothing touched changes nothing.
    if (auto* record = document ? DocumentPreferencesRel::Get<PagePref>(document) : nullptr) {
        // Reached only with a document that has the record; otherwise the font is not set and the
        // distances keep the defaults of their declarations.
        _font.SetFont(record->GetInstrumentNameFont());
        _nameGap = record->GetInstrumentNameGap();
        _startToNote = record->GetMeterNoteGap();
        _noteToBar = record->GetNoteBarlineGap();
        _barToClef = record->GetBarlineClefGap();
        _clefToKey = record->GetClefKeyGap();
        _keyToTime = record->GetKeyMeterGap();
    }
    KeepUnchangedFields();
    // The braces give id, name, lowest and highest value, default, reset button and save button.
    // The default is the constant that also initialises the member, so _nameGap is 50 in both
    // places.
    AddField(
        kPageNames,
        {kFirstField, "Position des noms d'instrument", 0, kMaxGap, kDefaultNameGap, kFirstReset, kFirstSave},
        &_nameGap);
    AddField(kPageNotes,
             {kFirstField, "Ind. de mesure - première note", 0, kMaxGap, kDefaultStartToNote, kFirstReset,
              kFirstSave},
             &_startToNote);
    // The one field with a tighter upper bound: 500 here against 2000 for the others.
    AddField(kPageNotes,
             {kSecondField, "Dernière note - barre de mesure", 0, kMaxNoteSpace, kDefaultNoteToBar,
              kSecondReset, kSecondSave},
             &_noteToBar);
    // The ids of the first row occur here for the third time; kPageHeader is what tells this field
    // from those on the other pages.
    AddField(kPageHeader,
             {kFirstField, "Barre de mesure - clé", 0, kMaxGap, kDefaultHeaderGap, kFirstReset, kFirstSave},
             &_barToClef);
    AddField(kPageHeader,
             {kSecondField, "Clé - armure", 0, kMaxGap, kDefaultHeaderGap, kSecondReset, kSecondSave},
             &_clefToKey);
    AddField(kPageHeader,
             {kThirdField, "Armure - indication de mesure", 0, kMaxGap, kDefaultHeaderGap, kThirdReset,
              kThirdSave},
             &_keyToTime);
}

// The order of the calls must match kPageNames, kPageNotes and kPageHeader, numbered 0 to 2. The
// first page is returned because it is the one carrying the font lists.
OptionPage& DOpzioniSpaziatura::BuildPages() {
    OptionPage* fonts = AddPage("Nom d'instrument", NamesPage());
    AddPage("Part. 1", NotesPage());
    AddPage("Part. 2", HeaderPage());
    return *fonts;
}

// The distances need no step here, as they were registered with AddField.
void DOpzioniSpaziatura::InitControls() {
    _font.Fill();
}
