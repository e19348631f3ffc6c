#pragma once

#include <cstdint>

class Claf;
class ClafSignature;
class DocStaff;
class GraphicPort;
class Measure;
class MeasureStaff;
class Note;

// The pitch of a note from where its head sits, the clef and key signature in
// force and its own alteration; and the accidental that the key signature
// implies at its place. Pitches are MIDI note numbers, middle C 60.
//
// Alteration codes: 0 none or natural, 1 sharp, 2 flat, 3 double sharp, 4
// double flat; 5 to 10 (the quarter-tone and triple kinds, the raised and
// lowered naturals) leave the pitch as the staff position gives it.

// Semitones above C of a degree (0 C .. 6 B) in the major key with the
// signature (-7 seven flats .. +7 seven sharps; a key beyond counts as the
// nearest end). Shared by note editing, playback and key-signature insertion.
int8_t KeyDegreeSemitones(int32_t degree, int32_t key);
// The pitch offset from middle C of a diatonic index (0 middle C, 1 the D
// above, -1 the B below) under the key signature.
int32_t KeyDegreePitch(int32_t index, int32_t key);
// The diatonic index of a staff step (bottom line 1) under a clef kind.
int32_t ClefPitchOffset(int32_t step, uint8_t clefKind);
// The clef kind in force at a note of the measure staff: the last clef change
// of its measure before the note, else the last clef of the document staff's
// earlier measure staves (its own start clef first); treble without any.
uint8_t FindClefInForce(GraphicPort* port, MeasureStaff* measureStaff, Note* note);
// The same at a horizontal position x of the measure staff (a stem's
// position): clef changes of the measure at or after x do not count.
uint8_t FindClefInForceAt(MeasureStaff* measureStaff, int32_t x);

// The clef a measure staff ends in, which the next one reads: its clef change
// of the greatest place (of two at one place, the later in the staff), else
// its line-start clef; null without either. The staff's order of symbols does
// not count: a line-start clef comes before every change. With `drawnOnly`,
// only clefs that draw a glyph count.
Claf* ClefAtEndOf(MeasureStaff* measureStaff, bool drawnOnly = false);

// The key signature of the measure on the document staff: the first one among
// its measure staff's symbols, or null ("m && ds").
ClafSignature* FindKeySignature(Measure* measure, DocStaff* docStaff);
// The key in force: the measure's own signature, else that of the nearest
// earlier measure of the same system; 0 when the system has none up to there.
int8_t KeyInForce(Measure* measure, DocStaff* docStaff);

// While one lives, no clef, key signature, measure or staff of the score
// changes (an import writing its notes): the clef in force on a measure staff
// without in-measure clef changes, and the key in force of a measure on a
// document staff, are each worked out once. Builds with debug checks work
// them out again at every remembered answer and fail when the two differ.
class ClefsAndKeysHeld {
public:
    ClefsAndKeysHeld();
    ~ClefsAndKeysHeld();
    ClefsAndKeysHeld(const ClefsAndKeysHeld&) = delete;
    ClefsAndKeysHeld& operator=(const ClefsAndKeysHeld&) = delete;
};

// 0 when the key in force leaves the note's degree natural, 1 when it
// sharpens it, 2 when it flattens it.
uint8_t ImpliedAccidental(GraphicPort* port, Note* note);
// The pitch of the natural degree at the note's place.
int32_t NaturalPitch(GraphicPort* port, Note* note);
// The pitch of the degree at the note's place as the key in force alters it.
int32_t KeyPitch(GraphicPort* port, Note* note);
// The natural pitch moved by the note's own alteration.
int32_t SoundingPitch(GraphicPort* port, Note* note);
// The same, from the note's natural pitch already found.
int32_t SoundingPitchOfNatural(Note* note, int32_t natural);
