/*
 * Gives a range of measures a new key on a set of document staves and shows the key that followed
 * the range again after it. InsertKeySignature checks its input, transposes on request while the
 * old key signatures still stand, sets the range ends and system starts staff by staff, clears the
 * inside and then has the accidentals derived again. The glyph name made by
 * SetKeySignatureAtRangeEnds feeds SetSystemStartKeySignatures, so the two run in that order. Both
 * write through SetMeasureKeySignature, which chooses between a drawn key signature, a silent one
 * (a key without a glyph) and no change.
 */
#include "edit/notes/KeySignatureInsertion.h"

#include "display/CrdElement.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/RegionSelections.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/notes/KeyTransposition.h"
#include "edit/notes/TieBreaking.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "store/TrackedAllocation.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKeySignatureInsertionFile = "ClafSignInsertion";
constexpr std::string_view kKeySignatureInsertionPrefix = "cs";

// The accidental letters of a name: after its marker, past the kept and
// cancelled positions; of a damaged name, no more than the run of sharps or
// flats that a key can have.
std::string_view LettersOf(const std::string& keyPart) {
    // The result is a view into keyPart, so the caller's string must outlive it. KeyPartOfName
    // returns at least a marker, which keeps the removal of one character in range.
    std::string_view rest(keyPart);
    rest.remove_prefix(1); // the marker
    const std::size_t first = rest.find_first_not_of("b-");
    if (first == std::string_view::npos) return std::string_view();
    rest.remove_prefix(first);
    // Whatever is not the flat letter is tried as sharps; if it is not the sharp letter either,
    // the run has length 0 and the result is empty.
    const char letter = rest.front() == KeyNames::kFlat ? KeyNames::kFlat : KeyNames::kSharp;
    // A run that reaches the end of the name makes the search return npos. With three sharps and
    // nothing after them, npos becomes kMostSharps and substr then cuts it to the three that are
    // there.
    const std::size_t run = std::min<std::size_t>(rest.find_first_not_of(letter), KeyNames::kMostSharps);
    return rest.substr(0, run);
}

// A name with nothing kept or cancelled, fit for either side of a transition.
std::string BareName(int32_t key) {
    std::string name;
    BuildKeySignatureName(name, key);
    return name;
}

// The kind of the clef in force; a staff without any clef, or a kind out of
// range (a damaged file), reads as treble.
uint8_t ClefKindAt(Measure* measure, DocStaff* docStaff) {
    const Claf* clef = FindClefAtMeasure(measure, docStaff);
    return clef ? ClafKinds::Sound(clef->GetKind()) : ClafKinds::kTreble;
}

// Whether the document has measures of both numbers.
bool NumbersInDocument(Document* document, int16_t from, int16_t to) {
    // Tests from against the first measure and to against the last, so it relies on from <= to;
    // InsertKeySignature swaps the numbers beforehand. The empty test must precede front().
    const std::vector<Measure*> measures = DocumentMeasures(document);
    return !measures.empty() && from >= measures.front()->GetNumber() && to <= LastMeasureNumber(document);
}

// "cs", the clef kind, then the transition from the previous key's name to the new one's.
std::string TransitionName(uint8_t clefKind, std::string_view previousName, std::string_view newName) {
    // Just the accidentals after the marker of each name are used, so the clef kinds inside the
    // two names have no effect; the result carries clefKind.
    std::string transition;
    BuildKeyTransitionName(transition, previousName, newName);
    return std::string(kKeySignatureInsertionPrefix) + std::to_string(clefKind) + transition;
}

std::vector<DocStaff*> DocStavesOf(Selection& staves) {
    // The cast below is unchecked: the selection must hold DocStaffElement entries and nothing
    // else.
    std::vector<DocStaff*> result;
    for (ListElem* element : SelectionIterator(staves))
        result.push_back(static_cast<DocStaffElement*>(element)->GetCrd()->docStaff);
    return result;
}

// The measures of the document from .. to, in score order.
std::vector<Measure*> MeasuresBetween(Document* document, Measure* from, Measure* to) {
    std::vector<Measure*> all = DocumentMeasures(document);
    auto first = std::find(all.begin(), all.end(), from);
    // The search starts at `first`, so a `to` that lies before `from` is not found, and the result
    // then runs to the end of the document. A `from` that is not found gives an empty result.
    auto last = std::find(first, all.end(), to);
    // Makes the range include `to`; end() itself must not be advanced.
    if (last != all.end()) ++last;
    return std::vector<Measure*>(first, last);
}

// Out of the sheet, unlinked, its glyph given back, destroyed.
void DeleteKeySignature(WindowSheet* sheet, Document* document, ClafSignature* signature) {
    // A null sheet is accepted and skips this step.
    if (sheet) sheet->Remove(signature, false, true);
    MeasureStaffMeasStaffSymRel::Unlink(signature);
    if (FontSymbol* glyph = signature->GetGlyph()) {
        // The pointer is cleared before the reference is given back, so the key signature does not
        // point at a glyph that may be gone.
        signature->SetGlyph(nullptr);
        ReleaseFontSymbol(document, glyph);
    }
    delete signature;
}

ClafSignature* NewKeySignature(GraphicPort* port, Document* document, Measure* measure, DocStaff* docStaff,
                               std::string_view glyphName, int32_t x, int32_t key, uint8_t mode) {
    // An empty name makes a silent key signature: no glyph and x 0, but key and mode are stored,
    // so a search for the key in force stops at it.
    FontSymbol* glyph =
        glyphName.empty() ? nullptr : AcquireFontSymbol(port, document, std::string(glyphName).c_str());
    return MeasureStaffMeasStaffSymRel::NewClafSignature(
        DocMeasureStaffRel::FindMeasureStaff(measure, docStaff), glyph, glyph ? x : 0, 0,
        static_cast<int8_t>(key), mode);
}

} // namespace

void BuildKeyTransitionName(std::string& name, std::string_view previousName, std::string_view newName) {
    // Both parts need names of their own, because the views from LettersOf point into them.
    const std::string previousPart = KeyPartOfName(previousName);
    const std::string newPart = KeyPartOfName(newName);
    const std::string_view previous = LettersOf(previousPart);
    const std::string_view next = LettersOf(newPart);
    // The marker follows the previous key, not the new one: two flats to three sharps takes the
    // other marker, three sharps to two flats the sharp marker.
    name.assign(1, !previous.empty() && previous.front() == KeyNames::kSharp ? KeyNames::kSharpMarker
                                                                             : KeyNames::kOtherMarker);
    // With the same kind on both sides, the shared positions are kept and the surplus is
    // cancelled. Three sharps to one gives one kept mark, two naturals and one sharp; one sharp to
    // three gives one kept mark and three sharps. Since kept is the smaller size, the subtraction
    // cannot wrap.
    if (!previous.empty() && !next.empty() && previous.front() == next.front()) {
        const std::size_t kept = std::min(previous.size(), next.size());
        name.append(kept, KeyNames::kKept);
        name.append(previous.size() - kept, KeyNames::kNatural);
    } else {
        // With different kinds, or one side empty, the whole previous key is cancelled: two flats
        // to one sharp gives two naturals and a sharp.
        name.append(previous.size(), KeyNames::kNatural);
    }
    name.append(next);
}

bool IsFirstMeasureOfSystem(Measure* measure) {
    // A measure without a system counts as a first one, so SetMeasureKeySignature leaves its key
    // signature alone when the key is unchanged and the name is not empty.
    System* system = SystemMeasureRel::GetSystem(measure);
    return !system || Children<SystemMeasureRel>(system).Next() == measure;
}

Staff* FindSystemStaffOfDocStaff(Document*, Measure* measure, DocStaff* docStaff) {
    // A null measure, or one without a system, ends in the same assertion as a staff that the
    // system does not draw.
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    if (system) {
        SystemStaffIterator staves(system);
        for (Staff* staff = staves.Next(); staff; staff = staves.Next())
            if (DocStaffStaffRel::GetDocStaff(staff) == docStaff) return staff;
    }
    AssertFailed("0", kKeySignatureInsertionFile, __LINE__);
}

Selection KeySignatureStaves(Document* document, int16_t staffChoice) {
    if (staffChoice == KeyInsertion::kSelectedStaves) return SelectStavesInRegion();
    Selection staves;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        staves.Add(TrackedCreate<DocStaffElement>(kKeySignatureInsertionFile, __LINE__,
                                                  DocStaffCrd(document, docStaff)));
    return staves;
}

bool SelectionHasDocStaff(Selection& selection, DocStaff* docStaff) {
    for (ListElem* element : SelectionIterator(selection))
        if (static_cast<DocStaffElement*>(element)->GetCrd()->docStaff == docStaff) return true;
    return false;
}

void SetMeasureKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                            DocStaff* docStaff, std::string_view glyphName, int32_t key, uint8_t mode,
                            int32_t previousKey) {
    // Called for its assertion; the staff it finds is not used.
    FindSystemStaffOfDocStaff(document, measure, docStaff);
    ClafSignature* existing = FindKeySignature(measure, docStaff);
    // A name that has naturals but no sharps or flats is not empty, so a change to a key without
    // accidentals still gets its glyph.
    const bool empty = IsEmptyKeyName(glyphName);
    const bool sameKey = previousKey == key;
    // An empty name still adds a silent key signature, so that the key is recorded here. A name
    // with something to draw adds one if the key differs from previousKey; an unchanged key adds
    // nothing.
    if (!existing) {
        if (empty)
            NewKeySignature(port, document, measure, docStaff, {}, 0, key, mode);
        else if (!sameKey)
            NewKeySignature(port, document, measure, docStaff, glyphName,
                            FindMeasureStaffClef(measure, docStaff) ? KeyInsertion::kAfterClefX
                                                                    : KeyInsertion::kAloneX,
                            key, mode);
        return;
    }
    // A key signature with nothing to show, or one repeating the key inside a system, is replaced
    // by a silent one rather than just deleted. Two sharps after two sharps in mid-system leaves
    // key 2 without a glyph.
    if (empty || (sameKey && !IsFirstMeasureOfSystem(measure))) {
        DeleteKeySignature(sheet, document, existing);
        NewKeySignature(port, document, measure, docStaff, {}, 0, key, mode);
        return;
    }
    if (sameKey) return; // a system's first key signature stays as it is
    // The new glyph is acquired before the old one is given back, so that a
    // name that stays keeps its symbol.
    if (sheet) sheet->Remove(existing, false, true);
    // Null when the key signature was silent; then there is no reference to give back.
    FontSymbol* old = existing->GetGlyph();
    existing->SetGlyph(AcquireFontSymbol(port, document, std::string(glyphName).c_str()));
    existing->SetKey(static_cast<int8_t>(key));
    existing->SetMode(mode);
    if (old) ReleaseFontSymbol(document, old);
}

void SetKeySignatureAtRangeEnds(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                Measure* fromMeasure, Measure* toMeasure, int32_t key, uint8_t mode,
                                std::string& name, std::string_view newKeyName) {
    Document* document = DocumentDocStaffRel::GetDocument(docStaff);
    // Either neighbour is null at an end of the staff. Without a measure before, the previous key
    // reads as 0; without one after, nothing needs restoring.
    Measure* before = PreviousMeasureOnStaff(fromMeasure, docStaff);
    Measure* after = NextMeasureOnStaff(toMeasure, docStaff);
    // Both keys in force are read before anything changes. The transitions are
    // built from the keys themselves: a silent key signature repeating a key
    // has a name without accidentals, and the naturals must still cancel them.
    std::string inForce;
    int8_t previousKeyInForce = 0, afterKey = 0;
    uint8_t previousMode = 0, afterMode = 0;
    // The name put in inForce is not used further. The search for `after` starts at that measure
    // and may run back into the range, so setting fromMeasure first could change its answer.
    FindKeySignatureInForce(inForce, before, docStaff, previousKeyInForce, previousMode);
    if (after) FindKeySignatureInForce(inForce, after, docStaff, afterKey, afterMode);

    // Two sharps before the range and a new key of one flat give "cs", the clef kind, the sharp
    // marker, "bb" and one flat.
    name = TransitionName(ClefKindAt(fromMeasure, docStaff), BareName(previousKeyInForce), newKeyName);
    // The name above rests on a search through earlier systems too, whereas KeyInForce stays
    // within the system of `before` and gives 0 if it finds no key signature there.
    const int32_t previousKey = before ? KeyInForce(before, docStaff) : 0;
    SetMeasureKeySignature(port, sheet, document, fromMeasure, docStaff, name, key, mode, previousKey);
    if (!after) return;
    // Leads from the new key back to the one that followed. After a range in two flats, a key of 0
    // gives two naturals; if both keys are 0 the name is empty and `after` gets a silent key
    // signature.
    const std::string restored = TransitionName(ClefKindAt(after, docStaff), newKeyName, BareName(afterKey));
    SetMeasureKeySignature(port, sheet, document, after, docStaff, restored, afterKey, afterMode, key);
}

void SetSystemStartKeySignatures(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure,
                                 Measure* toMeasure, DocStaff* docStaff, std::string_view name, int32_t key,
                                 uint8_t mode) {
    Document* document = DocumentDocStaffRel::GetDocument(docStaff);
    Measure* before = PreviousMeasureOnStaff(fromMeasure, docStaff);
    // A nonzero key is compared with 0 and so counts as changed, which gives each system start its
    // glyph even if the key before the range was the same. For key 0 the later names are empty and
    // lead to silent key signatures.
    const int32_t previousKey = key != 0 ? 0 : (before ? KeyInForce(before, docStaff) : 0);
    // Without a measure before the range, its own first system is taken, so that system's start is
    // passed over below; SetKeySignatureAtRangeEnds has already set it.
    System* beforeSystem = SystemMeasureRel::GetSystem(before ? before : fromMeasure);
    // Later systems show the key without the cancelling naturals, each for the
    // clef in force at its own start.
    std::string keyPart = KeyPartOfName(name);
    // Two flats to one sharp leaves the marker and the sharp. Kept marks are not removed.
    keyPart.erase(std::remove(keyPart.begin(), keyPart.end(), KeyNames::kNatural), keyPart.end());
    for (Measure* measure = fromMeasure; measure; measure = NextMeasureOnStaff(measure, docStaff)) {
        if (IsFirstMeasureOfSystem(measure) && SystemMeasureRel::GetSystem(measure) != beforeSystem) {
            // The first measure of the range comes here when it opens a system and another system
            // precedes it; it keeps the full name with its naturals.
            const std::string systemName = measure == fromMeasure
                                               ? std::string(name)
                                               : std::string(kKeySignatureInsertionPrefix) +
                                                     std::to_string(ClefKindAt(measure, docStaff)) + keyPart;
            SetMeasureKeySignature(port, sheet, document, measure, docStaff, systemName, key, mode,
                                   previousKey);
        }
        // Tested after the work, so that toMeasure is handled as well.
        if (measure == toMeasure) break;
    }
}

void RemoveMeasureKeySignatures(GraphicPort*, WindowSheet* sheet, Document* document, Measure* measure,
                                Selection& staves) {
    for (DocStaff* docStaff : DocStavesOf(staves)) {
        ClafSignature* signature = FindKeySignature(measure, docStaff);
        if (!signature) continue;
        // The key signature must hang on this very measure staff before it is unlinked and
        // destroyed.
        Check(MeasureStaffMeasStaffSymRel::GetMeasureStaff(signature) ==
                  DocMeasureStaffRel::FindMeasureStaff(measure, docStaff),
              "mis_sym", kKeySignatureInsertionFile, __LINE__);
        DeleteKeySignature(sheet, document, signature);
    }
}

void InsertKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                        int16_t toNumber, int32_t key, int16_t transpose, int16_t direction,
                        int16_t modeChoice, int16_t staffChoice) {
    if (!document || !IsValidKey(key)) return;
    Selection staves = KeySignatureStaves(document, staffChoice);
    const std::vector<DocStaff*> docStaves = DocStavesOf(staves);
    if (docStaves.empty()) return;
    const uint8_t mode =
        modeChoice == KeyInsertion::kMajorChoice ? KeyTransposition::kMajor : KeyTransposition::kMinor;
    if (fromNumber > toNumber) std::swap(fromNumber, toNumber);
    // Numbers the document does not have are refused rather than ending the program.
    if (!NumbersInDocument(document, fromNumber, toNumber)) return;
    Measure* from = FindMeasureByNumber(document, fromNumber);
    Measure* to = FindMeasureByNumber(document, toNumber);
    Check(from && to, "(Measure*)measFrom && (Measure*)measTo", kKeySignatureInsertionFile, __LINE__);
    Check(SystemMeasureRel::GetSystem(from) && SystemMeasureRel::GetSystem(to),
          "(System*)sysFrom && (System*)sysTo", kKeySignatureInsertionFile, __LINE__);

    std::string newName;
    // The code is the key as an unsigned byte: -3 comes back as 253, and the cast makes it -3
    // again.
    const auto newKey = static_cast<int8_t>(BuildKeySignatureName(newName, key));
    // Runs before any key signature changes, since the transposition is told the new key but not
    // the old one. Ties are dealt with at both ends before the pitches move.
    if (transpose)
        for (DocStaff* docStaff : docStaves) {
            BreakIncomingTies(port, sheet, from, true, docStaff);
            BreakIncomingTies(port, sheet, to, false, docStaff);
            TransposeNotesForKey(port, sheet, from, to, docStaff, newKey, direction, mode);
        }
    // Must precede the removal below: the key after the range may come from a key signature inside
    // it, which has to be read while it exists.
    for (DocStaff* docStaff : docStaves) {
        std::string name;
        SetKeySignatureAtRangeEnds(port, sheet, docStaff, from, to, newKey, mode, name, newName);
        SetSystemStartKeySignatures(port, sheet, from, to, docStaff, name, newKey, mode);
    }
    // The first measure and the system starts have just been given their key signatures and are
    // left out. A range of one measure has no inside.
    if (from != to)
        for (Measure* measure : MeasuresBetween(document, from, to))
            if (measure != from && !IsFirstMeasureOfSystem(measure))
                RemoveMeasureKeySignatures(port, sheet, document, measure, staves);
    // Waits until the key signatures of the range are final, because the signs depend on the key
    // in force.
    for (DocStaff* docStaff : docStaves)
        RederiveAccidentals(port, sheet, from, to, docStaff);
    // Key signatures and signs were destroyed: none may be read from the cache.
    ClearRegionObjectCache();
}
