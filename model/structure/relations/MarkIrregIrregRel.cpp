/*
 * Keeps the marks of a tuplet, either where the caller puts them or ordered from left to right.
 * For the ordered case a mark has no position of its own: its key is read from the rest or chord
 * that carries it, each time a place is sought.
 */
#include "model/structure/relations/MarkIrregIrregRel.h"

#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/OrderedPlace.h"
#include "model/structure/document/SymbolKeys.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "platform/AssertFailed.h"

void MarkIrregIrregRel::Link(Irregular* tuplet, MarkIrreg* mark) {
    AggregationRel::Link(tuplet, mark);
}
void MarkIrregIrregRel::InsertAfter(Irregular* tuplet, MarkIrreg* mark, MarkIrreg* after) {
    AggregationRel::InsertAfter(tuplet, mark, after);
}
void MarkIrregIrregRel::Unlink(MarkIrreg* mark) {
    AggregationRel::Unlink(mark);
}
Irregular* MarkIrregIrregRel::GetIrregular(MarkIrreg* mark) {
    return Parent(mark);
}

namespace {
// The horizontal position of the voice symbol that carries the mark.
int32_t MarkX(MarkIrreg* mark, GraphicPort* port) {
    // The mark must already hang on its voice symbol before InsertOrdered is called, as its key
    // comes from there.
    VoiceSymbol* carrier = VoiceSymbolAttributeRel::GetVoiceSymbol(mark);
    Check(carrier != nullptr, "vs", "MarkIrregIrregRel", __LINE__);
    if (auto* rest = dynamic_cast<Pause*>(carrier)) return SymbolKeys::RestX(rest);
    auto* chord = dynamic_cast<Chords*>(carrier);
    // A carrier that is neither rest nor chord gets key 0.
    if (!chord) return 0;
    GenericNote* first = TypedCursor<RelationWalk<ChordNoteRel>>(chord).Next();
    Check(first != nullptr, "n", "MarkIrregIrregRel", __LINE__);
    Stem* stem = StemNoteRel::GetStem(first);
    Check(stem != nullptr, "s", "MarkIrregIrregRel", __LINE__);
    return SymbolKeys::StemOriginX(stem, port);
}
} // namespace

bool MarkIrregIrregRel::InsertOrdered(Irregular* tuplet, MarkIrreg* mark) {
    // One port serves all keys, so the stem positions compared are measured alike.
    GraphicPort* port = CurrentWindowPort::Get();
    auto keyOf = [port](MarkIrreg* m) { return MarkX(m, port); };
    // With marks at 10, 20 and 30, a new mark at 20 goes between 20 and 30.
    LinkAt(tuplet, mark, FindOrderedPlace<MarkIrregIrregRel>(tuplet, keyOf(mark), keyOf));
    return true;
}
