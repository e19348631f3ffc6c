/*
 * Steps through a voice's symbols and answers each with its beaming object, reaching a chord's
 * stem through its first note.
 */
#include "model/structure/iterators/VoiceBeamSymbolIterator.h"

#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/relations/StemNoteRel.h"
#include "platform/AssertFailed.h"

BeamSymbol* VoiceBeamSymbolIterator::Next() {
    VoiceSymbol* symbol = _symbols.Next();
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest;
    auto* chord = dynamic_cast<Chords*>(symbol);
    // The null at the end of the voice fails both casts and leaves here, as would a symbol of any
    // other kind.
    if (!chord) return nullptr;
    ChordNoteIterator notes(chord);
    GenericNote* gn = notes.Next();
    Check(gn != nullptr, "gn", "VoiceBeamSymbolIterator", 38);
    Stem* stem = StemNoteRel::GetStem(gn);
    Check(stem != nullptr, "stem", "VoiceBeamSymbolIterator", 40);
    return stem;
}
