/*
 * Turns written values into time and time into horizontal space. DurationOf reads a symbol's
 * value, dots and tuplets; the voice total is the sum of such durations and is held against the
 * meter, and VoiceSymbolWidth divides the usable width by whichever of the two applies. That width
 * is also handed to Irregular as a callback, so tuplets measure with the same arithmetic.
 */
#include "edit/notes/VoiceDuration.h"

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/GraceChord.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/KindCast.h"

#include <cmath>

namespace {

// Sums of thirds and fifths are not exact in doubles, so a full measure of triplets may come out a
// hair over its meter; this slack keeps it from counting as overfilled.
constexpr double kOverfillTolerance = 0.0001;
constexpr double kVoiceDurationPowerOfTwoTolerance = 0.01;
constexpr int32_t kWholeWidth = 1000;
constexpr int16_t kDefaultBeatUnit = 4;

uint8_t ValueCodeOfInVoiceDuration(VoiceSymbol* symbol) {
    if (auto* chord = KindCast<Chords>(symbol)) return chord->GetValueCode();
    if (auto* rest = KindCast<Pause>(symbol)) return rest->GetValueCode();
    return 0;
}

// The double whole is tested first because its length does not follow 1 / code; code 8, for
// instance, gives 0.125.
double BaseDuration(uint8_t code) {
    if (code == NoteValue::kDoubleWhole) return 2.0;
    if (!NoteValue::IsValid(code)) return 0.0;
    return 1.0 / code;
}

} // namespace

double IntPower(double x, int32_t n) {
    double result = 1.0;
    for (int32_t i = 0; i < n; ++i)
        result *= x;
    return result;
}

namespace {

// The duration of the symbol's value and dots, and, with `tuplets`, of its tuplets.
double DurationOf(VoiceSymbol* symbol, bool tuplets) {
    const double base = BaseDuration(ValueCodeOfInVoiceDuration(symbol));
    // Nested tuplets multiply: 3:2 inside 5:4 gives grouped 15 and written 8. A dotted eighth
    // under 3:2 lasts 2 * 0.125 / 3 * 1.5 = 0.125.
    double grouped = 1.0, written = 1.0, dots = 1.0;
    for (VoiceSymbolAttribute* attribute : LinkedChildrenOf<VoiceSymbolAttributeRel>(symbol)) {
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
            Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
            if (!tuplet || !tuplets) continue;
            const int16_t n = tuplet->_n, m = tuplet->_m;
            // Skipping the whole ratio keeps a zero out of the divisor below.
            if (n < 1 || m < 1) continue;
            grouped *= n;
            written *= m;
        } else if (auto* dot = dynamic_cast<Dot*>(attribute)) {
            // The last dot attribute decides.
            dots = 2.0 - IntPower(0.5, dot->GetCount());
        }
    }
    double duration = written * base / grouped;
    if (dots != 1.0) duration *= dots;
    return duration;
}

} // namespace

double SymbolDuration(VoiceSymbol* symbol) {
    return DurationOf(symbol, true);
}

double WrittenDuration(VoiceSymbol* symbol) {
    return DurationOf(symbol, false);
}

double MeterLength(Measure* measure) {
    const int16_t storedBeats = measure->GetBeats();
    const int16_t storedUnit = measure->GetBeatUnit();
    const double beats = storedBeats < 0 ? 0.0 : storedBeats;
    int32_t unit = storedUnit < 1 ? kDefaultBeatUnit : storedUnit;
    // The whole part of the base-2 logarithm picks the power of two: for unit 6, c is about 2.58
    // and t is 2, so the unit becomes 4 and 3/6 lasts 0.75.
    const double c = std::log(double(unit)) / std::log(2.0);
    const int32_t t = static_cast<int32_t>(c);
    if (c - t >= kVoiceDurationPowerOfTwoTolerance) unit = static_cast<int32_t>(IntPower(2.0, t));
    return beats / unit;
}

Measure* MeasureOfVoice(Voice* voice) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
}

bool VoiceExceedsMeter(Voice* voice, double& total) {
    total = 0.0;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
        if (!KindCastUnless<GraceChord, Chords, Pause>(symbol)) total += SymbolDuration(symbol);
    // The total is complete before the measure is looked up, so the caller gets it even when the
    // answer is false for want of a measure.
    Measure* measure = MeasureOfVoice(voice);
    if (!measure) return false;
    return total - MeterLength(measure) > kOverfillTolerance;
}

int32_t UsableThousandths() {
    return kWholeWidth - gPageLayout.noteBarlineGap;
}

int32_t VoiceSymbolWidth(VoiceSymbol* symbol) {
    Voice* voice = VoiceVoiceSymbolRel::par(symbol);
    // This check also covers a symbol in no voice, and must come before VoiceExceedsMeter walks
    // the voice.
    Measure* measure = MeasureOfVoice(voice);
    if (!measure) return 0;
    double total = 0.0;
    // The call fills total before it is read. With 900 usable thousandths in 4/4 a quarter earns
    // 225; in a voice lasting 1.25 it earns 900 * 0.25 / 1.25 = 180, so the shares still fit.
    const double length = VoiceExceedsMeter(voice, total) ? total : MeterLength(measure);
    // A meter of zero beats with nothing that lasts in the voice would otherwise divide by zero.
    if (length <= 0.0) return 0;
    return static_cast<int32_t>(UsableThousandths() * SymbolDuration(symbol) / length);
}

void InstallTupletSpaceReader() {
    // The reader captures nothing and ignores the port: each call measures the symbol's voice as
    // it stands at that moment.
    Irregular::SetSpaceReader([](GraphicPort*, VoiceSymbol* symbol) { return VoiceSymbolWidth(symbol); });
}
