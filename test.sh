#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test under a virtual display; builds the fuzz targets with clang
# and runs each briefly over its seed corpus; then builds the concurrency
# suites with ThreadSanitizer and runs them. The exit code is the tests'
# verdict.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-dependencies.sh

jobs=$(nproc)

# configure_and_build <build folder> <sanitizers> <cmake options...> -- <build options...>
configure_and_build() {
  local dir=$1 sanitize=$2
  shift 2
  local configure=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    configure+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  # Unity builds: each batch of eight source files of a target compiles as
  # one, so that the headers and the templates they share are compiled once
  # per batch, not once per file (about half the compile time).
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHVMEVA_SANITIZE="$sanitize" -DCMAKE_UNITY_BUILD=ON \
    "${configure[@]}" >/dev/null
  cmake --build "$dir" --parallel "$jobs" "$@"
}

run_tests() {
  local dir=$1
  shift
  # Each ctest test is one gtest case in its own process; several run at once.
  # -noreset: the X server would otherwise reset whenever its last client
  # leaves, and a test starting during that reset finds no display (seen
  # with few tests in parallel).
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
     ctest --output-on-failure --parallel "$jobs" --timeout 300 "$@")
}

# Everything that is tested; the benchmarks are built by their own plain
# build (see Benchmarks/CMakeLists.txt), not here.
configure_and_build build/asan "address,undefined" -DHVMEVA_BUILD_BENCHMARKS=OFF
run_tests build/asan

# The fuzz targets, so that they keep building: each compiles the reader it
# fuzzes with clang's coverage instrumentation; the program library they may
# link is compiled unoptimised. Each runs a few seconds (a ctest test each).
CC=clang CXX=clang++ configure_and_build build/fuzz "" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DHVMEVA_BUILD_FUZZERS=ON -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF -- --target hvmeva_fuzzers
(cd build/fuzz && ctest --output-on-failure --parallel "$jobs" --timeout 300)

# The ThreadSanitizer tree builds only the suites of threaded code
# (concurrency_tests: the *ConcurrencyTest.cpp files) and what they run.
configure_and_build build/tsan "thread" -- --target concurrency_tests
# ThreadSanitizer needs a fixed memory layout; setarch -R turns off address
# randomisation for the test processes only.
setarch "$(uname -m)" -R bash -c "$(declare -f run_tests); jobs=$jobs; run_tests build/tsan"
