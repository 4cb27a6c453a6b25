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
# The time limit catches a test that hangs: five minutes, ample on a loaded machine with two cores,
# where most tests take well under two. The few long tests (the windows in each language, every
# configuration window, the benchmarks' smoke runs) take near five minutes there and have a limit of
# their own (QUORIX_LONG_TEST_TIMEOUT in CMakeLists.txt), which wins over this one.
# The tests spend about a quarter of their time waiting (for the bus, the event loop, a child
# process): half as many again as there are cores keep the cores busy.
ctest --test-dir build/asan --output-on-failure -j "$((jobs * 3 / 2))" --timeout 300
phase ctest

if command -v clang++ >/dev/null 2>&1; then
  # -O1 is fast enough for the short runs below and quicker to compile.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DQUORIX_FUZZ=ON -DQUORIX_TESTS=OFF -DQUORIX_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz_packet_parser fuzz_relay_messages fuzz_filter_parser \
    fuzz_project_reader fuzz_sensor_file fuzz_palette_file
  # The fuzzers run side by side, one per core; a failing one's output is shown whole.
  fuzz() {
    local name=$1 corpus=$2
    shift 2
    mkdir -p "build/fuzz/$corpus"
    "build/fuzz/tests/fuzz/$name" "build/fuzz/$corpus" -rss_limit_mb=2048 "$@" >"build/fuzz/$name.log" 2>&1 ||
      { cat "build/fuzz/$name.log"; return 1; }
  }
  fuzzers=(
    "fuzz_packet_parser corpus -max_total_time=15 -max_len=4096"
    "fuzz_relay_messages relay_corpus -max_total_time=10 -max_len=4096 -dict=tests/fuzz/RelayMessages.dict"
    "fuzz_filter_parser filter_corpus -max_total_time=15 -max_len=4096 -dict=tests/fuzz/FilterParser.dict"
    "fuzz_project_reader project_corpus tests/fuzz/ProjectSeeds -max_total_time=15 -max_len=16384 -dict=tests/fuzz/ProjectReader.dict"
    "fuzz_sensor_file sensor_corpus -max_total_time=10 -max_len=2048 -dict=tests/fuzz/SensorFile.dict"
    "fuzz_palette_file palette_corpus -max_total_time=10 -max_len=2048 -dict=tests/fuzz/PaletteFile.dict"
  )
  running=()
  failed=0
  for args in "${fuzzers[@]}"; do
    # shellcheck disable=SC2086 # each entry is a list of words
    fuzz $args &
    running+=($!)
    if ((${#running[@]} >= jobs)); then
      wait "${running[0]}" || failed=1
      running=("${running[@]:1}")
    fi
  done
  for pid in "${running[@]}"; do
    wait "$pid" || failed=1
  done
  ((failed == 0))
  phase fuzz
fi
