#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Claf;
class ClafSignature;
class DocStaff;
class FontSymbol;
class Measure;
class MeasureStaff;

// Key signatures as names and lookups. A key travels as one byte: 0 .. 7 for
// no accidental to seven sharps, 249 .. 255 for seven flats to one flat. The
// glyph of a key signature is named "cs", the kind of the clef in force, a
// marker ("$" when the previous key had sharps, "%" otherwise), one character
// per accidental of the previous key ("-" kept, "b" cancelled by a natural),
// then "D" per sharp or "B" per flat of the new key. Every name built here
// carries its marker, so that the part after it can always be found.
//
// The key signature of one measure on one document staff is FindKeySignature
// (ImpliedAccidental.h); the key in force within a system is KeyInForce there.

namespace KeyNames {
constexpr int8_t kMostFlats = -7;
constexpr int8_t kMostSharps = 7;
constexpr char kSharpMarker = '$';
constexpr char kOtherMarker = '%';
constexpr char kSharp = 'D';
constexpr char kFlat = 'B';
constexpr char kNatural = 'b';
constexpr char kKept = '-';
// A key signature name never grows beyond "cs", two digits, the marker,
// seven previous and seven new accidentals; names from a file are cut there.
constexpr std::size_t kLongestName = 2 + 2 + 1 + 7 + 7;
// The name of C major without anything to cancel.
constexpr const char* kEmptyName = "cs1%";
} // namespace KeyNames

// Whether the key lies in -7 .. +7.
bool IsValidKey(int32_t key);
// The bare name of the key on a treble staff ("cs1%", "cs1%DDD", "cs1%BB")
// and its code byte; a key outside -7 .. +7 gives "cs1%" and 0.
uint8_t BuildKeySignatureName(std::string& name, int32_t key);
// The part of a name from its marker on ("%DD", "$-bbD"); "%" when the name
// has no marker, so that a damaged name stands for no accidentals.
std::string KeyPartOfName(std::string_view name);
// The same key part under another clef kind: "cs", the kind, the key part.
std::string KeyNameForClef(std::string_view name, uint8_t clefKind);
// True when the name holds none of "D", "B" and "b" after "cs": it draws
// nothing. A null glyph is empty too.
bool IsEmptyKeyName(std::string_view name);
bool IsEmptyKeyGlyph(FontSymbol* glyph);

// The key signature in force at the measure on the document staff: the
// nearest one at or before it in score order. Gives its glyph name ("cs1%"
// for a silent one), key and mode; "cs1%", 0 and 0 when there is none or no
// measure is given.
void FindKeySignatureInForce(std::string& name, Measure* measure, DocStaff* docStaff, int8_t& key,
                             uint8_t& mode);
// The key signature among the staff-measure symbols of the measure staff of
// the measure ("DocumentPar(meas) && (Measure*)meas", "m && mis_staff").
ClafSignature* FindMeasureStaffKeySignature(Measure* measure, MeasureStaff* measureStaff);
// The clef that decides the start of the next measure: the measure staff's
// clef change with the greatest offset, else its first line-start clef, else
// none ("m && ds").
Claf* FindMeasureStaffClef(Measure* measure, DocStaff* docStaff);
// The clef in force at the start of the measure: its line-start clef, else
// the FindMeasureStaffClef of the nearest earlier measure that has one; null
// when none has (a staff made without a clef, as imported or damaged scores
// can be). A clef change inside the measure does not count.
Claf* FindClefAtMeasure(Measure* measure, DocStaff* docStaff);
// The measure before (after) the measure on the document staff, in score
// order; null at either end.
Measure* PreviousMeasureOnStaff(Measure* measure, DocStaff* docStaff);
Measure* NextMeasureOnStaff(Measure* measure, DocStaff* docStaff);
