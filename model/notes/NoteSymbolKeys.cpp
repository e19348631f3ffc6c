/*
 * Connects the SymbolKeys table to the note and symbol classes by filling it with small functions
 * that forward to their methods. The table is copied, changed and installed again as a whole, so
 * nothing takes effect before the last call.
 */
#include "model/notes/NoteSymbolKeys.h"

#include "model/notes/MeasureSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/document/SymbolKeys.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

namespace {
// Every note of a score is a Note or a Grace.
Note* AsNote(GenericNote* note) {
    // The cast is checked because the keys receive a GenericNote, while the staff, step and side
    // methods are called on Note.
    auto* full = KindCast<Note>(note);
    Check(full != nullptr, "note", "NoteSymbolKeys", __LINE__);
    return full;
}
} // namespace

void InstallNoteSymbolKeys() {
    // Starting from the installed table keeps the entries that are not assigned below; a fresh
    // table would lose them.
    SymbolKeys keys = SymbolKeys::Installed();
    keys.voiceSymbolX = [](VoiceSymbol* symbol, GraphicPort* port, const VoiceCrd& coordinate) {
        return symbol->GetX(port, coordinate);
    };
    keys.measureSymbolX = [](MeasureSymbol* symbol, GraphicPort* port, const MeasureCrd& coordinate) {
        return symbol->GetX(port, coordinate);
    };
    keys.staffSymbolOffset = [](StaffMeasureSymbol* symbol, int32_t offset[2]) {
        // The array carries values both ways: the point starts with the caller's pair, goes
        // through GetOffset and is copied back.
        Point point{offset[0], offset[1]};
        symbol->GetOffset(point);
        offset[0] = point.h;
        offset[1] = point.v;
    };
    keys.beamX = [](BeamSymbol* symbol, GraphicPort* port) { return symbol->GetBeamX(port); };
    keys.restX = [](Pause* rest) { return rest->GetOffset().h; };
    keys.stemPosition = [](Stem* stem) { return stem->GetPlacement().x; };
    keys.stemOriginX = [](Stem* stem, GraphicPort* port) { return stem->ComputeOrigin(port).h; };
    keys.stemDirection = [](Stem* stem) { return stem->GetDirection(); };
    keys.noteStaff = [](GenericNote* note) { return AsNote(note)->GetStaff(); };
    keys.noteStep = [](GenericNote* note) { return AsNote(note)->GetStep(); };
    // Linking a note to a stem puts its head left of an up stem and right of a down one.
    keys.setNoteStemUp = [](GenericNote* note, uint8_t up) {
        AsNote(note)->SetSide(up ? Note::kLeftOfStem : Note::kRightOfStem);
    };
    SymbolKeys::Install(keys);
}
