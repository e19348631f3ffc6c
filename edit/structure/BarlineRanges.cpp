/*
 * Passes barline changes over a range of measure numbers down to each system that has measures,
 * builds the glyph name of a time signature, and looks up symbols on a measure's first staff. The
 * two barline setters share one walk through pages and systems and differ only in the
 * SystemMeasureRel call they hand it. The glyph name depends on the arguments and also on the
 * program-wide font and time-signature settings at the moment of the call.
 */
#include "edit/structure/BarlineRanges.h"

#include "model/marks/SignatureGlyphs.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kBarlineRangesModule = "Zuna-Measure";

// The range is only checked here and selects no systems: `apply` runs for each system with
// measures, and the callback itself must carry from and to on to limit the change.
template <class Apply> void ForEverySystem(Document* document, int16_t from, int16_t to, Apply apply) {
    Check(document != nullptr, "doc", kBarlineRangesModule, __LINE__);
    Check(from <= to, "from<=to", kBarlineRangesModule, __LINE__);
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (SystemMeasureRel::CountMeasures(system) > 0) apply(system);
}

// A fresh cursor's first Next() gives the top measure staff, so a symbol that stands only on a
// lower staff is not found.
template <class Kind> Kind* FirstOnFirstStaff(Measure* measure) {
    return FirstSymbolOfKind<Kind>(Children<MeasureMeasureStaffRel>(measure).Next());
}

} // namespace

void SetStartBarlines(Document* document, uint8_t kind, int16_t from, int16_t to) {
    ForEverySystem(document, from, to,
                   [&](System* system) { SystemMeasureRel::SetLeftBarlines(system, kind, 0, from, to); });
}

void SetEndBarlines(Document* document, uint8_t kind, int16_t from, int16_t to) {
    ForEverySystem(document, from, to,
                   [&](System* system) { SystemMeasureRel::SetRightBarlines(system, kind, 0, from, to); });
}

// With size 0 nothing is written, so a first call can measure the name; the buffer then needs the
// result plus one byte.
size_t TimeSignatureGlyphKey(char* out, size_t size, int32_t numerator, int32_t firstAdded,
                             int32_t secondAdded, int32_t denominator, uint8_t meterStyle) {
    const TimeSignatureGlyphSettings settings = GetTimeSignatureGlyphSettings();
    TimeSignature::NameParts parts;
    parts.meterStyle = meterStyle;
    parts.numerator = numerator;
    parts.denominator = denominator;
    // The additive pair travels in the second numerator and denominator fields.
    parts.secondNumerator = firstAdded;
    parts.secondDenominator = secondAdded;
    // Without a published font, the style, size and face keep the defaults of NameParts.
    if (ZunaFont* font = gScoreSymbols.timeSignatureFont) {
        parts.fontStyle = font->GetStyle();
        parts.fontSize = font->GetSize();
        parts.face = std::string(font->GetFace());
    }
    parts.numeratorOffset = settings.numeratorOffset;
    parts.denominatorOffset = settings.denominatorOffset;
    parts.style = static_cast<uint8_t>(settings.style);
    const std::string name = TimeSignature::GlyphName(parts);
    if (size > 0) {
        // One byte stays reserved for the terminator: with size 8, a 12-byte name keeps 7 bytes,
        // out[7] ends it, and 12 is returned.
        const size_t kept = name.size() < size ? name.size() : size - 1;
        std::memcpy(out, name.data(), kept);
        out[kept] = '\0';
    }
    return name.size();
}

TimeSignature* FindTimeSignature(Measure* measure) {
    return FirstOnFirstStaff<TimeSignature>(measure);
}

StaticClaf* FindStaticClaf(Measure* measure) {
    return FirstOnFirstStaff<StaticClaf>(measure);
}
