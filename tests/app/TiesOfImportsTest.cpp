// The ties of an imported score curve as a musician reads them: a tie leaving the highest note of a chord
// curves up and one leaving its lowest note curves down, away from the chord's other heads, whether the chord
// holds one tie or several; the tie of a lone note curves away from its stem. A tie held over a system break
// shows two whole halves: the first comes back down at its staff's end, the second rises after the next
// system's clef and key.
#include "CurveInk.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "port/WinPort.h"
#include "support/GeneratedMidiFile.h"
#include "support/Surface.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;
using generated_midi::TimedEvent;

constexpr uint8_t kTiedNoteOn = 0x90;
constexpr uint8_t kTiedNoteOff = 0x80;
constexpr uint8_t kTiedVelocity = 80;
constexpr uint32_t kBeat = kDivision;

// One track in 4/4, notes held over the notes that follow them in a chord or
// over a bar line, one case a measure or two:
//  1. B4 held from a chord with D5 (stems down) into a chord with F5;
//  2. E4 held from a chord with C4 (stems up) into a chord with D4;
//  3. a lone G4 (stem up) held over the bar line;
//  4. C5, E5 and G5 held together over the bar line (stems down);
//  5. a lone D5 (stem down) held over the bar line.
Bytes HeldNotesFile() {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    struct Held {
        uint8_t key;
        uint32_t beat;
        uint32_t beats;
    };
    const Held notes[] = {
        {71, 0, 2},  {74, 0, 1},  {77, 1, 1},               // measure 1
        {64, 4, 2},  {60, 4, 1},  {62, 5, 1},               // measure 2
        {67, 10, 3},                                        // measures 3 and 4
        {72, 15, 2}, {76, 15, 2}, {79, 15, 2}, {74, 19, 2}, // measures 4 to 6
    };
    std::vector<TimedEvent> events;
    for (const Held& note : notes) {
        events.push_back({note.beat * kBeat, kTiedNoteOn, note.key, kTiedVelocity});
        events.push_back({(note.beat + note.beats) * kBeat, kTiedNoteOff, note.key, 0});
    }
    // At one tick the releases come first, as a player lifts one key before striking the next.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.status == kTiedNoteOff && b.status != kTiedNoteOff);
    });
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

// The place of a note in its chord: "top", "bottom", "inner", or "lone" for a
// chord of one note.
std::string PlaceInChord(Note* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    if (!stem || stem->FirstNote() == stem->LastNote()) return "lone";
    if (note == stem->FirstNote()) return "top";
    return note == stem->LastNote() ? "bottom" : "inner";
}

// The side the tie's curve takes, as its drawing bends it: the height of its
// middle against the centre of its first note's head.
std::string SideOfCurve(TieValue* tie) {
    int32_t head = 0;
    int32_t end = 0;
    if (!tie->EndHeights(head, end)) return "unread";
    int32_t start = head;
    int32_t middle = 0;
    tie->Bend(start, end, middle);
    if (middle == head) return "flat";
    return middle < head ? "above" : "below";
}

// Each tie of the staff as "measure N: place side", from its first note.
std::vector<std::string> TiesRead(DocStaff* docStaff) {
    std::vector<std::string> ties;
    int measure = 0;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
        ++measure;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                if (!chord) continue;
                for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                    auto* note = dynamic_cast<Note*>(generic);
                    if (!note) continue;
                    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                        auto* mark = dynamic_cast<MarkValue*>(attribute);
                        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
                        if (!tie || tie->FirstNote() != note) continue;
                        ties.push_back("measure " + std::to_string(measure) + ": " + PlaceInChord(note) +
                                       " " + SideOfCurve(tie));
                    }
                }
            }
    }
    return ties;
}

// Twelve measures of 4/4, each ending with a half note held over the bar line,
// enough for several systems and so for ties over system breaks.
Bytes HeldOverBarsFile() {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    const Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00};
    generated_midi::PutChunk(file, "MTrk", conductor);
    constexpr uint32_t kMeasures = 12;
    constexpr uint32_t kRun = 4;
    const uint8_t keys[kRun + 1] = {62, 64, 65, 67, 69};
    const uint32_t eighth = kBeat / 2;
    std::vector<TimedEvent> events;
    for (uint32_t m = 0; m < kMeasures; ++m) {
        const uint32_t bar = m * 4 * kBeat;
        for (uint32_t i = 0; i < kRun; ++i) {
            events.push_back({bar + kBeat + i * eighth, kTiedNoteOn, keys[i], kTiedVelocity});
            events.push_back({bar + kBeat + (i + 1) * eighth, kTiedNoteOff, keys[i], 0});
        }
        events.push_back({bar + 3 * kBeat, kTiedNoteOn, keys[kRun], kTiedVelocity});
        events.push_back({bar + 5 * kBeat, kTiedNoteOff, keys[kRun], 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.status == kTiedNoteOff && b.status != kTiedNoteOff);
    });
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

// A mark of each tie of the staff, once a tie.
std::vector<MarkValue*> TieMarksOf(DocStaff* docStaff) {
    std::vector<MarkValue*> ties;
    std::set<TieValue*> seen;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                if (!chord) continue;
                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(generic)) {
                        auto* mark = dynamic_cast<MarkValue*>(attribute);
                        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
                        if (tie && seen.insert(tie).second) ties.push_back(mark);
                    }
            }
    return ties;
}

class TiesOfImportsTest : public ShellFixture {
protected:
    // The file written and imported through the import command, its window
    // shown; null when any of it failed.
    CZunaWinView* Imported(const char* name, const Bytes& bytes) {
        if (!folder.isValid()) return nullptr;
        const QString path = folder.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) return nullptr;
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        out.close();
        if (!TaskImport::ImportPath(path, ImportSettings{})) return nullptr;
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        if (!view) return nullptr;
        view->UpdateNow();
        QCoreApplication::processEvents();
        return view;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(TiesOfImportsTest, EachTieOfAChordCurvesAwayFromTheChord) {
    CZunaWinView* view = Imported("held-notes.mid", HeldNotesFile());
    ASSERT_NE(view, nullptr);
    DocStaff* docStaff = Children<DocumentDocStaffRel>(view->WindowZuna::GetDocument()).Next();
    ASSERT_NE(docStaff, nullptr);
    const std::vector<std::string> expected = {
        "measure 1: bottom below", "measure 2: top above",    "measure 3: lone below", "measure 4: top above",
        "measure 4: inner below",  "measure 4: bottom below", "measure 5: lone above",
    };
    EXPECT_EQ(TiesRead(docStaff), expected);
    view->Frame()->DestroyFrame();
    QCoreApplication::processEvents();
}

TEST_F(TiesOfImportsTest, ATieOverASystemBreakShowsTwoWholeHalves) {
    CZunaWinView* view = Imported("held-over-bars.mid", HeldOverBarsFile());
    ASSERT_NE(view, nullptr);
    DocStaff* docStaff = Children<DocumentDocStaffRel>(view->WindowZuna::GetDocument()).Next();
    ASSERT_NE(docStaff, nullptr);
    int broken = 0;
    for (MarkValue* mark : TieMarksOf(docStaff)) {
        RectList rects;
        mark->AddBoundsToRegion(view->GetPort(), nullptr, rects, nullptr);
        const std::vector<TiePiece> pieces = TieValue::Pieces();
        if (pieces.size() != 2) continue;
        ++broken;
        const TieContext& context = TieContext::Current();
        Measure* m1 = context.m1;
        Measure* m2 = context.m2;
        const int32_t staffEnd =
            curve_ink::OnPage(DrawContextGeometry::MeasureRight(m1), pieces[0].system, pieces[0].page);
        const int32_t headerEnd =
            curve_ink::OnPage(DrawContextGeometry::MeasureLeft(m2) + context.h2 - gPageLayout.meterNoteGap,
                              pieces[1].system, pieces[1].page);
        const int32_t noteEnd = pieces[1].rect.right;
        for (const bool printing : {false, true}) {
            SCOPED_TRACE(std::string(printing ? "printed" : "on screen") + ", tie " + std::to_string(broken));
            curve_ink::PieceInk halves[2];
            for (int side = 0; side < 2; ++side) {
                halves[side] = curve_ink::DrawnInk(
                    [&](GraphicPort* port) { mark->Draw(port, pieces[side].page, printing); },
                    pieces[side].rect);
                ASSERT_GE(halves[side].right, 0) << "no ink";
            }
            // The first half comes back to its end height by the staff's end.
            EXPECT_LE(halves[0].right, curve_ink::ToPixels(staffEnd));
            EXPECT_TRUE(halves[0].WholeArch());
            // The second half lies between the clef and key and the note, a whole arch.
            EXPECT_GE(halves[1].left, curve_ink::ToPixels(headerEnd));
            EXPECT_LE(halves[1].right, curve_ink::ToPixels(noteEnd));
            EXPECT_TRUE(halves[1].WholeArch());
        }
    }
    EXPECT_GT(broken, 0);
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "ties-over-system-breaks"));
    view->Frame()->DestroyFrame();
    QCoreApplication::processEvents();
}
