// Blending into a headless frame's pixels, shared by the canvas's layer copies and texts.
#pragma once

#include <cstdint>

namespace rb {

// Source over destination for `n` straight-alpha ARGB pixels, the source first multiplied
// by `mod` (ARGB: a colour and an alpha), rounded as SDL's software blits round.
void BlendSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t mod);
// One straight-alpha ARGB colour over `n` pixels, rounded as SDL's blended fills round
// (the colour times its alpha, plus each destination channel times the rest, divided down).
void BlendFill(uint32_t* dst, int n, uint32_t argb);

}  // namespace rb
