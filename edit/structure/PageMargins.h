#pragma once

#include <cstdint>

class Page;

// The page's margins, or those of every page of its document when the
// margins-on-all-pages setting is on; each page so changed has its systems'
// tops spread again over its usable height. Inside the caller's edit step.
void SetPageMargins(Page* page, int32_t top, int32_t left, int32_t bottom, int32_t right);
