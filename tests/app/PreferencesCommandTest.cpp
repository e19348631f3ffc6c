// "Préférences" run from its menu item, its pages driven through the
// controls: the program-wide preferences take the values confirmed, bounded
// by their ranges, and are kept in the registry; the current document takes
// the connection values and the double-staff gap in one undoable step, the
// window the default zoom; Cancel changes nothing.
#include "MarkedPage.h"
#include "StaffDialogShell.h"
#include "app/RegistryPreferences.h"
#include "dialogs/options/DPref_Doc.h"
#include "dialogs/options/DPref_Gen.h"
#include "dialogs/options/DPref_Pent.h"
#include "dialogs/options/Preferenze.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>

#include <string>

namespace {

constexpr int kZoomField = 1013;
constexpr int kSystemsField = 1014;
constexpr int kMeasuresField = 1015;
constexpr int kStaffSizeField = 1015;
constexpr int kBracketThicknessField = 1017;
constexpr int kBracketGapField = 1018;
constexpr int kBraceGapField = 1019;
constexpr int kDoubleStaffGapField = 1020;
constexpr int kShowMargins = 1028;

class PreferencesCommandTest : public StaffDialogShell {
protected:
    void ShowTab(DPreferenze& dialog, int index) {
        static_cast<QTabBar*>(dialog.Item(DPreferenze::kTabs).Widget())->setCurrentIndex(index);
        EXPECT_EQ(dialog.CurrentPage(), index);
    }
    // Types into a field of a page and moves the focus on to the tabs, as the user does.
    static void TypeAndLeave(DPreferenze& dialog, int page, int field, const char* text) {
        DPrefPage* shown = dialog.Page(page);
        dialog.activateWindow();
        shown->Item(field).SetFocus();
        QApplication::processEvents();
        shown->SetItemText(field, text);
        dialog.Item(DPreferenze::kTabs).SetFocus();
        QApplication::processEvents();
    }
    // The gap inside the piano's double staff, system by system.
    std::vector<int32_t> PianoGaps() const {
        std::vector<int32_t> gaps;
        for (System* system : Systems())
            for (MultiStaff* entry : Children<SystemStaffRel>(system))
                if (auto* piano = dynamic_cast<StaffCustom*>(entry)) {
                    StaffBot* upper = piano->FirstSubStaff();
                    StaffBot* lower = StaffCustom::NextSubStaff(upper);
                    gaps.push_back(lower->GetTop() - upper->GetBottom());
                }
        return gaps;
    }
};

TEST_F(PreferencesCommandTest, PagesShowThePreferencesAndRefuseFieldsLeftOutOfRange) {
    SetPrefDefaultZoom(100);
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Préférences");
        const ui::DialogControl tabs = dialog.Item(DPreferenze::kTabs);
        ASSERT_EQ(tabs.Count(), 4);
        EXPECT_EQ(tabs.ItemText(0), "Général");
        EXPECT_EQ(tabs.ItemText(3), "Mesure");
        EXPECT_EQ(dialog.Page(DPref_Gen::kPage)->ItemText(kZoomField), "100");
        EXPECT_TRUE(dialog.Page(DPref_Gen::kPage)->IsItemChecked(kShowMargins));
        const char* names[] = {"PreferencesGeneral", "PreferencesDocument", "PreferencesStaff",
                               "PreferencesMeasure"};
        for (int page = 3; page >= 0; --page) {
            ShowTab(dialog, page);
            KeepPicture(dialog, names[page]);
        }
        // A number out of range is refused when the field is left: a beep,
        // the bounds, the field keeps what was typed.
        const struct {
            int page;
            int field;
            const char* typed;
            const char* bounds; // null: taken
        } cases[] = {{DPref_Gen::kPage, kZoomField, "5", "entre 20 et 400"},
                     {DPref_Gen::kPage, kZoomField, "120", nullptr},
                     {DPref_Doc::kPage, kSystemsField, "0", "entre 1 et 15"},
                     {DPref_Doc::kPage, kSystemsField, "99", "entre 1 et 15"},
                     {DPref_Doc::kPage, kSystemsField, "7", nullptr},
                     {DPref_Pent::kPage, kStaffSizeField, "5", "entre 10 et 1000"}};
        for (const auto& c : cases) {
            ShowTab(dialog, c.page);
            DPrefPage* page = dialog.Page(c.page);
            const int beeps = page->BeepCount();
            messages.clear();
            TypeAndLeave(dialog, c.page, c.field, c.typed);
            EXPECT_EQ(page->ItemText(c.field), c.typed);
            EXPECT_EQ(page->BeepCount() - beeps, c.bounds ? 1 : 0) << c.typed;
            ASSERT_EQ(messages.size(), c.bounds ? 1u : 0u) << c.typed;
            if (c.bounds) {
                EXPECT_NE(messages[0].find(c.bounds), std::string::npos) << messages[0];
            }
        }
        Click(dialog, ui::kIdCancel);
    });
    // Cancel kept nothing.
    EXPECT_EQ(GetPrefDefaultZoom(), 100);
    EXPECT_EQ(GetPrefSystemsPerPage(), 1);
}

TEST_F(PreferencesCommandTest, OkKeepsBoundedValuesInTheRegistryAndTheDoubleStaffGapInOneStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        ShowTab(dialog, DPref_Pent::kPage);
        TypeAndLeave(dialog, DPref_Pent::kPage, kDoubleStaffGapField, "600");
        Click(*dialog.Page(DPref_Gen::kPage), kShowMargins);
        // Still being typed, out of range: OK refuses it and stays.
        dialog.Page(DPref_Doc::kPage)->SetItemText(kMeasuresField, "99");
        Click(dialog, ui::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.CurrentPage(), DPref_Doc::kPage);
        dialog.Page(DPref_Doc::kPage)->SetItemText(kMeasuresField, "15");
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(GetPrefDoubleStaffSpacing(), 600);
    EXPECT_EQ(GetPrefShowMargins(), 0);
    EXPECT_EQ(GetPrefMeasuresPerSystem(), 15);
    EXPECT_EQ(gDoubleStaffSpacing, 600);
    EXPECT_EQ(PianoGaps(), std::vector<int32_t>(Systems().size(), 600));

    // Kept in the registry and read back at the next start.
    ASSERT_TRUE(SavePreferences());
    SetProgramSettingsDefaults();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(GetPrefDoubleStaffSpacing(), 600);
    EXPECT_EQ(GetPrefMeasuresPerSystem(), 15);

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// OK that changes only what the document does not hold (here the default
// zoom) makes no step: Undo still takes back the edit before it.
TEST_F(PreferencesCommandTest, OkThatLeavesTheDocumentAsItIsKeepsTheEditBeforeToUndo) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        dialog.Page(DPref_Pent::kPage)->SetItemText(kDoubleStaffGapField, "600");
        Click(dialog, ui::kIdOk);
    });
    const std::vector<uint8_t> changed = SavedBytes();
    ASSERT_NE(changed, before);
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        dialog.Page(DPref_Gen::kPage)->SetItemText(kZoomField, "150");
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(SavedBytes(), changed);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), changed);
}

// A score keeps the gaps of its double staves through an OK that leaves the
// double-staff gap as it was: a score written with other gaps than the
// preference (here the gaps of before the preference changed, given back by
// Undo) is not squeezed by a change of, say, the default zoom. Every OK
// stores the connection values the dialog shows into the document, so the
// first one here makes the document's copy of them (a new document's bracket
// thickness is not the program's) the dialog's; after that, an OK that
// changes nothing of the document leaves its bytes as they were.
TEST_F(PreferencesCommandTest, OkThatLeavesTheDoubleStaffGapAsItWasKeepsTheScoresGaps) {
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) { Click(dialog, ui::kIdOk); });
    EXPECT_EQ(DocumentPreferencesRel::Get<ConnectionPref>(score)->GetBracketThickness(),
              GetPrefBracketThickness());
    const std::vector<int32_t> own = PianoGaps();
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        TypeAndLeave(dialog, DPref_Pent::kPage, kDoubleStaffGapField, "600");
        Click(dialog, ui::kIdOk);
    });
    ASSERT_NE(PianoGaps(), own);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    ASSERT_EQ(PianoGaps(), own);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        TypeAndLeave(dialog, DPref_Gen::kPage, kZoomField, "150");
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(gDoubleStaffSpacing, 600);
    EXPECT_EQ(PianoGaps(), own);
    EXPECT_TRUE(SavedBytes() == before);
}

TEST_F(PreferencesCommandTest, TheConnectionValuesReachTheDocumentAndTheDrawing) {
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        TypeAndLeave(dialog, DPref_Pent::kPage, kBracketGapField, "150");
        TypeAndLeave(dialog, DPref_Pent::kPage, kBracketThicknessField, "70");
        auto& facade = dynamic_cast<Preferenze&>(dialog);
        EXPECT_EQ(facade.GetBracketGap(), 150);
        EXPECT_EQ(facade.GetBracketThickness(), 70);
        EXPECT_EQ(facade.GetBraceGap(), 100);
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(gBracketSpacing, 150);
    EXPECT_EQ(gBracketThickness, 70);
    auto* connection = DocumentPreferencesRel::Get<ConnectionPref>(score);
    EXPECT_EQ(connection->GetBracketSpacing(), 150);
    EXPECT_EQ(connection->GetBraceSpacing(), 100);
    EXPECT_EQ(connection->GetBracketThickness(), 70);
}

// The same score on two pages.
class PreferencesOverPagesTest : public PreferencesCommandTest {
protected:
    int PageCount() const override { return 2; }
};

// New gaps beside the braces and brackets reach every page within the step:
// going to each page afterwards stores nothing, and Undo and Redo give back
// the bytes around the step.
TEST_F(PreferencesOverPagesTest, GoingToEveryPageAfterNewConnectionGapsChangesNothingOfTheStepsAround) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        TypeAndLeave(dialog, DPref_Pent::kPage, kBraceGapField, "400");
        TypeAndLeave(dialog, DPref_Pent::kPage, kBracketGapField, "400");
        Click(dialog, ui::kIdOk);
    });
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_NE(after, before);
    for (int16_t page = 1; page <= score->GetPageCount(); ++page) {
        view->ShowPage(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SavedBytes() == after) << "page " << page;
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == after);
}

// Enter pressed in a field whose number is still out of range is refused;
// once the numbers are within their bounds the document takes them, the same
// as the preferences and the drawing.
TEST_F(PreferencesCommandTest, ConnectionValuesConfirmedWithEnterReachTheDocumentWithinTheirBounds) {
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        ShowTab(dialog, DPref_Pent::kPage);
        DPrefPage* page = dialog.Page(DPref_Pent::kPage);
        page->SetItemText(kBracketThicknessField, "20000");
        page->Item(kBracketGapField).SetFocus();
        page->SetItemText(kBracketGapField, "99999");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(page->Item(kBracketGapField).Widget(), &press);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("entre 0 et 10000"), std::string::npos) << messages[0];
        page->SetItemText(kBracketThicknessField, "10000");
        page->SetItemText(kBracketGapField, "9999");
        QApplication::sendEvent(page->Item(kBracketGapField).Widget(), &press);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(GetPrefBracketSpacing(), 9999);
    EXPECT_EQ(gBracketSpacing, 9999);
    auto* connection = DocumentPreferencesRel::Get<ConnectionPref>(score);
    EXPECT_EQ(connection->GetBracketSpacing(), 9999);
    EXPECT_EQ(connection->GetBracketThickness(), 10000);
}

TEST_F(PreferencesCommandTest, TheDefaultZoomGivesTheWindowItsZoom) {
    const struct {
        const char* typed;
        int16_t port;
    } cases[] = {{"100", 105}, {"120", 120}, {"50", 42}, {"20", 20}};
    for (const auto& c : cases) {
        RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
            // Confirmed while still typed.
            dialog.Page(DPref_Gen::kPage)->SetItemText(kZoomField, c.typed);
            Click(dialog, ui::kIdOk);
        });
        EXPECT_EQ(view->GetPort()->_zoomRatio, c.port) << c.typed;
    }
}

// The window's scroll bars follow the zoom the preferences give it, as they
// follow the zoom commands: the whole page can be scrolled to.
TEST_F(PreferencesCommandTest, TheDefaultZoomGivesTheScrollBarsTheirRange) {
    view->resize(600, 500);
    view->UpdateNow();
    QCoreApplication::processEvents();
    for (const char* typed : {"200", "50"}) {
        RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
            dialog.Page(DPref_Gen::kPage)->SetItemText(kZoomField, typed);
            Click(dialog, ui::kIdOk);
        });
        const int vertical = view->verticalScrollBar()->maximum();
        const int horizontal = view->horizontalScrollBar()->maximum();
        // The zoom command of the same zoom lays the scroll bars out anew.
        ASSERT_TRUE(RunCommand(std::string(typed) == "200" ? kCmdZoom200 : kCmdZoom50));
        EXPECT_EQ(vertical, view->verticalScrollBar()->maximum()) << typed;
        EXPECT_EQ(horizontal, view->horizontalScrollBar()->maximum()) << typed;
    }
}

// Enter and Escape pressed in a page's field act on the whole dialog.
TEST_F(PreferencesCommandTest, EnterInAPageConfirmsTheDialogAndEscapeCancelsIt) {
    const auto pressInSystemsField = [this](Qt::Key key, const char* text, bool& closed) {
        RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
            ShowTab(dialog, DPref_Doc::kPage);
            DPrefPage* page = dialog.Page(DPref_Doc::kPage);
            page->SetItemText(kSystemsField, text);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(page->Item(kSystemsField).Widget(), &press);
            closed = !dialog.isVisible();
        });
    };
    bool closed = false;
    pressInSystemsField(Qt::Key_Return, "7", closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(GetPrefSystemsPerPage(), 7);
    pressInSystemsField(Qt::Key_Escape, "9", closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(GetPrefSystemsPerPage(), 7);
}

TEST_F(PreferencesCommandTest, CancelChangesNeitherThePreferencesNorTheDocument) {
    const std::vector<uint8_t> before = SavedBytes();
    const std::vector<int16_t> settings(std::begin(gProgramSettings), std::end(gProgramSettings));
    RunWithDialog<DPreferenze>(kCmdPreferences, [&](DPreferenze& dialog) {
        for (int page = 0; page < DPreferenze::kPages; ++page)
            for (const DPreferenze::Field& field : DPreferenze::Fields())
                if (field.page == page && !field.flag) dialog.Page(page)->SetItemText(field.id, "77");
        Click(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(std::vector<int16_t>(std::begin(gProgramSettings), std::end(gProgramSettings)), settings);
    EXPECT_EQ(SavedBytes(), before);
}

} // namespace
