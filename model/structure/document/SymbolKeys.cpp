/*
 * Forwards each sort key to a function pointer in one shared table, so this code needs no
 * definition of the symbol classes. Install fills the table, and every key function passes its
 * entry through Need before calling it. Install must therefore come before the first key that is
 * asked for.
 */
#include "model/structure/document/SymbolKeys.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"

namespace {
SymbolKeys gKeys;
// The test reads the table when it is called, not when it is registered, so it sees a later
// installation; one null entry makes it false.
[[maybe_unused]] const bool kSlotInSymbolKeys = HookSlots::Register("SymbolKeys", [] {
    return gKeys.voiceSymbolX && gKeys.measureSymbolX && gKeys.staffSymbolOffset && gKeys.beamX &&
           gKeys.stemPosition && gKeys.stemOriginX && gKeys.stemDirection && gKeys.restX && gKeys.noteStaff &&
           gKeys.noteStep && gKeys.setNoteStemUp;
});

// The installed operation, or a consistency failure naming it.
template <class F> F Need(F operation, const char* name) {
    // The name passed here is what tells a maintainer which entry was null.
    Check(operation != nullptr, name, "SymbolKeys", __LINE__);
    return operation;
}
} // namespace

void SymbolKeys::Install(const SymbolKeys& keys) {
    // The whole table is replaced, not merged: an entry left null in the argument drops the one
    // installed before. To change a single entry, start from a copy of Installed().
    gKeys = keys;
}
const SymbolKeys& SymbolKeys::Installed() {
    return gKeys;
}

int32_t SymbolKeys::VoiceSymbolX(VoiceSymbol* symbol, GraphicPort* port, const VoiceCrd& coordinate) {
    return Need(gKeys.voiceSymbolX, "VoiceSymbol::GetX")(symbol, port, coordinate);
}
int32_t SymbolKeys::MeasureSymbolX(MeasureSymbol* symbol, GraphicPort* port, const MeasureCrd& coordinate) {
    return Need(gKeys.measureSymbolX, "MeasureSymbol::GetX")(symbol, port, coordinate);
}
int32_t SymbolKeys::StaffSymbolX(StaffMeasureSymbol* symbol) {
    // Kinds without an offset leave the pair as it is: they sort as x 0.
    int32_t offset[2] = {0, 0};
    Need(gKeys.staffSymbolOffset, "StaffMeasureSymbol::GetOffset")(symbol, offset);
    return offset[0];
}
int32_t SymbolKeys::BeamX(BeamSymbol* symbol, GraphicPort* port) {
    return Need(gKeys.beamX, "BeamSymbol::GetBeamX")(symbol, port);
}
int32_t SymbolKeys::StemPosition(Stem* stem) {
    return Need(gKeys.stemPosition, "Stem::GetPlacement")(stem);
}
int32_t SymbolKeys::StemOriginX(Stem* stem, GraphicPort* port) {
    return Need(gKeys.stemOriginX, "Stem::ComputeOrigin")(stem, port);
}
uint8_t SymbolKeys::StemDirection(Stem* stem) {
    return Need(gKeys.stemDirection, "Stem::GetDirection")(stem);
}
int32_t SymbolKeys::RestX(Pause* rest) {
    return Need(gKeys.restX, "Pause::GetOffset")(rest);
}
Staff* SymbolKeys::NoteStaff(GenericNote* note) {
    return Need(gKeys.noteStaff, "GenericNote::GetStaff")(note);
}
int16_t SymbolKeys::NoteStep(GenericNote* note) {
    return Need(gKeys.noteStep, "GenericNote::GetStep")(note);
}
void SymbolKeys::SetNoteStemUp(GenericNote* note, uint8_t up) {
    Need(gKeys.setNoteStemUp, "GenericNote::SetStemUp")(note, up);
}
