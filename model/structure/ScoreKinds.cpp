#include "model/structure/ScoreKinds.h"

// The score classes are only declared here. Every kind named below lies at the
// start of its object (its record begins with the kind's part), so converting
// a pointer between them is a reinterpretation of the same address.

namespace {
template <class To, class From> To* SameAddress(From* object) {
    return reinterpret_cast<To*>(object);
}
} // namespace

MeasureSymbol* AsMeasureSymbol(ChordSymbol* chordSymbol) {
    return SameAddress<MeasureSymbol>(chordSymbol);
}
VoiceSymbol* AsVoiceSymbol(Chords* chord) {
    return SameAddress<VoiceSymbol>(chord);
}
VoiceSymbol* AsVoiceSymbol(Pause* pause) {
    return SameAddress<VoiceSymbol>(pause);
}
VoiceSymbolAttribute* AsVoiceSymbolAttribute(MarkIrreg* markIrreg) {
    return SameAddress<VoiceSymbolAttribute>(markIrreg);
}
NoteAttribute* AsNoteAttribute(MarkValue* markValue) {
    return SameAddress<NoteAttribute>(markValue);
}
Claf* AsClaf(StaticClaf* staticClaf) {
    return SameAddress<Claf>(staticClaf);
}
Claf* AsClaf(MovingClaf* movingClaf) {
    return SameAddress<Claf>(movingClaf);
}
MovingClaf* AsMovingClaf(Claf* claf) {
    return SameAddress<MovingClaf>(claf);
}
