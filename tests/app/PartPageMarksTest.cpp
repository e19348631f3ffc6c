// The marks over a part's systems print clear of each other and of the
// part's title: in the piano part of the score of every attached symbol
// (tempo 120 from measure 1, 60 from measure 2, 90 from the third beat of
// measure 3, the title "Esquisse" over the first page), the title printed
// across "= 60" and the number of measure 2 of the first system, and, set to
// five measures a system, the crowded first system drew "= 90" over the
// number of measure 4.
#include "ModalDialog.h"
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "display/WindowSheet.h"
#include "model/marks/PageText.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Rect.h"
#include "support/AttachedSymbolsScore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPianoLineOfPageMarks = 1; // the extraction dialog's line
constexpr int kCrowdedMeasuresPerSystem = 5;

bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A mark drawn over a system, by what it says, with its bounds on the page.
struct DrawnMark {
    std::string name;
    std::vector<Rect> bounds;
};

class PartPageMarksTest : public PartExtractingShell {
protected:
    // What the drawing of the shown page filed in the view's sheet.
    static std::set<const DrawPatch*> DrawnOnShownPage(CZunaWinView* view) {
        std::set<const DrawPatch*> drawn;
        const WindowSheet* sheet = view->GetSheet();
        for (int32_t cell = 0; cell < sheet->CellCount(); ++cell)
            for (const SheetEntry& entry : sheet->Cell(cell).entries)
                drawn.insert(entry.object);
        return drawn;
    }

    // The tempo marks and the measure numbers drawn over the system: a
    // measure's bounds above its system's first staff are its number's.
    static void MarksOver(CZunaWinView* view, Page* page, System* system,
                          const std::set<const DrawPatch*>& drawn, std::vector<DrawnMark>& tempi,
                          std::vector<DrawnMark>& numbers) {
        int32_t staffTop = INT32_MAX;
        for (Staff* staff : SystemStaffIterator(system))
            staffTop = std::min(staffTop, system->GetTop() + staff->GetTop());
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            if (!drawn.count(measure)) continue;
            RectList rects;
            measure->AddBoundsToRegion(view->GetPort(), page, rects, nullptr);
            DrawnMark number{"number " + std::to_string(measure->GetNumber()), {}};
            for (const Rect& rect : rects)
                if (rect.bottom <= staffTop) number.bounds.push_back(rect);
            if (!number.bounds.empty()) numbers.push_back(number);
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                auto* tempo = dynamic_cast<Time*>(symbol);
                if (!tempo || !drawn.count(tempo)) continue;
                DrawnMark mark{"= " + std::to_string(tempo->GetTempo()), {}};
                tempo->AddBoundsToRegion(view->GetPort(), page, mark.bounds, nullptr);
                tempi.push_back(mark);
            }
        }
    }

    // Every tempo mark drawn on the part's pages that meets a measure number
    // drawn over its system, each named with the number it meets; a line
    // saying so when no page drew both, as nothing was then compared.
    static std::vector<std::string> TempoMarksOverNumbers(CZunaWinView* view) {
        std::vector<std::string> met;
        int compared = 0;
        const int16_t shown = view->GetPage() ? view->GetPage()->GetNumber() : 1;
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument())) {
            view->ShowPage(page->GetNumber());
            const std::set<const DrawPatch*> drawn = DrawnOnShownPage(view);
            BorrowedDeviceContext bracket(*view);
            int number = 0;
            for (System* system : Children<PageSystemRel>(page)) {
                ++number;
                std::vector<DrawnMark> tempi, numbers;
                MarksOver(view, page, system, drawn, tempi, numbers);
                compared += int(tempi.size() * numbers.size());
                for (const DrawnMark& tempo : tempi)
                    for (const DrawnMark& numbered : numbers)
                        if (std::any_of(tempo.bounds.begin(), tempo.bounds.end(), [&](const Rect& a) {
                                return std::any_of(numbered.bounds.begin(), numbered.bounds.end(),
                                                   [&](const Rect& b) { return Meet(a, b); });
                            }))
                            met.push_back("\"" + tempo.name + "\" meets " + numbered.name + " on page " +
                                          std::to_string(page->GetNumber()) + ", system " +
                                          std::to_string(number));
            }
        }
        view->ShowPage(shown);
        if (compared == 0) met.push_back("no page drew a tempo mark and a measure number over one system");
        return met;
    }

    // Every tempo mark and measure number drawn on the part's pages that
    // meets a free text printed above its page's first staff (a title), each
    // named with the text; a line saying so when no page has such a text.
    static std::vector<std::string> MarksUnderTheTitles(CZunaWinView* view) {
        std::vector<std::string> met;
        int titles = 0;
        const int16_t shown = view->GetPage() ? view->GetPage()->GetNumber() : 1;
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument())) {
            view->ShowPage(page->GetNumber());
            const std::set<const DrawPatch*> drawn = DrawnOnShownPage(view);
            BorrowedDeviceContext bracket(*view);
            System* first = Children<PageSystemRel>(page).Next();
            if (!first) continue;
            int32_t staffTop = INT32_MAX;
            for (Staff* staff : SystemStaffIterator(first))
                staffTop = std::min(staffTop, first->GetTop() + staff->GetTop());
            std::vector<DrawnMark> marks;
            for (System* system : Children<PageSystemRel>(page))
                MarksOver(view, page, system, drawn, marks, marks);
            for (PageText* text : Children<PagePageTextRel>(page)) {
                const Rect title = text->PageRect(view->GetPort());
                if (!drawn.count(text) || title.bottom > staffTop) continue;
                ++titles;
                for (const DrawnMark& mark : marks)
                    if (std::any_of(mark.bounds.begin(), mark.bounds.end(),
                                    [&](const Rect& rect) { return Meet(rect, title); }))
                        met.push_back("\"" + std::string(text->GetText()) + "\" meets " + mark.name +
                                      " on page " + std::to_string(page->GetNumber()));
            }
        }
        view->ShowPage(shown);
        if (titles == 0) met.push_back("no page drew a text above its first staff");
        return met;
    }

    // Where the page's texts print on the paper, in page order.
    static std::vector<std::string> TextPlaces(CZunaWinView* view) {
        std::vector<std::string> places;
        BorrowedDeviceContext bracket(*view);
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (PageText* text : Children<PagePageTextRel>(page)) {
                const Rect rect = text->PageRect(view->GetPort());
                places.push_back(std::string(text->GetText()) + " at " + std::to_string(rect.left) + ", " +
                                 std::to_string(rect.top) + " on page " + std::to_string(page->GetNumber()));
            }
        return places;
    }

    CZunaWinView* ExtractedPiano() {
        const QString path = folder.filePath("attached.zun");
        EXPECT_TRUE(WriteAttachedSymbolsScore(path));
        CZunaWinView* score = OpenShownScore(path, QSize(1300, 1700));
        if (!score) return nullptr;
        scoreTitle = TextPlaces(score).front();
        if (!Extract(kPianoLineOfPageMarks, folder.filePath("piano.zun"))) return nullptr;
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* part = opened->ScoreView();
        if (part == score) return nullptr;
        part->resize(QSize(1300, 1700));
        Activate(part);
        Drawn(part);
        return part;
    }
    void Activate(CZunaWinView* view) {
        if (ui::ChildFrame* child = view->Frame()) frame->ActivateChild(child);
        QCoreApplication::processEvents();
    }
    void Drawn(CZunaWinView* view) {
        QCoreApplication::processEvents();
        view->UpdateNow();
    }
    void MeasuresPerSystem(int count) {
        DriveModalDialog<DBattutePerSistema>([this] { ASSERT_TRUE(RunCommand(kCmdMeasuresPerSystem)); },
                                             [&](DBattutePerSistema& dialog) {
                                                 dialog.SetItemText(LayoutCountFields::kCountField,
                                                                    std::to_string(count).c_str());
                                                 ClickItem(dialog, LayoutCountFields::kAll);
                                                 ClickItem(dialog, ui::kIdOk);
                                             });
    }

    QTemporaryDir folder;
    std::string scoreTitle;
};

// Extracted, and with five measures a system (which crowds measures 1 to 4
// and their three tempo marks onto the first system), no tempo mark prints
// over a measure number; nor after Undo.
TEST_F(PartPageMarksTest, TempoMarksStandClearOfTheMeasureNumbers) {
    ASSERT_TRUE(folder.isValid());
    CZunaWinView* part = ExtractedPiano();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(TempoMarksOverNumbers(part), std::vector<std::string>{}) << "extracted";
    MeasuresPerSystem(kCrowdedMeasuresPerSystem);
    Drawn(part);
    EXPECT_EQ(TempoMarksOverNumbers(part), std::vector<std::string>{}) << "five measures a system";
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    Drawn(part);
    EXPECT_EQ(TempoMarksOverNumbers(part), std::vector<std::string>{}) << "undone";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The part's title prints where the score's does, and neither the tempo
// marks nor the measure numbers of the part's first system meet it, at the
// extraction, with five measures a system and after Undo.
TEST_F(PartPageMarksTest, TheTitleStandsClearOfTheFirstSystemsMarks) {
    ASSERT_TRUE(folder.isValid());
    CZunaWinView* part = ExtractedPiano();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(TextPlaces(part).front(), scoreTitle);
    EXPECT_EQ(MarksUnderTheTitles(part), std::vector<std::string>{}) << "extracted";
    MeasuresPerSystem(kCrowdedMeasuresPerSystem);
    Drawn(part);
    EXPECT_EQ(MarksUnderTheTitles(part), std::vector<std::string>{}) << "five measures a system";
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    Drawn(part);
    EXPECT_EQ(MarksUnderTheTitles(part), std::vector<std::string>{}) << "undone";
    EXPECT_EQ(TextPlaces(part).front(), scoreTitle);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
