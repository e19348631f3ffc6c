#include "tools/insert/DynamicInsertion.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteOn.h"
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
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/LineMarkInsertion.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDynamicInsertionFile = "DynamicInsertion";
constexpr int kStructureLine = 61;
constexpr int kDocumentLine = 89;
constexpr int kPreferencesLine = 91;
constexpr int16_t kNoVelocity = DynamicMarkVelocities::kNoVelocity;

void SetChordVelocity(Chords* chord, int16_t velocity) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        PlaybackUpkeep::SetNoteVelocity(note, velocity);
}

// Every chord of the measure staff gets the velocity that the function gives
// for its stem x, if any.
template <typename Governing>
void SetVelocitiesInDynamicInsertion(MeasureStaff* measureStaff, Governing governing) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
            if (!chordSymbol) continue;
            if (const std::optional<int16_t> velocity = governing(chordSymbol->GetX()))
                SetChordVelocity(chord, *velocity);
        }
}

} // namespace

std::string DynamicGlyphName(int16_t kind) {
    const char* name = DynamicsKinds::GlyphName(kind);
    return name ? name : "";
}

int16_t DynamicVelocity(Document* document, int16_t kind) {
    if (!document) AssertFailed("doc", kDynamicInsertionFile, kDocumentLine);
    auto* preferences = DocumentPreferencesRel::Get<AuxNotePref>(document);
    if (!preferences) AssertFailed("pref", kDynamicInsertionFile, kPreferencesLine);
    const int entry = DynamicsKinds::VelocityEntry(kind);
    return entry ? preferences->GetVelocityEntry(entry) : kNoVelocity;
}

void ApplyDynamicVelocity(const MeasureStaffCrd& crd, int32_t x, int16_t velocity) {
    DynamicMarkVelocities::ApplyAfter(crd.GetMeasureStaff(), x, velocity);
}

void ReapplyMovedDynamic(Document* document, Dinamiche* mark, MeasureStaff* from, int32_t fromX) {
    MeasureStaff* to = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    auto* preferences = document ? DocumentPreferencesRel::Get<AuxNotePref>(document) : nullptr;
    Point at;
    mark->GetOffset(at);
    if (!from || !to || !preferences || (to == from && at.h == fromX)) return;
    // The old place first: its notes go back to the dynamic before it (which
    // may be this mark again, moved to the left over them).
    DynamicMarkVelocities::RestoreAfterRemoval(document, from, fromX);
    const int16_t own = DynamicMarkVelocities::OfMark(preferences, mark);
    if (own == kNoVelocity) return;
    DynamicMarkVelocities::ApplyAfter(to, at.h, own);
}

void ApplyEveryDynamicVelocity(Document* document) {
    auto* preferences = document ? DocumentPreferencesRel::Get<AuxNotePref>(document) : nullptr;
    if (!preferences) return;
    // The velocity in force on each staff at the end of the measures walked.
    std::map<DocStaff*, int16_t> carried;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                    DocStaff* staff = DocMeasureStaffRel::GetDocStaff(measureStaff);
                    std::vector<std::pair<int32_t, int16_t>> marks; // (x, velocity)
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
                        if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                            const int16_t velocity = DynamicMarkVelocities::OfMark(preferences, mark);
                            if (velocity == kNoVelocity) continue;
                            Point at;
                            mark->GetOffset(at);
                            marks.emplace_back(at.h, velocity);
                        }
                    std::sort(marks.begin(), marks.end());
                    const auto found = carried.find(staff);
                    const std::optional<int16_t> before =
                        found == carried.end() ? std::nullopt : std::optional<int16_t>(found->second);
                    // Without a mark here or earlier on the staff no chord's velocity changes.
                    if (marks.empty() && !before) continue;
                    // A chord is governed by the last mark at or before it, else by the staff's earlier one.
                    SetVelocitiesInDynamicInsertion(measureStaff, [&](int32_t x) {
                        std::optional<int16_t> governing = before;
                        for (const auto& [markX, velocity] : marks)
                            if (markX <= x) governing = velocity;
                        return governing;
                    });
                    if (!marks.empty()) carried[staff] = marks.back().second;
                }
}

void ApplyGoverningDynamicVelocity(Document* document, GenericNote* note) {
    auto* preferences = document ? DocumentPreferencesRel::Get<AuxNotePref>(document) : nullptr;
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (!preferences || !chordSymbol || !measureStaff) return;
    // A mark written under the chord governs it: the marks before the next place count.
    const std::optional<int16_t> velocity =
        DynamicMarkVelocities::GoverningBefore(preferences, measureStaff, chordSymbol->GetX() + 1);
    if (velocity) PlaybackUpkeep::SetNoteVelocity(note, *velocity);
}

Dinamiche* PlaceDynamic(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y, int16_t kind,
                        FontSymbol* glyph, WindowSheet* sheet) {
    if (!crd.GetSystem() || !crd.GetMeasure() || !crd.GetStaff() || !crd.GetMeasureStaff())
        AssertFailed("s && mis && st", kDynamicInsertionFile, kStructureLine);
    const MeasurePoint at = MeasurePosition(port, crd, x, y);
    auto* mark = new Dinamiche(glyph, at.x, at.y);
    MeasureStaffMeasStaffSymRel::InsertOrdered(crd.GetMeasureStaff(), mark);
    if (sheet) sheet->Insert(crd.GetPage(), mark, false);
    const int16_t velocity = DynamicVelocity(crd.document, kind);
    if (velocity != kNoVelocity) ApplyDynamicVelocity(crd, at.x, velocity);
    return mark;
}

void InsertDynamic(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, int16_t kind,
                   WindowSheet* sheet) {
    const std::string name = DynamicGlyphName(kind);
    if (name.empty() || !crd.GetSystem()) return; // no such mark, or a page without systems
    MeasureStaffCrd msc(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    FindMeasureStaffAt(msc, x, y);
    PlaceDynamic(port, msc, x, y, kind, AcquireFontSymbol(port, crd.document, name.c_str()), sheet);
}

void InstallDynamicEntry() {
    if (ClickEntries::Get(ClickEntries::Dynamic)) return;
    ClickEntries::Install(ClickEntries::Dynamic, [](const ClickArguments& a) {
        InsertDynamic(*a.crd, a.port, a.x, a.y, a.count, a.sheet);
    });
}
