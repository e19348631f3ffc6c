#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// The clip that leaves drawing uncut: a rectangle of kOpenClip device pixels
// each way from the origin. Drawing code selects it where a pass must reach
// the whole surface, and between passes.
constexpr int32_t kOpenClip = 32000;
constexpr gdi::IntRect kOpenClipRect{-kOpenClip, -kOpenClip, kOpenClip, kOpenClip};
