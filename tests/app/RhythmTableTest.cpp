// The tests' own table of rhythms, entered through the palettes as a user
// enters them into an empty score, one row a system: each note's value
// pressed on the notes palette, then a click on the staff just before the
// bar line, at the note's step, which writes it after the notes before it;
// rests from the rest buttons, grace notes with the grace switch pressed, a
// second voice chosen in the voice box, tuplets marked over their notes
// with "Tuplets" and ties over theirs with "Liaisons". Every row is then
// checked after its entry, after "Espacement" over every measure, after
// Undo and Redo of it, and after the score is saved and opened again: the
// score holds what was entered, its pages read back as that music
// (support/PageReading) and its ink meets nowhere it should not
// (support/EngravingCheck). The faults known and being mended are listed in
// OpenMendFaults.h, each with its issue's item; every fault names its row.
#include "EngravedMeasure.h"
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "OpenMendFaults.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "edit/notes/VoiceDuration.h"
#include "midi/MIDIUtility.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The rows' systems: five on each page, four measures each.
constexpr int kRhythmSystemsPerPage = 5;
constexpr int kRhythmPages = 3;
constexpr int kRhythmMeasures = 4;
constexpr int32_t kRhythmSystemWidth = 11000;
// Where a note is clicked: this far left of the bar line, page units.
constexpr int32_t kBeforeTheBarLine = 60;
// The voice box's lines: every voice, the first, the second.
constexpr int kAllVoices = 0;
// The steps a voice's notes go round, by voice: the upper voice high, the
// lower low; a tie's notes keep their step.
const std::vector<int16_t> kUpperSteps = {7, 8, 9, 8};
const std::vector<int16_t> kLowerSteps = {2, 3, 4, 3};

// One voice of a row in one measure: its staff (0 violin, 1 and 2 the
// piano's treble and bass), its number, its measure (from 0) and its tokens:
// a value code ("4", "32") for a note, "r4" a rest, "g8" a grace note, "~"
// after a note ties it to the next, "(3:2" opens a tuplet of that ratio
// and ")" closes it.
struct RhythmVoice {
    int staff = 1;
    uint16_t voice = 1;
    int measure = 0;
    std::string tokens;
};

struct RhythmRow {
    std::string name;
    std::vector<RhythmVoice> voices; // entered in this order
};

const std::vector<RhythmRow>& RhythmRows() {
    static const std::vector<RhythmRow> rows{
        {"triplets against duplets", {{1, 1, 0, "(3:2 8 8 8 ) (3:2 8 8 8 ) 2"}, {2, 1, 0, "8 8 8 8 2"}}},
        {"quintuplets against duplets",
         {{1, 1, 0, "(5:4 16 16 16 16 16 ) 4 2"}, {2, 1, 0, "16 16 16 16 4 2"}}},
        {"a tuplet of six against duplets", {{1, 1, 0, "(6:4 8 8 8 8 8 8 ) 2"}, {2, 1, 0, "4 4 2"}}},
        {"six eighths marked 3:2 against duplets", {{1, 1, 0, "(3:2 8 8 8 8 8 8 ) 2"}, {2, 1, 0, "4 4 2"}}},
        {"grace notes after a tie and after a rest",
         {{1, 1, 0, "4~ 4 g8 4 4"}, {1, 1, 1, "r4 g8 4 2"}, {2, 1, 0, "2 2"}, {2, 1, 1, "2 2"}}},
        {"two voices on a staff, the upper entered first",
         {{1, 1, 0, "4 4 4 4"}, {1, 2, 0, "8 8 8 8 8 8 8 8"}}},
        {"two voices on a staff, the lower entered first",
         {{1, 2, 0, "8 8 8 8 8 8 8 8"}, {1, 1, 0, "4 4 4 4"}}},
        {"a whole note over thirty-seconds",
         {{1, 1, 0,
           "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"},
          {2, 1, 0, "1"}}},
        {"a measure filled to its last tick", {{1, 1, 0, "4 2 8 16 32 32"}, {2, 1, 0, "1"}}},
        {"several dense measures on one system",
         {{1, 1, 0, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
          {1, 1, 1, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
          {1, 1, 2, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
          {1, 1, 3, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
          {2, 1, 0, "8 8 8 8 8 8 8 8"},
          {2, 1, 1, "8 8 8 8 8 8 8 8"},
          {2, 1, 2, "8 8 8 8 8 8 8 8"},
          {2, 1, 3, "8 8 8 8 8 8 8 8"}}},
    };
    return rows;
}

// The note and rest buttons of the notes palette, by value code.
int NoteTool(int value, bool rest) {
    switch (value) {
    case 1:
        return rest ? kCmdToolWholeRest : kCmdToolWholeNote;
    case 2:
        return rest ? kCmdToolHalfRest : kCmdToolHalfNote;
    case 4:
        return rest ? kCmdToolQuarterRest : kCmdToolQuarterNote;
    case 8:
        return rest ? kCmdToolEighthRest : kCmdToolEighthNote;
    case 16:
        return rest ? kCmdTool16thRest : kCmdTool16thNote;
    default:
        return rest ? kCmdTool32ndRest : kCmdTool32ndNote;
    }
}

// Whether a note of the chord is tied to a later note.
bool TiedOn(Chords* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        if (IsTiedToNext(note)) return true;
    return false;
}

// What a voice holds in a measure, as tokens: "g" before a grace note's
// value, "r" before a rest's, "~" after a note tied on, "t" and its
// tuplet's number (1 for the voice's first) after a tuplet member's.
std::string HeldTokens(Voice* voice) {
    std::string tokens;
    std::map<const Irregular*, int> groups; // each tuplet's number, in order
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        std::string token;
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            token = "r" + std::to_string(int(rest->GetValueCode()));
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            token = (dynamic_cast<GraceChord*>(chord) ? "g" : "") +
                    std::to_string(int(chord->GetValueCode())) + (TiedOn(chord) ? "~" : "");
        } else {
            continue;
        }
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
                const auto group =
                    groups.try_emplace(MarkIrregIrregRel::GetIrregular(mark), int(groups.size()) + 1);
                token += "t" + std::to_string(group.first->second);
                break;
            }
        tokens += (tokens.empty() ? "" : " ") + token;
    }
    return tokens;
}

// The tokens a voice should hold: brackets left out, tuplet members marked
// with their tuplet's number. Notes marked "count:span" make tuplets of
// `count` notes each, as a musician reads six eighths marked 3:2 as two triplets.
std::string WantedTokens(const std::string& entered) {
    std::istringstream words(entered);
    std::string word, tokens;
    bool inTuplet = false;
    int count = 1, member = 0, groups = 0;
    while (words >> word) {
        if (word.front() == '(') {
            inTuplet = true;
            std::sscanf(word.c_str(), "(%d", &count);
            member = 0;
            continue;
        }
        if (word == ")") {
            inTuplet = false;
            groups += (member + count - 1) / std::max(count, 1);
            continue;
        }
        const std::string mark =
            inTuplet ? "t" + std::to_string(groups + 1 + member++ / std::max(count, 1)) : "";
        tokens += (tokens.empty() ? "" : " ") + word + mark;
    }
    return tokens;
}

class RhythmTableTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("rhythms.zun");
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(kRhythmSystemWidth).Pages({}).AllPreferences(port);
            for (int page = 0; page < kRhythmPages; ++page)
                score.Pages({kRhythmSystemsPerPage});
            score.Staves(port).Measures(kRhythmMeasures).IndentFirstSystems(port);
        }));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The systems of the score in order, with their pages.
    std::vector<std::pair<Page*, System*>> Systems() const {
        std::vector<std::pair<Page*, System*>> systems;
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (System* system : Children<PageSystemRel>(page))
                systems.emplace_back(page, system);
        return systems;
    }
    static Measure* MeasureAt(System* system, int index) {
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (index-- == 0) return measure;
        return nullptr;
    }
    static MeasureStaff* CellAt(Measure* measure, int staff) {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (staff-- == 0) return cell;
        return nullptr;
    }
    static Voice* VoiceOf(MeasureStaff* cell, uint16_t number) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            if (voice->GetNumber() == number) return voice;
        return nullptr;
    }

    void PressNotesButton(int command) {
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        EXPECT_TRUE(PressPaletteButton(palette, command));
    }
    void ChooseVoice(int line) {
        QComboBox* voices = DefaultToolbar::Instance()->VoiceCombo();
        voices->setCurrentIndex(line);
        emit voices->activated(line);
    }

    // A click on the staff of the cell, just before its measure's bar line, at the step.
    void ClickBeforeTheBarLine(Page* page, System* system, Measure* measure, MeasureStaff* cell,
                               int16_t step) {
        Staff* staff = cell->GetStaff();
        const int32_t h = page->GetLeftMargin() + measure->GetRight() - system->GetLeft() - kBeforeTheBarLine;
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
        view->UpdateNow();
    }

    // The band over the staff of the cell from the first to the last of the
    // voice's symbols given, marked as the arrow's rubber band marks it.
    void MarkSymbols(Page* page, System* system, MeasureStaff* cell,
                     const std::vector<VoiceSymbol*>& symbols) {
        Staff* staff = cell->GetStaff();
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (VoiceSymbol* symbol : symbols) {
            const Rect ink = engraved::InkOf(view->GetPort(), symbol);
            left = std::min(left, ink.left);
            right = std::max(right, ink.right);
        }
        const int32_t top = system->GetTop() + staff->GetTop();
        MarkPageBand(*view, Point{left - 1, top - staff->GetLineSpace()},
                     Point{right + 1, top + staff->GetHeight() + staff->GetLineSpace()});
    }

    std::vector<VoiceSymbol*> LastSymbols(Voice* voice, size_t count) {
        std::vector<VoiceSymbol*> all;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            all.push_back(symbol);
        if (all.size() < count) return all;
        return std::vector<VoiceSymbol*>(all.end() - std::ptrdiff_t(count), all.end());
    }

    // The voice's tokens clicked into its measure of the row's system.
    void Enter(Page* page, System* system, const RhythmVoice& entry) {
        view->ShowPage(page->GetNumber());
        Measure* measure = MeasureAt(system, entry.measure);
        MeasureStaff* cell = CellAt(measure, entry.staff);
        ASSERT_NE(cell, nullptr);
        ChooseVoice(entry.voice);
        const std::vector<int16_t>& steps = entry.voice == 1 ? kUpperSteps : kLowerSteps;
        std::istringstream words(entry.tokens);
        std::string word;
        size_t note = 0;
        bool tie = false, grace = false;
        int tupletCount = 0, tupletSpan = 0, tupletMembers = 0;
        while (words >> word) {
            if (word.front() == '(') {
                std::sscanf(word.c_str(), "(%d:%d", &tupletCount, &tupletSpan);
                tupletMembers = 0;
                continue;
            }
            if (word == ")") {
                MarkTuplet(page, system, cell, entry.voice, tupletMembers, tupletCount, tupletSpan);
                continue;
            }
            const bool rest = word.front() == 'r';
            const bool graceNote = word.front() == 'g';
            const bool tiesOn = word.back() == '~';
            const int value = std::stoi(word.substr(rest || graceNote ? 1 : 0));
            if (graceNote != grace) {
                PressNotesButton(kCmdToolGraceNoteSwitch);
                grace = graceNote;
            }
            PressNotesButton(NoteTool(value, rest));
            // The note a tie goes on from keeps the step for the note tied to it.
            ClickBeforeTheBarLine(page, system, measure, cell, steps[note % steps.size()]);
            if (tie) MarkTie();
            tie = tiesOn;
            ++tupletMembers;
            if (!tiesOn) ++note;
        }
        if (grace) PressNotesButton(kCmdToolGraceNoteSwitch);
        ChooseVoice(kAllVoices);
    }

    // The last `members` symbols of the voice made a tuplet of count:span through "Tuplets".
    void MarkTuplet(Page* page, System* system, MeasureStaff* cell, uint16_t voice, int members, int count,
                    int span) {
        Voice* held = VoiceOf(cell, voice);
        ASSERT_NE(held, nullptr);
        MarkSymbols(page, system, cell, LastSymbols(held, size_t(members)));
        const size_t told = messages.size();
        ASSERT_TRUE(
            DriveModalDialog<DGruppiIrregolari>([&] { RunCommand(kCmdTuplets); },
                                                [count, span](DGruppiIrregolari& dialog) {
                                                    dialog.SetItemInt(DGruppiIrregolari::kFirstField, count);
                                                    dialog.SetItemInt(DGruppiIrregolari::kSecondField, span);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
        for (size_t message = told; message < messages.size(); ++message)
            refusals.push_back("\"Tuplets\" said \"" + messages[message] + "\"");
        view->GetPort()->DeleteSelection();
        view->UpdateNow();
    }

    // The voice's last two notes, the one equal pair of neighbours of the
    // page, tied through "Liaisons" over the page marked.
    void MarkTie() {
        MarkWholePage(*view);
        const size_t told = messages.size();
        ASSERT_TRUE(RunCommand(kCmdTies));
        for (size_t message = told; message < messages.size(); ++message)
            refusals.push_back("\"Liaisons\" said \"" + messages[message] + "\"");
        view->GetPort()->DeleteSelection();
        view->UpdateNow();
    }

    // The row whose system a fault names ("system N" of its page, or the
    // "S.M.T" of an ink piece), by the rows' order on the pages.
    std::string RowOf(const std::string& fault) const {
        static const std::regex read("page (\\d+), system (\\d+)");
        static const std::regex ink("page (\\d+): .*? (\\d+)\\.\\d+\\.\\d+");
        std::smatch found;
        if (!std::regex_search(fault, found, read) && !std::regex_search(fault, found, ink)) return "";
        const size_t row =
            size_t(std::stoi(found[1]) - 1) * kRhythmSystemsPerPage + size_t(std::stoi(found[2]) - 1);
        return row < RhythmRows().size() ? RhythmRows()[row].name : "";
    }

    // The faults of the score after the phase, each led by its row: what the
    // score holds against what was entered, the pages read back and the ink.
    std::vector<std::string> Faults(const std::string& phase) {
        std::vector<std::string> faults;
        const auto systems = Systems();
        for (size_t row = 0; row < RhythmRows().size() && row < systems.size(); ++row)
            for (const RhythmVoice& entry : RhythmRows()[row].voices) {
                Measure* measure = MeasureAt(systems[row].second, entry.measure);
                MeasureStaff* cell = measure ? CellAt(measure, entry.staff) : nullptr;
                Voice* voice = cell ? VoiceOf(cell, entry.voice) : nullptr;
                const std::string held = voice ? HeldTokens(voice) : "";
                if (held != WantedTokens(entry.tokens))
                    faults.push_back("rhythm table, " + RhythmRows()[row].name + ", after " + phase +
                                     ", staff " + std::to_string(entry.staff + 1) + " voice " +
                                     std::to_string(entry.voice) + " of measure " +
                                     std::to_string(entry.measure + 1) + " holds \"" + held + "\", not \"" +
                                     WantedTokens(entry.tokens) + "\"");
            }
        std::vector<std::string> pages = ScoreReadingFaults(*view, "");
        for (const std::string& fault : ScoreEngravingFaults(view->WindowZuna::GetDocument(), ""))
            pages.push_back(fault);
        for (const std::string& fault : pages)
            faults.push_back("rhythm table, " + RowOf(fault) + ", after " + phase + ", " + fault);
        return swept::NotBeingMended(faults);
    }

    QTemporaryDir folder;
    QString path;
    CZunaWinView* view = nullptr;
    // What the commands of the entry said when they refused, each with its row.
    std::vector<std::string> refusals;
};

} // namespace

TEST_F(RhythmTableTest, EveryRowEnteredThroughThePalettesReadsBackAndPrintsCleanInEveryPhase) {
    view = OpenShownScore(path, QSize(1200, 1600));
    ASSERT_NE(view, nullptr);
    // The whole page in the view, as a user sees the row clicked into.
    ASSERT_TRUE(RunCommand(kCmdZoomFitPage));
    view->UpdateNow();
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    const auto systems = Systems();
    ASSERT_GE(systems.size(), RhythmRows().size());
    for (size_t row = 0; row < RhythmRows().size(); ++row)
        for (const RhythmVoice& entry : RhythmRows()[row].voices) {
            SCOPED_TRACE(RhythmRows()[row].name);
            const size_t refused = refusals.size();
            Enter(systems[row].first, systems[row].second, entry);
            if (HasFatalFailure()) return;
            for (size_t each = refused; each < refusals.size(); ++each)
                refusals[each] = "rhythm table, " + RhythmRows()[row].name + ", its entry: " + refusals[each];
        }
    EXPECT_EQ(FaultLines(swept::NotBeingMended(refusals)), "");
    EXPECT_EQ(FaultLines(Faults("its entry")), "");

    SpaceEveryMeasure(*app, *view);
    EXPECT_EQ(FaultLines(Faults("\"Espacement\"")), "");
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    view->UpdateNow();
    EXPECT_EQ(FaultLines(Faults("Undo and Redo of \"Espacement\"")), "");

    auto* document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
    const QString saved = folder.filePath("rhythms-saved.zun");
    ASSERT_TRUE(document->DoSave(saved, false));
    view = OpenShownScore(saved, QSize(1200, 1600));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FaultLines(Faults("its save and reopening")), "");
    EXPECT_EQ(FaultLines(swept::OpenFaultsNotMet("rhythm table")), "");
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    view->ShowPage(1);
    view->UpdateNow();
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/rhythm-table.png"));
}
