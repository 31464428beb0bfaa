#!/usr/bin/env bash
# Builds the program optimised (build/release) and starts it with the
# simulated power sensors: two by default, or those that HVKYL_SIM names.
# Installs the packages that are missing first (as root; with sudo
# otherwise). Arguments are handed to the program (a task file to open).
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found (DISPLAY is not set)." >&2
  echo "H&V MEVA is a desktop program: start it from a terminal of a graphical session." >&2
  exit 1
fi

bash tools/install-dependencies.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHVMEVA_SANITIZE= \
  -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target hvmeva

exec build/release/bin/hvmeva "$@"
