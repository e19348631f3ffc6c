/*
 * Edits eighteen program preferences on four tab pages, driven by one table that ties each control
 * to its range, getter and setter. The constructor copies the preferences into _values, the pages
 * work on that copy, and OnOK writes it back through the setters. The page widgets are placed in a
 * stack that OnInitDialog makes, so page switching has no effect before then. BoundPreferences
 * applies the same table and the same bounding rule directly to the stored preferences, without a
 * dialog.
 */
#include "dialogs/options/DPreferenze.h"

#include "dialogs/options/DPref_Batt.h"
#include "dialogs/options/DPref_Doc.h"
#include "dialogs/options/DPref_Gen.h"
#include "dialogs/options/DPref_Pent.h"
#include "model/structure/preferences/ProgramSettings.h"

#include <QGridLayout>
#include <QLayout>
#include <QStackedWidget>

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDPreferenze = DPreferenze;

// A page number is at once the index into _pages, the position in the stack and the position of
// the tab, so these four must run from 0 to 3 in the order of the labels below.
constexpr int kGeneral = DPref_Gen::kPage;
constexpr int kDocument = DPref_Doc::kPage;
constexpr int kDPreferenzeStaff = DPref_Pent::kPage;
constexpr int kMeasure = DPref_Batt::kPage;
constexpr const char* kDPreferenzeTabLabels[DInDPreferenze::kPages] = {"Général", "Document", "Portée",
                                                                       "Mesure"};
// The upper bound of the thicknesses, distances and stem length in the table. It fits the int16_t
// that the getters return.
constexpr int kLength = 10000;

// clang-format off
const std::array<DInDPreferenze::Field, DInDPreferenze::kFields> kFieldTable = {{
    {kGeneral, 1028, true, "montrer les marges", 0, 1, &GetPrefShowMargins, &SetPrefShowMargins},
    {kGeneral, 1029, true, "activer la copie de sauvegarde automatique", 0, 1, &GetPrefAutoBackup, &SetPrefAutoBackup},
    {kGeneral, 1030, true, "suivre la musique pendant l'écoute", 0, 1, &GetPrefFollowPlayback, &SetPrefFollowPlayback},
    {kGeneral, 1013, false, "Valeur de zoom par défaut", 20, 400, &GetPrefDefaultZoom, &SetPrefDefaultZoom},
    {kDocument, 1014, false, "Nombre de systèmes par défaut (nouveau document):", 1, 15, &GetPrefSystemsPerPage, &SetPrefSystemsPerPage},
    {kDocument, 1015, false, "Nombre de mesures par système par défaut (nouveau doc.):", 1, 15, &GetPrefMeasuresPerSystem, &SetPrefMeasuresPerSystem},
    {kDocument, 1028, true, "Activer les numéros de mesures par defaut (nouveau doc.)", 0, 1, &GetPrefBarNumbersOn, &SetPrefBarNumbersOn},
    {kDocument, 1029, true, "Appliquer les réglages de marges en cours à toutes les pages", 0, 1, &GetPrefMarginsToAllPages, &SetPrefMarginsToAllPages},
    {kDPreferenzeStaff, 1014, false, "Epaisseur de ligne de portée:", 1, kLength, &GetPrefStaffLineThickness, &SetPrefStaffLineThickness},
    {kDPreferenzeStaff, 1015, false, "Taille de portée par défaut (nouveau document):", 10, 1000, &GetPrefStaffSize, &SetPrefStaffSize},
    {kDPreferenzeStaff, 1016, false, "Distance par défaut entre portée (nouveau document):", 0, kLength, &GetPrefStaffDistance, &SetPrefStaffDistance},
    {kDPreferenzeStaff, 1017, false, "Epaisseur du crochet de connexion inter-portées:", 0, kLength, &GetPrefBracketThickness, &SetPrefBracketThickness},
    {kDPreferenzeStaff, 1018, false, "Espacement entre le crochet et la portée:", 0, kLength, &GetPrefBracketSpacing, &SetPrefBracketSpacing},
    {kDPreferenzeStaff, 1019, false, "Espacement entre l'accolade et la portée:", 0, kLength, &GetPrefBraceSpacing, &SetPrefBraceSpacing},
    {kDPreferenzeStaff, 1020, false, "Espacement des portées d'une portée double:", 0, kLength, &GetPrefDoubleStaffSpacing, &SetPrefDoubleStaffSpacing},
    {kDPreferenzeStaff, 1028, true, "Afficher les noms d'instruments", 0, 1, &GetPrefShowInstrumentNames, &SetPrefShowInstrumentNames},
    {kMeasure, 1013, false, "Espacement entre double-barres de mesure:", 0, kLength, &GetPrefDoubleBarlineSpacing, &SetPrefDoubleBarlineSpacing, true},
    {kMeasure, 1014, false, "Hauteur des hampes par défaut (pour les nouvelles entrées):", 0, kLength, &GetPrefStemLength, &SetPrefStemLength, true},
}};
// clang-format on

ui::DialogTemplate PreferencesTemplate() {
    // clang-format off
    return {.id = DInDPreferenze::kTemplate, .caption = "Préférences", .controls = {
        {.id = DInDPreferenze::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

const std::array<DInDPreferenze::Field, DInDPreferenze::kFields>& DPreferenze::Fields() {
    return kFieldTable;
}

// Finds a field by comparing function addresses, so a caller names a preference by its getter and
// does not depend on its place in the table. A getter that the table does not hold gives 0, the
// same answer as the first field.
int DPreferenze::IndexOf(int16_t (*get)()) {
    for (int index = 0; index < kFields; ++index)
        if (kFieldTable[size_t(index)].get == get) return index;
    return 0;
}

// The rule for negative numbers is tested before the clamp, which would turn them into the lower
// bound. In the range 0 to 10000, -5 becomes 1 for the stem length, which sets negativeIsOne, but
// 0 for the staff distance, which does not; 12000 becomes 10000 for both.
int32_t DPreferenze::Bounded(const Field& field, int32_t value) {
    if (field.negativeIsOne && value < 0) return 1;
    return std::clamp(value, int32_t(field.lower), int32_t(field.upper));
}

// A flag is bounded like a number here, with the range 0 to 1: a stored 2 becomes 1, while the
// dialog's constructor would read that same 2 as 0.
void DPreferenze::BoundPreferences() {
    for (const Field& field : kFieldTable)
        field.set(Bounded(field, field.get()));
}

DPreferenze::DPreferenze(QWidget* parent) : ui::Dialog(PreferencesTemplate(), parent) {
    // The pages receive the dialog while _values still holds zeros, since the copy is filled
    // further down. A page must therefore fetch its values later than in its constructor.
    _pages[kGeneral] = std::make_unique<DPref_Gen>(this);
    _pages[kDocument] = std::make_unique<DPref_Doc>(this);
    _pages[kDPreferenzeStaff] = std::make_unique<DPref_Pent>(this);
    _pages[kMeasure] = std::make_unique<DPref_Batt>(this);
    // The copy of the preferences; a flag reads 1 only when it is 1.
    for (int index = 0; index < kFields; ++index) {
        const Field& field = kFieldTable[size_t(index)];
        const int32_t value = field.get();
        _values[size_t(index)] = field.flag ? (value == 1 ? 1 : 0) : value;
    }
    // The handler goes through ShowPage, which returns at once while there is no stack, so a
    // selection reported while the tabs are still being added changes nothing.
    OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
}

// Each page has two owners, its unique_ptr in _pages and the stack as its Qt parent. Clearing the
// parent leaves the unique_ptr alone, so a page is deleted once, when _pages is destroyed.
DPreferenze::~DPreferenze() {
    // The pages live in the stack, which the dialog owns: they go first.
    for (auto& page : _pages)
        if (page) page->setParent(nullptr);
}

bool DPreferenze::OnInitDialog() {
    ui::DialogControl tabs = Item(kTabs);
    for (const char* label : kDPreferenzeTabLabels)
        tabs.AddTab(QString::fromUtf8(label));
    // The pages are added in index order, which makes the stack's current index equal to the page
    // index that CurrentPage returns and ShowPage takes.
    _stack = new QStackedWidget(this);
    for (auto& page : _pages) {
        page->CreateChild(_stack);
        _stack->addWidget(page.get());
    }
    // The pages stand below the tabs.
    if (auto* body = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout())) body->addWidget(_stack, 1, 0);
    ShowPage(0);
    return true;
}

void DPreferenze::OnOK() {
    // A number still being typed has not been bounded by leaving its field.
    // The copy is bounded too: the facade's getters hand it to the document.
    for (int index = 0; index < kFields; ++index) {
        const Field& field = kFieldTable[size_t(index)];
        // The bounded number is put back into _values first and then passed to the setter, so copy
        // and preference agree: a staff size typed as 5 becomes 10 in both.
        _values[size_t(index)] = Bounded(field, _values[size_t(index)]);
        field.set(_values[size_t(index)]);
    }
    // The base class comes last, so that the preferences are already written when it handles the
    // confirmation.
    ui::Dialog::OnOK();
}

// Before OnInitDialog there is no stack, and the answer is 0, the page on which the dialog opens.
int DPreferenze::CurrentPage() const {
    return _stack ? _stack->currentIndex() : 0;
}

// Serves both a click on a tab and a call from code, so it moves the page and the tab together. An
// index outside 0 to 3 is ignored.
void DPreferenze::ShowPage(int index) {
    if (!_stack || index < 0 || index >= kPages) return;
    _stack->setCurrentIndex(index);
    // The guard lives until the end of the function and so covers the change of the tab below it.
    ui::Dialog::ProgramChange change(this);
    Item(kTabs).SetCurSel(index);
}

// The page is recognised by its address; a dialog that is none of the four pages leaves the
// current page as it is.
void DPreferenze::RevealPage(ui::Dialog* page) {
    for (int index = 0; index < kPages; ++index)
        if (Page(index) == page) ShowPage(index);
}
