// The pictured popups of line types, line ends and thicknesses, and the
// symbol library's dialog, in the running shell: each popup draws its items'
// pictures itself, lit under the pointer; the chosen item reaches the
// selected objects and the lines inside selected groups as one undoable step,
// and dismissing it changes nothing. The library keeps a selected object under
// a typed name and places a kept symbol back into the score.
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/MenuLineaSpeciale.h"
#include "app/MenuSpessoreLinea.h"
#include "app/MenuTipoLinea.h"
#include "dialogs/commands/DSymTable.h"
#include "display/WindowSheet.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/InputState.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/graphics/LineaCP.h"
#include "tools/drag/graphics/SymbolLibrary.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each test works on one example score opened in the running shell. DrawGroupAndLine comes first,
// as it sets lone and grouped; then a command shows the handles, and then handles are selected,
// since the popups and the library act on the selected handles.
class GraphicAttributePopupsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The library is one instance shared by the whole process. Entries left by an earlier test
        // would change the counts and the proposed name "Symbole 1" that the tests expect.
        SymbolLibrary::Instance().Clear();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The input state is a shared instance too, so it is reset here along with the handle
        // kinds and the library, before the base fixture takes the shell down.
        ui::InputState::Instance().Reset();
        ClearShownHandleKinds();
        SymbolLibrary::Instance().Clear();
        ShellFixture::TearDown();
    }
    // The first Next() of each cursor gives the first child, so this walks to the first system,
    // its first measure and that measure's first staff. There is no null check: the page needs at
    // least one of each.
    MeasureStaff* FirstCell() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        return Children<MeasureMeasureStaffRel>(measure).Next();
    }
    // The type is tested by dynamic_cast, so a base class gathers its subclasses too: GraphicObj
    // finds the lines, the rectangle and the group, while Linea finds just the lines. Members of a
    // group are found as well, because Place puts them into the measure staff before they join it.
    template <class T> std::vector<T*> InFirstCell() const {
        std::vector<T*> found;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(FirstCell()))
            if (auto* typed = dynamic_cast<T*>(symbol)) found.push_back(typed);
        return found;
    }
    // Whatever the change does between BeginEdit and EndEdit becomes one step for Undo. The device
    // context of the view is borrowed before the edit begins and given back after it ends.
    void InStep(const std::function<void()>& change) {
        BorrowedDeviceContext bracket(*view);
        MemoryManager::Instance()->BeginEdit();
        change();
        MemoryManager::Instance()->EndEdit();
    }
    // The object goes both into the measure staff's symbols and into the view's sheet. It is
    // returned so that the call can stand inside AddMember.
    GraphicObj* Place(GraphicObj* object) {
        MeasureStaffMeasStaffSymRel::InsertOrdered(FirstCell(), object);
        view->GetSheet()->Insert(view->GetPage(), object, false);
        return object;
    }
    // Every line gets the same coordinates, so the grouped line and the lone one lie on top of
    // each other. The tests tell them apart by pointer, never by place.
    Linea* NewLine() {
        return new Linea(
            100, 0, 600, 2000,
            AcquireFontSymbol(view->GetPort(), view->WindowZuna::GetDocument(), Linea::kGlyphName),
            Linea::kPlain);
    }
    // A line and a rectangle grouped, and a line alone, in the first measure staff.
    void DrawGroupAndLine() {
        // The members are placed before the group that holds them, and all four objects are made
        // in a single step.
        InStep([&] {
            auto* group = new CompositeObj();
            grouped = static_cast<Linea*>(Place(NewLine()));
            group->AddMember(grouped);
            group->AddMember(Place(new QuadratoObj(200, 1000, 800, 3000, 0)));
            Place(group);
            lone = static_cast<Linea*>(Place(NewLine()));
        });
    }
    // The walk goes through the whole ring, and the test on found keeps the first match. The
    // result is null when no handle of that kind is shown; callers use it unchecked, so the
    // command that shows the handles must have run.
    template <class Handle> Handle* FirstShown() {
        Handle* found = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&found](ControlPoint* handle) {
            if (!found) found = dynamic_cast<Handle*>(handle);
        });
        return found;
    }
    // The group's handle and the lone line's first handle selected.
    void SelectGroupAndLone() {
        // Needs both group and line handles on show. The group's own handle stands for its
        // members: the grouped line and the rectangle are not selected themselves.
        FirstShown<CompositeObjCP>()->SetSelected(true, view);
        LineaCP* loneHandle = nullptr;
        // The grouped line has handles of the same class, so the line behind each handle is
        // compared with lone. Taking the first LineaCP could select the wrong line.
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            auto* line = dynamic_cast<LineaCP*>(handle);
            if (line && line->GetLinea() == lone && !loneHandle) loneHandle = line;
        });
        ASSERT_NE(loneHandle, nullptr);
        loneHandle->SetSelected(true, view);
    }
    // Opens the popup of the command and presses Down `downs` times, then Return
    // (or Escape, to dismiss it), as the user does; the popup as it showed.
    QImage ChooseInPopup(int command, int downs, bool choose = true) {
        QImage shown;
        // The keys are queued before the command runs, because RunCommand does not return while
        // the popup is open; the popup's own event loop fires the timer. If no such popup is
        // active the picture stays null, and InkOf then counts nothing.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<LinePopupMenu*>(QApplication::activePopupWidget());
            if (!popup) return;
            // Pressed and released, so that no key stays down for the polling loops.
            auto key = [popup](int code) {
                QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
                QApplication::sendEvent(popup, &press);
                QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
                QApplication::sendEvent(popup, &release);
            };
            // The first Down lights the first item, so the number of presses is the item's
            // position counted from one: 2 reaches the second item, 10 the tenth.
            for (int i = 0; i < downs; ++i)
                key(Qt::Key_Down);
            // Grabbed after the last Down and before the closing key, so the picture shows the
            // chosen item lit.
            shown = popup->grab().toImage();
            key(choose ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_TRUE(RunCommand(command));
        return shown;
    }

    CZunaWinView* view = nullptr;
    Linea* lone = nullptr;
    Linea* grouped = nullptr;
};

// The pixels of a picture: dark ones, and lit (blue) ones.
struct InkInGraphicAttributePopupsTest {
    int dark = 0;
    int blue = 0;
    // Stays -1 when the picture has no dark pixel at all.
    int left = -1;
};

// The blue pixels are a part of the dark ones. Pure blue (0, 0, 255) has lightness 127 and counts
// as both; a grey (100, 100, 100) counts as dark alone, since its blue does not exceed its red by
// more than 40. White, at 255, is skipped.
InkInGraphicAttributePopupsTest InkOf(const QImage& image) {
    InkInGraphicAttributePopupsTest ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() > 200) continue;
            ++ink.dark;
            if (c.blue() > c.red() + 40) ++ink.blue;
            // The scan goes row by row, so a later row may start further left; the smallest x of
            // all rows is kept.
            if (ink.left < 0 || x < ink.left) ink.left = x;
        }
    return ink;
}

} // namespace

TEST_F(GraphicAttributePopupsTest, EachPopupDrawsItsPicturesItselfAndLightsTheHighlightedOne) {
    struct Case {
        std::unique_ptr<LinePopupMenu> menu;
        int first;
        int count;
    };
    // Each popup owns a run of consecutive command numbers, given by its first command and its
    // number of items.
    Case cases[] = {{std::make_unique<MenuTipoLinea>(), kCmdLineTypeFirst, 3},
                    {std::make_unique<MenuLineaSpeciale>(), kCmdSpecialLineFirst, 14},
                    {std::make_unique<MenuSpessoreLinea>(), kCmdLineThicknessFirst, 4}};
    for (Case& c : cases) {
        const std::vector<LinePopupMenu::Item>& items = c.menu->Items();
        // The items and the menu's actions are read by the same index below, so both counts must
        // hold before the loop starts.
        ASSERT_EQ(int(items.size()), c.count);
        ASSERT_EQ(c.menu->actions().size(), c.count);
        const QSize size = c.menu->MeasureItem();
        EXPECT_GE(size.width(), 3 * size.height());
        for (int i = 0; i < c.count; ++i) {
            const LinePopupMenu::Item& item = items[size_t(i)];
            // The position alone gives the command: the tenth special line is kCmdSpecialLineFirst
            // + 9. The action carries the same number in its data.
            EXPECT_EQ(item.command, c.first + i);
            EXPECT_EQ(c.menu->actions()[i]->data().toInt(), item.command);
            QImage normal(size, QImage::Format_ARGB32), lit(size, QImage::Format_ARGB32);
            for (auto [image, state] :
                 {std::pair{&normal, 0u}, std::pair{&lit, LinePopupMenu::kItemSelected}}) {
                // A new QImage holds undefined pixels; without the white fill InkOf would count
                // leftovers as ink.
                image->fill(Qt::white);
                QPainter painter(image);
                c.menu->DrawItem(painter, QRect(QPoint(0, 0), size), item, state);
            }
            const InkInGraphicAttributePopupsTest plain = InkOf(normal), bright = InkOf(lit);
            EXPECT_GT(plain.dark, 20) << item.command;
            // The columns left of the indent must stay free of ink.
            EXPECT_GE(plain.left, LinePopupMenu::kPictureIndent) << item.command;
            EXPECT_EQ(plain.blue, 0) << item.command;
            EXPECT_GT(bright.blue, 20) << item.command;
        }
    }
}

TEST_F(GraphicAttributePopupsTest, TheChosenItemReachesTheSelectionAndItsGroupsAsOneStep) {
    DrawGroupAndLine();
    // Both kinds of handles have to be on show together, as SelectGroupAndLone takes one of each.
    ASSERT_TRUE(RunCommand(kCmdHandlesGroups));
    ASSERT_TRUE(RunCommand(kCmdHandlesLines));
    SelectGroupAndLone();
    CompositeObj* group = InFirstCell<CompositeObj>().front();
    std::vector<GraphicObj*> drawn;
    for (GraphicObj* object : InFirstCell<GraphicObj>())
        if (object != group) drawn.push_back(object);
    // The grouped line, the rectangle and the lone line. This also shows that the score's first
    // measure staff had no graphic objects of its own.
    ASSERT_EQ(drawn.size(), 3u);

    // Dismissed: nothing changes.
    ChooseInPopup(kCmdGraphicsLineTypeMenu, 2, false);
    // Two presses of Down had already lit the dashed item, so an Escape that applied the lit item
    // would show up here.
    for (GraphicObj* object : drawn)
        EXPECT_EQ(object->GetLineType(), GraphicObj::kSolid);

    // The second item is the dashed line; the popup showed its picture lit.
    const InkInGraphicAttributePopupsTest shown = InkOf(ChooseInPopup(kCmdGraphicsLineTypeMenu, 2));
    EXPECT_GT(shown.blue, 20);
    for (GraphicObj* object : drawn)
        EXPECT_EQ(object->GetLineType(), GraphicObj::kDashed);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    for (GraphicObj* object : drawn)
        EXPECT_EQ(object->GetLineType(), GraphicObj::kSolid) << "one step undoes every object";

    // Undo rebuilt the handles unselected.
    SelectGroupAndLone();
    // The tenth end item puts the arrow at the second point and the dot at the first.
    ChooseInPopup(kCmdGraphicsSpecialLineMenu, 10);
    // The stored kind equals the item's position in the popup, and it reaches the grouped line as
    // well as the lone one.
    for (Linea* line : InFirstCell<Linea>())
        EXPECT_EQ(line->GetSpecialKind(), 10);
    // No new selection is needed here: unlike Undo, choosing from a popup leaves the handles
    // selected.
    ChooseInPopup(kCmdGraphicsThicknessMenu, 4);
    for (GraphicObj* object : drawn)
        EXPECT_EQ(object->GetThickness(), 150);
}

TEST_F(GraphicAttributePopupsTest, TheLibraryKeepsASelectedLineAndPlacesItBack) {
    DrawGroupAndLine();
    // All three values differ from those of the grouped line, so the line placed back later can be
    // recognised and compared.
    InStep([&] {
        lone->SetSpecialKind(5);
        lone->SetLineType(GraphicObj::kDashed);
        lone->SetThickness(50);
    });
    ASSERT_TRUE(RunCommand(kCmdHandlesLines));
    WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
        auto* line = dynamic_cast<LineaCP*>(handle);
        if (line && line->GetLinea() == lone) line->SetSelected(true, view);
    });
    // Opened for the line: the name proposed, the list off while the library is empty.
    EXPECT_TRUE(DriveModalDialog<DSymTable>(
        [&] { RunCommand(kCmdSymbolLibrary); },
        [&](DSymTable& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bibliothèque de symboles"));
            EXPECT_TRUE(dialog.IsAddMode());
            EXPECT_FALSE(dialog.Item(DSymTable::kNames).IsEnabled());
            EXPECT_FALSE(dialog.Item(DSymTable::kInsert).IsEnabled());
            EXPECT_EQ(dialog.ItemText(DSymTable::kNameField), QStringLiteral("Symbole 1"));
            dialog.SetItemText(DSymTable::kNameField, QStringLiteral("Flèche pointillée"));
            ClickItem(dialog, DSymTable::kAdd);
            // The first add put a new proposed name into the field, so this click keeps the same
            // line a second time under that name.
            ClickItem(dialog, DSymTable::kAdd); // the proposed name: "Symbole 2"
            EXPECT_TRUE(dialog.Item(DSymTable::kNames).IsEnabled());
            ASSERT_EQ(dialog.Item(DSymTable::kNames).Count(), 2);
            // The newest entry stands first, which moves the typed name to row 1. The library's
            // own entries have the same order, as checked after the dialog.
            EXPECT_EQ(dialog.Item(DSymTable::kNames).ItemText(0), QStringLiteral("Symbole 2"));
            EXPECT_EQ(dialog.Item(DSymTable::kNames).ItemText(1), QStringLiteral("Flèche pointillée"));
            EXPECT_EQ(dialog.ItemText(DSymTable::kKindText), QStringLiteral("Ligne"));
            EXPECT_EQ(dialog.ItemText(DSymTable::kLineTypeText), QStringLiteral("Trait : en tirets"));
            KeepDialogPicture(dialog, "symbol-library-add");
            dialog.OnOK();
        }));
    ASSERT_EQ(SymbolLibrary::Instance().Count(), 2);
    EXPECT_EQ(SymbolLibrary::Instance().Entries()[1].name, "Flèche pointillée");

    // A group cannot be kept: the dialog says so and offers no add.
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    ASSERT_TRUE(RunCommand(kCmdHandlesGroups));
    FirstShown<CompositeObjCP>()->SetSelected(true, view);
    EXPECT_TRUE(DriveModalDialog<DSymTable>(
        [&] { RunCommand(kCmdSymbolLibrary); },
        [&](DSymTable& dialog) {
            EXPECT_FALSE(dialog.Item(DSymTable::kAdd).IsEnabled());
            EXPECT_TRUE(dialog.ItemText(DSymTable::kObjectText).contains(QStringLiteral("groupe")));
        }));
    EXPECT_EQ(SymbolLibrary::Instance().Count(), 2);

    // Without a selection: "Insérer" places the chosen record, as one step.
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    const size_t lines = InFirstCell<Linea>().size();
    EXPECT_TRUE(DriveModalDialog<DSymTable>(
        [&] { RunCommand(kCmdSymbolLibrary); },
        [&](DSymTable& dialog) {
            EXPECT_FALSE(dialog.IsAddMode());
            EXPECT_FALSE(dialog.Item(DSymTable::kAdd).IsEnabled());
            // Row 1 is the entry with the typed name. Both entries were kept from the same line,
            // so they differ in name alone.
            static_cast<QListWidget*>(dialog.Item(DSymTable::kNames).Widget())->setCurrentRow(1);
            EXPECT_EQ(dialog.ItemText(DSymTable::kEndsText),
                      QStringLiteral("Extrémités : flèche pleine à la fin"));
            KeepDialogPicture(dialog, "symbol-library-browse");
            ClickItem(dialog, DSymTable::kInsert);
        }));
    std::vector<Linea*> now = InFirstCell<Linea>();
    ASSERT_EQ(now.size(), lines + 1);
    Linea* placed = nullptr;
    // The grouped line is still plain, so kind 5 on a line other than lone can only be the one
    // just placed.
    for (Linea* line : now)
        if (line != lone && line->GetSpecialKind() == 5) placed = line;
    ASSERT_NE(placed, nullptr);
    // The kept symbol returns to the very place of the line it was made from, not to a default
    // position.
    EXPECT_EQ(placed->GetStart(), lone->GetStart());
    EXPECT_EQ(placed->GetEnd(), lone->GetEnd());
    EXPECT_EQ(placed->GetLineType(), GraphicObj::kDashed);
    EXPECT_EQ(placed->GetThickness(), 50);
    // Made into a string so that the names are compared by their text and not by address.
    EXPECT_EQ(std::string(placed->GetGlyph()->GetName()), Linea::kGlyphName);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(InFirstCell<Linea>().size(), lines);
}

// A line inside a group, picked by its own handle, is kept as the line it is;
// the group it belongs to stays out of the library.
TEST_F(GraphicAttributePopupsTest, TheLibraryKeepsAGroupedLinePickedByItsOwnHandle) {
    DrawGroupAndLine();
    // The lone line stays plain, so a kept kind of 3 proves that the entry came from the grouped
    // line, although both have the same ends.
    InStep([&] { grouped->SetSpecialKind(3); });
    // Group handles are left hidden, so the line is selected by its own handle and its group is
    // not.
    ASSERT_TRUE(RunCommand(kCmdHandlesLines));
    WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
        auto* line = dynamic_cast<LineaCP*>(handle);
        if (line && line->GetLinea() == grouped) line->SetSelected(true, view);
    });
    EXPECT_TRUE(DriveModalDialog<DSymTable>([&] { RunCommand(kCmdSymbolLibrary); },
                                            [&](DSymTable& dialog) {
                                                EXPECT_TRUE(dialog.IsAddMode());
                                                EXPECT_EQ(dialog.ItemText(DSymTable::kObjectText),
                                                          QStringLiteral("Objet à garder : ligne"));
                                                EXPECT_TRUE(dialog.Item(DSymTable::kAdd).IsEnabled());
                                                ClickItem(dialog, DSymTable::kAdd);
                                                dialog.OnOK();
                                            }));
    ASSERT_EQ(SymbolLibrary::Instance().Count(), 1);
    const SymbolLibrary::Entry& kept = SymbolLibrary::Instance().Entries().front();
    EXPECT_EQ(kept.kind, SymbolLibrary::Kind::Line);
    EXPECT_EQ(kept.special, 3);
    EXPECT_EQ(kept.first, grouped->GetFirst());
    EXPECT_EQ(kept.second, grouped->GetSecond());
}
