#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kVoiceRespacingModule = "ZunaNote";
// Where a whole rest stands: the middle of the measure.
constexpr int32_t kCentre = 500;
// An accidental without an offset asks for a whole line space of room.
constexpr int32_t kDefaultAccidentalRoom = 1000;
constexpr int32_t kRoomDivisor = 10;
constexpr double kVoiceRespacingThousandths = 1000.0;
// The room left between a chord's drawing and what is drawn before it (a
// chord or a clef change): thousandths of the line space.
constexpr int32_t kClearance = 100;
constexpr int32_t kPerLineSpace = 1000;

std::vector<VoiceSymbol*> SymbolsOfInVoiceRespacing(Voice* voice) {
    std::vector<VoiceSymbol*> symbols;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
        symbols.push_back(symbol);
    return symbols;
}

ChordSymbol* ChordSymbolOfInVoiceRespacing(VoiceSymbol* symbol) {
    auto* chord = KindCast<Chords>(symbol);
    return chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
}

// Moves every stem of the chord to the position, keeping its length; true
// when one of them stood elsewhere.
bool PlaceStems(ChordSymbol* chordSymbol, int32_t position) {
    bool moved = false;
    if (!chordSymbol) return false;
    // Placing a stem links nothing: the stems are read from the links.
    for (Stem* stem : LinkedChildrenOf<ChordSymbolStemRel>(chordSymbol)) {
        const Stem::Placement placement = stem->GetPlacement();
        if (placement.x != position) moved = true;
        stem->SetPlacement(position, placement.length);
    }
    return moved;
}

// The stored position of a voice symbol: a chord's through the stem of its
// first note, a rest's own.
int32_t StoredPositionInVoiceRespacing(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest->GetOffset().h;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) return stem->GetPlacement().x;
    return 0;
}

// The clef changes of the voice's measure staff, in increasing order of place.
std::vector<MovingClaf*> ClefChanges(Voice* voice) {
    std::vector<MovingClaf*> clefs;
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    if (!measureStaff) return clefs;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) clefs.push_back(clef);
    // The packed members are copied: a reference to one may be misaligned.
    std::sort(clefs.begin(), clefs.end(),
              [](MovingClaf* a, MovingClaf* b) { return int32_t{a->_x} < int32_t{b->_x}; });
    return clefs;
}

std::vector<int32_t> PlacesOfInVoiceRespacing(const std::vector<MovingClaf*>& clefs) {
    std::vector<int32_t> places;
    for (MovingClaf* clef : clefs)
        places.push_back(int32_t{clef->_x});
    return places;
}

// The right edge on the page of what the clef change draws; none (INT32_MIN)
// when it draws nothing.
int32_t ClefRightEdge(GraphicPort* port, MovingClaf* clef) {
    RectList rects;
    clef->AddBoundsToRegion(port, nullptr, rects, nullptr);
    int32_t right = INT32_MIN;
    for (const Rect& rect : rects)
        right = std::max(right, rect.right);
    return right;
}

// The least place (thousandths of the note room) at which the chord's drawing
// starts a clearance right of a page x, found from where the chord is drawn
// now; INT32_MIN when the chord draws nothing or the measure has no room.
int32_t LeastPlaceRightOf(GraphicPort* port, Chords* chord, int32_t edge, int32_t room, int32_t lineSpace) {
    if (room <= 0 || edge == INT32_MIN) return INT32_MIN;
    const Rect bounds = chord->GetBounds(port);
    if (bounds.EmptyRect()) return INT32_MIN;
    const int64_t wanted = int64_t(edge) + lineSpace * kClearance / kPerLineSpace - bounds.left;
    const auto shift = static_cast<int32_t>(std::ceil(double(wanted) * kVoiceRespacingThousandths / room));
    return StoredPositionInVoiceRespacing(chord) + shift;
}

// How many of the clef changes stand at or before the position: a chord reads
// the last clef change at or before its stem.
size_t ClefsBefore(const std::vector<int32_t>& places, int32_t position) {
    return size_t(std::upper_bound(places.begin(), places.end(), position) - places.begin());
}

// The width on the page of the measure's room for notes, 0 for a measure no
// wider than its header.
int32_t NoteRoom(GraphicPort* port, Measure* measure, Staff* staff) {
    const int32_t room = measure->GetWidth() - MeasureHeaderWidth(port, measure, staff->GetLineSpace());
    return room > 0 ? room : 0;
}

// The width of a regular symbol's drawing in thousandths of the note room.
int32_t BodyWidth(GraphicPort* port, VoiceSymbol* symbol, Measure* measure, Staff* staff) {
    const int32_t room = NoteRoom(port, measure, staff);
    if (room == 0) return 0;
    Rect bounds{};
    // A rest's glyph is measured at its own staff's line space: its drawing
    // bounds read a drawing context that respacing does not set up.
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol))
        bounds = rest->GetGlyphRect(port, measure->GetLeft(), measure->GetWidth(), 0);
    else if (auto* chord = KindCast<Chords>(symbol))
        bounds = chord->GetBounds(port);
    return static_cast<int32_t>((bounds.right - bounds.left) * kVoiceRespacingThousandths / room);
}

// Keeps a chord's drawing clear of the chord before it and of the clef
// change it follows, where the measure has room for that: spacing by
// durations alone lets short notes and a note clicked just after a clef
// change be drawn over what precedes them.
struct ClearingInVoiceRespacing {
    GraphicPort* port;
    int32_t room;      // the measure's room for notes, page units
    int32_t lineSpace; // of the voice's staff
    int32_t usable;    // the last place durations reach, thousandths

    int32_t PlaceClear(Chords* chord, VoiceSymbol* before, MovingClaf* clef, int32_t place) const {
        int32_t edge = INT32_MIN;
        if (auto* previousChord = before ? KindCast<Chords>(before) : nullptr) {
            const Rect bounds = previousChord->GetBounds(port);
            if (!bounds.EmptyRect()) edge = bounds.right;
        }
        if (clef) edge = std::max(edge, ClefRightEdge(port, clef));
        const int32_t least = LeastPlaceRightOf(port, chord, edge, room, lineSpace);
        return least > place && least <= usable ? least : place;
    }
};

// Lays the voice out; true when a symbol other than the last one moved.
bool LayOutInVoiceRespacing(GraphicPort* port, Voice* voice, bool crossStaffShift) {
    Measure* measure = MeasureOfVoice(voice);
    const std::vector<VoiceSymbol*> symbols = SymbolsOfInVoiceRespacing(voice);
    if (!measure || symbols.empty()) return false;
    double total = 0.0;
    const double length = VoiceExceedsMeter(voice, total) ? total : MeterLength(measure);
    const int32_t usable = UsableThousandths();
    VoiceSymbol* last = symbols.back();
    // Most symbols are plain chords or rests, which are no grace chords: known without a cast.
    const auto isGraceChord = [](VoiceSymbol* symbol) {
        return KindCastUnless<GraceChord, Chords, Pause>(symbol) != nullptr;
    };

    // A symbol that stood after a clef change stays after it, where it stood
    // when spacing would put it before (a note clicked after a clef reads
    // that clef); the symbols after it follow on from there.
    const std::vector<MovingClaf*> clefs = ClefChanges(voice);
    const std::vector<int32_t> clefPlaces = PlacesOfInVoiceRespacing(clefs);
    std::vector<size_t> clefsBefore;
    if (!clefPlaces.empty())
        for (VoiceSymbol* symbol : symbols)
            clefsBefore.push_back(ClefsBefore(clefPlaces, StoredPositionInVoiceRespacing(symbol)));

    MeasureStaff* voiceCell = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    Staff* voiceStaff = voiceCell ? voiceCell->GetStaff() : nullptr;
    const ClearingInVoiceRespacing clearing{port, voiceStaff ? NoteRoom(port, measure, voiceStaff) : 0,
                                            voiceStaff ? voiceStaff->GetLineSpace() : 0, usable};

    int32_t next = 0, previous = 0, previousWidth = 0;
    VoiceSymbol* previousSymbol = nullptr;
    bool moved = false;
    for (size_t i = 0; i < symbols.size();) {
        VoiceSymbol* symbol = symbols[i];
        if (!clefsBefore.empty() && !isGraceChord(symbol) && ClefsBefore(clefPlaces, next) < clefsBefore[i])
            next = StoredPositionInVoiceRespacing(symbol);
        if (isGraceChord(symbol)) {
            size_t end = i;
            while (end < symbols.size() && isGraceChord(symbols[end]))
                ++end;
            const int32_t count = static_cast<int32_t>(end - i);
            MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
            Staff* staff = measureStaff ? measureStaff->GetStaff() : nullptr;
            Check(staff != nullptr, "staff", kVoiceRespacingModule, __LINE__);
            int32_t position = 0, step = 0;
            if (previousSymbol) {
                // A body wider than the width it earned (a measure barely wider
                // than its header) leaves the grace notes no room of their own.
                const int32_t body = std::min(BodyWidth(port, previousSymbol, measure, staff), previousWidth);
                step = (previousWidth - body) / count;
                position = previous + body;
            } else {
                step = gPageLayout.meterNoteGap / count;
            }
            for (; i < end; ++i) {
                const bool stemMoved = PlaceStems(ChordSymbolOfInVoiceRespacing(symbols[i]), position);
                if (stemMoved && symbols[i] != last) moved = true;
                position += step;
            }
            continue;
        }

        VoiceSymbol* before = previousSymbol;
        previousSymbol = symbol;
        const double duration = SymbolDuration(symbol);
        if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) {
            const Point offset = rest->GetOffset();
            const int32_t position = rest->GetValueCode() == NoteValue::kWhole ? kCentre : next;
            if (position != offset.h && symbol != last) moved = true;
            rest->SetOffset(position, offset.v);
        } else if (auto* chord = KindCast<Chords>(symbol)) {
            if (gNoteLayout.spacingGuard) {
                const int32_t room = ChordAccidentalRoom(chord);
                if (next - previous < room) next = previous + room;
            }
            MovingClaf* clefBefore =
                clefsBefore.empty() || clefsBefore[i] == 0 ? nullptr : clefs[clefsBefore[i] - 1];
            next = clearing.PlaceClear(chord, before, clefBefore, next);
            if (ChordSymbol* chordSymbol = ChordSymbolOfInVoiceRespacing(chord))
                for (Stem* stem : LinkedChildrenOf<ChordSymbolStemRel>(chordSymbol)) {
                    const Stem::Placement placement = stem->GetPlacement();
                    if (next != placement.x && symbol != last) moved = true;
                    int32_t position = next;
                    if (crossStaffShift && stem->IsCrossStaff())
                        ShiftCrossStaffStem(stem, position, previous);
                    stem->SetPlacement(position, placement.length);
                }
        }
        previous = next;
        previousWidth = length > 0.0 ? static_cast<int32_t>(usable * duration / length) : 0;
        next += previousWidth;
        ++i;
    }
    return moved;
}

} // namespace

int32_t ChordAccidentalRoom(Chords* chord) {
    int32_t room = 0;
    for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
        for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
            if (auto* accidental = dynamic_cast<Accident*>(attribute)) {
                const int32_t offset = accidental->GetOffset().h;
                room = offset == 0 ? kDefaultAccidentalRoom : -offset;
            }
    return room / kRoomDivisor;
}

void ShiftCrossStaffStem(Stem* stem, int32_t& position, int32_t previous) {
    Voice* lastVoice = nullptr;
    for (GenericNote* note : Children<StemNoteRel>(stem)) {
        Chords* chord = ChordNoteRel::GetChord(note);
        Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
        if (!voice || voice == lastVoice) continue;
        lastVoice = voice;
        VoiceSymbol* before = nullptr;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (symbol == chord) break;
            before = symbol;
        }
        if (!before) continue;
        const int32_t otherPosition = StoredPositionInVoiceRespacing(before);
        if (position <= otherPosition) position = position - previous + otherPosition;
    }
}

namespace {

// Chords moved across a clef change read another clef: their sound follows.
void FollowClefChanges(Voice* voice) {
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    if (!measureStaff) return;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (dynamic_cast<MovingClaf*>(symbol)) {
            PlaybackUpkeep::RefreshVoicePitches(voice);
            return;
        }
}

} // namespace

void RespaceVoice(GraphicPort* port, Voice* voice) {
    const bool moved = LayOutInVoiceRespacing(port, voice, true);
    FollowClefChanges(voice);
    if (!moved) return;
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    Measure* measure = MeasureOfVoice(voice);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    const PageDrawContext& context = PageDrawContext::Current();
    if (system && context.sheet && context.page && PageSystemRel::GetPage(system) == context.page)
        RedrawMeasureStaff(measureStaff);
}

void RespacePastedVoice(GraphicPort* port, Voice* voice) {
    LayOutInVoiceRespacing(port, voice, false);
    FollowClefChanges(voice);
}

void RespaceMeasureRange(Document* document, GraphicPort* port, WindowSheet* sheet, uint8_t allStaves,
                         int16_t first, int16_t last) {
    Measure* from = FindMeasureByNumber(document, first);
    Measure* to = FindMeasureByNumber(document, last);
    Check(from && to, "(Measure*)measFrom && (Measure*)measTo", kVoiceRespacingModule, __LINE__);
    Check(SystemMeasureRel::GetSystem(from) && SystemMeasureRel::GetSystem(to),
          "(System*)sysFrom && (System*)sysTo", kVoiceRespacingModule, __LINE__);
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto walk = [&](auto respaceMeasure) {
        bool started = false;
        for (Measure* measure : measures) {
            if (measure == from) started = true;
            if (!started) continue;
            respaceMeasure(measure);
            if (measure == to) break;
        }
    };
    if (allStaves) {
        walk([&](Measure* measure) {
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    RespaceVoice(port, voice);
        });
        return;
    }
    for (DocStaff* docStaff : SelectRegionDocStaves(port, sheet, document))
        walk([&](Measure* measure) {
            MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
            if (!measureStaff) return;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                RespaceVoice(port, voice);
        });
}
