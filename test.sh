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
# Groups of cases at once: half as many again as there are cores, at least
# two more. Most cases wait for a display, a timer or a simulated sensor, so
# one per core left a third of the processor idle (2 cores: 798 s at 2,
# 523 s at 4; 8 cores: 211 s at 8, 158 s at 12). Twice as many as cores,
# when each case was a process of its own, left too little room for the
# cases that watch a window's first frames.
test_jobs=$((jobs + (jobs / 2 > 2 ? jobs / 2 : 2)))

# timed <what> <command...>: runs the command and says how long it took.
timed() {
  local what=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $what took $((SECONDS - start)) s"
}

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
  local dir=$1 seed
  shift
  # A fresh tree gets the groups' times of earlier runs (Tests/Costs,
  # tools/refresh-test-costs.sh), so that ctest starts the longest first.
  seed=Tests/Costs/$(basename "$dir").txt
  if [ -f "$seed" ] && [ ! -f "$dir/Testing/Temporary/CTestCostData.txt" ]; then
    mkdir -p "$dir/Testing/Temporary"
    { awk '{ print $1, 1, $2 }' "$seed"; echo "---"; } >"$dir/Testing/Temporary/CTestCostData.txt"
  fi
  # Each ctest test is one gtest case in its own process; several run at once.
  # -noreset: the X server would otherwise reset whenever its last client
  # leaves, and a test starting during that reset finds no display (seen
  # with few tests in parallel).
  local status=0
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
     ctest --output-on-failure --parallel "$test_jobs" --timeout 300 "$@") || status=$?
  [ "$status" = 0 ] || say_failures "$dir"
  return "$status"
}

# After a red run: each failed assertion and sanitizer report once more, at
# the end, where a log cut to its first and last lines still shows them.
say_failures() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  echo "test.sh: what failed, from $log:"
  grep -a -E -A6 ': Failure$|^(==[0-9]+==)?ERROR: |^WARNING: ThreadSanitizer|runtime error:' "$log" | head -n 120
  grep -a -E '^\[  FAILED  \] [^ ]+\.[^ ]+( \(| *$)' "$log" | sort -u | head -n 40
}

# The fuzz targets, so that they keep building: each compiles the reader it
# fuzzes with clang's coverage instrumentation; the program library they may
# link is compiled unoptimised.
build_fuzz() {
  CC=clang CXX=clang++ configure_and_build build/fuzz "" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DHVMEVA_BUILD_FUZZERS=ON -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF -- --target hvmeva_fuzzers
}
# The ThreadSanitizer tree builds only the suites of threaded code
# (concurrency_tests: the *ConcurrencyTest.cpp files) and what they run.
build_tsan() {
  configure_and_build build/tsan "thread" -- --target concurrency_tests
}
build_others() {
  if wants fuzz; then build_fuzz; fi
  if wants tsan; then build_tsan; fi
}

# The unity batches hide a file that leans on what another file of its batch
# included: every source and header is checked to compile on its own (a
# syntax check of a configured plain tree, tools/compile-alone-check.sh).
# Its verdict is written to a file and read once the tests have run.
compile_alone_log=build/compile-alone.log
compile_alone_status=build/compile-alone.status
check_compile_alone() {
  local status=0
  bash tools/compile-alone-check.sh build/compile-alone >"$compile_alone_log" 2>&1 || status=$?
  echo "$status" >"$compile_alone_status"
}

# Everything that is tested; the benchmarks are built by their own plain
# build (see Benchmarks/CMakeLists.txt), not here.
rm -f "$compile_alone_status"
if wants asan; then
  timed "the AddressSanitizer build" configure_and_build build/asan "address,undefined" -DHVMEVA_BUILD_BENCHMARKS=OFF
  timed "the AddressSanitizer cases" run_tests build/asan
  # Built beside the cases, the other trees and the check left too little
  # room for the cases that watch a window's first frames: they come after.
  timed "the fuzz and ThreadSanitizer builds" build_others
  timed "the compile-alone check" check_compile_alone
else
  timed "the fuzz and ThreadSanitizer builds" build_others
fi

# Each fuzz target runs a few seconds over its seed corpus (a ctest test each).
if wants fuzz; then
  timed "the fuzz targets" bash -c "cd build/fuzz && ctest --output-on-failure --parallel $jobs --timeout 300"
fi

if wants tsan; then
  # ThreadSanitizer needs a fixed memory layout; setarch -R turns off address
  # randomisation for the test processes only.
  timed "the ThreadSanitizer cases" \
    setarch "$(uname -m)" -R bash -c "$(declare -f run_tests say_failures); test_jobs=$test_jobs; run_tests build/tsan"
fi
echo "test.sh: all passes took $SECONDS s"

if [ -f "$compile_alone_status" ] && [ "$(cat "$compile_alone_status")" != 0 ]; then
  cat "$compile_alone_log" >&2
  echo "test.sh: the files named above do not compile on their own (tools/compile-alone-check.sh)." >&2
  exit 1
fi
