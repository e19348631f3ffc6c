/*
 * Turns a click with a tremolo tool into a change of one chord. The tool's descriptor is first
 * reduced to a glyph name, then the click point is narrowed from system to measure and staff, to a
 * stem of the given voice, and to the single chord on that stem. Each stage fills the coordinate
 * the next one reads, and a stage that finds nothing ends the click before the score is touched.
 * The last stage swaps or removes the chord's tremolo and keeps model, font symbols and window
 * sheet in step. A click entry, installed once, leads here.
 */
#include "tools/insert/TremoloInsertion.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/SymbolAtPoint.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"

#include <cstring>
#include <typeinfo>

namespace {

struct TremoloName {
    const char* descriptor;
    const char* glyph;
};
// One to four strokes, tested in this order.
constexpr TremoloName kTremoloInsertionNames[] = {
    {"_TremoloUno_", "TremoloUno"},
    {"_TremoloDue_", "TremoloDue"},
    {"_TremoloTre_", "TremoloTre"},
    {"_TremoloQuattro_", "TremoloQuattro"},
};

} // namespace

// The descriptor is searched for each marker as a substring, so text around it does not matter:
// "x_TremoloDue_y" misses the first marker, matches the second and gives "TremoloDue". A null
// descriptor gives the empty name, which callers take as nothing to do.
std::string TremoloGlyphName(const char* descriptor) {
    if (descriptor)
        for (const TremoloName& name : kTremoloInsertionNames)
            if (std::strstr(descriptor, name.descriptor)) return name.glyph;
    return std::string();
}

bool GetSoleChord(const ChordSymbolCrd& chordSymbol, ChordCrd& chord) {
    ChordSymbol* symbol = chordSymbol.GetChordSymbol();
    if (!symbol) return false;
    auto chords = Children<ChordSymbolChordRel>(symbol);
    Chords* first = chords.Next();
    // Set even when the result is false: null for a symbol without chords, the first chord for a
    // shared one. Only a null symbol leaves the coordinate as it was.
    chord.SetChords(first);
    return first && !chords.Next();
}

Tremolo* FindTremolo(const ChordCrd& chord) {
    if (!chord.chord) return nullptr;
    // The exact type is compared, so a class derived from Tremolo would not match.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord.chord)))
        if (typeid(*attribute) == typeid(Tremolo)) return static_cast<Tremolo*>(attribute);
    return nullptr;
}

void ApplyTremolo(GraphicPort* port, WindowSheet* sheet, ChordCrd& chord, const std::string& glyphName) {
    Document* document = chord.document;
    if (!chord.chord || !document || glyphName.empty()) return;
    if (Tremolo* found = FindTremolo(chord)) {
        // The sheet must let go of the tremolo while it still exists, since it is deleted below.
        if (sheet) sheet->Remove(found, false, true);
        FontSymbol* glyph = found->GetGlyph();
        // The name is copied: releasing the glyph may free it.
        const std::string foundName = glyph ? std::string(glyph->GetName()) : std::string();
        VoiceSymbolAttributeRel::Unlink(found);
        if (glyph) ReleaseFontSymbol(document, glyph);
        delete found;
        // With TremoloDue on the chord, a TremoloDue click ends here, while a TremoloTre click
        // goes on to put the new one.
        if (foundName == glyphName) return;
    }
    FontSymbol* glyph = AcquireFontSymbol(port, document, glyphName.c_str());
    // By now a different old tremolo is already gone, so a failure here leaves the chord without
    // one.
    if (!glyph) return;
    auto* tremolo = new Tremolo(glyph);
    VoiceSymbolAttributeRel::Link(AsVoiceSymbol(chord.chord), tremolo);
    if (sheet) sheet->Insert(chord.GetPage(), tremolo, false);
}

void InsertTremolo(const SystemCrd& crd, WindowSheet* sheet, int16_t voice, GraphicPort* port, int32_t x,
                   int32_t y, const char* descriptor) {
    const std::string glyphName = TremoloGlyphName(descriptor);
    if (glyphName.empty() || !crd.GetSystem()) return;
    Document* document = crd.document;
    Page* page = crd.GetPage();
    System* system = crd.GetSystem();
    MeasureStaffCrd measureStaff(document, nullptr, page, system, nullptr, nullptr, nullptr);
    StemCrd stem(document, page, system, nullptr, nullptr, nullptr);
    ChordCrd chord(document, page, system, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!FindMeasureStaffAt(measureStaff, x, y)) return;
    stem.SetMeasure(measureStaff.GetMeasure());
    if (!FindStemAtPoint(port, stem, x, y, voice)) return;
    chord.SetMeasure(stem.GetMeasure());
    chord.SetChordSymbol(stem.GetChordSymbol());
    if (!GetSoleChord(stem, chord)) return;
    ApplyTremolo(port, sheet, chord, glyphName);
}

void InstallTremoloEntry() {
    // A slot already filled keeps its handler, so repeated calls are harmless.
    if (ClickEntries::Get(ClickEntries::Tremolo)) return;
    ClickEntries::Install(ClickEntries::Tremolo, [](const ClickArguments& a) {
        InsertTremolo(*a.crd, a.sheet, a.voice, a.port, a.x, a.y, a.descr);
    });
}
