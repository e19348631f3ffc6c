// A string quartet of one page of two systems, its second system starting
// with the "1." ending, and its parts extracted with "Extraction de parties",
// each read on its printed page as the player reads it:
// - the part's systems stand from the top of its page, a readable distance
//   apart, as many to a page as have room, with no stretch of empty paper
//   between two of them where another system would stand;
// - a part of one staff carries no bracket (the quartet's grouped four
//   staves);
// - the ending's bracket starts after the clef and key that begin its system,
//   and the measure number there stays clear of its hook.
// The pages are kept as pictures in the artifacts.
#include "ModalDialog.h"
#include "ObjectInk.h"
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PartPages.h"
#include "edit/structure/SystemGeometry.h"
#include "midi/TimelineCheck.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kQuartetMeasuresPerSystem = 4;
constexpr int kFirstViolinLine = 0; // the extraction dialog's lines
constexpr int kViolaLine = 2;
constexpr uint8_t kAltoClef = 8;
constexpr int8_t kTwoSharps = 2;

// The quartet: every staff plays a quarter in every measure; each system
// starts with the clefs and a key of two sharps; "1." stands over the first
// two measures of the second system. The page holds its two systems as the
// program deals a page of two.
void BuildQuartet(ScoreBuilder& built, GraphicPort* port) {
    built.Pages({2}).AllPreferences(port).QuartetStaves(port).Measures(kQuartetMeasuresPerSystem);
    built.IndentFirstSystems(port);
    for (int system = 0; system < 2; ++system) {
        Measure* first = built.MeasuresOf(system).front();
        for (int staff = 0; staff < ScoreBuilder::kQuartetStaffCount; ++staff) {
            const uint8_t clef = staff == 2 ? kAltoClef : staff == 3 ? uint8_t(2) : ClafKinds::kTreble;
            built.Clef(port, first, staff, clef);
            built.Key(port, first, staff, clef, kTwoSharps);
        }
        for (Measure* measure : built.MeasuresOf(system))
            for (int staff = 0; staff < ScoreBuilder::kQuartetStaffCount; ++staff) {
                ChordSpec quarter;
                quarter.docStaff = staff;
                quarter.x = 400;
                built.Chord(port, measure, quarter);
            }
    }
    Endings::ApplyText(port, built.MeasuresOf(1).at(0), built.MeasuresOf(1).at(1), "1.");
    PlaceSystemsOnPage(built.GetDocument(), built.PageAt(0));
    TimelineCheck::Rebuild(built.GetDocument());
}

class QuartetPartLayoutTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuiltScore(folder.filePath("quartet.zun"), BuildQuartet));
        quartet = OpenShownScore(folder.filePath("quartet.zun"));
        ASSERT_NE(quartet, nullptr);
        KeepPage(*quartet, "quartet");
    }

    // The part of the dialog's line, opened in its window.
    CZunaWinView* ExtractLine(int line, const QString& name) {
        quartet->MakeCurrent();
        if (!Extract(line, folder.filePath(name + ".zun"))) return nullptr;
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* part = opened->ScoreView();
        EXPECT_EQ(DocumentCheck::FirstFault(*part->GetPool()), nullptr);
        KeepPage(*part, name);
        return part;
    }

    // The view's first page drawn whole, kept as a picture.
    static void KeepPage(CZunaWinView& view, const QString& name) {
        view.resize(1200, 1700);
        view.SetZoom(200);
        {
            BorrowedDeviceContext bracket(view);
            view.Redraw();
        }
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(
            view.GetSurface().Image().save(QString(ZUNA_TEST_ARTIFACTS) + "/QuartetPart-" + name + ".png"));
    }

    QTemporaryDir folder;
    CZunaWinView* quartet = nullptr;
};

// Where the systems of the part's pages stand, as a player reads the pages:
// each fault names the page and the system.
std::vector<std::string> SystemsStandingApart(Document* part) {
    std::vector<std::string> faults;
    const int16_t perPage = PartSystemsPerPage(part);
    std::vector<Page*> pages;
    for (Page* page : Children<DocumentPageRel>(part))
        pages.push_back(page);
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string where = "page " + std::to_string(p + 1);
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(pages[p]))
            systems.push_back(system);
        if (systems.empty()) faults.push_back(where + " holds no system");
        if (p + 1 < pages.size() && int(systems.size()) < perPage)
            faults.push_back(where + " holds " + std::to_string(systems.size()) + " systems where " +
                             std::to_string(perPage) + " have room");
        int32_t previousBottom = 0;
        for (size_t s = 0; s < systems.size(); ++s) {
            int32_t top = INT32_MAX, bottom = INT32_MIN, lineSpace = 0;
            for (Staff* staff : SystemStaffIterator(systems[s])) {
                top = std::min(top, systems[s]->GetTop() + staff->GetTop());
                bottom = std::max(bottom, systems[s]->GetTop() + staff->GetBottom());
                lineSpace = std::max(lineSpace, staff->GetLineSpace());
            }
            const std::string system = where + " system " + std::to_string(s + 1);
            const int32_t room = kPartSystemRoom * lineSpace;
            if (s == 0 && top != pages[p]->GetTopMargin())
                faults.push_back(system + " starts at " + std::to_string(top) + ", not at the top margin " +
                                 std::to_string(pages[p]->GetTopMargin()));
            if (s > 0 && top - previousBottom < room)
                faults.push_back(system + " stands " + std::to_string(top - previousBottom) +
                                 " below the one before, less than a readable distance");
            // Another system and its room would stand between the two.
            if (s > 0 && top - previousBottom >= (bottom - top) + 2 * room)
                faults.push_back(system + " stands " + std::to_string(top - previousBottom) +
                                 " below the one before, empty paper between them");
            if (bottom > Document::_pageHeight - pages[p]->GetBottomMargin())
                faults.push_back(system + " runs past the bottom margin");
            previousBottom = bottom;
        }
    }
    return faults;
}

} // namespace

TEST_F(QuartetPartLayoutTest, AOneStaffPartStandsFromTheTopOfItsPageWithoutTheQuartetsBracket) {
    CZunaWinView* part = ExtractLine(kFirstViolinLine, "violon-I");
    ASSERT_NE(part, nullptr);
    Document* document = part->WindowZuna::GetDocument();
    const std::vector<std::string> faults = SystemsStandingApart(document);
    EXPECT_TRUE(faults.empty()) << faults.front();
    for (System* system : DocumentSystems(document))
        EXPECT_EQ(Children<ConnSystemRel>(system).Next(), nullptr) << "a bracket over the one staff";
    EXPECT_EQ(DocumentMeasures(document).size(), 2u * kQuartetMeasuresPerSystem);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(QuartetPartLayoutTest, TheEndingOfAPartStartsAfterItsSystemsClefAndKeyClearOfTheNumber) {
    CZunaWinView* part = ExtractLine(kViolaLine, "alto");
    ASSERT_NE(part, nullptr);
    Document* document = part->WindowZuna::GetDocument();
    const std::vector<std::string> faults = SystemsStandingApart(document);
    EXPECT_TRUE(faults.empty()) << faults.front();
    Measure* fifth = DocumentMeasures(document).at(kQuartetMeasuresPerSystem);
    System* system = SystemMeasureRel::GetSystem(fifth);
    ASSERT_EQ(Children<SystemMeasureRel>(system).Next(), fifth) << "the ending starts a system";
    Page* page = PageSystemRel::GetPage(system);
    MarkEndings* anchor = nullptr;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(fifth))
        if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) anchor = mark;
    ASSERT_NE(anchor, nullptr);
    BorrowedDeviceContext bracket(*part);
    const ObjectInk ending = ObjectInk::Of(page, anchor);
    ASSERT_FALSE(ending.box.isEmpty());
    // The clef and the key that start the system, on the viola's staff.
    MeasureStaff* viola = Children<MeasureMeasureStaffRel>(fifth).Next();
    int signs = 0;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(viola)) {
        if (!dynamic_cast<Claf*>(symbol) && !dynamic_cast<ClafSignature*>(symbol)) continue;
        const ObjectInk sign = ObjectInk::Of(page, symbol);
        ++signs;
        EXPECT_GT(ending.box.left(), sign.box.right()) << "the bracket starts over the clef or the key";
    }
    EXPECT_EQ(signs, 2);
    // Each measure of the system draws its bar lines and its number: none
    // of their ink meets the bracket's.
    for (Measure* measure : Children<SystemMeasureRel>(system))
        EXPECT_EQ(ObjectInk::Shared(ObjectInk::Of(page, measure), ending), 0)
            << "the number of measure " << measure->GetNumber() << " meets the bracket";
    EXPECT_TRUE(messages.empty()) << messages.front();
}
