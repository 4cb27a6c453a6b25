#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole suite with ctest (a brief run of every benchmark included), then fuzzes the packet
# parser, the relay message reader, the packet-log filter, the project-file reader, the sensor-file
# and the palette-file readers briefly when clang is present.
# Prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_start=$SECONDS
declare -a phase_times=()
phase() {
  phase_times+=("$(printf '%-10s %4d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
report() {
  echo "Time per phase:"
  printf '  %s\n' "${phase_times[@]}"
}
trap report EXIT

bash scripts/deps.sh
phase packages

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen

jobs=$(nproc)
# clang compiles the sanitized tests in about half the time GCC takes; line tables are all the debug
# information a sanitizer's report needs.
compiler=()
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_CXX_COMPILER=clang++)
fi
# The benchmarks are built into one program here that the tests (label "bench") run once each,
# briefly, so that a benchmark that no longer runs to its end fails the suite.
cmake -S . -B build/asan -G Ninja "${compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DQUORIX_SANITIZE=ON -DQUORIX_BENCH=ON -DQUORIX_BENCH_SMOKE=ON
phase configure
cmake --build build/asan -j "$jobs"
phase build
# The time limit catches a test that hangs: on a loaded machine with two cores the longest tests
# (every configuration window in a language, the main window's benchmarks) take near five minutes.
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900
phase ctest

if command -v clang++ >/dev/null 2>&1; then
  # -O1 is fast enough for the short runs below and quicker to compile.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DQUORIX_FUZZ=ON -DQUORIX_TESTS=OFF -DQUORIX_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz_packet_parser fuzz_relay_messages fuzz_filter_parser \
    fuzz_project_reader fuzz_sensor_file fuzz_palette_file
  mkdir -p build/fuzz/corpus build/fuzz/relay_corpus build/fuzz/filter_corpus build/fuzz/project_corpus \
    build/fuzz/sensor_corpus build/fuzz/palette_corpus
  build/fuzz/tests/fuzz/fuzz_packet_parser build/fuzz/corpus -max_total_time=15 -rss_limit_mb=2048 -max_len=4096
  build/fuzz/tests/fuzz/fuzz_relay_messages build/fuzz/relay_corpus -max_total_time=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict=tests/fuzz/RelayMessages.dict
  build/fuzz/tests/fuzz/fuzz_filter_parser build/fuzz/filter_corpus -max_total_time=15 -rss_limit_mb=2048 \
    -max_len=4096 -dict=tests/fuzz/FilterParser.dict
  build/fuzz/tests/fuzz/fuzz_project_reader build/fuzz/project_corpus tests/fuzz/ProjectSeeds -max_total_time=15 \
    -rss_limit_mb=2048 -max_len=16384 -dict=tests/fuzz/ProjectReader.dict
  build/fuzz/tests/fuzz/fuzz_sensor_file build/fuzz/sensor_corpus -max_total_time=10 -rss_limit_mb=2048 \
    -max_len=2048 -dict=tests/fuzz/SensorFile.dict
  build/fuzz/tests/fuzz/fuzz_palette_file build/fuzz/palette_corpus -max_total_time=10 -rss_limit_mb=2048 \
    -max_len=2048 -dict=tests/fuzz/PaletteFile.dict
  phase fuzz
fi
