// Composing one frame of the emulated screen, against a plain copy of the frame buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "display/machine.h"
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

// The same screen when the text plane changed since the last frame (one cell each time).
void BM_ComposeAfterTextChange(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  int i = 0;
  for (auto _ : state) {
    m.SetCellAttribute(70 + (i & 7), 2, (i & 8) ? 0xE5 : 0xE1);
    ++i;
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeAfterTextChange);

void BM_ComposeBlankText(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  Frame frame;
  for (auto _ : state) {
    m.ComposeFrame(frame, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeBlankText);

void BM_MemcpyFrame(benchmark::State& state) {
  testing::FakeHost host;
  Machine m(host);
  FillScreen(m);
  Frame frame;
  for (auto _ : state) {
    std::memcpy(frame.pixels.data(), m.Page(0).data(), frame.pixels.size());
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace
}  // namespace aromatics

BENCHMARK_MAIN();
