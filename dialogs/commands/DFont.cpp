/*
 * Edits the font substitution table through a pending copy. The constructor takes every pair of
 * FontList into _pairs and its system face into _pending, so one index serves both. _rowPairs
 * translates a row of the sorted, possibly filtered left list into that index. Selecting a
 * document face shows its pending choice on the right, and selecting on the right changes the
 * choice. OnOK writes the choices back to the pairs.
 */
#include "dialogs/commands/DFont.h"

#include "platform/ProgramFaces.h"
#include "platform/gdi/Windows1252.h"
#include "port/FontList.h"
#include "port/FontPair.h"

#include <algorithm>
#include <cstring>

namespace {

using ui::ControlKind;
using DInDFont = DFont;

constexpr int kFontListWidth = 120;
constexpr int kFontListHeight = 120;

ui::DialogTemplate FontTableTemplate() {
    const QRect list(0, 0, kFontListWidth, kFontListHeight);
    // clang-format off
    ui::DialogTemplate t{.id = DInDFont::kTemplate, .caption = "Table des polices", .controls = {
        {.id = DInDFont::kDocumentFonts, .kind = ControlKind::ListBox, .rect = list, .cell = {0, 0}},
        {.id = DInDFont::kSystemFonts, .kind = ControlKind::ListBox, .rect = list, .cell = {0, 1}},
        {.id = DInDFont::kOnlyMissing, .kind = ControlKind::RadioButton, .text = "Montrer seulement les polices non installées sur votre système", .style = ui::kGroup, .cell = {1, 0, 1, 2}},
        {.id = DInDFont::kAll, .kind = ControlKind::RadioButton, .text = "Montrer toutes les polices", .cell = {2, 0, 1, 2}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    return t;
}

QString FaceText(const char* face) {
    return gdi::TextFromWindows1252(face);
}

} // namespace

DFont::DFont(QWidget* parent) : ui::Dialog(FontTableTemplate(), parent) {
    // The dialog keeps pointers to the table's own pairs, so these have to stay in place until it
    // closes.
    for (FontPair* pair = FontList::Instance().First(); pair; pair = pair->next) {
        _pairs.push_back(pair);
        _pending.emplace_back(pair->sysFontName);
    }
    OnNotify(kDocumentFonts, ui::Notification::SelectionChanged, [this] { ShowSystemFont(); });
    OnNotify(kSystemFonts, ui::Notification::SelectionChanged, [this] { ChooseSystemFont(); });
    OnRadioChoice(kOnlyMissing, kAll, [this](int checked) { FillDocumentFonts(checked == kOnlyMissing); });
}

bool DFont::OnInitDialog() {
    const ProgramChange quiet(this);
    ui::DialogControl system = Item(kSystemFonts);
    system.ResetContent();
    // This row has to come first: ShowSystemFont and ChooseSystemFont both take row 0 to mean that
    // no face is named.
    system.AddString(QString::fromUtf8(kSystemFontRow));
    // The faces the program brings are the faces it can draw with.
    for (const QString& family : ProgramFaces::Families())
        system.AddString(family);
    CheckItem(kOnlyMissing, false);
    CheckItem(kAll, true);
    FillDocumentFonts(false);
    // With an empty table there is no row to select, and ShowSystemFont then returns without
    // touching the right list.
    if (!_rowPairs.empty()) Item(kDocumentFonts).SetCurSel(0);
    ShowSystemFont();
    return true;
}

void DFont::OnOK() {
    // Every pair is written, including those hidden by the filter, since _pending covers the whole
    // table and not just the visible rows.
    for (size_t i = 0; i < _pairs.size(); ++i)
        _pairs[i]->SetSystemName(_pending[i].c_str());
    ui::Dialog::OnOK();
}

int DFont::OpenFontTable() {
    DFont dialog;
    return dialog.DoModal();
}

void DFont::FillDocumentFonts(bool onlyMissing) {
    const ProgramChange quiet(this);
    _rowPairs.clear();
    for (size_t i = 0; i < _pairs.size(); ++i)
        // The filter reads the table as it was when the dialog opened.
        if (!onlyMissing || std::strcmp(_pairs[i]->sysFontName, kNoSubstitute) == 0)
            _rowPairs.push_back(int(i));
    // Sorted as a list box sorts, without regard to case.
    std::stable_sort(_rowPairs.begin(), _rowPairs.end(), [this](int a, int b) {
        // Names are decoded before comparing, so accented letters sort as text. Names that differ
        // only in case compare equal, and the stable sort leaves them in table order. With pairs 0
        // "Times" and 1 "Arial", _rowPairs becomes {1, 0}, so row 0 stands for pair 1.
        return FaceText(_pairs[size_t(a)]->docFontName)
                   .compare(FaceText(_pairs[size_t(b)]->docFontName), Qt::CaseInsensitive) < 0;
    });
    ui::DialogControl list = Item(kDocumentFonts);
    list.ResetContent();
    for (int pair : _rowPairs)
        list.AddString(FaceText(_pairs[size_t(pair)]->docFontName));
}

int DFont::SelectedPair() const {
    const int row = const_cast<DFont*>(this)->Item(kDocumentFonts).CurSel();
    // The bounds test also covers a list with no selection, whose row is negative.
    return row >= 0 && size_t(row) < _rowPairs.size() ? _rowPairs[size_t(row)] : -1;
}

void DFont::ShowSystemFont() {
    const int pair = SelectedPair();
    if (pair < 0) return;
    const ProgramChange quiet(this);
    ui::DialogControl system = Item(kSystemFonts);
    const QString choice = FaceText(_pending[size_t(pair)].c_str());
    // The row of exactly that face, else "Police de système" (row 0): "?" and
    // a face no longer installed show as left to the system.
    int row = 0;
    for (int i = 1; i < system.Count(); ++i)
        if (system.ItemText(i) == choice) {
            row = i;
            break;
        }
    // Row 0 may stand for a face that is missing from the list. _pending still holds that name,
    // and OK writes it back unless the user picks a row.
    system.SetCurSel(row);
}

void DFont::ChooseSystemFont() {
    const int pair = SelectedPair();
    const int row = Item(kSystemFonts).CurSel();
    if (pair < 0 || row < 0) return;
    // The reverse of ShowSystemFont: row 0 is stored as "?", and another row as its name in
    // Windows-1252, the encoding in which the pending names are read.
    _pending[size_t(pair)] =
        row == 0 ? kNoSubstitute : gdi::TextToWindows1252(Item(kSystemFonts).ItemText(row));
}
