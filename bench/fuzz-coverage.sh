#!/usr/bin/env bash
# Source coverage of the fuzz corpora: builds the fuzz targets with clang's coverage mapping in
# build/fuzz-coverage, runs each over the seeds and what the bounded runs of `make fuzz` kept
# (build/fuzz/tests/fuzz/*-run/corpus), and reports line and branch coverage of the parser, the
# headless host and the whole program.
#   bench/fuzz-coverage.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz-coverage"
profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
cov=$(command -v llvm-cov || command -v llvm-cov-14)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DAROMATICS_FUZZ=ON -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$build" -j "$(nproc)" --target key_script_fuzz replay_fuzz >/dev/null

for target in key_script replay; do
  bin="$build/tests/fuzz/${target}_fuzz"
  corpora=("$build/tests/fuzz/seeds/$target")  # the seeds as the build gathers them
  kept="$root/build/fuzz/tests/fuzz/${target}_fuzz-run/corpus"
  [ -d "$kept" ] && corpora+=("$kept")
  rm -f "$build/$target.profraw"
  LLVM_PROFILE_FILE="$build/$target.profraw" "$bin" -runs=0 "${corpora[@]}" >/dev/null 2>&1
  "$profdata" merge -sparse "$build/$target.profraw" -o "$build/$target.profdata"
  inputs=$(find "${corpora[@]}" -type f | wc -l)
  echo "== ${target}_fuzz over $inputs inputs"
  "$cov" report "$bin" -instr-profile="$build/$target.profdata" \
    "$root/src/host/headless/key_script.cpp" "$root/src/host/headless/headless_host.cpp" |
    awk 'NR == 1 || /key_script|headless_host/ { print }'
  "$cov" report "$bin" -instr-profile="$build/$target.profdata" "$root/src" | tail -n 1 |
    sed 's/^TOTAL/all of src/'
done
