// The voice box of the main toolbar as the user chooses from it: a single
// voice shows the notes of the other voices grey, and the arrow passes them
// over; "Toutes" gives them back in black to be taken again.
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/WindowSheet.h"
#include "model/notes/ChordSymbol.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ink darker than this is the black of the voice shown; the grey of the
// other voices is lighter.
constexpr int kBlackInk = 60;
constexpr int kVoiceBoxAll = 0;
constexpr int kVoiceBoxSecond = 2;

class VoiceBoxTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("voice-one.zun");
        // One chord, in voice 1 of the first measure.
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

    // The darkest grey of the view's pixels around the point.
    static int DarkestAround(CZunaWinView* view, QPoint at) {
        const QImage& image = view->GetSurface().Image();
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(at.x() + dx, at.y() + dy))
                    darkest = std::min(darkest, qGray(image.pixel(at.x() + dx, at.y() + dy)));
        return darkest;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(VoiceBoxTest, ASingleVoiceGreysTheOthersAndTheArrowPassesThemOver) {
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    ChordSymbol* chord = FirstChordSymbol(view->WindowZuna::GetDocument());
    ASSERT_NE(chord, nullptr);
    const QPoint at = FirstPixelWhere(
        view, [&](int32_t h, int32_t v) { return chord->HitTest(view->GetPort(), view->GetPage(), h, v); });
    ASSERT_GE(at.x(), 0);
    ASSERT_LT(DarkestAround(view, at), kBlackInk);
    QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
    ASSERT_TRUE(voices->isEnabled());

    emit voices->activated(kVoiceBoxSecond);
    view->UpdateNow();
    EXPECT_EQ(view->GetSheet()->CurrentVoice(), kVoiceBoxSecond);
    EXPECT_GE(DarkestAround(view, at), kBlackInk) << "the chord of voice 1 is not grey";
    // The press finds nothing to take and opens the rubber band.
    view->ClearUndo();
    EXPECT_TRUE(SendPress(view->viewport(), QPointF(at))) << "the arrow took a chord of a voice not shown";
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at), Qt::NoButton);
    EXPECT_FALSE(view->CanUndo());

    // Drawn anew ("Redessiner"), the page keeps the voice chosen.
    ASSERT_TRUE(RunCommand(kCmdRedraw));
    view->UpdateNow();
    EXPECT_GE(DarkestAround(view, at), kBlackInk);

    emit voices->activated(kVoiceBoxAll);
    view->UpdateNow();
    EXPECT_EQ(view->GetSheet()->CurrentVoice(), kVoiceBoxAll);
    EXPECT_LT(DarkestAround(view, at), kBlackInk);
    EXPECT_TRUE(PressToDrag(view->viewport(), QPointF(at), "the chord"));
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at), Qt::NoButton);
}
