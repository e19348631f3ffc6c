// The character keys of the score view, typed into the real view: note
// values, rests, accidentals, tools and the space bar's playback toggle.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/ScoreViewKeys.h"
#include "app/ShellFlags.h"
#include "edit/ToolbarState.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <string>

namespace {

class ScoreViewKeysTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("keys.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 1, [](ScoreBuilder&) {}));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        ScoreViewKeys::InstallPlayback({[this] { ++starts; }, [this] { ++stops; }});
    }
    void TearDown() override {
        ScoreViewKeys::InstallPlayback({});
        gPlaying = false;
        gRecording = false;
        ShellFixture::TearDown();
    }
    void Type(const std::string& keys) {
        for (char key : keys) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
            QApplication::sendEvent(view, &event);
        }
    }
    static int Item() { return GetPaletteToolItem(kToolNotes); }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    int starts = 0;
    int stops = 0;
};

} // namespace

TEST_F(ScoreViewKeysTest, DigitsLettersAndRestsChooseTheToolOfTheNotesPalette) {
    const struct {
        std::string keys;
        int item;
        int32_t mode;
    } cases[] = {
        {"1", 3, ToolbarState::kInsertMode},
        {"4", 9, ToolbarState::kInsertMode},
        {"8", 17, ToolbarState::kInsertMode},
        {"3r", 8, ToolbarState::kInsertMode},
        {"3rR", 7, ToolbarState::kInsertMode},
        {"s", 23, ToolbarState::kInsertMode},
        {"F", 24, ToolbarState::kInsertMode},
        {"n", 26, ToolbarState::kInsertMode},
        // "R" on an accidental chooses the quarter note.
        {"nR", 7, ToolbarState::kInsertMode},
        {"4a", 9, ToolbarState::kArrowMode},
        {"4e", 9, ToolbarState::kEraserMode},
        {"4ep", 9, ToolbarState::kInsertMode},
        // "9" and "0" do nothing.
        {"5a90", 11, ToolbarState::kArrowMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Type(c.keys);
        EXPECT_EQ(GetPaletteToolKind(), kToolNotes);
        EXPECT_EQ(Item(), c.item);
        EXPECT_EQ(DefaultToolbar::GetCursorMode(), c.mode);
    }
    EXPECT_EQ(ScoreViewKeys::SwappedItem(1), 7);
    EXPECT_EQ(ScoreViewKeys::SwappedItem(2), 7);
    EXPECT_EQ(ScoreViewKeys::SwappedItem(18), 17);
}

// A character beyond the first 256 is no key of the view, whatever its low
// byte: the French "œ" (low byte "S") chooses no sharp, "Ġ" (low byte a
// space) plays nothing.
TEST_F(ScoreViewKeysTest, CharactersBeyondLatin1ChooseNothing) {
    Type("4");
    for (char16_t character : {u'\u0153', u'\u0152', u'\u0120', u'\u0131', u'\u0141'}) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(character)));
        QApplication::sendEvent(view, &event);
        EXPECT_EQ(Item(), 9) << int(character);
        EXPECT_EQ(DefaultToolbar::GetCursorMode(), ToolbarState::kInsertMode) << int(character);
    }
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(gPlaying);
}

TEST_F(ScoreViewKeysTest, TheSpaceBarStartsAndStopsPlaybackAndOnlyItActsMeanwhile) {
    Type("4");
    Type(" ");
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(gPlaying);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), ToolbarState::kArrowMode);
    // While it plays the other keys are ignored.
    Type("6e");
    EXPECT_EQ(Item(), 9);
    Type(" ");
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(gPlaying);
    EXPECT_EQ(DefaultToolbar::GetCursorMode(), ToolbarState::kArrowMode);
    // While recording the space bar ends the recording.
    gRecording = true;
    Type(" ");
    EXPECT_FALSE(gRecording);
    EXPECT_EQ(starts, 1);
}
