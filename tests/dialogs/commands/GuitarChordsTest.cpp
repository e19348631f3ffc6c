// The guitar chord table and the dialog "Accords de guitare" as the text
// command reads it: the chord shown last, its fret font, code and size.
#include "dialogs/commands/DFrets.h"
#include "dialogs/commands/GuitarChordTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using TableInGuitarChordsTest = GuitarChordTable;

// Chooses a row of a list or combo as the user does.
void ChooseRow(DFrets& dialog, int id, int row) {
    // Handles combos and lists; a widget of another kind is passed over without an error, and the
    // checks that follow would then see the old choice.
    QWidget* widget = dialog.Item(id).Widget();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Setting the index from code does not emit activated in Qt, which is reserved for the
        // user's choice, so it is emitted by hand. A list needs no such step: setCurrentRow
        // signals the change itself, though not when the row is already current.
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setCurrentRow(row);
    }
}

} // namespace

TEST(GuitarChordTableTest, HoldsFourHundredAndFiftyNineChordsByRootAndMode) {
    EXPECT_EQ(TableInGuitarChordsTest::All().size(), 459u);
    // Indexed by root from C (0) to B (11). The major counts add up to 374 and the minor ones to
    // 85, together the 459 above, so a chord added to the table changes both a count here and the
    // total.
    const int major[TableInGuitarChordsTest::kRoots] = {29, 27, 22, 29, 43, 42, 34, 31, 23, 42, 26, 26};
    const int minor[TableInGuitarChordsTest::kRoots] = {7, 7, 8, 7, 11, 11, 4, 5, 3, 9, 5, 8};
    for (int root = 0; root < TableInGuitarChordsTest::kRoots; ++root) {
        EXPECT_EQ(TableInGuitarChordsTest::Of(root, 0).size(), size_t(major[root])) << root;
        EXPECT_EQ(TableInGuitarChordsTest::Of(root, 1).size(), size_t(minor[root])) << root;
    }
    // A chord is drawn by its font face and character code, so no two entries may share that pair;
    // insert reports false in second for a repeated one.
    std::set<std::pair<int, int>> places;
    for (const TableInGuitarChordsTest::Chord& chord : TableInGuitarChordsTest::All()) {
        EXPECT_TRUE(places.insert({chord.face, chord.code}).second) << chord.label;
        // Codes stay above the blank at 32 and fit in one byte.
        EXPECT_GE(chord.code, 33) << chord.label;
        EXPECT_LE(chord.code, 255) << chord.label;
        EXPECT_LE(std::string(chord.label).size(), 26u) << chord.label;
    }
}

TEST(GuitarChordTableTest, FindsEntriesByRootModeAndVariant) {
    // The label is the text that tells variants apart and the name is what the chord is called:
    // "C7(1)" and "C7(2)" are both named "C7". A label need not be unique either, since E major
    // has "E5au" at variants 2 and 7 with codes 60 and 93, so a chord is identified by root, mode
    // and variant.
    const struct {
        int root, mode, variant;
        const char *label, *name;
        int face, code;
    } cases[] = {
        {0, 0, 0, "C", "C", 1, 67},
        {9, 1, 1, "Am", "Am", 1, 97},
        {0, 0, 1, "C7(1)", "C7", 1, 130},
        {0, 0, 2, "C7(2)", "C7", 2, 204},
        {4, 0, 2, "E5au", "E5au", 1, 60},
        {4, 0, 7, "E5au", "E5au", 1, 93},
        {0, 0, 15, "Cmaj7/9#11", "C7/9#11", 2, 106},
        {10, 0, 0, "A#maj7 -- Bbmaj7", "A#maj7 -- Bbmaj7", 1, 58},
        {6, 0, 13, "F#sus4 -- Gbsus4", "F#sus4 -- Gbsus4", 1, 195},
        {11, 1, 7, "Bm7/6", "Bm7/6", 2, 154},
    };
    for (const auto& c : cases) {
        const TableInGuitarChordsTest::Chord* chord =
            TableInGuitarChordsTest::Find(c.root, c.mode, c.variant);
        // Stops the test here, because the lines below read through the pointer.
        ASSERT_NE(chord, nullptr) << c.label;
        EXPECT_STREQ(chord->label, c.label);
        EXPECT_STREQ(chord->name, c.name) << c.label;
        EXPECT_EQ(chord->face, c.face) << c.label;
        EXPECT_EQ(chord->code, c.code) << c.label;
    }
    // Root 8 in minor has three chords, variants 0 to 2, so 3 is the first one past the end. A
    // negative variant and a root of 12, one past B, also find nothing.
    EXPECT_EQ(TableInGuitarChordsTest::Find(8, 1, 3), nullptr);
    EXPECT_EQ(TableInGuitarChordsTest::Find(0, 0, -1), nullptr);
    EXPECT_EQ(TableInGuitarChordsTest::Find(12, 0, 0), nullptr);
    EXPECT_STREQ(TableInGuitarChordsTest::FaceName(3), "ZunaFrets3");
    // Face numbers start at 1, which leaves 0 free to say that a font is not one of the fret
    // fonts.
    EXPECT_EQ(TableInGuitarChordsTest::FaceNumber("ZunaFrets2"), 2);
    EXPECT_EQ(TableInGuitarChordsTest::FaceNumber("Arial"), 0);
}

TEST(FretsDialogTest, OpensOnCMajorAtThirtySixPoints) {
    DFrets dialog;
    dialog.CreateModeless();
    EXPECT_EQ(dialog.windowTitle(), "Accords de guitare");
    // 67 in face 1 is the table's entry for root 0, mode 0, variant 0.
    EXPECT_EQ(dialog.GetGlyph(), 67);
    EXPECT_EQ(dialog.GetFontName(), "ZunaFrets1");
    EXPECT_EQ(dialog.GetChordName(), "C");
    // Sizes count 21 units to the point: 36 x 21 = 756.
    EXPECT_EQ(dialog.GetSize(), 756);
    EXPECT_EQ(dialog.Item(DFrets::kChordList).Count(), 29);
    EXPECT_EQ(dialog.ItemText(DFrets::kName), "C");
    EXPECT_EQ(dialog.ItemText(DFrets::kPreview), "C");
    EXPECT_EQ(dialog.Item(DFrets::kPreview).Widget()->font().pointSize(), 72);
}

TEST(FretsDialogTest, AChosenChordIsShownAndANewRootShowsItsFirstChord) {
    DFrets dialog;
    dialog.CreateModeless();
    // The row in the list is the variant in the table, so row 2 is "C7(2)", drawn from the second
    // face; the returned name drops the "(2)".
    ChooseRow(dialog, DFrets::kChordList, 2);
    EXPECT_EQ(dialog.GetChordName(), "C7");
    EXPECT_EQ(dialog.GetFontName(), "ZunaFrets2");
    EXPECT_EQ(dialog.GetGlyph(), 204);
    // G# ou Ab, mineur: three chords, the first one shown at once.
    ChooseRow(dialog, DFrets::kRootList, 8);
    ChooseRow(dialog, DFrets::kModeList, 1);
    EXPECT_EQ(dialog.Item(DFrets::kChordList).Count(), 3);
    EXPECT_EQ(dialog.Item(DFrets::kChordList).CurSel(), 0);
    EXPECT_EQ(dialog.GetChordName(), "G#m -- Abm");
    EXPECT_EQ(dialog.GetGlyph(), 116);
    // A key without an entry keeps the chord shown.
    dialog.LookUpChord(8, 1, 5);
    dialog.LookUpChord(8, 1, -1);
    EXPECT_EQ(dialog.GetGlyph(), 116);
    // Row 8 is 72 points: 72 x 21 = 1512.
    ChooseRow(dialog, DFrets::kSizeList, 8);
    EXPECT_EQ(dialog.GetSize(), 1512);
    // The preview has the same font size as at opening with 36 points, so it does not follow the
    // chosen size.
    EXPECT_EQ(dialog.Item(DFrets::kPreview).Widget()->font().pointSize(), 72);
}

// A long chord list stands in several columns side by side, each as high as
// the list, so that every chord of E major is reached without scrolling down.
TEST(FretsDialogTest, ALongChordListStandsInSeveralColumns) {
    DFrets dialog;
    dialog.CreateModeless();
    ChooseRow(dialog, DFrets::kRootList, 4); // E, majeur: 43 chords
    auto* list = qobject_cast<QListWidget*>(dialog.Item(DFrets::kChordList).Widget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 43);
    // Lets waiting resize and layout events run, so that the item positions measured below are the
    // final ones.
    QCoreApplication::processEvents();
    // Items of one column share their left edge, so the number of different edges is the number of
    // columns.
    std::set<int> columns;
    for (int row = 0; row < list->count(); ++row) {
        const QRect place = list->visualItemRect(list->item(row));
        EXPECT_LE(place.bottom(), list->viewport()->height()) << list->item(row)->text().toStdString();
        columns.insert(place.left());
    }
    EXPECT_GT(columns.size(), 1u);
    EXPECT_EQ(list->item(0)->text(), "E6");
}
