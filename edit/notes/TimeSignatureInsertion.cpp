/*
 * Gives a run of measures a new meter and keeps the notated time signatures consistent around it.
 * InsertTimeSignature drives the work: it checks the input, stores the beats in each measure of
 * the range, then settles the measure after the range, clears the range of old signatures and
 * places the new glyph on the first measure if the signature before it does not already show it.
 * The steps share raw pointers to signatures that the clearing deletes, so the following measure
 * has to be settled first. Comparisons between signatures go through their glyph names. Each
 * signature holds its own reference to a document font symbol, acquired when the glyph is set and
 * released when it is replaced or the signature is removed.
 */
#include "edit/notes/TimeSignatureInsertion.h"

#include "display/WindowSheet.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/SignatureGlyphs.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/Rect.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTimeSignatureInsertionFile = "ClafSignInsertion";
constexpr int32_t kLargestDenominator = 128;
constexpr int32_t kTimeSignatureInsertionFullScale = 100;
// Room after a key signature, and the offset after the measure's start clef
// (or its left edge without one), in the units the time signature's x keeps.
constexpr int32_t kAfterKey = 100;
constexpr int32_t kAfterClef = 500;
constexpr int32_t kWithoutClef = 100;

// Every measure of the measure's document in score order.
std::vector<Measure*> ScoreMeasures(Measure* measure) {
    Document* document = DocumentOfMeasure(measure);
    return document ? DocumentMeasures(document) : std::vector<Measure*>{};
}

// Gives measures.size() when the measure is not in the list, so callers must compare the index
// with the size before using it.
size_t IndexOfInTimeSignatureInsertion(const std::vector<Measure*>& measures, Measure* measure) {
    return size_t(std::find(measures.begin(), measures.end(), measure) - measures.begin());
}

std::vector<MeasureStaff*> MeasureStavesOfInTimeSignatureInsertion(Measure* measure) {
    std::vector<MeasureStaff*> cells;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        cells.push_back(cell);
    return cells;
}

// The result is a copy of the pointers, so a caller can unlink and delete the signatures while it
// walks the list without disturbing the relation's own iteration.
std::vector<TimeSignature*> TimeSignaturesOf(MeasureStaff* cell) {
    std::vector<TimeSignature*> found;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
        if (auto* signature = dynamic_cast<TimeSignature*>(symbol)) found.push_back(signature);
    return found;
}

// Empty for a null signature and for one without a glyph; the comparisons below and
// CopyTimeSignatureToMeasure rely on that instead of testing for null themselves.
std::string NameOfInTimeSignatureInsertion(TimeSignature* signature) {
    FontSymbol* glyph = signature ? signature->GetGlyph() : nullptr;
    return glyph ? std::string(glyph->GetName()) : std::string();
}

bool ContainsInTimeSignatureInsertion(const std::string& name, const std::string& part) {
    return name.find(part) != std::string::npos;
}

// Whether the signature already shows the new meter as the preferences would
// place and format it.
bool ShowsMeter(TimeSignature* signature, const std::string& glyphName) {
    // The name only has to contain the new one, but placement and style must equal the current
    // preferences. A signature of the same meter in another style therefore fails here, though it
    // passes ShowsSameMeter.
    return signature &&
           ContainsInTimeSignatureInsertion(NameOfInTimeSignatureInsertion(signature), glyphName) &&
           signature->GetKind() == gScoreSymbols.timeSignaturePlacement &&
           signature->GetStyle() == gScoreSymbols.timeSignatureStyle;
}

// The meter a glyph name shows, without how it is drawn: common or cut time,
// or the numerator and denominator, with the additive numerator's summands;
// the font, the digits' offsets and the format (normal, in parentheses ..)
// left out. Two signatures of one meter in two formats mark no change of meter.
std::string MeterOfGlyphName(const std::string& name) {
    const size_t star = name.find('*');
    // A name without a star has no format part to strip and is compared whole.
    if (star == std::string::npos) return name;
    const std::string head = name.substr(0, star);
    std::string meter;
    if (head.rfind("tsCs ", 0) == 0) {
        meter = "tsCs";
    } else if (head.rfind("tsC ", 0) == 0) {
        meter = "tsC";
    } else {
        // "ts N su D su style su size": the first two numbers.
        const size_t second = head.find(" su ", head.find(" su ") + 1);
        meter = head.substr(0, second);
    }
    const size_t plus = name.find('+', star);
    // The summands stand after the star, from the first plus sign up to the \xA4 byte, or to the
    // end of the name without one. They are added back so that two meters with equal numerator and
    // denominator but different summands count as different.
    if (plus != std::string::npos) meter += name.substr(plus, name.find('\xA4', plus) - plus);
    return meter;
}

bool ShowsSameMeter(TimeSignature* signature, const std::string& glyphName) {
    return signature &&
           MeterOfGlyphName(NameOfInTimeSignatureInsertion(signature)) == MeterOfGlyphName(glyphName);
}

// The y of every new time signature: the middle line, in hundredths of the
// line space above the bottom line (the line count halved, truncated).
int32_t MiddleLineY(MeasureStaff* cell) {
    Staff* staff = cell->GetStaff();
    return TimeSignature::StaffY(staff ? staff->GetLineCount() : 0);
}

// Where a new glyph of the measure staff starts: after its key signature
// when that has a glyph, and after the measure's start clef.
int32_t GlyphX(GraphicPort* port, Measure* measure, MeasureStaff* cell) {
    // A key glyph 240 wide in a measure with a start clef gives 240 + 100 + 500 = 840; with
    // neither, x is 100. The key is looked up for this staff, the clef for the measure as a whole.
    int32_t x = 0;
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
    ClafSignature* key = docStaff ? FindKeySignature(measure, docStaff) : nullptr;
    Staff* staff = cell->GetStaff();
    if (key && key->GetGlyph() && staff) {
        Rect bounds;
        key->GetGlyph()->GetBounds(bounds, port, staff->GetLineSpace(), kTimeSignatureInsertionFullScale);
        x = bounds.right - bounds.left + kAfterKey;
    }
    return x + (FindStaticClaf(measure) ? kAfterClef : kWithoutClef);
}

// A new time signature on every staff of the measure.
template <class Values>
void FillMeasure(GraphicPort* port, Document* document, Measure* measure, Values values) {
    // The callback is asked once per staff and its result is copied, so the name outlives the
    // c_str() call. A glyph is acquired for each staff because each signature's removal releases
    // one.
    for (MeasureStaff* cell : MeasureStavesOfInTimeSignatureInsertion(measure)) {
        const auto [name, x, hidden, placement, style] = values(cell);
        FontSymbol* glyph = AcquireFontSymbol(port, document, name.c_str());
        MeasureStaffMeasStaffSymRel::NewTimeSignature(cell, glyph, x, MiddleLineY(cell), hidden, placement,
                                                      style);
    }
}

// FillMeasure unpacks this by position, so the order of the fields must match its binding: name,
// x, hidden, placement, style. The three neighbouring uint8_t fields could be swapped without a
// compile error.
struct NewValues {
    std::string name;
    int32_t x;
    uint8_t hidden;
    uint8_t placement;
    uint8_t style;
};

bool IsPowerOfTwo(int32_t value) {
    // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8. The
    // test for a positive value is needed because 0 would pass the bit test.
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

// Accepts the denominators 1, 2, 4 and so on up to 128. A summand of 0 is valid, which is what a
// meter without summands passes.
bool IsValidMeter(int32_t numerator, int32_t denominator, int32_t summand1, int32_t summand2) {
    return numerator >= 1 && IsPowerOfTwo(denominator) && denominator <= kLargestDenominator &&
           summand1 >= 0 && summand2 >= 0;
}

// The source is tested first, so a custom meter is numeric whatever preset kind comes with it.
uint8_t MeterStyleOf(uint8_t presetKind, uint8_t source) {
    if (source == uint8_t(MeterSource::kCustom)) return kNumericStyle;
    if (presetKind == kCommonTimeKind) return kCommonTimeStyle;
    if (presetKind == kCutTimeKind) return kCutTimeStyle;
    return kNumericStyle;
}

// Only the numerator, denominator and style reach the measures; the two unnamed summands are not
// stored and live on only in the glyph name. A first measure that is not found changes nothing,
// since its index equals the list's size.
void SetMeasureMeters(Measure* fromMeasure, Measure* toMeasure, int16_t numerator, int16_t, int16_t,
                      int16_t denominator, uint8_t presetKind, uint8_t source) {
    const std::vector<Measure*> measures = ScoreMeasures(fromMeasure);
    const size_t first = IndexOfInTimeSignatureInsertion(measures, fromMeasure);
    const size_t last = IndexOfInTimeSignatureInsertion(measures, toMeasure);
    const uint8_t style = MeterStyleOf(presetKind, source);
    for (size_t i = first; i <= last && i < measures.size(); ++i) {
        measures[i]->SetBeats(numerator);
        measures[i]->SetBeatUnit(denominator);
        measures[i]->SetMeterStyle(style);
    }
}

std::string TimeSignatureGlyphName(int32_t numerator, int32_t summand1, int32_t summand2, int32_t denominator,
                                   uint8_t meterStyle) {
    // The first call has no buffer and only measures the length; the second writes into a buffer
    // with one extra byte for the terminator, which the resize then drops.
    const size_t length =
        TimeSignatureGlyphKey(nullptr, 0, numerator, summand1, summand2, denominator, meterStyle);
    std::string name(length + 1, '\0');
    TimeSignatureGlyphKey(name.data(), name.size(), numerator, summand1, summand2, denominator, meterStyle);
    name.resize(length);
    return name;
}

TimeSignature* FindTimeSignatureBefore(Measure* measure) {
    Document* document = DocumentOfMeasure(measure);
    return document ? FindPreviousTimeSignature(document, measure) : nullptr;
}

TimeSignature* FindLastTimeSignatureInRange(Measure* fromMeasure, Measure* toMeasure) {
    const std::vector<Measure*> measures = ScoreMeasures(fromMeasure);
    const size_t first = IndexOfInTimeSignatureInsertion(measures, fromMeasure);
    const size_t last = IndexOfInTimeSignatureInsertion(measures, toMeasure);
    // Either measure may be absent from the list, and its index would then lie past the end.
    if (first >= measures.size() || last >= measures.size()) return nullptr;
    // Counts down with an unsigned index: the test compares before the decrement, so for first 0
    // and last 2 it visits 2, 1, 0 and stops without an access below zero. An end before the start
    // visits nothing.
    for (size_t i = last + 1; i-- > first;)
        if (TimeSignature* signature = FindTimeSignature(measures[i])) return signature;
    return nullptr;
}

Measure* NextMeasureAfter(Measure* measure) {
    Document* document = DocumentOfMeasure(measure);
    return document ? MeasureAfter(document, measure) : nullptr;
}

void RemoveTimeSignaturesOfMeasure(GraphicPort*, WindowSheet* sheet, Document* document, Measure* measure) {
    for (MeasureStaff* cell : MeasureStavesOfInTimeSignatureInsertion(measure))
        for (TimeSignature* signature : TimeSignaturesOf(cell)) {
            // The signature leaves the sheet while it still exists, and its glyph is released
            // while the pointer can still be read from it. It is unlinked before the delete so
            // that the measure staff keeps no pointer to it.
            if (sheet) sheet->Remove(signature, false, true);
            if (FontSymbol* glyph = signature->GetGlyph()) ReleaseFontSymbol(document, glyph);
            MeasureStaffMeasStaffSymRel::Unlink(signature);
            delete signature;
        }
}

void RemoveTimeSignaturesInRange(GraphicPort* port, WindowSheet* sheet, Document* document,
                                 Measure* fromMeasure, Measure* toMeasure) {
    const std::vector<Measure*> measures = ScoreMeasures(fromMeasure);
    const size_t first = IndexOfInTimeSignatureInsertion(measures, fromMeasure);
    const size_t last = IndexOfInTimeSignatureInsertion(measures, toMeasure);
    for (size_t i = first; i <= last && i < measures.size(); ++i)
        RemoveTimeSignaturesOfMeasure(port, sheet, document, measures[i]);
}

void PlaceTimeSignatureGlyphs(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                              const std::string& glyphName) {
    SetTimeSignatureGlyphSettings(
        {gScoreSymbols.timeSignatureStyle, gScoreSymbols.numeratorOffset, gScoreSymbols.denominatorOffset});
    // A staff that already has a time signature has its first one's glyph
    // replaced; a staff without one (every staff when the first has none, a
    // damaged score otherwise) gets a new one.
    for (MeasureStaff* cell : MeasureStavesOfInTimeSignatureInsertion(measure)) {
        const std::vector<TimeSignature*> signatures = TimeSignaturesOf(cell);
        if (signatures.empty()) {
            FontSymbol* glyph = AcquireFontSymbol(port, document, glyphName.c_str());
            MeasureStaffMeasStaffSymRel::NewTimeSignature(
                cell, glyph, GlyphX(port, measure, cell), MiddleLineY(cell),
                gScoreSymbols.timeSignaturesHidden, gScoreSymbols.timeSignaturePlacement,
                gScoreSymbols.timeSignatureStyle);
            continue;
        }
        // The existing signature keeps its x, visibility, placement and style; only the glyph
        // changes, and further signatures on the staff are left alone. InsertTimeSignature has
        // cleared the measure by now, so its staves take the branch above.
        TimeSignature* signature = signatures.front();
        if (sheet) sheet->Remove(signature, false, true);
        FontSymbol* old = signature->GetGlyph();
        // The new glyph is acquired and set before the old one is released, so the signature does
        // not point to a released symbol, even when both names are the same.
        signature->SetGlyph(AcquireFontSymbol(port, document, glyphName.c_str()));
        if (old) ReleaseFontSymbol(document, old);
    }
}

void CopyTimeSignatureToMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                                TimeSignature* source) {
    // The name is copied first: clearing the measure may give back the last
    // reference to the source's glyph when the source lies in the measure.
    const NewValues values{NameOfInTimeSignatureInsertion(source), 0, uint8_t(source->IsHidden() ? 1 : 0),
                           source->GetKind(), source->GetStyle()};
    RemoveTimeSignaturesOfMeasure(port, sheet, document, measure);
    // A source without a glyph leaves the measure cleared, with no signature in its place.
    if (values.name.empty()) return;
    FillMeasure(port, document, measure, [&](MeasureStaff*) { return values; });
}

// Stands in for the meter that holds where no signature has come yet, shown visibly on the staff
// whatever the preferences say.
void InsertDefaultTimeSignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure) {
    RemoveTimeSignaturesOfMeasure(port, sheet, document, measure);
    const NewValues values{kDefaultTimeSignatureGlyph, 0, 0, TimeSignature::kOnStaff,
                           TimeSignature::kFirstStyle};
    FillMeasure(port, document, measure, [&](MeasureStaff*) { return values; });
}

// Keeps the music after the range in its old meter. With 4/4 from measure 1 and 3/4 set on 5 to 8,
// measure 9 receives a copy of the 4/4; had measure 7 carried 2/4, measure 9 would receive 2/4,
// because the last signature inside the range outranks the one before it.
void RestoreTimeSignatureAfterRange(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* next,
                                    TimeSignature* before, TimeSignature* lastInRange, TimeSignature* atNext,
                                    const std::string& glyphName) {
    if (atNext) {
        // A signature already at the next measure states its own meter, so it stays, unless it has
        // the very name and placement of the new one and would only repeat it.
        if (NameOfInTimeSignatureInsertion(atNext) == glyphName &&
            atNext->GetKind() == gScoreSymbols.timeSignaturePlacement)
            RemoveTimeSignaturesOfMeasure(port, sheet, document, next);
        return;
    }
    // The meter in force at the next measure is kept; a signature there that
    // repeated the new meter (only in another format) would be redundant.
    if (lastInRange) {
        if (!ShowsSameMeter(lastInRange, glyphName))
            CopyTimeSignatureToMeasure(port, sheet, document, next, lastInRange);
        return;
    }
    // Nothing precedes the next measure, so the default meter was in force there; it is written
    // out only if the new meter differs from it.
    if (!before) {
        if (MeterOfGlyphName(kDefaultTimeSignatureGlyph) != MeterOfGlyphName(glyphName))
            InsertDefaultTimeSignature(port, sheet, document, next);
        return;
    }
    if (!ShowsMeter(before, glyphName) && !ShowsSameMeter(before, glyphName))
        CopyTimeSignatureToMeasure(port, sheet, document, next, before);
}

// Returns false before anything is changed when the input does not pass. True means the meter is
// stored, even if no glyph had to be placed.
bool InsertTimeSignature(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                         int16_t toNumber, int16_t numerator, int16_t denominator, uint8_t presetKind,
                         int16_t customNumerator, int16_t summand1, int16_t summand2,
                         int16_t customDenominator, uint8_t source) {
    const bool custom = source == uint8_t(MeterSource::kCustom);
    if (custom) {
        numerator = customNumerator;
        denominator = customDenominator;
    } else {
        // The summands belong to a custom meter only.
        summand1 = 0;
        summand2 = 0;
    }
    if (!document || fromNumber > toNumber || !IsValidMeter(numerator, denominator, summand1, summand2))
        return false;
    // Both ends must lie within the document's numbering, since the checks below treat a measure
    // that is not found as a failure and not as bad input.
    if (fromNumber < gFirstMeasureNumber || toNumber > LastMeasureNumber(document)) return false;

    Measure* from = FindMeasureByNumber(document, fromNumber);
    Measure* to = FindMeasureByNumber(document, toNumber);
    Check(from && to, "(Measure*)measFrom && (Measure*)measTo", kTimeSignatureInsertionFile, __LINE__);
    Check(SystemMeasureRel::GetSystem(from) && SystemMeasureRel::GetSystem(to),
          "(System*)sysFrom && (System*)sysTo", kTimeSignatureInsertionFile, __LINE__);

    // Has to come before the glyph name is built, which reads the meter style back from the first
    // measure.
    SetMeasureMeters(from, to, numerator, summand1, summand2, denominator, presetKind, source);
    const std::string name =
        TimeSignatureGlyphName(numerator, summand1, summand2, denominator, from->GetMeterStyle());

    TimeSignature* before = FindTimeSignatureBefore(from);
    // This pointer is valid only until the range is cleared. RestoreTimeSignatureAfterRange copies
    // from it, so it must run before RemoveTimeSignaturesInRange.
    TimeSignature* lastInRange = FindLastTimeSignatureInRange(from, to);
    if (Measure* next = NextMeasureAfter(to))
        RestoreTimeSignatureAfterRange(port, sheet, document, next, before, lastInRange,
                                       FindTimeSignature(next), name);
    RemoveTimeSignaturesInRange(port, sheet, document, from, to);
    // The signature before the range is not among those removed and can still be read. ShowsMeter
    // is used here, not ShowsSameMeter, so a range that follows the same meter in another style or
    // placement still gets its own glyph.
    if (!ShowsMeter(before, name)) PlaceTimeSignatureGlyphs(port, sheet, document, from, name);
    return true;
}
