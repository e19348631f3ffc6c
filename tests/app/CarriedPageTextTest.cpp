// A page text that a new layout carries off its emptied page stands clear of
// the music of the page it joins: the piano part of the score of every
// attached symbol deals its six systems onto one page, and the "D.C. al
// Fine" written under the score's last page's systems went to that page at
// its own place, across the notes of the part's last system. Moved under
// the part's last staff, it stands below the syllables sung under that
// staff, one verse or two, not across them.
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "edit/structure/PageList.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/marks/PageText.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Rect.h"
#include "support/AttachedSymbolsScore.h"

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kPianoLineOfCarriedTexts = 1; // the extraction dialog's line
constexpr int32_t kSungFontSize = 189;
constexpr int32_t kLineSpace = 100; // the attached score's staves

class CarriedPageTextTest : public PartExtractingShell {
protected:
    // The score of every attached symbol, written to the test's folder and shown.
    CZunaWinView* OpenAttachedScore() {
        if (!folder.isValid()) return nullptr;
        const QString path = folder.filePath("attached.zun");
        return WriteAttachedSymbolsScore(path) ? OpenShownScore(path) : nullptr;
    }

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

    // Each chord of the last system's lowest staff sung: a syllable `depth`
    // line spaces below the staff's bottom line for each depth (a verse each).
    static void SingUnderTheLastStaff(GraphicPort* port, Document* document,
                                      const std::vector<int32_t>& depths) {
        System* last = DocumentSystems(document).back();
        for (Measure* measure : Children<SystemMeasureRel>(last)) {
            MeasureStaff* lowest = nullptr;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                if (!lowest || cell->GetStaff()->GetTop() > lowest->GetStaff()->GetTop()) lowest = cell;
            ASSERT_NE(lowest, nullptr);
            ZunaFont* font =
                DocumentFontRel::AcquireFont(port, document, "Times New Roman", kSungFontSize, 0);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(lowest))
                for (VoiceSymbol* chord : Children<VoiceVoiceSymbolRel>(voice))
                    for (const int32_t depth : depths)
                        VoiceSymbolAttributeRel::Link(
                            chord, new Liriche(new GenericText(font, "sol"), 0,
                                               lowest->GetStaff()->GetBottom() + depth * kLineSpace));
        }
    }
    // The page texts whose ink meets the drawn box of a syllable of their page.
    static std::vector<std::string> TextsOverTheLyrics(CZunaWinView* view) {
        std::vector<std::string> over;
        BorrowedDeviceContext bracket(*view);
        GraphicPort* port = view->GetPort();
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (PageText* text : Children<PagePageTextRel>(page)) {
                const Rect ink = text->PageRect(port);
                for (System* system : Children<PageSystemRel>(page))
                    for (Measure* measure : Children<SystemMeasureRel>(system))
                        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                                for (VoiceSymbol* chord : Children<VoiceVoiceSymbolRel>(voice))
                                    for (VoiceSymbolAttribute* attribute :
                                         Children<VoiceSymbolAttributeRel>(chord))
                                        if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                                            RectList rects;
                                            lyric->AddBoundsToRegion(port, page, rects, nullptr);
                                            for (const Rect& box : rects)
                                                if (!box.EmptyRect() && ink.top < box.bottom &&
                                                    box.top < ink.bottom && ink.left < box.right &&
                                                    box.left < ink.right)
                                                    over.push_back(
                                                        std::string(text->GetText()) + " on page " +
                                                        std::to_string(page->GetNumber()) +
                                                        " meets a syllable from " + std::to_string(box.top) +
                                                        " to " + std::to_string(box.bottom));
                                        }
            }
        return over;
    }

    QTemporaryDir folder;
};

class CarriedPageTextOverLyricsTest : public CarriedPageTextTest,
                                      public ::testing::WithParamInterface<std::vector<int32_t>> {};

// Extracted, the piano's part holds both page texts, and neither is printed
// across its staves; nor after the part is saved and opened again.
TEST_F(CarriedPageTextTest, AnEmptiedPagesTextStandsClearOfThePartsMusic) {
    CZunaWinView* score = OpenAttachedScore();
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

// The piano's last system sung under its bass staff, one verse two line
// spaces down or a second four line spaces down as well: the carried text
// stands below every syllable, clear of the staves too.
TEST_P(CarriedPageTextOverLyricsTest, TheCarriedTextStandsBelowTheLastStaffsLyrics) {
    CZunaWinView* score = OpenAttachedScore();
    ASSERT_NE(score, nullptr);
    {
        BorrowedDeviceContext bracket(*score);
        SingUnderTheLastStaff(score->GetPort(), score->WindowZuna::GetDocument(), GetParam());
    }
    ASSERT_TRUE(Extract(kPianoLineOfCarriedTexts, folder.filePath("piano.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* part = opened->ScoreView();
    ASSERT_NE(part, score);
    EXPECT_EQ(TextPages(part), (std::vector<std::string>{"Esquisse on page 1", "D.C. al Fine on page 1"}));
    EXPECT_EQ(TextsOverTheLyrics(part), std::vector<std::string>{});
    EXPECT_EQ(TextsOverTheMusic(part), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Verses, CarriedPageTextOverLyricsTest,
                         ::testing::Values(std::vector<int32_t>{2}, std::vector<int32_t>{2, 4}));

} // namespace
