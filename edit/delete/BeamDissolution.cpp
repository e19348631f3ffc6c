/*
 * Takes a whole beam apart when one of its members goes. The three entry points differ only in
 * what they hand to one shared walk: the stem being deleted, whether cross-staff stems are split,
 * and whether there is a sheet to erase from. The walk erases the markers, splits stems if asked,
 * then unlinks and destroys each marker and finally the beam. Remaining stems pass through
 * AddStemFlag, which also serves the stems made by a split. A stem that was split lives on until
 * the marker loop is over, because its markers are still attached to it.
 */
#include "edit/delete/BeamDissolution.h"

#include "display/WindowSheet.h"
#include "edit/notes/CrossStaffBeams.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/StemNoteRel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The lowest value code that takes a flag, as the test in ValueNeedsFlag is inclusive: 8 passes, 7
// does not.
constexpr uint8_t kShortestUnflagged = 8;

// Returns a copy of the stem's note list, because SplitStemByStaff unlinks the notes from the stem
// while it goes through them.
std::vector<GenericNote*> NotesOfInBeamDissolution(Stem* stem) {
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<StemNoteRel>(stem))
        notes.push_back(note);
    return notes;
}

// Gives null for an entry that is not a Note; neighbouring entries with a null staff then fall
// into one run.
Staff* StaffOfInBeamDissolution(GenericNote* generic) {
    auto* note = dynamic_cast<Note*>(generic);
    return note ? note->FindStaff() : nullptr;
}

} // namespace

// Only neighbouring notes are compared, in the order of the stem. Staves A, A, B give two new
// stems, the first with two notes; staves A, B, A give three.
Stem* SplitStemByStaff(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* stem,
                       std::vector<Stem*>* newStems) {
    ChordSymbol* old = ChordSymbolStemRel::GetChordSymbol(stem);
    Measure* measure = old ? MeasureMeasureSymbolRel::GetMeasure(old) : nullptr;
    if (!measure) return nullptr;
    // The old chord symbol is erased while it still holds everything it drew.
    if (sheet) sheet->Remove(old, true, true);
    Staff* previous = nullptr;
    Stem* current = nullptr;
    std::vector<ChordSymbol*> made;
    // Moves on to each new symbol, so that the runs stand in the measure in their own order: old,
    // first, second.
    MeasureSymbol* after = old;
    for (GenericNote* note : NotesOfInBeamDissolution(stem)) {
        Staff* staff = StaffOfInBeamDissolution(note);
        if (!current || staff != previous) {
            // A stem gets its flag only when its run is complete, as AddStemFlag looks at its
            // first note; the last run is served after the loop.
            if (current) AddStemFlag(port, document, current);
            auto* symbol = new ChordSymbol(old->GetValue());
            MeasureMeasureSymbolRel::InsertAfter(measure, symbol, after);
            after = symbol;
            Chords* chord = ChordNoteRel::GetChord(note);
            // The chord goes with the first run that meets one of its notes. After that its symbol
            // is no longer the old one, so a later run sharing the chord leaves it where it is.
            if (chord && ChordSymbolChordRel::GetChordSymbol(chord) == old) {
                ChordSymbolChordRel::Unlink(chord);
                ChordSymbolChordRel::Append(symbol, chord);
            }
            current = stem->Clone(stem);
            if (newStems) newStems->push_back(current);
            ChordSymbolStemRel::Append(symbol, current);
            made.push_back(symbol);
            previous = staff;
        }
        StemNoteRel::Unlink(note);
        StemNoteRel::Append(current, note);
    }
    if (current) AddStemFlag(port, document, current);
    ChordSymbolStemRel::Unlink(old, stem);
    // Asked only now, when the moved chords and the stem are out. A symbol that stays has to be
    // inserted again, since it was taken off the sheet at the start.
    if (old->IsEmpty()) {
        MeasureMeasureSymbolRel::Unlink(old);
        delete old;
    } else if (sheet) {
        sheet->Insert(sheet->GetPage(), old, true);
    }
    if (sheet)
        for (ChordSymbol* symbol : made)
            sheet->Insert(sheet->GetPage(), symbol, true);
    return stem;
}

namespace {

// A tuplet over the chords of a cross-staff stem joins marks of two voices;
// before the stem is split by staff, each voice gets a tuplet of its own.
void SplitTupletsOfStemChords(WindowSheet* sheet, Stem* stem) {
    // Several notes can share a chord, so the chords are gathered without repeats and each is
    // split once.
    std::vector<Chords*> chords;
    for (GenericNote* note : NotesOfInBeamDissolution(stem))
        if (Chords* chord = ChordNoteRel::GetChord(note))
            if (std::find(chords.begin(), chords.end(), chord) == chords.end()) chords.push_back(chord);
    for (Chords* chord : chords)
        SplitTuplets(sheet, chord);
}

// The shared walk: erase (unless the structure is being destroyed), split the
// cross-staff stems, then take every marker out, flagging the stems that stay.
void Dissolve(GraphicPort* port, WindowSheet* sheet, Document* document, BeamMarker* marker,
              BeamSymbol* deleted, bool split) {
    Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
    if (!beam) return;
    // Held as a copy, since the last loop unlinks the markers from the beam and destroys them.
    const std::vector<BeamMarker*> markers = beam->Markers();
    if (sheet)
        for (BeamMarker* each : markers)
            sheet->Remove(each, true, true);
    std::vector<Stem*> splitStems;
    if (split)
        for (BeamMarker* each : markers) {
            auto* stem = dynamic_cast<Stem*>(BeamSymbolAttributeRel::GetBeamSymbol(each));
            if (!stem || stem == deleted || !stem->IsCrossStaff()) continue;
            SplitTupletsOfStemChords(sheet, stem);
            // A null result means that the stem was not split; it then stays an ordinary stem and
            // can get its flag below.
            if (Stem* orphan = SplitStemByStaff(port, sheet, document, stem, nullptr))
                splitStems.push_back(orphan);
        }
    for (BeamMarker* each : markers) {
        BeamSymbol* owner = BeamSymbolAttributeRel::GetBeamSymbol(each);
        // This must come before AddStemFlag, which returns without adding a flag while the stem
        // still has a beam marker.
        if (owner) BeamSymbolAttributeRel::Unlink(owner, each);
        auto* stem = dynamic_cast<Stem*>(owner);
        bool orphan = false;
        for (Stem* s : splitStems)
            orphan = orphan || s == stem;
        // A split stem gets no flag here: its notes have moved to the new stems, which were
        // flagged during the split.
        if (stem && owner != deleted && !orphan) AddStemFlag(port, document, stem);
        BeamBeamMarkerRel::Unlink(each);
        delete each;
    }
    // The split stems hold nothing any more.
    for (Stem* stem : splitStems)
        delete stem;
    // A beam across staves is also a symbol of its measure, which it leaves first.
    if (auto* cross = dynamic_cast<CrossBeam*>(beam))
        if (MeasureMeasureSymbolRel::GetMeasure(cross)) MeasureMeasureSymbolRel::Unlink(cross);
    delete beam;
}

} // namespace

bool ValueNeedsFlag(uint8_t valueCode) {
    return valueCode >= kShortestUnflagged && valueCode != NoteValue::kDoubleWhole;
}

void AddStemFlag(GraphicPort* port, Document* document, Stem* stem) {
    // The value of the chord, which its chord symbol keeps.
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    // A stem outside any chord symbol falls back on the value of its owner.
    const uint8_t value = chordSymbol ? chordSymbol->GetValue() : stem->GetOwnerValue();
    if (!ValueNeedsFlag(value)) return;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
        if (dynamic_cast<Flag*>(attribute) || dynamic_cast<BeamMarker*>(attribute)) return;
    stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
    // The first note alone decides between the grace glyph and the normal one.
    const bool grace = dynamic_cast<Grace*>(stem->FirstNote()) != nullptr;
    const std::string name = Flag::GlyphName(value, stem->IsUp(), grace);
    if (name.empty()) return;
    BeamSymbolAttributeRel::Link(stem, new Flag(AcquireFontSymbol(port, document, name.c_str())));
}

void DissolveBeam(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* deletedStem,
                  BeamMarker* marker, bool noSplit) {
    Dissolve(port, sheet, document, marker, deletedStem, !noSplit);
}

void DissolveRestBeam(GraphicPort* port, WindowSheet* sheet, Document* document, BeamMarker* marker) {
    Dissolve(port, sheet, document, marker, nullptr, false);
}

// Without a sheet nothing is painted out, and no stem is split. The marker must still be linked to
// its beam, because the beam is found through it.
void DissolveBeamOfDestroyedRest(GraphicPort* port, Document* document, BeamMarker* marker) {
    Dissolve(port, nullptr, document, marker, nullptr, false);
}
