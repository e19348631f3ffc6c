#include "edit/notes/SharedStaffVoices.h"

#include "edit/notes/BeamLayout.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A rest's y offset counts thousandths of the line space below the staff's top line.
constexpr int32_t kOffsetPerLineSpace = 1000;
// The size percentage rests are drawn at.
constexpr int kRestGlyphPercent = 100;
// A rest moves at most this many line spaces from the middle line.
constexpr int kFarthestLineSpaces = 12;
// The air kept between a rest and another voice's ink, thousandths of the
// line space: more than the half space a head's ink may reach beyond its
// step, so that the rest does not read as hanging from the other voice's note.
constexpr int32_t kAirThousandths = 600;
// Moments are compared in millionths of a whole note.
constexpr double kMomentScaleInSharedStaffVoices = 1e6;
// The fewest voices in use of a measure whose stems are turned apart.
constexpr int kTurnedVoices = 2;
// A stem's length counts hundredths of the line space, a step half of one.
constexpr int32_t kHundredthsPerStepInSharedStaffVoices = 50;
// The step of a staff's bottom line, and the steps from one line to the next.
constexpr int32_t kBottomLineStepInSharedStaffVoices = 1;
constexpr int32_t kStepsPerLineSpaceInSharedStaffVoices = 2;
// Voices without notes rank below every voice with notes, the higher numbered lower.
constexpr double kNoNotesHeight = -1e6;

// A vertical stretch of ink, page units below the staff's top line.
struct ExtentInSharedStaffVoices {
    int32_t top = 0;
    int32_t bottom = 0;
};

// When a symbol of a voice sounds: from start to end, in whole notes from the measure's start.
struct TimeInSharedStaffVoices {
    long long start = 0;
    long long end = 0;

    bool Overlaps(const TimeInSharedStaffVoices& other) const {
        const bool point = start == end || other.start == other.end;
        if (point) return start <= other.end && other.start <= end;
        return start < other.end && other.start < end;
    }
};

// What a chord of another voice puts in a rest's way: its heads and its stem.
struct ChordInkInSharedStaffVoices {
    uint16_t voice = 0;
    TimeInSharedStaffVoices time;
    ExtentInSharedStaffVoices extent;
};

// Rests of different voices that start together and last alike: one rest to the eye.
struct RestGroupInSharedStaffVoices {
    TimeInSharedStaffVoices time;
    std::vector<Pause*> rests;
    std::set<uint16_t> voices;
    bool placed = false;
    ExtentInSharedStaffVoices extent;
};

long long Moment(double wholes) {
    return std::llround(wholes * kMomentScaleInSharedStaffVoices);
}

// The y, below the staff's top line, of a head on the step.
int32_t HeadY(Staff* staff, int16_t step) {
    return staff->GetHeight() - (step - 1) * staff->GetLineSpace() / 2;
}

// The heads of the chord on the staff and its stem, when it is drawn there. False when no head is on it.
bool ChordExtent(Chords* chord, Staff* staff, ExtentInSharedStaffVoices& extent) {
    const int32_t halfSpace = staff->GetLineSpace() / 2;
    bool any = false;
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = KindCast<Note>(generic);
        if (!note || note->FindStaff() != staff) continue;
        const int32_t y = HeadY(staff, note->GetStep());
        extent.top = any ? std::min(extent.top, y - halfSpace) : y - halfSpace;
        extent.bottom = any ? std::max(extent.bottom, y + halfSpace) : y + halfSpace;
        any = true;
    }
    if (!any) return false;
    // The stems of its own notes: voices that meet at a unison share a chord symbol, not a stem.
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        Stem* stem = StemNoteRel::GetStem(generic);
        if (!stem || !stem->IsVisible() || stem->IsCrossStaff() || stem->IsEmpty()) continue;
        const int32_t end = stem->GetEndY(staff);
        extent.top = std::min(extent.top, end);
        extent.bottom = std::max(extent.bottom, end);
    }
    return true;
}

// The ink of the rest drawn at the offset.
ExtentInSharedStaffVoices RestExtent(GraphicPort* port, Pause* rest, Staff* staff, int32_t offset) {
    const int32_t y = int32_t(int64_t(offset) * staff->GetLineSpace() / kOffsetPerLineSpace);
    Rect glyph{};
    if (FontSymbol* symbol = rest->GetGlyph())
        symbol->GetBounds(glyph, port, staff->GetLineSpace(), kRestGlyphPercent);
    return {y + glyph.top, y + glyph.bottom};
}

bool Clear(const ExtentInSharedStaffVoices& a, const ExtentInSharedStaffVoices& b, int32_t air) {
    return a.bottom + air <= b.top || b.bottom + air <= a.top;
}

double HeightOf(const std::map<uint16_t, double>& heights, uint16_t voice) {
    auto found = heights.find(voice);
    return found != heights.end() ? found->second : kNoNotesHeight - voice;
}

// What the measure staff's voices hold: the chords' ink and the rests, grouped.
struct MeasureStaffVoicesInSharedStaffVoices {
    std::vector<ChordInkInSharedStaffVoices> chords;
    std::vector<RestGroupInSharedStaffVoices> groups;
    int voicesInUse = 0;

    void Gather(MeasureStaff* cell, Staff* staff) {
        std::map<std::tuple<long long, long long, uint8_t>, size_t> groupOf;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            if (voice->IsEmpty()) continue;
            ++voicesInUse;
            double moment = 0;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                const bool grace = KindCast<GraceChord>(symbol) != nullptr;
                const double length = grace ? 0.0 : SymbolDuration(symbol);
                const TimeInSharedStaffVoices time{Moment(moment), Moment(moment + length)};
                moment += length;
                if (auto* rest = KindCast<Pause>(symbol)) {
                    // Rests that start together, last alike and look alike are one rest.
                    const auto key = std::make_tuple(time.start, time.end, rest->GetValueCode());
                    auto [at, added] = groupOf.emplace(key, groups.size());
                    if (added) groups.push_back(RestGroupInSharedStaffVoices{time, {}, {}, false, {}});
                    groups[at->second].rests.push_back(rest);
                    groups[at->second].voices.insert(voice->GetNumber());
                } else if (auto* chord = KindCast<Chords>(symbol)) {
                    ChordInkInSharedStaffVoices ink{voice->GetNumber(), time, {}};
                    if (ChordExtent(chord, staff, ink.extent)) chords.push_back(ink);
                }
            }
        }
    }
};

// Whether the voice holds a chord, not only rests.
bool Sounds(Voice* voice) {
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (KindCast<Chords>(symbol)) return true;
    return false;
}

// Whether the voice numbered `number` ranks below the one numbered `than`: of
// two alike, the higher numbered.
bool Lower(const std::map<uint16_t, double>& heights, uint16_t number, uint16_t than) {
    return HeightOf(heights, number) < HeightOf(heights, than) ||
           (HeightOf(heights, number) == HeightOf(heights, than) && number > than);
}

} // namespace

uint16_t SharedStaffVoices::DownVoice(MeasureStaff* cell, const std::map<uint16_t, double>& heights,
                                      uint16_t entering) {
    int inUse = 0;
    int sounding = 0;
    uint16_t lowestInUse = 0;
    uint16_t lowestSounding = 0;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
        const uint16_t number = voice->GetNumber();
        const bool enters = number == entering;
        if (voice->IsEmpty() && !enters) continue;
        if (inUse++ == 0 || Lower(heights, number, lowestInUse)) lowestInUse = number;
        if (!enters && !Sounds(voice)) continue;
        if (sounding++ == 0 || Lower(heights, number, lowestSounding)) lowestSounding = number;
    }
    if (inUse < kTurnedVoices) return 0;
    return sounding >= kTurnedVoices ? lowestSounding : lowestInUse;
}

int SharedStaffVoices::VoicesSounding(MeasureStaff* cell) {
    int sounding = 0;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        if (Sounds(voice)) ++sounding;
    return sounding;
}

namespace {

// The average step of each voice's notes over the measure staffs of the staff
// that `counts` accepts, by voice number.
template <typename Counts> std::map<uint16_t, double> AverageSteps(DocStaff* docStaff, Counts counts) {
    std::map<uint16_t, std::pair<double, int>> sums;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
        if (!counts(cell)) continue;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = KindCast<Chords>(symbol))
                    for (GenericNote* generic : Children<ChordNoteRel>(chord))
                        if (auto* note = KindCast<Note>(generic)) {
                            auto& [sum, count] = sums[voice->GetNumber()];
                            sum += note->GetStep();
                            ++count;
                        }
    }
    std::map<uint16_t, double> heights;
    for (const auto& [voice, sum] : sums)
        heights[voice] = sum.first / sum.second;
    return heights;
}

} // namespace

std::map<uint16_t, double> SharedStaffVoices::VoiceHeights(DocStaff* docStaff) {
    return AverageSteps(docStaff, [](MeasureStaff*) { return true; });
}

std::map<uint16_t, double> SharedStaffVoices::SharedVoiceHeights(DocStaff* docStaff, MeasureStaff* within) {
    return AverageSteps(docStaff, [within](MeasureStaff* cell) {
        return cell == within || VoicesSounding(cell) >= kTurnedVoices;
    });
}

void SharedStaffVoices::TurnStems(GraphicPort* port, Document* document) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        const std::map<uint16_t, double> heights = VoiceHeights(docStaff);
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
            // The lowest voice's stems point down and every other voice's up:
            // chords of the upper voices that strike together share one stem
            // line, as the notes of one chord do, and the lowest voice's chord
            // stands with its stem on that line where its heads meet theirs.
            // The stems the voice settings give would run some upper voices'
            // stems down through the others' heads and push their chords
            // into columns of their own.
            const uint16_t down = DownVoice(cell, heights);
            if (down == 0) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = KindCast<Chords>(symbol))
                        TurnChordStems(port, chord, voice->GetNumber() != down);
        }
    }
}

void SharedStaffVoices::TurnBeams(GraphicPort* port, Document* document) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        const std::map<uint16_t, double> heights = VoiceHeights(docStaff);
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
            const uint16_t down = DownVoice(cell, heights);
            if (down == 0) continue;
            std::set<Beam*> laid;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                    auto* chord = KindCast<Chords>(symbol);
                    GenericNote* note = chord ? Children<ChordNoteRel>(chord).Next() : nullptr;
                    Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
                    Beam* beam = stem ? FindBeamOfBeamSymbol(stem) : nullptr;
                    // A beam over two staves, or a partial one on one stem, keeps its side.
                    if (!beam || beam->IsCrossBeam() || beam->Markers().size() < 2 ||
                        !laid.insert(beam).second)
                        continue;
                    FitBeamOnSide(port, beam, voice->GetNumber() != down);
                }
        }
    }
}

bool SharedStaffVoices::KeepsTurnedSide(Beam* beam, bool settingsAbove) {
    if (beam->IsCrossBeam()) return false;
    Voice* voice = nullptr;
    for (BeamMarker* marker : beam->Markers()) {
        auto* stem = KindCast<Stem>(marker->GetHolder());
        if (!stem) continue;
        if (stem->IsCrossStaff() || stem->IsUp() == settingsAbove) return false;
        Note* note = voice ? nullptr : stem->FirstNote();
        Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
        if (chord) voice = VoiceVoiceSymbolRel::par(chord);
    }
    MeasureStaff* cell = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    DocStaff* docStaff = cell ? DocMeasureStaffRel::GetDocStaff(cell) : nullptr;
    if (!docStaff) return false;
    const uint16_t down = DownVoice(cell, VoiceHeights(docStaff));
    // The stems point where TurnStems turns the voice's stems: below for the
    // voice it turns down, above for every other.
    return down != 0 && (voice->GetNumber() == down) == settingsAbove;
}

void SharedStaffVoices::ReachSharedStemLines(Document* document) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        const std::map<uint16_t, double> heights = VoiceHeights(docStaff);
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
            if (DownVoice(cell, heights) == 0) continue;
            // The stems of each line, by moment and direction.
            std::map<std::pair<long long, bool>, std::set<Stem*>> lines;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                double moment = 0;
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                    const bool grace = KindCast<GraceChord>(symbol) != nullptr;
                    const long long start = Moment(moment);
                    moment += grace ? 0.0 : SymbolDuration(symbol);
                    auto* chord = grace ? nullptr : KindCast<Chords>(symbol);
                    if (!chord) continue;
                    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                        Stem* stem = StemNoteRel::GetStem(generic);
                        if (stem && stem->IsVisible() && !stem->IsCrossStaff() && stem->EndNote() &&
                            !FindBeamOfBeamSymbol(stem))
                            lines[{start, stem->IsUp()}].insert(stem);
                    }
                }
            }
            for (const auto& [line, stems] : lines) {
                if (stems.size() < 2) continue;
                // The line reads as one chord's stem: each stem keeps its
                // length beyond the outermost note of the line, so that its
                // flags hang clear of every head on it, and all end where the
                // longest does. Places count hundredths of the line space
                // above the staff's bottom line, a step being half a space.
                const int32_t sign = line.second ? 1 : -1;
                const auto placeOf = [](Stem* stem) {
                    return stem->EndNote()->GetStep() * kHundredthsPerStepInSharedStaffVoices;
                };
                int32_t outermost = placeOf(*stems.begin());
                int32_t longest = 0;
                for (Stem* stem : stems) {
                    outermost =
                        sign > 0 ? std::max(outermost, placeOf(stem)) : std::min(outermost, placeOf(stem));
                    longest = std::max(longest, stem->GetLength());
                }
                const int32_t end = outermost + sign * longest;
                for (Stem* stem : stems)
                    if (stem->GetLength() != sign * (end - placeOf(stem)))
                        stem->SetLength(sign * (end - placeOf(stem)));
            }
        }
    }
}

void SharedStaffVoices::TurnedStemReach(DocStaff* docStaff, int32_t& above, int32_t& below) {
    const std::map<uint16_t, double> heights = VoiceHeights(docStaff);
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
        Staff* staff = cell->GetStaff();
        if (!staff || DownVoice(cell, heights) == 0) continue;
        const int32_t topStep = (staff->GetLineCount() - 1) * kStepsPerLineSpaceInSharedStaffVoices +
                                kBottomLineStepInSharedStaffVoices;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = KindCast<Chords>(symbol))
                    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                        Stem* stem = StemNoteRel::GetStem(generic);
                        if (!stem || !stem->IsVisible() || stem->IsCrossStaff() || !stem->EndNote()) continue;
                        const int32_t reach = stem->GetLength() / kHundredthsPerStepInSharedStaffVoices;
                        const int32_t end = stem->EndNote()->GetStep() + (stem->IsUp() ? reach : -reach);
                        if (stem->IsUp())
                            above = std::max(above, end - topStep);
                        else
                            below = std::max(below, kBottomLineStepInSharedStaffVoices - end);
                    }
    }
}

void SharedStaffVoices::TurnChordStems(GraphicPort* port, Chords* chord, bool up) {
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        Stem* stem = StemNoteRel::GetStem(generic);
        if (!stem || stem->IsCrossStaff() || stem->IsUp() == up) continue;
        const bool hidden = !stem->IsVisible();
        stem->SetDirection(
            up ? (hidden ? Stem::kUpHidden : Stem::kUp) : (hidden ? Stem::kDownHidden : Stem::kDown), port);
        stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
        ArrangeChordNoteHeads(stem);
    }
}

void SharedStaffVoices::PlaceRests(GraphicPort* port, Document* document) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        const std::map<uint16_t, double> heights = VoiceHeights(docStaff);
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            PlaceMeasureStaffRests(port, cell, heights);
    }
}

void SharedStaffVoices::PlaceMeasureStaffRests(GraphicPort* port, MeasureStaff* cell,
                                               const std::map<uint16_t, double>& voiceHeights) {
    Staff* staff = cell->GetStaff();
    if (!staff || staff->GetLineSpace() <= 0) return;
    MeasureStaffVoicesInSharedStaffVoices voices;
    voices.Gather(cell, staff);
    // A voice alone keeps its rests where they stand.
    if (voices.voicesInUse < 2) return;
    const int32_t middle = staff->GetLineCount() / 2 * kOffsetPerLineSpace;
    const int32_t air = staff->GetLineSpace() * kAirThousandths / kOffsetPerLineSpace;
    auto heightOf = [&](const RestGroupInSharedStaffVoices& group) {
        double height = kNoNotesHeight * 2;
        for (uint16_t voice : group.voices)
            height = std::max(height, HeightOf(voiceHeights, voice));
        return height;
    };
    // From the first moment on; at one moment the higher voice first, so
    // that the lower one makes way downwards.
    std::vector<size_t> order(voices.groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto& ga = voices.groups[a];
        const auto& gb = voices.groups[b];
        if (ga.time.start != gb.time.start) return ga.time.start < gb.time.start;
        return heightOf(ga) > heightOf(gb);
    });
    for (size_t index : order) {
        RestGroupInSharedStaffVoices& group = voices.groups[index];
        // What stands in the way: the other voices' chords and the rests placed so far that share its time.
        std::vector<ExtentInSharedStaffVoices> obstacles;
        double others = 0;
        int otherCount = 0;
        bool notesAround = false;
        for (const ChordInkInSharedStaffVoices& chord : voices.chords)
            if (!group.voices.count(chord.voice) && chord.time.Overlaps(group.time)) {
                obstacles.push_back(chord.extent);
                others += HeightOf(voiceHeights, chord.voice);
                ++otherCount;
                notesAround = true;
            }
        for (const RestGroupInSharedStaffVoices& placed : voices.groups)
            if (placed.placed && placed.time.Overlaps(group.time)) {
                obstacles.push_back(placed.extent);
                others += heightOf(placed);
                ++otherCount;
            }
        const bool up = otherCount == 0 || heightOf(group) >= others / otherCount;
        const int32_t away = up ? -kOffsetPerLineSpace : kOffsetPerLineSpace;
        Pause* first = group.rests.front();
        // A rest sounding with another voice's notes leaves the middle line
        // to show its voice; one among rests only moves where they meet.
        int32_t offset = notesAround ? middle + away : middle;
        ExtentInSharedStaffVoices extent = RestExtent(port, first, staff, offset);
        for (int step = 0; step < kFarthestLineSpaces; ++step) {
            const bool clear = std::all_of(obstacles.begin(), obstacles.end(), [&](const auto& obstacle) {
                return Clear(extent, obstacle, air);
            });
            if (clear) break;
            offset += away;
            extent = RestExtent(port, first, staff, offset);
        }
        for (Pause* rest : group.rests)
            if (rest->GetOffset().v != offset) rest->SetOffset(rest->GetOffset().h, offset);
        group.extent = extent;
        group.placed = true;
    }
}
