// The accidental palette as the user reaches it: the note palette's sharp
// chosen by its button, then a click on a note head in the editor's view
// gives that note its sharp, as one step that Undo takes back.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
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
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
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
#include <vector>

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

// Two F quarters in one measure: the first flat, the second sharp after it.
// The bracketed sharp clicked onto the second puts its sharp in brackets;
// clicked again it takes the brackets off but leaves the sharp, which the
// note still sounds after the flat: the page keeps showing what is heard.
// Each click is one step that Undo takes back to the byte.
TEST_F(AccidentalPaletteClickTest, ABracketedSignClickedOffLeavesTheSignTheNoteNeeds) {
    const QString twoNotes = folder.filePath("two.zun");
    ASSERT_TRUE(WriteBuilderScore(twoNotes, 1, 2, 2, [](ScoreBuilder& score) {
        Surface surface(64, 64);
        WinPort port(nullptr, 1500, 1500, 72, 72);
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
        for (int32_t x : {300, 700}) {
            ChordSpec chord;
            chord.x = x;
            chord.steps = {2};
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
        }
    }));
    CZunaWinView* view = OpenShownScore(twoNotes);
    ASSERT_NE(view, nullptr);
    std::vector<Note*> notes;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(
             Children<SystemMeasureRel>(Children<PageSystemRel>(view->GetPage()).Next()).Next()))
        if (auto* chord = dynamic_cast<ChordSymbol*>(symbol))
            notes.push_back(
                static_cast<Note*>(Children<StemNoteRel>(Children<ChordSymbolStemRel>(chord).Next()).Next()));
    ASSERT_EQ(notes.size(), 2u);
    auto sign = [](Note* note) {
        Accident* accident = FindNoteAccidental(note);
        return accident ? std::string(accident->GetGlyph()->GetName()) : std::string();
    };
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
    auto clickWith = [&](int tool, Note* note) {
        ASSERT_TRUE(PressPaletteButton(palette, tool));
        const std::vector<uint8_t> before = SavedBytes();
        ClickNoteHead(view, note);
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_NE(after, before);
        view->Undo();
        EXPECT_TRUE(SavedBytes() == before);
        view->Redo();
        EXPECT_TRUE(SavedBytes() == after);
    };
    clickWith(kCmdToolFlat, notes[0]);
    clickWith(kCmdToolSharp, notes[1]);
    ASSERT_EQ(sign(notes[1]), "#d");

    ASSERT_TRUE(RunCommand(kCmdToolAccidentalParenthesesSwitch));
    clickWith(kCmdToolSharp, notes[1]);
    EXPECT_EQ(sign(notes[1]), "#d(");
    clickWith(kCmdToolSharp, notes[1]);
    EXPECT_EQ(notes[1]->GetAccidentalCode(), 1);
    EXPECT_EQ(sign(notes[1]), "#d");
    EXPECT_EQ(sign(notes[0]), "#b");
}
