// Edit > "Effacer", "Copier" and "Couper" and the Notes menu's accidental
// commands through the command route: one undoable step each (none for the
// copy), undone and redone byte for byte.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteClipboard.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Runs the erase, copy, cut and accidental commands on a small score opened in a window, and
// checks what they leave behind. SetUp writes the score to a temporary folder and opens it through
// the application. A test then marks an area or selects a handle, runs the command, and compares
// the saved bytes and the count of remaining symbols before the command, after it, and after Undo
// or Redo. The structure check over the store's current pool catches damage that the counts don't
// show. The clipboard lists are shared by the whole process, so the cut and copy tests read them
// right after their own command.
class DeletionCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the score is opened through its application object
        // further down.
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("mixed.zun");
        // On the violin staff of the first system: chords, a rest, a dynamics
        // mark, a hairpin and a slur over both measures, a clef change in the
        // second; a text on the page.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            // The score is built and written to disk before any window shows it, so fonts and
            // glyphs are acquired on a recording port that lives only as long as this callback.
            RecordingPort port;
            Document* document = score.GetDocument();
            Measure* first = score.MeasuresOf(0).at(0);
            Measure* second = score.MeasuresOf(0).at(1);
            MeasureStaff* a = score.MeasureStaffAt(first, 0);
            MeasureStaff* b = score.MeasureStaffAt(second, 0);
            MeasureStaffMeasStaffSymRel::NewStaticClaf(
                a, AcquireFontSymbol(&port, document, ClafKinds::GlyphName(ClafKinds::kTreble)),
                ClafKinds::kTreble, 0, 0, ClafKinds::Y(ClafKinds::kTreble));
            // The chord with steps 5 and 7 is the only one with two heads. The test that marks a
            // single head of a chord needs it to find an upper and a lower note.
            const struct {
                int32_t x;
                uint8_t value;
                std::vector<int16_t> steps;
            } chords[] = {{100, 4, {2}}, {300, 4, {5, 7}}, {700, 8, {4}}};
            for (const auto& c : chords) {
                ChordSpec spec;
                spec.x = c.x, spec.value = c.value, spec.steps = c.steps;
                score.Chord(&port, first, spec);
            }
            RestSpec rest;
            rest.x = 500;
            score.Rest(&port, first, rest);
            ChordSpec later;
            later.x = 800, later.steps = {6};
            score.Chord(&port, second, later);
            MeasureStaffMeasStaffSymRel::Link(
                a, new Dinamiche(AcquireFontSymbol(&port, document, DynamicsKinds::GlyphName(1)), 300, 7000));
            auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 6000);
            // The hairpin itself is not linked to a staff: one anchor in each of the two cells
            // leads to it, so it counts twice in Left(). The slur below is anchored the same way.
            for (MeasureStaff* cell : {a, b}) {
                auto* mark = new MarkHairpin();
                MeasureStaffMeasStaffSymRel::Link(cell, mark);
                HairpinMarkHairpinRel::Link(hairpin, mark);
            }
            auto* slur = new Slur(100, -500, 300, -900, 600, -900, 900, -500, a, a, b, b, 10);
            for (MeasureStaff* cell : {a, b}) {
                auto* mark = new MarkSlur();
                MeasureStaffMeasStaffSymRel::Link(cell, mark);
                SlurMarkSlurRel::Link(slur, mark);
            }
            // This clef change is the one symbol that Cut leaves in place and Erase removes, so
            // Left() is 1 after a cut and 0 after an erasure.
            MeasureStaffMeasStaffSymRel::NewMovingClaf(
                b, AcquireFontSymbol(&port, document, ClafKinds::GlyphName(2)), 2, 0, 80, 400,
                ClafKinds::Y(2));
            // The erase test looks this font up again with the same name and numbers, so a change
            // here must be made there too.
            PagePageTextRel::Link(score.PageAt(0),
                                  new PageText(new GenericText(DocumentFontRel::AcquireFont(
                                                                   &port, document, "Courier New", 240, 0),
                                                               "Sonatine"),
                                               2500, 300));
        }));
        // A failed open stays null through the cast and is caught by the check below. A fatal
        // failure in SetUp makes GoogleTest skip the test body.
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, and view is then still null. The selection
        // is dropped while the window is there, before the base fixture's teardown.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    // The selection tool's area over the whole page.
    void SelectThePage() { MarkWholePage(*view); }
    static std::vector<uint8_t> Bytes() { return SavedBytes(); }
    // What is left on the first system's violin staff and on the page.
    int Left() {
        int count = 0;
        // Only the page's first system is counted, the one SetUp filled. Taking the first child
        // without a check requires a page with at least one system.
        System* system = *Children<PageSystemRel>(view->GetPage()).begin();
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            // Chords and rests hang on the measure, so they are counted for the measure as a
            // whole, while the staff symbols below come from its first cell alone.
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                count += symbol != nullptr;
            MeasureStaff* cell = *Children<MeasureMeasureStaffRel>(measure).begin();
            // The static clef at the start of the staff is left out of the count, since it stays
            // in the score; a moving clef is counted. Without this exception the count could not
            // reach 0 after erasing the page.
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                count += dynamic_cast<StaticClaf*>(symbol) == nullptr;
        }
        for (PageText* text : Children<PagePageTextRel>(view->GetPage()))
            count += text != nullptr;
        return count;
    }
    // Sums the uses of the glyphs rather than the glyphs themselves. Two glyphs used 3 times and
    // once give 4, and the sum falls to 3 when one use goes, even if both glyphs stay in the
    // document.
    static int Glyphs(Document* doc) {
        int count = 0;
        for (FontSymbol* s = DocumentFontSymbolRel::First(doc); s; s = DocumentFontSymbolRel::Next(doc, s))
            count += s->GetRefCount();
        return count;
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(DeletionCommandsTest, EffacerDeletesAMixedSelectionInOneStepUndoneAndRedoneByteForByte) {
    // Asked before the area is set, so the command has to be enabled without the selection made
    // below.
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditErase).enabled);
    // This is the score model, not the window document in the fixture's field of a similar name;
    // the qualified call picks the window base class's accessor.
    Document* doc = view->WindowZuna::GetDocument();
    SelectThePage();
    const int leftBefore = Left();
    // On an empty staff the later expectation of 0 would hold without the command doing anything.
    ASSERT_GT(leftBefore, 0);
    const std::vector<uint8_t> before = Bytes();
    const int glyphsBefore = Glyphs(doc);

    ASSERT_TRUE(RunCommand(kCmdEditErase));
    EXPECT_EQ(Left(), 0);
    // FirstFault gives null when it finds nothing wrong, so a broken structure fails here even if
    // the count is right.
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    EXPECT_LT(Glyphs(doc), glyphsBefore);
    EXPECT_EQ(DocumentFontRel::FindFont(doc, "Courier New", 240, 0), nullptr) << "the page text's font went";
    const std::vector<uint8_t> after = Bytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Left(), leftBefore);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(Left(), 0);
}

TEST_F(DeletionCommandsTest, TheAccidentalCommandsChangeTheSelectedNotesInOneUndoableStep) {
    for (int command : {kCmdSharp, kCmdFlat, kCmdNatural, kCmdEnharmonic})
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
    SelectThePage();
    const std::vector<uint8_t> before = Bytes();
    // The pointers are gathered once and read again after the command and after its Undo, so both
    // must work on these same note objects rather than replace them.
    std::vector<Note*> notes;
    System* system = *Children<PageSystemRel>(view->GetPage()).begin();
    Measure* first = *Children<SystemMeasureRel>(system).begin();
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(first))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
            for (Note* note = chordSymbol->FirstStem()->FirstNote(); note;
                 note = note == chordSymbol->FirstStem()->LastNote() ? nullptr
                                                                     : chordSymbol->FirstStem()->LastNote())
                notes.push_back(note);
    // With no notes the loops below would pass without checking anything.
    ASSERT_FALSE(notes.empty());

    ASSERT_TRUE(RunCommand(kCmdSharp));
    for (Note* note : notes)
        EXPECT_EQ(note->GetAccidentalCode(), 1);
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    // A single Undo has to bring back both the bytes and every gathered note, which shows that the
    // command made one step for all of them.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    for (Note* note : notes)
        EXPECT_EQ(note->GetAccidentalCode(), 0);
}

// The accidental commands change the notes whose heads the area holds, not
// every note of a chord that the area touches.
TEST_F(DeletionCommandsTest, AnAccidentalCommandChangesOnlyTheMarkedHeadsOfAChord) {
    {
        // The braces give the borrowed device context back as soon as the page is drawn, before
        // the command runs.
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    System* system = *Children<PageSystemRel>(view->GetPage()).begin();
    std::vector<Note*> notes;
    Note* upper = nullptr;
    Note* lower = nullptr;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol)) {
                Stem* stem = chordSymbol->FirstStem();
                for (Note* note = stem->FirstNote(); note;
                     note = note == stem->LastNote() ? nullptr : stem->LastNote())
                    notes.push_back(note);
                // Differing ends mean a chord of at least two notes. If SetUp gained a second such
                // chord, the last one found would be used.
                if (stem->FirstNote() != stem->LastNote())
                    upper = stem->FirstNote(), lower = stem->LastNote();
            }
    ASSERT_NE(upper, nullptr);
    // A band across the page around the upper head's line or space: it holds
    // that head and none a step or more below it.
    const int32_t half = upper->GetStaff()->GetLineSpace() / 2;
    // Step 1 lies on the staff's bottom line and each step up is half a line space, with v growing
    // downwards. Step 7 is thus 6 halves above the bottom line and step 5 is 4 halves above it.
    // The staff's bottom is relative to its system, hence the system's top is added.
    const int32_t y = upper->GetStaff()->GetBottom() + system->GetTop() - (upper->GetStep() - 1) * half;
    WRegion* area = view->GetPort()->NewRegion();
    // With a line space of 200, half is 100 and the band runs from y - 90 to y + 40, while the
    // neighbouring steps lie at y - 100 and y + 100. Multiplying before dividing matters: 4 / 10
    // alone is 0 in integers.
    Point topLeft{-30000, y - half * 9 / 10}, bottomRight{30000, y + half * 4 / 10};
    view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
    view->GetPort()->SetSelection(area);

    ASSERT_TRUE(RunCommand(kCmdSharp));
    // Notes of the whole system are checked, so a sharp given to another chord fails as well as
    // one on the lower head.
    for (Note* note : notes)
        EXPECT_EQ(note->GetAccidentalCode(), note == upper ? 1 : 0) << "step " << note->GetStep();
    EXPECT_EQ(lower->GetAccidentalCode(), 0);
}

// A selected handle of a slur's set: "Effacer" deletes the slur even without
// a selection area, and no handle is left in the window.
TEST_F(DeletionCommandsTest, EffacerDeletesTheSlurOfASelectedHandleAndRemovesEveryHandle) {
    Document* doc = view->WindowZuna::GetDocument();
    System* system = *Children<PageSystemRel>(view->GetPage()).begin();
    Measure* first = *Children<SystemMeasureRel>(system).begin();
    MeasureStaff* cell = *Children<MeasureMeasureStaffRel>(first).begin();
    Slur* slur = nullptr;
    // The slur is reached through its anchor in the first measure's cell, as the cell holds no
    // link to the slur itself.
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
        if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) slur = SlurMarkSlurRel::GetSlur(mark);
    ASSERT_NE(slur, nullptr);
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        SlurAllCP* handles = SlurAllCP::Make(view->GetPort(), slur, SystemCrd(doc, view->GetPage(), system));
        ASSERT_NE(handles, nullptr);
        view->AddControlPoint(handles);
        // One handle of the set is selected and no area is marked, so this handle alone tells the
        // command what to delete.
        handles->Points().at(1)->SetSelected(true, view);
    }
    const int leftBefore = Left();
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    // The whole set has to go, not just the selected handle, because the slur it belongs to is no
    // longer in the score.
    EXPECT_TRUE(view->GetControlPoints()->IsEmpty());
    EXPECT_EQ(Left(), leftBefore - 2) << "the slur's two anchors";
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Left(), leftBefore);
}

TEST_F(DeletionCommandsTest, CouperTakesTheSelectionOutInOneStepThatUndoBringsBackByteForByte) {
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditCut).enabled);
    SelectThePage();
    const int leftBefore = Left();
    const std::vector<uint8_t> before = Bytes();

    ASSERT_TRUE(RunCommand(kCmdEditCut));
    EXPECT_EQ(Left(), 1) << "a clef change is never cut";
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    // A reference to the shared lists, so the checks after Undo and Redo below see their current
    // state without fetching them again.
    ClipboardLists& lists = ClipboardLists::Instance();
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_TRUE(lists.voiceSymbols.IsNotEmpty());
    EXPECT_TRUE(lists.pageTexts.IsNotEmpty());
    EXPECT_EQ(lists.sourceWindow, view);

    const std::vector<uint8_t> after = Bytes();

    // Undo puts the music back; Redo takes it out again, pending for a paste.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Left(), leftBefore);
    // Undo ends the pending state but keeps the lists filled, as after a copy: the music is back
    // in the score and can still be pasted. Redo makes the cut pending again.
    EXPECT_FALSE(lists.pendingCut);
    EXPECT_TRUE(lists.voiceSymbols.IsNotEmpty());
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(Left(), 1);
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
}

TEST_F(DeletionCommandsTest, CopierChangesNothingAndEffacerAfterCopierOrCouperLeavesNothingStaleToPaste) {
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditCopy).enabled);
    SelectThePage();
    const std::vector<uint8_t> before = Bytes();
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    ClipboardLists& lists = ClipboardLists::Instance();
    EXPECT_TRUE(lists.voiceSymbols.IsNotEmpty());
    EXPECT_FALSE(lists.pendingCut);
    EXPECT_EQ(Bytes(), before);
    // The score was just opened from a file, so an enabled Undo could only come from the copy.
    EXPECT_FALSE(app->EvaluateCommand(kCmdEditUndo).enabled) << "no edit step";
    // Holds the references taken at the copy. The same values are tested after the erasure and
    // after its Undo, so the answer goes from live to not live and back to live.
    PasteSource source;
    source.document = view->WindowZuna::GetDocument();
    source.firstMeasure = lists.firstCopiedMeasure.measure;
    source.firstDocStaff = lists.firstCopiedDocStaff.docStaff;
    EXPECT_TRUE(ClipboardReferencesAreLive(source));
    // The erased music is no longer there to paste; its Undo brings it back.
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    EXPECT_FALSE(ClipboardReferencesAreLive(source));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(ClipboardReferencesAreLive(source));

    // A cut left pending stays through the erasure of what the page still
    // holds: its music, out of the score, waits to be pasted.
    SelectThePage();
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    ASSERT_TRUE(lists.pendingCut);
    // The area is marked anew before each command, so the sequence does not depend on whether a
    // command keeps the selection. What is left to erase here is the clef change that the cut
    // passed over.
    SelectThePage();
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_TRUE(lists.voiceSymbols.IsNotEmpty());
    // The cut filled the lists again, so the first measure and staff are read anew, and the source
    // is now marked as a pending cut.
    source.pendingCut = true;
    source.firstMeasure = lists.firstCopiedMeasure.measure;
    source.firstDocStaff = lists.firstCopiedDocStaff.docStaff;
    EXPECT_TRUE(ClipboardReferencesAreLive(source));
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
}

// A band over the upper half of the page text's letters, as the arrow's
// rubber band leaves it: "Couper" takes the text it shows, as "Effacer"
// does, in one step that Undo gives back byte for byte.
TEST_F(DeletionCommandsTest, CouperTakesAPageTextMarkedOverTheUpperHalfOfItsLetters) {
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    PageText* text = *Children<PagePageTextRel>(view->GetPage()).begin();
    ASSERT_NE(text, nullptr);
    // The rectangle is measured on the window's own port, the one that also receives the area, so
    // both are in the same page units.
    const Rect drawn = text->PageRect(view->GetPort());
    Point at{0, 0};
    text->GetPosition(at);
    // The text's position is counted from the top margin, while the drawn rectangle is on the
    // page, so the margin is added before the two are compared.
    const int32_t baseline = at.v + view->GetPage()->GetTopMargin();
    ASSERT_LE(drawn.top, baseline - 200) << "letters tall enough to mark their upper half alone";
    WRegion* area = view->GetPort()->NewRegion();
    // The band covers 20 to 60 units below the top of the letters. Since the top is at least 200
    // above the baseline, the band ends at least 140 above it and never touches the baseline.
    Point topLeft{drawn.left, drawn.top + 20}, bottomRight{drawn.right, drawn.top + 60};
    view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
    view->GetPort()->SetSelection(area);
    const std::vector<uint8_t> before = Bytes();

    ASSERT_TRUE(RunCommand(kCmdEditCut));
    EXPECT_TRUE(ClipboardLists::Instance().pageTexts.IsNotEmpty());
    // The text object outlives the cut: it is off the page but kept in the clipboard lists, so the
    // pointer can still be asked for its page.
    EXPECT_EQ(PagePageTextRel::GetPage(text), nullptr) << "the marked text left the page";
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
}
