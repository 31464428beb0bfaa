#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test under a virtual display (pass "asan"); builds the fuzz
# targets with clang and runs each briefly over its seed corpus ("fuzz");
# then builds the concurrency suites with ThreadSanitizer and runs them
# ("tsan"). Without arguments it runs all three passes; with some of the
# names, only those. The exit code is the tests' verdict; the last line says
# how many cases were skipped and why.
set -euo pipefail
cd "$(dirname "$0")"

passes=("$@")
[ ${#passes[@]} -gt 0 ] || passes=(asan fuzz tsan)
for pass in "${passes[@]}"; do
  case "$pass" in
    asan | fuzz | tsan) ;;
    *)
      echo "usage: ./test.sh [asan] [fuzz] [tsan]" >&2
      exit 2
      ;;
  esac
done
wants() { [[ " ${passes[*]} " == *" $1 "* ]]; }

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

# Every case that skips writes a line to this log (Tests/Support/SkipLog.h):
# its name and its reason.
export HVMEVA_SKIP_LOG="$PWD/build/skipped-cases.log"
mkdir -p build
rm -f "$HVMEVA_SKIP_LOG"

# The last line of the run: how many cases were skipped, by reason.
say_skipped() {
  if [ ! -s "$HVMEVA_SKIP_LOG" ]; then
    echo "test.sh: no case was skipped."
    return
  fi
  local total reasons
  total=$(wc -l <"$HVMEVA_SKIP_LOG")
  reasons=$(cut -f2 "$HVMEVA_SKIP_LOG" | sed -e 's/ (.*$//' | sort | uniq -c | sort -rn |
    awk '{ n = $1; $1 = ""; sub(/^ /, "");
           if (sub(/^wants /, "")) text = n " for want of " $0; else text = n ": " $0;
           printf "%s%s", (NR > 1 ? "; " : ""), text }')
  echo "test.sh: $total cases skipped ($reasons); their names are in $HVMEVA_SKIP_LOG."
}
trap say_skipped EXIT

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
# The unity batches hide a file that leans on what another file of its batch
# included: every file is checked to compile on its own first (a syntax
# check of a configured plain tree, a few minutes); a failure is the run's
# verdict once the tests have run.
compile_alone=0
if wants asan; then
  bash tools/compile-alone-check.sh build/compile-alone || compile_alone=$?
  configure_and_build build/asan "address,undefined" -DHVMEVA_BUILD_BENCHMARKS=OFF
  run_tests build/asan
fi

# The fuzz targets, so that they keep building: each compiles the reader it
# fuzzes with clang's coverage instrumentation; the program library they may
# link is compiled unoptimised. Each runs a few seconds (a ctest test each).
if wants fuzz; then
  CC=clang CXX=clang++ configure_and_build build/fuzz "" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DHVMEVA_BUILD_FUZZERS=ON -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF -- --target hvmeva_fuzzers
  (cd build/fuzz && ctest --output-on-failure --parallel "$jobs" --timeout 300)
fi

# The ThreadSanitizer tree builds only the suites of threaded code
# (concurrency_tests: the *ConcurrencyTest.cpp files) and what they run.
if wants tsan; then
  configure_and_build build/tsan "thread" -- --target concurrency_tests
  # ThreadSanitizer needs a fixed memory layout; setarch -R turns off address
  # randomisation for the test processes only.
  setarch "$(uname -m)" -R bash -c "$(declare -f run_tests); jobs=$jobs; run_tests build/tsan"
fi

if [ "$compile_alone" -ne 0 ]; then
  echo "test.sh: files that do not compile on their own are named above (tools/compile-alone-check.sh)." >&2
  exit "$compile_alone"
fi
