/*
 * Defines the page's defaulted destructor; no systems or texts are explicitly released here.
 */
#include "model/structure/Page.h"

Page::~Page() = default;
