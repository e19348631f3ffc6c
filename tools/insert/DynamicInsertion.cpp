/*
 * Places dynamics marks and brings the playback velocity of the notes they govern into line with
 * them. A click runs from the installed entry through InsertDynamic, which resolves the glyph and
 * the measure staff, to PlaceDynamic, which builds, links and files the mark. When a mark is added
 * or moved, DynamicMarkVelocities first remembers which mark governs which chord and afterwards
 * follows up the differences, so the remembering has to describe the staff without the change. The
 * two Apply functions need no such comparison: they write the velocity in force straight into the
 * notes.
 */
#include "tools/insert/DynamicInsertion.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/MarkRoom.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/LineMarkInsertion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDynamicInsertionFile = "DynamicInsertion";
constexpr int kStructureLine = 61;
constexpr int kDocumentLine = 89;
constexpr int kPreferencesLine = 91;
constexpr int16_t kNoVelocity = DynamicMarkVelocities::kNoVelocity;
constexpr int kDynamicGlyphSize = 100; // the size a mark draws its glyph at

// A chord's head across the measure: from the chord's x to the head's right
// edge, thousandths of the usable width.
struct HeadInDynamicInsertion {
    int32_t left;
    int32_t right;
    int32_t Middle() const { return (left + right) / 2; }
};

// The heads of the chords of every voice of the measure staff, from the left.
std::vector<HeadInDynamicInsertion> HeadsInDynamicInsertion(GraphicPort* port, MeasureStaff* measureStaff) {
    // Chords are gathered voice by voice, so with two voices the list starts again from the left
    // for the second one until the sort below.
    std::vector<HeadInDynamicInsertion> heads;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            ChordSymbol* placed = chord ? chord->GetChordSymbol() : nullptr;
            Stem* stem = placed ? placed->FirstStem() : nullptr;
            // Rests, and chords without a chord symbol or a stem, have no head width to measure
            // and take no part in the choice.
            if (!stem) continue;
            const int32_t left = placed->GetX();
            heads.push_back({left, left + stem->HeadWidth(port)});
        }
    // UnderItsChord stops at the first head that fits, which is only right in order of x. Being
    // stable, the sort leaves heads at the same x in voice order.
    std::stable_sort(heads.begin(), heads.end(),
                     [](const auto& a, const auto& b) { return a.left < b.left; });
    return heads;
}

} // namespace

// Weighs two heads against each other: the one the glyph begins over and the first one the mark
// would govern if it stayed at x. Whatever cannot be measured (no glyph, no staff, no usable
// width) returns x unchanged, so callers need no test of their own.
int32_t UnderItsChord(GraphicPort* port, MeasureStaff* measureStaff, FontSymbol* glyph, int32_t x) {
    Staff* staff = measureStaff ? measureStaff->GetStaff() : nullptr;
    if (!glyph || !staff) return x;
    const int32_t usable =
        MeasureUnits::Usable(port, DocMeasureStaffRel::GetMeasure(measureStaff), staff->GetLineSpace());
    // The width is the divisor below, so a measure filled by its header has to leave here.
    if (usable <= 0) return x;
    Rect box;
    glyph->GetBounds(box, port, staff->GetLineSpace(), kDynamicGlyphSize);
    // The box is in the same units as the usable width and is scaled to the measure's units before
    // x is added. With a whole of 1000, x 210, a box from 0 to 56 and a usable width of 400, the
    // middle is 210 + 28 * 1000 / 400 = 280.
    const int32_t middle =
        x + static_cast<int32_t>(std::lround((box.left + box.right) / 2.0 * MeasureUnits::kWhole / usable));
    // The head the glyph begins over, and the first head the mark governs as it stands.
    const HeadInDynamicInsertion* over = nullptr;
    const HeadInDynamicInsertion* governed = nullptr;
    const std::vector<HeadInDynamicInsertion> heads = HeadsInDynamicInsertion(port, measureStaff);
    for (const HeadInDynamicInsertion& head : heads) {
        // The first head that Governs accepts ends the search, so `over` can only be a head left
        // of it that the mark at x does not reach. Of several such heads the leftmost is kept.
        if (DynamicMarkVelocities::Governs(x, head.left)) {
            governed = &head;
            break;
        }
        if (!over && x < head.right) over = &head;
    }
    if (!over) return x;
    // The nearer middle wins, and a tie leaves the mark at x. With `over` from 200 to 240 and
    // `governed` from 300 to 340, a glyph middle of 280 is 60 from the first and 40 from the
    // second, so x stands; a middle of 250 gives 30 against 70, and the mark goes to 200.
    if (governed && std::abs(governed->Middle() - middle) <= std::abs(over->Middle() - middle)) return x;
    return over->left;
}

// Turns the null of an unknown kind into an empty string, which InsertDynamic takes as the sign to
// do nothing.
std::string DynamicGlyphName(int16_t kind) {
    const char* name = DynamicsKinds::GlyphName(kind);
    return name ? name : "";
}

int16_t DynamicVelocity(Document* document, int16_t kind) {
    if (!document) AssertFailed("doc", kDynamicInsertionFile, kDocumentLine);
    auto* preferences = DocumentPreferencesRel::Get<AuxNotePref>(document);
    if (!preferences) AssertFailed("pref", kDynamicInsertionFile, kPreferencesLine);
    return DynamicMarkVelocities::OfKind(preferences, kind);
}

// Only the horizontal offset can change; the height the drag gave the mark is written back as it
// was.
void SetUnderItsChord(GraphicPort* port, Dinamiche* mark) {
    Point at;
    mark->GetOffset(at);
    const int32_t x =
        UnderItsChord(port, MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark), mark->GetGlyph(), at.h);
    if (x != at.h) mark->SetOffset(x, at.v);
}

void ReapplyMovedDynamic(Document* document, Dinamiche* mark, MeasureStaff* from, int32_t fromX,
                         int32_t fromY) {
    MeasureStaff* to = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    Point at;
    mark->GetOffset(at);
    // Both places are needed for a comparison, and an unmoved mark is dropped here before any
    // staff is walked.
    if (!from || !to || (to == from && at.h == fromX && at.v == fromY)) return;
    // A mark that sets no velocity governs no chord, wherever it stands.
    if (!DynamicMarkVelocities::SetsVelocity(document, mark)) return;
    // The mark already stands at its new place when this runs, so the state before the move can no
    // longer be read from the score. The former place tells Remember where to imagine the mark
    // instead.
    const DynamicMarkVelocities::FormerPlace former{mark, from, fromX, fromY};
    const DynamicMarkVelocities::Governors before =
        DynamicMarkVelocities::Remember(document, DocMeasureStaffRel::GetDocStaff(to), &former);
    DynamicMarkVelocities::Follow(document, before);
}

void ApplyEveryDynamicVelocity(Document* document) {
    // Without a mark at or before it on its staff a chord keeps its velocity.
    std::vector<std::pair<Chords*, int16_t>> governed;
    // The walk only collects; notes are changed after it has ended, so no velocity is written
    // while ForEachChord is still reading the staves.
    DynamicMarkVelocities::ForEachChord(document, {},
                                        [&](Chords* chord, const DynamicMarkVelocities::InForce& inForce) {
                                            if (inForce.mark) governed.emplace_back(chord, inForce.velocity);
                                        });
    for (const auto& [chord, velocity] : governed)
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            PlaybackUpkeep::SetNoteVelocity(note, velocity);
}

// Looks up the one chord the note belongs to, so the note must already be linked to its chord.
// Without a chord, or without preferences to read velocities from, it leaves the note alone.
void ApplyGoverningDynamicVelocity(Document* document, GenericNote* note) {
    AuxNotePref* preferences = DynamicMarkVelocities::PreferencesOf(document);
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    if (!preferences || !chord) return;
    const DynamicMarkVelocities::InForce inForce = DynamicMarkVelocities::AtChord(preferences, chord);
    if (inForce.mark) PlaybackUpkeep::SetNoteVelocity(note, inForce.velocity);
}

Dinamiche* PlaceDynamic(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y, int16_t kind,
                        FontSymbol* glyph, WindowSheet* sheet) {
    if (!crd.GetSystem() || !crd.GetMeasure() || !crd.GetStaff() || !crd.GetMeasureStaff())
        AssertFailed("s && mis && st", kDynamicInsertionFile, kStructureLine);
    // The click arrives in page and system coordinates, while a mark stores thousandths of its
    // measure staff.
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* mark = new Dinamiche(glyph, UnderItsChord(port, crd.GetMeasureStaff(), glyph, at.x), at.y);
    // The chords the new mark comes to govern sound at its velocity.
    const bool setsVelocity = DynamicVelocity(crd.document, kind) != kNoVelocity;
    DynamicMarkVelocities::Governors before;
    // Must come before InsertOrdered: once the mark is linked, the old governors can no longer be
    // told from the new ones, and Follow would find no difference.
    if (setsVelocity)
        before = DynamicMarkVelocities::Remember(crd.document,
                                                 DocMeasureStaffRel::GetDocStaff(crd.GetMeasureStaff()));
    MeasureStaffMeasStaffSymRel::InsertOrdered(crd.GetMeasureStaff(), mark);
    // Needs the mark linked, since the ink to avoid is that around its place in the measure staff,
    // and comes before the sheet takes the mark in.
    MarkRoom::ClearOfTheInk(port, mark);
    if (sheet) sheet->Insert(crd.GetPage(), mark, false);
    if (setsVelocity) DynamicMarkVelocities::Follow(crd.document, before);
    return mark;
}

void InsertDynamic(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, int16_t kind,
                   WindowSheet* sheet) {
    const std::string name = DynamicGlyphName(kind);
    // Tested before the glyph is acquired, so a refused click takes no font symbol reference.
    if (name.empty() || !crd.GetSystem()) return; // no such mark, or a page without systems
    MeasureStaffCrd msc(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    FindMeasureStaffAt(msc, x, y);
    PlaceDynamic(port, msc, x, y, kind, AcquireFontSymbol(port, crd.document, name.c_str()), sheet);
}

void InstallDynamicEntry() {
    // A slot that is already filled is kept, so a second call changes nothing.
    if (ClickEntries::Get(ClickEntries::Dynamic)) return;
    // The dispatcher's general count argument carries the palette item here, which is the kind of
    // the mark.
    ClickEntries::Install(ClickEntries::Dynamic, [](const ClickArguments& a) {
        InsertDynamic(*a.crd, a.port, a.x, a.y, a.count, a.sheet);
    });
}
