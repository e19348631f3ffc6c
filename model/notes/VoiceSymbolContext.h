#pragma once

#include <cstdint>

class Chords;
class GraphicPort;
class Measure;
class Page;
class Staff;
class Stem;
class System;
class Voice;
class VoiceSymbol;
class VoiceSymbolAttribute;

// The context of a voice symbol that draws itself (a rest) and of the
// attributes hung on voice symbols (dots, tremolos): the voice with its
// measure, system, page and staff, the measure's left x, width and header
// width, the staff's top and bottom lines and line space, and for a chord the
// stem of its first note. A rest and everything attached to it (dots, beam
// ends, lyrics, tuplet ends) must meet at one x, so the header width is the
// one chords and beams use, at scale 100. Filled just before drawing, bounds
// or hit tests; plain state of the drawing thread.
struct VoiceSymbolContext {
    Voice* voice = nullptr;
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    Staff* staff = nullptr;
    Stem* stem = nullptr;
    int32_t measureLeft = 0;
    int32_t measureWidth = 0;
    int32_t headerWidth = 0;
    int32_t staffTop = 0;
    int32_t staffBottom = 0;
    int32_t lineSpace = 0;

    // The context of voice symbols (rests).
    static VoiceSymbolContext& Current();
    // The context of voice-symbol attributes.
    static VoiceSymbolContext& Attribute();
    void Reset() { *this = VoiceSymbolContext(); }

    // The page x of a stored x (thousandths of the usable width).
    int32_t PageX(int32_t storedX) const;
    // The port origin that puts the system's content on its page.
    int32_t OriginH() const;
    int32_t OriginV() const;
    // Whether the staff's spacing and the measure's usable width allow
    // placing anything: a damaged file may hold a line space below 2 or a
    // header as wide as the measure.
    bool IsDrawable() const;

    // Fills the context from the symbol's voice. False, with the context
    // reset, when a link of the path to the staff or the page is missing or
    // the geometry is not drawable: such a symbol draws nothing.
    bool Fill(GraphicPort* port, VoiceSymbol* symbol);
};

// Fills VoiceSymbolContext::Current from a voice symbol.
bool SetVoiceSymbolContext(VoiceSymbol* symbol, GraphicPort* port);
// Fills VoiceSymbolContext::Attribute from an attribute's voice symbol; for a
// chord also the stem of its first note (false when the chord has no note or
// that note no stem).
bool SetVoiceSymbolAttributeContext(VoiceSymbolAttribute* attribute, GraphicPort* port);

// Sets the voice-symbol context from the symbol and draws it in system
// coordinates: a rest draws itself; a chord is drawn by its chord symbol and
// draws nothing here.
void DrawVoiceSymbolWithContext(VoiceSymbol* symbol, GraphicPort* port, bool printing);
