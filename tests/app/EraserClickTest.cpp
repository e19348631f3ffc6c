// The eraser as the user reaches it: the eraser chosen by its command, then a
// click on a note head in the editor's view takes the note (and its chord,
// whose only note it is) out of the score, as one step that Undo takes back.
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "edit/SymbolAtPoint.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EraserClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("note.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            ChordSpec chord;
            chord.x = 600;
            chord.steps = {5};
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
        }));
    }
    static ChordSymbol* FirstChord(Document* document) { return FirstChordSymbol(document); }
    static void Press(QWidget* widget, QPointF at) { PressAndRelease(widget, at); }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(EraserClickTest, TheEraserTakesTheClickedNoteAndUndoBringsItBack) {
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));

    Document* score = view->WindowZuna::GetDocument();
    ChordSymbol* chord = FirstChord(score);
    ASSERT_NE(chord, nullptr);
    auto* note = static_cast<Note*>(Children<StemNoteRel>(Children<ChordSymbolStemRel>(chord).Next()).Next());
    ASSERT_NE(note, nullptr);
    GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    head.SetGenericNote(note);
    head.SetSystem(Children<PageSystemRel>(view->GetPage()).Next());
    const int32_t headY = NoteHeadY(head);
    const int32_t quarter = ScoreBuilder::kLineSpace / 4;

    // A device pixel of the view whose page point, as the view converts a
    // click, lies on the chord by its own hit test and near the head.
    const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) {
        return v > headY - quarter && v < headY + quarter &&
               chord->HitTest(view->GetPort(), view->GetPage(), h, v);
    });
    ASSERT_GE(at.x(), 0);
    view->ClearUndo();
    Press(view->viewport(), QPointF(at));

    EXPECT_EQ(FirstChord(score), nullptr);
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    ChordSymbol* back = FirstChord(score);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Children<StemNoteRel>(Children<ChordSymbolStemRel>(back).Next()).Next(), note);
}
