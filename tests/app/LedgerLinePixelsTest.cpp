// The ledger line of a note below the staff, as the editor shows it: centred
// on the head it crosses, sticking out as far on the left as on the right,
// for whole notes and quarter notes with the head on either side of the x
// they are aligned on, at 200 % and at 100 %. The views are kept as
// build/artifacts/ledger-lines.png and ledger-lines-100.png.
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <utility>

namespace {

constexpr int16_t kFirstLedgerBelow = -1;

// A zoom choice of the view, what the two overhangs may differ by there (in
// device pixels: at 100 % one pixel, what rounding the centre may cost) and
// how far from the note's place its head is looked for.
struct LedgerZoom {
    const char* name;
    int16_t choice;
    int tolerance;
    int reach;
    const char* image;
};
const LedgerZoom kZooms[] = {
    {"200 %", 6, 3, 30, "/ledger-lines.png"},
    {"100 %", 4, 1, 15, "/ledger-lines-100.png"},
};

struct LedgerCase {
    const char* name;
    uint8_t value;
    uint8_t direction;
    int32_t x; // thousandths of the first measure's usable width
};
const LedgerCase kCases[] = {
    {"whole, stem code 2", 1, 2, 150},
    {"whole, stem code 3", 1, 3, 400},
    {"whole, stem code 1 (head left of x)", 1, 1, 525},
    {"quarter, stem down", 4, 0, 650},
    {"quarter, stem up", 4, 1, 850},
};

bool InkInLedgerLinePixelsTest(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
}

// The run of ink in the row that holds x, or (x, x - 1) when x has none.
std::pair<int, int> InkRun(const QImage& image, int x, int y) {
    if (!InkInLedgerLinePixelsTest(image, x, y)) return {x, x - 1};
    int left = x, right = x;
    while (InkInLedgerLinePixelsTest(image, left - 1, y))
        --left;
    while (InkInLedgerLinePixelsTest(image, right + 1, y))
        ++right;
    return {left, right};
}

// Each case's ledger line sticks out on both sides of its head, as far on
// the left as on the right within the zoom's tolerance.
void ExpectLedgerLinesCentred(CZunaWinView* view, const QImage& image, const LedgerZoom& zoom) {
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    auto device = [view](int32_t h, int32_t v) { return PageToDevice(view, h, v); };
    // The ledger line lies one line space under the bottom line; the row a
    // third of a line space above it crosses the head only.
    const int32_t bottom = system->GetTop() + ScoreBuilder::kViolinTop + 4 * ScoreBuilder::kLineSpace;
    const int32_t ledgerY = bottom + ScoreBuilder::kLineSpace;
    const int lineRow = device(0, ledgerY).y();
    const int headRow = device(0, ledgerY - ScoreBuilder::kLineSpace / 3).y();
    const int halfSpace = lineRow - device(0, ledgerY - ScoreBuilder::kLineSpace / 2).y();
    const int32_t measureX = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    for (const LedgerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The head's ink along the head row near the note's place (a whole
        // note's head is hollow: its outline's outer ends).
        const int placeX = device(measureX + measure->GetWidth() * c.x / 1000, 0).x();
        std::pair<int, int> head{INT_MAX, INT_MIN};
        for (int x = placeX - zoom.reach; x <= placeX + zoom.reach; ++x)
            if (InkInLedgerLinePixelsTest(image, x, headRow))
                head = {std::min(head.first, x), std::max(head.second, x)};
        ASSERT_LT(head.first, INT_MAX);
        const int middle = (head.first + head.second) / 2;
        // The line's row: the thicker of the two rows a line may round to.
        auto line = InkRun(image, middle, lineRow);
        const auto below = InkRun(image, middle, lineRow + 1);
        if (below.second - below.first > line.second - line.first) line = below;
        const int leftOut = head.first - line.first;
        const int rightOut = line.second - head.second;
        EXPECT_GE(leftOut, 1) << head.first << ".." << head.second << " line " << line.first << ".."
                              << line.second;
        EXPECT_GE(rightOut, 1) << head.first << ".." << head.second << " line " << line.first << ".."
                               << line.second;
        // Centred on the head's whole ink: every row within half a line space
        // of the line but the line's own (a row through a tilted head alone
        // leans to one side; a stem runs along the head's edge).
        std::pair<int, int> ink{INT_MAX, INT_MIN};
        for (int y = lineRow - halfSpace; y <= lineRow + halfSpace; ++y) {
            if (InkRun(image, middle, y) == line) continue;
            for (int x = line.first - zoom.reach / 4; x <= line.second + zoom.reach / 4; ++x)
                if (InkInLedgerLinePixelsTest(image, x, y))
                    ink = {std::min(ink.first, x), std::max(ink.second, x)};
        }
        const int inkLeftOut = ink.first - line.first;
        const int inkRightOut = line.second - ink.second;
        EXPECT_LE(std::abs(inkLeftOut - inkRightOut), zoom.tolerance)
            << inkLeftOut << " left, " << inkRightOut << " right of " << ink.first << ".." << ink.second;
    }
}

} // namespace

TEST_F(ShellFixture, LedgerLinesAreCentredOnTheirHeads) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ledgers.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 1, [](ScoreBuilder& score) {
        RecordingPort port;
        Measure* measure = score.MeasuresOf(0).at(0);
        for (const LedgerCase& c : kCases) {
            ChordSpec spec;
            spec.x = c.x, spec.value = c.value, spec.direction = c.direction,
            spec.steps = {kFirstLedgerBelow};
            score.Chord(&port, measure, spec);
        }
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    view->resize(1400, 500);
    for (const LedgerZoom& zoom : kZooms) {
        SCOPED_TRACE(zoom.name);
        view->ApplyZoomChoice(zoom.choice);
        view->UpdateNow();
        const QImage& image = view->GetSurface().Image();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        image.save(QString(ZUNA_TEST_ARTIFACTS) + zoom.image);
        ExpectLedgerLinesCentred(view, image, zoom);
    }
}
