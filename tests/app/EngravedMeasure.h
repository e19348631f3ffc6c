/*
 * Turns one laid-out measure into a flat list of symbols with a time, a rank, a stored place and a
 * page box, then compares them pairwise and returns the faults as text. Faults is the entry point:
 * it calls DrawnIn, which walks staves, voices and symbols and fills each record through PlaceOf
 * and InkOf. Nothing is kept between calls. Places and boxes are read as they stand, so the
 * measure has to be laid out beforehand, and the port is used only to measure ink.
 */
#pragma once

// What a reader checks in a measure of a shown score: the chords and rests of
// one moment stand in line across the staves, what a staff draws comes in the
// order of time without one symbol's ink meeting another's, and nothing is
// drawn across the measure's bar lines.
#include "edit/notes/VoiceDuration.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/GenericNote.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/GraphicPort.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engraved {

// One drawn symbol: its staff (in measure order), when it starts, its rank
// among what starts then (a clef change -2, grace chords -1, then the chord
// or rest), its stored place and its ink.
struct Drawn {
    int staff = 0;
    double time = 0.0;
    // Compared only between symbols of the same time, where the lower rank must stand further
    // left. Chords and rests keep 0, which is also how the clef search and the alignment check
    // recognise them.
    int rank = 0;
    int32_t place = 0;
    Rect box{0, 0, 0, 0};
    bool centred = false; // a whole rest, in the middle whatever the time
    std::string what;
};

// An empty rectangle counts as no ink, so the all-zero box the callers start from cannot pull the
// union towards the origin.
inline Rect Joined(const Rect& a, const Rect& b) {
    if (a.EmptyRect()) return b;
    if (b.EmptyRect()) return a;
    return a.RectUnion(b);
}

inline Rect BoxOf(GraphicPort* port, DrawPatch* patch) {
    RectList rects;
    patch->AddBoundsToRegion(port, nullptr, rects, nullptr);
    Rect box{0, 0, 0, 0};
    for (const Rect& rect : rects)
        box = Joined(box, rect);
    return box;
}

// A chord with its accidentals and dots, a rest with its dots.
inline Rect InkOf(GraphicPort* port, VoiceSymbol* symbol) {
    Rect box{0, 0, 0, 0};
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        box = chord->GetInkBounds(port);
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                if (auto* accidental = dynamic_cast<Accident*>(attribute))
                    box = Joined(box, BoxOf(port, accidental));
    } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        box = BoxOf(port, rest);
    }
    // Dots hang on the voice symbol itself, so this pass serves chords and rests alike, while
    // accidentals are reached note by note above.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* dot = dynamic_cast<Dot*>(attribute)) box = Joined(box, BoxOf(port, dot));
    return box;
}

// A chord's place is read from its first stem, a rest's from its own offset. A chord without a
// chord symbol or stem yields 0, which is then compared like a real place.
inline int32_t PlaceOf(VoiceSymbol* symbol) {
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetOffset().h;
    auto* chord = dynamic_cast<Chords*>(symbol);
    ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
    Stem* stem = chordSymbol ? chordSymbol->FirstStem() : nullptr;
    return stem ? stem->GetPlacement().x : 0;
}

inline std::vector<Drawn> DrawnIn(GraphicPort* port, Measure* measure) {
    std::vector<Drawn> drawn;
    int staff = 0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
        std::vector<Drawn> ofStaff;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            // Each voice starts again from 0, so equal times in different voices or staves mean
            // the same moment.
            double time = 0.0;
            int graces = 0;
            // Holds indexes rather than pointers, because later push_back calls may move the
            // elements of ofStaff.
            std::vector<size_t> waiting; // grace chords before the next chord or rest
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                Drawn each;
                each.staff = staff;
                each.place = PlaceOf(symbol);
                each.box = InkOf(port, symbol);
                if (dynamic_cast<GraceChord*>(symbol)) {
                    // Ranks rise through a run of graces: the first gets -101, the second -100, so
                    // they sort in written order and ahead of the chord at 0. The continue below
                    // leaves the clock alone, since a grace takes no time of its own.
                    each.rank = -1 - (100 - graces++);
                    each.what = "grace chord";
                    waiting.push_back(ofStaff.size());
                    ofStaff.push_back(each);
                    continue;
                }
                each.time = time;
                auto* rest = dynamic_cast<Pause*>(symbol);
                each.centred = rest && rest->GetValueCode() == NoteValue::kWhole;
                each.what = rest ? "rest" : "chord";
                // The graces take the start time of the symbol they lead to, so only rank
                // separates them from it.
                for (size_t at : waiting)
                    ofStaff[at].time = time;
                waiting.clear();
                graces = 0;
                ofStaff.push_back(each);
                time += SymbolDuration(symbol);
            }
            // Graces with nothing after them take the voice's end time, which puts them after its
            // last chord or rest.
            for (size_t at : waiting)
                ofStaff[at].time = time;
        }
        // Clefs come after all voices of the staff, because their time is looked up among the
        // chords and rests already gathered.
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) {
                Point offset;
                clef->GetOffset(offset);
                Drawn each;
                each.staff = staff;
                each.place = offset.h;
                each.box = BoxOf(port, clef);
                // Far below the grace ranks, so a clef change has to stand before the graces as
                // well as the chord they share a time with.
                each.rank = -1000;
                each.what = "clef change";
                // It leads to the first chord or rest at or after it.
                each.time = 1e9;
                // The earliest time wins: with chords at places 100, 300 and 500 starting at 0, 1
                // and 2, a clef at 200 gets time 1. With nothing at or beyond its place it keeps
                // 1e9 and sorts last.
                for (const Drawn& other : ofStaff)
                    if (other.rank == 0 && other.place >= offset.h)
                        each.time = std::min(each.time, other.time);
                ofStaff.push_back(each);
            }
        drawn.insert(drawn.end(), ofStaff.begin(), ofStaff.end());
        ++staff;
    }
    return drawn;
}

inline std::string Describe(const Drawn& d) {
    return d.what + " of staff " + std::to_string(d.staff + 1) + " at " + std::to_string(d.time) +
           " (place " + std::to_string(d.place) + ", x " + std::to_string(d.box.left) + ".." +
           std::to_string(d.box.right) + ")";
}

// Every fault of the measure, one a line; empty when it is engraved.
inline std::string Faults(GraphicPort* port, Page* page, Measure* measure) {
    // Times are sums of doubles, so moments reached through different note values may differ by a
    // rounding error.
    constexpr double kSame = 1e-6;
    System* system = SystemMeasureRel::GetSystem(measure);
    // Brings the measure into page coordinates, to match the ink boxes: with a margin of 1000, a
    // measure left of 2500 and a system left of 500, the bar line is at 3000.
    const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    const int32_t right = left + measure->GetWidth();
    const std::vector<Drawn> drawn = DrawnIn(port, measure);
    std::string faults;
    const std::string where = "measure " + std::to_string(measure->GetNumber()) + ": ";
    // Ink that just touches a bar line passes. Centred rests are checked here too, though the pair
    // checks skip them.
    for (const Drawn& d : drawn)
        if (!d.box.EmptyRect() && (d.box.left < left || d.box.right > right))
            faults += where + Describe(d) + " crosses a bar line at " + std::to_string(left) + " or " +
                      std::to_string(right) + "\n";
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = 0; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            if (a.centred || b.centred) continue;
            const bool sameMoment = std::abs(a.time - b.time) < kSame;
            // Applies across staves and between voices of one staff; i < j reports each pair once.
            if (i < j && sameMoment && a.rank == 0 && b.rank == 0 && a.place != b.place)
                faults += where + Describe(a) + " and " + Describe(b) + " start together out of line\n";
            // True for at most one order of a pair, so the full double loop does not report a
            // collision twice.
            const bool before = a.time < b.time - kSame || (sameMoment && a.rank < b.rank);
            if (!before || a.staff != b.staff || a.box.EmptyRect() || b.box.EmptyRect()) continue;
            // The earlier symbol needs a strictly smaller place, so equal places are a fault even
            // when the inks stay apart.
            if (a.place >= b.place || !a.box.RectSect(b.box).EmptyRect())
                faults += where + Describe(a) + " meets " + Describe(b) + "\n";
        }
    return faults;
}

} // namespace engraved
