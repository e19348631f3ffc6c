#pragma once

#include <cstdint>

class BeamSymbol;
class GenericNote;
class GraphicPort;
class MeasureCrd;
class MeasureSymbol;
class Pause;
class Staff;
class StaffMeasureSymbol;
class Stem;
class VoiceCrd;
class VoiceSymbol;

// The keys by which the ordered relations sort their children, read from the
// symbol classes that compute them: horizontal positions of voice, measure
// and staff-measure symbols, the beam x and stored positions of stems and
// rests, and the staff, step and stem side of notes. The note and symbol
// classes install their operations here at start-up; asking a key before its
// operation is installed is a consistency failure naming the operation, so no
// ordering is ever made up.
struct SymbolKeys {
    // VoiceSymbol::GetX: a rest its stored x, a chord its chord symbol's x.
    int32_t (*voiceSymbolX)(VoiceSymbol* symbol, GraphicPort* port, const VoiceCrd& coordinate) = nullptr;
    // MeasureSymbol::GetX: the symbol's horizontal position.
    int32_t (*measureSymbolX)(MeasureSymbol* symbol, GraphicPort* port,
                              const MeasureCrd& coordinate) = nullptr;
    // StaffMeasureSymbol::GetOffset: writes (x, y), or nothing for kinds without an offset.
    void (*staffSymbolOffset)(StaffMeasureSymbol* symbol, int32_t offset[2]) = nullptr;
    // BeamSymbol::GetBeamX: where the beams attach to a stem, a rest's stored x.
    int32_t (*beamX)(BeamSymbol* symbol, GraphicPort* port) = nullptr;
    // Stem::GetPlacement, first value: the stored position in thousandths of the usable width.
    int32_t (*stemPosition)(Stem* stem) = nullptr;
    // Stem::ComputeOrigin, x: the stored position plus the head width on an up stem.
    int32_t (*stemOriginX)(Stem* stem, GraphicPort* port) = nullptr;
    // Stem::GetDirection: 0 down and 1 up (automatic), 2 down and 3 up (forced).
    uint8_t (*stemDirection)(Stem* stem) = nullptr;
    // Pause::GetOffset, first value: the rest's x offset.
    int32_t (*restX)(Pause* rest) = nullptr;
    // The staff on which the note is drawn (chord, voice, measure staff, staff).
    Staff* (*noteStaff)(GenericNote* note) = nullptr;
    // The note's staff step: half line spaces, step 1 the bottom line.
    int16_t (*noteStep)(GenericNote* note) = nullptr;
    // Sets the note's stem-up flag (announcing the note to the undo first).
    void (*setNoteStemUp)(GenericNote* note, uint8_t up) = nullptr;

    // Installs the table (null members remove their operation).
    static void Install(const SymbolKeys& keys);
    static const SymbolKeys& Installed();

    static int32_t VoiceSymbolX(VoiceSymbol* symbol, GraphicPort* port, const VoiceCrd& coordinate);
    static int32_t MeasureSymbolX(MeasureSymbol* symbol, GraphicPort* port, const MeasureCrd& coordinate);
    // The x of the offset; 0 for a kind that writes no offset.
    static int32_t StaffSymbolX(StaffMeasureSymbol* symbol);
    static int32_t BeamX(BeamSymbol* symbol, GraphicPort* port);
    static int32_t StemPosition(Stem* stem);
    static int32_t StemOriginX(Stem* stem, GraphicPort* port);
    static uint8_t StemDirection(Stem* stem);
    static int32_t RestX(Pause* rest);
    static Staff* NoteStaff(GenericNote* note);
    static int16_t NoteStep(GenericNote* note);
    static void SetNoteStemUp(GenericNote* note, uint8_t up);
};
