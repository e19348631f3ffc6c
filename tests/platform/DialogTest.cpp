/*
 * Checks how dialogs are built from templates with fixed rectangles, what they report and how wide
 * they become. The fixture gives its tests a fresh dialog and a list of the notifications heard,
 * which they compare with what the program or a simulated user did. Text fields report both kinds
 * of change, while the list, combo and slider must stay silent until the user acts. The remaining
 * dialogs are made by the tests themselves: one is run modally, one is looked up by its registered
 * id, and others are shown to measure them against their titles.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplates.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui;

namespace {
constexpr int kDialogTestField = 1001;
constexpr int kList = 1002;
constexpr int kCombo = 1003;
constexpr int kCheck = 1005;
constexpr int kSlider = 1006;

// The rectangles are in dialog units, not pixels. The id 7100, the caption and the slider are also
// relied on by the test of registered templates, so a change here has to be followed there.
DialogTemplate TestTemplate() {
    return {7100,
            "Essai",
            QSize(200, 160),
            {
                {kDialogTestField, ControlKind::Edit, "", QRect(10, 10, 60, 12), kDigitsOnly},
                {kList, ControlKind::ListBox, "", QRect(10, 30, 80, 60)},
                {kCombo, ControlKind::ComboBox, "", QRect(100, 10, 60, 60)},
                {kCheck, ControlKind::CheckBox, "Case", QRect(100, 30, 60, 12)},
                {kSlider, ControlKind::Slider, "", QRect(100, 50, 80, 15)},
                {kIdOk, ControlKind::DefaultButton, "OK", QRect(40, 130, 50, 14)},
                {kIdCancel, ControlKind::Button, "Annuler", QRect(110, 130, 50, 14)},
            }};
}

struct DialogFixture : ::testing::Test {
    Dialog dialog{TestTemplate()};
    std::vector<std::pair<int, Notification>> heard;

    // The id and the notification are captured by value, since the handler is called long after
    // this function has returned.
    void Listen(int id, Notification notification) {
        dialog.OnNotify(id, notification, [this, id, notification] { heard.push_back({id, notification}); });
    }
};
} // namespace

TEST_F(DialogFixture, ControlsAreFoundById) {
    EXPECT_EQ(dialog.Item(kDialogTestField).Kind(), ControlKind::Edit);
    EXPECT_EQ(dialog.Item(kList).Kind(), ControlKind::ListBox);
    EXPECT_TRUE(dialog.HasItem(kIdOk));
    // Asking for an id the dialog doesn't have is allowed and yields an invalid control, which the
    // caller can test for.
    EXPECT_FALSE(dialog.Item(4242).IsValid());
    // An empty digit field reads as 0.
    EXPECT_EQ(dialog.ItemInt(kDialogTestField), 0);
    dialog.SetItemInt(kDialogTestField, 37);
    EXPECT_EQ(dialog.ItemText(kDialogTestField), QStringLiteral("37"));
    dialog.CheckItem(kCheck, true);
    EXPECT_TRUE(dialog.IsItemChecked(kCheck));
}

TEST_F(DialogFixture, ATextFieldReportsProgramChanges) {
    Listen(kDialogTestField, Notification::Changed);
    dialog.SetItemText(kDialogTestField, QStringLiteral("12"));
    // The whole list is compared, so the change from empty to "12" must be reported once and not
    // once for each character.
    EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kDialogTestField, Notification::Changed}}));
}

TEST_F(DialogFixture, ListComboAndSliderReportOnlyTheUser) {
    Listen(kList, Notification::SelectionChanged);
    Listen(kCombo, Notification::SelectionChanged);
    Listen(kSlider, Notification::Scrolled);
    DialogControl list = dialog.Item(kList);
    for (const char* text : {"Soprano", "Alto", "Ténor"})
        list.AddString(QString::fromUtf8(text));
    list.SetCurSel(1);
    dialog.Item(kCombo).AddString(QStringLiteral("Toutes"));
    dialog.Item(kCombo).AddString(QStringLiteral("Voix 1"));
    dialog.Item(kCombo).SetCurSel(1);
    dialog.Item(kSlider).SetRange(0, 127);
    dialog.Item(kSlider).SetPos(64);
    // Filling the lists, selecting entries and moving the slider have all gone unheard, although
    // each of these controls has a listener by now.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(list.CurSel(), 1);
    EXPECT_EQ(dialog.Item(kSlider).Pos(), 64);

    // A click of the user on the third entry.
    dialog.CreateModeless();
    auto* widget = static_cast<QListWidget*>(list.Widget());
    // visualItemRect answers in the coordinates of the viewport, so the press has to be sent to
    // the viewport and not to the list widget around it. Item 2 differs from the selected entry 1,
    // so the press is a real change of selection; no release is needed.
    const QPoint at = widget->visualItemRect(widget->item(2)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget->viewport(), &press);
    EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kList, Notification::SelectionChanged}}));
    EXPECT_EQ(list.CurSel(), 2);
}

TEST_F(DialogFixture, TheOkButtonEndsTheModalRun) {
    bool initialised = false;
    // The flag belongs to the test and is set from OnInitDialog, which shows that DoModal calls
    // that hook. The text written there must still be readable once the run has ended.
    struct InitDialog : Dialog {
        bool* flag;
        InitDialog(bool* f) : Dialog(TestTemplate()), flag(f) {}
        bool OnInitDialog() override {
            *flag = true;
            SetItemText(kDialogTestField, QStringLiteral("5"));
            return true;
        }
    } modal(&initialised);
    // DoModal blocks until the dialog ends, so the click is queued beforehand and fires from the
    // dialog's own event loop. A click that failed to end the run would leave the test hanging.
    QTimer::singleShot(0, &modal,
                       [&modal] { static_cast<QPushButton*>(modal.Item(kIdOk).Widget())->click(); });
    EXPECT_EQ(modal.DoModal(), kIdOk);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(modal.ItemText(kDialogTestField), QStringLiteral("5"));
}

TEST(DialogTemplatesTest, DialogsAreMadeFromRegisteredTemplates) {
    DialogTemplates::Register(TestTemplate());
    Dialog dialog(7100);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Essai"));
    EXPECT_TRUE(dialog.HasItem(kSlider));
    // An id that was never registered ends the process with a message. EXPECT_DEATH runs the
    // statement in a child process and looks for this text anywhere in its error output.
    EXPECT_DEATH(Dialog(7999), "dialogTemplate, file Dialog");
}

// A dialog is never narrower than its title: the whole title shows in the
// title bar, for a dialog of a fixed size and for one laid out from its
// controls, and again after its title changes. A page inside another window
// keeps its size.
TEST(DialogTitleTest, ADialogIsAtLeastAsWideAsItsTitle) {
    const char* title = "Configuration des indications métronomiques";
    // 60 units are far too few for the title, so the dialog has to grow beyond its template's size
    // to pass.
    const DialogTemplate fixed{
        7110, title, QSize(60, 40), {{kIdOk, ControlKind::DefaultButton, "OK", QRect(5, 20, 40, 14)}}};
    const DialogTemplate laidOut{
        .id = 7111,
        .caption = title,
        .controls = {{.kind = ControlKind::Static, .text = "note:", .cell = {0, 0}},
                     {.id = kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"}},
        .laidOut = true};
    for (const DialogTemplate* t : {&fixed, &laidOut}) {
        Dialog dialog(*t);
        dialog.show();
        QCoreApplication::processEvents();
        const int needed = dialog.TitleWidth(QString::fromUtf8(title));
        EXPECT_GE(dialog.width(), needed) << t->id;
        EXPECT_GT(needed, dialog.fontMetrics().horizontalAdvance(QString::fromUtf8(title)))
            << "room for the buttons";
        const QString longer = QString::fromUtf8(title) + QStringLiteral(" et des indications de mesure");
        // The longer title is measured only after the dialog has been hidden and shown again, so
        // the test doesn't ask for the width to follow while the dialog stays open.
        dialog.setWindowTitle(longer);
        dialog.hide();
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_GE(dialog.width(), dialog.TitleWidth(longer)) << t->id;
    }
    // The page keeps the long title and the narrow size of the fixed dialog; only the child flag
    // differs, so the flag alone accounts for the width staying at 60 units.
    DialogTemplate page = fixed;
    page.child = true;
    Dialog inside(page);
    EXPECT_EQ(inside.width(), inside.MapDialogRect(QRect(0, 0, 60, 40)).width());
}
