// Composing one frame of the emulated screen, against a plain copy of the frame buffer.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
