/*
 * Lets the user choose a guitar chord diagram and its size. The rows selected in the root, mode
 * and chord lists form the key that ShowChord passes to LookUpChord, which stores the chord's
 * name, fret face and character code; the getters return these stored values. A new root or mode
 * refills the chord list before the lookup, because the chord row has meaning only within the
 * current root and mode. The size is independent of the chord and is read from its list on
 * request.
 */
#include "dialogs/commands/DFrets.h"

#include "dialogs/commands/FontChoiceLists.h"
#include "dialogs/commands/GuitarChordTable.h"
#include "platform/gdi/Windows1252.h"
#include "port/FontList.h"

#include <QWidget>

#include <array>

namespace {

using ui::ControlKind;
using DInDFrets = DFrets;

// The position of a row is the root number given to GuitarChordTable, so the order matters: "D" is
// row 2 and root 2. The labels can change freely, the order cannot.
constexpr std::array<const char*, GuitarChordTable::kRoots> kChordRootRows = {
    "C", "C# ou Db", "D", "D# ou Eb", "E", "F", "F# ou Gb", "G", "G# ou Ab", "A", "A# ou Bb", "B"};
// Here too the row is the table's mode number: 0 for "majeur", 1 for "mineur".
constexpr std::array<const char*, GuitarChordTable::kModes> kChordModeRows = {"majeur", "mineur"};
// The preview's size in dialog units, and the chord list's height.
constexpr int kPreviewWidth = 75;
constexpr int kPreviewHeight = 65;
constexpr int kChordListHeight = 80;

ui::DialogTemplate FretsTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDFrets::kTemplate, .caption = "Accords de guitare", .controls = {
        {.id = DInDFrets::kPreview, .kind = ControlKind::Static, .rect = {0, 0, kPreviewWidth, kPreviewHeight}, .cell = {0, 0, 2, 1}},
        {.kind = ControlKind::Static, .text = "Nom de l'accord:", .cell = {0, 1, 1, 2}},
        {.id = DInDFrets::kName, .kind = ControlKind::Static, .cell = {1, 1, 1, 2}},
        {.kind = ControlKind::Static, .text = "Accord:", .cell = {2, 0}},
        {.kind = ControlKind::Static, .text = "Mode:", .cell = {2, 1}},
        {.kind = ControlKind::Static, .text = "Taille:", .cell = {2, 2}},
        {.id = DInDFrets::kRootList, .kind = ControlKind::ComboBox, .cell = {3, 0}},
        {.id = DInDFrets::kModeList, .kind = ControlKind::ComboBox, .cell = {3, 1}},
        {.id = DInDFrets::kSizeList, .kind = ControlKind::ComboBox, .cell = {3, 2}},
        {.id = DInDFrets::kChordList, .kind = ControlKind::ListBox, .rect = {0, 0, 0, kChordListHeight}, .style = ui::kMultiColumn, .cell = {4, 0, 1, 3}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    return t;
}

} // namespace

DFrets::DFrets(Document*, QWidget* parent) : ui::Dialog(FretsTemplate(), parent) {
    OnNotify(kChordList, ui::Notification::SelectionChanged, [this] { ShowChord(); });
    OnNotify(kRootList, ui::Notification::SelectionChanged, [this] { OnRootOrModeChosen(); });
    OnNotify(kModeList, ui::Notification::SelectionChanged, [this] { OnRootOrModeChosen(); });
}

bool DFrets::OnInitDialog() {
    const ProgramChange quiet(this);
    FontChoiceLists::FillSizes(Item(kSizeList));
    ui::DialogControl roots = Item(kRootList);
    for (const char* row : kChordRootRows)
        roots.AddString(QString::fromUtf8(row));
    ui::DialogControl modes = Item(kModeList);
    for (const char* row : kChordModeRows)
        modes.AddString(QString::fromUtf8(row));
    roots.SetCurSel(0);
    modes.SetCurSel(0);
    Item(kSizeList).SetCurSel(kInitialSizeRow);
    // The arguments match the root and mode rows selected above. The list has to be filled before
    // its first row is selected, and ShowChord comes last because it reads all three selections.
    FillChordList(0, 0);
    Item(kChordList).SetCurSel(0);
    ShowChord();
    return true;
}

int16_t DFrets::GetSize() {
    const int row = Item(kSizeList).CurSel();
    // Without a selected row the opening size is returned, so a negative row never reaches
    // SizeOfRow.
    return FontChoiceLists::SizeOfRow(row < 0 ? kInitialSizeRow : row);
}

void DFrets::LookUpChord(int root, int mode, int variant) {
    const GuitarChordTable::Chord* chord = GuitarChordTable::Find(root, mode, variant);
    // Leaving before the first assignment keeps name, face and code together as those of one
    // chord.
    if (!chord) return;
    _name = chord->name;
    _face = GuitarChordTable::FaceName(chord->face);
    _glyph = chord->code;
}

void DFrets::FillChordList(int root, int mode) {
    const ProgramChange quiet(this);
    ui::DialogControl list = Item(kChordList);
    list.ResetContent();
    for (const GuitarChordTable::Chord& chord : GuitarChordTable::Of(root, mode))
        list.AddString(QString::fromUtf8(chord.label));
}

void DFrets::ShowChord() {
    LookUpChord(Item(kRootList).CurSel(), Item(kModeList).CurSel(), Item(kChordList).CurSel());
    SetItemText(kName, QString::fromUtf8(_name.c_str()));
    // The preview draws with the face that will draw the chord on the page.
    const char* face = FontList::Instance().Lookup(_face.c_str());
    // The stored face is the fret font's own name; Lookup turns it into the face to draw with.
    // _face itself stays unchanged, so GetFontName returns the name from before the substitution.
    _previewFont = QFont(gdi::TextFromWindows1252(face), kPreviewPoints);
    if (QWidget* preview = Item(kPreview).Widget()) preview->setFont(_previewFont);
    // The code becomes a one-character Windows-1252 string, so that codes above 127 are converted
    // by that code page too.
    const char glyph[] = {char(_glyph), '\0'};
    SetItemText(kPreview, gdi::TextFromWindows1252(glyph));
}

void DFrets::OnRootOrModeChosen() {
    FillChordList(Item(kRootList).CurSel(), Item(kModeList).CurSel());
    // The row chosen in the former list says nothing about the new one, so the selection goes back
    // to the first chord.
    Item(kChordList).SetCurSel(0);
    ShowChord();
}
