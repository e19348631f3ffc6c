// The palettes of the note attributes, tremolos, slurs and lyrics as the user
// reaches them: a palette opened by its command, a tool chosen by its button,
// then clicks in the editor's view on a note head, a stem or the staff. Each
// click is one step that Undo takes back.
#include "CurveInk.h"
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ArticulationCommand.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"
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

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every test starts from the same freshly written score, opened in a shell window. The chord,
// stem, note, system and measure pointers are looked up once in SetUp and belong to the opened
// document, so a test that replaced the chord would have to look them up again.
class NoteSymbolPaletteClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The chosen tool and the slur points clicked so far are kept outside the fixture. Without
        // these two resets, here and in TearDown, a tool or a half-entered slur from one test
        // would reach the next.
        ResetPaletteToolState();
        DropPendingSlurPoints();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("symbols.zun");
        // The slur tests rest on this score having three systems: one asserts at least two, the
        // other exactly three. The score is built before there is a view, so the builder gets a
        // port of its own on a small surface.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 3, 2, [](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            ChordSpec chord;
            chord.x = 500;
            chord.steps = {5};
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
            // The lyric tool takes its text from this preference. One click lays only the syllable
            // before the slash, so the lyric test expects "la".
            DocumentPreferencesRel::Get<LirichePref>(score.GetDocument())->SetText("la/li");
            // The second system opens with a clef and a key, for a slur to clear.
            Measure* opening = score.MeasuresOf(1).at(0);
            score.Clef(&port, opening, 0, ClafKinds::kTreble);
            score.Key(&port, opening, 0, ClafKinds::kTreble, 2);
        }));
        // A null result stays null through the cast, so the assertion below still catches a
        // document that failed to open.
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // The size is fixed and the pending paint and events are run before anything is sought in
        // the view, because the helpers below turn page points into pixels of the view as it is
        // laid out now.
        view->resize(700, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        chord = FirstChordSymbol(view->WindowZuna::GetDocument());
        ASSERT_NE(chord, nullptr);
        // The chord was built with the single step 5, so the first note under its stem is the only
        // one.
        stem = Children<ChordSymbolStemRel>(chord).Next();
        note = static_cast<Note*>(Children<StemNoteRel>(stem).Next());
        // The chord was put in the first measure of the first system, so taking the first child
        // twice gives the system and measure that hold it.
        system = Children<PageSystemRel>(view->GetPage()).Next();
        measure = Children<SystemMeasureRel>(system).Next();
    }
    void TearDown() override {
        ResetPaletteToolState();
        DropPendingSlurPoints();
        ShellFixture::TearDown();
    }

    // Opens the palette and presses the button of the item.
    void Choose(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        ASSERT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        QToolButton* button = PaletteItemButton(palette, kind, item);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        // A tool is named by kind and item together: item 2 is the slur in kToolSymbols2 but the
        // lyric in kToolText. A failed assertion leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(GetPaletteToolKind(), kind);
        ASSERT_EQ(GetPaletteToolItem(kind), item);
    }
    // The first device pixel of the view whose page point satisfies the test.
    QPoint PixelWhere(const std::function<bool(int32_t, int32_t)>& test) {
        return FirstPixelWhere(view, test);
    }
    int32_t HeadY() {
        // Only the note and the system are filled in, which is all this height needs; the other
        // coordinates stay null.
        GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        head.SetGenericNote(note);
        head.SetSystem(system);
        return NoteHeadY(head);
    }
    // The chord's hit test alone could also accept points away from the head, so the height is
    // first held to less than a quarter of a line space above or below the head's centre.
    QPoint OnHead() {
        const int32_t y = HeadY();
        const int32_t quarter = ScoreBuilder::kLineSpace / 4;
        return PixelWhere([&](int32_t h, int32_t v) {
            return v > y - quarter && v < y + quarter &&
                   chord->HitTest(view->GetPort(), view->GetPage(), h, v);
        });
    }
    // The stem's bounds leave out the page's left margin while the sought point includes it, hence
    // the subtraction. The height stays within 10 units of the head's, so this is a click low on
    // the stem, beside the head, told apart by its horizontal place.
    QPoint OnStem() {
        StemCrd crd(view->WindowZuna::GetDocument(), view->GetPage(), system, measure, chord, stem);
        const Rect bounds = stem->GetBounds(view->GetPort(), crd);
        const int32_t margin = view->GetPage()->GetLeftMargin();
        const int32_t y = HeadY();
        return PixelWhere([&](int32_t h, int32_t v) {
            return v > y - 10 && v < y + 10 && bounds.left < h - margin && h - margin < bounds.right;
        });
    }
    // A pixel on the first staff at the fraction (thousandths) of the first measure's usable width.
    QPoint OnStaff(int32_t thousandths) { return OnStaffOf(system, measure, thousandths, 1); }
    // A pixel at the fraction of the measure's usable width, the line spaces below the top line of its first
    // staff.
    QPoint OnStaffOf(System* in, Measure* at, int32_t thousandths, int32_t spaces) {
        // The staff comes from the fixture's first measure even when another system is asked for;
        // the system's own top supplies the difference in height.
        Staff* staff = score_staff();
        const int32_t header = MeasureHeaderWidth(view->GetPort(), at, staff->GetLineSpace());
        // The fraction applies to what is left after the header. With a measure 1000 wide, a
        // header of 200 and 300 thousandths, the point lies 200 + 800 * 300 / 1000 = 440 from the
        // measure's left. Multiplying before dividing matters, since 300 / 1000 alone would be 0.
        const int32_t x = view->GetPage()->GetLeftMargin() + at->GetLeft() - in->GetLeft() + header +
                          (at->GetWidth() - header) * thousandths / 1000;
        // Heights grow downwards: 0 is the top line, 2 the third line, and -1 one line space above
        // the staff.
        const int32_t y = in->GetTop() + staff->GetTop() + spaces * staff->GetLineSpace();
        // Device pixels need not land exactly on the point, so the first one at or past it on both
        // axes is taken.
        return PixelWhere([&](int32_t h, int32_t v) { return h >= x && v >= y; });
    }
    Staff* score_staff() {
        MeasureStaff* first = Children<MeasureMeasureStaffRel>(measure).Next();
        return first->GetStaff();
    }
    void ClickAt(QPoint at) {
        // A negative x stands for a search that found no pixel, for instance when the point is
        // scrolled out of the view.
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
    }
    // The systems of the page, top to bottom.
    std::vector<System*> Systems() {
        std::vector<System*> systems;
        for (System* each : Children<PageSystemRel>(view->GetPage()))
            systems.push_back(each);
        return systems;
    }
    // The slur whose mark the first staff of the measure holds; null when none.
    static Slur* SlurMarkedIn(Measure* at) {
        // Only the first staff is searched, and if it held several marks the last would win.
        MarkSlur* mark = nullptr;
        for (StaffMeasureSymbol* symbol :
             Children<MeasureStaffMeasStaffSymRel>(Children<MeasureMeasureStaffRel>(at).Next()))
            if (auto* each = dynamic_cast<MarkSlur*>(symbol)) mark = each;
        return mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
    }
    // Where a part of a curve coming from the system before may begin in the
    // system: after the clef and key that open its first measure.
    int32_t HeaderEnd(System* in, Measure* first) {
        // OnStaffOf counts from the full header width; here the gap before the first note is taken
        // off, so a curve may begin that much further left than the first clickable point.
        const int32_t header = MeasureHeaderWidth(view->GetPort(), first, score_staff()->GetLineSpace());
        return curve_ink::OnPage(first->GetLeft() + header - gPageLayout.meterNoteGap, in, view->GetPage());
    }

    // The directory is removed when the fixture is destroyed, so the score file lasts through the
    // whole test.
    QTemporaryDir folder;
    QString path;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    ChordSymbol* chord = nullptr;
    Stem* stem = nullptr;
    Note* note = nullptr;
    System* system = nullptr;
    Measure* measure = nullptr;
};

} // namespace

TEST_F(NoteSymbolPaletteClickTest, EachAttributePaletteTogglesItsSymbolOnTheClickedNote) {
    struct Case {
        const char* what;
        int command;
        CMainFrame::PaletteIndex palette;
        uint8_t kind;
        int16_t item;
        NoteAttributeKind attribute;
        const char* glyph;
    };
    const Case cases[] = {
        {"staccato", kCmdPaletteArticulations, CMainFrame::kArticulations, kToolArticulations, 4,
         NoteAttributeKind::Articolazione, "staccato"},
        {"fingering", kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 16,
         NoteAttributeKind::Diteggiatura, "tre"},
        {"tilde", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 15, NoteAttributeKind::Tilde,
         "tilde"},
        {"fermata", kCmdPaletteSymbols3, CMainFrame::kSymbols3, kToolSymbols3, 9, NoteAttributeKind::Corona,
         "lungasup"},
    };
    // All cases use the same note in the same view, so each has to leave it without the symbol it
    // added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.command, c.palette, c.kind, c.item);
        // With the history emptied, CanUndo below can only be true because of the click.
        view->ClearUndo();
        ClickAt(OnHead());
        NoteAttribute* attribute = FindNoteAttribute(c.attribute, note);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(std::string(attribute->GetGlyph()->GetName()), c.glyph);
        ASSERT_TRUE(view->CanUndo());
        view->Undo();
        EXPECT_EQ(FindNoteAttribute(c.attribute, note), nullptr);
        view->Redo();
        // Redo has put the symbol back, so this click must remove it. Had Redo done nothing, the
        // click would add the symbol and the last check would fail, so that check covers Redo too.
        ClickAt(OnHead());
        EXPECT_EQ(FindNoteAttribute(c.attribute, note), nullptr);
    }
}

TEST_F(NoteSymbolPaletteClickTest, TheTremoloToolPutsStrokesOnTheClickedStem) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 8);
    view->ClearUndo();
    ClickAt(OnStem());
    Tremolo* tremolo = nullptr;
    // Attributes of other types may hang on the same chord, so the cast picks out the tremolo.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(ScoreBuilder::ChordOf(chord)))
        if (auto* each = dynamic_cast<Tremolo*>(attribute)) tremolo = each;
    ASSERT_NE(tremolo, nullptr);
    EXPECT_EQ(std::string(tremolo->GetGlyph()->GetName()), "TremoloDue");
    EXPECT_TRUE(view->CanUndo());
}

TEST_F(NoteSymbolPaletteClickTest, TheSlurToolMakesASlurFromFourClicksOnTheStaff) {
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    // The clicks fall at 10, 35, 65 and 90 percent of the usable width, in the order start, two
    // inner points, end.
    for (int32_t x : {100, 350, 650, 900})
        ClickAt(OnStaff(x));
    MeasureStaff* first = Children<MeasureMeasureStaffRel>(measure).Next();
    MarkSlur* mark = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(first))
        if (auto* each = dynamic_cast<MarkSlur*>(symbol)) mark = each;
    ASSERT_NE(mark, nullptr);
    // The fourth click must use up the collected points, or the next slur would start with
    // leftovers.
    EXPECT_EQ(PendingSlurPointCount(), 0);
    view->Undo();
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(first))
        EXPECT_EQ(dynamic_cast<MarkSlur*>(symbol), nullptr);
}

TEST_F(NoteSymbolPaletteClickTest, ASlurClickedOverASystemBreakShowsTwoWholeHalves) {
    const std::vector<System*> systems = Systems();
    ASSERT_GE(systems.size(), 2u);
    Measure* ends[2] = {nullptr, Children<SystemMeasureRel>(systems[1]).Next()}; // either side of the break
    // The loop runs to its end on purpose, leaving the last measure before the break.
    for (Measure* each : Children<SystemMeasureRel>(systems[0]))
        ends[0] = each;
    // Ends on the third line, inner points a line space above the staff: an arch over the break.
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    ClickAt(OnStaffOf(systems[0], ends[0], 300, 2));
    ClickAt(OnStaffOf(systems[0], ends[0], 800, -1));
    ClickAt(OnStaffOf(systems[1], ends[1], 200, -1));
    ClickAt(OnStaffOf(systems[1], ends[1], 700, 2));
    // The mark is sought in the measure of the first click, where the slur begins.
    Slur* slur = SlurMarkedIn(ends[0]);
    ASSERT_NE(slur, nullptr);
    Page* page = view->GetPage();
    RectList pieces;
    // The slur gives one rectangle for each system it touches, so one break makes two. Each
    // rectangle then limits where the ink of its part is measured.
    slur->AddBoundsToRegion(view->GetPort(), page, pieces, nullptr);
    ASSERT_EQ(pieces.size(), 2u);
    const int32_t staffEnd = curve_ink::OnPage(ends[0]->GetRight(), systems[0], page);
    const int32_t headerEnd = HeaderEnd(systems[1], ends[1]);
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printed" : "on screen");
        curve_ink::PieceInk halves[2];
        for (int side = 0; side < 2; ++side) {
            halves[side] = curve_ink::DrawnInk([&](GraphicPort* port) { slur->Draw(port, page, printing); },
                                               pieces[side]);
            ASSERT_GE(halves[side].right, 0) << "no ink";
            EXPECT_TRUE(halves[side].WholeArch()) << side;
            // Smaller heights are higher on the page, so an upward arch has its farthest point
            // below its left end in value.
            EXPECT_LT(halves[side].farthest, halves[side].leftHeight) << "arched up as clicked";
        }
        EXPECT_LE(halves[0].right, curve_ink::ToPixels(staffEnd));
        EXPECT_GE(halves[1].left, curve_ink::ToPixels(headerEnd)) << "clear of the clef and key";
        // The slur ends inside this measure, so its own bounds are the limit here, not the staff's
        // end.
        EXPECT_LE(halves[1].right, curve_ink::ToPixels(pieces[1].right));
    }
    // What the clicks left on screen must equal a full redraw, which shows any stale or missing
    // pixels around the new slur.
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "slur-over-a-system-break"));
}

// A slur from the end of the first system to the start of the third: the
// system between shows a whole arch of its own, from after its clef and key
// to its staff's end, arched as the user's points arch the whole.
TEST_F(NoteSymbolPaletteClickTest, ASlurClickedOverTwoSystemBreaksShowsAWholeArchInTheSystemBetween) {
    const std::vector<System*> systems = Systems();
    ASSERT_EQ(systems.size(), 3u);
    std::vector<Measure*> measures[3];
    for (size_t i = 0; i < systems.size(); ++i)
        for (Measure* each : Children<SystemMeasureRel>(systems[i]))
            measures[i].push_back(each);
    // Ends on the third line, inner points a line space above the staff in the system between.
    Choose(kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 2);
    ClickAt(OnStaffOf(systems[0], measures[0].back(), 300, 2));
    // Both inner points lie in the middle system, so neither outer system holds more than an end
    // of the slur.
    ClickAt(OnStaffOf(systems[1], measures[1].front(), 500, -1));
    ClickAt(OnStaffOf(systems[1], measures[1].back(), 500, -1));
    ClickAt(OnStaffOf(systems[2], measures[2].front(), 700, 2));
    Slur* slur = SlurMarkedIn(measures[0].back());
    ASSERT_NE(slur, nullptr);
    Page* page = view->GetPage();
    RectList pieces;
    slur->AddBoundsToRegion(view->GetPort(), page, pieces, nullptr);
    // The parts are read by index below, so they must come in the order of the systems, with part
    // 1 in the middle one.
    ASSERT_EQ(pieces.size(), 3u);
    // The arch of the system between ends within a pixel or two of where it is meant to.
    constexpr int kStaffEndSlack = 2;
    const int32_t middleStart = HeaderEnd(systems[1], measures[1].front());
    const int32_t middleEnd = curve_ink::OnPage(measures[1].back()->GetRight(), systems[1], page);
    // The arch of the system between comes back at both sides to the height of the slur's ends, the third
    // line.
    Staff* staff = score_staff();
    const int endsHeight =
        curve_ink::ToPixels(systems[1]->GetTop() + staff->GetTop() + 2 * staff->GetLineSpace());
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printed" : "on screen");
        curve_ink::PieceInk parts[3];
        for (size_t part = 0; part < pieces.size(); ++part) {
            parts[part] = curve_ink::DrawnInk([&](GraphicPort* port) { slur->Draw(port, page, printing); },
                                              pieces[part]);
            ASSERT_GE(parts[part].right, 0) << "no ink in part " << part;
            EXPECT_TRUE(parts[part].WholeArch()) << part;
            EXPECT_LT(parts[part].farthest, parts[part].leftHeight) << "arched up as clicked, part " << part;
        }
        // The limits are strict towards clef and staff end and loose inwards. If the middle starts
        // at pixel 100, the ink may begin at 100 to 102.
        EXPECT_GE(parts[1].left, curve_ink::ToPixels(middleStart)) << "clear of the clef and key";
        EXPECT_LE(parts[1].left, curve_ink::ToPixels(middleStart) + kStaffEndSlack)
            << "from right after them";
        EXPECT_LE(parts[1].right, curve_ink::ToPixels(middleEnd));
        EXPECT_GE(parts[1].right, curve_ink::ToPixels(middleEnd) - kStaffEndSlack) << "to the staff's end";
        // A piece merely cut out of one long arch would start and stop well above the third line.
        EXPECT_NEAR(parts[1].leftHeight, endsHeight, kStaffEndSlack) << "a whole arch, not the top of one";
        EXPECT_NEAR(parts[1].rightHeight, endsHeight, kStaffEndSlack);
    }
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "slur-over-two-system-breaks"));
}

TEST_F(NoteSymbolPaletteClickTest, TheArticulationCommandTogglesTheSelectedNotesThroughThePaletteOperation) {
    MarkWholePage(*view);
    NoteCommands::Articulate({4, ArticulationChoice::kAllSelected, 4, 0, 1, 1});
    // The articulation given to the command as 4 is found here as 3.
    ASSERT_NE(FindArticolazione(note, 3), nullptr);
    // The page is marked again so that the second run has the note selected, whatever the first
    // did to the selection.
    MarkWholePage(*view);
    NoteCommands::Articulate({4, ArticulationChoice::kAllSelected, 4, 0, 1, 1});
    EXPECT_EQ(FindArticolazione(note, 3), nullptr);
    view->GetPort()->DeleteSelection();
}

TEST_F(NoteSymbolPaletteClickTest, TheLyricToolLaysTheTextUnderTheClickedNote) {
    Choose(kCmdPaletteText, CMainFrame::kText, kToolText, 2);
    view->ClearUndo();
    ClickAt(OnHead());
    Liriche* lyric = nullptr;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(ScoreBuilder::ChordOf(chord)))
        if (auto* each = dynamic_cast<Liriche*>(attribute)) lyric = each;
    ASSERT_NE(lyric, nullptr);
    EXPECT_EQ(std::string(lyric->GetText()), "la");
    EXPECT_TRUE(view->CanUndo());
}
