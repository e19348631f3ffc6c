/*
 * Defines the one shared settings object, starting from its member defaults.
 */
#include "model/structure/preferences/ScoreSymbolSettings.h"

ScoreSymbolSettings gScoreSymbols;
