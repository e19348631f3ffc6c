// The transport and counter palettes: the record range's checks as the user
// types and when a box is left, the range held to the document at every
// refresh, the metronome button, and the counter's fields.
#include "ShellFixture.h"

#include "app/BasePalette.h"

#include "app/CounterBar.h"
#include "app/TransportBar.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/PlayCounter.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace {

using BoxInTransportBarTest = TransportBar::Box;

// Stands in for a score of measures 1 to 40 with three beats in each, whatever measure is asked
// for. The expected values below rest on it: a beat of 5 or 7 checked as final comes back as 3.
TransportBar::Bounds FortyMeasuresOfThree() {
    TransportBar::Bounds bounds;
    bounds.first = 1;
    bounds.last = 40;
    bounds.beats = [](int32_t) { return 3; };
    return bounds;
}

} // namespace

TEST(TransportRangeChecks, TypingChecksLowerBoundsAndFinalChecksAll) {
    // Each range reads start measure, start beat, end measure, end beat. A case runs one check on
    // one box, and `expected` is what that box alone must hold afterwards.
    const struct {
        const char* what;
        TransportBar::Range range;
        BoxInTransportBarTest box;
        bool final;
        int16_t expected;
    } cases[] = {
        {"start beat 0 while typing", {1, 0, 40, 1}, TransportBar::kStartBeat, false, 1},
        {"end measure 99 while typing", {1, 1, 99, 1}, TransportBar::kEndMeasure, false, 99},
        {"end measure 99 when left: after the last, for step entry",
         {1, 1, 99, 1},
         TransportBar::kEndMeasure,
         true,
         99},
        {"start measure 0 while typing", {0, 1, 40, 1}, TransportBar::kStartMeasure, false, 1},
        {"start measure after the end, when left", {30, 1, 20, 1}, TransportBar::kStartMeasure, true, 20},
        {"start measure after the end, while typing", {30, 1, 20, 1}, TransportBar::kStartMeasure, false, 30},
        {"start beat after the end beat of its measure", {5, 3, 5, 2}, TransportBar::kStartBeat, false, 2},
        {"end beat before the start beat of its measure", {5, 2, 5, 1}, TransportBar::kEndBeat, false, 2},
        {"start beat past the meter, when left", {5, 5, 9, 1}, TransportBar::kStartBeat, true, 3},
        {"end beat past the meter, when left", {5, 1, 9, 7}, TransportBar::kEndBeat, true, 3},
        {"end measure before the start, when left", {10, 1, 5, 1}, TransportBar::kEndMeasure, true, 10},
        // Refused, not moved: the box gives back the start it had (TransportBar::Validate).
        {"start measure after the last, when left", {45, 1, 50, 1}, TransportBar::kStartMeasure, true, 45},
    };
    for (const auto& c : cases) {
        // Check corrects the range in place, so it works on a copy of the constant case.
        TransportBar::Range range = c.range;
        TransportBar::Check(c.box, range, FortyMeasuresOfThree(), c.final);
        // The array is indexed by the Box value, so its order must stay that of the enumerators.
        // For {5, 3, 5, 2} checked at kStartBeat, it picks the start beat, which Check has lowered
        // from 3 to the end beat 2.
        const int16_t values[] = {range.startMeasure, range.startBeat, range.endMeasure, range.endBeat};
        EXPECT_EQ(values[c.box], c.expected) << c.what;
    }
}

class TransportBarTest : public ShellFixture {
protected:
    // The base SetUp must run first, as it provides the frame used here. A failed ASSERT in SetUp
    // keeps the test body from running, so the tests use view and bar without testing them again.
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        bar = frame->Transport();
        ASSERT_NE(bar, nullptr);
        document = view->WindowZuna::GetDocument();
    }
    QString Shown(BoxInTransportBarTest box) { return bar->Edit(box)->text(); }
    // Replaces the whole text at once, then runs the check for a box still being typed in; leaving
    // the box is a separate Validate call with true.
    void Type(BoxInTransportBarTest box, const char* text) {
        bar->Edit(box)->setText(QString::fromUtf8(text));
        bar->Validate(box, false);
    }

    CZunaWinView* view = nullptr;
    TransportBar* bar = nullptr;
    Document* document = nullptr;
};

TEST_F(TransportBarTest, TheRangeComesFromTheScoreAndIsCheckedInItsBoxes) {
    RunCommand(kCmdShowTransport);
    // Read from the document, so the expected end follows the example score instead of a fixed
    // count.
    const QString last = QString::number(LastMeasureNumber(document));
    EXPECT_EQ(Shown(TransportBar::kStartMeasure), "1");
    EXPECT_EQ(Shown(TransportBar::kStartBeat), "1");
    EXPECT_EQ(Shown(TransportBar::kEndMeasure), last);
    EXPECT_EQ(Shown(TransportBar::kEndBeat), "1");

    Type(TransportBar::kStartBeat, "0");
    EXPECT_EQ(Shown(TransportBar::kStartBeat), "1") << "corrected at once";
    Type(TransportBar::kEndMeasure, "99");
    EXPECT_EQ(Shown(TransportBar::kEndMeasure), "99") << "left alone while typing";
    bar->Validate(TransportBar::kEndMeasure, true);
    EXPECT_EQ(Shown(TransportBar::kEndMeasure), "99") << "after the last measure: step entry adds pages";
    // Besides testing the step from 1 to 2, this makes 2 the last accepted start, the value the
    // box must fall back to at the end of the range checks.
    bar->Step(TransportBar::kStartMeasure, +1);
    EXPECT_EQ(Shown(TransportBar::kStartMeasure), "2");
    EXPECT_EQ(bar->GetRange().startMeasure, 2);

    // A start beyond the score (kept from a longer one) is not moved back
    // onto the last measure, which a recording would then write over: the
    // record command refuses it. The end may stay after it.
    Type(TransportBar::kStartMeasure, "500");
    // The end is still 99 when 500 is typed as the start. That passes because a start after the
    // end is only corrected when its box is left; typing 900 then puts the two in order again.
    Type(TransportBar::kEndMeasure, "900");
    RunCommand(kCmdShowTransport);
    EXPECT_EQ(Shown(TransportBar::kStartMeasure), "500");
    EXPECT_EQ(Shown(TransportBar::kEndMeasure), "900");
    // Left, its box refuses it and gives back the start accepted there before.
    bar->Validate(TransportBar::kStartMeasure, true);
    EXPECT_EQ(Shown(TransportBar::kStartMeasure), "2");

    // Kept to be looked at: both palettes as they are drawn.
    RunCommand(kCmdShowCounter);
    // Saving a pixmap does not create folders, so the artifact folder has to exist first.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    // The first value counts 240 to the second, so 65 * 240 is one minute and five seconds.
    frame->ShowCounter({(60 + 5) * 240, 7, 2, 0, 96, 4});
    const struct {
        int index;
        const char* file;
    } palettes[] = {{CMainFrame::kAudio, "/transport-palette.png"},
                    {CMainFrame::kCounter, "/counter-palette.png"}};
    for (const auto& shown : palettes) {
        BasePalette* palette = frame->Palette(shown.index);
        // Grows the palette to its minimum size where it is smaller and never shrinks it, so that
        // the picture has room for the whole layout.
        palette->resize(palette->size().expandedTo(palette->minimumSize()));
        QPixmap image(palette->size());
        // A new QPixmap holds undefined pixels, and whatever the palette leaves unpainted would
        // show them.
        image.fill(Qt::white);
        palette->render(&image);
        EXPECT_TRUE(image.save(QString(ZUNA_TEST_ARTIFACTS) + shown.file))
            << shown.file << " " << palette->width() << "x" << palette->height();
    }
}

// Works from either initial setting, since it compares with the value found at the start. The
// second click also puts the preference back as it was.
TEST_F(TransportBarTest, TheMetronomeButtonSwitchesTheSettingAndBack) {
    const int16_t before = GetPrefMetronomeOn();
    bar->MetronomeButton()->click();
    EXPECT_NE(GetPrefMetronomeOn(), before);
    EXPECT_EQ(bar->MetronomeButton()->isChecked(), GetPrefMetronomeOn() != 0);
    bar->MetronomeButton()->click();
    EXPECT_EQ(GetPrefMetronomeOn(), before);
    EXPECT_EQ(bar->MetronomeButton()->isChecked(), before != 0);
}

TEST_F(TransportBarTest, TheCounterShowsEachValueInItsField) {
    CounterBar* counter = frame->Counter();
    ASSERT_NE(counter, nullptr);
    // The fields read measure, beat, hours, minutes, seconds. Time comes from the first value at
    // 240 to the second, whatever the tempo: (3600 + 61) * 240 gives 1, 1, 1 even at tempo 120.
    // The last value picks the glyph: 2 gives "h", 4 gives "q" and 8 gives "e".
    const struct {
        PlayCounter::Values values;
        const char* glyph;
        const char* tempo;
        const char* fields[CounterBar::kFieldCount];
    } cases[] = {
        {{240, 1, 1, 0, 60, 4}, "q", "= 60", {"1", "1", "0", "0", "1"}},
        {{3600 * 240, 12, 2, 0, 60, 4}, "q", "= 60", {"12", "2", "1", "0", "0"}},
        {{(3600 + 61) * 240, 7, 3, 0, 120, 2}, "h", "= 120", {"7", "3", "1", "1", "1"}},
        {{0, 1, 1, 0, 96, 8}, "e", "= 96", {"1", "1", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        // The same counter takes the cases in turn without a reset, so each call must overwrite
        // every label. The last case proves it for the time, which has to fall from 1, 1, 1 back
        // to zeros.
        frame->ShowCounter(c.values);
        EXPECT_EQ(counter->GlyphLabel()->text(), QString::fromUtf8(c.glyph));
        EXPECT_EQ(counter->TempoLabel()->text(), QString::fromUtf8(c.tempo));
        for (int field = 0; field < CounterBar::kFieldCount; ++field)
            EXPECT_EQ(counter->FieldLabel(CounterBar::Field(field))->text(),
                      QString::fromUtf8(c.fields[field]))
                << c.tempo << " field " << field;
    }
}
