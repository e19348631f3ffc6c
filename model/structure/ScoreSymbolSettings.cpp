/*
 * Defines the single program-wide object holding the score symbol settings.
 */
#include "model/structure/ScoreSymbolSettings.h"

ScoreSymbolSettings gScoreSymbols;
