#pragma once

#include <cstdint>

class Measure;
class Voice;
class VoiceSymbol;

// The duration arithmetic that the editing code shares: how long a chord or a
// rest lasts, how long a measure is by its meter, whether a voice holds more
// than its measure allows, and the horizontal share a symbol earns. Durations
// are doubles in whole notes (a quarter is 0.25); shares are thousandths of the
// measure's usable width.
//
// Values from a damaged document never divide by zero: an unknown value code
// lasts 0, a tuplet whose numbers are below 1 counts 1:1, a negative dot count
// adds nothing, a beat unit below 1 counts as a quarter and a negative
// numerator as 0.

// x to the power n, n factors multiplied; 1.0 for n 0 or below.
double IntPower(double x, int32_t n);

// The duration of a chord or rest: 1 / value code (2.0 for the double whole),
// multiplied by the product of its tuplets' written notes over the product of
// their grouped notes, then by 2 - 0.5^dots of its last dot attribute.
double SymbolDuration(VoiceSymbol* symbol);
// The same without its tuplets: the duration its value and dots write.
double WrittenDuration(VoiceSymbol* symbol);

// The length of a measure: beats / beat unit, a beat unit that is no power of
// two counting as the largest power of two below it (3 as 2, 6 as 4).
double MeterLength(Measure* measure);

// True when the voice's symbols, grace chords left out, last longer than its
// measure's meter by more than 0.0001 of a whole; total receives their sum.
bool VoiceExceedsMeter(Voice* voice, double& total);

// The share of its measure that the symbol's duration earns: the usable
// thousandths (1000 less the last-note gap, as the respacing uses them) times
// its duration over the meter length, or over the voice's total when the
// voice overfills the measure; truncated. 0 for a symbol in no voice.
int32_t VoiceSymbolWidth(VoiceSymbol* symbol);

// Gives the tuplets the spacing's share of a voice symbol, with which a
// bracket's right end reaches toward the next symbol.
void InstallTupletSpaceReader();

// The usable thousandths of a measure for durations: 1000 less the last-note
// gap of the page preferences.
int32_t UsableThousandths();

// The measure of a voice (through its measure staff), null when it hangs in none.
Measure* MeasureOfVoice(Voice* voice);
