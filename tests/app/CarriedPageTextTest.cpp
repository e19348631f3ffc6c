// A page text that a new layout carries off its emptied page stands clear of
// the music of the page it joins: the piano part of the score of every
// attached symbol deals its six systems onto one page, and the "D.C. al
// Fine" written under the score's last page's systems went to that page at
// its own place, across the notes of the part's last system.
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Rect.h"
#include "support/AttachedSymbolsScore.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kPianoLineOfCarriedTexts = 1; // the extraction dialog's line

class CarriedPageTextTest : public PartExtractingShell {
protected:
    // The page texts whose ink crosses the staves of a system of their page,
    // each with its words and the system's place on the page.
    static std::vector<std::string> TextsOverTheMusic(CZunaWinView* view) {
        std::vector<std::string> over;
        BorrowedDeviceContext bracket(*view);
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (PageText* text : Children<PagePageTextRel>(page)) {
                const Rect ink = text->PageRect(view->GetPort());
                for (System* system : Children<PageSystemRel>(page))
                    for (Staff* staff : SystemStaffIterator(system)) {
                        const int32_t top = system->GetTop() + staff->GetTop();
                        const int32_t bottom = system->GetTop() + staff->GetBottom();
                        if (ink.top < bottom && top < ink.bottom)
                            over.push_back(std::string(text->GetText()) + " on page " +
                                           std::to_string(page->GetNumber()) + " crosses the staff from " +
                                           std::to_string(top) + " to " + std::to_string(bottom));
                    }
            }
        return over;
    }
    // Each page text's words and the number of the page it stands on, in page order.
    static std::vector<std::string> TextPages(CZunaWinView* view) {
        std::vector<std::string> pages;
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (PageText* text : Children<PagePageTextRel>(page))
                pages.push_back(std::string(text->GetText()) + " on page " +
                                std::to_string(page->GetNumber()));
        return pages;
    }

    QTemporaryDir folder;
};

// Extracted, the piano's part holds both page texts, and neither is printed
// across its staves; nor after the part is saved and opened again.
TEST_F(CarriedPageTextTest, AnEmptiedPagesTextStandsClearOfThePartsMusic) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("attached.zun");
    ASSERT_TRUE(WriteAttachedSymbolsScore(path));
    CZunaWinView* score = OpenShownScore(path);
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(TextsOverTheMusic(score), std::vector<std::string>{});
    ASSERT_EQ(TextPages(score), (std::vector<std::string>{"Esquisse on page 1", "D.C. al Fine on page 2"}));
    ASSERT_TRUE(Extract(kPianoLineOfCarriedTexts, folder.filePath("piano.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* part = opened->ScoreView();
    ASSERT_NE(part, score);
    // Both texts kept, the second carried off its emptied page.
    EXPECT_EQ(TextPages(part), (std::vector<std::string>{"Esquisse on page 1", "D.C. al Fine on page 1"}));
    EXPECT_EQ(TextsOverTheMusic(part), std::vector<std::string>{});
    CZunaWinView* reopened = OpenShownScore(folder.filePath("piano.zun"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(TextsOverTheMusic(reopened), std::vector<std::string>{});
}

} // namespace
