// The systems of an extracted part stand far enough apart that the lyrics
// under one system stay clear of the tempo marks and measure numbers over the
// next: the piano part of the score of every attached symbol ("do re mi fa"
// under the bass staff of measures 1 and 2, a tempo 90 from measure 3) stood
// its systems six line spaces apart, so that "re" ran into the stem of the
// "= 90" mark of the system under it and "mi" onto its measure number, at the
// extraction and after "Suppression de mesures" or "Nb. de mesures par
// système" in the part.
#include "ModalDialog.h"
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "dialogs/commands/RimuoviBattuta.h"
#include "display/WindowSheet.h"
#include "model/marks/Liriche.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Rect.h"
#include "port/WinPort.h"
#include "support/AttachedSymbolsScore.h"
#include "support/PageInk.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPianoLineOfSystemRoom = 1; // the extraction dialog's line

// A drawn object of a page and the system (from 1) it belongs to.
struct SystemObject {
    std::string name;
    DrawPatch* object;
    int system;
};

// The system number of a name ending in " system.measure.staff".
int SystemOfName(const std::string& name) {
    const size_t at = name.rfind(' ');
    return std::stoi(name.substr(at + 1));
}

// The chords, rests, attributes and staff symbols of the page, the bars,
// measure numbers and tempo marks of its measures, each with its system.
std::vector<SystemObject> ObjectsBySystem(Page* page) {
    std::vector<SystemObject> objects;
    for (const auto& list : {VoiceSymbolsOf(page), AttributesOf(page), GlyphStaffSymbolsOf(page)})
        for (const NamedObject& named : list)
            objects.push_back({named.first, named.second, SystemOfName(named.first)});
    int number = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        ++number;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            const std::string at = " " + std::to_string(number) + "." + std::to_string(measure->GetNumber());
            objects.push_back({"measure" + at, measure, number});
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* tempo = dynamic_cast<Time*>(symbol))
                    objects.push_back({"tempo" + at, tempo, number});
        }
    }
    return objects;
}

class PartSystemRoomTest : public PartExtractingShell {
protected:
    // Every lyric drawn on the part's pages whose bounds meet a drawn object
    // of the system under its own, each named with what it meets; a line
    // saying so when no drawn lyric has a system under it, as nothing was
    // then compared.
    static std::vector<std::string> LyricsMeetingTheNextSystem(CZunaWinView* view) {
        std::vector<std::string> met;
        int compared = 0;
        const int16_t shown = view->GetPage() ? view->GetPage()->GetNumber() : 1;
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument())) {
            view->ShowPage(page->GetNumber());
            std::set<const DrawPatch*> drawn;
            const WindowSheet* sheet = view->GetSheet();
            for (int32_t cell = 0; cell < sheet->CellCount(); ++cell)
                for (const SheetEntry& entry : sheet->Cell(cell).entries)
                    drawn.insert(entry.object);
            BorrowedDeviceContext bracket(*view);
            const std::vector<SystemObject> objects = ObjectsBySystem(page);
            for (const SystemObject& lyric : objects) {
                if (!dynamic_cast<Liriche*>(lyric.object) || !drawn.count(lyric.object)) continue;
                RectList ink;
                lyric.object->AddBoundsToRegion(view->GetPort(), page, ink, nullptr);
                bool below = false;
                for (const SystemObject& other : objects) {
                    if (other.system != lyric.system + 1 || !drawn.count(other.object)) continue;
                    below = true;
                    RectList rects;
                    other.object->AddBoundsToRegion(view->GetPort(), page, rects, nullptr);
                    for (const Rect& a : ink)
                        for (const Rect& b : rects)
                            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                                met.push_back(std::string(static_cast<Liriche*>(lyric.object)->GetText()) +
                                              lyric.name.substr(lyric.name.rfind(' ')) + " meets " +
                                              other.name + " on page " + std::to_string(page->GetNumber()));
                }
                compared += below;
            }
        }
        view->ShowPage(shown);
        if (compared == 0) met.push_back("no drawn syllable has a system under it");
        return met;
    }

    void Activate(CZunaWinView* view) {
        if (ui::ChildFrame* child = view->Frame()) frame->ActivateChild(child);
        QCoreApplication::processEvents();
    }
    void Drawn(CZunaWinView* view) {
        QCoreApplication::processEvents();
        view->UpdateNow();
    }

    void RemoveMeasures(int from, int to) {
        DriveModalDialog<DRimuoviBattuta>([this] { ASSERT_TRUE(RunCommand(kCmdRemoveMeasures)); },
                                          [&](DRimuoviBattuta& dialog) {
                                              dialog.SetItemInt(MeasureRangeFields::kFromField, from);
                                              dialog.SetItemInt(MeasureRangeFields::kToField, to);
                                              ClickItem(dialog, ui::kIdOk);
                                          });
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
};

// At the extraction, after the deletion of measures 2 and 3, and (that taken
// back) with five measures a system, no syllable meets the next system.
TEST_F(PartSystemRoomTest, LyricsStandClearOfTheNextSystemsMarks) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("attached.zun");
    ASSERT_TRUE(WriteAttachedSymbolsScore(path));
    CZunaWinView* score = OpenShownScore(path, QSize(1300, 1700));
    ASSERT_NE(score, nullptr);
    ASSERT_TRUE(Extract(kPianoLineOfSystemRoom, folder.filePath("piano.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* part = opened->ScoreView();
    ASSERT_NE(part, score);
    part->resize(QSize(1300, 1700));
    Activate(part);
    Drawn(part);
    EXPECT_EQ(LyricsMeetingTheNextSystem(part), std::vector<std::string>{}) << "extracted";

    const struct {
        const char* what;
        std::function<void()> command;
    } kCommands[] = {
        {"Suppression de mesures 2-3", [this] { RemoveMeasures(2, 3); }},
        {"Nb. de mesures par systeme 5", [this] { MeasuresPerSystem(5); }},
    };
    for (const auto& step : kCommands) {
        SCOPED_TRACE(step.what);
        Activate(part);
        step.command();
        Drawn(part);
        EXPECT_EQ(LyricsMeetingTheNextSystem(part), std::vector<std::string>{});
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        Drawn(part);
    }
}

} // namespace
