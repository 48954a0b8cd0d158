#pragma once
// Sizes in the configuration are twips: 15 to a pixel. One rounding rule everywhere: to the
// nearest pixel, halves away from zero.

namespace twips {

inline constexpr int kPerPixel = 15;

constexpr int ToPixels(int t) {
  return t >= 0 ? (t + kPerPixel / 2) / kPerPixel : -((-t + kPerPixel / 2) / kPerPixel);
}
constexpr int FromPixels(int px) { return px * kPerPixel; }

}  // namespace twips
