/*
 * Answers for a chord in its voice, mostly by asking the chord symbol it is linked to: bounds, x,
 * value code and stem placement come from there. Without a chord symbol these give empty or zero
 * results, except GetStemPlacement, which requires a stem. Dots come from the attached attributes
 * through an installed reader function, and GetDuration combines value, dots and tuplets.
 */
#include "model/notes/Chords.h"
#include "platform/HookSlots.h"

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/NoteValue.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kChordsPointers[] = {4, 8, 12, 20, 24, 28};
constexpr FieldSwap kChordsSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(20), Word32(24), Word32(28)};
constexpr int kChordsNotADot = -1;

// Null until SetDotCountReader is called; until then every chord counts as undotted. The
// registration below lets HookSlots ask later whether the reader is installed, since the lambda
// reads the pointer when called.
Chords::DotCountReader gDotCountReader = nullptr;
[[maybe_unused]] const bool kSlotInChords =
    HookSlots::Register("Chords dot-count reader", [] { return gDotCountReader != nullptr; });

} // namespace

PERSISTENT_CLASS(Chords, "Chord", ChordCreator, kChordsPointers, kChordsSwaps);

Chords::~Chords() {
    ReleaseLinks(_notes);
    ReleaseLinks(_chordSymbol);
}

void Chords::SetDotCountReader(DotCountReader reader) {
    gDotCountReader = reader;
}

Chords::DotCountReader Chords::GetDotCountReader() {
    return gDotCountReader;
}

Chords* Chords::Clone() {
    return new Chords();
}

ChordSymbol* Chords::GetChordSymbol() {
    return ChordSymbolChordRel::GetChordSymbol(this);
}

Rect Chords::GetBounds(GraphicPort* port) {
    ChordSymbol* chordSymbol = GetChordSymbol();
    Rect bounds{0, 0, 0, 0};
    if (chordSymbol) chordSymbol->GetBounds(bounds, port);
    return bounds;
}

Rect Chords::GetInkBounds(GraphicPort* port) {
    ChordSymbol* chordSymbol = GetChordSymbol();
    return chordSymbol ? chordSymbol->GetInkBounds(port) : Rect{0, 0, 0, 0};
}

int32_t Chords::GetX(GraphicPort* port, const MeasureCrd& coordinate) {
    ChordSymbol* chordSymbol = GetChordSymbol();
    return chordSymbol ? chordSymbol->GetX(port, coordinate) : 0;
}

uint8_t Chords::GetValueCode() {
    ChordSymbol* chordSymbol = GetChordSymbol();
    return chordSymbol ? chordSymbol->GetValue() : 0;
}

double Chords::GetDuration() {
    // All three inputs are virtual calls, so a subclass that overrides one of them changes its
    // duration too.
    return NoteValue::Duration(GetValueCode(), GetDotCount(), GetTupletFactor());
}

int Chords::GetDotCount() {
    if (!gDotCountReader) return 0;
    for (VoiceSymbolAttribute* attribute : LinkedChildrenOf<VoiceSymbolAttributeRel>(this)) {
        const int count = gDotCountReader(attribute);
        // The first attribute that is a dot ends the search: answers of -1, 2 and 1 give 2.
        if (count != kChordsNotADot) return count;
    }
    return 0;
}

double Chords::GetTupletFactor() {
    return TupletFactorOf(this);
}

Stem::Placement Chords::GetStemPlacement(GraphicPort* port) {
    ChordSymbol* chordSymbol = GetChordSymbol();
    Stem* stem = chordSymbol ? chordSymbol->FirstStem() : nullptr;
    // Covers both a missing chord symbol and one without stems, before the pointer is used below.
    Check(stem != nullptr, "s", "Chord.cp", __LINE__);
    return Stem::Placement{stem->GetLineX(port), stem->GetLength()};
}
