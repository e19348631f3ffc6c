// Laid-out templates: controls placed by cells in the grids of their group
// boxes, OK and Cancel in a row below; the arrows of a spin with a buddy
// field; the bound check of a numeric field; picture buttons.
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUpDown.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <climits>

#include <gtest/gtest.h>

using namespace ui;

namespace {

constexpr int kBox = 3001;
constexpr int kDialogLayoutTestField = 1013;
constexpr int kSpin = 1024;
constexpr int kArrowsAlone = 1026;
constexpr int kFirstRadio = 1019;
constexpr int kSecondRadio = 1020;
constexpr int kPictureButton = 1007;
constexpr int kFieldWidth = 30;

// A control that names a box takes a cell in that box's grid, and one that names none takes a cell
// in the dialog's own grid. So {0, 0} occurs twice without a clash: the box stands there in the
// dialog, the text "De la mesure" inside the box. The second radio's {1, 1, 1, 2} means row 1,
// column 1, one row high and two columns wide. OK and Cancel are given no cell, and OK comes first
// in the list.
DialogTemplate LaidOutTemplate() {
    // clang-format off
    return {.id = 7200, .caption = "Disposé", .controls = {
        {.id = kBox, .kind = ControlKind::GroupBox, .text = "Cadre", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "De la mesure", .cell = {0, 0}, .box = kBox},
        {.id = kDialogLayoutTestField, .kind = ControlKind::Edit, .rect = {0, 0, kFieldWidth, 0}, .style = kDigitsOnly, .cell = {0, 1}, .box = kBox},
        {.id = kSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kBox},
        {.id = kFirstRadio, .kind = ControlKind::RadioButton, .text = "gauche", .style = kGroup, .cell = {1, 0}, .box = kBox},
        {.id = kSecondRadio, .kind = ControlKind::RadioButton, .text = "droite", .cell = {1, 1, 1, 2}, .box = kBox},
        {.id = kArrowsAlone, .kind = ControlKind::Spin, .cell = {1, 0}},
        {.id = kPictureButton, .kind = ControlKind::Button, .cell = {2, 0}},
        {.id = kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

struct DialogLayoutTest : ::testing::Test {
    Dialog dialog{LaidOutTemplate()};

    void SetUp() override {
        // The controls are read right after this, with no event loop running, so the layout is
        // activated by hand. Otherwise Qt could put off the work until a later event and the
        // positions read would not be settled.
        dialog.CreateModeless();
        dialog.layout()->activate();
    }
    // A widget's own position is relative to its parent, which for a control of a box is not the
    // dialog. Mapping its origin to the dialog gives one set of coordinates in which controls of
    // different parents can be compared. The id must be one of the template's, as the widget is
    // used without a check.
    QRect Geometry(int id) {
        QWidget* widget = dialog.Item(id).Widget();
        return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
    }
};

} // namespace

TEST_F(DialogLayoutTest, ControlsStandInTheCellsOfTheirBoxes) {
    auto* box = static_cast<QGroupBox*>(dialog.Item(kBox).Widget());
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    ASSERT_NE(grid, nullptr);
    const struct {
        int id, row, column, columnSpan;
    } cells[] = {
        {kDialogLayoutTestField, 0, 1, 1}, {kSpin, 0, 2, 1}, {kFirstRadio, 1, 0, 1}, {kSecondRadio, 1, 1, 2}};
    for (const auto& c : cells) {
        // QLayout::indexOf gives -1 for a widget the grid doesn't hold directly, so this also
        // proves that the control went into the box's grid and not the dialog's. A miss ends the
        // whole test, because getItemPosition has nothing to report for such an index.
        const int index = grid->indexOf(dialog.Item(c.id).Widget());
        ASSERT_GE(index, 0) << c.id;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row) << c.id;
        EXPECT_EQ(column, c.column) << c.id;
        EXPECT_EQ(columnSpan, c.columnSpan) << c.id;
    }
    // The box and the controls of the dialog's own grid stand one under the other.
    EXPECT_LT(Geometry(kBox).bottom(), Geometry(kArrowsAlone).top());
    // QRect::bottom() is top + height - 1, so the strict comparison still admits controls that
    // touch: one at 10 with height 20 has its bottom at 29, and the next may start at 30.
    EXPECT_LT(Geometry(kArrowsAlone).bottom(), Geometry(kPictureButton).top());
    // Within the box, each control inside it.
    for (int id : {kDialogLayoutTestField, kSpin, kFirstRadio, kSecondRadio})
        EXPECT_TRUE(Geometry(kBox).contains(Geometry(id))) << id;
    // A width given in dialog units fixes the field's width.
    EXPECT_EQ(Geometry(kDialogLayoutTestField).width(),
              dialog.MapDialogRect(QRect(0, 0, kFieldWidth, 0)).width());
}

// The template lists OK before Cancel, so the order seen here comes from the layout and not from
// the order of the controls.
TEST_F(DialogLayoutTest, OkAndCancelStandInARowBelowCancelAtTheLeft) {
    const QRect ok = Geometry(kIdOk), cancel = Geometry(kIdCancel);
    EXPECT_EQ(ok.top(), cancel.top());
    EXPECT_LT(cancel.right(), ok.left());
    EXPECT_GT(ok.top(), Geometry(kPictureButton).bottom());
    EXPECT_LE(ok.right(), dialog.width());
    // These two bounds tell a row spread to both edges from one that is centred or pushed to one
    // side. In a dialog 200 wide, OK has to end beyond 150 and Cancel has to begin before 50.
    EXPECT_GT(ok.right(), dialog.width() * 3 / 4);
    EXPECT_LT(cancel.left(), dialog.width() / 4);
}

TEST_F(DialogLayoutTest, TheArrowsStepTheirBuddyFieldWithinTheRange) {
    std::vector<Notification> heard;
    dialog.OnNotify(kDialogLayoutTestField, Notification::Changed,
                    [&heard] { heard.push_back(Notification::Changed); });
    dialog.OnNotify(kSpin, Notification::Scrolled, [&heard] { heard.push_back(Notification::Scrolled); });
    DialogControl spin = dialog.Item(kSpin);
    spin.SetRange(1, 3);
    spin.SetBuddy(dialog.Item(kDialogLayoutTestField));
    dialog.SetItemInt(kDialogLayoutTestField, 2);
    // A text field reports changes made by the program too, so setting the 2 above has already
    // been heard. It is dropped to leave only what the click causes.
    heard.clear();
    auto* arrows = static_cast<DialogUpDown*>(spin.Widget());
    arrows->UpArrow()->click();
    EXPECT_EQ(dialog.ItemText(kDialogLayoutTestField), "3");
    // The order matters: the field has its new text and has reported it before the spin reports
    // its step, so a Scrolled handler can read the new number from the field.
    EXPECT_EQ(heard, (std::vector<Notification>{Notification::Changed, Notification::Scrolled}));
    arrows->UpArrow()->click(); // never past the range
    EXPECT_EQ(dialog.ItemText(kDialogLayoutTestField), "3");
    // The arrows start from the number the field shows; the down key in the field steps too.
    dialog.SetItemInt(kDialogLayoutTestField, 2);
    // The key goes to the field, not to the arrows, so the step shows that the buddy passes its
    // arrow keys on. sendEvent delivers at once, which is why the event may live on the stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.Item(kDialogLayoutTestField).Widget(), &down);
    // The spin last stood at 3, while the field was then set to 2 by the program. Stepping down
    // from the spin's own position would give 2; the expected 1 shows that the field's number is
    // read first.
    EXPECT_EQ(dialog.ItemText(kDialogLayoutTestField), "1");
    EXPECT_EQ(spin.Pos(), 1);
}

TEST_F(DialogLayoutTest, ArrowsWithoutBuddyReportOnlyTheUsersSteps) {
    int scrolled = 0;
    dialog.OnNotify(kArrowsAlone, Notification::Scrolled, [&scrolled] { ++scrolled; });
    DialogControl arrows = dialog.Item(kArrowsAlone);
    arrows.SetRange(-7, 7);
    arrows.SetPos(0);
    // Unlike a text field, the arrows stay silent when the program sets their range or position.
    EXPECT_EQ(scrolled, 0);
    auto* widget = static_cast<DialogUpDown*>(arrows.Widget());
    widget->DownArrow()->click();
    EXPECT_EQ(arrows.Pos(), -1);
    EXPECT_EQ(scrolled, 1);
    arrows.SetPos(7);
    widget->UpArrow()->click();
    // The position is already at the upper limit, so the click leaves it at 7. The step is
    // reported all the same, as the final count shows.
    EXPECT_EQ(arrows.Pos(), 7);
    // Without a buddy the keys work on the arrows themselves.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    EXPECT_EQ(arrows.Pos(), 6);
    // The three reports are the down click, the up click at the limit and the down key; SetPos(7)
    // between them adds none.
    EXPECT_EQ(scrolled, 3);
}

TEST_F(DialogLayoutTest, ANumericFieldOutsideItsBoundsTakesTheBoundWithABeep) {
    std::vector<int> values;
    // The bound check runs inside the handler of the very change it corrects. For "41" it writes
    // 40 into the field, which calls this handler again; that inner call finds 40 within the
    // bounds and pushes it, then the outer call pushes its own 40. The recursion ends there
    // because a value within the bounds is not written back.
    dialog.OnNotify(kDialogLayoutTestField, Notification::Changed, [this, &values] {
        values.push_back(dialog.BoundItemInt(kDialogLayoutTestField, 1, 40));
    });
    const struct {
        const char* typed;
        const char* shown;
        int beeps;
        int value;
    } cases[] = {
        {"12", "12", 0, 12}, {"41", "40", 1, 40}, {"", "", 0, 1}, {"99999999999999999", "40", 1, 40}};
    for (const auto& c : cases) {
        // The beep count runs on over all cases of the dialog, so each case is judged by the
        // difference.
        const int before = dialog.BeepCount();
        values.clear();
        dialog.SetItemText(kDialogLayoutTestField, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.ItemText(kDialogLayoutTestField), c.shown) << c.typed;
        EXPECT_EQ(dialog.BeepCount() - before, c.beeps) << c.typed;
        // The bound written back reports again and is kept as it stands; an
        // emptied field is left for the confirmation to refuse.
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), c.value) << c.typed;
    }
}

// Leading blanks are skipped, one sign is taken, and reading stops at the first character that is
// no digit: "3+2" gives 3. A text without leading digits gives 0, leading zeros don't make the
// number octal, and a number too large for an int stops at the nearest limit.
TEST(DialogControlTest, TheLeadingNumberOfATextIsReadAsTheConversionReadsIt) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0},    {"17", 17}, {"  7 mesures", 7},       {"-3", -3},
                 {"+5", 5},  {"abc", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
                 {"3+2", 3}, {"007", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(DialogControl::LeadingInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(DialogLayoutTest, APictureButtonShowsItsPressedStateAndRadiosTellWhichIsChecked) {
    // Both images start as the same shared pixels; QImage copies them on the first write, so each
    // fill colours only its own image.
    QImage released(20, 16, QImage::Format_ARGB32_Premultiplied), pressed = released;
    released.fill(Qt::white);
    pressed.fill(Qt::blue);
    DialogControl button = dialog.Item(kPictureButton);
    button.SetImages(released, pressed);
    // The icon takes the size of the image given, so the picture is not scaled to the style's
    // default icon size.
    EXPECT_EQ(static_cast<QPushButton*>(button.Widget())->iconSize(), QSize(20, 16));
    EXPECT_FALSE(button.GetState());
    button.SetState(true);
    EXPECT_TRUE(button.GetState());
    int clicks = 0;
    dialog.OnNotify(kPictureButton, Notification::Clicked, [&clicks] { ++clicks; });
    static_cast<QPushButton*>(button.Widget())->click();
    EXPECT_EQ(clicks, 1);

    std::vector<int> chosen;
    dialog.OnRadioChoice(kFirstRadio, kSecondRadio, [&chosen](int checked) { chosen.push_back(checked); });
    // 0 stands for no checked button, so it can't serve as the id of a radio button in such a
    // range.
    EXPECT_EQ(dialog.CheckedRadioButton(kFirstRadio, kSecondRadio), 0);
    dialog.CheckItem(kSecondRadio, true);
    EXPECT_EQ(dialog.CheckedRadioButton(kFirstRadio, kSecondRadio), kSecondRadio);
    // click() takes the path of a user's click, whereas CheckItem above changes the state without
    // telling the listener.
    static_cast<QAbstractButton*>(dialog.Item(kFirstRadio).Widget())->click();
    EXPECT_EQ(dialog.CheckedRadioButton(kFirstRadio, kSecondRadio), kFirstRadio);
    EXPECT_FALSE(dialog.IsItemChecked(kSecondRadio));
    // The program's checks are not heard; the user's click is.
    EXPECT_EQ(chosen, std::vector<int>{kFirstRadio});
    // The program may leave both unchecked.
    dialog.CheckItem(kFirstRadio, false);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so a CheckItem
    // that did no more than that on such a group would leave the first radio checked here.
    EXPECT_EQ(dialog.CheckedRadioButton(kFirstRadio, kSecondRadio), 0);
}
