#pragma once

#include <cstdint>
#include <string>

class Chords;
class Document;
class FontSymbol;
class GenericNote;
class GraphicPort;
class Measure;
class Staff;
class Stem;

// The vocabulary of note building: the palette's note descriptors ("_Quarto_",
// "_Ottavo_Grace_" ...) turned into value codes and head and flag glyph names,
// flag and stem glyphs turned to a direction, the flag of a new stem and the
// sides of a chord's heads. Shared by note insertion, beaming, cross-staff
// chords and the MIDI input.

// The head glyph name of the descriptor ("Quarto", "GraceMeta" ...). A
// descriptor naming no value fails with "0"; a null one with "descriptor".
std::string HeadNameFromDescriptor(const char* descriptor);
// The flag glyph name without its direction ("8\xA1", "Grace16\xA1"); empty
// for a quarter and every longer value. The same failures.
std::string FlagNameFromDescriptor(const char* descriptor);
// The value code: 11 double whole, 1, 2, 4, 8 .. 128. The same failures.
uint8_t ValueCodeFromDescriptor(const char* descriptor);
// The plain descriptor of a value code ("_Quarto_" for 4); null for a code
// that names no value.
const char* DescriptorFromValueCode(uint8_t code);

// The document's glyph of the name with "up" (direction 1 or 3) or "down"
// appended, acquired in the document; null for an empty name or a name the
// document's font does not have.
FontSymbol* GetDirectedGlyph(Document* document, GraphicPort* port, const std::string& name,
                             uint8_t direction);
// AcquireFontSymbol with the document first, for the MIDI input and import.
FontSymbol* AcquireDocumentFontSymbol(Document* document, GraphicPort* port, const char* name);
// Gives the stem a flag of the name turned to the stem's direction; nothing for
// an empty name or a glyph the font lacks. Runs inside an edit step.
void AttachFlag(GraphicPort* port, Document* document, Stem* stem, const std::string& flagName);

// Puts the heads of the stem's notes on their sides: with the stem up, from the
// lowest note upward, the first on the left and each next one on the left
// unless it lies a second or a unison above the one before on the same staff,
// when it takes the other side; with the stem down the same from the highest
// note downward, starting on the right.
void ArrangeChordNoteHeads(Stem* stem);

// Links a note whose step changed again into its stem and its chord, which
// keep their notes from the highest step down: the stem's end and the sides of
// its heads are read from that order.
void RelinkNoteAtItsStep(Document* document, Measure* measure, Staff* staff, Stem* stem, Chords* chord,
                         GenericNote* note);
