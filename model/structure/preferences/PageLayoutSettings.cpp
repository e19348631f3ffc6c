/*
 * Holds the one gPageLayout, zero and fontless until PagePref::Apply fills it.
 */
#include "model/structure/preferences/PageLayoutSettings.h"

PageLayoutSettings gPageLayout;
