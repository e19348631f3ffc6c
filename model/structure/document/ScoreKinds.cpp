#include "model/structure/document/ScoreKinds.h"

#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"

// Every kind named below is the first base of its class, so each conversion
// keeps the address; static_cast maps null to null.

MeasureSymbol* AsMeasureSymbol(ChordSymbol* chordSymbol) {
    return static_cast<MeasureSymbol*>(chordSymbol);
}
VoiceSymbol* AsVoiceSymbol(Chords* chord) {
    return static_cast<VoiceSymbol*>(chord);
}
VoiceSymbol* AsVoiceSymbol(Pause* pause) {
    return static_cast<VoiceSymbol*>(pause);
}
VoiceSymbolAttribute* AsVoiceSymbolAttribute(MarkIrreg* markIrreg) {
    return static_cast<VoiceSymbolAttribute*>(markIrreg);
}
NoteAttribute* AsNoteAttribute(MarkValue* markValue) {
    return static_cast<NoteAttribute*>(markValue);
}
Claf* AsClaf(StaticClaf* staticClaf) {
    return static_cast<Claf*>(staticClaf);
}
Claf* AsClaf(MovingClaf* movingClaf) {
    return static_cast<Claf*>(movingClaf);
}
MovingClaf* AsMovingClaf(Claf* claf) {
    return static_cast<MovingClaf*>(claf);
}
