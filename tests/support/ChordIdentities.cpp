/*
 * Walks a document from its pages down to its voices and records, by object address, where each
 * chord or rest stands and what it holds, with notes pointing back to their chord. Read fills such
 * a reading, and StaysIn compares the entries two readings keep for one address. The addresses
 * serve as keys and are not dereferenced there, so a reading stays usable after an edit has
 * deleted its objects.
 */
#include "support/ChordIdentities.h"

#include "edit/notes/VoiceDuration.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Moments and durations are compared in millionths of a whole note.
constexpr double kMillionths = 1e6;

// A note's staff step and accidental read as one number: its step times this, plus its accidental's code.
constexpr int32_t kAccidentalCodes = 256;

int64_t InMillionths(double wholes) {
    // Rounding absorbs the drift of summed doubles, so equal moments match as integers: three
    // triplet eighths of 1/12 each come to 250000, like one quarter.
    return std::llround(wholes * kMillionths);
}

} // namespace

// The walk over a document that fills a reading.
class ChordIdentitiesReader {
public:
    using Identity = ChordIdentities::Identity;

    ChordIdentitiesReader(ChordIdentities& reading, Document* document) : _reading(reading) {
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                            ReadVoice(cell, voice);
    }

private:
    void ReadVoice(MeasureStaff* cell, Voice* voice) {
        double moment = 0.0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            auto* rest = dynamic_cast<Pause*>(symbol);
            // Other voice symbols get no entry and do not advance the moment.
            if (!chord && !rest) continue;
            Identity identity;
            identity.cell = cell;
            identity.voice = voice->GetNumber();
            identity.kind = &typeid(*symbol);
            identity.moment = InMillionths(moment);
            if (chord) {
                for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                    auto* plain = dynamic_cast<Note*>(note);
                    // Step 3 with accidental code 2 gives 3 * 256 + 2 = 770; a GenericNote that is
                    // not a Note counts as 0.
                    identity.content.push_back(
                        plain ? plain->GetStep() * kAccidentalCodes + plain->GetAccidentalCode() : 0);
                    Identity ofNote;
                    ofNote.chord = chord;
                    _reading._identities[note] = ofNote;
                }
                // Sorted so that the order in which the chord holds its notes does not affect the
                // comparison.
                std::sort(identity.content.begin(), identity.content.end());
            } else {
                identity.content.push_back(int32_t(InMillionths(SymbolDuration(symbol))));
            }
            _reading._identities[symbol] = std::move(identity);
            // A grace chord takes no time of its voice.
            if (!dynamic_cast<GraceChord*>(symbol)) moment += SymbolDuration(symbol);
        }
    }

    ChordIdentities& _reading;
};

ChordIdentities ChordIdentities::Read(Document* document) {
    ChordIdentities reading;
    if (document) ChordIdentitiesReader(reading, document);
    return reading;
}

bool ChordIdentities::StaysIn(const void* object, const ChordIdentities& after) const {
    const auto was = _identities.find(object);
    const auto now = after._identities.find(object);
    if (was == _identities.end() || now == after._identities.end()) return false;
    // Notes are judged through their chord, whose own entry has a null chord, so the call goes one
    // level deep. An address that changed between a note and a chord or rest fails on the unequal
    // pointers.
    if (was->second.chord || now->second.chord)
        return was->second.chord == now->second.chord && StaysIn(was->second.chord, after);
    const Identity& a = was->second;
    const Identity& b = now->second;
    // A chord moved from 250000 to 0 with the same notes stays; with other notes as well it does
    // not.
    return a.cell == b.cell && a.voice == b.voice && *a.kind == *b.kind &&
           (a.moment == b.moment || a.content == b.content);
}
