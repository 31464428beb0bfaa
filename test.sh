#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test under a virtual display; then builds the concurrency suites
# with ThreadSanitizer and runs them. The exit code is the tests' verdict.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-dependencies.sh

jobs=$(nproc)

configure_and_build() {
  local dir=$1 sanitize=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHVMEVA_SANITIZE="$sanitize" >/dev/null
  cmake --build "$dir" --parallel "$jobs" "$@"
}

run_tests() {
  local dir=$1
  shift
  # Each ctest test is one gtest case in its own process; several run at once.
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
     ctest --output-on-failure --parallel "$jobs" --timeout 300 "$@")
}

configure_and_build build/asan "address,undefined"
run_tests build/asan

configure_and_build build/tsan "thread"
# ThreadSanitizer needs a fixed memory layout; setarch -R turns off address
# randomisation for the test processes only.
if [ -n "$(find build/tsan/bin -maxdepth 1 -name 'concurrency_tests' 2>/dev/null)" ]; then
  setarch "$(uname -m)" -R bash -c "$(declare -f run_tests); jobs=$jobs; run_tests build/tsan"
fi
