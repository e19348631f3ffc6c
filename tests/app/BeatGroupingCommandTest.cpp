// "Grouper sur le temps" on the minuet through the command route: its eighths
// unbeamed by hand, the command beams them again as the example has them, by
// the beat, in one undoable step, and the flag glyphs' holders come back
// counted as they were.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/PageDrawContext.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class BeatGroupingCommandTest : public ShellFixture {
protected:
    // The base SetUp runs first because the document is opened through the application object. A
    // failed assertion leaves view null, which TearDown allows for.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("minuet.zun");
        ASSERT_TRUE(WriteMinuetScore(path));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    // The marks are dropped while the view still exists, before the base class takes the shell
    // down. TearDown runs even when SetUp stopped early, hence the null check.
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    Document* Doc() { return view->WindowZuna::GetDocument(); }
    void SelectThePage() { MarkWholePage(*view); }
    // Walks the shown page by system, measure, staff and voice. The order is the same on each
    // call, so two results of Beaming() can be compared entry by entry.
    std::vector<Voice*> VoicesOfPage() {
        std::vector<Voice*> voices;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        voices.push_back(voice);
        return voices;
    }
    // Each voice's beams as the sizes of its groups, '-' for an unbeamed symbol.
    std::vector<std::string> Beaming() {
        std::vector<std::string> all;
        for (Voice* voice : VoicesOfPage()) {
            std::string out;
            Beam* current = nullptr;
            for (BeamSymbol* symbol : VoiceBeamSymbols(voice)) {
                Beam* beam = FindBeamOfBeamSymbol(symbol);
                // A symbol under the same beam as the one before raises the last digit. Two beamed
                // eighths, an unbeamed symbol and three beamed eighths give "2-3". The null test
                // keeps neighbouring unbeamed symbols from being counted as one group.
                if (beam && beam == current) {
                    out.back() = static_cast<char>(out.back() + 1);
                    continue;
                }
                // Null after an unbeamed symbol, so a beam met after a gap starts a new group at
                // '1' instead of adding to the old one.
                current = beam;
                out += beam ? '1' : '-';
            }
            all.push_back(out);
        }
        return all;
    }
    // The holders of every flag glyph of the document.
    int FlagHolders() {
        int holders = 0;
        // The second name is split in two literals because a hex escape takes in as many hex
        // digits as follow: the 'd' of "down" would become part of \xA1. The 'u' of "up" is no hex
        // digit, so the first name can stay whole. A glyph the document lacks adds nothing to the
        // sum.
        for (const char* name : {"8\xA1up", "8\xA1"
                                            "down"})
            if (FontSymbol* glyph = DocumentFontSymbolRel::Find(Doc(), name)) holders += glyph->GetRefCount();
        return holders;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

// Compares three states by their beaming: as built, unbeamed by hand, and beamed by the command.
// The first and last must match, and one undo must lead back to the middle one.
TEST_F(BeatGroupingCommandTest, TheMinuetIsBeamedAgainByTheBeatInOneUndoableStep) {
    const std::vector<std::string> built = Beaming();
    int beamed = 0;
    // Counts groups of two or more symbols; '1' and '-' both sort below '2'. A score without such
    // groups would make the later comparisons prove nothing.
    for (const std::string& voice : built)
        for (char c : voice)
            beamed += c >= '2';
    ASSERT_GT(beamed, 0);

    // The example's choices: each beat alone, no sub-groups, no beams on a lone note.
    MemoryManager* manager = MemoryManager::Instance();
    // The preferences and the unbeaming go into an edit of their own, closed before the command
    // runs. The undo further down then returns to the unbeamed score and not to the one first
    // built.
    manager->BeginEdit();
    auto* notes = DocumentPreferencesRel::Get<NotePref>(Doc());
    ASSERT_NE(notes, nullptr);
    notes->SetTernaryBeamGrouping(BeamChoice::kTernaryEach);
    notes->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    notes->SetSubgroupCompletion(BeamChoice::kLeaveSubgroups);
    notes->SetSingleNoteBeam(BeamChoice::kSingleNoteUnbeamed);
    {
        // Unbeam is called directly here, outside a command, so the test borrows the device
        // context and sets the draw context and note preferences itself before the first call. The
        // block ends the borrowing before the edit is closed.
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        SetDrawContext(view->GetPort(), Doc(), view->GetPage(), view->GetSheet());
        SetCurrentNotePref(Doc(), view->GetPort());
        for (Voice* voice : VoicesOfPage())
            for (BeamSymbol* symbol : VoiceBeamSymbols(voice))
                Unbeam(view->GetPort(), view->GetSheet(), symbol, true);
    }
    manager->EndEdit();
    const std::vector<std::string> unbeamed = Beaming();
    ASSERT_NE(unbeamed, built);
    // No character other than '-' may remain, so a single leftover beam in a voice fails; a voice
    // without symbols gives an empty string and passes.
    for (const std::string& voice : unbeamed)
        EXPECT_EQ(voice.find_first_not_of('-'), std::string::npos) << voice;
    // Taken while the eighths carry their flags. Beaming must lower this number, and undoing must
    // bring back exactly the same one, which would catch a holder dropped or counted twice.
    const int flagsUnbeamed = FlagHolders();

    EXPECT_TRUE(app->EvaluateCommand(kCmdBeamOnBeat).enabled);
    SelectThePage();
    ASSERT_TRUE(RunCommand(kCmdBeamOnBeat));
    EXPECT_EQ(Beaming(), built);
    EXPECT_LT(FlagHolders(), flagsUnbeamed);

    // A single undo has to restore all the voices; if the command had made several steps, some
    // beams would still be there.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Beaming(), unbeamed);
    EXPECT_EQ(FlagHolders(), flagsUnbeamed);

    // Run twice: the same beams.
    for (int run = 0; run < 2; ++run) {
        // The first run starts from the unbeamed score that the undo left, the second from the
        // score already beamed, so the second shows that the command keeps its own result.
        SelectThePage();
        ASSERT_TRUE(RunCommand(kCmdBeamOnBeat));
        EXPECT_EQ(Beaming(), built) << "run " << run;
    }
}
