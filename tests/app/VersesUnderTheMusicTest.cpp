// A verse laid with the lyric tool under the minuet's right hand, clicked on
// the first note of each measure of its second system as a user lays words
// under a melody: the words stand under the staff's music, every syllable
// clear of the stems turned down and of the beams under the notes, each
// verse on one line. The lyric tool set a syllable two line spaces under the
// staff's bottom line whatever hung there, and "mi" printed across the beam
// of the eighths of measure 5.
#include "EngravedScore.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "model/marks/Liriche.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The words typed into the lyric tool: a syllable, a note held over, another.
constexpr const char* kVerse = "do//mi";
// The minuet's second system, where the right hand's stems turn down over
// beams under its notes.
constexpr int kSecondSystem = 1;

class VersesUnderTheMusicTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        AnswerNoToKeepingChanges();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The measures of the page's system, in order.
    static std::vector<Measure*> MeasuresOf(Page* page, int index) {
        std::vector<Measure*> measures;
        for (System* system : Children<PageSystemRel>(page))
            if (index-- == 0)
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    measures.push_back(measure);
        return measures;
    }
    // The first note of the measure's first staff, the right hand's.
    static Note* FirstTrebleNote(Measure* measure) {
        MeasureStaff* treble = Children<MeasureMeasureStaffRel>(measure).Next();
        for (Voice* voice : Children<MeasureStaffVoiceRel>(treble))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
        return nullptr;
    }
    // The heights of the measure's syllables under the right hand.
    static std::set<int32_t> VerseHeights(Measure* measure) {
        std::set<int32_t> heights;
        MeasureStaff* treble = Children<MeasureMeasureStaffRel>(measure).Next();
        for (Voice* voice : Children<MeasureStaffVoiceRel>(treble))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) heights.insert(lyric->GetOffset().v);
        return heights;
    }
    // The ink check's faults of a syllable meeting the music of its staff.
    static std::vector<std::string> SyllablesOnTheMusic(Document* document) {
        std::vector<std::string> found;
        for (const std::string& fault : ScoreInkFaults(document, ""))
            if (fault.find("Liriche") != std::string::npos &&
                (fault.find("BeamMarker") != std::string::npos ||
                 fault.find("ChordSymbol") != std::string::npos))
                found.push_back(fault);
        return found;
    }
};

} // namespace

TEST_F(VersesUnderTheMusicTest, TheLyricToolLaysTheVerseUnderTheStemsAndBeams) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("minuet.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    DocumentPreferencesRel::Get<LirichePref>(document)->SetText(kVerse);
    const std::vector<Measure*> measures = MeasuresOf(view->GetPage(), kSecondSystem);
    ASSERT_FALSE(measures.empty());
    for (Measure* measure : measures) {
        SCOPED_TRACE(measure->GetNumber());
        Note* note = FirstTrebleNote(measure);
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteText));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText)),
                                       kCmdToolLyrics));
        ClickNoteHead(view, note);
        view->UpdateNow();
        EXPECT_EQ(VerseHeights(measure).size(), 1u) << "the verse stands on one line";
        EXPECT_EQ(SyllablesOnTheMusic(document), std::vector<std::string>{});
    }
}
