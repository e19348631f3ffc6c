#include "edit/notes/NoteGlyphNames.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/BeamSymbol.h"
#include "model/notes/Flag.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kNoteGlyphNamesFile = "NoteInsertion";
constexpr const char* kGraceWord = "_Grace_";
constexpr const char* kNoteGlyphNamesGracePrefix = "Grace";

struct ValueWord {
    const char* descriptor;
    uint8_t code;
};

// Tested in this order: "_DoppioIntero_" holds "Intero_" but not "_Intero_",
// and no descriptor holds another, so the first match is the only one.
constexpr ValueWord kValueWords[] = {
    {"_DoppioIntero_", NoteValue::kDoubleWhole},
    {"_Intero_", NoteValue::kWhole},
    {"_Meta_", NoteValue::kHalf},
    {"_Quarto_", NoteValue::kQuarter},
    {"_Ottavo_", 8},
    {"_Sedicesimo_", 16},
    {"_Trentaduesimo_", 32},
    {"_Sessantaquattresimo_", 64},
    {"_Centoventottesimo_", 128},
};

// True when the text at `at` begins with `word`.
bool StartsWithInNoteGlyphNames(const char* at, const char* word) {
    while (*word && *at == *word) {
        ++at;
        ++word;
    }
    return *word == 0;
}

// Every word begins with "_", so one pass over the descriptor's "_" finds
// them all; of the words found, the one first in the table answers, as a
// search for each word in the table's order would.
uint8_t ValueOfInNoteGlyphNames(const char* descriptor, int line) {
    Check(descriptor != nullptr, "descriptor", kNoteGlyphNamesFile, line);
    constexpr std::size_t kNone = std::size(kValueWords);
    std::size_t found = kNone;
    for (const char* at = std::strchr(descriptor, '_'); at && found > 0; at = std::strchr(at + 1, '_'))
        for (std::size_t i = 0; i < found; ++i)
            if (StartsWithInNoteGlyphNames(at, kValueWords[i].descriptor)) {
                found = i;
                break;
            }
    if (found != kNone) return kValueWords[found].code;
    AssertFailed("0", kNoteGlyphNamesFile, line);
    return 0;
}

std::string GracePrefix(const char* descriptor) {
    for (const char* at = std::strchr(descriptor, '_'); at; at = std::strchr(at + 1, '_'))
        if (StartsWithInNoteGlyphNames(at, kGraceWord)) return kNoteGlyphNamesGracePrefix;
    return "";
}

constexpr int kHeadLine = 649;
constexpr int kFlagLine = 680;
constexpr int kValueLine = 771;

// Heads more than a step apart, or on different staves, stand apart.
bool Apart(GenericNote* note, GenericNote* before) {
    auto* a = static_cast<Note*>(note);
    auto* b = static_cast<Note*>(before);
    if (a->GetStaff() != b->GetStaff()) return true;
    return std::abs(a->GetStep() - b->GetStep()) > 1;
}

} // namespace

std::string HeadNameFromDescriptor(const char* descriptor) {
    const uint8_t code = ValueOfInNoteGlyphNames(descriptor, kHeadLine);
    return GracePrefix(descriptor) + NoteValue::HeadWord(code);
}

std::string FlagNameFromDescriptor(const char* descriptor) {
    const uint8_t code = ValueOfInNoteGlyphNames(descriptor, kFlagLine);
    const char* word = NoteValue::FlagWord(code);
    if (!word) return std::string();
    return GracePrefix(descriptor) + word;
}

uint8_t ValueCodeFromDescriptor(const char* descriptor) {
    return ValueOfInNoteGlyphNames(descriptor, kValueLine);
}

const char* DescriptorFromValueCode(uint8_t code) {
    for (const ValueWord& word : kValueWords)
        if (word.code == code) return word.descriptor;
    return nullptr;
}

FontSymbol* GetDirectedGlyph(Document* document, GraphicPort* port, const std::string& name,
                             uint8_t direction) {
    if (name.empty()) return nullptr;
    const bool up = direction == Stem::kUp || direction == Stem::kUpHidden;
    const std::string directed = name + (up ? "up" : "down");
    return AcquireFontSymbol(port, document, directed.c_str());
}

FontSymbol* AcquireDocumentFontSymbol(Document* document, GraphicPort* port, const char* name) {
    return AcquireFontSymbol(port, document, name);
}

void AttachFlag(GraphicPort* port, Document* document, Stem* stem, const std::string& flagName) {
    FontSymbol* glyph = GetDirectedGlyph(document, port, flagName, stem->GetDirection());
    if (!glyph) return;
    BeamSymbolAttributeRel::Link(stem, new Flag(glyph));
}

void ArrangeChordNoteHeads(Stem* stem) {
    // One list kept for every call: the import arranges the heads of every
    // stem it makes, and nothing here arranges another stem's.
    static std::vector<GenericNote*> notes;
    notes.clear();
    for (GenericNote* note : LinkedChildrenOf<StemNoteRel>(stem))
        notes.push_back(note);
    const bool up = stem->IsUp();
    // Up: from the lowest (the list's last) toward the highest, starting left.
    if (up) std::reverse(notes.begin(), notes.end());
    const uint8_t first = up ? Note::kLeftOfStem : Note::kRightOfStem;
    GenericNote* before = nullptr;
    for (GenericNote* note : notes) {
        auto* head = static_cast<Note*>(note);
        if (!before || Apart(note, before)) {
            head->SetSide(first);
        } else {
            const uint8_t other = static_cast<Note*>(before)->GetSide() == Note::kLeftOfStem
                                      ? Note::kRightOfStem
                                      : Note::kLeftOfStem;
            head->SetSide(other);
        }
        before = note;
    }
}

void RelinkNoteAtItsStep(Document* document, Measure* measure, Staff* staff, Stem* stem, Chords* chord,
                         GenericNote* note) {
    StemNoteRel::Unlink(note);
    StemNoteRel::Link(document, measure, staff, stem, note);
    ChordNoteRel::Unlink(note);
    ChordNoteRel::Link(document, measure, staff, chord, note);
}
