/*
 * Builds and takes apart the glyph names of key signatures, and finds the key signature, clef or
 * neighbouring measure that applies on a staff. A name is "cs", a clef kind, a marker and
 * accidental letters, and it is cut to KeyNames::kLongestName before it is read. The searches step
 * back through the measure staves of one document staff and stop at the first hit, so their
 * answers hold until the score changes.
 */
#include "edit/notes/KeySignatureNames.h"

#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kKeySignatureNamesFile = "ClafSignInsertion";
constexpr std::string_view kKeySignatureNamesPrefix = "cs";
// Sharps, flats and cancelling naturals draw something; the kept mark "-" does not count.
constexpr std::string_view kShownLetters = "DBb";

uint8_t KeyCode(int32_t key) {
    // Passing through int8_t keeps the sign in the byte: -1 becomes 255, and a cast back to int8_t
    // restores it.
    return static_cast<uint8_t>(static_cast<int8_t>(key));
}

MeasureStaff* MeasureStaffOn(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kKeySignatureNamesFile, __LINE__);
    return DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
}

std::string_view BoundedInKeySignatureNames(std::string_view name) {
    return name.substr(0, KeyNames::kLongestName);
}

} // namespace

bool IsValidKey(int32_t key) {
    return key >= KeyNames::kMostFlats && key <= KeyNames::kMostSharps;
}

uint8_t BuildKeySignatureName(std::string& name, int32_t key) {
    // Built for the treble clef; KeyNameForClef swaps in another clef kind.
    name =
        std::string(kKeySignatureNamesPrefix) + std::to_string(ClafKinds::kTreble) + KeyNames::kOtherMarker;
    // An invalid key leaves a name without accidentals and returns 0, just as key 0 does;
    // IsValidKey tells the two apart.
    if (!IsValidKey(key)) return 0;
    name.append(static_cast<std::size_t>(std::abs(key)), key > 0 ? KeyNames::kSharp : KeyNames::kFlat);
    return KeyCode(key);
}

std::string KeyPartOfName(std::string_view name) {
    name = BoundedInKeySignatureNames(name);
    const std::size_t marker = name.find_first_of("%$");
    // A bare marker stands in for a missing one, so the result has at least one character and
    // callers may drop the first.
    if (marker == std::string_view::npos) return std::string(1, KeyNames::kOtherMarker);
    return std::string(name.substr(marker));
}

std::string KeyNameForClef(std::string_view name, uint8_t clefKind) {
    return std::string(kKeySignatureNamesPrefix) + std::to_string(ClafKinds::Sound(clefKind)) +
           KeyPartOfName(name);
}

bool IsEmptyKeyName(std::string_view name) {
    name = BoundedInKeySignatureNames(name);
    const std::size_t from = name.substr(0, kKeySignatureNamesPrefix.size()) == kKeySignatureNamesPrefix
                                 ? kKeySignatureNamesPrefix.size()
                                 : 0;
    // A name with just "bb" after its marker is not empty, since naturals are drawn.
    return name.find_first_of(kShownLetters, from) == std::string_view::npos;
}

bool IsEmptyKeyGlyph(FontSymbol* glyph) {
    return !glyph || IsEmptyKeyName(glyph->GetName());
}

Measure* PreviousMeasureOnStaff(Measure* measure, DocStaff* docStaff) {
    // Follows the staff's own chain of measure staves, which may lead into an earlier system.
    MeasureStaff* previous = DocMeasureStaffRel::PreviousMeasureStaff(MeasureStaffOn(measure, docStaff));
    return previous ? DocMeasureStaffRel::GetMeasure(previous) : nullptr;
}

Measure* NextMeasureOnStaff(Measure* measure, DocStaff* docStaff) {
    MeasureStaff* next = DocMeasureStaffRel::NextMeasureStaff(MeasureStaffOn(measure, docStaff));
    return next ? DocMeasureStaffRel::GetMeasure(next) : nullptr;
}

void FindKeySignatureInForce(std::string& name, Measure* measure, DocStaff* docStaff, int8_t& key,
                             uint8_t& mode) {
    // These values remain if no key signature is found, or if measure is null.
    name = KeyNames::kEmptyName;
    key = 0;
    mode = 0;
    for (Measure* m = measure; m; m = PreviousMeasureOnStaff(m, docStaff)) {
        ClafSignature* signature = FindKeySignature(m, docStaff);
        if (!signature) continue;
        FontSymbol* glyph = signature->GetGlyph();
        // A silent key signature also ends the search but leaves the name empty: one with key 2
        // gives kEmptyName and 2. Callers that need the accidentals must therefore go by the key.
        if (glyph) name = std::string(BoundedInKeySignatureNames(glyph->GetName()));
        // A stored key outside the valid range reads as 0.
        key = IsValidKey(signature->GetKey()) ? signature->GetKey() : 0;
        mode = signature->GetMode();
        return;
    }
}

ClafSignature* FindMeasureStaffKeySignature(Measure* measure, MeasureStaff* measureStaff) {
    Check(measure != nullptr, "DocumentPar(meas) && (Measure*)meas", kKeySignatureNamesFile, __LINE__);
    Check(measureStaff != nullptr, "m && mis_staff", kKeySignatureNamesFile, __LINE__);
    // The measure serves the check above; the search needs just the measure staff.
    return FirstSymbolOfKind<ClafSignature>(measureStaff);
}

Claf* FindMeasureStaffClef(Measure* measure, DocStaff* docStaff) {
    MeasureStaff* measureStaff = MeasureStaffOn(measure, docStaff);
    MovingClaf* lastChange = nullptr;
    StaticClaf* lineStart = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        if (auto* change = dynamic_cast<MovingClaf*>(symbol)) {
            // The greatest _x wins, whatever the order of the symbols; at equal _x the first one
            // met stays.
            if (!lastChange || change->_x > lastChange->_x) lastChange = change;
        } else if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) {
            if (!lineStart) lineStart = clef;
        }
    }
    // A clef change replaces the line-start clef for what follows, so the latter counts only
    // without any change.
    if (lastChange) return lastChange;
    return lineStart;
}

Claf* FindClefAtMeasure(Measure* measure, DocStaff* docStaff) {
    // A clef change inside the measure comes after its start, where the key
    // signature stands: of the measure itself only its line-start clef counts.
    if (Claf* lineStart = FirstSymbolOfKind<StaticClaf>(MeasureStaffOn(measure, docStaff))) return lineStart;
    // In earlier measures clef changes count too, because they stay in force past the end of their
    // measure.
    for (Measure* m = PreviousMeasureOnStaff(measure, docStaff); m; m = PreviousMeasureOnStaff(m, docStaff))
        if (Claf* clef = FindMeasureStaffClef(m, docStaff)) return clef;
    return nullptr;
}
