#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/options/DNuovo.h"
#include "edit/structure/SystemGeometry.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/gdi/Printer.h"
#include "port/WinPort.h"
#include "support/MinuetScore.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The device pixel of a page point at the view's zoom and scroll.
QPoint DevicePoint(CZunaWinView* view, int32_t h, int32_t v) {
    view->GetPort()->ScaleToDevice(h);
    view->GetPort()->ScaleToDevice(v);
    return QPoint(h - view->HorizontalPosition() * view->HorizontalStep(),
                  v - view->VerticalPosition() * view->VerticalStep());
}

bool InkInExamplesTest(const QImage& image, int x, int y) {
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

// The ink of a five-line staff and a line space above and below it, the rows
// of its lines and the next row left out, from x to right: the notes, ledger
// lines and stems there.
int InkBetweenLines(const QImage& image, const std::vector<int>& lines, int left, int right) {
    int count = 0;
    const int space = lines[1] - lines[0];
    for (int y = lines.front() - space; y <= lines.back() + space; ++y) {
        bool onLine = false;
        for (int line : lines)
            onLine = onLine || y == line || y == line + 1;
        if (onLine) continue;
        for (int x = left; x < right; ++x)
            count += InkInExamplesTest(image, x, y);
    }
    return count;
}

// The kind of the bass clef (ClafKinds).
constexpr uint8_t kBassClefInExamplesTest = 2;
// The document staves of the duo: the violin, the piano's right and left hand.
constexpr int kViolin = 0;
constexpr int kPianoRight = 1;
constexpr int kPianoLeft = 2;
// The duo's systems are as wide as a new document's page between the builder's margins.
constexpr int32_t kDuoSystemWidth = DNuovo::kNewPageWidth - 2 * ScoreBuilder::kMargin;

// A duo as the new-document wizard makes one: systems as wide as the page's
// usable width, placed down each page as the wizard places them, every system
// opening with its clefs and the first measure with the time signature 4/4.
void BuildDuo(ScoreBuilder& score, GraphicPort* port, int pages, int systemsPerPage, int measuresPerSystem) {
    score.SystemWidth(kDuoSystemWidth).Pages({}).AllPreferences(port);
    for (int page = 0; page < pages; ++page)
        score.Pages({systemsPerPage});
    score.Staves(port).Measures(measuresPerSystem);
    for (size_t system = 0; system < score.Systems().size(); ++system) {
        Measure* first = score.MeasuresOf(int(system)).front();
        score.Clef(port, first, kViolin, ClafKinds::kTreble);
        score.Clef(port, first, kPianoRight, ClafKinds::kTreble);
        score.Clef(port, first, kPianoLeft, kBassClefInExamplesTest);
    }
    score.IndentFirstSystems(port);
    constexpr int16_t kFour = 4;
    for (int staff : {kViolin, kPianoRight, kPianoLeft})
        score.Time(port, score.MeasuresOf(0).front(), staff, kFour, kFour);
    for (int page = 0; page < pages; ++page)
        PlaceSystemsOnPage(score.GetDocument(), score.PageAt(page));
}

// The fewest pixels of ink that a clef puts between the lines of its staff
// at 100 %: the bass clef's dots and curve (an empty staff puts none there).
constexpr int kClefInk = 20;

// The longest run of ink across a row of the image, in pixels.
int LongestInkRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = InkInExamplesTest(image, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

// The duo's first page as its window draws it: every system opens with a
// clef on each staff, drawn there; the staff lines run across the page's
// usable width; and the systems stand apart by more than the gap between
// two staves of one system.
void ExpectADuoPage(CZunaWinView* view, const char* name) {
    Page* page = view->GetPage();
    ASSERT_NE(page, nullptr) << name;
    view->resize(800, 1200);
    constexpr int16_t kHundred = 4;
    view->ApplyZoomChoice(kHundred);
    view->SetScrollState(0, 0);
    view->UpdateNow();
    const QImage& image = view->GetSurface().Image();
    int clefs = 0;
    for (const NamedObject& object : GlyphStaffSymbolsOf(page))
        clefs += dynamic_cast<Claf*>(object.second) != nullptr;
    int systems = 0;
    System* previous = nullptr;
    for (System* system : Children<PageSystemRel>(page)) {
        ++systems;
        EXPECT_GE(system->GetWidth() * 10, UsablePageWidth(page) * 9) << name << ": system " << systems;
        if (previous) {
            EXPECT_GT(system->GetTop() - previous->GetBottom(), ScoreBuilder::kTrebleTop) << name;
        }
        previous = system;
        Measure* first = Children<SystemMeasureRel>(system).Next();
        ASSERT_NE(first, nullptr) << name;
        // The ink between the lines of each staff where its clef stands.
        const int32_t left = page->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        for (Staff* staff : SystemStaffIterator(system)) {
            const int32_t staffTop = staff->GetTop();
            std::vector<int> lines;
            for (int line = 0; line < 5; ++line)
                lines.push_back(
                    DevicePoint(view, left, system->GetTop() + staffTop + line * staff->GetLineSpace()).y());
            const int from = DevicePoint(view, left, 0).x() + 2;
            const int to = DevicePoint(view, left + 4 * ScoreBuilder::kLineSpace, 0).x();
            ASSERT_LT(lines.back(), image.height()) << name;
            EXPECT_GT(InkBetweenLines(image, lines, from, to), kClefInk)
                << name << ": no clef drawn on the staff at " << staffTop << " of system " << systems;
        }
    }
    EXPECT_EQ(clefs, 3 * systems) << name;
    int32_t width = kDuoSystemWidth;
    view->GetPort()->ScaleToDevice(width);
    EXPECT_GE(LongestInkRun(image) * 10, width * 8) << name << ": the staff lines use the page's width";
}

} // namespace

// The example documents of examples/, made with the project's own model code
// and saved by the editor, so that each file is what the editor itself writes
// (its sound events made, the values it derives filled in). Set
// ZUNA_WRITE_EXAMPLES to a folder (the repository's examples/) to write them
// there; otherwise they are written to a temporary folder. Either way each
// must open in the editor.
TEST_F(ShellFixture, TheExampleDocumentsAreWrittenAndOpen) {
    QTemporaryDir temporary;
    const QString target = qEnvironmentVariableIsSet("ZUNA_WRITE_EXAMPLES")
                               ? QString::fromLocal8Bit(qgetenv("ZUNA_WRITE_EXAMPLES"))
                               : temporary.path();
    ASSERT_TRUE(QDir().mkpath(target));
    struct Example {
        const char* name;
        int pages;
        int systemsPerPage;
        int measuresPerSystem;
    } examples[] = {
        {"duo-four-pages.zun", 4, 3, 4},
        {"duo-one-page.zun", 1, 2, 3},
    };
    // The built file, opened and saved by the editor at the target.
    const auto saveByTheEditor = [&](const QString& built, const QString& path) {
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(built));
        ASSERT_NE(document, nullptr) << path.toStdString();
        // Saved as a copy, so that opening it reads the file into a window of its own.
        EXPECT_TRUE(document->DoSave(path, false)) << path.toStdString();
        EXPECT_NE(app->OpenDocument(path), nullptr) << path.toStdString();
    };
    for (const Example& example : examples) {
        const QString built = temporary.filePath(QString("built-") + example.name);
        ASSERT_TRUE(WriteBuiltScore(built, [&](ScoreBuilder& score, GraphicPort* port) {
            BuildDuo(score, port, example.pages, example.systemsPerPage, example.measuresPerSystem);
        })) << example.name;
        const QString path = QDir(target).filePath(example.name);
        saveByTheEditor(built, path);
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_TRUE(document && document->ScoreView()) << example.name;
        ExpectADuoPage(document->ScoreView(), example.name);
    }
    const QString built = temporary.filePath("built-minuet-in-g.zun");
    ASSERT_TRUE(WriteMinuetScore(built));
    saveByTheEditor(built, QDir(target).filePath("minuet-in-g.zun"));
    EXPECT_TRUE(messages.empty());
}

// The committed minuet opens in a score window on its first page, the notes
// of every measure of the first system are drawn in both staves (an empty
// staff has ink on its lines only), and its saves are stable.
TEST_F(ShellFixture, TheMinuetOpensWithItsFirstPageDrawnWithNotes) {
    auto* document = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetNumber(), 1);
    // Opened and saved without an edit, it is the file it was, byte for byte.
    QTemporaryDir folder;
    const QString opened = folder.filePath("opened.zun");
    EXPECT_TRUE(document->DoSave(opened, true));
    QFile source(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), kept(opened);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(source.readAll() == kept.readAll()) << "opened and saved, the example is unchanged";
    view->resize(1300, 800);
    constexpr int16_t kTwoHundred = 6;
    view->ApplyZoomChoice(kTwoHundred);
    view->SetScrollState(0, 0);
    view->UpdateNow();
    const QImage& image = view->GetSurface().Image();

    System* system = Children<PageSystemRel>(page).Next();
    ASSERT_NE(system, nullptr);
    int measures = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        ++measures;
        const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        const int32_t right = page->GetLeftMargin() + measure->GetRight() - system->GetLeft();
        for (int32_t staffTop : {0, ScoreBuilder::kPianoBassTop}) {
            std::vector<int> lines;
            for (int line = 0; line < 5; ++line)
                lines.push_back(
                    DevicePoint(view, left, system->GetTop() + staffTop + line * ScoreBuilder::kLineSpace)
                        .y());
            const int from = DevicePoint(view, left, 0).x() + 3;
            const int to = DevicePoint(view, right, 0).x() - 3;
            ASSERT_GT(to, from);
            ASSERT_LT(to, image.width());
            ASSERT_LT(lines.back(), image.height());
            EXPECT_GT(InkBetweenLines(image, lines, from, to), 40)
                << "measure " << measure->GetNumber() << " staff at " << staffTop;
        }
    }
    EXPECT_EQ(measures, MinuetScore::kMeasuresPerSystem);

    // Drawn and printed, then saved, it is still the file it was, and
    // reopened and saved again it gives the same bytes.
    {
        QImage paper(850, 1100, QImage::Format_RGB32);
        auto printer = gdi::Printer::OnImage(&paper, 100);
        EXPECT_TRUE(printer->StartDoc("Menuet"));
        EXPECT_EQ(view->PrintPages(*printer, 1, 1), 1);
        EXPECT_TRUE(printer->EndDoc());
    }
    const QString first = folder.filePath("first.zun");
    const QString second = folder.filePath("second.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    EXPECT_TRUE(document->DoSave(first, false));
    {
        QFile drawn(first);
        ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
        ASSERT_TRUE(source.seek(0));
        const QByteArray was = source.readAll(), is = drawn.readAll();
        ASSERT_EQ(was.size(), is.size());
        for (int offset = 0; offset < was.size(); ++offset)
            EXPECT_EQ(was[offset], is[offset]) << "drawn, printed and saved, byte " << offset << " changed";
    }
    auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(first));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->DoSave(second, true));
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
    EXPECT_TRUE(messages.empty());
}

// Every example opened, drawn, printed and saved is the file it was: the
// printout measures glyphs with the printer's metrics, and nothing of that
// reaches the document.
TEST_F(ShellFixture, EveryExampleOpenedDrawnPrintedAndSavedGivesTheSameBytes) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    CZunaWinView::SetPrintPathChooser([&folder] { return folder.filePath("printed.pdf"); });
    const QDir examples(QStringLiteral(ZUNA_SOURCE_DIR "/examples"));
    const QStringList names = examples.entryList({QStringLiteral("*.zun")}, QDir::Files, QDir::Name);
    EXPECT_GE(names.size(), 3);
    for (const QString& name : names) {
        const QString path = examples.filePath(name);
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr) << name.toStdString();
        CZunaWinView* view = document->ScoreView();
        ASSERT_NE(view, nullptr) << name.toStdString();
        view->resize(700, 900);
        view->UpdateNow();
        EXPECT_TRUE(view->PrintDocument(false)) << name.toStdString();
        const QString saved = folder.filePath(name);
        EXPECT_TRUE(document->DoSave(saved, true)) << name.toStdString();
        QFile was(path), is(saved);
        ASSERT_TRUE(was.open(QIODevice::ReadOnly));
        ASSERT_TRUE(is.open(QIODevice::ReadOnly));
        const QByteArray before = was.readAll(), after = is.readAll();
        ASSERT_EQ(before.size(), after.size()) << name.toStdString();
        int changed = -1;
        for (int offset = 0; offset < before.size() && changed < 0; ++offset)
            if (before[offset] != after[offset]) changed = offset;
        EXPECT_EQ(changed, -1) << name.toStdString() << ": byte " << changed << " changed";
    }
    CZunaWinView::SetPrintPathChooser(nullptr);
    EXPECT_TRUE(messages.empty());
}
