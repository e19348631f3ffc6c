#include "edit/structure/VerseRoom.h"

#include "edit/notes/StruckChordSymbols.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/LyricsFollowStaves.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/Liriche.h"
#include "model/notes/ChordSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// The air kept between the lowest verse and the ink of the staff below, in
// line spaces of the staff the verses are sung on.
constexpr int32_t kVerseAirLineSpaces = 1;
// The room made keeps a quarter of a line space over what the verse needs:
// text measured again at another zoom may reach a unit or two further, and
// that must not move the staves once more.
constexpr int32_t kVerseRoomSlackDivisor = 4;
constexpr int32_t kNoInk = INT32_MIN;

// Visits every voice of the system's measures drawn on the staff.
template <class Visit> void ForEachVoiceOn(System* system, const Staff* staff, Visit visit) {
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            if (cell->GetStaff() != staff) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                visit(voice);
        }
}

// The ink of the syllables sung on the staff in the system, every verse and
// every line, page units.
std::vector<Rect> VerseInk(GraphicPort* port, System* system, const Staff* staff) {
    std::vector<Rect> inks;
    ForEachVoiceOn(system, staff, [&](Voice* voice) {
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                    const Rect ink = lyric->GetPageInk(port);
                    if (!ink.EmptyRect()) inks.push_back(ink);
                }
    });
    return inks;
}

// The ink the staff's chords draw in the system (heads, ledger lines, stems
// and flags), page units.
std::vector<Rect> ChordInk(GraphicPort* port, System* system, const Staff* staff) {
    std::vector<Rect> inks;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            if (cell->GetStaff() != staff) continue;
            for (ChordSymbol* drawn : ChordSymbolsOf(cell))
                if (const Rect ink = drawn->GetInkBounds(port); !ink.EmptyRect()) inks.push_back(ink);
        }
    return inks;
}

// How far the staves from `lower` down must move so that the verses sung on
// `upper` stand the air clear of the lower staff's ink: of its lines
// everywhere, of its chords where they stand over the same stretch of the
// page (the air apart sideways counts as the same); 0 or less when they do.
int32_t RoomTheVersesLack(GraphicPort* port, System* system, const Staff* upper, const Staff* lower) {
    const std::vector<Rect> verses = VerseInk(port, system, upper);
    if (verses.empty()) return 0;
    const int32_t air = kVerseAirLineSpaces * upper->GetLineSpace();
    int32_t lowest = kNoInk;
    for (const Rect& verse : verses)
        lowest = std::max(lowest, verse.bottom);
    int32_t lacking = lowest + air - (system->GetTop() + lower->GetTop());
    for (const Rect& chord : ChordInk(port, system, lower))
        for (const Rect& verse : verses)
            if (verse.left < chord.right + air && chord.left < verse.right + air)
                lacking = std::max(lacking, verse.bottom + air - chord.top);
    return lacking;
}

// Moves every staff after the first `kept` of the system down by `amount`,
// their lyrics with them, and lengthens the system by as much.
void MoveStavesDown(System* system, const std::vector<Staff*>& staves, size_t kept, int32_t amount) {
    {
        const LyricsFollowStaves lyrics(system);
        for (size_t i = kept; i < staves.size(); ++i)
            staves[i]->SetTop(staves[i]->GetTop() + amount);
    }
    system->SetHeight(system->GetHeight() + amount);
}

// The systems under one that grew on its page move down by as much, so that
// the room between the systems (where the last staff's verses and low notes
// hang) stays as it was; where the page's last system would then leave the
// paper, the page's systems stand at even steps again as before.
void KeepRoomUnderGrownSystems(Document* document, const std::map<System*, int32_t>& growth) {
    std::set<Page*> pages;
    for (const auto& [system, grown] : growth)
        if (grown > 0) pages.insert(PageSystemRel::GetPage(system));
    for (Page* page : pages) {
        if (!page) continue;
        int32_t shift = 0;
        int32_t bottom = 0;
        for (System* system : Children<PageSystemRel>(page)) {
            if (shift != 0) system->SetTop(system->GetTop() + shift);
            const auto found = growth.find(system);
            if (found != growth.end()) shift += found->second;
            bottom = system->GetTop() + system->GetHeight();
        }
        if (bottom > Document::_pageHeight - page->GetBottomMargin()) SpreadSystemTops(document, page);
    }
}

// The systems that grew keep the room under them, and go on to the next
// pages where their page no longer holds them; the page strip, the first
// systems' indents and the measures of the systems that moved follow.
void DealGrownSystems(GraphicPort* port, Document* document, const std::map<System*, int32_t>& growth) {
    KeepRoomUnderGrownSystems(document, growth);
    System* moved = KeepSystemsWithinPages(document);
    if (moved) ShiftSystemsToLeftMargin(document);
    if (!port) return;
    UpdateFirstSystemIndents(port, document);
    if (moved) RespaceSystemsFromForSigns(port, document, moved);
}

} // namespace

int32_t GiveVersesRoom(GraphicPort* port, System* system) {
    if (!port || !system) return 0;
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(system))
        staves.push_back(staff);
    int32_t grown = 0;
    for (size_t i = 0; i + 1 < staves.size(); ++i) {
        const int32_t lacking = RoomTheVersesLack(port, system, staves[i], staves[i + 1]);
        if (lacking <= 0) continue;
        const int32_t amount = lacking + staves[i]->GetLineSpace() / kVerseRoomSlackDivisor;
        MoveStavesDown(system, staves, i + 1, amount);
        grown += amount;
    }
    return grown;
}

namespace {

// How much each of the systems grew to give its verses room, each once; the
// systems that did not grow are left out.
std::map<System*, int32_t> GrowthForVerses(GraphicPort* port, const std::vector<System*>& systems) {
    std::map<System*, int32_t> growth;
    for (System* system : systems)
        if (!growth.count(system))
            if (const int32_t grown = GiveVersesRoom(port, system)) growth[system] = grown;
    return growth;
}

} // namespace

bool KeepGrownSystemsOnPages(GraphicPort* port, Document* document) {
    const std::map<System*, int32_t> growth = GrowthForVerses(port, DocumentSystems(document));
    DealGrownSystems(port, document, growth);
    return !growth.empty();
}

bool KeepRoomForVerses(GraphicPort* port, Document* document, const std::vector<System*>& systems) {
    const std::map<System*, int32_t> growth = GrowthForVerses(port, systems);
    if (growth.empty()) return false;
    DealGrownSystems(port, document, growth);
    return true;
}
