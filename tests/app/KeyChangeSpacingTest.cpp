// A key change as "Armure" draws it: the naturals that cancel the old key
// and the accidentals of the new one stand apart, with room between the
// naturals and more room between them and the new key, as
// an engraver sets them. The page is kept as build/artifacts/key-change.png
// for a musician to look at.
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/CompositeSymbol.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DialogUpDown.h"
#include "port/Rect.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// The least room between two naturals, and between the last natural and the
// first sign of the new key, in hundredths of the line space.
constexpr int32_t kLeastGap = 40;
constexpr int32_t kLeastCancellationGap = 60;
constexpr int32_t kHundredths = 100;

class KeyChangeSpacingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("keys.zun"), 1, 1, 3, [](ScoreBuilder& built, GraphicPort* port) {
                for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                    built.Clef(port, built.MeasuresOf(0).front(), staff, ClafKinds::kTreble);
            }));
        view = OpenShownScore(folder.filePath("keys.zun"), QSize(1200, 900));
        ASSERT_NE(view, nullptr);
    }
    // The key (sharps, or flats when negative) set on the measures by "Armure".
    void SetKey(const char* from, const char* to, int key) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<DAlterazioniChiave>(
            [&] { done = RunCommand(kCmdKeySignature); },
            [&](DAlterazioniChiave& dialog) {
                dialog.SetItemText(MeasureRangeFields::kFromField, from);
                dialog.SetItemText(MeasureRangeFields::kToField, to);
                auto* arrows =
                    static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
                for (int i = 0; i < std::abs(key); ++i)
                    (key > 0 ? arrows->UpArrow() : arrows->DownArrow())->click();
                ClickItem(dialog, ui::kIdOk);
            }));
        ASSERT_TRUE(done);
    }
    // The key signature of the measure's first staff.
    ClafSignature* KeyIn(int number, Staff*& staff) {
        Measure* measure = FindMeasureByNumber(view->WindowZuna::GetDocument(), int16_t(number));
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        staff = cell->GetStaff();
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* key = dynamic_cast<ClafSignature*>(symbol)) return key;
        return nullptr;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(KeyChangeSpacingTest, TheNaturalsOfAKeyChangeStandApartAndApartFromTheNewKey) {
    // Three sharps in measure 1, two flats from measure 2: measure 2 cancels
    // the sharps with three naturals, then shows the flats.
    SetKey("1", "1", 3);
    SetKey("2", "3", -2);
    Staff* staff = nullptr;
    ClafSignature* change = KeyIn(2, staff);
    ASSERT_NE(change, nullptr);
    auto* composite = dynamic_cast<CompositeSymbol*>(change->GetGlyph());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->MemberCount(), 5) << composite->GetName();
    const int32_t ls = staff->GetLineSpace();
    std::vector<Rect> signs;
    std::vector<std::string> names;
    {
        BorrowedDeviceContext borrowed(*view);
        for (FontSymbol* member = composite->FirstMember(); member; member = composite->NextMember(member)) {
            Rect bounds;
            member->GetBounds(bounds, view->GetPort(), ls, kHundredths);
            signs.push_back(bounds);
            names.emplace_back(member->GetName());
        }
    }
    for (size_t i = 1; i < signs.size(); ++i) {
        SCOPED_TRACE(names[i - 1] + " then " + names[i]);
        if (names[i - 1] != "bequadro") continue; // the new key's own signs
        const bool newKey = names[i] != "bequadro";
        const int32_t gap = signs[i].left - signs[i - 1].right;
        EXPECT_GE(gap * kHundredths, (newKey ? kLeastCancellationGap : kLeastGap) * ls)
            << "gap " << gap << " at line space " << ls;
    }
    ASSERT_TRUE(RunCommand(kCmdZoom400));
    view->UpdateNow();
    QCoreApplication::processEvents();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/key-change.png"));
}

// With no measures selected and no later key change, "Armure" opens on the
// whole score: G major set as the dialog opens holds to the end, and no later
// measure cancels it with naturals.
TEST_F(KeyChangeSpacingTest, WithoutASelectionTheKeyIsSetUpToTheNextKeyChange) {
    bool done = false;
    EXPECT_TRUE(DriveModalDialog<DAlterazioniChiave>(
        [&] { done = RunCommand(kCmdKeySignature); },
        [&](DAlterazioniChiave& dialog) {
            EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), "1");
            EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "3");
            static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget())
                ->UpArrow()
                ->click();
            ClickItem(dialog, ui::kIdOk);
        }));
    ASSERT_TRUE(done);
    Staff* staff = nullptr;
    ClafSignature* first = KeyIn(1, staff);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKey(), 1);
    for (int number : {2, 3}) {
        const ClafSignature* later = KeyIn(number, staff);
        EXPECT_TRUE(!later || later->GetKey() == 1)
            << "measure " << number << " sets key " << int(later->GetKey());
    }
}
