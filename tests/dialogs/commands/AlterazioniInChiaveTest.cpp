// "Armure" as its command reads it: it opens at no sharps or flats with the
// choices the document keeps, its arrows step the key and show its names and
// picture, and its buttons set the choices.
#include "dialogs/commands/AlterazioniInChiave.h"
#include "MeasureDialogFixture.h"
#include "dialogs/commands/MeasureDialogPictures.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/ResourceImages.h"

#include <QLabel>
#include <QToolButton>

namespace {

using AlterazioniInChiaveTest = MeasureDialogFixture;
using DInAlterazioniInChiaveTest = DAlterazioniChiave;

// Compares pixels and not image numbers. The expected resource image goes through QPixmap and
// back, so both sides have been through the same conversion before QImage's equality compares
// them.
bool ShowsPicture(AlterazioniInChiave& dialog, int picture) {
    const QPixmap shown =
        static_cast<QLabel*>(dialog.Item(DInAlterazioniInChiaveTest::kPicture).Widget())->pixmap();
    // Checked first because two null images compare equal: a label without a picture would
    // otherwise match a resource that gives none.
    return !shown.isNull() &&
           shown.toImage() == QPixmap::fromImage(ui::ResourceImages::Image(picture)).toImage();
}

} // namespace

TEST_F(AlterazioniInChiaveTest, OpensAtNoAccidentalsWithTheKeptChoices) {
    // Each case has the codes the record keeps, the three buttons that must be checked, and the
    // codes the getters then give. Direction (1 or 2) and mode (5 or 6) come back as they were
    // kept, but the staves codes differ: a kept 4 reads back as 2 and a kept 3 as 1.
    const struct {
        int16_t transpose, direction, mode, staves;
        int checked[3];
        int16_t getDirection, getMode, getStaves;
    } cases[] = {
        {1,
         1,
         5,
         4,
         {DInAlterazioniInChiaveTest::kUp, DInAlterazioniInChiaveTest::kMajor,
          DInAlterazioniInChiaveTest::kAllStaves},
         1,
         5,
         2},
        {0,
         2,
         6,
         3,
         {DInAlterazioniInChiaveTest::kDown, DInAlterazioniInChiaveTest::kMinor,
          DInAlterazioniInChiaveTest::kSelectedStaves},
         2,
         6,
         1},
        // Codes of no choice show the second button, and the dialog holds its code.
        {7,
         9,
         0,
         0,
         {DInAlterazioniInChiaveTest::kDown, DInAlterazioniInChiaveTest::kMinor,
          DInAlterazioniInChiaveTest::kAllStaves},
         2,
         6,
         2},
    };
    for (const auto& c : cases) {
        // The record must be written before the dialog exists, as the dialog takes its opening
        // choices from it. A fresh dialog for each case keeps one case's state out of the next.
        Record()->SetKeyTranspose(c.transpose);
        Record()->SetKeyDirection(c.direction);
        Record()->SetKeyMode(c.mode);
        Record()->SetKeyStaves(c.staves);
        AlterazioniInChiave dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.windowTitle(), "Armure");
        EXPECT_EQ(dialog.GetKey(), 0);
        EXPECT_EQ(dialog.ItemText(DInAlterazioniInChiaveTest::kNames), "Ut maj./La min.");
        EXPECT_TRUE(ShowsPicture(dialog, kPictureKeyNone));
        // Transposing is a yes or no to the dialog: a kept 7 checks the box just as 1 does, and
        // reads back as 1.
        EXPECT_EQ(dialog.IsItemChecked(DInAlterazioniInChiaveTest::kTranspose), c.transpose != 0);
        EXPECT_EQ(dialog.GetTransposeNotes(), c.transpose != 0 ? 1 : 0);
        for (int id : c.checked)
            EXPECT_TRUE(dialog.IsItemChecked(id)) << id;
        EXPECT_EQ(dialog.GetDirection(), c.getDirection);
        EXPECT_EQ(dialog.GetMode(), c.getMode);
        EXPECT_EQ(dialog.GetStaves(), c.getStaves);
        // Nothing selected and no key change: the whole score, measures 1 to 6.
        EXPECT_EQ(dialog.GetFromMeasure(), 1);
        EXPECT_EQ(dialog.GetToMeasure(), 6);
    }
}

TEST_F(AlterazioniInChiaveTest, TheArrowsStepTheKeyWithItsNamesAndPicture) {
    AlterazioniInChiave dialog(document);
    dialog.CreateModeless();
    auto* arrows =
        static_cast<ui::DialogUpDown*>(dialog.Item(DInAlterazioniInChiaveTest::kKeyArrows).Widget());
    // The down arrow moves towards the flats, which are negative keys, so one click from the
    // opening 0 gives -1, a single flat.
    arrows->DownArrow()->click();
    EXPECT_EQ(dialog.GetKey(), -1);
    EXPECT_EQ(dialog.ItemText(DInAlterazioniInChiaveTest::kNames), "Fa maj./Ré min.");
    EXPECT_TRUE(ShowsPicture(dialog, 370));
    // Ten clicks up from -1 would reach 9 if nothing held the key, so this runs into the upper
    // limit as well as crossing zero.
    for (int i = 0; i < 10; ++i)
        arrows->UpArrow()->click();
    EXPECT_EQ(dialog.GetKey(), 7); // never past seven sharps
    EXPECT_EQ(dialog.ItemText(DInAlterazioniInChiaveTest::kNames), "Ut# maj./La# min.");
    EXPECT_TRUE(ShowsPicture(dialog, 363));
    // KeyNames needs no dialog, so these keys are asked for directly, without stepping the arrows
    // to each. The last one, 8, lies just beyond the range and must have no names.
    const struct {
        int key;
        const char* names;
    } names[] = {{-7, "Utb maj./Lab min."},
                 {-3, "Mib maj./Ut min."},
                 {2, "Ré maj./Si min."},
                 {6, "Fa# maj./Ré# min."},
                 {8, ""}};
    // EXPECT_STREQ compares the characters and not the pointers. It also tells a null pointer from
    // an empty string, so key 8 has to give an empty string.
    for (const auto& n : names)
        EXPECT_STREQ(DInAlterazioniInChiaveTest::KeyNames(n.key), n.names) << n.key;
}

TEST_F(AlterazioniInChiaveTest, ItsButtonsSetTheChoices) {
    AlterazioniInChiave dialog(document);
    dialog.CreateModeless();
    // The second button of each pair is clicked first, then the first of each further down, so
    // both directions of every choice are exercised on the same dialog.
    Click(dialog, DInAlterazioniInChiaveTest::kDown);
    Click(dialog, DInAlterazioniInChiaveTest::kMinor);
    Click(dialog, DInAlterazioniInChiaveTest::kSelectedStaves);
    Click(dialog, DInAlterazioniInChiaveTest::kTranspose); // kept on in a new document: now off
    EXPECT_EQ(dialog.GetDirection(), 2);
    EXPECT_EQ(dialog.GetMode(), 6);
    EXPECT_EQ(dialog.GetStaves(), 1);
    EXPECT_EQ(dialog.GetTransposeNotes(), 0);
    // The two directions exclude each other: checking down must have cleared up.
    EXPECT_FALSE(dialog.IsItemChecked(DInAlterazioniInChiaveTest::kUp));
    Click(dialog, DInAlterazioniInChiaveTest::kUp);
    Click(dialog, DInAlterazioniInChiaveTest::kMajor);
    Click(dialog, DInAlterazioniInChiaveTest::kAllStaves);
    Click(dialog, DInAlterazioniInChiaveTest::kTranspose);
    EXPECT_EQ(dialog.GetDirection(), 1);
    EXPECT_EQ(dialog.GetMode(), 5);
    EXPECT_EQ(dialog.GetStaves(), 2);
    EXPECT_EQ(dialog.GetTransposeNotes(), 1);
}
