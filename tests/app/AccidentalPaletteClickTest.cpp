// The accidental palette as the user reaches it: the note palette's sharp
// chosen by its button, then a click on a note head in the editor's view
// gives that note its sharp, as one step that Undo takes back.
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Accident.h"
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
#include "tools/insert/PaletteToolState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>

#include <gtest/gtest.h>

namespace {

class AccidentalPaletteClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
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
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    static ChordSymbol* FirstChord(Document* document) { return FirstChordSymbol(document); }
    static void Press(QWidget* widget, QPointF at) { PressAndRelease(widget, at); }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(AccidentalPaletteClickTest, TheSharpChosenOnThePaletteGoesOnTheClickedNote) {
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);

    // The sharp of the note palette, by its button.
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
    ASSERT_TRUE(PressPaletteButton(palette, kCmdToolSharp));
    ASSERT_EQ(GetPaletteToolKind(), kToolNotes);

    ChordSymbol* chord = FirstChord(view->WindowZuna::GetDocument());
    ASSERT_NE(chord, nullptr);
    auto* note = static_cast<Note*>(Children<StemNoteRel>(Children<ChordSymbolStemRel>(chord).Next()).Next());
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(FindNoteAccidental(note), nullptr);
    GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    head.SetGenericNote(note);
    head.SetSystem(Children<PageSystemRel>(view->GetPage()).Next());
    const int32_t headY = NoteHeadY(head);
    const int32_t quarter = ScoreBuilder::kLineSpace / 4;

    // A device pixel of the view whose page point, as the view converts a
    // click, lies on the chord by its own hit test and within a quarter line
    // space of the head.
    const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) {
        return v > headY - quarter && v < headY + quarter &&
               chord->HitTest(view->GetPort(), view->GetPage(), h, v);
    });
    ASSERT_GE(at.x(), 0);
    view->ClearUndo();
    Press(view->viewport(), QPointF(at));

    EXPECT_EQ(note->GetAccidentalCode(), 1);
    ASSERT_NE(FindNoteAccidental(note), nullptr);
    EXPECT_EQ(std::string(FindNoteAccidental(note)->GetGlyph()->GetName()), "#d");
    EXPECT_TRUE(view->CanUndo());
    view->Undo();
    EXPECT_EQ(FindNoteAccidental(note), nullptr);
}
