/*
 * Defines the single program-wide object holding the page layout settings.
 */
#include "model/structure/PageLayoutSettings.h"

PageLayoutSettings gPageLayout;
