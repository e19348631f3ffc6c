/*
 * Builds new staves below the existing ones in every system of a score. AddStaves checks the
 * requests, then for each one makes document staves and walks the systems: a staff builder makes
 * an entry, FillStaff gives its staves a measure staff in every measure, and PlaceInStaffAddition
 * links the entry to the system and to a staff group shared by all systems. The system's height is
 * the running state: each builder raises it past its entry, and the next entry is placed from
 * there. Connections, document links, channels and page layout follow once every system has its
 * entries.
 */
#include "edit/structure/StaffAddition.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/StaffChannels.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MultiPause.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr const char* kStaffAdditionModule = "Zuna-Staff";
constexpr const char* kGroupName = "Sans titre";
constexpr int16_t kStaffAdditionFiveLines = 5;
constexpr int16_t kStaffFlag = 1;
// The distance above a system's first new staff group when no staff is there yet.
constexpr int32_t kFirstDistance = 200;
// Where a signature stands in a system's first measure and in the others.
constexpr int32_t kSystemStartX = 500;
constexpr int32_t kMeasureX = 100;
constexpr int16_t kFirstMeasure = 1;

constexpr uint8_t kTrebleType = 1;
constexpr uint8_t kBassType = 2;
constexpr uint8_t kPercussionKind = 1;

// The counts of document staves of the fixed arrangements, by kind.
constexpr int16_t kCounts[] = {1, 2, 0, 3, 3};
constexpr int16_t kDoubleCount = 2;

// A percussion staff shows no key signature: its lines stand for
// instruments, not pitches.
struct StartClef {
    const char* glyph;
    int32_t y;
    // Serves twice: as the kind of the clef sign, and as the number put into the name of the key
    // signature's glyph. The percussion clef has the same value as the treble clef, but takesKey
    // keeps it out of the glyph name.
    uint8_t kind;
    // When false, FillStaff makes no key signature for the staff; the time signature is still
    // copied.
    bool takesKey;
};
constexpr StartClef kTreble{"ChiaveSol", -100, kTrebleType, true};
constexpr StartClef kBass{"ChiaveFa", -300, kBassType, true};
constexpr StartClef kPercussion{"ChiaveScatola", -200, kPercussionKind, false};

// Any type other than kBassType gives the treble clef.
StartClef ClefOfType(uint8_t type) {
    return type == kBassType ? kBass : kTreble;
}

// The clef of the sub-staff at `position` (from 1) of a group of the kind.
StartClef ClefAtPosition(int16_t kind, int position) {
    // Positions 2 and 3 are both bass, so a double staff comes out as treble, bass. The voice and
    // organ arrangements pass their two-staff part as kDouble and get the same pair.
    if (kind == StaffRequest::kCustom || position > 3) return kPercussion;
    return position == 1 ? kTreble : kBass;
}

// The key signature's name for a staff of another clef: the kind after "cs" replaced.
std::string KeyNameForClefInStaffAddition(const std::string& name, uint8_t clefKind) {
    // A name that does not begin with "cs" carries no clef number to replace and is returned as it
    // is.
    if (name.rfind("cs", 0) != 0) return name;
    size_t end = 2;
    // Skips the whole old number, however many digits it has: "cs1x" for clef kind 2 gives "cs" +
    // "2" + "x" = "cs2x". With no digit after "cs" the new number is simply inserted.
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    return "cs" + std::to_string(clefKind) + name.substr(end);
}

// The request's instruments, each the document staves of one staff group of
// a system (one row of the mixer): a voice and a piano, a piano and a pedal
// staff, or the request's staves together.
std::vector<std::vector<DocStaff*>> InstrumentsOf(const StaffRequest& request,
                                                  const std::vector<DocStaff*>& docStaves) {
    const auto first = docStaves.begin();
    switch (request.kind) {
    case StaffRequest::kVoice:
        // Staff 0 is the voice, staves 1 and 2 the double staff. The split must match the order in
        // which AddStaves hands docStaves to the builders.
        return {{first, first + 1}, {first + 1, docStaves.end()}};
    case StaffRequest::kOrgan:
        // The other way round from the voice: staves 0 and 1 are the double staff, staff 2 the
        // single bass staff.
        return {{first, first + kDoubleCount}, {first + kDoubleCount, docStaves.end()}};
    default:
        return {docStaves};
    }
}

// Previous() on a fresh cursor starts from the end and gives the system's bottom entry. A system
// without entries takes over the distance found in the system before it.
int32_t DistanceOfLastEntry(System* system, int32_t previous) {
    MultiStaff* last = Children<SystemStaffRel>(system).Previous();
    return last ? last->GetLowerDistance() : previous;
}

// Both links are needed: SetStaffConnections later looks among the system's entries for the one
// that belongs to the group.
void PlaceInStaffAddition(System* system, AllStaff* group, MultiStaff* entry) {
    SystemStaffRel::Link(system, entry);
    AllMultiStaffRel::Link(group, entry);
}

// The measure staves of a new staff in every measure of the system.
void FillStaff(GraphicPort* port, Document* document, System* system, DocStaff* docStaff, Staff* staff,
               const StartClef& clef) {
    DocStaffStaffRel::Link(docStaff, staff);
    int16_t position = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        ++position;
        MeasureStaff* cell = DocMeasureStaffRel::NewMeasureStaff(docStaff, measure, staff);
        Check(cell != nullptr, "mis_staff", kStaffAdditionModule, __LINE__);
        // The start clef goes into the first measure only; position counts from 1 in each system.
        if (position == kFirstMeasure)
            MeasureStaffMeasStaffSymRel::NewStaticClaf(cell, AcquireFontSymbol(port, document, clef.glyph),
                                                       clef.kind, 0, 0, clef.y);
        CopyTimeSignatureToNewStaff(port, document, measure, cell, staff, 0);
        if (clef.takesKey)
            CopyKeySignatureToNewStaff(port, document, measure, cell, staff, position, clef.kind);
        // A multi-measure rest shows its sign on every staff, the new one too.
        if (dynamic_cast<MultiMeasure*>(measure)) MeasureStaffMeasStaffSymRel::Link(cell, new MultiPause());
    }
}

// A page may be empty, so the search goes on until some page has a system.
bool HasSystem(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        if (Children<PageSystemRel>(page).Next()) return true;
    return false;
}

} // namespace

StaffRequest SingleStaffRequest() {
    return StaffRequest{StaffRequest::kSingle, kStaffAdditionFiveLines, 1};
}

StaffRequest DoubleStaffRequest() {
    return StaffRequest{StaffRequest::kDouble, kStaffAdditionFiveLines, 2};
}

StaffRequest VoiceStaffRequest() {
    return StaffRequest{StaffRequest::kVoice, kStaffAdditionFiveLines, 3};
}

StaffRequest OrganStaffRequest() {
    return StaffRequest{StaffRequest::kOrgan, kStaffAdditionFiveLines, 3};
}

StaffRequest CustomStaffRequest(int16_t lines, int16_t count) {
    return StaffRequest{StaffRequest::kCustom, lines, count};
}

bool IsValidStaffRequest(const StaffRequest& request) {
    // Must come before the lookup below, since the kind is the index into kCounts.
    if (request.kind < StaffRequest::kSingle || request.kind > StaffRequest::kOrgan) return false;
    if (request.lines < 1) return false;
    // The entry for kCustom in kCounts is 0 and is not used; a custom group may have any count
    // from 1. The other kinds need their exact count: a voice request with 2 staves is refused
    // because kCounts[3] is 3.
    if (request.kind == StaffRequest::kCustom) return request.count >= 1;
    return request.count == kCounts[request.kind];
}

MultiStaff* AddSimpleStaffToSystem(GraphicPort* port, Document* document, System* system, int16_t top,
                                   int32_t size, DocStaff* docStaff, uint8_t clefType) {
    auto* staff = new SimpleStaff(top, system->GetLeft(), system->GetRight(), kStaffAdditionFiveLines, size,
                                  kStaffFlag);
    // The new height is where a following entry can start: with top 1000, a staff height of 400
    // and a preferred distance of 300 it becomes 1700. The voice and organ arrangements read it
    // back as the top of their second entry.
    system->SetHeight(top + staff->GetHeight() + GetPrefStaffDistance());
    FillStaff(port, document, system, docStaff, staff, ClefOfType(clefType));
    return staff;
}

MultiStaff* AddCustomStaffToSystem(GraphicPort* port, Document* document, System* system, int16_t top,
                                   int32_t size, DocStaff* const* docStaves, const StaffRequest& request,
                                   int16_t gap) {
    auto* group = new StaffCustom(top, system->GetLeft(), system->GetRight(), size, request.count,
                                  request.lines, gap, kStaffFlag);
    // The gaps between the staves are added to the group's own height: 3 staves with a gap of 80
    // add 160.
    system->SetHeight(top + group->GetHeight() + gap * (request.count - 1) + GetPrefStaffDistance());
    int position = 0;
    for (StaffBot* subStaff = group->FirstSubStaff(); subStaff;
         subStaff = StaffCustom::NextSubStaff(subStaff)) {
        // Sub-staves and document staves pair up by position, so docStaves must hold at least as
        // many entries as the group has sub-staves. ClefAtPosition counts from 1, hence the + 1.
        FillStaff(port, document, system, docStaves[position], subStaff,
                  ClefAtPosition(request.kind, position + 1));
        ++position;
    }
    return group;
}

void CopyTimeSignatureToNewStaff(GraphicPort*, Document*, Measure* measure, MeasureStaff* measureStaff,
                                 Staff* staff, int16_t position) {
    TimeSignature* model = FindTimeSignature(measure);
    // A measure without a time signature gives the new staff none either.
    if (!model) return;
    FontSymbol* glyph = model->GetGlyph();
    // The new sign shares the model's glyph, so it takes a reference of its own; without it, two
    // signs would rest on one reference.
    if (glyph) glyph->AddRef();
    MeasureStaffMeasStaffSymRel::NewTimeSignature(
        measureStaff, glyph, position == kFirstMeasure ? kSystemStartX : kMeasureX,
        TimeSignature::StaffY(staff->GetLineCount()), model->IsHidden() ? 1 : 0, model->GetKind(),
        model->GetStyle());
}

void CopyKeySignatureToNewStaff(GraphicPort* port, Document* document, Measure* measure,
                                MeasureStaff* measureStaff, Staff*, int16_t position, uint8_t clefKind) {
    // The model is the score's first document staff. While AddStaves fills the systems, the staves
    // of the current request are not linked to the document yet, so they cannot be picked here. A
    // score without document staves, or a measure without a key signature on that staff, gets no
    // copy.
    DocStaff* first = Children<DocumentDocStaffRel>(document).Next();
    ClafSignature* model = first ? FindKeySignature(measure, first) : nullptr;
    if (!model) return;
    FontSymbol* glyph = nullptr;
    // Unlike the time signature, the glyph cannot be shared, since its name depends on the clef:
    // the matching symbol is acquired by name. A model without a glyph gives a signature without
    // one, with key and mode still copied.
    if (model->GetGlyph())
        glyph = AcquireFontSymbol(
            port, document,
            KeyNameForClefInStaffAddition(std::string(model->GetGlyph()->GetName()), clefKind).c_str());
    MeasureStaffMeasStaffSymRel::NewClafSignature(measureStaff, glyph,
                                                  position == kFirstMeasure ? kSystemStartX : kMeasureX, 0,
                                                  model->GetKey(), model->GetMode());
}

bool AddStaves(GraphicPort* port, Document* document, const std::vector<StaffRequest>& requests) {
    Check(document != nullptr, "doc", kStaffAdditionModule, __LINE__);
    for (const StaffRequest& request : requests)
        if (!IsValidStaffRequest(request)) return false;
    // Also guarantees that the group `a` exists after the walk below, where it is made at the
    // first system and then used for the connections.
    if (!HasSystem(document)) return false;

    const int32_t size = GetPrefStaffSize();
    const int32_t distance = GetPrefStaffDistance();
    const auto doubleGap = static_cast<int16_t>(GetPrefDoubleStaffSpacing());
    // The two-staff part of the voice and organ arrangements. Their own request has a count of 3,
    // which would make AddCustomStaffToSystem build one group of three staves.
    const StaffRequest pair{StaffRequest::kDouble, kStaffAdditionFiveLines, kDoubleCount};
    for (const StaffRequest& request : requests) {
        std::vector<DocStaff*> docStaves;
        // Made once per request, not per system: the staves drawn in all systems belong to these
        // same document staves.
        for (int i = 0; i < request.count; ++i)
            docStaves.push_back(new DocStaff(0));
        AllStaff* a = nullptr;
        AllStaff* b = nullptr;
        // Declared outside the page loop so that a system without entries can use the distance of
        // an earlier one.
        int32_t lastDistance = kFirstDistance;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page)) {
                // Must be read before the new entry is linked, or the new entry itself would be
                // the last one.
                lastDistance = DistanceOfLastEntry(system, lastDistance);
                auto top = static_cast<int16_t>(system->GetHeight());
                // An empty system starts its first staff at 0. Otherwise the staff goes below the
                // present height by the last entry's lower distance: height 1000 and distance 300
                // give 1300.
                if (top != 0) top = static_cast<int16_t>(top + lastDistance);
                // The groups are made at the first system and reused in the others, so that each
                // group has one entry in every system. Only the voice and organ arrangements have
                // a second group.
                if (!a) {
                    a = AllMultiStaffRel::NewAllStaff(kGroupName, distance);
                    if (request.kind == StaffRequest::kVoice || request.kind == StaffRequest::kOrgan)
                        b = AllMultiStaffRel::NewAllStaff(kGroupName, distance);
                }
                switch (request.kind) {
                case StaffRequest::kSingle:
                    PlaceInStaffAddition(
                        system, a,
                        AddSimpleStaffToSystem(port, document, system, top, size, docStaves[0], kTrebleType));
                    break;
                case StaffRequest::kDouble:
                    PlaceInStaffAddition(system, a,
                                         AddCustomStaffToSystem(port, document, system, top, size,
                                                                docStaves.data(), request, doubleGap));
                    break;
                case StaffRequest::kCustom:
                    PlaceInStaffAddition(system, a,
                                         AddCustomStaffToSystem(port, document, system, top, size,
                                                                docStaves.data(), request,
                                                                static_cast<int16_t>(distance)));
                    break;
                case StaffRequest::kVoice:
                    PlaceInStaffAddition(
                        system, a,
                        AddSimpleStaffToSystem(port, document, system, top, size, docStaves[0], kTrebleType));
                    // The first builder has already raised the height past the upper staff and the
                    // distance below it, so the height is the top of the second entry. docStaves +
                    // 1 skips the voice's document staff.
                    PlaceInStaffAddition(system, b,
                                         AddCustomStaffToSystem(port, document, system,
                                                                static_cast<int16_t>(system->GetHeight()),
                                                                size, docStaves.data() + 1, pair, doubleGap));
                    break;
                case StaffRequest::kOrgan:
                    PlaceInStaffAddition(system, a,
                                         AddCustomStaffToSystem(port, document, system, top, size,
                                                                docStaves.data(), pair, doubleGap));
                    // Document staves 0 and 1 went to the double staff above, so the bass staff
                    // draws the third.
                    PlaceInStaffAddition(system, b,
                                         AddSimpleStaffToSystem(port, document, system,
                                                                static_cast<int16_t>(system->GetHeight()),
                                                                size, docStaves[2], kBassType));
                    break;
                default:
                    break;
                }
            }
        // Connections are made only after every system has its entries, because
        // SetStaffConnections goes through the whole document and passes over systems that lack
        // the group. Single and custom requests get no connection.
        switch (request.kind) {
        case StaffRequest::kDouble:
            SetStaffConnections(port, document, {a}, Connection::kBrace);
            break;
        case StaffRequest::kVoice:
            SetStaffConnections(port, document, {a}, Connection::kBracket);
            SetStaffConnections(port, document, {b}, Connection::kBrace);
            break;
        case StaffRequest::kOrgan:
            SetStaffConnections(port, document, {a}, Connection::kBrace);
            SetStaffConnections(port, document, {b}, Connection::kBracket);
            break;
        default:
            break;
        }
        // Comes before the channels are given out: the channel search reads the document's staves,
        // and the second instrument of a request must see the channel the first one took.
        for (DocStaff* docStaff : docStaves)
            DocumentDocStaffRel::Link(document, docStaff);
        StaffChannels::GiveNewInstrumentsTheirChannels(document, InstrumentsOf(request, docStaves));
        // Done inside the request loop, so the next request starts from the heights this leaves
        // behind.
        for (Page* page : Children<DocumentPageRel>(document))
            PlaceSystemsKeepingStaves(document, page);
    }
    // Numbering once is enough, after the last request has added its staves.
    RenumberSystemStaves(document);
    return true;
}
