/*
 * Lets the user edit eight engraving sizes on three tab pages and pick a note-head shape. The
 * constant table kNoteRows drives it: each row holds the texts, bounds, default and setter of one
 * size, in the order of the Value enum. The constructor copies the two preference records into
 * _values, then hands each page a SavedValueFields working on a consecutive run of that array.
 * Enum, table and page arrays therefore have to change together. OK passes through the fields'
 * SaveChanged before the base class, while the head shape stays in _headShape.
 */
#include "dialogs/options/DOpzioniNote.h"

#include "dialogs/commands/NoteDialogPictures.h"
#include "dialogs/options/NoteOptionPictures.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

#include <vector>

namespace {

using ui::ControlKind;
using DInDOpzioniNote = DOpzioniNote;

// The ranges of the sizes: a head between a quarter and four times the
// ordinary one, stems and beam values never 0, spaces never negative.
constexpr int32_t kHeadSizeLowest = 25;
constexpr int32_t kHeadSizeHighest = 400;
constexpr int32_t kLengthHighest = 10000;
constexpr int32_t kBeamHighest = 1000;
constexpr int32_t kGapHighest = 2000;

// Wraps a member setter in a plain function, so that rows writing to different record classes
// share one signature and one table. When the document has no such record, the value is dropped
// without an error.
template <typename Record, void (Record::*Set)(int32_t)> void SaveInto(Document* document, int32_t value) {
    if (auto* record = DocumentPreferencesRel::Get<Record>(document)) (record->*Set)(value);
}

// clang-format off
const SavedValue kNoteRows[DInDOpzioniNote::kValues] = {
    {1013, 1007, 1008, "Taille des têtes de notes - - - - - ", 100, kHeadSizeLowest, kHeadSizeHighest, &SaveInto<NotePref, &NotePref::SetHeadSize>},
    {1014, 1009, 1010, "Hauteur des hampes - - - - - - - -", 300, 1, kLengthHighest, &SaveInto<NotePref, &NotePref::SetStemHeight>},
    {1013, 1007, 1008, "Epaisseur des barres - - - - - - - - -", 50, 1, kBeamHighest, &SaveInto<StangPref, &StangPref::SetBeamThickness>},
    {1014, 1009, 1010, "Espacement entre les barres - - -", 42, 1, kBeamHighest, &SaveInto<StangPref, &StangPref::SetBeamSpacing>},
    {1015, 1011, 1012, "Distance minimale de la note - - -", 300, 1, kBeamHighest, &SaveInto<StangPref, &StangPref::SetBeamNoteDistance>},
    {1013, 1007, 1008, "Espace entre accident et note -", 110, 0, kGapHighest, &SaveInto<NotePref, &NotePref::SetAccidentalNoteGap>},
    {1014, 1009, 1010, "Espace entre point et note - - - -", 100, 0, kGapHighest, &SaveInto<NotePref, &NotePref::SetDotNoteGap>},
    {1015, 1011, 1012, "Espace entre accidents - - - - - -", 100, 0, kGapHighest, &SaveInto<NotePref, &NotePref::SetAccidentalGap>},
};
// clang-format on

// The first value of each page and the page's value count.
constexpr int kPageFirst[3] = {DInDOpzioniNote::kHeadSize, DInDOpzioniNote::kBeamThickness,
                               DInDOpzioniNote::kAccidentalNoteGap};
// Together with kPageFirst these counts cut the table into runs: rows 0 to 1, 2 to 4 and 5 to 7. A
// new size must be placed inside the run of its page, with the count raised to match.
constexpr int kDOpzioniNotePageCount[3] = {2, 3, 3};
constexpr const char* kPageLabels[3] = {"Notes", "Barres", "Accidents"};
constexpr int kDOpzioniNotePageTemplates[3] = {DInDOpzioniNote::kNotesPage, DInDOpzioniNote::kBeamsPage,
                                               DInDOpzioniNote::kAccidentalsPage};

// Copies a half-open range of the table: page 1 starts at row 2 and ends before row 5, which gives
// the three beam rows.
std::vector<SavedValue> PageRows(int page) {
    return {kNoteRows + kPageFirst[page], kNoteRows + kPageFirst[page] + kDOpzioniNotePageCount[page]};
}

ui::DialogTemplate PageTemplateInDOpzioniNote(int page) {
    ui::DialogTemplate t{.id = kDOpzioniNotePageTemplates[page], .child = true, .laidOut = true};
    int firstRow = 0;
    if (page == 0) {
        t.controls.push_back({.id = DInDOpzioniNote::kShapeBox,
                              .kind = ControlKind::GroupBox,
                              .text = "Forme des têtes de notes",
                              .cell = {0, 0, 1, 4}});
        // The buttons carry no text; the page's initialiser gives them their pictures.
        for (size_t i = 0; i < DInDOpzioniNote::kShapeButtons.size(); ++i)
            t.controls.push_back({.id = DInDOpzioniNote::kShapeButtons[i],
                                  .kind = ControlKind::Button,
                                  .cell = {0, int(i)},
                                  .box = DInDOpzioniNote::kShapeBox});
        // Grid row 0 is taken by the shape box on this page, so the sizes start one row lower than
        // on the others.
        firstRow = 1;
    }
    SavedValueFields::AddRows(t, PageRows(page), firstRow);
    return t;
}

} // namespace

const SavedValue& DOpzioniNote::Row(Value value) {
    // The index is not checked, so kValues itself, one past the last row, must not be passed.
    return kNoteRows[value];
}

int DOpzioniNote::PageOf(Value value) {
    // Two comparisons are enough because the enum lists the values page by page: kStemHeight (1)
    // lies below kBeamThickness (2) and gives 0, kDotNoteGap (6) gives 2.
    return value < kBeamThickness ? 0 : value < kAccidentalNoteGap ? 1 : 2;
}

DOpzioniNote::DOpzioniNote(Document* document, QWidget* parent)
    : OptionTabsDialog(kTemplate, "Configuration Notes-Barres-Accidents", parent), _document(document) {
    // Comes before the pages are built, as their initialiser fetches the head pictures by number.
    RegisterHeadShapePictures();
    // Without a record the values of this group stay at the 0 they were initialised with.
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) {
        _values[kHeadSize] = notes->GetHeadSize();
        _values[kStemHeight] = notes->GetStemHeight();
        _values[kAccidentalNoteGap] = notes->GetAccidentalNoteGap();
        _values[kDotNoteGap] = notes->GetDotNoteGap();
        _values[kAccidentalGap] = notes->GetAccidentalGap();
    }
    if (const auto* beams = DocumentPreferencesRel::Get<StangPref>(document)) {
        _values[kBeamThickness] = beams->GetBeamThickness();
        _values[kBeamSpacing] = beams->GetBeamSpacing();
        _values[kBeamNoteDistance] = beams->GetBeamNoteDistance();
    }
    for (int page = 0; page < 3; ++page) {
        OptionTabPage& tab = AddPage(kPageLabels[page], PageTemplateInDOpzioniNote(page));
        // The fields get the address of the page's first value and find the others behind it, so a
        // page's values have to be neighbours in _values. Page 2 receives the address of element
        // 5.
        _fields[size_t(page)] = std::make_unique<SavedValueFields>(tab, document, PageRows(page),
                                                                   &_values[size_t(kPageFirst[page])]);
        SavedValueFields* fields = _fields[size_t(page)].get();
        // The initialiser runs after this loop turn, so it captures the raw pointer by value;
        // _fields owns the object and keeps it alive. The tab is captured by reference and must
        // not move.
        tab.SetInitialiser([&tab, fields, page] {
            fields->Initialise();
            if (page != 0) return;
            for (size_t i = 0; i < kShapeButtons.size(); ++i) {
                // Each shape has two pictures, the pressed one kPressedPicture numbers after the
                // normal one. The third button, i = 2, takes kPictureHeadShapeFirst + 2 and that
                // number plus kPressedPicture.
                const int picture = kPictureHeadShapeFirst + int(i);
                tab.Item(kShapeButtons[i])
                    .SetImages(ui::ResourceImages::Image(picture),
                               ui::ResourceImages::Image(picture + kPressedPicture));
                tab.Item(kShapeButtons[i]).SetState(false);
            }
        });
    }
    OptionTabPage& notes = Page(0);
    // Shapes count from 1 because 0 is kNoShape: the first button passes 1, the last one 6.
    for (size_t i = 0; i < kShapeButtons.size(); ++i)
        notes.OnNotify(kShapeButtons[i], ui::Notification::Clicked,
                       [this, i] { ChooseShape(int16_t(i + 1)); });
}

DOpzioniNote::~DOpzioniNote() = default;

void DOpzioniNote::OnOK() {
    // Covers the fields of all three pages, not just those of the page in front.
    for (auto& fields : _fields)
        fields->SaveChanged();
    OptionTabsDialog::OnOK();
}

// Makes the six buttons act as one choice by setting the state of each: the chosen one is pressed,
// the others released. Clicking the chosen button again leaves it pressed, so a choice cannot be
// taken back to kNoShape here.
void DOpzioniNote::ChooseShape(int16_t shape) {
    _headShape = shape;
    OptionTabPage& notes = Page(0);
    for (size_t i = 0; i < kShapeButtons.size(); ++i)
        notes.Item(kShapeButtons[i]).SetState(int(i + 1) == shape);
    // Only the last shape, 6, runs the command, and it does so after _headShape and the buttons
    // are up to date. The test of _customHead matters because calling an empty std::function
    // throws.
    if (shape == int16_t(kShapeButtons.size()) && _customHead) _customHead();
}
