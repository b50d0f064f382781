// Composing a frame, converting it for the window and writing it as a shot, each against a
// plain copy (or write) of the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/machine.h"
#include "host/headless/png_io.h"
#include "host/scaling/frame_scaler.h"
#include "support/fake_host.h"

namespace aromatics {
namespace {

// A busy exercise-like screen: a ring and boxes on page 0, a dozen text rows, highlights.
void FillScreen(Machine& m) {
  m.SetScreen(3, 1, 0, 1);
  m.DrawLine(0, 0, 639, 399, 7, LineKind::kBox);
  for (int i = 0; i < 6; ++i) m.DrawLine(100 + i * 20, 100, 300, 300 - i * 20, 6, LineKind::kLine);
  m.DrawLine(359, 95, 623, 255, 7, LineKind::kBox);
  m.SetTextColor(6);
  for (int row = 4; row < 16; ++row) {
    m.SetTextCursor(45, row);
    m.PutText("ＣＯＯＨ　カルボキシル基 12", true);
  }
  m.SetTextCursor(14, 23);
  m.PutText("リタ－ンキ－を押して下さい。新しい問題を作成します。", true);
  for (int c = 14; c < 66; ++c) m.SetCellAttribute(c, 23, 0x85);
  for (int c = 70; c < 78; ++c) m.SetCellAttribute(c, 2, 0xE5);
}

Frame BusyFrame() {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  m.ComposeFrame(frame, 0);
  return frame;
}

// ---------------------------------------------------------------- composition

void BM_ComposeFrame(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  for (auto _ : state) {
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_ComposeFrame);

// The same screen right after the message row's highlight changed (52 cells of one row).
void BM_ComposeAfterOneRowTextChange(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  int i = 0;
  for (auto _ : state) {
    const int attribute = (++i & 1) ? 0xE5 : 0x85;
    for (int c = 14; c < 66; ++c) m.SetCellAttribute(c, 23, attribute);
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_ComposeAfterOneRowTextChange);

// The same screen when all of it must be composed again: the display switches between the page
// and no graphics each time.
void BM_ComposeAfterWholeScreenChange(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  int i = 0;
  for (auto _ : state) {
    m.SetScreen(std::nullopt, std::nullopt, std::nullopt, (++i & 1) ? 0 : 1);
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_ComposeAfterWholeScreenChange);

void BM_ComposeBlankText(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  Frame frame;
  for (auto _ : state) {
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_ComposeBlankText);

// Presenting after each flip between two pages drawn once, as the opening does: composing,
// finding the changed rectangles and keeping the picture on view, the host doing nothing.
void BM_PresentPageFlip(benchmark::State& state) {
  struct QuietHost : testing::FakeHost {
    void Present(const Frame&, std::span<const Rect> changed) override {
      ++presents;
      benchmark::DoNotOptimize(changed.data());
    }
  } host;
  Machine m(host);
  FillScreen(m);
  m.SetScreen(std::nullopt, std::nullopt, 1);
  m.DrawLine(200, 40, 500, 300, 4, LineKind::kFilledBox);
  int i = 0;
  for (auto _ : state) {
    m.SetScreen(std::nullopt, std::nullopt, std::nullopt, (++i & 1) ? 0x11 : 1);
    m.Pause(static_cast<float>(kPresentIntervalMicros / kPauseTurnMicros + 1));
  }
  if (host.presents < state.iterations()) state.SkipWithError("a flip was not presented");
}
BENCHMARK(BM_PresentPageFlip);

// The reference for the four above.
void BM_MemcpyFrame(benchmark::State& state) {
  const Frame source = BusyFrame();
  Frame frame;
  for (auto _ : state) {
    std::memcpy(frame.pixels.data(), source.pixels.data(), frame.pixels.size());
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_MemcpyFrame);

// ---------------------------------------------------------------- the window's picture

constexpr int kScale = 2;
constexpr int kWindowWidth = kScreenWidth * kScale, kWindowHeight = kScreenHeight * kScale;
constexpr Rect kMessageRow = {0, 23 * kCellHeight, kScreenWidth, kCellHeight};
constexpr std::array<uint32_t, 8> kColours = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                              0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};

// Palette conversion and 2× scaling of the rectangle into a 1280 × 800 window's pixels.
void Scale(benchmark::State& state, Rect r) {
  const Frame frame = BusyFrame();
  std::vector<uint32_t> window(static_cast<size_t>(kWindowWidth) * kWindowHeight);
  const ScaledView view = CentredView(window.data(), kWindowWidth, kWindowWidth, kWindowHeight);
  for (auto _ : state) {
    ScaleInto(frame, r, kColours, view);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * r.width * r.height * kScale * kScale * 4);
}

// The reference: a copy of as many bytes as the conversion writes.
void CopyScaled(benchmark::State& state, Rect r) {
  const size_t bytes = static_cast<size_t>(r.width) * r.height * kScale * kScale * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_ScaleWholeFrame2x(benchmark::State& s) {
  Scale(s, kWholeScreen);
}
void BM_MemcpyWholeFrame2x(benchmark::State& s) {
  CopyScaled(s, kWholeScreen);
}
void BM_ScaleOneTextRow2x(benchmark::State& s) {
  Scale(s, kMessageRow);
}
void BM_MemcpyOneTextRow2x(benchmark::State& s) {
  CopyScaled(s, kMessageRow);
}
BENCHMARK(BM_ScaleWholeFrame2x);
BENCHMARK(BM_MemcpyWholeFrame2x);
BENCHMARK(BM_ScaleOneTextRow2x);
BENCHMARK(BM_MemcpyOneTextRow2x);

// ---------------------------------------------------------------- shots

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/aromatics-bench-" +
         std::to_string(static_cast<long>(getpid())) + "-" + name;
}

// A shot's picture as the replay tool writes it.
void BM_WriteShotPng(benchmark::State& state) {
  const Frame frame = BusyFrame();
  const std::string path = TempPath("shot.png");
  for (auto _ : state) {
    std::string error;
    if (!WritePng(frame, path, error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_WriteShotPng);

// The reference: the frame's bytes written raw into a file.
void BM_WriteRawFrame(benchmark::State& state) {
  const Frame frame = BusyFrame();
  const std::string path = TempPath("shot.raw");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(frame.pixels.data(), frame.pixels.size(), 1, f) != 1 ||
        std::fclose(f) != 0) {
      state.SkipWithError("cannot write the raw frame");
    }
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_WriteRawFrame);

}  // namespace
}  // namespace aromatics

BENCHMARK_MAIN();
