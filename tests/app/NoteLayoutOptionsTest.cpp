// The note settings' head shapes, sizes, stem height and accidental spacing
// given to the selected notes, in one step undone byte for byte.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "edit/notes/NoteLayoutOptions.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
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

// Builds a one-staff score of four single-note chords, marks its page and checks how the layout
// settings reach the heads and stems. The test of the selected notes first changes the document's
// NotePref in an edit step, then lets NoteCommands::ApplyNoteLayout work on the selection, so the
// page must be marked before each call. Looks reads the result back from the model as text, while
// Bytes compares the saved document around undo and redo. The glyph names and the custom head's
// description are checked on the functions alone, without the selection.
class NoteLayoutOptionsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("layout.zun");
        // A half, a double whole, an eighth and a grace half.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            const struct {
                uint8_t value;
                bool grace;
            } chords[] = {
                {2, false}, {NoteValue::kDoubleWhole, false}, {NoteValue::kEighth, false}, {2, true}};
            int32_t x = 100;
            // The chords stand 200 units apart, at 100, 300, 500 and 700, and Looks lists them in
            // this order; a chord added here needs its own entry in every list the tests expect.
            for (const auto& c : chords) {
                ChordSpec spec;
                spec.x = x, spec.value = c.value, spec.grace = c.grace, spec.steps = {4};
                x += 200;
                score.Chord(&port, first, spec);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        SelectThePage();
    }
    void TearDown() override {
        // The view is still null when an assertion in SetUp stopped before it was found, and
        // TearDown runs even then. The selection goes first, while the view and its port still
        // exist.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    void SelectThePage() { MarkWholePage(*view); }
    static std::vector<uint8_t> Bytes() { return SavedBytes(); }
    // Per note: head glyph, size and stem length.
    std::vector<std::string> Looks() {
        std::vector<std::string> out;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                                // Only the first note of each chord is read. That covers the whole
                                // score here because each chord is built with the single step 4;
                                // chords of more notes would need a loop.
                                auto* note = static_cast<Note*>(Children<ChordNoteRel>(chord).Next());
                                out.push_back(std::string(note->GetHead()->GetName()) + " " +
                                              std::to_string(note->GetSize()) + " " +
                                              std::to_string(StemNoteRel::GetStem(note)->GetLength()));
                            }
        return out;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(NoteLayoutOptionsTest, HeadShapesAndTheCustomHeadsDescriptionOnACopyOfTheFontsName) {
    // By value, the head depends on the note value: 2 gives Meta, 1 gives Intero, 11 gives
    // DoppioIntero, and 8 gives Quarto. The fixed shapes ignore the value, a grace note puts Grace
    // before the name, and the custom shape has no name of its own here, so it gives an empty
    // string.
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kByValue, 2, false), "Meta");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kByValue, 11, false), "DoppioIntero");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kByValue, 1, false), "Intero");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kByValue, 8, false), "Quarto");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kByValue, 2, true), "GraceMeta");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kCross, 4, false), "Croce");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kOpenDiamond, 4, true), "GraceLosangaVuota");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kFilledDiamond, 4, false), "LosangaPiena");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kLine, 4, false), "Linea");
    EXPECT_EQ(HeadShapeGlyphName(HeadShape::kCustom, 4, false), "");
    RecordingPort port;
    ZunaFont font("Times New Roman", 12, 0, &port);
    // The description is a list of lines: the head's name with its character, the face with its
    // spaces turned into underscores, the size 12 and three zeros. The underscores go into a copy,
    // which the check of GetFace below confirms.
    EXPECT_EQ(CustomHeadDescription(&font, 'x', false), "Customx\nTimes_New_Roman\n12\n0\n0\n0\n");
    EXPECT_EQ(CustomHeadDescription(&font, 'x', true), "GraceCustomx\nTimes_New_Roman\n12\n0\n0\n0\n");
    // The font keeps its own name.
    EXPECT_EQ(font.GetFace(), "Times New Roman");
}

TEST_F(NoteLayoutOptionsTest, TheSelectedNotesTakeTheSettingsInOneUndoableStep) {
    auto* settings = DocumentPreferencesRel::Get<NotePref>(view->WindowZuna::GetDocument());
    ASSERT_NE(settings, nullptr);
    MemoryManager::Instance()->BeginEdit();
    settings->SetStemHeight(420);
    settings->SetHeadSize(80);
    MemoryManager::Instance()->EndEdit();
    SelectThePage();
    // Taken after the settings were stored in their own step, so the undo below must bring back
    // the old heads and stems but keep the 420 and 80 in the preferences. Taken any earlier, the
    // snapshot would not match after one undo.
    const std::vector<uint8_t> before = Bytes();
    NoteCommands::ApplyNoteLayout(HeadShape::kByValue);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"Meta 80 420", "DoppioIntero 80 420", "Quarto 80 420",
                                                 "GraceMeta 80 420"}));
    const std::vector<uint8_t> after = Bytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(Bytes(), after);
    // The page is marked again so that the second call has its notes whatever undo and redo did to
    // the selection. Every value now takes the same cross, and only the grace note keeps its
    // prefix.
    SelectThePage();
    NoteCommands::ApplyNoteLayout(HeadShape::kCross);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"Croce 80 420", "Croce 80 420", "Croce 80 420",
                                                 "GraceCroce 80 420"}));
}
