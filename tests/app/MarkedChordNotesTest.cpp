// A marked area over the upper head of a two-note chord: "Montrer-Cacher les
// notes" takes the notes whose heads lie in the area, not the whole chord,
// on the first (indented) system and on the next one alike, in one step that
// Undo takes back byte for byte.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int16_t kLowStepInMarkedChordNotes = 1;
constexpr int16_t kHighStepInMarkedChordNotes = 9;

class MarkedChordNotesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("chords.zun");
        // A chord on the bottom line and the top line in the first measure of each system.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            RecordingPort port;
            for (int system = 0; system < 2; ++system) {
                ChordSpec spec;
                spec.x = 300, spec.steps = {kLowStepInMarkedChordNotes, kHighStepInMarkedChordNotes};
                score.Chord(&port, score.MeasuresOf(system).at(0), spec);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    static ChordSymbol* ChordOf(System* system) {
        for (MeasureSymbol* symbol :
             Children<MeasureMeasureSymbolRel>(Children<SystemMeasureRel>(system).Next()))
            if (auto* chord = dynamic_cast<ChordSymbol*>(symbol)) return chord;
        return nullptr;
    }
    // Marks the width of the system's chord from half a line space above the
    // centre of its upper head to a quarter below it.
    void MarkUpperHead(System* system) {
        ChordSymbol* chord = ChordOf(system);
        ASSERT_NE(chord, nullptr);
        Rect bounds{};
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
            chord->GetBounds(bounds, view->GetPort());
        }
        Staff* staff = static_cast<Note*>(Children<StemNoteRel>(chord->FirstStem()).Next())->GetStaff();
        const int32_t half = staff->GetLineSpace() / 2;
        const int32_t centre =
            system->GetTop() + staff->GetBottom() - (kHighStepInMarkedChordNotes - 1) * half;
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{bounds.left, centre - half}, bottomRight{bounds.right, centre + half / 2};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }
    // Step and 'h' hidden or 's' shown of each note of the page's chords.
    std::string Notes() {
        std::string out;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (GenericNote* note : Children<StemNoteRel>(ChordOf(system)->FirstStem()))
                out += std::to_string(static_cast<Note*>(note)->GetStep()) +
                       (static_cast<Note*>(note)->IsHidden() ? "h " : "s ");
        return out;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(MarkedChordNotesTest, OnlyTheHeadsInTheMarkedAreaAreTaken) {
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(view->GetPage()))
        systems.push_back(system);
    ASSERT_EQ(systems.size(), 2u);
    const char* expected[] = {"9h 1s 9s 1s ", "9h 1s 9h 1s "};
    for (size_t i = 0; i < systems.size(); ++i) {
        SCOPED_TRACE(i);
        MarkUpperHead(systems[i]);
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdShowHideNotes));
        EXPECT_EQ(Notes(), expected[i]);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
        EXPECT_EQ(ReopenedBytes(after), after);
    }
}
