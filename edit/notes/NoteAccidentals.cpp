#include "edit/notes/NoteAccidentals.h"
#include "platform/DebugChecks.h"
#include "platform/HookSlots.h"
#include "store/HeldMemos.h"

#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/notes/ChordTies.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kNoteAccidentalsFile = "AccInsertion";
constexpr const char* kAlterationFile = "ZunaNote";
constexpr int16_t kNoteAccidentalsWholeMeasureScope = 1;
// Glyphs measured at their full size, percent.
constexpr int32_t kFullGlyphSize = 100;
// The air between two columns of signs: this fraction of the line space.
constexpr int32_t kColumnAirFraction = 5;
constexpr int32_t kNoteAccidentalsThousandths = 1000;
constexpr const char* kBracket = "(";

SplitTiedNoteEventsHook gSplitTiedNoteEvents = nullptr;
[[maybe_unused]] const bool kSlotInNoteAccidentals =
    HookSlots::Register("split tied note events", [] { return gSplitTiedNoteEvents != nullptr; });

struct DescriptorKind {
    const char* descriptor;
    uint8_t kind;
};
// Tested in this order; no descriptor holds another.
constexpr DescriptorKind kDescriptors[] = {
    {"_Diesis_", AccidentalKinds::kSharp},
    {"_DDiesis_", AccidentalKinds::kDoubleSharp},
    {"_Bequadro_", AccidentalKinds::kNatural},
    {"_Bemolle_", AccidentalKinds::kFlat},
    {"_DBemolle_", AccidentalKinds::kDoubleFlat},
    {"_Monesis_", AccidentalKinds::kMonesis},
    {"_MonoBemolle_", AccidentalKinds::kMonoBemolle},
    {"_Triesis_", AccidentalKinds::kTriesis},
    {"_TriBemolle_", AccidentalKinds::kTriBemolle},
    {"_BequadroSu_", AccidentalKinds::kNaturalUp},
    {"_BequadroGiu_", AccidentalKinds::kNaturalDown},
};

struct LongName {
    const char* name;
    uint8_t kind;
};
// Each longer name before the names it holds.
constexpr LongName kLongNames[] = {
    {"DDiesis", AccidentalKinds::kDoubleSharp},
    {"DBemolle", AccidentalKinds::kDoubleFlat},
    {"MonoBemolle", AccidentalKinds::kMonoBemolle},
    {"TriBemolle", AccidentalKinds::kTriBemolle},
    {"BequadroSu", AccidentalKinds::kNaturalUp},
    {"BequadroGiu", AccidentalKinds::kNaturalDown},
    {"Monesis", AccidentalKinds::kMonesis},
    {"Triesis", AccidentalKinds::kTriesis},
    {"Diesis", AccidentalKinds::kSharp},
    {"Bemolle", AccidentalKinds::kFlat},
    {"Bequadro", AccidentalKinds::kNatural},
};
constexpr const char kLetterOrder[] = "mMtTDBsSAdb";

Document* DocumentOfInNoteAccidentals(Note* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    return stem ? stem->FindDocument() : nullptr;
}

// While a NoteAccidentalsHeld lives: the notes of the voice asked last with
// their neighbours at their steps, the implied kinds worked out, and whether
// each measure staff asked has an in-measure clef.
struct HeldNeighbours {
    Note* previous = nullptr;
    Note* next = nullptr;
};
struct HeldAccidentals {
    int depth = 0;
    Voice* voice = nullptr;
    std::unordered_map<Note*, HeldNeighbours> neighbours;
    std::unordered_map<Note*, uint8_t> implied;
    std::unordered_map<MeasureStaff*, bool> movingClef;
};
HeldAccidentals gHeldAccidentals;

// The voice's notes chord by chord, each with the nearest notes at its step
// before and after it, in one walk.
void HoldVoiceNeighbours(Voice* voice) {
    gHeldAccidentals.voice = voice;
    gHeldAccidentals.neighbours.clear();
    gHeldAccidentals.implied.clear();
    std::unordered_map<int16_t, Note*> lastAtStep;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        auto* each = KindCast<Chords>(symbol);
        if (!each) continue;
        for (GenericNote* generic : LinkedChildrenOf<ChordNoteRel>(each)) {
            auto* other = static_cast<Note*>(generic);
            HeldNeighbours& entry = gHeldAccidentals.neighbours[other];
            Note*& before = lastAtStep[other->GetStep()];
            if (before) {
                entry.previous = before;
                HeldNeighbours& earlier = gHeldAccidentals.neighbours[before];
                if (!earlier.next) earlier.next = other;
            }
            before = other;
        }
    }
}

uint8_t ImpliedInNoteAccidentals(GraphicPort* port, Note* note) {
    if (gHeldAccidentals.depth == 0) return ImpliedAccidental(port, note);
    auto found = gHeldAccidentals.implied.find(note);
    if (found != gHeldAccidentals.implied.end()) {
        CheckHeldAnswer(
            found->second, [&] { return ImpliedAccidental(port, note); },
            "NoteAccidentalsHeld: a held implied sign changed", __LINE__);
        return found->second;
    }
    const uint8_t implied = ImpliedAccidental(port, note);
    gHeldAccidentals.implied.emplace(note, implied);
    return implied;
}

Note* SamePositionNoteAlongTheVoice(Voice* voice, Note* note, int direction);

// The nearest note at the note's step before it (direction -1) or after it
// (direction 1) in its voice, chord by chord; one walk of the voice, no list.
Note* SamePositionNote(Note* note, int direction) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    if (!voice) return nullptr;
    if (gHeldAccidentals.depth == 0) return SamePositionNoteAlongTheVoice(voice, note, direction);
    if (voice != gHeldAccidentals.voice) HoldVoiceNeighbours(voice);
    auto found = gHeldAccidentals.neighbours.find(note);
    Note* held = found == gHeldAccidentals.neighbours.end() ? nullptr
                 : direction < 0                            ? found->second.previous
                                                            : found->second.next;
    CheckHeldAnswer(
        held, [&] { return SamePositionNoteAlongTheVoice(voice, note, direction); },
        "NoteAccidentalsHeld: a held neighbour changed", __LINE__);
    return held;
}

Note* SamePositionNoteAlongTheVoice(Voice* voice, Note* note, int direction) {
    Note* before = nullptr;
    bool passed = false;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        auto* each = KindCast<Chords>(symbol);
        if (!each) continue;
        for (GenericNote* generic : LinkedChildrenOf<ChordNoteRel>(each)) {
            auto* other = static_cast<Note*>(generic);
            if (other == note) {
                if (direction < 0) return before;
                passed = true;
            } else if (other->GetStep() == note->GetStep()) {
                if (passed) return other;
                before = other;
            }
        }
    }
    return nullptr;
}

MeasureStaff* MeasureStaffOfInNoteAccidentals(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

bool HasClefChangeInNoteAccidentals(MeasureStaff* measureStaff) {
    bool any = false;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        any = any || dynamic_cast<MovingClaf*>(symbol) != nullptr;
    return any;
}

bool NoClefBetween(GraphicPort* port, Note* a, Note* b) {
    MeasureStaff* measureStaff = MeasureStaffOfInNoteAccidentals(b);
    if (gHeldAccidentals.depth > 0 && measureStaff) {
        auto found = gHeldAccidentals.movingClef.find(measureStaff);
        if (found == gHeldAccidentals.movingClef.end())
            found = gHeldAccidentals.movingClef
                        .emplace(measureStaff, HasClefChangeInNoteAccidentals(measureStaff))
                        .first;
        else
            CheckHeldAnswer(
                found->second, [&] { return HasClefChangeInNoteAccidentals(measureStaff); },
                "NoteAccidentalsHeld: a held clef change changed", __LINE__);
        if (!found->second) return true;
    }
    return NoMovingClefBetween(port, measureStaff, a, b);
}

// Links a sign with the glyph (the kind's when none is given) and files it.
void AddSignInNoteAccidentals(GraphicPort* port, WindowSheet* sheet, Note* note,
                              FontSymbol* glyph = nullptr) {
    Document* document = DocumentOfInNoteAccidentals(note);
    if (!glyph) glyph = AcquireAccidentalGlyph(port, document, note->GetAccidentalCode(), note);
    if (!glyph) return;
    auto* sign = new Accident(0, 0, glyph);
    GenericNoteAttributeRel::Link(note, sign);
    SetChordAccidentalColumns(port, StemNoteRel::GetStem(note), sheet);
    if (sheet) sheet->Insert(PageDrawContext::Current().page, sign, false);
}

void UpdatePitch(GraphicPort* port, Note* note) {
    SoundEventUpkeep::SetNotePitch(note, SoundingPitch(port, note));
}

// Where the sign draws when it stands in its stem's first column, moved by
// `shift` (page units): left of its note's head on a stem line at 0, at the
// note's height on its staff. Signs drawn further left than their column
// (a ledger line across them, a glyph wider than the gap) draw there.
Rect FirstColumnInk(GraphicPort* port, Accident* sign, Note* note, Staff* staff, int32_t shift) {
    Stem* stem = StemNoteRel::GetStem(note);
    const int32_t lineSpace = staff->GetLineSpace();
    if (!stem || !sign->GetGlyph() || lineSpace <= 0) return Rect{0, 0, 0, 0};
    const int32_t height = staff->GetBottom() - (note->GetStep() - 1) * lineSpace / 2;
    Rect ink = sign->GetBoundsAt(port, kFullGlyphSize, lineSpace, shift, height, stem);
    const int32_t offset = sign->GetOffset().h * lineSpace / kNoteAccidentalsThousandths;
    ink.left -= offset;
    ink.right -= offset;
    return ink;
}

} // namespace

Accident* FindNoteAccidental(GenericNote* note) {
    for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
        if (auto* sign = KindCast<Accident>(attribute)) return sign;
    return nullptr;
}

NoteAccidentalsHeld::NoteAccidentalsHeld() {
    HeldMemos::Enter();
    ++gHeldAccidentals.depth;
}

NoteAccidentalsHeld::~NoteAccidentalsHeld() {
    HeldMemos::Leave();
    if (--gHeldAccidentals.depth > 0) return;
    gHeldAccidentals.voice = nullptr;
    gHeldAccidentals.neighbours.clear();
    gHeldAccidentals.implied.clear();
    gHeldAccidentals.movingClef.clear();
}

void RemoveNoteAccidentals(WindowSheet* sheet, Note* note) {
    std::vector<Accident*> signs;
    for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
        if (auto* sign = KindCast<Accident>(attribute)) signs.push_back(sign);
    if (signs.empty()) return;
    Document* document = DocumentOfInNoteAccidentals(note);
    for (Accident* sign : signs) {
        if (sheet) sheet->Remove(sign, false, true);
        GenericNoteAttributeRel::Unlink(sign);
        if (FontSymbol* glyph = sign->GetGlyph()) {
            sign->SetGlyph(nullptr);
            if (document) ReleaseFontSymbol(document, glyph);
        }
        delete sign;
    }
}

Note* FindPreviousSamePositionNote(Note* note) {
    return SamePositionNote(note, -1);
}

Note* FindNextSamePositionNote(Note* note) {
    return SamePositionNote(note, 1);
}

bool NoMovingClefBetween(GraphicPort* port, MeasureStaff* measureStaff, Note* a, Note* b) {
    if (!measureStaff) return true;
    Stem* stemA = StemNoteRel::GetStem(a);
    Stem* stemB = StemNoteRel::GetStem(b);
    if (!stemA || !stemB) return true;
    // The stems' places are measured only when the staff has a clef change:
    // measuring them walks the header of every staff of the measure.
    bool measured = false;
    int32_t xa = 0;
    int32_t xb = 0;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) {
            if (!measured) {
                xa = stemA->GetBeamX(port);
                xb = stemB->GetBeamX(port);
                measured = true;
            }
            Point at;
            clef->GetOffset(at);
            if (xa < at.h && at.h < xb) return false;
        }
    return true;
}

uint8_t AccidentalInForce(GraphicPort* port, Note* note) {
    const uint8_t implied = ImpliedAccidental(port, note);
    Note* previous = FindPreviousSamePositionNote(note);
    while (previous) {
        if (previous->FindStaff() == note->FindStaff() && NoClefBetween(port, previous, note))
            return previous->GetAccidentalCode();
        previous = FindPreviousSamePositionNote(previous);
    }
    return implied;
}

namespace {

// A sign and the x offset its column gives it, thousandths of its staff's
// line space.
struct ColumnOffset {
    Accident* sign;
    Staff* staff;
    int32_t x;
};

// The offsets of the signs of the notes of the stems in one set of columns:
// walking from the highest note down, each sign takes the column nearest the
// heads that no sign of a note of its staff within 5 steps holds already. A
// column is as wide as the widest sign and a fifth of a line space, and no
// narrower than `gap`; each column stands a column's width left of the one
// before it, and further where the ink of one of its signs would come within
// that fifth of a sign of the columns before it at the same height.
std::vector<ColumnOffset> ColumnOffsets(GraphicPort* port,
                                        const std::vector<std::pair<Stem*, int32_t>>& stems, int32_t gap) {
    struct Placed {
        Accident* sign;
        Staff* staff;
        int16_t step;
        int32_t column;
        int32_t shift;
        Rect ink; // where the sign draws in its stem's first column, page units
    };
    struct Signed {
        Note* note;
        Accident* sign;
        int32_t shift;
    };
    std::vector<Signed> signs;
    for (const auto& [stem, shift] : stems)
        for (GenericNote* generic : Children<StemNoteRel>(stem)) {
            auto* note = dynamic_cast<Note*>(generic);
            if (Accident* sign = note ? FindNoteAccidental(note) : nullptr)
                signs.push_back(Signed{note, sign, shift});
        }
    // A stem lists its notes from the highest down; the notes of several
    // stems are walked in that order too.
    if (stems.size() > 1)
        std::stable_sort(signs.begin(), signs.end(), [](const Signed& a, const Signed& b) {
            return a.note->GetStep() > b.note->GetStep();
        });
    std::vector<Placed> placed;
    // The widest sign, and a fifth of a line space of air, make a column.
    std::unordered_map<Staff*, int32_t> widest;
    int32_t columns = 0;
    for (const Signed& each : signs) {
        Note* note = each.note;
        Staff* staff = note->FindStaff();
        if (!staff || staff->GetLineSpace() <= 0) continue;
        int32_t column = 0;
        for (bool taken = true; taken;) {
            taken = std::any_of(placed.begin(), placed.end(), [&](const Placed& other) {
                return other.staff == staff && other.column == column &&
                       std::abs(other.step - note->GetStep()) < kAccidentalColumnReach;
            });
            if (taken) ++column;
        }
        columns = std::max(columns, column + 1);
        placed.push_back(Placed{each.sign, staff, note->GetStep(), column, each.shift,
                                FirstColumnInk(port, each.sign, note, staff, each.shift)});
        Rect glyph{0, 0, 0, 0};
        if (each.sign->GetGlyph())
            each.sign->GetGlyph()->GetBounds(glyph, port, staff->GetLineSpace(), kFullGlyphSize);
        const int32_t width = glyph.right - glyph.left + staff->GetLineSpace() / kColumnAirFraction;
        widest[staff] = std::max({widest[staff], width, gap});
    }
    // A sign drawn further left than its column (a ledger line across it, a
    // glyph wider than the gap) takes the room it draws in.
    std::map<std::pair<Staff*, int32_t>, int32_t> columnMove;
    for (int32_t column = 0; column < columns; ++column)
        for (const Placed& each : placed) {
            if (each.column != column) continue;
            int32_t& move =
                columnMove.try_emplace({each.staff, column}, -widest[each.staff] * column).first->second;
            if (each.ink.EmptyRect()) continue;
            const int32_t air = each.staff->GetLineSpace() / kColumnAirFraction;
            for (const Placed& before : placed) {
                if (before.staff != each.staff || before.column >= column || before.ink.EmptyRect()) continue;
                if (before.ink.bottom <= each.ink.top || each.ink.bottom <= before.ink.top) continue;
                const int32_t beforeLeft = before.ink.left + columnMove[{before.staff, before.column}];
                move = std::min(move, beforeLeft - air - each.ink.right);
            }
        }
    std::vector<ColumnOffset> offsets;
    for (const Placed& each : placed)
        offsets.push_back(ColumnOffset{each.sign, each.staff,
                                       (each.shift + columnMove[{each.staff, each.column}]) *
                                           kNoteAccidentalsThousandths / each.staff->GetLineSpace()});
    return offsets;
}

} // namespace

bool SetChordAccidentalColumns(GraphicPort* port, Stem* stem, WindowSheet* sheet, int32_t gap) {
    if (!stem) return false;
    bool moved = false;
    for (const ColumnOffset& each : ColumnOffsets(port, {{stem, 0}}, gap)) {
        const Point offset = each.sign->GetOffset();
        if (each.x == offset.h) continue;
        // A sign the sheet holds is taken out where it stood and filed again
        // where it stands now, its cells repainted.
        const bool filed = sheet && sheet->Contains(each.sign);
        if (filed) sheet->Remove(each.sign, false, true);
        each.sign->SetOffset(each.x, offset.v);
        if (filed) sheet->Insert(sheet->GetPage(), each.sign, false);
        moved = true;
    }
    return moved;
}

bool SetChordAccidentalColumns(GraphicPort* port, Stem* stem, WindowSheet* sheet) {
    return SetChordAccidentalColumns(port, stem, sheet, gNoteLayout.accidentalGap);
}

bool SetMomentAccidentalColumns(GraphicPort* port, const std::vector<std::pair<Stem*, int32_t>>& stems) {
    bool moved = false;
    for (const ColumnOffset& each : ColumnOffsets(port, stems, gNoteLayout.accidentalGap)) {
        if (each.x == each.sign->GetOffset().h) continue;
        each.sign->SetOffset(each.x, each.sign->GetOffset().v);
        moved = true;
    }
    return moved;
}

FontSymbol* AcquireAccidentalGlyph(GraphicPort* port, Document* document, uint8_t kind, Note* note) {
    if (!document) return nullptr;
    std::string name = "#";
    if (note && note->IsGrace()) name += "G";
    if (const char letter = AccidentalKinds::LetterOf(kind)) name += letter;
    return AcquireFontSymbol(port, document, name.c_str());
}

std::string AccidentalGlyphNameFromDescriptor(const char* descriptor, uint8_t& kind, bool grace) {
    Check(descriptor != nullptr, "descriptor", kNoteAccidentalsFile, __LINE__);
    std::string name = grace ? "#G" : "#";
    for (const DescriptorKind& entry : kDescriptors)
        if (std::strstr(descriptor, entry.descriptor)) {
            name += AccidentalKinds::LetterOf(entry.kind);
            kind = entry.kind;
        }
    if (std::strstr(descriptor, kBracket)) name += kBracket;
    return name;
}

uint8_t AccidentalKindOfGlyph(Accident* accident) {
    FontSymbol* glyph = accident ? accident->GetGlyph() : nullptr;
    if (!glyph) return AccidentalKinds::kNatural;
    const std::string name(glyph->GetName());
    for (const LongName& entry : kLongNames)
        if (name.find(entry.name) != std::string::npos) return entry.kind;
    for (const char* letter = kLetterOrder; *letter; ++letter)
        if (name.find(*letter) != std::string::npos) return *AccidentalKinds::CodeOfLetter(*letter);
    return AccidentalKinds::kNatural;
}

namespace {

// The next note at the note's step under the whole-measure scope: its signs
// go, and it gets one for its own kind when it differs from both the note's
// and the key's, or when it returns to the key's after an altered note.
void SignNextNote(GraphicPort* port, WindowSheet* sheet, Note* note) {
    Note* next = FindNextSamePositionNote(note);
    if (!next) return;
    RemoveNoteAccidentals(sheet, next);
    const uint8_t kind = note->GetAccidentalCode();
    const uint8_t nextKind = next->GetAccidentalCode();
    const uint8_t nextImplied = ImpliedInNoteAccidentals(port, next);
    if (!NoClefBetween(port, note, next)) {
        if (nextKind != nextImplied) AddSignInNoteAccidentals(port, sheet, next);
        return;
    }
    const uint8_t implied = ImpliedInNoteAccidentals(port, note);
    if ((nextKind != kind && nextKind != nextImplied) || (nextKind == nextImplied && kind != implied))
        AddSignInNoteAccidentals(port, sheet, next);
}

// The same under the single-note scope.
void SignNextNoteSingle(GraphicPort* port, WindowSheet* sheet, Note* note) {
    Note* next = FindNextSamePositionNote(note);
    if (next && (note->GetAccidentalCode() != 0 || next->GetAccidentalCode() != 0)) {
        RemoveNoteAccidentals(sheet, next);
        AddSignInNoteAccidentals(port, sheet, next);
    }
}

} // namespace

uint8_t AlterationForDifference(int32_t difference) {
    switch (difference) {
    case -2:
        return AccidentalKinds::kDoubleFlat;
    case -1:
        return AccidentalKinds::kFlat;
    case 0:
        return AccidentalKinds::kNatural;
    case 1:
        return AccidentalKinds::kSharp;
    case 2:
        return AccidentalKinds::kDoubleSharp;
    default:
        AssertFailed("0", kAlterationFile, __LINE__);
    }
}

namespace {

// The note, without a sign, gets the one the single-note scope requires: for
// an alteration, or after an altered note at its step.
void SignNoteSingle(GraphicPort* port, WindowSheet* sheet, Note* note) {
    Note* previous = FindPreviousSamePositionNote(note);
    if (note->GetAccidentalCode() != 0 || (previous && previous->GetAccidentalCode() != 0))
        AddSignInNoteAccidentals(port, sheet, note);
}

// The note, without a sign, gets the one the whole-measure scope requires:
// when its kind differs from the one in force before it (the earlier note
// at its step, else its key's).
void SignNote(GraphicPort* port, WindowSheet* sheet, Note* note) {
    Note* previous = FindPreviousSamePositionNote(note);
    const uint8_t kind = note->GetAccidentalCode();
    if (previous && NoClefBetween(port, previous, note)) {
        if (kind != previous->GetAccidentalCode()) AddSignInNoteAccidentals(port, sheet, note);
    } else if (kind != ImpliedInNoteAccidentals(port, note)) {
        AddSignInNoteAccidentals(port, sheet, note);
    }
}

// The sign the scope in force requires of the note itself.
void SignNoteInScope(GraphicPort* port, WindowSheet* sheet, Note* note) {
    if (gNoteLayout.accidentalScope == kNoteAccidentalsWholeMeasureScope)
        SignNote(port, sheet, note);
    else
        SignNoteSingle(port, sheet, note);
}

} // namespace

void PropagateAccidentalSingleNote(GraphicPort* port, WindowSheet* sheet, Note* note) {
    SignNoteSingle(port, sheet, note);
    SignNextNoteSingle(port, sheet, note);
}

void PropagateAccidental(GraphicPort* port, WindowSheet* sheet, Note* note) {
    if (gNoteLayout.accidentalScope != kNoteAccidentalsWholeMeasureScope) {
        PropagateAccidentalSingleNote(port, sheet, note);
        return;
    }
    SignNote(port, sheet, note);
    SignNextNote(port, sheet, note);
}

bool SetNoteAccidental(GraphicPort* port, WindowSheet* sheet, Note* note, const char* descriptor,
                       uint8_t& kind) {
    const std::string name = AccidentalGlyphNameFromDescriptor(descriptor, kind, note->IsGrace());
    Accident* existing = FindNoteAccidental(note);
    const uint8_t current = note->GetAccidentalCode();
    if (std::strstr(descriptor, kBracket)) {
        Document* document = DocumentOfInNoteAccidentals(note);
        FontSymbol* glyph = AcquireFontSymbol(port, document, name.c_str());
        if (existing) {
            FontSymbol* old = existing->GetGlyph();
            const bool same = old && glyph && old->GetName() == glyph->GetName();
            RemoveNoteAccidentals(sheet, note);
            if (same) {
                ReleaseFontSymbol(document, glyph);
                // The brackets go; a sign the note needs for the alteration
                // it sounds stays, plain, so that the page shows what is heard.
                SignNoteInScope(port, sheet, note);
            } else {
                AddSignInNoteAccidentals(port, sheet, note, glyph);
                // A bracketed sign of the kind the note has keeps the kind.
                if (current != kind) note->SetAccidentalCode(kind);
            }
        } else {
            AddSignInNoteAccidentals(port, sheet, note, glyph);
            note->SetAccidentalCode(kind);
        }
        // A changed kind reaches the next note at the step as a plain sign would.
        if (note->GetAccidentalCode() != current) {
            if (gNoteLayout.accidentalScope == kNoteAccidentalsWholeMeasureScope)
                SignNextNote(port, sheet, note);
            else
                SignNextNoteSingle(port, sheet, note);
        }
        UpdatePitch(port, note);
        return true;
    }
    if (existing) {
        RemoveNoteAccidentals(sheet, note);
        note->SetAccidentalCode(current == kind ? ImpliedAccidental(port, note) : kind);
    } else {
        note->SetAccidentalCode(kind);
    }
    if (gNoteLayout.accidentalScope == kNoteAccidentalsWholeMeasureScope)
        PropagateAccidental(port, sheet, note);
    else
        PropagateAccidentalSingleNote(port, sheet, note);
    UpdatePitch(port, note);
    return true;
}

void RemoveNoteTies(WindowZuna* window, GraphicPort* port, Note* note) {
    std::vector<MarkValue*> marks;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) marks.push_back(mark);
    for (MarkValue* mark : marks)
        RemoveTieOfMark(window, port, mark);
}

void RemoveTieOfMark(WindowZuna* window, GraphicPort* port, MarkValue* mark) {
    TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
    if (!tie) return;
    auto* note = static_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(mark));
    MarkValue* other = tie->FirstMark() == mark ? tie->LastMark() : tie->FirstMark();
    auto* otherNote = other ? static_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(other)) : nullptr;
    WindowSheet* sheet = window ? window->GetSheet() : nullptr;
    if (window) window->RemoveControlPointsBoundTo(tie);
    std::vector<MarkValue*> ends;
    for (MarkValue* end : Children<TieValueMarkValueRel>(tie))
        ends.push_back(end);
    for (MarkValue* end : ends) {
        if (sheet) sheet->Remove(end, false, true);
        if (GenericNoteAttributeRel::GetGenericNote(end)) GenericNoteAttributeRel::Unlink(end);
        TieValueMarkValueRel::Unlink(end);
        delete end;
    }
    delete tie;
    Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
    Stem* otherStem = otherNote ? StemNoteRel::GetStem(otherNote) : nullptr;
    if (stem && otherStem) {
        ArrangeChordTies(sheet, stem, otherStem);
        ArrangeChordTies(sheet, otherStem, stem);
    }
    if (gSplitTiedNoteEvents && note && otherNote) gSplitTiedNoteEvents(port, note, otherNote);
}

void SetSplitTiedNoteEventsHook(SplitTiedNoteEventsHook hook) {
    gSplitTiedNoteEvents = hook;
}
