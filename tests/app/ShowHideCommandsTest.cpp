// The "Montrer-Cacher" commands through the command route: each swaps the
// hidden state of the selected symbols of its kind in one undoable step,
// undone and redone byte for byte.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Opens a small built score whose symbols cover the shown and hidden states of each kind, and
// reads those states back as strings of letters. Tests mark the page, run a command through the
// shell and compare the letters, the saved bytes or the drawn pixels.
class ShowHideCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base goes first: it creates the application that opens the score below.
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("hidden.zun");
        // On the violin staff: a shown dotted stem, a hidden stem, a whole note, a
        // grace chord and a hidden rest in the first measure; three eighths
        // under a triplet in the second.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            Measure* second = score.MeasuresOf(0).at(1);
            const struct {
                int32_t x;
                uint8_t value;
                uint8_t direction;
                bool grace;
            } chords[] = {{100, NoteValue::kQuarter, Stem::kUp, false},
                          {300, NoteValue::kQuarter, Stem::kDownHidden, false},
                          {450, NoteValue::kEighth, Stem::kUp, true},
                          {550, NoteValue::kWhole, Stem::kUpHidden, false}};
            // The order of this table is the order of the letters that States returns, so a chord
            // added or moved here changes the strings the tests expect.
            for (const auto& c : chords) {
                ChordSpec spec;
                spec.x = c.x, spec.value = c.value, spec.direction = c.direction, spec.grace = c.grace;
                spec.steps = {4};
                ChordSymbol* chord = score.Chord(&port, first, spec);
                // The first note is dotted.
                if (c.x == chords[0].x) score.Dots(&port, ScoreBuilder::ChordOf(chord), 1);
            }
            RestSpec rest;
            rest.x = 800, rest.hidden = true;
            score.Rest(&port, first, rest);
            Irregular* tuplet = Irregular::Create(3, 2);
            for (int32_t x : {100, 400, 700}) {
                ChordSpec spec;
                spec.x = x, spec.value = NoteValue::kEighth;
                VoiceSymbol* symbol = ScoreBuilder::ChordOf(score.Chord(&port, second, spec));
                // Each chord gets its own mark, tied both to the chord and to the one shared
                // tuplet. The tuplet's single hidden state is therefore read three times, once per
                // mark, which is why the tests expect "sss" or "hhh".
                auto* mark = new MarkIrreg(symbol, second);
                VoiceSymbolAttributeRel::Link(symbol, mark);
                MarkIrregIrregRel::Link(tuplet, mark);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The selection is dropped while the view still exists, as the base then closes the frame
        // and destroys the application. The view is null when SetUp stopped early.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    void SelectThePage() { MarkWholePage(*view); }
    static std::vector<uint8_t> Bytes() { return SavedBytes(); }
    // Walks the page down to the symbols of each voice. The list is collected anew at each call,
    // so States never relies on symbol pointers kept across a command, an undo or a redo.
    std::vector<VoiceSymbol*> Symbols() {
        std::vector<VoiceSymbol*> symbols;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            symbols.push_back(symbol);
        return symbols;
    }
    // Per symbol in score order: 's' shown or 'h' hidden for the kind asked.
    std::string States(int command) {
        std::string out;
        for (VoiceSymbol* symbol : Symbols()) {
            if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                // Rests add a letter for the rests command alone; for the other commands they
                // leave no gap in the string.
                if (command == kCmdShowHideRests) out += rest->IsHidden() ? 'h' : 's';
                continue;
            }
            auto* chord = dynamic_cast<Chords*>(symbol);
            if (!chord) continue;
            // The chord's first note speaks for the whole chord, and the stem is reached through
            // it.
            GenericNote* first = Children<ChordNoteRel>(chord).Next();
            if (command == kCmdShowHideNotes) out += dynamic_cast<Note*>(first)->IsHidden() ? 'h' : 's';
            if (command == kCmdShowHideStems) {
                Stem* stem = StemNoteRel::GetStem(first);
                // Case tells visibility and the letter tells direction: 'U' is a shown stem
                // pointing up, 'd' a hidden one pointing down. A command that lost the direction
                // while hiding would show up as a changed letter.
                out += stem->IsVisible() ? (stem->IsUp() ? 'U' : 'D') : (stem->IsUp() ? 'u' : 'd');
            }
            if (command == kCmdShowHideTuplets)
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                        out += MarkIrregIrregRel::GetIrregular(mark)->IsHidden() ? 'h' : 's';
        }
        return out;
    }

    QTemporaryDir folder;
    // Both pointers are borrowed from the application and are not to be used after the base
    // TearDown.
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

// Each symbol is swapped by itself, not set to one common state. For the stems "UdUuUUU" becomes
// "uDuuuuu": the hidden second stem appears while the shown ones vanish, and the fourth, the whole
// note's, stays 'u'.
TEST_F(ShowHideCommandsTest, EachCommandSwapsItsKindInOneStepUndoneAndRedoneByteForByte) {
    // Stems: direction kept, the whole note's stem always hidden.
    const struct {
        int command;
        std::string before;
        std::string after;
    } cases[] = {
        {kCmdShowHideStems, "UdUuUUU", "uDuuuuu"},
        {kCmdShowHideNotes, "sssssss", "hhhhhhh"},
        {kCmdShowHideRests, "h", "s"},
        {kCmdShowHideTuplets, "sss", "hhh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Asked before this pass marks the page: on the first pass nothing has been selected yet,
        // and the command must be enabled all the same.
        EXPECT_TRUE(app->EvaluateCommand(c.command).enabled);
        EXPECT_EQ(States(c.command), c.before);
        SelectThePage();
        // The saved bytes also catch changes that the letters don't show, such as a position or
        // another kind of symbol altered along the way.
        const std::vector<uint8_t> before = Bytes();
        ASSERT_TRUE(RunCommand(c.command));
        EXPECT_EQ(States(c.command), c.after);
        const std::vector<uint8_t> after = Bytes();
        // Without this, a command that did nothing to the saved score would pass the byte
        // comparisons after undo and redo.
        EXPECT_NE(after, before);
        // A single undo has to restore the whole string. Were each symbol recorded as its own
        // step, only the last one would come back here.
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(States(c.command), c.before);
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        // A second run shows again what the first hid.
        SelectThePage();
        // Besides checking the swap back, this returns the kind to its starting state before the
        // next pass.
        ASSERT_TRUE(RunCommand(c.command));
        EXPECT_EQ(States(c.command), c.before);
    }
}

// The commands still count as run, since RunCommand reports that a handler ran and not that the
// score changed.
TEST_F(ShowHideCommandsTest, WithoutAMarkedAreaNothingChanges) {
    const std::vector<uint8_t> before = Bytes();
    for (int command : {kCmdShowHideStems, kCmdShowHideNotes, kCmdShowHideRests, kCmdShowHideTuplets})
        ASSERT_TRUE(RunCommand(command));
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ShowHideCommandsTest, TheDotsOfAHiddenNoteFollowTheSwitchesOfNotes) {
    view->resize(900, 700);
    view->UpdateNow();
    QCoreApplication::processEvents();
    Dot* dot = nullptr;
    // The first symbol is the chord at x 100, the one given a dot in SetUp.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(Symbols().at(0)))
        if (auto* each = dynamic_cast<Dot*>(attribute)) dot = each;
    ASSERT_NE(dot, nullptr);
    // The device pixels of the dot's rectangles that are not white.
    auto inked = [&](const QImage& image) {
        RectList rects;
        {
            // The context is borrowed only for the bounds call and given back at the end of the
            // block, before pixels are read.
            BorrowedDeviceContext borrowed(*view);
            dot->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        }
        int count = 0;
        // Any pixel that is not white counts, whoever drew it. The zero expected below thus
        // depends on no staff line or neighbouring symbol crossing the dot's rectangles.
        // Overlapping rectangles would count a pixel twice, which does no harm as only zero or
        // more than zero matters.
        for (const Rect& rect : rects) {
            const QPoint from = PageToDevice(view, rect.left, rect.top);
            const QPoint to = PageToDevice(view, rect.right, rect.bottom);
            for (int y = from.y(); y < to.y(); ++y)
                for (int x = from.x(); x < to.x(); ++x)
                    if (image.valid(x, y) && QColor(image.pixel(x, y)) != QColor(Qt::white)) ++count;
        }
        return count;
    };
    // Proves that the shown dot leaves ink where the count looks; otherwise the zero after hiding
    // would mean nothing.
    ASSERT_GT(inked(FullyRedrawnPage(view)), 0);

    // Hidden with the grey switch off: the note and its dot are gone from the screen.
    SelectThePage();
    ASSERT_TRUE(RunCommand(kCmdShowHideNotes));
    // Dropped before the pixels are counted, as any marking drawn over the dot would be taken for
    // its ink.
    view->GetPort()->DeleteSelection();
    // The front letter belongs to the dotted chord, so this confirms that the dot's own note is
    // hidden before its pixels are judged.
    ASSERT_EQ(States(kCmdShowHideNotes).front(), 'h');
    SetPrefGreyNotes(0);
    EXPECT_EQ(inked(FullyRedrawnPage(view)), 0);
    // With the grey switch on both are drawn grey.
    SetPrefGreyNotes(1);
    // One image serves both checks: some ink must be there, and none of it may be pure black.
    const QImage grey = FullyRedrawnPage(view);
    EXPECT_GT(inked(grey), 0);
    RectList rects;
    {
        BorrowedDeviceContext borrowed(*view);
        dot->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
    }
    // With no rectangles the loop below would check nothing and pass.
    ASSERT_FALSE(rects.empty());
    for (const Rect& rect : rects) {
        const QPoint from = PageToDevice(view, rect.left, rect.top);
        const QPoint to = PageToDevice(view, rect.right, rect.bottom);
        for (int y = from.y(); y < to.y(); ++y)
            for (int x = from.x(); x < to.x(); ++x)
                if (grey.valid(x, y)) {
                    EXPECT_NE(QColor(grey.pixel(x, y)), QColor(Qt::black)) << x << "," << y;
                }
    }
    // Puts the switch back to the off value set earlier in the test.
    SetPrefGreyNotes(0);
}
