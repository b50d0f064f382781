// aromatics-icons: the program's icon, drawn by the program.
//
// The real program runs in the headless host until its opening shows the yellow ring standing
// on a vertex; that picture, cut to a square of kSourceSize around the ring, is the icon. Each
// output names its kind, its size and its file:
//   --png SIZE FILE        the ring filling the square (the hicolor theme's and the web app's)
//   --maskable SIZE FILE   the ring inside the central circle of 80 % of the side, on black, so
//                          that a launcher may cut the square to any shape without touching it
//   --window-source FILE   the window icon, kWindowIconSize square, as a C++ table for the
//                          desktop host
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/png_io.h"
#include "shell/program.h"

namespace {

// The opening's ring at its own pixels fits this square. Larger icons are drawn from it enlarged
// by a whole factor, each of its pixels a square block.
constexpr int kSourceSize = 256;
constexpr int kLargestSize = 4 * kSourceSize;
// A maskable icon's content stays within this fraction of its side from the centre.
constexpr double kMaskableSafeRadius = 0.4;
constexpr int kWindowIconSize = 64;
// The first showing of the yellow ring lasts from the start to 225 ms.
constexpr int64_t kRingShownMicros = 100'000;

// An RGB picture, one float 0..1 per channel.
struct Picture {
  int size = 0;
  std::vector<float> rgb;
  float& At(int x, int y, int c) { return rgb[(static_cast<size_t>(y) * size + x) * 3 + c]; }
  float At(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * size + x) * 3 + c]; }
};

// The opening's first picture, from the program itself.
bool OpeningFrame(aromatics::Frame& frame) {
  using aromatics::ScriptAction;
  aromatics::HeadlessHost host;
  aromatics::Machine machine(host);
  host.KeepShots(true);
  host.SetScript({ScriptAction::AdvanceTo(kRingShownMicros), ScriptAction::Shot("ring"),
                  ScriptAction::Close()});
  aromatics::RunProgram(machine);
  const aromatics::Shot* shot = host.FindShot("ring");
  if (!shot) return false;
  frame = shot->frame;
  return true;
}

// The square of side `size` centred on everything drawn in the frame; empty when nothing is
// drawn or the drawing does not fit.
Picture CutSquare(const aromatics::Frame& frame, int size) {
  int left = aromatics::kScreenWidth, right = -1, top = aromatics::kScreenHeight, bottom = -1;
  for (int y = 0; y < aromatics::kScreenHeight; ++y) {
    for (int x = 0; x < aromatics::kScreenWidth; ++x) {
      if (frame.At(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  Picture square;
  if (right < 0 || right - left + 1 > size || bottom - top + 1 > size) return square;
  const int x0 = (left + right + 1 - size) / 2, y0 = (top + bottom + 1 - size) / 2;
  square.size = size;
  square.rgb.assign(static_cast<size_t>(size) * size * 3, 0.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int fx = x0 + x, fy = y0 + y;
      if (fx < 0 || fy < 0 || fx >= aromatics::kScreenWidth || fy >= aromatics::kScreenHeight) {
        continue;
      }
      const aromatics::Rgb c = aromatics::kPalette[frame.At(fx, fy) & 7];
      square.At(x, y, 0) = c.r / 255.0f;
      square.At(x, y, 1) = c.g / 255.0f;
      square.At(x, y, 2) = c.b / 255.0f;
    }
  }
  return square;
}

// The picture with every line drawn kLineWidth pixels wide (towards the right and the bottom),
// so that the largest icons are not drawn with hairlines.
constexpr int kLineWidth = 2;
Picture Widen(const Picture& source) {
  Picture out = source;
  for (int y = 0; y < source.size; ++y) {
    for (int x = 0; x < source.size; ++x) {
      for (int c = 0; c < 3; ++c) {
        float v = 0;
        for (int dy = 0; dy < kLineWidth && dy <= y; ++dy) {
          for (int dx = 0; dx < kLineWidth && dx <= x; ++dx) {
            v = std::max(v, source.At(x - dx, y - dy, c));
          }
        }
        out.At(x, y, c) = v;
      }
    }
  }
  return out;
}

// The picture at a smaller size. Each pixel averages the area it covers; since a line covers
// only kLineWidth / factor of a pixel it crosses, the average is brightened by that much, so
// that a line keeps its colour at every size instead of fading to grey.
Picture Reduce(const Picture& source, int size) {
  const double factor = static_cast<double>(source.size) / size;
  Picture out;
  out.size = size;
  out.rgb.assign(static_cast<size_t>(size) * size * 3, 0.0f);
  for (int y = 0; y < size; ++y) {
    const double sy0 = y * factor, sy1 = (y + 1) * factor;
    for (int x = 0; x < size; ++x) {
      const double sx0 = x * factor, sx1 = (x + 1) * factor;
      double sum[3] = {0, 0, 0};
      const int sy_end = std::min(source.size, static_cast<int>(std::ceil(sy1)));
      const int sx_end = std::min(source.size, static_cast<int>(std::ceil(sx1)));
      for (int sy = static_cast<int>(sy0); sy < sy_end; ++sy) {
        const double wy = std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0);
        for (int sx = static_cast<int>(sx0); sx < sx_end; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0));
          for (int c = 0; c < 3; ++c) sum[c] += w * source.At(sx, sy, c);
        }
      }
      for (int c = 0; c < 3; ++c) {
        const double mean = sum[c] / (factor * factor);
        out.At(x, y, c) =
            static_cast<float>(std::min(1.0, mean * std::max(1.0, factor / kLineWidth)));
      }
    }
  }
  return out;
}

// The picture enlarged by a whole factor, each pixel becoming a factor × factor block.
Picture Enlarge(const Picture& source, int factor) {
  Picture out;
  out.size = source.size * factor;
  out.rgb.resize(static_cast<size_t>(out.size) * out.size * 3);
  for (int y = 0; y < out.size; ++y) {
    for (int x = 0; x < out.size; ++x) {
      for (int c = 0; c < 3; ++c) out.At(x, y, c) = source.At(x / factor, y / factor, c);
    }
  }
  return out;
}

// The square at `size`: reduced from itself, or from itself enlarged by the smallest whole
// factor that makes it at least as large.
Picture Sized(const Picture& square, int size) {
  if (size <= square.size) return Reduce(square, size);
  return Reduce(Enlarge(square, (size + square.size - 1) / square.size), size);
}

// How far from the square's centre the drawing reaches, in pixels (to a drawn pixel's far
// corner).
double DrawnRadius(const Picture& p) {
  const double centre = p.size / 2.0;
  double reach = 0;
  for (int y = 0; y < p.size; ++y) {
    for (int x = 0; x < p.size; ++x) {
      if (p.At(x, y, 0) == 0 && p.At(x, y, 1) == 0 && p.At(x, y, 2) == 0) continue;
      const double dx = std::max(std::abs(x - centre), std::abs(x + 1 - centre));
      const double dy = std::max(std::abs(y - centre), std::abs(y + 1 - centre));
      reach = std::max(reach, std::hypot(dx, dy));
    }
  }
  return reach;
}

// The maskable icon: the square shrunk so that the drawing lies within the safe circle, centred
// on black. A pixel is left to spare: shrinking may smear a line into the next pixel.
Picture Maskable(const Picture& square, int size) {
  const double reach = DrawnRadius(square);
  int inner = std::min(
      size, static_cast<int>(std::floor((kMaskableSafeRadius * size - 1) * square.size / reach)));
  inner -= (size - inner) % 2;
  const Picture ring = Sized(square, inner);
  Picture out;
  out.size = size;
  out.rgb.assign(static_cast<size_t>(size) * size * 3, 0.0f);
  const int offset = (size - inner) / 2;
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      for (int c = 0; c < 3; ++c) out.At(offset + x, offset + y, c) = ring.At(x, y, c);
    }
  }
  return out;
}

std::vector<uint8_t> Bytes(const Picture& p) {
  std::vector<uint8_t> bytes(p.rgb.size());
  for (size_t i = 0; i < p.rgb.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(std::lround(p.rgb[i] * 255.0f));
  }
  return bytes;
}

bool WriteWindowIconSource(const Picture& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "// Generated by aromatics-icons: the window icon, " << p.size << " x " << p.size
      << " pixels, 0xRRGGBB each.\n"
      << "#include <cstdint>\n\nnamespace aromatics {\n\n"
      << "extern const int kWindowIconSize = " << p.size << ";\n"
      << "extern const uint32_t kWindowIconPixels[] = {\n";
  const std::vector<uint8_t> bytes = Bytes(p);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    char word[16];
    std::snprintf(word, sizeof word, "0x%02X%02X%02X,", bytes[i], bytes[i + 1], bytes[i + 2]);
    out << word << ((i / 3) % 8 == 7 ? "\n" : " ");
  }
  out << "};\n\n}  // namespace aromatics\n";
  out.close();
  return static_cast<bool>(out);
}

// One icon to write.
struct Output {
  enum class Kind { kPng, kMaskable, kWindowSource } kind;
  int size = 0;
  std::string path;
};

int Usage() {
  std::fprintf(stderr,
               "usage: aromatics-icons [--png SIZE FILE | --maskable SIZE FILE |"
               " --window-source FILE]...\n");
  return 2;
}

bool WritePng(const Picture& p, const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  if (!aromatics::WriteRgbPng(p.size, p.size, Bytes(p), path, error)) {
    std::fprintf(stderr, "aromatics-icons: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Output> outputs;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    Output output;
    if (option == "--window-source" && i + 1 < argc) {
      output = {Output::Kind::kWindowSource, kWindowIconSize, argv[++i]};
    } else if ((option == "--png" || option == "--maskable") && i + 2 < argc) {
      const int size = std::atoi(argv[i + 1]);
      if (size < 1 || size > kLargestSize) {
        std::fprintf(stderr, "aromatics-icons: size %s is not from 1 to %d\n", argv[i + 1],
                     kLargestSize);
        return 2;
      }
      output = {option == "--png" ? Output::Kind::kPng : Output::Kind::kMaskable, size,
                argv[i + 2]};
      i += 2;
    } else {
      return Usage();
    }
    outputs.push_back(output);
  }
  if (outputs.empty()) return Usage();
  aromatics::Frame frame;
  if (!OpeningFrame(frame)) {
    std::fprintf(stderr, "aromatics-icons: the opening did not show its ring\n");
    return 1;
  }
  const Picture square = Widen(CutSquare(frame, kSourceSize));
  if (square.size == 0) {
    std::fprintf(stderr, "aromatics-icons: the opening's ring does not fit %d pixels\n",
                 kSourceSize);
    return 1;
  }
  for (const Output& output : outputs) {
    switch (output.kind) {
      case Output::Kind::kPng:
        if (!WritePng(Sized(square, output.size), output.path)) return 1;
        break;
      case Output::Kind::kMaskable:
        if (!WritePng(Maskable(square, output.size), output.path)) return 1;
        break;
      case Output::Kind::kWindowSource:
        if (!WriteWindowIconSource(Reduce(square, output.size), output.path)) {
          std::fprintf(stderr, "aromatics-icons: cannot write %s\n", output.path.c_str());
          return 1;
        }
        break;
    }
  }
  return 0;
}
