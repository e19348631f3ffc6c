// Edit > "Coller" of two measures of music, every staff marked, into two
// empty measures that "Ajout de mesures" made: the music goes in as it was
// copied (two voices, a grace note, lyrics, a tie over the bar line), with no
// "la mesure est pleine" refusal, as one step that Undo takes back.
#include "MarkedPage.h"
#include "SweptSession.h"

#include "app/BorrowedDeviceContext.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "display/InsertionCaret.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "support/AttachedSymbolsScore.h"

#include <string>
#include <vector>

namespace {

// The measures "Ajout de mesures" puts in before measure 3.
constexpr int kAddedBefore = 3;
constexpr int kAddedCount = 2;
// The caret's height below the top of its system, page units: on the first staff.
constexpr int32_t kOnFirstStaff = 100;
// The caret's place right of its measure's left bar line, page units: at the
// start, and after a clef drawn at the start of a system.
constexpr int32_t kAtStart = 1;
constexpr int32_t kAfterClef = 2500;
// How far the marked band reaches above and below its system, page units.
constexpr int32_t kBandMargin = 100;
// The reading of a measure that holds nothing on its three staves.
constexpr const char* kEmptyMeasure = "|||";

class PasteIntoEmptyMeasuresTest : public SweptSession {
protected:
    CZunaWinView* OpenAttached() {
        const QString path = folder.filePath("attached.zun");
        EXPECT_TRUE(WriteAttachedSymbolsScore(path));
        CZunaWinView* view = OpenShownScore(path, QSize(1300, 1700));
        if (view) SpaceEveryMeasure(*app, *view);
        if (view) RunCommand(kCmdZoomFitWidth);
        return view;
    }

    void AddMeasuresBefore(int measure, int count) {
        ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>(
            [this] { RunCommand(kCmdAddMeasures); },
            [&](DAggiungiBattuta& dialog) {
                dialog.SetItemInt(DAggiungiBattuta::kCountField, count);
                dialog.SetItemInt(DAggiungiBattuta::kMeasureField, measure);
                ClickItem(dialog, ui::kIdOk);
            }));
        Settle();
    }

    static System* SystemOf(Measure* measure) { return SystemMeasureRel::GetSystem(measure); }

    // The measures from `first` to `last` (numbered from 1) marked on every
    // staff, as a drag over them with the arrow does; they share a system.
    static void MarkMeasures(CZunaWinView& view, int first, int last) {
        const std::vector<Measure*> measures = DocumentMeasures(view.WindowZuna::GetDocument());
        Measure* a = measures.at(size_t(first - 1));
        Measure* b = measures.at(size_t(last - 1));
        {
            BorrowedDeviceContext bracket(view);
            view.Redraw();
        }
        System* system = SystemOf(a);
        const int32_t left = view.GetPage()->GetLeftMargin() + a->GetLeft() - system->GetLeft();
        MarkPageBand(view, Point{left, system->GetTop() - kBandMargin},
                     Point{left + b->GetRight() - a->GetLeft(), system->GetBottom() + kBandMargin});
    }

    // The caret clicked into the measure (numbered from 1) on its first staff, `dx` right of its bar line.
    static void CaretAt(CZunaWinView& view, int number, int32_t dx) {
        Measure* measure = DocumentMeasures(view.WindowZuna::GetDocument()).at(size_t(number - 1));
        System* system = SystemOf(measure);
        BorrowedDeviceContext bracket(view);
        view.Redraw();
        const int32_t left = view.GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        view.GetCaret()->MoveTo(view.GetPort(), view.WindowZuna::GetDocument(), view.GetPage(), left + dx,
                                system->GetTop() + kOnFirstStaff);
        view.GetCaret()->Enable();
    }

    // The music of the measure as a musician reads it: staff by staff, voice
    // by voice, each chord's value, grace mark, steps, lyrics and tie ends,
    // each rest's value.
    static std::string MusicOf(CZunaWinView& view, int number) {
        Measure* measure = DocumentMeasures(view.WindowZuna::GetDocument()).at(size_t(number - 1));
        std::string music;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            music += "|";
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                music += " v" + std::to_string(voice->GetNumber()) + ":";
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    music += " " + SymbolReading(symbol);
            }
        }
        return music;
    }

    static std::string SymbolReading(VoiceSymbol* symbol) {
        std::string reading;
        if (auto* rest = dynamic_cast<Pause*>(symbol)) return "r" + std::to_string(rest->GetValueCode());
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) return "?";
        reading = (dynamic_cast<GraceChord*>(chord) ? "g" : "") + std::to_string(chord->GetValueCode());
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            if (auto* head = dynamic_cast<Note*>(note)) reading += "@" + std::to_string(head->GetStep());
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
                    TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
                    reading += tie && tie->FirstMark() == mark ? "~" : "-";
                }
        }
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* lyric = dynamic_cast<Liriche*>(attribute))
                reading += "'" + std::string(lyric->GetText());
        return reading;
    }

    // The tie that starts in the measure (numbered from 1) on its first staff
    // ends in the measure after it.
    static bool TieCrossesIntoNext(CZunaWinView& view, int number) {
        const std::vector<Measure*> measures = DocumentMeasures(view.WindowZuna::GetDocument());
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measures.at(size_t(number - 1))))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                                auto* mark = dynamic_cast<MarkValue*>(attribute);
                                TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
                                if (!tie || tie->FirstMark() != mark) continue;
                                return tie->EndMeasure() == measures.at(size_t(number));
                            }
        return false;
    }
};

TEST_F(PasteIntoEmptyMeasuresTest, TwoMeasuresOfEveryStaffGoIntoTwoEmptyMeasuresWithTheirAttachedSymbols) {
    for (const int32_t dx : {kAtStart, kAfterClef}) {
        SCOPED_TRACE("caret " + std::to_string(dx) + " right of the bar line");
        CZunaWinView* view = OpenAttached();
        ASSERT_NE(view, nullptr);
        AddMeasuresBefore(kAddedBefore, kAddedCount);
        ASSERT_EQ(MusicOf(*view, 3), kEmptyMeasure);
        ASSERT_EQ(MusicOf(*view, 4), kEmptyMeasure);
        ASSERT_NE(MusicOf(*view, 1), kEmptyMeasure) << "the copied measures hold music";
        ASSERT_NE(MusicOf(*view, 2), kEmptyMeasure) << "the copied measures hold music";
        MarkMeasures(*view, 1, 2);
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        view->GetPort()->DeleteSelection();
        CaretAt(*view, 3, dx);
        const swept::ScoreReadings before = swept::ReadScore(view);
        const size_t told = messages.size();
        Step([this] { ASSERT_TRUE(RunCommand(kCmdEditPaste)); });
        EXPECT_EQ(std::vector<std::string>(messages.begin() + long(told), messages.end()),
                  std::vector<std::string>{});
        EXPECT_EQ(MusicOf(*view, 3), MusicOf(*view, 1));
        EXPECT_EQ(MusicOf(*view, 4), MusicOf(*view, 2));
        EXPECT_TRUE(TieCrossesIntoNext(*view, 3));
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_EQ(swept::ScoreFaultsAfter(before, view, {}, {true}, "paste: "), std::vector<std::string>{});
        EXPECT_EQ(UnlistedReadingFaults(*view, "paste: ", page_reading::PageLayout::kUserSet),
                  std::vector<std::string>{});
        Step([this] { RunCommand(kCmdEditUndo); });
        EXPECT_EQ(MusicOf(*view, 3), kEmptyMeasure);
        answers = Answers::Cancel;
        RunCommand(kCmdFileClose);
        Settle();
    }
}

} // namespace
