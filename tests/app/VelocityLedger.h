#pragma once

// The velocity of every note of a score beside the dynamics mark that governs
// its chord, read before and after a step of the command sweep or the random
// session, and the rule a step must keep: a chord's velocity changes only
// where its governing mark changed, and then to that mark's velocity (the
// score's own velocity, 64, where no mark governs); a chord whose governing
// mark changed while it stayed in place takes the new mark's velocity. The
// governing mark of a chord is the mark in force over it as the derived
// values' check reads it (DerivedState::MarksInForce): the last dynamics mark
// of its staff that sets a velocity (or of the other staff of a piano,
// standing between the two), at or before the chord's x by the program's own
// comparison, carried over measures. A chord that kept its moment (its
// measure staff, voice and time) keeps the mark it stood under, unless the
// step took that mark away, brought the one now over it or moved a symbol by
// hand: an edit of another voice moves no mark over it. A note that a tie
// from the note before held on, left where it stood, sounds by itself at its
// mark's velocity once the tie goes. A chord that followed its mark (its
// velocity the mark's) takes the mark's new velocity when the dynamics values
// change. The velocity command sets velocities itself: what it changed takes
// the value or lies in the ramp it was given. A recording writes the notes
// played at the velocity each key was struck with, whatever mark governs them,
// and leaves the notes it does not write as they were; an imported score, which
// holds no dynamics marks, sounds at the velocities the file played. Other
// notes made by a step are not compared. A note is known by what the score
// says of it (ChordIdentities): one a step wrote anew in the memory of
// another is a note the step made.
#include "app/CZunaWinView.h"
#include "app/ToolbarCommands.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GraceChord.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ChordIdentities.h"
#include "support/DerivedState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velocities {

// Moments within this many whole notes are one.
constexpr double kSameMoment = 1e-6;

// What the step is known to do to velocities itself.
enum class Setter { kMarksOnly, kVelocityCommand, kRecording };

// The step that records from the keyboard (ScriptedRecording.h), which no command id names.
constexpr int kRecordingStep = -1;

// The velocity each key was played at, by key.
using Played = std::map<int, int>;

// What the command is known to do to velocities: the velocity command sets
// them, from the menu or from a user button given its function.
inline Setter SetterOf(int command) {
    if (command == kRecordingStep) return Setter::kRecording;
    if (command >= kCmdUserButtonFirst && command <= kCmdUserButtonLast)
        command = ToolbarCommands::CommandOfCode(GetPrefUserToolbarCode(command - kCmdUserButtonFirst + 1));
    return command == kCmdChangeVelocity ? Setter::kVelocityCommand : Setter::kMarksOnly;
}

// A note's velocity, the place of its chord and what governs it there.
struct NoteSound {
    int velocity = 0;
    int key = 0;   // the key it sounds
    int voice = 0; // its voice's number
    MeasureStaff* cell = nullptr;
    int32_t x = 0;
    // The moment its voice strikes its chord at, whole notes from the measure's
    // start; a grace chord's is the moment it leads to.
    double moment = 0.0;
    bool grace = false;
    const void* governor = nullptr; // the governing mark, null for none
    std::string governorPlace;      // its measure and x, for a fault
    int inForce = NoteOn::kScoreVelocity;
    std::string where; // the page, measure and x, for a fault
};

struct Ledger {
    std::map<const GenericNote*, NoteSound> notes;
    // The notes that sound no key of their own (a tie from the note before
    // holds them on), with the measure staff and voice they stand in.
    std::map<const GenericNote*, std::pair<MeasureStaff*, int>> heldOn;
    // The dynamics marks that set a velocity, with the glyph each shows.
    std::map<const void*, std::string> marks;
    // The velocity command's kept choice: one value, or a ramp from start to end.
    bool singleValue = true;
    int value = 0, start = 0, end = 0;
    // Who each chord and note is: a note a step wrote anew in the memory of
    // another is a new note.
    ChordIdentities identities;
};

// Reads the window's score, with its pool made current for the walk.
inline Ledger Read(CZunaWinView* view) {
    Ledger ledger;
    Document* document = view ? view->WindowZuna::GetDocument() : nullptr;
    if (!document) return ledger;
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* current = manager->CurrentPoolOrNull();
    manager->SetCurrentPool(view->GetPool());
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document)) {
        ledger.singleValue = notes->GetVelocityMode() != 0;
        ledger.value = notes->GetVelocityValue();
        ledger.start = notes->GetVelocityStart();
        ledger.end = notes->GetVelocityEnd();
    }
    ledger.identities = ChordIdentities::Read(document);
    const std::map<const Chords*, DerivedState::MarkInForce> inForce = DerivedState::MarksInForce(document);
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (auto* mark = dynamic_cast<Dinamiche*>(symbol);
                            mark && mark->GetGlyph() && DynamicMarkVelocities::SetsVelocity(document, mark))
                            ledger.marks[mark] = mark->GetGlyph()->GetName();
    int pageNumber = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        ++pageNumber;
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                        double moment = 0.0;
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                            const bool grace = dynamic_cast<GraceChord*>(symbol) != nullptr;
                            const double at = moment;
                            if (!grace) moment += SymbolDuration(symbol);
                            const auto governing = inForce.find(dynamic_cast<Chords*>(symbol));
                            if (governing == inForce.end()) continue;
                            auto* chord = const_cast<Chords*>(governing->first);
                            const int32_t x = chord->GetChordSymbol()->GetX();
                            for (GenericNote* note : Children<ChordNoteRel>(chord))
                                if (!NoteOnOf(note)) ledger.heldOn[note] = {cell, voice->GetNumber()};
                            for (GenericNote* note : Children<ChordNoteRel>(chord))
                                if (NoteOn* on = NoteOnOf(note))
                                    ledger.notes[note] = {on->GetVelocity(),
                                                          on->GetPitch(),
                                                          voice->GetNumber(),
                                                          cell,
                                                          x,
                                                          at,
                                                          grace,
                                                          governing->second.mark,
                                                          governing->second.place,
                                                          governing->second.velocity,
                                                          "page " + std::to_string(pageNumber) + " measure " +
                                                              std::to_string(measure->GetNumber()) + " x " +
                                                              std::to_string(x)};
                        }
                    }
    }
    if (current) manager->SetCurrentPool(current);
    return ledger;
}

// Whether the step kept the mark (null for none): the same mark, showing the
// same dynamic, stands in the score before and after it.
inline bool KeptMark(const Ledger& before, const Ledger& after, const void* mark) {
    if (!mark) return true;
    const auto was = before.marks.find(mark);
    const auto now = after.marks.find(mark);
    return was != before.marks.end() && now != after.marks.end() && was->second == now->second;
}

// Where the step broke the rule, one line per chord place.
// For a recording, `played` holds the velocity each key was struck with;
// `byHand`: the step moved a symbol by hand (a drag), which may move a mark.
inline std::vector<std::string> Faults(const Ledger& before, const Ledger& after, Setter setter,
                                       const Played& played = {}, bool byHand = false) {
    std::vector<std::string> faults;
    auto add = [&](const NoteSound& now, const std::string& what) {
        const std::string line = now.where + ": " + what;
        if (std::find(faults.begin(), faults.end(), line) == faults.end()) faults.push_back(line);
    };
    for (const auto& [note, now] : after.notes) {
        // A note is the one before only if the step did not write it anew in that one's memory.
        const bool same = before.identities.StaysIn(note, after.identities);
        const auto found = same ? before.notes.find(note) : before.notes.end();
        if (setter == Setter::kRecording) {
            // A note the recording left where it stood, which a tie from a
            // note the recording took away held on before, now sounds by
            // itself: it is the user's, not a note the recording wrote.
            const auto held = before.heldOn.find(note);
            if (same && found == before.notes.end() && held != before.heldOn.end() &&
                held->second == std::make_pair(now.cell, now.voice))
                continue;
            // A note in the place of one the recording took away (its memory again) is new too.
            const bool made = found == before.notes.end() || found->second.key != now.key ||
                              found->second.voice != now.voice || found->second.cell != now.cell;
            const auto key = played.find(now.key);
            if (made && key == played.end())
                add(now, "a note of key " + std::to_string(now.key) + " that was not played");
            else if (made && now.velocity != key->second)
                add(now, "key " + std::to_string(now.key) + " played at " + std::to_string(key->second) +
                             " was written at " + std::to_string(now.velocity));
            // A kept note changed to its key's velocity was made again where it stood.
            if (made || (key != played.end() && now.velocity == key->second)) continue;
        } else if (found == before.notes.end()) {
            // A note that a tie from the note before held on, left where it
            // stood, sounds by itself once the tie goes: as its mark says.
            const auto held = before.heldOn.find(note);
            if (setter == Setter::kMarksOnly && same && held != before.heldOn.end() &&
                held->second == std::make_pair(now.cell, now.voice) && now.velocity != now.inForce)
                add(now, "it sounds by itself since its tie went, at " + std::to_string(now.velocity) +
                             ", not the " + std::to_string(now.inForce) + " of its mark (" +
                             now.governorPlace + ")");
            continue;
        }
        const NoteSound& was = found->second;
        const bool governorChanged = was.governor != now.governor;
        const bool stayed = was.cell == now.cell && was.x == now.x;
        // A chord that kept its moment keeps the mark it stood under, unless
        // the step took that mark away or brought the one now over it: an edit
        // of another voice moves no mark over it.
        const bool keptMoment = was.cell == now.cell && was.voice == now.voice && was.grace == now.grace &&
                                std::abs(was.moment - now.moment) < kSameMoment;
        if (setter != Setter::kVelocityCommand && !byHand && keptMoment && governorChanged &&
            KeptMark(before, after, was.governor) && KeptMark(before, after, now.governor))
            add(now, "it kept its moment, but the mark at " + now.governorPlace +
                         " governs it now, not the one at " + was.governorPlace + " it stood under");
        if (now.velocity != was.velocity) {
            if (setter == Setter::kVelocityCommand) {
                const bool set = after.singleValue ? now.velocity == after.value
                                                   : now.velocity >= std::min(after.start, after.end) &&
                                                         now.velocity <= std::max(after.start, after.end);
                if (!set)
                    add(now, "the velocity command gave " + std::to_string(now.velocity) +
                                 ", not what it was asked");
            } else if (!governorChanged && was.inForce != now.inForce) {
                // The mark's velocity changed: a chord that followed it follows
                // it again, a velocity set by hand stays.
                if (was.velocity != was.inForce || now.velocity != now.inForce)
                    add(now, "velocity " + std::to_string(was.velocity) + " became " +
                                 std::to_string(now.velocity) + " when its governing mark went from " +
                                 std::to_string(was.inForce) + " to " + std::to_string(now.inForce));
            } else if (!governorChanged) {
                add(now, "velocity " + std::to_string(was.velocity) + " became " +
                             std::to_string(now.velocity) + " though its governing mark stayed");
            } else if (now.velocity != now.inForce) {
                add(now, "velocity " + std::to_string(was.velocity) + " became " +
                             std::to_string(now.velocity) + ", not the " + std::to_string(now.inForce) +
                             " of its new governing mark");
            }
        } else if (governorChanged && stayed && setter != Setter::kVelocityCommand &&
                   now.velocity != now.inForce) {
            add(now, "its governing mark changed (" + was.governorPlace + ", now " + now.governorPlace +
                         ") but it kept " + std::to_string(now.velocity) + ", not " +
                         std::to_string(now.inForce));
        } else if (!governorChanged && now.governor && was.inForce != now.inForce &&
                   was.velocity == was.inForce && setter != Setter::kVelocityCommand &&
                   now.velocity != now.inForce) {
            add(now, "its governing mark (" + now.governorPlace + ") now gives " +
                         std::to_string(now.inForce) + ", but it kept the " + std::to_string(now.velocity) +
                         " the mark gave before");
        }
    }
    return faults;
}

// Where a score just opened sounds otherwise than its marks say: a chord
// governed by a mark at that mark's velocity. An imported score keeps the
// velocities the file played, which no mark governs: it holds none.
inline std::vector<std::string> OpenedFaults(const Ledger& opened, bool imported = false) {
    std::vector<std::string> faults;
    for (const auto& [note, sound] : opened.notes)
        if (sound.governor && imported)
            faults.push_back(sound.where + ": imported under a dynamics mark at " + sound.governorPlace);
        else if (sound.governor && sound.velocity != sound.inForce)
            faults.push_back(sound.where + ": opened at " + std::to_string(sound.velocity) + ", not " +
                             std::to_string(sound.inForce));
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

// The faults of the windows a step opened (those of `now` not in `before`),
// each named with its window's title.
inline std::vector<std::string> OpenedWindowFaults(const std::vector<CZunaWinView*>& before,
                                                   const std::vector<CZunaWinView*>& now, bool imported) {
    std::vector<std::string> faults;
    for (CZunaWinView* view : now)
        if (std::find(before.begin(), before.end(), view) == before.end())
            for (const std::string& fault : OpenedFaults(Read(view), imported))
                faults.push_back((view->Frame() ? view->Frame()->windowTitle().toStdString() : "") + ", " +
                                 fault);
    return faults;
}

} // namespace velocities
