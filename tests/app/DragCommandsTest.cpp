// The drags and the edit-handle commands in the running shell: a note dragged
// on the view by the mouse events the view receives, undone by Undo and put
// back by Escape, and the Tools menu's handle toggles.
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/StemCP.h"
#include "edit/SymbolAtPoint.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class DragCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ClearShownHandleKinds();
        ShellFixture::TearDown();
    }

    // The first chord of the page's first measure.
    ChordSymbol* FirstChord() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        return ChordSymbolChordRel::GetChordSymbol(chord);
        return nullptr;
    }
    // A pixel of the viewport on a head of the chord, as the view converts it; (-1, -1) when none.
    QPoint PixelOnHead(ChordSymbol* chordSymbol) const {
        for (int py = 0; py < view->viewport()->height(); ++py)
            for (int px = 0; px < view->viewport()->width(); ++px) {
                const Point at = view->PagePointOf(QPoint(px, py));
                GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
                if (view->GetSheet()->HitTest(at.h, at.v, nullptr) == chordSymbol &&
                    FindChordNoteAt(chordSymbol, at.v, crd))
                    return QPoint(px, py);
            }
        return QPoint(-1, -1);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    CZunaWinView* view = nullptr;
};

TEST_F(DragCommandsTest, ANoteDraggedUpOnTheViewIsOneStepThatUndoAndEscapeTakeBack) {
    ChordSymbol* chordSymbol = FirstChord();
    ASSERT_NE(chordSymbol, nullptr);
    const QPoint head = PixelOnHead(chordSymbol);
    ASSERT_GE(head.x(), 0);
    GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    ASSERT_TRUE(FindChordNoteAt(chordSymbol, view->PagePointOf(head).v, crd));
    auto* note = dynamic_cast<Note*>(crd.GetGenericNote());
    ASSERT_NE(note, nullptr);
    const int16_t step = note->GetStep();
    const QPoint up(head.x(), head.y() - 20);

    Mouse(QEvent::MouseButtonPress, head, Qt::LeftButton);
    ASSERT_NE(DragSession::Active(), nullptr);
    Mouse(QEvent::MouseMove, up, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, up, Qt::NoButton);
    EXPECT_EQ(DragSession::Active(), nullptr);
    EXPECT_GT(note->GetStep(), step);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(note->GetStep(), step);

    // Escape in the middle of the drag: as it was, and nothing to undo.
    Mouse(QEvent::MouseButtonPress, head, Qt::LeftButton);
    Mouse(QEvent::MouseMove, up, Qt::LeftButton);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_EQ(DragSession::Active(), nullptr);
    EXPECT_EQ(note->GetStep(), step);
    EXPECT_FALSE(view->CanUndo());
    Mouse(QEvent::MouseButtonRelease, up, Qt::NoButton);
    EXPECT_EQ(note->GetStep(), step);
}

TEST_F(DragCommandsTest, TheToolsMenuTogglesTheHandleKindsAndHidesThemAll) {
    for (int command :
         {kCmdHandlesStems, kCmdHandlesTies, kCmdHandlesStaves, kCmdHandlesTuplets, kCmdHandlesBarLine,
          kCmdHandlesSlurs, kCmdHideHandles, kCmdHandleLeft, kCmdHandleDown})
        EXPECT_TRUE(app->EvaluateCommand(command).handled) << command;
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    EXPECT_TRUE(ControlPointFlags::IsShown(HandleKind::Stems));
    EXPECT_NE(view->GetControlPoints()->FirstObject(), nullptr);
    ASSERT_TRUE(RunCommand(kCmdHandlesBarLine));
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    EXPECT_FALSE(ControlPointFlags::IsShown(HandleKind::Stems));
    EXPECT_TRUE(ControlPointFlags::IsShown(HandleKind::BarLines));
    bool onlyBarLines = true;
    WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
        onlyBarLines = onlyBarLines && dynamic_cast<MeasureCP*>(handle) != nullptr;
    });
    EXPECT_TRUE(onlyBarLines);
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    EXPECT_EQ(view->GetControlPoints()->FirstObject(), nullptr);
    EXPECT_FALSE(ControlPointFlags::AnyShown());
}

} // namespace
