#include "edit/structure/VerseRoom.h"

#include "display/WindowZuna.h"
#include "edit/notes/StruckChordSymbols.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/LyricsFollowStaves.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "port/GraphicPort.h"
#include "port/Rect.h"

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
// Signs of two staves stand a quarter line space apart at least.
constexpr int32_t kSignAirDivisor = 4;
// The step between two verses sung on one note, in line spaces: the lyric
// tool puts each new verse that far under the one before.
constexpr int32_t kVerseStepLineSpaces = 2;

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

// The white kept between the staff's music and the verses sung under it, in
// hundredths of the staff's line space.
constexpr int32_t kVerseUnderMusicAirPercent = 25;
constexpr int32_t kHundredthsInVerseRoom = 100;
// How far under its staff's bottom line a slur's arc is read, line spaces.
constexpr int32_t kSlurReachLineSpaces = 4;

// Whether the chord symbol's music reaches over to another staff: a stem
// over two staves, or a beam joining the chords of two.
bool ReachesAnotherStaff(ChordSymbol* drawn) {
    for (Stem* stem : Children<ChordSymbolStemRel>(drawn)) {
        if (stem->IsCrossStaff()) return true;
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker); beam && beam->IsCrossBeam()) return true;
    }
    return false;
}

// The beams under the notes that the chord symbol's stems hold, each added
// to `beams` once.
void AddBeamsUnder(ChordSymbol* drawn, std::vector<Beam*>& beams) {
    for (Stem* stem : Children<ChordSymbolStemRel>(drawn))
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
                    beam && beam->GetDirection() == Beam::kDown &&
                    std::find(beams.begin(), beams.end(), beam) == beams.end())
                    beams.push_back(beam);
}

// Where a beam under its notes lies: between its stems, as deep as the
// deeper end of them (each stem ends on the beam's lower edge), page units.
Rect BeamUnderInk(GraphicPort* port, Beam* beam) {
    Rect ink{0, 0, 0, 0};
    for (BeamMarker* marker : beam->Markers()) {
        auto* stem = dynamic_cast<Stem*>(marker->GetHolder());
        ChordSymbol* drawn = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
        const Rect chord = drawn ? drawn->GetInkBounds(port) : Rect{0, 0, 0, 0};
        if (!chord.EmptyRect()) ink = ink.EmptyRect() ? chord : ink.RectUnion(chord);
    }
    return ink;
}

// Whether every end of the slur holds on to the staff.
bool SlurOfStaff(Slur* slur, const Staff* staff) {
    for (int k = 0; k < Slur::kPoints; ++k)
        if (MeasureStaff* anchor = slur->GetAnchor(k); anchor && anchor->GetStaff() != staff) return false;
    return true;
}

// The pieces of the arcs of the staff's slurs in the system (a slur bent
// under the notes hangs lower than their stems), page units: the pieces that
// begin within kSlurReachLineSpaces of the staff's bottom line, not those of
// a slur's other half in the next system. A slur to another staff is left
// out.
void AddSlursOf(GraphicPort* port, System* system, const Staff* staff, std::vector<Rect>& inks) {
    Page* page = PageSystemRel::GetPage(system);
    if (!page) return;
    const int32_t reach =
        system->GetTop() + staff->GetBottom() + kSlurReachLineSpaces * staff->GetLineSpace();
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            if (cell->GetStaff() != staff) continue;
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                auto* mark = dynamic_cast<MarkSlur*>(symbol);
                Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
                if (!slur || !SlurOfStaff(slur, staff)) continue;
                RectList rects;
                mark->AddBoundsToRegion(port, page, rects, nullptr);
                port->SetOrigin(0, 0);
                for (const Rect& rect : rects)
                    if (!rect.EmptyRect() && rect.top < reach) inks.push_back(rect);
            }
        }
}

// The ink the staff's own music draws in the system, which the verses sung
// under it stand under: its chords (heads, ledger lines, stems and flags)
// and the beams and slurs under them, page units. Music reaching over to
// another staff is that staff's too, and left out.
std::vector<Rect> MusicInk(GraphicPort* port, System* system, const Staff* staff) {
    std::vector<Rect> inks;
    std::vector<Beam*> beams;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            if (cell->GetStaff() != staff) continue;
            for (ChordSymbol* drawn : ChordSymbolsOf(cell)) {
                if (ReachesAnotherStaff(drawn)) continue;
                if (const Rect ink = drawn->GetInkBounds(port); !ink.EmptyRect()) inks.push_back(ink);
                AddBeamsUnder(drawn, beams);
            }
        }
    for (Beam* beam : beams)
        if (const Rect ink = BeamUnderInk(port, beam); !ink.EmptyRect()) inks.push_back(ink);
    AddSlursOf(port, system, staff, inks);
    return inks;
}

// The lyrics sung under the staff in the system: those whose first line
// stands below its bottom line.
std::vector<Liriche*> VersesUnder(System* system, const Staff* staff) {
    std::vector<Liriche*> lyrics;
    ForEachVoiceOn(system, staff, [&](Voice* voice) {
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                if (auto* lyric = dynamic_cast<Liriche*>(attribute);
                    lyric && lyric->GetOffset().v > staff->GetBottom())
                    lyrics.push_back(lyric);
    });
    return lyrics;
}

// The verses sung under the staff stand under its music: the ink of every
// syllable stands a quarter of a line space clear of the ink of the staff's
// chords, beams and slurs over the same stretch of the page, so that a stem turned
// down or a beam under the notes never runs into a word. Where one does not,
// all the staff's verses in the system move down together, each verse staying
// on one line and the verses keeping their steps; nothing moves up. Whether a
// lyric moved.
bool SetVersesUnderTheMusic(GraphicPort* port, System* system, const Staff* staff) {
    const std::vector<Liriche*> lyrics = VersesUnder(system, staff);
    if (lyrics.empty()) return false;
    const std::vector<Rect> music = MusicInk(port, system, staff);
    const int32_t air = staff->GetLineSpace() * kVerseUnderMusicAirPercent / kHundredthsInVerseRoom;
    int32_t drop = 0;
    for (Liriche* lyric : lyrics) {
        const Rect verse = lyric->GetPageInk(port);
        if (verse.EmptyRect()) continue;
        for (const Rect& ink : music)
            if (verse.left < ink.right && ink.left < verse.right)
                drop = std::max(drop, ink.bottom + air - verse.top);
    }
    if (drop <= 0) return false;
    for (Liriche* lyric : lyrics)
        lyric->SetOffset(lyric->GetOffset().h, lyric->GetOffset().v + drop);
    return true;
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

// The drawn ink of the staff's own signs in the system: its clefs, key and
// time signatures, which stand out of the staff (a treble clef's top and
// tail) however the notes lie.
std::vector<Rect> SignInk(GraphicPort* port, System* system, const Staff* staff) {
    std::vector<Rect> inks;
    Page* page = PageSystemRel::GetPage(system);
    if (!page) return inks;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            if (cell->GetStaff() != staff) continue;
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                if (!dynamic_cast<Claf*>(symbol) && !dynamic_cast<ClafSignature*>(symbol) &&
                    !dynamic_cast<TimeSignature*>(symbol))
                    continue;
                RectList rects;
                symbol->AddBoundsToRegion(port, page, rects, nullptr);
                port->SetOrigin(0, 0);
                for (const Rect& rect : rects)
                    if (!rect.EmptyRect()) inks.push_back(rect);
            }
        }
    return inks;
}

// Whether the two staves are the staves of one double or custom staff,
// whose gap the user sets ("Écart des portées doubles").
bool OfOneGroup(const Staff* upper, const Staff* lower) {
    auto* high = dynamic_cast<const StaffBot*>(upper);
    auto* low = dynamic_cast<const StaffBot*>(lower);
    return high && low &&
           StaffCustomStaffBotRel::GetStaffCustom(const_cast<StaffBot*>(high)) ==
               StaffCustomStaffBotRel::GetStaffCustom(const_cast<StaffBot*>(low));
}

// How far the lower staff must go down for the upper staff's signs to stand
// a quarter line space clear of the lower staff's signs beside them; kNoInk
// where they stand clear, or where the staves share one group.
int32_t RoomTheSignsLack(GraphicPort* port, System* system, const Staff* upper, const Staff* lower) {
    const std::vector<Rect> above = SignInk(port, system, upper);
    const std::vector<Rect> under = SignInk(port, system, lower);
    if (OfOneGroup(upper, lower)) return kNoInk;
    const int32_t air = upper->GetLineSpace() / kSignAirDivisor;
    int32_t lacking = kNoInk;
    for (const Rect& high : above)
        for (const Rect& low : under)
            if (high.left < low.right + air && low.left < high.right + air)
                lacking = std::max(lacking, high.bottom + air - low.top);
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

// The lyrics of one voice number on a staff of the system, with the reach
// of their heights and of their ink.
struct VoiceVerses {
    std::vector<Liriche*> lyrics;
    int32_t highest = INT32_MAX; // the least height (y offset)
    int32_t lowest = kNoInk;     // the greatest height
    int32_t inkTop = INT32_MAX;
    int32_t inkBottom = kNoInk;
};

// The lyrics sung on the staff in the system, by voice number in order.
std::map<uint16_t, VoiceVerses> VersesByVoice(GraphicPort* port, System* system, const Staff* staff) {
    std::map<uint16_t, VoiceVerses> voices;
    ForEachVoiceOn(system, staff, [&](Voice* voice) {
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                    VoiceVerses& verses = voices[voice->GetNumber()];
                    verses.lyrics.push_back(lyric);
                    verses.highest = std::min(verses.highest, lyric->GetOffset().v);
                    verses.lowest = std::max(verses.lowest, lyric->GetOffset().v);
                    const Rect ink = lyric->GetPageInk(port);
                    if (ink.EmptyRect()) continue;
                    verses.inkTop = std::min(verses.inkTop, static_cast<int32_t>(ink.top));
                    verses.inkBottom = std::max(verses.inkBottom, static_cast<int32_t>(ink.bottom));
                }
    });
    return voices;
}

// How far a voice's verses must move down to stand under the verses above
// them: the voice's first verse a verse step under the lowest verse above,
// and its ink clear of theirs (a verse of several lines reaches further).
int32_t DropUnderVersesAbove(const VoiceVerses& verses, int32_t lowestAbove, int32_t inkBottomAbove,
                             int32_t step) {
    int32_t drop = lowestAbove + step - verses.highest;
    if (inkBottomAbove != kNoInk && verses.inkBottom != kNoInk)
        drop = std::max(drop, inkBottomAbove + 1 - verses.inkTop);
    return std::max(drop, 0);
}

// The verses of the voices sung on one staff of the system stand one under
// another, in the order of the voices' numbers: a voice's highest verse goes
// a verse step (the two line spaces the lyric tool leaves between the verses
// of one note) under the lowest verse of the voices before it, its ink clear
// of theirs, so that the syllables of two voices sung at one place never print
// over each other. Each voice's verses move together, keeping their own steps;
// nothing moves up, and verses already clear stay where they are. Whether a
// lyric moved.
bool SetVoicesVersesApart(GraphicPort* port, System* system, const Staff* staff) {
    const std::map<uint16_t, VoiceVerses> voices = VersesByVoice(port, system, staff);
    if (voices.size() < 2) return false;
    const int32_t step = kVerseStepLineSpaces * staff->GetLineSpace();
    bool moved = false;
    int32_t lowestAbove = kNoInk;
    int32_t inkBottomAbove = kNoInk;
    for (const auto& [number, verses] : voices) {
        int32_t drop = 0;
        if (lowestAbove != kNoInk) drop = DropUnderVersesAbove(verses, lowestAbove, inkBottomAbove, step);
        for (Liriche* lyric : drop > 0 ? verses.lyrics : std::vector<Liriche*>{})
            lyric->SetOffset(lyric->GetOffset().h, lyric->GetOffset().v + drop);
        moved = moved || drop > 0;
        lowestAbove = std::max(lowestAbove, verses.lowest + drop);
        if (verses.inkBottom != kNoInk) inkBottomAbove = std::max(inkBottomAbove, verses.inkBottom + drop);
    }
    return moved;
}

} // namespace

bool SetVersesOfVoicesApart(GraphicPort* port, System* system) {
    if (!port || !system) return false;
    bool moved = false;
    for (Staff* staff : SystemStaffIterator(system))
        moved = SetVoicesVersesApart(port, system, staff) || moved;
    return moved;
}

bool SetVersesUnderTheMusic(GraphicPort* port, System* system) {
    if (!port || !system) return false;
    bool moved = false;
    for (Staff* staff : SystemStaffIterator(system))
        moved = SetVersesUnderTheMusic(port, system, staff) || moved;
    return moved;
}

int32_t GiveVersesRoom(GraphicPort* port, System* system) {
    if (!port || !system) return 0;
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(system))
        staves.push_back(staff);
    int32_t grown = 0;
    for (size_t i = 0; i + 1 < staves.size(); ++i) {
        const int32_t lacking = std::max(RoomTheVersesLack(port, system, staves[i], staves[i + 1]),
                                         RoomTheSignsLack(port, system, staves[i], staves[i + 1]));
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

// The verses of the voices of each staff of the systems set one under
// another, then under the staff's music, each system once; whether a lyric
// moved.
bool SetVersesOfVoicesApart(GraphicPort* port, const std::vector<System*>& systems) {
    bool moved = false;
    std::set<System*> done;
    for (System* system : systems)
        if (done.insert(system).second) {
            moved = SetVersesOfVoicesApart(port, system) || moved;
            moved = SetVersesUnderTheMusic(port, system) || moved;
        }
    return moved;
}

} // namespace

namespace {

// The sheet of the window that shows the document, where one does.
WindowSheet* SheetShowing(Document* document) {
    WindowZuna* window = WindowZuna::instance;
    return window && window->GetDocument() == document ? window->GetSheet() : nullptr;
}

} // namespace

bool KeepGrownSystemsOnPages(GraphicPort* port, Document* document) {
    const std::vector<System*> systems = DocumentSystems(document);
    // The texts by the music go with the staves that the growth moves.
    PageTextsByTheMusic texts(port, SheetShowing(document), document);
    const bool versesMoved = SetVersesOfVoicesApart(port, systems);
    const std::map<System*, int32_t> growth = GrowthForVerses(port, systems);
    DealGrownSystems(port, document, growth);
    texts.Follow();
    return versesMoved || !growth.empty();
}

bool KeepRoomForVerses(GraphicPort* port, Document* document, const std::vector<System*>& systems) {
    PageTextsByTheMusic texts(port, SheetShowing(document), document);
    const bool versesMoved = SetVersesOfVoicesApart(port, systems);
    const std::map<System*, int32_t> growth = GrowthForVerses(port, systems);
    if (growth.empty()) return versesMoved;
    DealGrownSystems(port, document, growth);
    texts.Follow();
    return true;
}
