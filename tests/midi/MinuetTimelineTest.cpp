// The example minuet with its sound events: their dump (beat, clock, key,
// velocity) reads as the score does, and the whole timeline matches the
// notation after every edit of a table of edits, undone and redone.
#include "midi/TimelineCheck.h"

#include "ExampleMinuet.h"
#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/PasteClipboard.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/Transposition.h"
#include "edit/notes/TupletInsertion.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "midi/TimelineHooks.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "store/ObjectFile.h"
#include "support/ClickWindow.h"
#include "support/MinuetScore.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/insert/DotInsertion.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

// Beats in a whole note, which turns a length given as a fraction of a whole into beats: a
// quarter, 0.25, times 4 is one beat.
constexpr int kMinuetBeatUnit = 4;
// Clocks count from the start of the beat they lie in, so half a beat is clock 16000.
constexpr int kClocksPerBeat = 32000;

// The key of a note written as the builder reads it ("F#5"), middle C 60.
int KeyOfInMinuetTimelineTest(const std::string& word, size_t& i) {
    // Indexed by letter minus 'A'. A and B hold the highest values because octave numbers change
    // at C, not at A.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    // For "F#5" the letter gives 5, the sharp makes it 6, and octave 5 adds 12 * 6, which is key
    // 78.
    int key = kSemitones[word[i++] - 'A'];
    // A sharp is the one accidental read here; any other character at this place is taken as the
    // octave digit.
    if (word[i] == '#') {
        ++key;
        ++i;
    }
    // The octave is a single digit. The index is left just past it, where the caller looks for a
    // '+' or the value letter.
    const int octave = word[i++] - '0';
    return key + 12 * (octave + 1);
}

// Builds a line in the very wording of TimelineCheck::Dump, since the two are compared as whole
// strings. An onset of 0.375 wholes is 1.5 beats, written as beat 2 clock 16000. A release at the
// end of a 3/4 measure, 0.75 wholes, stays in that measure as beat 4 clock 0.
std::string EventLine(int measure, double wholes, bool on, int key, int staff, int velocity) {
    const double beats = wholes * kMinuetBeatUnit;
    const int beat = static_cast<int>(beats) + 1;
    // The cut to whole numbers loses nothing here: the lengths, dotted ones included, are sums of
    // binary fractions, which a double holds exactly.
    const int clock = static_cast<int>((beats - static_cast<int>(beats)) * kClocksPerBeat);
    std::ostringstream line;
    // A release is written with velocity 0, whatever velocity the caller passed.
    line << "measure " << measure << " beat " << beat << " clock " << clock << (on ? " on" : " off")
         << " key " << key << " velocity " << (on ? velocity : 0) << " staff " << staff << " voice 1";
    return line.str();
}

// The events a musician reads in the minuet: each note sounds from its
// onset for its written value, on its staff, at the velocity of its dynamics.
std::vector<std::string> ReadMinuet(Document* document) {
    std::vector<std::string> lines;
    for (int staff : {MinuetScore::kTreble, MinuetScore::kBass})
        for (int m = 0; m < MinuetScore::kMeasures; ++m) {
            std::istringstream words(MinuetScore::HandText(staff, m));
            std::string word;
            // Onsets are relative to the measure, so the sum starts again at 0 for each measure of
            // each staff.
            double onset = 0.0;
            while (words >> word) {
                std::vector<int> keys;
                size_t i = 0;
                keys.push_back(KeyOfInMinuetTimelineTest(word, i));
                // A '+' joins another key to the same chord. The pre-increment steps over it and
                // passes the index itself, so the callee's advance is kept for the next turn of
                // the loop.
                while (word[i] == '+')
                    keys.push_back(KeyOfInMinuetTimelineTest(word, ++i));
                const char value = word[i++];
                // Any letter other than 'h' and 'q' counts as an eighth. With the dot below, "h."
                // becomes 0.5 * 1.5 = 0.75 wholes, a full measure.
                double length = value == 'h' ? 0.5 : value == 'q' ? 0.25 : 0.125;
                if (i < word.size() && word[i] == '.') length *= 1.5;
                // All keys of a chord share one onset and one release; the onset moves on once per
                // word, not once per key.
                for (int key : keys) {
                    lines.push_back(EventLine(m + 1, onset, true, key, staff + 1,
                                              ExampleMinuetVelocity(document, staff, m)));
                    lines.push_back(EventLine(m + 1, onset + length, false, key, staff + 1, 0));
                }
                onset += length;
            }
        }
    // Lines are gathered staff by staff, not in the dump's order. Sorting them as text gives the
    // order that set_difference needs on both sides.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Loads the minuet into a window for each test, builds its timeline, and offers ways to find
// chords and measures, to mark music as a user would, and to ask for the timeline's faults. Tests
// look objects up through these helpers when they need them, because edits and undo change the
// document in between.
class MinuetTimelineTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        document = LoadExampleMinuet(window);
        // On failure this leaves SetUp at once, so the lines below may use the document freely.
        // TearDown still runs then, which is why it checks the window.
        ASSERT_NE(document, nullptr);
        ApplyAllPreferences(document);
        MemoryManager::ResumeRecording();
        Port()->_zoomRatio = 100;
        Port()->SetHDC(&surface.dc);
        window->SetDocument(document);
        window->SetPage(Children<DocumentPageRel>(document).Next());
        // The hooks go in before the rebuild, so they are already in place for every edit that a
        // test makes.
        TimelineHooks::Install();
        InStep([&] { TimelineCheck::Rebuild(document); });
    }
    void TearDown() override {
        EditRange::Reset();
        DrawnObjectCache::Flush();
        // Port() goes through the window, so the selection has to go before the window does.
        if (window) Port()->DeleteSelection();
        window.reset();
        // The hooks are static and would outlive this fixture, so both are cleared for the tests
        // that follow.
        PlaybackUpkeep::Install({});
        SetSplitTiedNoteEventsHook(nullptr);
        ScoreFixture::TearDown();
    }

    WinPort* Port() { return window->GetPort(); }
    WindowSheet* Sheet() { return window->GetSheet(); }

    // The first measure's chords of the document staff's voice 1.
    std::vector<Chords*> ChordsOfFirstMeasure(int docStaff) {
        Page* page = Children<DocumentPageRel>(document).Next();
        Measure* measure = Children<SystemMeasureRel>(Children<PageSystemRel>(page).Next()).Next();
        // Staves are found by counting from 0 at the top of the measure. An index past the last
        // one gives an empty list, and a caller's at(0) then throws instead of reading a stray
        // pointer.
        int index = 0;
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            if (index++ == docStaff) {
                std::vector<Chords*> chords;
                for (VoiceSymbol* symbol :
                     Children<VoiceVoiceSymbolRel>(Children<MeasureStaffVoiceRel>(measureStaff).Next()))
                    if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
                return chords;
            }
        return {};
    }
    static ::Note* NoteOf(Chords* chord, size_t index) {
        // at() throws if the chord has fewer notes, while the cast itself is unchecked and relies
        // on the relation holding notes.
        return static_cast<::Note*>(CollectChildren<ChordNoteRel>(chord).at(index));
    }

    // Marks the whole first page as the arrow's rubber band does.
    void MarkPage() {
        DrawnObjectCache::Flush();
        window->Redraw();
        Page* page = Children<DocumentPageRel>(document).Next();
        SetDrawContext(Port(), document, page, Sheet());
        WRegion* area = Port()->NewRegion();
        // The box reaches far beyond the 700 by 900 surface on every side, so no exact page size
        // is needed.
        Point topLeft{-30000, -30000}, bottomRight{30000, 30000};
        Port()->RectRegion(area, &topLeft, &bottomRight);
        Port()->DeleteSelection();
        Port()->SetSelection(area);
        EditRange::SetToCurrentPage(window.get());
    }

    // An empty list means that the timeline agrees with the notation. Tests compare it with an
    // empty vector, so that a failure prints the faults themselves.
    std::vector<std::string> Faults() { return TimelineCheck::Faults(document); }

    // The measure of the number, its system and page.
    Measure* MeasureNumbered(int16_t number) {
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    if (measure->GetNumber() == number) return measure;
        return nullptr;
    }
    // The caret on the first measure staff of the measure.
    MeasureStaffCrd CaretAt(Measure* measure) {
        // Works upwards from the measure to its system and page. The measure must exist: a null
        // from MeasureNumbered is not checked here.
        System* system = SystemMeasureRel::GetSystem(measure);
        MeasureStaff* measureStaff = Children<MeasureMeasureStaffRel>(measure).Next();
        return MeasureStaffCrd(document, DocMeasureStaffRel::GetDocStaff(measureStaff),
                               PageSystemRel::GetPage(system), system, measure, measureStaff->GetStaff(),
                               measureStaff);
    }
    // Marks the heads of the first measure's chords of both hands.
    void MarkFirstMeasure() {
        DrawnObjectCache::Flush();
        window->Redraw();
        Rect all{};
        // The rectangle grows over the chords of both hands, so one selection takes in the two
        // staves together.
        for (int staff : {0, 1})
            for (Chords* chord : ChordsOfFirstMeasure(staff)) {
                Rect bounds{};
                ChordSymbolChordRel::GetChordSymbol(chord)->GetBounds(bounds, Port());
                all = all.RectUnion(bounds);
            }
        SetDrawContext(Port(), document, Children<DocumentPageRel>(document).Next(), Sheet());
        WRegion* area = Port()->NewRegion();
        // A margin of 10 on each side keeps the outermost symbols inside the region and not on its
        // edge.
        Point topLeft{all.left - 10, all.top - 10}, bottomRight{all.right + 10, all.bottom + 10};
        Port()->RectRegion(area, &topLeft, &bottomRight);
        Port()->DeleteSelection();
        Port()->SetSelection(area);
        EditRange::SetToCurrentPage(window.get());
    }

    // Declared before the window, hence destroyed after it: the window's port holds a pointer to
    // this surface's device context.
    Surface surface{700, 900};
    std::unique_ptr<ClickWindowTest::Window> window;
    Document* document = nullptr;
};

} // namespace

// Checks the timeline twice over: first against the notation through Faults, then against the
// score text that the minuet is built from, which does not depend on the stored events.
TEST_F(MinuetTimelineTest, TheEventsReadAsTheScore) {
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The opening is taken before the sort below, so its four lines also check the dump's order:
    // upper staff first, then the left hand's chord from the top key down.
    std::vector<std::string> dump = TimelineCheck::Dump(document);
    // The first beat as a musician hears it: D5 over the G major chord.
    const std::vector<std::string> opening(dump.begin(), dump.begin() + 4);
    EXPECT_EQ(opening, (std::vector<std::string>{
                           "measure 1 beat 1 clock 0 on key 74 velocity 70 staff 1 voice 1",
                           "measure 1 beat 1 clock 0 on key 62 velocity 70 staff 2 voice 1",
                           "measure 1 beat 1 clock 0 on key 59 velocity 70 staff 2 voice 1",
                           "measure 1 beat 1 clock 0 on key 55 velocity 70 staff 2 voice 1",
                       }));
    std::sort(dump.begin(), dump.end());
    const std::vector<std::string> read = ReadMinuet(document);
    std::vector<std::string> unread, missing;
    // Both differences count duplicates: an event stored twice but read once is left over in the
    // first list. Two lists tell surplus events from missing ones.
    std::set_difference(dump.begin(), dump.end(), read.begin(), read.end(), std::back_inserter(unread));
    std::set_difference(read.begin(), read.end(), dump.begin(), dump.end(), std::back_inserter(missing));
    EXPECT_EQ(unread, std::vector<std::string>{}) << "events the score does not have";
    EXPECT_EQ(missing, std::vector<std::string>{}) << "notes of the score without their events";
}

// The first measure copied into a new empty measure after it sounds there as
// it sounds in the first, and the paste is undone and redone with its events.
TEST_F(MinuetTimelineTest, MusicPastedSoundsAtItsNewPlace) {
    InStep([&] { InsertMeasures(Port(), Sheet(), document, 1, 1); });
    ASSERT_EQ(Faults(), std::vector<std::string>{});
    MarkFirstMeasure();
    // The copy fills the shared clipboard lists, and the request below takes its first staff and
    // measure from them, so the order of these steps matters.
    CopySelection(Port(), 1, window.get());
    ClipboardLists& lists = ClipboardLists::Instance();
    PasteRequest request;
    request.source.document = document;
    request.source.firstDocStaff = lists.firstCopiedDocStaff.docStaff;
    request.source.firstMeasure = lists.firstCopiedMeasure.measure;
    request.source.severalStaves = lists.severalStaves;
    const MeasureStaffCrd caret = CaretAt(MeasureNumbered(2));
    // The request keeps only a pointer, so the caret must live until the paste has returned.
    request.caret = &caret;
    // The paste has to succeed before the test goes on; otherwise the Undo below would take back
    // an earlier step.
    ASSERT_EQ(PasteAsOneStep(Port(), window.get(), request), PasteResult::Pasted);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    std::vector<std::string> second;
    // The space after the number keeps measures 20 and up out. Cutting off the nine characters
    // "measure 2" leaves " beat 1 clock 0 on ...", which can be compared with the lines of measure
    // 1.
    for (const std::string& line : TimelineCheck::Dump(document))
        if (line.rfind("measure 2 ", 0) == 0) second.push_back(line.substr(std::string("measure 2").size()));
    std::vector<std::string> first;
    for (const std::string& line : TimelineCheck::Dump(document))
        if (line.rfind("measure 1 ", 0) == 0) first.push_back(line.substr(std::string("measure 1").size()));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, first);
    Manager().Undo();
    EXPECT_EQ(Faults(), std::vector<std::string>{}) << "undone";
    Manager().Redo();
    EXPECT_EQ(Faults(), std::vector<std::string>{}) << "redone";
}

// Runs each edit through done, undone, redone and undone again, and asks for faults after each
// stage.
TEST_F(MinuetTimelineTest, TheTimelineFollowsEveryEditUndoneAndRedone) {
    struct Edit {
        const char* name;
        std::function<void()> work;
    };
    // The work runs only when the loop calls it, so chords are looked up in the document as it is
    // then. Pointers taken while the table is built could be stale after an earlier edit and its
    // undo.
    const std::vector<Edit> edits = {
        {"a note of a chord deleted",
         [&] { DeleteNote(Port(), Sheet(), document, NoteOf(ChordsOfFirstMeasure(1).at(0), 1), 1, false); }},
        {"a whole chord deleted",
         [&] { DeleteNote(Port(), Sheet(), document, NoteOf(ChordsOfFirstMeasure(0).at(0), 0), 1, false); }},
        {"ties toggled",
         [&] {
             // Tie, triplet and transposition edits work on the selection, so each marks the page
             // afresh before it starts.
             MarkPage();
             ToggleTies(Port(), Sheet(), document, 1);
         }},
        {"triplets made",
         [&] {
             MarkPage();
             InsertTuplets(Port(), Sheet(), document, 1, 3, 2);
         }},
        {"transposed up a tone",
         [&] {
             MarkPage();
             TransposeChromatically(Port(), Sheet(), 2, 1, 1);
         }},
        {"a dot taken away and given",
         [&] {
             VoiceSymbol* half = AsVoiceSymbol(ChordsOfFirstMeasure(1).at(0));
             DotInsertion::ToggleDots(Port(), Sheet(), half, 1);
         }},
        {"measures inserted", [&] { InsertMeasures(Port(), Sheet(), document, 2, 1); }},
        {"measures deleted", [&] { DeleteMeasures(Port(), Sheet(), document, 2, 1); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // The bracket makes everything the work does a single step, so one Undo takes all of it
        // back.
        Manager().BeginEdit();
        edit.work();
        Manager().EndEdit();
        DrawnObjectCache::Flush();
        // The checks are expectations, not assertions: a fault in one edit is reported under its
        // name and the remaining edits still run.
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "done";
        Manager().Undo();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "undone";
        Manager().Redo();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "redone";
        // Ends on an undo, so the next edit starts from the unchanged minuet and the table's order
        // does not matter.
        Manager().Undo();
        DrawnObjectCache::Flush();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "back to the minuet";
    }
}
