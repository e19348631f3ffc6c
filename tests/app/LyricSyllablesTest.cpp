// The lyric tool clicked on the first note of a voice, as the user makes the
// click: an empty syllable leaves its note to the syllable before (a
// melisma), a note tied from the one before takes no syllable of its own,
// and the text that finds no note is named in the status bar instead of
// vanishing.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "ViewPixels.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/SymbolAtPoint.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkValue.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The violin's steps, four quarters a measure: only the third and fourth
// chords are alike, so "Liaisons" over the page ties those two alone.
const std::vector<int16_t> kLyricSyllablesSteps = {1, 2, 3, 3, 4, 5, 6, 7};
constexpr int kLyricSyllablesTiedChord = 3;

class LyricSyllablesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("lyrics.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& built, GraphicPort* port) {
            built.Clef(port, built.MeasuresOf(0).front(), 0, ClafKinds::kTreble);
            for (size_t i = 0; i < kLyricSyllablesSteps.size(); ++i) {
                ChordSpec quarter;
                quarter.x = 100 + int32_t(i % 4) * 240;
                quarter.steps = {kLyricSyllablesSteps[i]};
                built.Chord(port, built.MeasuresOf(0).at(i / 4), quarter);
            }
        }));
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        chords = ViolinChords();
        ASSERT_EQ(chords.size(), kLyricSyllablesSteps.size());
        // The user ties the two alike notes: the whole page marked, "Liaisons".
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        view->GetPort()->DeleteSelection();
        ASSERT_TRUE(TiedFromBefore(chords.at(kLyricSyllablesTiedChord)));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The chords of the violin's voice in score order.
    std::vector<Chords*> ViolinChords() {
        std::vector<Chords*> found;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                MeasureStaff* violin = Children<MeasureMeasureStaffRel>(measure).Next();
                for (Voice* voice : Children<MeasureStaffVoiceRel>(violin))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol)) found.push_back(chord);
            }
        return found;
    }
    static bool TiedFromBefore(Chords* chord) {
        GenericNote* note = Children<ChordNoteRel>(chord).Next();
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            if (dynamic_cast<MarkValue*>(attribute)) return true;
        return false;
    }
    // The syllables under each chord, "" for none.
    std::vector<std::string> Syllables() {
        std::vector<std::string> texts;
        for (Chords* chord : chords) {
            std::string text;
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
                if (auto* lyric = dynamic_cast<Liriche*>(attribute)) text += lyric->GetText();
            texts.push_back(text);
        }
        return texts;
    }
    // The lyric tool chosen from the text palette and clicked on the first chord's head.
    void ClickTheFirstNoteWithTheLyricTool() {
        ASSERT_TRUE(RunCommand(kCmdPaletteText));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText)),
                                       kCmdToolLyrics));
        GenericNote* note = Children<ChordNoteRel>(chords.front()).Next();
        const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            GenericNoteCrd found(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
            FindNoteAt(view->GetSheet(), h, v, found);
            return found.GetGenericNote() == note;
        });
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    std::vector<Chords*> chords;
};

} // namespace

TEST_F(LyricSyllablesTest, EmptySyllablesHoldANoteTiedNotesTakeNoneAndTextLeftOverIsNamed) {
    const struct {
        const char* text;
        std::vector<std::string> syllables;
        const char* leftOver; // "" when nothing may be named
    } cases[] = {
        {"Lau/da/te/Do/mi//num/o/mnes//gen/tes",
         {"Lau", "da", "te", "", "Do", "mi", "", "num"},
         "o/mnes//gen/tes"},
        {"/a//b/", {"", "a", "", "", "b", "", "", ""}, ""},
        // What is left holds no syllable: nothing to name.
        {"a/b/c/d/e/f/g//", {"a", "b", "c", "", "d", "e", "f", "g"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Document* document = view->WindowZuna::GetDocument();
        DocumentPreferencesRel::Get<LirichePref>(document)->SetText(c.text);
        frame->statusBar()->clearMessage();
        ClickTheFirstNoteWithTheLyricTool();
        EXPECT_EQ(Syllables(), c.syllables);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        const std::string notice = frame->statusBar()->currentMessage().toStdString();
        if (*c.leftOver)
            EXPECT_NE(notice.find(std::string("«\u00a0") + c.leftOver + "\u00a0»"), std::string::npos)
                << notice;
        else
            EXPECT_EQ(notice, "");
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Syllables(), std::vector<std::string>(chords.size()));
    }
}
