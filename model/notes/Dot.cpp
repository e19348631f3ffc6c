#include "model/notes/Dot.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
constexpr int32_t kDotPointers[] = {4, 8, 20};
constexpr FieldSwap kDotSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24),
                                   Word16(28), Word32(30), Word32(34)};
constexpr int32_t kDotGlyphSize = 100;
constexpr char kDotAlignLeftEdge = 'l';
constexpr int32_t kDotThousandths = 1000;
constexpr int kDotNotADot = -1;

// The duration of a chord reads its dot count through this.
int DotCountOf(VoiceSymbolAttribute* attribute) {
    auto* dot = dynamic_cast<Dot*>(attribute);
    return dot ? dot->GetCount() : kDotNotADot;
}
const bool gDotCountInstalled = (Chords::SetDotCountReader(&DotCountOf), true);

} // namespace

int32_t Dot::NoteGap(int32_t lineSpace) {
    return lineSpace * gNoteLayout.dotNoteGap / 100;
}

PERSISTENT_CLASS(Dot, "Dot", DotCreator, kDotPointers, kDotSwaps);

Dot::Dot(int32_t spacing, int16_t count, int32_t xOffset, int32_t yOffset, FontSymbol* glyph) {
    (void)gDotCountInstalled;
    _glyph = glyph;
    _spacing = spacing;
    _count = count;
    _xOffset = xOffset;
    _yOffset = yOffset;
}

// The glyph is the document's: only the reference goes.
Dot::~Dot() {
    ClearPointer(this, _glyph);
}

void Dot::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _xOffset = x;
    _yOffset = y;
}

Dot* Dot::Clone(GraphicPort* port) {
    return new Dot(_spacing, _count, _xOffset, _yOffset,
                   _glyph ? AcquireInCopyDestination(port, _glyph) : nullptr);
}

Dot* Dot::CloneToDocument(GraphicPort* port, Document* document) {
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new Dot(_spacing, _count, _xOffset, _yOffset, glyph);
}

void Dot::Row(Point at, int32_t lineSpace, std::vector<Point>& points) const {
    for (int16_t i = 0; i < _count; ++i, at.h += lineSpace * _spacing / 100)
        points.push_back(at);
}

// Right of the rest's glyph, at the glyph's height.
void Dot::RestDotPoints(GraphicPort* port, std::vector<Point>& points, std::vector<bool>* hidden) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    auto* rest = static_cast<Pause*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this));
    const int32_t ls = context.lineSpace;
    Point at{context.PageX(rest->GetOffset().h),
             context.staffTop + rest->GetOffset().v * ls / kDotThousandths};
    Rect glyph{0, 0, 0, 0};
    if (rest->GetGlyph()) rest->GetGlyph()->GetBounds(glyph, port, ls, kDotGlyphSize);
    at.h += NoteGap(ls) + glyph.right;
    // A rest whose glyph stands on a line has its dots in the space above it.
    if ((context.staffBottom - at.v) % ls == 0) at.v -= ls / 2;
    Row(at, ls, points);
    if (hidden) hidden->resize(points.size(), rest->IsHidden());
}

// Whether the note takes a row of dots beside the chord's: its own, or one of
// a dotted chord of another voice on the same stem and staff (voices joined
// on one stem share its column of dots).
bool Dot::SharesDotColumn(Chords* chord, Note* note, Staff* staff) {
    Chords* owner = ChordNoteRel::GetChord(note);
    if (owner == chord) return true;
    if (!owner || note->FindStaff() != staff) return false;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(owner))
        if (auto* dot = dynamic_cast<Dot*>(attribute); dot && dot->GetCount() > 0) return true;
    return false;
}

// One row per note, walking the notes of the chord's stem in their order
// (highest first), with those of other dotted chords on that stem and staff:
// in the note's space, or the space above a note on a line; a row that would
// share a space with the row above moves a space down. Only the chord's own
// rows are kept.
void Dot::ChordDotPoints(GraphicPort* port, std::vector<Point>& points, std::vector<bool>* hidden) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    auto* chord = static_cast<Chords*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this));
    const int32_t ls = context.lineSpace;
    // The stems of the chord's notes, each with the staff of its first note of the chord.
    std::vector<std::pair<Stem*, Staff*>> stems;
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = dynamic_cast<Note*>(generic);
        Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
        if (stem &&
            std::none_of(stems.begin(), stems.end(), [&](const auto& seen) { return seen.first == stem; }))
            stems.emplace_back(stem, note->FindStaff());
    }
    bool started = false;
    int32_t previous = 0;
    for (const auto& [stem, staff] : stems)
        for (GenericNote* generic : Children<StemNoteRel>(stem)) {
            auto* note = dynamic_cast<Note*>(generic);
            if (!note || !SharesDotColumn(chord, note, staff)) continue;
            const int32_t s = note->GetStep();
            int32_t y = context.staffBottom - (s - 1) * ls / 2;
            if (RowStep(s) != s) y -= ls / 2;
            if (started && previous >= y) y = previous + ls;
            started = true;
            previous = y;
            if (ChordNoteRel::GetChord(note) != chord) continue;
            Row(Point{DotColumn(port, chord, stem, staff) + _xOffset, y + _yOffset}, ls, points);
            if (hidden) hidden->resize(points.size(), note->IsHidden());
        }
}

// The dots stand a dot gap right of the stem line of an up stem, and right of
// the heads of a down stem; a head beside an up stem (of a second), of the
// chord or of another chord on the stem and staff, moves them on by its
// width, so that no dot touches a head.
int32_t Dot::DotColumn(GraphicPort* port, Chords* chord, Stem* stem, Staff* staff) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    const int32_t ls = context.lineSpace;
    int32_t x = context.PageX(stem->ComputeOrigin(port).h) + NoteGap(ls);
    for (GenericNote* generic : Children<StemNoteRel>(stem)) {
        auto* note = dynamic_cast<Note*>(generic);
        if (!note || !note->GetHead()) continue;
        if (ChordNoteRel::GetChord(note) != chord && note->FindStaff() != staff) continue;
        if (stem->IsUp() && note->GetSide() != Note::kRightOfStem) continue;
        Rect head;
        note->GetHead()->GetBounds(head, port, ls, note->GetSize());
        return x + head.right;
    }
    return x;
}

std::vector<Point> Dot::DotPoints(GraphicPort* port, std::vector<bool>* hidden) {
    std::vector<Point> points;
    VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(this);
    if (!_glyph || _count < 1 || !symbol) return points;
    if (dynamic_cast<Pause*>(symbol))
        RestDotPoints(port, points, hidden);
    else if (dynamic_cast<Chords*>(symbol))
        ChordDotPoints(port, points, hidden);
    return points;
}

// The dots of a hidden note or rest go with it: drawn by the show/hide
// switches of its kind, not left alone on the page beside an absent head.
void Dot::DrawDots(GraphicPort* port, bool printing) {
    const int32_t ls = VoiceSymbolContext::Attribute().lineSpace;
    std::vector<bool> hidden;
    const std::vector<Point> points = DotPoints(port, &hidden);
    auto draw = [&](bool ofHidden) {
        for (size_t i = 0; i < points.size(); ++i)
            if (hidden[i] == ofHidden)
                _glyph->Draw(port, points[i].h, points[i].v, ls, kDotGlyphSize, kDotAlignLeftEdge);
    };
    draw(false);
    if (std::find(hidden.begin(), hidden.end(), true) == hidden.end()) return;
    const bool ofRest = dynamic_cast<Pause*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this)) != nullptr;
    DrawHidden(port, ofRest ? HiddenKind::Rests : HiddenKind::Notes, printing, [&] { draw(true); });
}

void Dot::Draw(GraphicPort* port, Page*, bool printing) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    port->SetOrigin(context.OriginH(), context.OriginV());
    DrawDots(port, printing);
    port->SetOrigin(0, 0);
}

// Every drawn dot's glyph rectangle, in page units.
void Dot::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    for (const Point& at : DotPoints(port)) {
        Rect glyph;
        _glyph->GetBounds(glyph, port, context.lineSpace, kDotGlyphSize);
        if (glyph.EmptyRect()) continue;
        const int32_t dx = at.h - context.OriginH();
        const int32_t dy = at.v - context.OriginV();
        rects.push_back(Rect{glyph.left + dx, glyph.top + dy, glyph.right + dx, glyph.bottom + dy});
    }
}
