// A breath mark put on a note where a slur ends stands clear of the slur's
// curve, on an up-stem and a down-stem note, whether the slur is clicked in
// before the breath mark or after it: the slur's four points are clicked with
// the slur tool so that its end lies where the breath mark stands on a note
// without a slur, and the breath mark with its palette button. The ink of the
// breath mark (the pixels only the page with it has) keeps paper between it
// and the ink of the slur, and the window shows what a full redraw shows.
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/GlyphNoteAttribute.h"
#include "model/notes/Note.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"
#include "tools/insert/AttributeInsertion.h"
#include "tools/insert/PaletteToolState.h"
#include "tools/insert/SlurInsertion.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int16_t kBreathItem = 8;
constexpr int16_t kSlurItem = 2;
constexpr int16_t kMiddleLine = 5;

class BreathMarkBesideSlurTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
        DropPendingSlurPoints();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        ResetPaletteToolState();
        DropPendingSlurPoints();
        ShellFixture::TearDown();
    }

    // A score whose first measure holds one quarter on the middle line, its stem as told.
    CZunaWinView* OpenNote(const QString& name, uint8_t direction) {
        const QString path = folder.filePath(name);
        const bool written = WriteBuilderScore(path, 1, 2, 2, [direction](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            ChordSpec chord;
            chord.x = 500;
            chord.steps = {kMiddleLine};
            chord.direction = direction;
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
        });
        if (!written) return nullptr;
        CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
        if (!view) return nullptr;
        RunCommand(kCmdZoom200);
        view->UpdateNow();
        QCoreApplication::processEvents();
        return view;
    }

    void Choose(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        ASSERT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        QToolButton* button = PaletteItemButton(palette, kind, item);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        ASSERT_EQ(GetPaletteToolKind(), kind);
    }

    static Note* TheNote(CZunaWinView* view) {
        ChordSymbol* chord = FirstChordSymbol(view->WindowZuna::GetDocument());
        Stem* stem = chord ? Children<ChordSymbolStemRel>(chord).Next() : nullptr;
        return stem ? static_cast<Note*>(Children<StemNoteRel>(stem).Next()) : nullptr;
    }

    static void Click(CZunaWinView* view, QPoint at) {
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
        QCoreApplication::processEvents();
    }

    // A click with the breath-mark tool on the note's head.
    void ClickBreathMark(CZunaWinView* view) {
        Choose(kCmdPaletteSymbols3, CMainFrame::kSymbols3, kToolSymbols3, kBreathItem);
        Note* note = TheNote(view);
        ASSERT_NE(note, nullptr);
        const Point head = NoteHeadPoint(view, note);
        const QPoint at = PageToDevice(view, head.h, head.v);
        Click(view, at);
    }

    // The four clicks of the slur tool: from four line spaces left of the end
    // point, along its height, to the end point (page units).
    void ClickSlurEndingAt(CZunaWinView* view, Point end) {
        Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, kSlurItem);
        const int32_t space = ScoreBuilder::kLineSpace;
        const Point points[] = {{end.h - 4 * space, end.v + space / 2},
                                {end.h - 3 * space, end.v - space / 2},
                                {end.h - space, end.v - space / 2},
                                end};
        for (const Point& p : points)
            Click(view, PageToDevice(view, p.h, p.v));
        ASSERT_EQ(PendingSlurPointCount(), 0);
    }

    // Where the breath mark stands on the note with no slur: the middle of its page rectangle.
    Point BreathMarkMiddle(CZunaWinView* view) {
        auto* breath =
            static_cast<GlyphNoteAttribute*>(FindNoteAttribute(NoteAttributeKind::Respiro, TheNote(view)));
        if (!breath) return Point{0, 0};
        BorrowedDeviceContext borrowed(*view);
        const Rect r = breath->GetPageBounds(view->GetPort());
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    QTemporaryDir folder;
};

bool InkInBreathMarkTest(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
}

// The pixels inked in `with` but not in `without`.
std::vector<QPoint> AddedInk(const QImage& with, const QImage& without) {
    std::vector<QPoint> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (InkInBreathMarkTest(with, x, y) && !InkInBreathMarkTest(without, x, y)) ink.push_back({x, y});
    return ink;
}

// How many pixels of `mark` touch a pixel of `other` (the same or one of its eight neighbours).
int TouchingPixels(const std::vector<QPoint>& mark, const std::vector<QPoint>& other) {
    int touching = 0;
    for (const QPoint& m : mark)
        for (const QPoint& o : other)
            if (std::abs(m.x() - o.x()) <= 1 && std::abs(m.y() - o.y()) <= 1) {
                ++touching;
                break;
            }
    return touching;
}

} // namespace

TEST_F(BreathMarkBesideSlurTest, TheBreathMarkStandsClearOfASlurEndingAtItsNote) {
    struct Case {
        const char* name;
        uint8_t direction;
        bool slurFirst;
    };
    const Case cases[] = {{"down stem, slur first", 0, true},
                          {"down stem, breath mark first", 0, false},
                          {"up stem, slur first", 1, true},
                          {"up stem, breath mark first", 1, false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = OpenNote(QString("note-%1.zun").arg(index++), c.direction);
        ASSERT_NE(view, nullptr);
        const QImage bare = FullyRedrawnPage(view);
        // Where the breath mark stands without a slur, found by putting it on and taking it off.
        ClickBreathMark(view);
        const Point end = BreathMarkMiddle(view);
        ASSERT_NE(end.h, 0);
        view->Undo();
        ASSERT_EQ(FindNoteAttribute(NoteAttributeKind::Respiro, TheNote(view)), nullptr);
        ASSERT_TRUE(SamePixels(FullyRedrawnPage(view), bare, "breath-bare"));

        if (c.slurFirst) {
            ClickSlurEndingAt(view, end);
            ClickBreathMark(view);
        } else {
            ClickBreathMark(view);
            ClickSlurEndingAt(view, end);
        }
        ASSERT_NE(FindNoteAttribute(NoteAttributeKind::Respiro, TheNote(view)), nullptr);
        const QImage shown = ShownPage(view);
        // The breath mark taken off with its tool and put on again, before
        // any full redraw: each time the window shows what a full redraw shows.
        ClickBreathMark(view);
        ASSERT_EQ(FindNoteAttribute(NoteAttributeKind::Respiro, TheNote(view)), nullptr);
        const QImage shownAlone = ShownPage(view);
        const QImage slurAlone = FullyRedrawnPage(view);
        EXPECT_TRUE(SamePixels(shownAlone, slurAlone, "breath-off-" + std::to_string(index)));
        ClickBreathMark(view);
        const QImage shownAgain = ShownPage(view);
        const QImage full = FullyRedrawnPage(view);
        EXPECT_TRUE(SamePixels(shown, full, "breath-slur-" + std::to_string(index)));
        EXPECT_TRUE(SamePixels(shownAgain, full, "breath-again-" + std::to_string(index)));
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        full.save(QString(ZUNA_TEST_ARTIFACTS) + QString("/breath-beside-slur-%1.png").arg(index));

        // The breath mark's ink (the page with both less the page with the
        // slur alone) keeps a pixel of paper from the slur's (the page with
        // the slur alone less the bare page).
        const std::vector<QPoint> breathInk = AddedInk(full, slurAlone);
        const std::vector<QPoint> slurInk = AddedInk(slurAlone, bare);
        ASSERT_FALSE(breathInk.empty());
        ASSERT_FALSE(slurInk.empty());
        EXPECT_EQ(TouchingPixels(breathInk, slurInk), 0);
        RunCommand(kCmdFileClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
