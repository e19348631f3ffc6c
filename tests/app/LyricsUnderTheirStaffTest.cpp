// A lyric's height is kept from its system's top, while it is sung under one
// staff: every edit that puts its chord under a staff standing elsewhere in
// the system carries the lyric with it. Read on the drawn page as a singer
// reads it, every syllable stands below its own staff's bottom line and above
// the next staff (or the next system), as far below its staff as before:
// - in a part extracted with "Extraction de parties" ("Piano": its bass staff
//   moves up from under the violin and the treble staff);
// - pasted with "Coller" onto another staff;
// - dealt by "Ajout de mesures" into a system whose staves stand farther apart;
// - spread with their staves by "Centrage automatique > Portées";
// - moved up with their staves when "Suppression de portées" takes a staff
//   above them out, in a score and in a part, through Undo, Redo and a save;
// - moved with their staff when the user drags its handle, or the system's
//   first staff's handle (which moves the system's top);
// - moved with the piano's lower staff by a new double-staff gap in
//   "Préférences".
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartExtractingShell.h"
#include "ShellClicks.h"
#include "ShellPress.h"

#include "app/BorrowedDeviceContext.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DRimuoviPentagramma.h"
#include "dialogs/options/DPref_Pent.h"
#include "dialogs/options/DPreferenze.h"
#include "display/InsertionCaret.h"
#include "display/handles/StaffCP.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemGeometry.h"
#include "midi/TimelineCheck.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/AttachedSymbols.h"
#include "support/AttachedSymbolsScore.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLyricsViolin = 0; // document staves of the builder's score
constexpr int kLyricsTreble = 1;
constexpr int kLyricsBass = 2;
constexpr int kPianoLineInLyricsTest = 1; // the extraction dialog's line
constexpr int32_t kLyricFontSize = 189;
// "Préférences"' field of the gap inside a double staff.
constexpr int kDoubleStaffGapFieldInLyricsTest = 1020;
// A new lyric's height: two line spaces below its staff's bottom line.
constexpr int32_t kLyricDepth = 2 * ScoreBuilder::kLineSpace;

// One quarter and its syllable, two line spaces below the staff's bottom line.
void SungQuarter(ScoreBuilder& built, GraphicPort* port, Measure* measure, int docStaff,
                 const char* syllable) {
    ChordSpec spec;
    spec.docStaff = docStaff;
    spec.x = 300;
    VoiceSymbol* chord = ScoreBuilder::ChordOf(built.Chord(port, measure, spec));
    const Staff* staff = built.MeasureStaffAt(measure, docStaff)->GetStaff();
    ZunaFont* font =
        DocumentFontRel::AcquireFont(port, built.GetDocument(), "Times New Roman", kLyricFontSize, 0);
    VoiceSymbolAttributeRel::Link(
        chord, new Liriche(new GenericText(font, syllable), 0, staff->GetBottom() + kLyricDepth));
}

struct SungLyric {
    Liriche* lyric;
    MeasureStaff* cell;
};

// The staff that draws the measure staff as the page shows it: the one of its
// measure's system that draws its document staff.
Staff* DrawingStaff(MeasureStaff* cell) {
    System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
    for (Staff* staff : SystemStaffIterator(system))
        if (DocStaffStaffRel::GetDocStaff(staff) == DocMeasureStaffRel::GetDocStaff(cell)) return staff;
    return nullptr;
}

std::vector<SungLyric> LyricsOf(Document* document) {
    std::vector<SungLyric> lyrics;
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                        if (auto* lyric = dynamic_cast<Liriche*>(attribute)) lyrics.push_back({lyric, cell});
    return lyrics;
}

// How far below its staff's bottom line each syllable's baseline stands, by
// its text, in score order.
using Depths = std::map<std::string, std::vector<int32_t>>;
Depths DepthsBelowTheirStaff(Document* document) {
    Depths depths;
    for (const SungLyric& sung : LyricsOf(document))
        depths[std::string(sung.lyric->GetText())].push_back(sung.lyric->GetOffset().v -
                                                             DrawingStaff(sung.cell)->GetBottom());
    return depths;
}

// The page y below which the staff's lyrics must end: the next staff's top
// line, or the next system's top on the page, or the page's bottom.
int32_t RoomEndBelow(System* system, Staff* staff) {
    bool past = false;
    for (Staff* line : SystemStaffIterator(system)) {
        if (past) return system->GetTop() + line->GetTop();
        past = line == staff;
    }
    Page* page = PageSystemRel::GetPage(system);
    bool after = false;
    for (System* each : Children<PageSystemRel>(page)) {
        if (after) return each->GetTop();
        after = each == system;
    }
    return Document::_pageHeight;
}

// The syllables drawn anywhere but under their own staff, as the page shows
// them: each names its text and where its ink stands.
std::vector<std::string> LyricsDrawnAwayFromTheirStaff(GraphicPort* port, Document* document) {
    std::vector<std::string> faults;
    for (const SungLyric& sung : LyricsOf(document)) {
        const Rect ink = sung.lyric->GetPageBounds(port);
        Staff* staff = DrawingStaff(sung.cell);
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(sung.cell));
        const int32_t bottomLine = system->GetTop() + staff->GetBottom();
        const int32_t roomEnd = RoomEndBelow(system, staff);
        if (ink.EmptyRect() || ink.top <= bottomLine || ink.bottom >= roomEnd)
            faults.push_back(std::string(sung.lyric->GetText()) + " drawn from " + std::to_string(ink.top) +
                             " to " + std::to_string(ink.bottom) + ", its staff's room from " +
                             std::to_string(bottomLine) + " to " + std::to_string(roomEnd));
    }
    return faults;
}

// How far below its staff's bottom line each syllable's ink starts on the
// drawn page, by its text, in score order.
Depths InkBelowTheirStaff(GraphicPort* port, Document* document) {
    Depths depths;
    for (const SungLyric& sung : LyricsOf(document)) {
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(sung.cell));
        depths[std::string(sung.lyric->GetText())].push_back(
            sung.lyric->GetPageBounds(port).top - (system->GetTop() + DrawingStaff(sung.cell)->GetBottom()));
    }
    return depths;
}

constexpr int kSungQuartetMeasures = 2; // in each of its two systems

// A syllable of the sung quartet: its staff (from 1, top down) and its measure.
std::string QuartetSyllable(int staff, int measure) {
    return std::to_string(staff + 1) + "-" + std::to_string(measure);
}

// The string quartet, two systems of two measures, a quarter and its syllable
// under every staff of every measure.
void BuildSungQuartet(ScoreBuilder& built, GraphicPort* port) {
    built.Pages({2}).AllPreferences(port).QuartetStaves(port).Measures(kSungQuartetMeasures);
    built.IndentFirstSystems(port);
    int number = 0;
    for (int system = 0; system < 2; ++system)
        for (Measure* measure : built.MeasuresOf(system)) {
            ++number;
            for (int staff = 0; staff < ScoreBuilder::kQuartetStaffCount; ++staff)
                SungQuarter(built, port, measure, staff, QuartetSyllable(staff, number).c_str());
        }
    PlaceSystemsOnPage(built.GetDocument(), built.PageAt(0));
    TimelineCheck::Rebuild(built.GetDocument());
}

// The sung quartet's syllables under the staves kept, each as deep as it was written.
Depths QuartetDepthsWithout(const std::vector<int>& removed) {
    Depths depths;
    for (int staff = 0; staff < ScoreBuilder::kQuartetStaffCount; ++staff)
        if (std::find(removed.begin(), removed.end(), staff) == removed.end())
            for (int measure = 1; measure <= 2 * kSungQuartetMeasures; ++measure)
                depths[QuartetSyllable(staff, measure)] = {kLyricDepth};
    return depths;
}

class LyricsUnderTheirStaffTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // The score of every attached symbol written, opened in a window of its
    // own and made current; null when it could not be made.
    CZunaWinView* OpenAttachedSymbolsScore() {
        const QString path = folder.filePath("attached-symbols.zun");
        if (!WriteAttachedSymbolsScore(path)) return nullptr;
        CZunaWinView* view = OpenShownScore(path);
        if (view) view->MakeCurrent();
        return view;
    }
    // The score written and opened in a window of its own.
    CZunaWinView* OpenBuilt(const char* name, int systems,
                            const std::function<void(ScoreBuilder&, GraphicPort*)>& change) {
        const QString path = folder.filePath(name);
        if (!WriteBuilderScoreOnPort(path, 1, systems, 3, change)) return nullptr;
        return OpenShownScore(path);
    }
    static void ExpectSungUnderTheirStaves(CZunaWinView* view, const Depths& depths) {
        view->MakeCurrent();
        Document* document = view->WindowZuna::GetDocument();
        EXPECT_EQ(DepthsBelowTheirStaff(document), depths);
        BorrowedDeviceContext bracket(*view);
        const std::vector<std::string> faults = LyricsDrawnAwayFromTheirStaff(view->GetPort(), document);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    }

    // The staves on these lines of "Suppression de portées"' list removed.
    void RemoveStaffLines(const std::vector<int>& lines) {
        ASSERT_TRUE(DriveModalDialog<DRimuoviPentagramma>(
            [this] { ASSERT_TRUE(RunCommand(kCmdRemoveStaves)); },
            [&](DRimuoviPentagramma& dialog) {
                auto* list =
                    qobject_cast<QListWidget*>(dialog.Item(DRimuoviPentagramma::kStaffList).Widget());
                ASSERT_NE(list, nullptr);
                for (int line : lines) {
                    ASSERT_LT(line, list->count());
                    list->item(line)->setSelected(true);
                }
                ClickItem(dialog, DRimuoviPentagramma::kRemove);
                ClickItem(dialog, ui::kIdOk);
            }));
    }
    // The staves removed from the window's score: their syllables go and the
    // others stay under their staves, after Undo and Redo too, and in the
    // score saved and opened again.
    void ExpectRemovalKeepsLyricsUnderTheirStaves(CZunaWinView* view, const std::vector<int>& lines,
                                                  const Depths& kept, const Depths& all) {
        view->MakeCurrent();
        const std::vector<uint8_t> before = SavedBytes();
        RemoveStaffLines(lines);
        ExpectSungUnderTheirStaves(view, kept);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        ExpectSungUnderTheirStaves(view, all);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
        ExpectSungUnderTheirStaves(view, kept);
        const QString saved = folder.filePath(QString("removed-%1.zun").arg(++_saved));
        ASSERT_TRUE(static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument())->DoSave(saved, false));
        CZunaWinView* reopened = OpenShownScore(saved);
        ASSERT_NE(reopened, nullptr);
        ExpectSungUnderTheirStaves(reopened, kept);
    }

    QTemporaryDir folder;
    int _saved = 0;
};

} // namespace

// Piano lyrics under both hands in every measure: in the piano's part the
// bass staff stands where the treble stood in the score, and each hand's
// syllables stand under that hand's staff, two line spaces below it.
TEST_F(LyricsUnderTheirStaffTest, APartsLowerStaffKeepsItsLyricsUnderIt) {
    CZunaWinView* view = OpenBuilt("choir.zun", 2, [](ScoreBuilder& built, GraphicPort* port) {
        int index = 0;
        for (int system = 0; system < 2; ++system)
            for (Measure* measure : built.MeasuresOf(system)) {
                const std::string n = std::to_string(++index);
                SungQuarter(built, port, measure, kLyricsViolin, ("v" + n).c_str());
                SungQuarter(built, port, measure, kLyricsTreble, ("t" + n).c_str());
                SungQuarter(built, port, measure, kLyricsBass, ("b" + n).c_str());
            }
    });
    ASSERT_NE(view, nullptr);
    Depths depths;
    for (const char* hand : {"t", "b"})
        for (int n = 1; n <= 6; ++n)
            depths[hand + std::to_string(n)] = {kLyricDepth};
    view->MakeCurrent();
    ASSERT_TRUE(Extract(kPianoLineInLyricsTest, folder.filePath("piano.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* part = opened->ScoreView();
    ASSERT_NE(part, view);
    ExpectSungUnderTheirStaves(part, depths);
    // As the part was written.
    CZunaWinView* reopened = OpenShownScore(folder.filePath("piano.zun"));
    ASSERT_NE(reopened, nullptr);
    ExpectSungUnderTheirStaves(reopened, depths);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The violin's first measure, copied with its syllable and pasted at the
// bass staff's caret in the third measure: the syllable stands under the
// bass staff; Undo gives back the score.
TEST_F(LyricsUnderTheirStaffTest, APastedLyricStandsUnderTheStaffItIsPastedOn) {
    CZunaWinView* view = OpenBuilt("paste.zun", 1, [](ScoreBuilder& built, GraphicPort* port) {
        SungQuarter(built, port, built.MeasuresOf(0).at(0), kLyricsViolin, "la");
    });
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    const std::vector<Measure*> measures = DocumentMeasures(view->WindowZuna::GetDocument());
    const auto measureLeft = [&](Measure* measure) {
        return page->GetLeftMargin() + (measure->GetLeft() - system->GetLeft());
    };
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        // The violin staff of the first measure marked.
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{measureLeft(measures[0]) + 1, system->GetTop() - 500};
        Point bottomRight{measureLeft(measures[0]) + measures[0]->GetWidth() - 1,
                          system->GetTop() + ScoreBuilder::kTrebleTop - 100};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    view->GetPort()->DeleteSelection();
    {
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page,
                                 measureLeft(measures[2]) + 1,
                                 system->GetTop() + ScoreBuilder::kBassTop + 2 * ScoreBuilder::kLineSpace);
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measures[2]);
    }
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    ASSERT_TRUE(messages.empty()) << messages.front();
    const std::vector<SungLyric> lyrics = LyricsOf(view->WindowZuna::GetDocument());
    ASSERT_EQ(lyrics.size(), 2u);
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(lyrics[1].cell), measures[2]);
    EXPECT_EQ(lyrics[1].cell->GetStaff()->GetTop(), ScoreBuilder::kBassTop);
    ExpectSungUnderTheirStaves(view, {{"la", {kLyricDepth, kLyricDepth}}});
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// The second system's piano staves stand farther down than the first's;
// "Ajout de mesures" before measure 1 sends measure 3 with its syllables
// under both hands into the second system, where each hand's syllable stays
// under its own staff.
TEST_F(LyricsUnderTheirStaffTest, AMeasureDealtIntoASystemOfWiderStavesKeepsItsLyricsUnderThem) {
    constexpr int32_t kLower = 300;
    CZunaWinView* view = OpenBuilt("systems.zun", 2, [](ScoreBuilder& built, GraphicPort* port) {
        Measure* third = built.MeasuresOf(0).at(2);
        SungQuarter(built, port, third, kLyricsTreble, "hi");
        SungQuarter(built, port, third, kLyricsBass, "lo");
        built.StaffAt(1, kLyricsTreble)->SetTop(ScoreBuilder::kTrebleTop + kLower);
        built.StaffAt(1, kLyricsBass)->SetTop(ScoreBuilder::kBassTop + 2 * kLower);
        System* second = built.Systems().at(1);
        second->SetHeight(second->GetHeight() + 2 * kLower);
    });
    ASSERT_NE(view, nullptr);
    Document* score = view->WindowZuna::GetDocument();
    Measure* third = DocumentMeasures(score).at(2);
    System* first = SystemMeasureRel::GetSystem(third);
    System* second = DocumentSystems(score).at(1);
    const auto trebleTopIn = [](System* system) { return SystemStaves(system).at(kLyricsTreble)->GetTop(); };
    ASSERT_EQ(trebleTopIn(second) - trebleTopIn(first), kLower) << "the second system's staves stand lower";
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>([&] { ASSERT_TRUE(RunCommand(kCmdAddMeasures)); },
                                                   [](DAggiungiBattuta& dialog) {
                                                       dialog.SetItemInt(DAggiungiBattuta::kCountField, 1);
                                                       dialog.SetItemInt(DAggiungiBattuta::kMeasureField, 1);
                                                       ClickItem(dialog, DAggiungiBattuta::kBefore);
                                                       ClickItem(dialog, ui::kIdOk);
                                                   }));
    ASSERT_NE(SystemMeasureRel::GetSystem(third), first) << "the measure went to the next system";
    EXPECT_EQ(trebleTopIn(SystemMeasureRel::GetSystem(third)) - trebleTopIn(first), kLower)
        << "its new system's staves still stand lower";
    // The measure staves are drawn on their new system's staves.
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(third))
        EXPECT_EQ(cell->GetStaff(), DrawingStaff(cell));
    ExpectSungUnderTheirStaves(view, {{"hi", {kLyricDepth}}, {"lo", {kLyricDepth}}});
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Two systems whose piano lyrics stand under both hands: "Centrage
// automatique > Portées" spreads each system's staves over its share of the
// page, and every syllable goes down with its staff; Undo gives back the score.
TEST_F(LyricsUnderTheirStaffTest, StavesSpreadOverThePageTakeTheirLyricsAlong) {
    CZunaWinView* view = OpenBuilt("spread.zun", 2, [](ScoreBuilder& built, GraphicPort* port) {
        int index = 0;
        for (int system = 0; system < 2; ++system)
            for (Measure* measure : built.MeasuresOf(system)) {
                const std::string n = std::to_string(++index);
                SungQuarter(built, port, measure, kLyricsTreble, ("t" + n).c_str());
                SungQuarter(built, port, measure, kLyricsBass, ("b" + n).c_str());
            }
    });
    ASSERT_NE(view, nullptr);
    Document* score = view->WindowZuna::GetDocument();
    const int32_t bassTop = SystemStaves(DocumentSystems(score).front()).at(kLyricsBass)->GetTop();
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdCenterStaves));
    ASSERT_NE(SystemStaves(DocumentSystems(score).front()).at(kLyricsBass)->GetTop(), bassTop)
        << "the staves were spread";
    Depths depths;
    for (const char* hand : {"t", "b"})
        for (int n = 1; n <= 6; ++n)
            depths[hand + std::to_string(n)] = {kLyricDepth};
    ExpectSungUnderTheirStaves(view, depths);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// "Suppression de portées" moves the staves below a removed one up, and
// their syllables go up with them: the quartet without its first violin
// (the top staff), without its second violin (a middle staff), and without
// both its first violin and its viola; and a part of the second violin and
// the cello without the second violin.
TEST_F(LyricsUnderTheirStaffTest, StavesMovedUpByARemovalTakeTheirLyricsAlong) {
    // Each removal in a score of its own, written afresh.
    int written = 0;
    const auto openQuartet = [&] {
        const QString path = folder.filePath(QString("quartet-%1.zun").arg(++written));
        return WriteBuiltScore(path, BuildSungQuartet) ? OpenShownScore(path) : nullptr;
    };
    const Depths all = QuartetDepthsWithout({});
    const std::vector<std::vector<int>> removals = {{0}, {1}, {0, 2}};
    for (const std::vector<int>& lines : removals) {
        SCOPED_TRACE("staves removed from line " + std::to_string(lines.front()) + ", " +
                     std::to_string(lines.size()) + " of them");
        CZunaWinView* view = openQuartet();
        ASSERT_NE(view, nullptr);
        ExpectRemovalKeepsLyricsUnderTheirStaves(view, lines, QuartetDepthsWithout(lines), all);
    }

    // The part of the second violin (line 1) and the cello (line 3).
    SCOPED_TRACE("the part's upper staff removed");
    CZunaWinView* score = openQuartet();
    ASSERT_NE(score, nullptr);
    ASSERT_TRUE(Extract({1, 3}, folder.filePath("duo.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* part = opened->ScoreView();
    ASSERT_NE(part, score);
    ExpectRemovalKeepsLyricsUnderTheirStaves(part, {0}, QuartetDepthsWithout({0, 1, 2}),
                                             QuartetDepthsWithout({0, 2}));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The score of every attached symbol without its violin: the piano's staves
// move up with the lyrics of its lower staff, which hang as far below it as
// before.
TEST_F(LyricsUnderTheirStaffTest, TheViolinsRemovalLeavesThePianosSymbolsWithTheirAnchors) {
    CZunaWinView* view = OpenAttachedSymbolsScore();
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const AttachedSymbols before = AttachedSymbols::Read(document);
    ASSERT_GT(before.Counts().at("lyric"), 0);
    RemoveStaffLines({attached_score::kViolin});
    AttachedSymbols::Edit edit;
    edit.removes = true;
    EXPECT_EQ(before.FaultsAfter(AttachedSymbols::Read(document), edit), std::vector<std::string>{});
    BorrowedDeviceContext bracket(*view);
    EXPECT_EQ(LyricsDrawnAwayFromTheirStaff(view->GetPort(), document), std::vector<std::string>{});
}

// The sung quartet with its staff handles shown: the second violin's handle
// dragged down, and then the first violin's (which moves the system's top,
// the staves below keeping their place on the page). Every syllable stays as
// far below its staff as it was written; Undo gives back the score.
TEST_F(LyricsUnderTheirStaffTest, AStaffDraggedByItsHandleTakesItsLyricsAlong) {
    const QString path = folder.filePath("dragged.zun");
    ASSERT_TRUE(WriteBuiltScore(path, BuildSungQuartet));
    CZunaWinView* view = OpenShownScore(path, QSize(1000, 900));
    ASSERT_NE(view, nullptr);
    view->MakeCurrent();
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    ASSERT_TRUE(RunCommand(kCmdHandlesStaves));
    System* first = DocumentSystems(view->WindowZuna::GetDocument()).front();
    const auto handleOf = [&](int staff) -> StaffCP* {
        StaffCP* found = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            auto* own = dynamic_cast<StaffCP*>(handle);
            if (own && own->GetStaffCrd()->GetSystem() == first &&
                own->GetStaffCrd()->GetStaff() == SystemStaves(first).at(staff))
                found = own;
        });
        return found;
    };
    const auto pixelOf = [&](ControlPoint* handle) {
        BorrowedDeviceContext borrowed(*view);
        const Rect square = handle->DrawnSquare(view->GetPort());
        return PageToDevice(view, handle->OriginX() + (square.left + square.right) / 2,
                            handle->OriginY() + (square.top + square.bottom) / 2);
    };
    Depths inkDepths;
    {
        BorrowedDeviceContext borrowed(*view);
        inkDepths = InkBelowTheirStaff(view->GetPort(), view->WindowZuna::GetDocument());
    }
    constexpr int kDownPixels = 6;
    for (int staff : {1, 0}) {
        SCOPED_TRACE("the handle of staff " + std::to_string(staff + 1));
        StaffCP* handle = handleOf(staff);
        ASSERT_NE(handle, nullptr);
        const int32_t top = first->GetTop() + SystemStaves(first).at(staff)->GetTop();
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(DragBy(view->viewport(), pixelOf(handle), QPoint(0, kDownPixels), "the staff handle"));
        ASSERT_GT(first->GetTop() + SystemStaves(first).at(staff)->GetTop(), top) << "the staff went down";
        // The staff may now stand nearer the next than its syllables need:
        // the user's choice; they hang from their staff as before.
        EXPECT_EQ(DepthsBelowTheirStaff(view->WindowZuna::GetDocument()), QuartetDepthsWithout({}));
        {
            BorrowedDeviceContext borrowed(*view);
            EXPECT_EQ(InkBelowTheirStaff(view->GetPort(), view->WindowZuna::GetDocument()), inkDepths);
        }
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
    }
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
    ClearShownHandleKinds();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The score of every attached symbol, whose piano's lower staff has lyrics: a
// new gap inside the double staff in "Préférences" moves that staff, and its
// syllables go with it, every other symbol staying with its anchor and every
// syllable drawn where it was drawn against its staff; Undo gives back the
// score.
TEST_F(LyricsUnderTheirStaffTest, ANewDoubleStaffGapTakesTheLowerStaffsLyricsAlong) {
    CZunaWinView* view = OpenAttachedSymbolsScore();
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const AttachedSymbols attached = AttachedSymbols::Read(document);
    ASSERT_GT(attached.Counts().at("lyric"), 0);
    System* first = DocumentSystems(document).front();
    const int32_t bassTop = SystemStaves(first).at(attached_score::kBass)->GetTop();
    std::vector<std::string> drawnAway;
    {
        BorrowedDeviceContext bracket(*view);
        drawnAway = LyricsDrawnAwayFromTheirStaff(view->GetPort(), document);
    }
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(DriveModalDialog<DPreferenze>([this] { ASSERT_TRUE(RunCommand(kCmdPreferences)); },
                                              [](DPreferenze& dialog) {
                                                  DPrefPage* staves = dialog.Page(DPref_Pent::kPage);
                                                  staves->SetItemText(kDoubleStaffGapFieldInLyricsTest,
                                                                      "250");
                                                  ClickItem(dialog, ui::kIdOk);
                                              }));
    ASSERT_NE(SystemStaves(first).at(attached_score::kBass)->GetTop(), bassTop) << "the lower staff moved";
    EXPECT_EQ(attached.FaultsAfter(AttachedSymbols::Read(document), AttachedSymbols::Edit{}),
              std::vector<std::string>{});
    {
        BorrowedDeviceContext bracket(*view);
        EXPECT_EQ(LyricsDrawnAwayFromTheirStaff(view->GetPort(), document), drawnAway);
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// The score of every attached symbol, its piano's double staves widened in
// "Préférences" to a gap of 1500: each system grows by 1100, more than the
// room between the systems, and none runs into the system below it: the
// systems of each page stand apart again over the page. Undo gives back the
// score.
TEST_F(LyricsUnderTheirStaffTest, SystemsGrownByAWiderDoubleStaffGapKeepClearOfEachOther) {
    CZunaWinView* view = OpenAttachedSymbolsScore();
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const auto overlaps = [&] {
        std::vector<std::string> found;
        for (Page* page : DocumentPages(document)) {
            System* previous = nullptr;
            for (System* system : Children<PageSystemRel>(page)) {
                if (previous && previous->GetTop() + previous->GetHeight() > system->GetTop())
                    found.push_back("page " + std::to_string(page->GetNumber()) + ": a system ending at " +
                                    std::to_string(previous->GetTop() + previous->GetHeight()) +
                                    " over the next at " + std::to_string(system->GetTop()));
                previous = system;
            }
            if (previous && previous->GetTop() + previous->GetHeight() > Document::_pageHeight)
                found.push_back("page " + std::to_string(page->GetNumber()) +
                                ": its last system ends past it");
        }
        return found;
    };
    ASSERT_EQ(overlaps(), std::vector<std::string>{});
    const size_t systems = DocumentSystems(document).size();
    const std::vector<uint8_t> before = SavedBytes();
    ASSERT_TRUE(DriveModalDialog<DPreferenze>([this] { ASSERT_TRUE(RunCommand(kCmdPreferences)); },
                                              [](DPreferenze& dialog) {
                                                  DPrefPage* staves = dialog.Page(DPref_Pent::kPage);
                                                  staves->SetItemText(kDoubleStaffGapFieldInLyricsTest,
                                                                      "1500");
                                                  ClickItem(dialog, ui::kIdOk);
                                              }));
    EXPECT_EQ(overlaps(), std::vector<std::string>{});
    EXPECT_EQ(DocumentSystems(document).size(), systems);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}
