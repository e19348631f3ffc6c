#pragma once

#include <cstdint>
#include <string>

class Articolazione;
class GenericNote;
class GenericNoteCrd;
class GraphicPort;
class NoteAttribute;
class SystemCrd;
class WindowSheet;

// The symbols that sit on one note and that the palettes toggle: a click
// with a symbol puts it on the note under the point, replacing the note's
// attribute of the same kind (for articulations, of the same kind code), and
// a click with the very symbol the note already shows takes it off. Each
// kind is one class of the notation model; the scheme is the same for all,
// so the kinds share one table and one toggle. Every operation runs inside
// the caller's edit step; with a sheet, the cells of a removed attribute are
// marked for repainting and a new one is filed at once.
enum class NoteAttributeKind : uint8_t {
    Articolazione,
    Mordente,
    Gruppetto,
    Ornamenti,
    Diteggiatura,
    Tilde,
    ArcoGiu,
    ArcoSu,
    SuonoAperto,
    SuonoChiuso,
    Pizzicato,
    Armonico,
    Circonflesso,
    Respiro,
    Corona,
    BartokSup,
    BartokInf,
    Count
};

// The click entry of a kind: the note under the system-relative point (x
// from the page's left margin, y from the system's top) gets the toggle; a
// point on no note changes nothing. The voice is not used: the sheet's hit
// test already passes over the voices that the tool bar hides.
void InsertNoteAttribute(NoteAttributeKind kind, const SystemCrd& crd, WindowSheet* sheet, int16_t voice,
                         GraphicPort* port, int32_t x, int32_t y, const char* descriptor);
// The toggle of a kind on the coordinate's note (every kind but Ornamenti,
// which ApplyOrnamenti serves). A descriptor that names none of a kind's
// symbols changes nothing, except for the kinds with kind codes, for which
// it is an internal error.
void ApplyNoteAttribute(NoteAttributeKind kind, GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd,
                        const char* descriptor);
// The ornament accidental's toggle, the new one at the offsets x, y.
void ApplyOrnamenti(GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd, int32_t x, int32_t y,
                    const char* descriptor);
inline void ApplyArticolazione(GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd,
                               const char* descriptor) {
    ApplyNoteAttribute(NoteAttributeKind::Articolazione, port, sheet, crd, descriptor);
}

// The note's first attribute whose class is exactly the kind's, null for none.
NoteAttribute* FindNoteAttribute(NoteAttributeKind kind, GenericNote* note);
// The note's first articulation of the kind code, null for none.
Articolazione* FindArticolazione(GenericNote* note, uint8_t code);

// The glyph name of a descriptor: "grace" before the kind's name on a grace
// note; empty when the descriptor names none of the kind's symbols.
std::string NoteAttributeGlyphName(NoteAttributeKind kind, const char* descriptor, bool grace);
// "#", "G" on a grace note, "O", then "d", "A" and "b" for the sharp, natural
// and flat the descriptor names, and "(" when it asks for brackets.
std::string OrnamentiGlyphName(const char* descriptor, bool grace);
// The kind codes of the descriptors (equality with the kind's descriptors).
uint8_t ArticolazioneKind(const char* descriptor);
uint8_t CoronaKind(const char* descriptor);
uint8_t DiteggiaturaKind(const char* descriptor);

// Fills the click slots of every kind and gives the articulation command its
// operation on a note; slots already filled are left as they are.
void InstallNoteAttributeEntries();
