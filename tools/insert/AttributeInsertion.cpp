/*
 * Toggles attributes that carry a glyph on notes. The table in Kinds gives each kind its
 * descriptors, glyph names, maker, run-time type and click entry, so that one set of functions
 * serves them all. A click enters through ClickOperation and InsertNoteAttribute, which finds the
 * note; ApplyNoteAttribute then works out glyph, code and existing attribute, and
 * ToggleInAttributeInsertion removes the old one and links the new. Ornamenti takes its own
 * branch, since its glyph name is put together from letters. InstallNoteAttributeEntries connects
 * all this to the click entries.
 */
#include "tools/insert/AttributeInsertion.h"

#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ArticulationCommand.h"
#include "edit/notes/MarkRoom.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ArcoGiu.h"
#include "model/notes/ArcoSu.h"
#include "model/notes/Armonico.h"
#include "model/notes/Articolazione.h"
#include "model/notes/BartokInf.h"
#include "model/notes/BartokSup.h"
#include "model/notes/Circonflesso.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Grace.h"
#include "model/notes/Gruppetto.h"
#include "model/notes/Mordente.h"
#include "model/notes/Note.h"
#include "model/notes/Ornamenti.h"
#include "model/notes/Pizzicato.h"
#include "model/notes/Respiro.h"
#include "model/notes/Stem.h"
#include "model/notes/SuonoAperto.h"
#include "model/notes/SuonoChiuso.h"
#include "model/notes/Tilde.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "platform/AssertFailed.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"

#include <array>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Put before the table's glyph name for a grace note: "accento" becomes "graceaccento".
constexpr const char* kAttributeInsertionGracePrefix = "grace";
// A harmonic stands one line space above the place of the other kinds.
constexpr int32_t kHarmonicYOffset = -1000;
// Marks symbols of kinds without codes. It must not reach CodeOf, where the cast to uint8_t would
// make it 255; ApplyNoteAttribute therefore asks for a code only when the row has a CodeFailure.
constexpr int kNoCode = -1;

// Where the internal errors of the kinds with kind codes are reported.
struct CodeFailure {
    const char* file;
    int codeLine;  // an unknown descriptor asked for its kind code
    int glyphLine; // an unknown descriptor asked for its glyph name
};

// One descriptor of a kind, with the glyph it selects and the code stored in the attribute.
struct SymbolInAttributeInsertion {
    const char* descriptor;
    const char* glyph; // before the grace prefix
    int code;          // the kind code, kNoCode for the kinds without one
};

using Maker = GlyphNoteAttribute* (*)(int32_t x, int32_t y, uint8_t code, FontSymbol* glyph);

// All that the shared functions need to know about one kind. The type reference can be kept
// because type_info objects live until the program ends.
struct KindRowInAttributeInsertion {
    std::vector<SymbolInAttributeInsertion> symbols;
    Maker make;
    const std::type_info& type;
    ClickEntries::Entry entry;
    const CodeFailure* failure; // null for the kinds without kind codes
};

// For classes whose constructor takes no code. The code parameter is accepted and dropped, so that
// this and MakeCoded both fit the Maker pointer type.
template <class T>
GlyphNoteAttribute* MakeInAttributeInsertion(int32_t x, int32_t y, uint8_t, FontSymbol* glyph) {
    return new T(x, y, glyph);
}
template <class T> GlyphNoteAttribute* MakeCoded(int32_t x, int32_t y, uint8_t code, FontSymbol* glyph) {
    return new T(x, y, code, glyph);
}

// The two numbers go to different callers: an unknown articulation reports 131 from CodeOf and 199
// from NoteAttributeGlyphName.
constexpr CodeFailure kArticolazioneFailure{"ArticolazioneInsertion", 131, 199};
constexpr CodeFailure kCoronaFailure{"CoronaInsertion", 145, 219};
constexpr CodeFailure kDiteggiaturaFailure{"DiteggiaturaInsertion", 153, 238};

using K = NoteAttributeKind;
using EInAttributeInsertion = ClickEntries;

// Rows are found by the numeric value of the kind, so their order must be that of
// NoteAttributeKind. A wrong number of rows does not compile, but two swapped rows would, and each
// kind would then make the other's attribute. The table is built at the first call.
const std::array<KindRowInAttributeInsertion, size_t(K::Count)>& Kinds() {
    static const std::array<KindRowInAttributeInsertion, size_t(K::Count)> kinds{{
        {{{"_Accento_", "accento", 0},
          {"_DoppioAccento_", "doppioaccento", 1},
          {"_Portato_", "portato", 2},
          {"_Staccato_", "staccato", 3},
          {"_ScampanatoSu_", "scampanatosu", 4},
          {"_ScampanatoGiu_", "scampanatogiu", 5},
          {"_ScampanatoPiccoloSu_", "scampanatopiccolosu", 6},
          {"_ScampanatoPiccoloGiu_", "scampanatopiccologiu", 7},
          {"_AccentoPortato_", "accentoportato", 8},
          {"_PortatoAccentato_", "portatoaccentato", 9},
          {"_AccentoStaccato_", "accentostaccato", 10},
          {"_StaccatoAccentato_", "staccatoaccentato", 11},
          {"_PortatoStaccato_", "portatostaccato", 12},
          {"_StaccatoPortato_", "staccatoportato", 13}},
         &MakeCoded<Articolazione>,
         typeid(Articolazione),
         EInAttributeInsertion::Articolazione,
         &kArticolazioneFailure},
        {{{"_MordenteSup_", "MordenteSup", kNoCode},
          {"_MordenteInf_", "MordenteInf", kNoCode},
          {"_MordenteDoppioSup_", "MordenteDoppioSup", kNoCode},
          {"_MordenteDoppioInf_", "MordenteDoppioInf", kNoCode}},
         &MakeInAttributeInsertion<Mordente>,
         typeid(Mordente),
         EInAttributeInsertion::Mordente,
         nullptr},
        {{{"_GruppettoSup_", "gruppettoSup", kNoCode}, {"_GruppettoInf_", "gruppettoInf", kNoCode}},
         &MakeInAttributeInsertion<Gruppetto>,
         typeid(Gruppetto),
         EInAttributeInsertion::Gruppetto,
         nullptr},
        // The ornament accidentals build their names by letters (OrnamentiGlyphName).
        {{},
         &MakeInAttributeInsertion<Ornamenti>,
         typeid(Ornamenti),
         EInAttributeInsertion::Ornamenti,
         nullptr},
        {{{"_Zero_", "zero", 0},
          {"_Uno_", "uno", 1},
          {"_Due_", "due", 2},
          {"_Tre_", "tre", 3},
          {"_Quattro_", "quattro", 4},
          {"_Cinque_", "cinque", 5},
          {"_Sei_", "sei", 6},
          {"_Sette_", "sette", 7},
          {"_Otto_", "otto", 8},
          {"_Nove_", "nove", 9}},
         &MakeCoded<Diteggiatura>,
         typeid(Diteggiatura),
         EInAttributeInsertion::Diteggiatura,
         &kDiteggiaturaFailure},
        {{{"_Tilde_", "tilde", kNoCode}},
         &MakeInAttributeInsertion<Tilde>,
         typeid(Tilde),
         EInAttributeInsertion::Tilde,
         nullptr},
        {{{"_ArcoGiu_", "arcoGiu", kNoCode}},
         &MakeInAttributeInsertion<ArcoGiu>,
         typeid(ArcoGiu),
         EInAttributeInsertion::ArcoGiu,
         nullptr},
        {{{"_ArcoSu_", "arcoSu", kNoCode}},
         &MakeInAttributeInsertion<ArcoSu>,
         typeid(ArcoSu),
         EInAttributeInsertion::ArcoSu,
         nullptr},
        {{{"_SuonoAperto_", "suonoAperto", kNoCode}},
         &MakeInAttributeInsertion<SuonoAperto>,
         typeid(SuonoAperto),
         EInAttributeInsertion::SuonoAperto,
         nullptr},
        {{{"_SuonoChiuso_", "suonoChiuso", kNoCode}},
         &MakeInAttributeInsertion<SuonoChiuso>,
         typeid(SuonoChiuso),
         EInAttributeInsertion::SuonoChiuso,
         nullptr},
        {{{"_Pizzicato_", "pizzicato", kNoCode}},
         &MakeInAttributeInsertion<Pizzicato>,
         typeid(Pizzicato),
         EInAttributeInsertion::Pizzicato,
         nullptr},
        {{{"_Armonico_", "armonico", kNoCode}},
         &MakeInAttributeInsertion<Armonico>,
         typeid(Armonico),
         EInAttributeInsertion::Armonico,
         nullptr},
        {{{"_Circonflesso_", "circonflesso", kNoCode}},
         &MakeInAttributeInsertion<Circonflesso>,
         typeid(Circonflesso),
         EInAttributeInsertion::Circonflesso,
         nullptr},
        {{{"_Respiro_", "respiro", kNoCode}},
         &MakeInAttributeInsertion<Respiro>,
         typeid(Respiro),
         EInAttributeInsertion::Respiro,
         nullptr},
        {{{"_LungaSuperiore_", "lungasup", 0},
          {"_LungaInferiore_", "lungainf", 1},
          {"_BreveSuperiore_", "brevesup", 4},
          {"_BreveInferiore_", "breveinf", 5},
          {"_MediaSuperiore_", "mediasup", 2},
          {"_MediaInferiore_", "mediainf", 3}},
         &MakeCoded<Corona>,
         typeid(Corona),
         EInAttributeInsertion::Corona,
         &kCoronaFailure},
        {{{"_BartokSup_", "bartokSup", kNoCode}},
         &MakeInAttributeInsertion<BartokSup>,
         typeid(BartokSup),
         EInAttributeInsertion::BartokSup,
         nullptr},
        {{{"_BartokInf_", "bartokInf", kNoCode}},
         &MakeInAttributeInsertion<BartokInf>,
         typeid(BartokInf),
         EInAttributeInsertion::BartokInf,
         nullptr},
    }};
    return kinds;
}

// There is no range check: kind must lie below K::Count.
const KindRowInAttributeInsertion& RowOfInAttributeInsertion(K kind) {
    return Kinds()[size_t(kind)];
}

// The symbol whose descriptor the descriptor contains (no descriptor of a
// kind contains another of the same kind); null for none.
const SymbolInAttributeInsertion* SymbolOfInAttributeInsertion(K kind, const char* descriptor) {
    if (!descriptor) return nullptr;
    // The search accepts extra text around the descriptor. The underscores at both ends keep the
    // names apart: "_AccentoPortato_" does not contain "_Accento_", because the letter P follows
    // where the closing underscore would have to be.
    for (const SymbolInAttributeInsertion& symbol : RowOfInAttributeInsertion(kind).symbols)
        if (std::strstr(descriptor, symbol.descriptor)) return &symbol;
    return nullptr;
}

// Compares the whole descriptor, where SymbolOfInAttributeInsertion is content with a part of it.
// Call it only for kinds whose row has a CodeFailure, since the error report reads it without a
// test.
uint8_t CodeOf(K kind, const char* descriptor) {
    const KindRowInAttributeInsertion& row = RowOfInAttributeInsertion(kind);
    if (descriptor)
        for (const SymbolInAttributeInsertion& symbol : row.symbols)
            if (std::strcmp(descriptor, symbol.descriptor) == 0) return uint8_t(symbol.code);
    // Reached for a null or unknown descriptor. No value is returned after it, so the function
    // relies on AssertFailed not coming back.
    AssertFailed("0", row.failure->file, row.failure->codeLine);
}

bool IsGraceInAttributeInsertion(GenericNote* note) {
    return dynamic_cast<Grace*>(note) != nullptr;
}

Document* DocumentOfInAttributeInsertion(GenericNoteCrd& crd) {
    // A coordinate filled by the hit test can carry the document itself. One made from a bare
    // note, as in ArticulateNote, does not, and the document is then sought through the note's
    // stem; without a stem the answer is null.
    if (crd.document) return crd.document;
    Stem* stem = crd.GetGenericNote() ? StemNoteRel::GetStem(crd.GetGenericNote()) : nullptr;
    return stem ? stem->FindDocument() : nullptr;
}

// Takes the attribute off its note: out of the sheet (its cells marked for
// repainting), unlinked, its glyph given back, deleted. Answers the name its
// glyph had, copied before the glyph can go.
std::string RemoveAttribute(WindowSheet* sheet, Document* document, NoteAttribute* attribute) {
    // Comes first, while the attribute is still linked and has its glyph, so the sheet lets go of
    // it before anything about it changes.
    if (sheet) sheet->Remove(attribute, false, true);
    FontSymbol* glyph = attribute->GetGlyph();
    std::string name = glyph ? std::string(glyph->GetName()) : std::string();
    // Must come before the delete, or the note's relation would keep a pointer to a freed
    // attribute.
    GenericNoteAttributeRel::Unlink(attribute);
    if (glyph) {
        // The pointer is cleared before the glyph is released, so the attribute does not refer to
        // a glyph that may be gone by the time it is deleted.
        attribute->SetGlyph(nullptr);
        if (document) ReleaseFontSymbol(document, glyph);
    }
    delete attribute;
    return name;
}

// Steps 4 to 10 of every toggle: the found attribute goes; the new one comes
// unless the found one showed the same glyph.
void ToggleInAttributeInsertion(K kind, GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd,
                                NoteAttribute* found, const std::string& glyphName, int32_t x, int32_t y,
                                uint8_t code) {
    GenericNote* note = crd.GetGenericNote();
    Document* document = DocumentOfInAttributeInsertion(crd);
    // The condition does work: a found attribute is removed whichever way the comparison goes. A
    // second click on "_Accento_" finds the glyph name "accento" again and stops here, which turns
    // it off. "_MordenteInf_" on a note with "MordenteSup" removes that one and goes on to add the
    // new one.
    if (found && RemoveAttribute(sheet, document, found) == glyphName) return;
    // The glyph is acquired from the document, so without one nothing can be added.
    if (!document) return;
    FontSymbol* glyph = AcquireFontSymbol(port, document, glyphName.c_str());
    if (!glyph) return;
    GlyphNoteAttribute* attribute = RowOfInAttributeInsertion(kind).make(x, y, code, glyph);
    // The attribute is linked to its note before the sheet receives it, so that it already belongs
    // to a note when it is filed.
    GenericNoteAttributeRel::Link(note, attribute);
    // The page is taken from the current draw context and not from crd, so that context must stand
    // on the note's page when this runs.
    if (sheet) sheet->Insert(PageDrawContext::Current().page, attribute, false);
}

// Fits the note articulation hook, which hands over a bare note, to ApplyArticolazione, which
// wants a coordinate. Only the note is filled in.
void ArticulateNote(GraphicPort* port, WindowSheet* sheet, Note* note, const char* descriptor) {
    GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    crd.SetGenericNote(note);
    ApplyArticolazione(port, sheet, crd, descriptor);
}

// The click operation of each kind, in the order of the kinds.
template <K kind> void ClickOperation(const ClickArguments& a) {
    // The kind is a template argument because a click entry is a plain function pointer and cannot
    // carry a value of its own.
    InsertNoteAttribute(kind, *a.crd, a.sheet, a.voice, a.port, a.x, a.y, a.descr);
}
template <size_t... I>
constexpr std::array<ClickEntries::Operation, sizeof...(I)> Operations(std::index_sequence<I...>) {
    return {&ClickOperation<K(I)>...};
}
constexpr auto kClickOperations = Operations(std::make_index_sequence<size_t(K::Count)>());

} // namespace

NoteAttribute* FindNoteAttribute(NoteAttributeKind kind, GenericNote* note) {
    if (!note) return nullptr;
    const std::type_info& type = RowOfInAttributeInsertion(kind).type;
    // The type must match exactly; an object of a class derived from it would not be found. With
    // several of the kind on the note, the first in the relation's order is answered.
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (typeid(*attribute) == type) return attribute;
    return nullptr;
}

// A note can carry several articulations of different codes, so the class alone does not identify
// one. If the note has an accento (0) and staccato (3) is asked for, the answer is null, and the
// toggle adds the staccato beside the accento.
Articolazione* FindArticolazione(GenericNote* note, uint8_t code) {
    if (!note) return nullptr;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (typeid(*attribute) == typeid(Articolazione)) {
            auto* articulation = static_cast<Articolazione*>(attribute);
            if (articulation->GetKind() == code) return articulation;
        }
    return nullptr;
}

std::string NoteAttributeGlyphName(NoteAttributeKind kind, const char* descriptor, bool grace) {
    const SymbolInAttributeInsertion* symbol = SymbolOfInAttributeInsertion(kind, descriptor);
    // Kinds with codes report an internal error here, the others answer an empty name. Ornamenti
    // has no symbols in its row, so it always gets the empty name and needs OrnamentiGlyphName.
    if (!symbol) {
        if (const CodeFailure* failure = RowOfInAttributeInsertion(kind).failure)
            AssertFailed("0", failure->file, failure->glyphLine);
        return std::string();
    }
    return std::string(grace ? kAttributeInsertionGracePrefix : "") + symbol->glyph;
}

// The letters follow the order of the tests, not of the descriptor: "_Diesis_(" gives "#Od(", and
// "_Bemolle_" on a grace note gives "#GOb". The descriptor must not be null, since strstr reads
// it.
std::string OrnamentiGlyphName(const char* descriptor, bool grace) {
    std::string name = "#";
    if (grace) name += "G";
    name += "O";
    if (std::strstr(descriptor, "_Diesis_")) name += "d";
    if (std::strstr(descriptor, "_Bequadro_")) name += "A";
    if (std::strstr(descriptor, "_Bemolle_")) name += "b";
    if (std::strstr(descriptor, "(")) name += "(";
    return name;
}

// The descriptor must match exactly: "_Staccato_" gives 3.
uint8_t ArticolazioneKind(const char* descriptor) {
    return CodeOf(K::Articolazione, descriptor);
}

// These codes do not follow the order of the table rows: "_BreveSuperiore_" is listed third but
// gives 4, and "_MediaSuperiore_", listed fifth, gives 2.
uint8_t CoronaKind(const char* descriptor) {
    return CodeOf(K::Corona, descriptor);
}

// The code is the digit itself: "_Sette_" gives 7.
uint8_t DiteggiaturaKind(const char* descriptor) {
    return CodeOf(K::Diteggiatura, descriptor);
}

void ApplyNoteAttribute(NoteAttributeKind kind, GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd,
                        const char* descriptor) {
    // Handled first because the table path would find no glyph name for this kind and do nothing.
    if (kind == K::Ornamenti) {
        ApplyOrnamenti(port, sheet, crd, 0, 0, descriptor);
        return;
    }
    GenericNote* note = crd.GetGenericNote();
    if (!note) return;
    // The presence of a CodeFailure doubles as the sign that the kind has codes; for the others
    // CodeOf would have no error place to report.
    const bool coded = RowOfInAttributeInsertion(kind).failure != nullptr;
    const uint8_t code = coded ? CodeOf(kind, descriptor) : 0;
    const std::string glyphName = NoteAttributeGlyphName(kind, descriptor, IsGraceInAttributeInsertion(note));
    if (glyphName.empty()) return; // a descriptor of another kind: nothing to toggle
    // Only articulations are looked up by code and so can stand side by side. The other kinds hold
    // one per note: "_Due_" on a note with the fingering "uno" finds that one, removes it and puts
    // "due" in its place.
    NoteAttribute* found =
        kind == K::Articolazione ? FindArticolazione(note, code) : FindNoteAttribute(kind, note);
    // The offset is negative because y grows downward.
    const int32_t y = kind == K::Armonico ? kHarmonicYOffset : 0;
    ToggleInAttributeInsertion(kind, port, sheet, crd, found, glyphName, 0, y, code);
}

void ApplyOrnamenti(GraphicPort* port, WindowSheet* sheet, GenericNoteCrd& crd, int32_t x, int32_t y,
                    const char* descriptor) {
    constexpr int kDescriptorLine = 206;
    // Tested before the note is looked at, so a null descriptor is reported even when there is no
    // note. The strstr calls in OrnamentiGlyphName depend on this.
    if (!descriptor) AssertFailed("descriptor", "OrnamentiInsertion", kDescriptorLine);
    GenericNote* note = crd.GetGenericNote();
    if (!note) return;
    const std::string glyphName = OrnamentiGlyphName(descriptor, IsGraceInAttributeInsertion(note));
    // With nothing appended the name is "#O", or "#GO" for a grace note, and both end in O.
    if (glyphName.back() == 'O') return; // the descriptor names no accidental
    ToggleInAttributeInsertion(K::Ornamenti, port, sheet, crd, FindNoteAttribute(K::Ornamenti, note),
                               glyphName, x, y, 0);
}

// The unnamed parameter is the voice from the click, which plays no part here: the point alone
// decides which note is meant.
void InsertNoteAttribute(NoteAttributeKind kind, const SystemCrd& crd, WindowSheet* sheet, int16_t,
                         GraphicPort* port, int32_t x, int32_t y, const char* descriptor) {
    Page* page = crd.GetPage();
    System* system = crd.GetSystem();
    if (!page || !system) return;
    // Starts out empty and is filled by FindNoteAt; a generic note in it afterwards is the sign
    // that the point hit one.
    GenericNoteCrd note(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    // The click is relative to the system, the hit test wants page coordinates, so the page's left
    // margin and the system's top are added.
    FindNoteAt(sheet, x + DrawContextGeometry::PageLeftMargin(page), y + system->GetTop(), note);
    if (!note.GetGenericNote()) return;
    ApplyNoteAttribute(kind, port, sheet, note, descriptor);
    // The marks by the note and the new attribute stand clear of each other.
    if (Measure* measure = note.GetMeasure()) MarkRoom::ClearMarksOf(port, std::vector<Measure*>{measure});
}

void InstallNoteAttributeEntries() {
    // The same index picks the entry from Kinds and the function from kClickOperations. Entries
    // that already have an operation are left alone, so an earlier installation wins and a second
    // call changes nothing.
    for (size_t index = 0; index < size_t(K::Count); ++index)
        if (!ClickEntries::Get(Kinds()[index].entry))
            ClickEntries::Install(Kinds()[index].entry, kClickOperations[index]);
    // Follows the same rule as the entries: a hook already in place is kept.
    if (!HasNoteArticulationHook()) SetNoteArticulationHook(&ArticulateNote);
}
