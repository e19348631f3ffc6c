/*
 * Keeps the note preferences of a document: velocity, spacing, beaming, and the size and gaps of
 * note symbols. The constructor fills a new record from NewDocumentValues, and BoundedFields
 * limits the beam groupings and the accidental scope. Apply copies the layout part into
 * gNoteLayout, the program-wide values that note building and drawing use. The two Store functions
 * write a group of beam options into the record of a document inside one edit, then apply that
 * record before the edit ends.
 */
#include "model/structure/preferences/NotePref.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {
// The head font at 24 is the one pointer this class adds to those of its base; the swap list
// repeats it as a 32-bit word.
constexpr int32_t kNotePrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24};
// Each entry gives a width and a byte offset in the record, so moving or resizing a field means
// changing its entry as well. One-byte fields are left out.
constexpr FieldSwap kNotePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                        Word32(24),
                                        Word16(28),
                                        Word16(30),
                                        Word16(32),
                                        Word16(34),
                                        Word16(38),
                                        Word16(40),
                                        Word16(42),
                                        Word16(44),
                                        Word16(46),
                                        Word16(48),
                                        Word16(50),
                                        Word16(52),
                                        Word16(54),
                                        Word16(56),
                                        Word16(58),
                                        Word32(60),
                                        Word32(68),
                                        Word32(72),
                                        Word32(76),
                                        Word32(80),
                                        Word32(84),
                                        Word16(88)};
} // namespace

PERSISTENT_CLASS(NotePref, "NotePref", NotePrefCreator, kNotePrefPointers, kNotePrefSwaps);

NotePref::NotePref(const NotePrefValues& values) : ClassPreferences("NotePref") {
    _velocityMode = values.velocityMode;
    _velocityValue = values.velocityValue;
    _velocityStart = values.velocityStart;
    _velocityEnd = values.velocityEnd;
    _spaceAllStaves = values.spaceAllStaves;
    _spacingMode = values.spacingMode;
    _binaryBeamGrouping = values.binaryBeamGrouping;
    _ternaryBeamGrouping = values.ternaryBeamGrouping;
    _compoundBeamGrouping = values.compoundBeamGrouping;
    _fiveEightBeamGrouping = values.fiveEightBeamGrouping;
    _sevenEightBeamGrouping = values.sevenEightBeamGrouping;
    _reserved50 = values.reserved50;
    _subgroupBeamType = values.subgroupBeamType;
    _subgroupCompletion = values.subgroupCompletion;
    _reserved56 = values.reserved56;
    _singleNoteBeam = values.singleNoteBeam;
    _reserved60 = values.reserved60;
    _lengthenBeams = values.lengthenBeams;
    _subgroupStemsOnRests = values.subgroupStemsOnRests;
    _headFont = values.headFont;
    _headCharacter = values.headCharacter;
    _headSize = values.headSize;
    _stemHeight = values.stemHeight;
    _accidentalNoteGap = values.accidentalNoteGap;
    _dotNoteGap = values.dotNoteGap;
    _accidentalGap = values.accidentalGap;
    _accidentalScope = values.accidentalScope;
    // These three are not part of NotePrefValues: a new record starts with automatic spacing on,
    // automatic beaming off and the spacing guard off, the same as the start values of
    // NoteLayoutSettings.
    _autoSpacing = 1;
    _autoBeam = 0;
    _spacingGuard = 0;
}

NotePrefValues NotePref::NewDocumentValues(ZunaFont* headFont) {
    // The list is positional, and most entries are plain integers, so a member added in the middle
    // would shift the later ones. It opens with velocity mode 1, value 64 and the range 10 to 127;
    // the beam groupings are 5, 8, 10, 13 and 16. The seven values after the head font, from
    // character 101 to scope 1, equal the start values of NoteLayoutSettings and should be changed
    // together with them.
    return {1, 64, 10, 127, 1, 2,        5,   8,   10,  13,  16,  1,   4, 8,
            9, 12, 5,  1,   0, headFont, 101, 100, 300, 110, 100, 100, 1};
}

// Velocity, spacing mode and beam options are not copied, so code that needs them has to take them
// from the record.
void NotePref::Apply() {
    gNoteLayout.headFont = _headFont;
    gNoteLayout.headCharacter = _headCharacter;
    gNoteLayout.headSize = _headSize;
    gNoteLayout.stemHeight = _stemHeight;
    gNoteLayout.accidentalNoteGap = _accidentalNoteGap;
    gNoteLayout.dotNoteGap = _dotNoteGap;
    gNoteLayout.accidentalGap = _accidentalGap;
    gNoteLayout.accidentalScope = _accidentalScope;
    gNoteLayout.autoSpacing = _autoSpacing;
    gNoteLayout.autoBeam = _autoBeam;
    gNoteLayout.spacingGuard = _spacingGuard;
}

std::span<const BoundedField> NotePref::BoundedFields() const {
    using R = NotePref;
    // Every grouping has its own range of codes, so a code valid for one meter may be refused for
    // another. The scope is 1 for the whole measure or 2 for one note. The table is static because
    // the returned span refers to it.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _binaryBeamGrouping, "duple-meter grouping", {kBinaryFirst, kBinaryLast}),
        BOUNDED_FIELD(R, _ternaryBeamGrouping, "ternary-meter grouping", {kTernaryFirst, kTernaryLast}),
        BOUNDED_FIELD(R, _compoundBeamGrouping, "compound-meter grouping", {kCompoundFirst, kCompoundLast}),
        BOUNDED_FIELD(R, _fiveEightBeamGrouping, "five-eight grouping", {kFiveEightFirst, kFiveEightLast}),
        BOUNDED_FIELD(R, _sevenEightBeamGrouping, "seven-eight grouping",
                      {kSevenEightFirst, kSevenEightLast}),
        BOUNDED_FIELD(R, _accidentalScope, "accidental scope", {1, 2}),
    };
    return kFields;
}

void StoreSubgroupOptions(Document* document, const SubgroupOptions& options) {
    // Every path must reach EndEdit below; an early return added in between would leave the edit
    // open.
    MemoryManager::Instance()->BeginEdit();
    auto* record = DocumentPreferencesRel::Get<NotePref>(document);
    record->SetSubgroupBeamType(options.beamType);
    record->SetSubgroupCompletion(options.completion);
    record->SetReserved56(options.reserved56);
    record->SetSingleNoteBeam(options.singleNoteBeam);
    record->SetReserved60(options.reserved60);
    // The record holds this option and the next as numbers, so each is stored as exactly 1 or 0.
    record->SetLengthenBeams(options.lengthenBeams ? 1 : 0);
    record->SetSubgroupStemsOnRests(options.stemsOnRests ? 1 : 0);
    // None of the options just stored is among the values Apply copies; the call makes gNoteLayout
    // hold the layout of this document.
    record->Apply();
    MemoryManager::Instance()->EndEdit();
}

void StoreAutoBeamOptions(Document* document, const AutoBeamOptions& options) {
    MemoryManager::Instance()->BeginEdit();
    auto* record = DocumentPreferencesRel::Get<NotePref>(document);
    // The index fixes the meter: 0 duple, 1 ternary, 2 compound, 3 five-eight, 4 seven-eight. The
    // caller must fill the array in this order, with each code inside the range BoundedFields
    // gives for that meter, since a record with a code outside it is refused on loading.
    record->SetBinaryBeamGrouping(options.groupings[0]);
    record->SetTernaryBeamGrouping(options.groupings[1]);
    record->SetCompoundBeamGrouping(options.groupings[2]);
    record->SetFiveEightBeamGrouping(options.groupings[3]);
    record->SetSevenEightBeamGrouping(options.groupings[4]);
    record->Apply();
    MemoryManager::Instance()->EndEdit();
}
