// A member of a tuplet taken out with the eraser, as the user does it: a
// tuplet of three made through its command over a chord, a rest and a chord
// (in each order), then one of them clicked with the eraser. The tuplet keeps
// its other two members, and after the deletion, its Undo and its Redo the
// window shows what a full redraw of the page shows.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"

#include "app/CZunaWinView.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "edit/SymbolAtPoint.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

// Where the three members stand in the measure, thousandths of its width.
constexpr int32_t kTupletMemberPlaces[] = {200, 450, 700};

struct TupletMemberCase {
    std::string name;
    int rest;   // which member (from 0) is the rest
    int erased; // which member the eraser takes
};

class TupletMemberDeletionTest : public ShellFixture {
protected:
    // A score whose first measure holds, on the violin staff, the three
    // members with the rest at the given place; the rest of the score is empty.
    CZunaWinView* OpenScore(int restIndex) {
        // A file of its own each time: opening a file that is still open only
        // brings its window forward.
        const QString path = folder.filePath(QStringLiteral("tuplet-%1-%2.zun").arg(restIndex).arg(++opened));
        EXPECT_TRUE(WriteBuilderScore(path, 1, 1, 2, [restIndex](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            Measure* measure = score.MeasuresOf(0).at(0);
            for (int i = 0; i < 3; ++i) {
                if (i == restIndex) {
                    RestSpec rest;
                    rest.x = kTupletMemberPlaces[i];
                    score.Rest(&port, measure, rest);
                } else {
                    ChordSpec chord;
                    chord.x = kTupletMemberPlaces[i];
                    chord.steps = {static_cast<int16_t>(4 + i)};
                    score.Chord(&port, measure, chord);
                }
            }
        }));
        return OpenShownScore(path, QSize(900, 700));
    }
    // The voice symbols of the violin staff's first measure, in their order.
    static std::vector<VoiceSymbol*> Members(CZunaWinView* view) {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        std::vector<VoiceSymbol*> members;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                members.push_back(symbol);
        return members;
    }
    static Irregular* TupletOf(VoiceSymbol* symbol) {
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                return MarkIrregIrregRel::GetIrregular(mark);
        return nullptr;
    }
    // The tuplet command's dialog answered with 3 in the time of 2, over the marked page.
    void InsertTupletOfThree(CZunaWinView* view) {
        MarkWholePage(*view);
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<DGruppiIrregolari>(
            [&] { done = RunCommand(kCmdTuplets); },
            [](DGruppiIrregolari& dialog) {
                for (const auto& [field, text] : {std::pair{DGruppiIrregolari::kFirstField, "3"},
                                                  std::pair{DGruppiIrregolari::kSecondField, "2"}}) {
                    auto* edit = qobject_cast<QLineEdit*>(dialog.Item(field).Widget());
                    edit->selectAll();
                    edit->insert(QString::fromUtf8(text));
                }
                ClickItem(dialog, ui::kIdOk);
            }));
        EXPECT_TRUE(done);
        view->GetPort()->DeleteSelection();
    }
    // A device pixel that the eraser takes the member at: on the rest, or on
    // the head of the chord's note.
    static QPoint PixelOn(CZunaWinView* view, VoiceSymbol* member) {
        if (auto* rest = dynamic_cast<Pause*>(member))
            return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
                return rest->HitTest(view->GetPort(), view->GetPage(), h, v);
            });
        auto* chord = dynamic_cast<Chords*>(member);
        ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
        if (!chordSymbol) return QPoint(-1, -1);
        GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        head.SetGenericNote(chordSymbol->FirstStem()->FirstNote());
        head.SetSystem(Children<PageSystemRel>(view->GetPage()).Next());
        const int32_t headY = NoteHeadY(head);
        const int32_t quarter = ScoreBuilder::kLineSpace / 4;
        return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            return v > headY - quarter && v < headY + quarter &&
                   chordSymbol->HitTest(view->GetPort(), view->GetPage(), h, v);
        });
    }

    QTemporaryDir folder;
    int opened = 0;
};

} // namespace

TEST_F(TupletMemberDeletionTest, AnErasedMemberLeavesTheTupletToTheOthersAndRepaintsWhatAFullRedrawShows) {
    const TupletMemberCase cases[] = {
        {"rest-in-the-middle", 1, 1},  {"rest-first", 0, 0},  {"rest-last", 2, 2},
        {"chord-in-the-middle", 0, 1}, {"chord-first", 1, 0},
    };
    for (const TupletMemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = OpenScore(c.rest);
        ASSERT_NE(view, nullptr);
        InsertTupletOfThree(view);
        std::vector<VoiceSymbol*> members = Members(view);
        ASSERT_EQ(members.size(), 3u);
        Irregular* tuplet = TupletOf(members.at(0));
        ASSERT_NE(tuplet, nullptr);
        for (VoiceSymbol* member : members)
            ASSERT_EQ(TupletOf(member), tuplet);
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        FullyRedrawnPage(view);
        const QPoint at = PixelOn(view, members.at(c.erased));
        ASSERT_GE(at.x(), 0);

        ExpectEditRepaintsAll(
            view, "tuplet-" + c.name, [&] { PressAndRelease(view->viewport(), QPointF(at)); },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
        members = Members(view);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_NE(TupletOf(members.at(0)), nullptr);
        EXPECT_EQ(TupletOf(members.at(0)), TupletOf(members.at(1)));
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
