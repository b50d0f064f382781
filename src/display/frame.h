// The composed 640 × 400 picture that a host shows: one colour number 0..7 per pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace aromatics {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// A rectangle of the screen in pixels.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect kWholeScreen = {0, 0, kScreenWidth, kScreenHeight};

struct Frame {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kScreenWidth + x]; }
};

struct Rgb {
  uint8_t r, g, b;
};

// The eight digital colours at full intensity: 0 black, 1 blue, 2 red, 3 magenta,
// 4 green, 5 cyan, 6 yellow, 7 white.
constexpr std::array<Rgb, 8> kPalette = {{{0, 0, 0},
                                          {0, 0, 255},
                                          {255, 0, 0},
                                          {255, 0, 255},
                                          {0, 255, 0},
                                          {0, 255, 255},
                                          {255, 255, 0},
                                          {255, 255, 255}}};

}  // namespace aromatics
