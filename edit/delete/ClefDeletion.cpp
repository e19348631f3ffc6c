#include "edit/delete/ClefDeletion.h"

#include "display/WindowSheet.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr const char* kFile = "DeleteClaf";
constexpr int32_t kBeforeEverything = std::numeric_limits<int32_t>::min();
constexpr int32_t kPastTheEnd = std::numeric_limits<int32_t>::max();
constexpr char kKeyPrefix[] = "cs";

// A start clef stands before every clef change of its measure staff.
int32_t PlaceOf(Claf* clef) {
    if (dynamic_cast<StaticClaf*>(clef)) return kBeforeEverything;
    Point offset;
    clef->GetOffset(offset);
    return offset.h;
}

std::vector<Claf*> ClefsOf(MeasureStaff* measureStaff) {
    std::vector<Claf*> clefs;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<Claf*>(symbol)) clefs.push_back(clef);
    return clefs;
}

std::vector<MeasureStaff*> StaffCells(MeasureStaff* measureStaff) {
    std::vector<MeasureStaff*> cells;
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(measureStaff);
    if (!docStaff) return cells;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
        cells.push_back(cell);
    return cells;
}

// The position of the cell in its staff's list.
size_t IndexOf(const std::vector<MeasureStaff*>& cells, MeasureStaff* cell) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == cell) return i;
    return cells.size();
}

// The key signature's glyph named for another clef: the kind after "cs".
void ReglyphKey(GraphicPort* port, Document* document, WindowSheet* sheet, ClafSignature* key, uint8_t kind) {
    FontSymbol* old = key->GetGlyph();
    if (!old) return;
    const std::string name(old->GetName());
    if (name.rfind(kKeyPrefix, 0) != 0) return;
    size_t end = 2;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    const std::string renamed = kKeyPrefix + std::to_string(ClafKinds::Sound(kind)) + name.substr(end);
    if (renamed == name) return;
    if (sheet) sheet->Remove(key, true, true);
    key->SetGlyph(AcquireFontSymbol(port, document, renamed.c_str()));
    ReleaseFontSymbol(document, old);
    if (sheet) sheet->Insert(sheet->GetPage(), key, true);
}

// Gives every start clef after the clef in force, up to the first clef
// change, its glyph, kind and height; nothing when a clef change follows it
// in its own measure staff.
void PropagateClefToSystemClefs(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* inForce,
                                MeasureStaff* home) {
    const int32_t place = PlaceOf(inForce);
    for (Claf* clef : ClefsOf(home))
        if (dynamic_cast<MovingClaf*>(clef) && PlaceOf(clef) > place) return;
    const std::vector<MeasureStaff*> cells = StaffCells(home);
    Point offset;
    inForce->GetOffset(offset);
    for (size_t i = IndexOf(cells, home) + 1; i < cells.size(); ++i) {
        bool stop = false;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cells[i])) {
            if (dynamic_cast<MovingClaf*>(symbol)) {
                stop = true;
                break;
            }
            if (auto* key = dynamic_cast<ClafSignature*>(symbol))
                ReglyphKey(port, document, sheet, key, inForce->GetKind());
            auto* start = dynamic_cast<StaticClaf*>(symbol);
            if (!start) continue;
            if (sheet) sheet->Remove(start, true, true);
            FontSymbol* old = start->GetGlyph();
            FontSymbol* glyph = inForce->GetGlyph();
            if (glyph != old) {
                if (glyph) glyph->AddRef();
                start->SetGlyph(glyph);
                if (old) ReleaseFontSymbol(document, old);
            }
            start->SetKind(inForce->GetKind());
            Point own;
            start->GetOffset(own);
            start->SetOffset(Point{own.h, offset.v});
            if (sheet) sheet->Insert(sheet->GetPage(), start, true);
        }
        if (stop) return;
    }
}

// Moves the notes of the staff's voices from the place in the first cell up
// to the place in the last cell (the end of the score without one).
void ShiftNotesBetweenClefs(WindowSheet* sheet, MeasureStaff* first, int32_t from, MeasureStaff* last,
                            int32_t to, int16_t shift) {
    Check(first != nullptr && DocMeasureStaffRel::GetDocStaff(first) != nullptr, "first_mis && doc_staff",
          kFile, __LINE__);
    if (shift == 0) return;
    const std::vector<MeasureStaff*> cells = StaffCells(first);
    for (size_t i = IndexOf(cells, first); i < cells.size(); ++i) {
        MeasureStaff* cell = cells[i];
        const int32_t low = cell == first ? from : kBeforeEverything;
        const int32_t high = cell == last ? to : kPastTheEnd;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
                if (!chordSymbol) continue;
                const int32_t x = chordSymbol->GetX();
                if (x < low || x >= high) continue;
                if (sheet) sheet->Remove(chordSymbol, true, true);
                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                    if (auto* note = dynamic_cast<Note*>(generic))
                        note->SetStep(static_cast<int16_t>(note->GetStep() + shift));
                if (sheet) sheet->Insert(sheet->GetPage(), chordSymbol, true);
            }
        if (cell == last) return;
    }
}

} // namespace

int16_t ClefChangeShift(uint8_t fromKind, uint8_t toKind) {
    constexpr int32_t kBottomLine = 1;
    return static_cast<int16_t>(ClefPitchOffset(kBottomLine, fromKind) -
                                ClefPitchOffset(kBottomLine, toKind));
}

Claf* FindPreviousClef(Claf* clef) {
    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef);
    if (!home) return nullptr;
    const int32_t place = PlaceOf(clef);
    Claf* found = nullptr;
    int32_t foundPlace = kBeforeEverything;
    for (Claf* other : ClefsOf(home)) {
        const int32_t at = PlaceOf(other);
        if (other == clef || at >= place) continue;
        if (!found || at >= foundPlace) found = other, foundPlace = at;
    }
    if (found) return found;
    const std::vector<MeasureStaff*> cells = StaffCells(home);
    for (size_t i = IndexOf(cells, home); i-- > 0;) {
        const std::vector<Claf*> clefs = ClefsOf(cells[i]);
        if (!clefs.empty()) return clefs.back();
    }
    return nullptr;
}

MovingClaf* FindNextClefChange(Claf* clef) {
    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef);
    if (!home) return nullptr;
    const int32_t place = PlaceOf(clef);
    MovingClaf* found = nullptr;
    for (Claf* other : ClefsOf(home)) {
        auto* change = dynamic_cast<MovingClaf*>(other);
        if (!change || other == clef || PlaceOf(other) <= place) continue;
        if (!found || PlaceOf(other) < PlaceOf(found)) found = change;
    }
    if (found) return found;
    const std::vector<MeasureStaff*> cells = StaffCells(home);
    for (size_t i = IndexOf(cells, home) + 1; i < cells.size(); ++i)
        for (Claf* other : ClefsOf(cells[i]))
            if (auto* change = dynamic_cast<MovingClaf*>(other)) return change;
    return nullptr;
}

void DeleteClaf(GraphicPort* port, WindowSheet* sheet, Document* document, MovingClaf* clef) {
    if (sheet) sheet->Remove(clef, true, true);
    Claf* inForce = FindPreviousClef(clef);
    const int16_t shift = inForce ? ClefChangeShift(clef->GetKind(), inForce->GetKind()) : 0;

    Check(document != nullptr, "d", kFile, __LINE__);
    if (FontSymbol* glyph = clef->GetGlyph()) ReleaseFontSymbol(document, glyph);

    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef);
    Check(home != nullptr, "mis_staff", kFile, __LINE__);
    MeasureStaffMeasStaffSymRel::Unlink(clef);

    MovingClaf* next = inForce ? FindNextClefChange(inForce) : nullptr;
    if (inForce) {
        MeasureStaff* inForceHome = MeasureStaffMeasStaffSymRel::GetMeasureStaff(inForce);
        PropagateClefToSystemClefs(port, sheet, document, inForce, inForceHome);
    }
    ShiftNotesBetweenClefs(sheet, home, PlaceOf(clef),
                           next ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(next) : nullptr,
                           next ? PlaceOf(next) : kPastTheEnd, shift);
    delete clef;
}
