// The box "décaler à droite le 1er système" of the instrument-name options,
// run as the menu runs it on a score of four pages: with the instrument names
// hidden it moves the staves of the first system of each page the page mode
// chooses right by the room the names and signs need, and unticking it puts
// them back; with the names shown, that room is made whatever the box says.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/options/OpzioniNomiStrumenti.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"

#include <QAbstractButton>
#include <QComboBox>

#include <vector>

namespace {

constexpr int kFirstSystemShiftTestOddPagesRow = 1;
constexpr int kFirstSystemShiftTestAllPagesRow = 0;

// A started shell with examples/duo-four-pages.zun open in a score window.
class FirstSystemShiftTest : public ShellFixture {
protected:
    void Open(bool showNames) {
        SetPrefShowInstrumentNames(showNames ? 1 : 0);
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun"));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }

    // Runs the dialog: the page mode's row, and the box ticked or not, then OK.
    void SetNameOptions(int pageRow, bool shift) {
        using T = DOpzNomiStrumenti;
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<T>(
            [&] { done = RunCommand(kCmdInstrumentNameOptions); },
            [&](T& dialog) {
                auto* pages = static_cast<QComboBox*>(dialog.Item(T::kPageList).Widget());
                pages->setCurrentIndex(pageRow);
                emit pages->activated(pageRow);
                auto* box = static_cast<QAbstractButton*>(dialog.Item(T::kShift).Widget());
                if (box->isChecked() != shift) ClickItem(dialog, T::kShift);
                ClickItem(dialog, ui::kIdOk);
            }));
        ASSERT_TRUE(done);
    }

    // Per page, how far right of its place on the strip the first system's staves start.
    std::vector<int32_t> FirstSystemIndents() {
        std::vector<int32_t> indents;
        for (Page* page : Children<DocumentPageRel>(score)) {
            System* first = Children<PageSystemRel>(page).Next();
            if (!first) continue;
            for (Staff* staff : SystemStaffIterator(first)) {
                indents.push_back(staff->GetLeft() - first->GetLeft());
                break;
            }
        }
        return indents;
    }

    void ExpectSound(const std::vector<uint8_t>& before) {
        ASSERT_NE(view->GetPool(), nullptr);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        const std::vector<uint8_t> bytes = SavedBytes();
        EXPECT_EQ(ReopenedBytes(bytes), bytes);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }

    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

TEST_F(FirstSystemShiftTest, TheBoxShiftsTheChosenPagesFirstSystemsWhenNamesAreHidden) {
    Open(false);
    SetNameOptions(kFirstSystemShiftTestOddPagesRow, false);
    const std::vector<int32_t> flat = FirstSystemIndents();
    ASSERT_EQ(flat.size(), 4u);
    for (int32_t indent : flat)
        EXPECT_EQ(indent, 0);

    const std::vector<uint8_t> before = SavedBytes();
    SetNameOptions(kFirstSystemShiftTestOddPagesRow, true);
    const std::vector<int32_t> shifted = FirstSystemIndents();
    ASSERT_EQ(shifted.size(), 4u);
    EXPECT_GT(shifted[0], 0);
    EXPECT_EQ(shifted[1], 0);
    EXPECT_EQ(shifted[2], shifted[0]);
    EXPECT_EQ(shifted[3], 0);
    ExpectSound(before);
    EXPECT_EQ(FirstSystemIndents(), flat);

    SetNameOptions(kFirstSystemShiftTestAllPagesRow, true);
    for (int32_t indent : FirstSystemIndents())
        EXPECT_EQ(indent, shifted[0]);
    SetNameOptions(kFirstSystemShiftTestAllPagesRow, false);
    EXPECT_EQ(FirstSystemIndents(), flat);
}

// With the names shown the first systems are indented as before, box or no box.
TEST_F(FirstSystemShiftTest, WithNamesShownTheBoxChangesNoStaff) {
    Open(true);
    SetNameOptions(kFirstSystemShiftTestOddPagesRow, false);
    const std::vector<int32_t> named = FirstSystemIndents();
    ASSERT_EQ(named.size(), 4u);
    EXPECT_GT(named[0], 0);
    EXPECT_EQ(named[1], 0);
    const std::vector<uint8_t> before = SavedBytes();
    SetNameOptions(kFirstSystemShiftTestOddPagesRow, true);
    EXPECT_EQ(FirstSystemIndents(), named);
    ExpectSound(before);
}

} // namespace
