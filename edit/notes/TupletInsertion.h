#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class Irregular;
class Measure;
class VoiceSymbol;
class VoiceSymbolCrd;
class WindowSheet;

// The tuplet command: the marked chords and rests of a voice go under tuplets
// of n in the time of m, one tuplet per run of neighbours in a voice (cut
// into groups of n where the run holds several, TupletGroups), or a tuplet
// is taken away when a run or a group is exactly that tuplet with that ratio.
// Cross-staff beams of the marked chords are dissolved first (their chords
// split back per staff). Grace chords are never members. Inside the caller's
// edit step.

// How many runs the command made into tuplets, freed of their tuplet, and
// left alone because the tuplet would have overfilled their measure; and the
// measures of the runs made or freed, whose symbols now last otherwise. The
// marks of those measures stand clear of the new numbers (MarkRoom).
struct TupletTally {
    int32_t made = 0;
    int32_t removed = 0;
    int32_t refused = 0;
    std::vector<Measure*> retimed;
};

// The command's work over every document staff (every voice when the tool
// bar shows them all): runs are cut per staff and voice number, so that
// interleaved voices give one tuplet per voice. Every selection is gathered
// before any tuplet changes; the drawn-object cache is emptied at the end.
TupletTally InsertTuplets(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice, int16_t n,
                          int16_t m);
// Dissolves every cross-staff beam of the marked chords and rests of the
// voice, splitting its cross-staff stems into one chord and stem per staff.
void RemoveSelectedBeams(GraphicPort* port, WindowSheet* sheet, int16_t voice);

// The run cut into the tuplets it reads as: groups that each last n of one
// written value, the longest of the symbols still to group whose n end
// exactly on a symbol, where the run holds two or more such groups (six
// eighths marked 3:2 are two triplets, ten sixteenths marked 5:4 two
// quintuplets, three eighths then three quarters two triplets, an eighth, two
// sixteenths and an eighth then three eighths two triplets of eighths);
// otherwise the run whole. Grace chords go with the symbol they lead to, or
// with the last group after its last symbol.
std::vector<std::vector<const VoiceSymbolCrd*>> TupletGroups(const std::vector<const VoiceSymbolCrd*>& run,
                                                             int16_t n);

// What MakeTuplet did with a run.
enum class TupletOutcome { kNothing, kMade, kRemoved, kRefused };
// Removes the tuplet of that ratio that the run's non-grace symbols make up
// exactly; otherwise puts them under a new tuplet, which is taken back in the
// same step when it overfills the first symbol's voice and automatic spacing
// is on. A run without any non-grace symbol, or a ratio below 1:1, makes
// nothing.
TupletOutcome MakeTuplet(GraphicPort* port, WindowSheet* sheet, const std::vector<const VoiceSymbolCrd*>& run,
                         int16_t n, int16_t m);
// The same for the groups of one run (TupletGroups), made or refused
// together: each group loses the tuplet of that ratio it is exactly, or gets
// one; the new ones are taken back together when the voice then overfills
// its meter and automatic spacing is on. Made when any group got one.
TupletOutcome MakeTuplets(GraphicPort* port, WindowSheet* sheet,
                          const std::vector<std::vector<const VoiceSymbolCrd*>>& groups, int16_t n,
                          int16_t m);
// The first tuplet on the members whose ratio is n:m and which has exactly them.
Irregular* FindMatchingTuplet(const std::vector<VoiceSymbol*>& members, int16_t n, int16_t m);
// Every mark of the tuplet lies on a member and every member carries a mark of it.
bool TupletHasExactly(Irregular* tuplet, const std::vector<VoiceSymbol*>& members);
