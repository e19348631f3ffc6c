/*
 * Files parts of the context page again after an edit, by giving a remove-then-insert callback to
 * the same PageWalker that draws whole pages. Most functions start that walk at one level, from a
 * measure staff down to a single symbol. RedrawChangedChord and RedrawMeasureStaff combine such
 * walks and add the objects they do not reach, such as the partner marks of a tie. The callback
 * takes sheet and page from the shared drawing context, so that context must name the window being
 * edited.
 */
#include "display/PageRefiling.h"

#include "display/PageDrawContext.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <algorithm>
#include <vector>

namespace {

// Each call begins with a removal, so that an object met twice in one redraw, as the mark of a tie
// can be, is not filed twice.
void RefileInPageRefiling(DrawPatch* object) {
    PageDrawContext& context = PageDrawContext::Current();
    // Without a window's sheet (a score built off screen) there is nothing to re-file.
    if (!context.sheet) return;
    context.sheet->Remove(object, false, true);
    context.sheet->Insert(context.page, object, false);
}

PageWalker Refiler() {
    return PageWalker(RefileInPageRefiling);
}

// Looks at the first stem only; null when there is no stem or when that stem carries no beam
// marker.
BeamMarker* FirstBeamMarker(ChordSymbol* chordSymbol) {
    ChordSymbolStemIterator stems(chordSymbol);
    Stem* stem = stems.Next();
    if (!stem) return nullptr;
    for (BeamSymbolAttribute* attribute : BeamSymbolAttributeIterator(stem))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return marker;
    return nullptr;
}

} // namespace

void RedrawStaffMeasureSymbols(MeasureStaff* measureStaff) {
    Refiler().StaffMeasureSymbols(measureStaff);
}

void RedrawVoiceSymbolAttributes(VoiceSymbol* symbol) {
    Refiler().VoiceSymbolAttributes(symbol);
}

void RedrawRestBeamMarkers(Pause* rest) {
    Refiler().RestBeamMarkers(rest);
}

void RedrawVoiceSymbols(Voice* voice) {
    Refiler().VoiceSymbols(voice);
}

void RedrawMeasureStaffVoices(MeasureStaff* measureStaff) {
    Refiler().Voices(measureStaff);
}

void RedrawChordNoteAttributes(ChordSymbol* chordSymbol) {
    Refiler().ChordNoteAttributes(chordSymbol);
}

void RedrawChordBeamMarkers(ChordSymbol* chordSymbol) {
    Refiler().ChordBeamMarkers(chordSymbol);
}

// Files only the markers again. The chord symbols under the beam and their handles stay as they
// are; RedrawChangedChord is the one that takes them along.
void RedrawBeamOfChord(ChordSymbol* chordSymbol) {
    BeamMarker* first = FirstBeamMarker(chordSymbol);
    if (!first) return;
    Beam* beam = BeamBeamMarkerRel::GetBeam(first);
    Check(beam != nullptr, "beam", "RedrawBeamOfChord", __LINE__);
    for (BeamMarker* marker : BeamBeamMarkerIterator(beam))
        RefileInPageRefiling(marker);
}

void RedrawChangedChord(WindowSheet* sheet, ChordSymbol* chordSymbol) {
    if (!chordSymbol || !sheet) return;
    // The callback files into the context's sheet, not into the argument, so a context left at
    // another window would put the chord into that window's sheet. Setting it also opens a new
    // pass with empty drawn-spanner sets.
    if (PageDrawContext::Current().sheet != sheet)
        if (WindowZuna* window = WindowZuna::OwnerOf(sheet))
            SetDrawContext(window->GetPort(), window->GetDocument(), window->GetPage(), sheet);
    RefileInPageRefiling(chordSymbol);
    for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
        RedrawVoiceSymbolAttributes(chord);
    RedrawChordNoteAttributes(chordSymbol);
    // A tie is drawn through whichever of its marks the sheet holds, often
    // the partner note's: every mark of it is filed again so that its curve
    // follows the chord.
    for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                auto* own = dynamic_cast<MarkValue*>(attribute);
                // Attributes that are no marks, and marks that belong to no tie, give null here
                // and are skipped.
                TieValue* tie = own ? TieValueMarkValueRel::GetTieValue(own) : nullptr;
                if (!tie) continue;
                for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
                    RefileInPageRefiling(mark);
            }
    // The beams are gathered first and each is kept once: a stem with two markers of one beam, or
    // two stems under the same beam, add one entry, so the beam's members are walked a single time
    // below.
    std::vector<Beam*> beams;
    for (Stem* stem : ChordSymbolStemIterator(chordSymbol)) {
        WindowZuna::PlaceHandlesAtTheirSymbol(sheet, stem);
        for (BeamSymbolAttribute* attribute : BeamSymbolAttributeIterator(stem)) {
            auto* marker = dynamic_cast<BeamMarker*>(attribute);
            Beam* beam = marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
            if (beam && std::find(beams.begin(), beams.end(), beam) == beams.end()) beams.push_back(beam);
        }
    }
    // The stems a beam fitted end on it: their chords and handles follow.
    for (Beam* beam : beams)
        for (BeamMarker* marker : BeamBeamMarkerIterator(beam)) {
            RefileInPageRefiling(marker);
            // A marker can also be held by a rest, which has no stem; then the marker alone is
            // filed again.
            auto* stem = dynamic_cast<Stem*>(marker->GetHolder());
            ChordSymbol* member = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
            // The changed chord symbol was filed at the start and the handles of its stems were
            // placed in the loop above, so only the other members remain.
            if (!member || member == chordSymbol) continue;
            RefileInPageRefiling(member);
            WindowZuna::PlaceHandlesAtTheirSymbol(sheet, stem);
        }
}

// The voice walk hands over attributes and rests but no chord symbols, because those belong to the
// measure. The loop therefore goes from each chord to its chord symbol. A symbol that joins chords
// of two voices is met once for each of them and filed again each time.
void RedrawMeasureStaff(MeasureStaff* measureStaff) {
    RedrawStaffMeasureSymbols(measureStaff);
    RedrawMeasureStaffVoices(measureStaff);
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        for (VoiceSymbol* symbol : VoiceSymbolIterator(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol); // grace chords are chords
            ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
            // Rests end here; the voice walk above has already filed them with their beam markers.
            if (!chordSymbol) continue;
            RedrawChordNoteAttributes(chordSymbol);
            RedrawChordBeamMarkers(chordSymbol);
            RefileInPageRefiling(chordSymbol);
        }
    }
}
