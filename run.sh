#!/usr/bin/env bash
# Builds the program optimised (build/release), with our VISA library and
# the simulated LAN sensor hvkylsim, and starts it with the simulated power
# sensors: two by default, or those that HVKYL_SIM names. Installs the
# packages that are missing first (as root; with sudo otherwise). Arguments
# are handed to the program as they were given (a task file to open,
# relative to the folder run.sh was started from).
#
# Each step is told in one line; the output of installing, configuring and
# building goes to a log file that the line names, and a step that fails
# shows the end of its log and ends run.sh with the step's exit code.
# Nothing is installed when every package is there (asked for in one
# query); the build runs every time and is left to decide what changed (a
# build with nothing to do takes seconds).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build/release"
program="$build/bin/hvmeva"
targets=(hvmeva hvkylsim HvVisa32)

say() { echo "run.sh: $*"; }
step() { bash "$here/tools/logged-step.sh" "run.sh: $1" "$2" "${@:3}"; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found (DISPLAY is not set)." >&2
  echo "H&V MEVA is a desktop program: start it from a terminal of a graphical session." >&2
  exit 1
fi

# The packages install-dependencies.sh installs, all asked for at once.
mapfile -t packages < <(sed -n '/^packages=(/,/^)/{/^packages=(/d;/^)/d;p}' "$here/tools/install-dependencies.sh" |
  tr -s ' ' '\n' | sed '/^$/d')
installed=$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -c "install ok installed" || true)
if [ "$installed" -ne "${#packages[@]}" ]; then
  step "installing the $((${#packages[@]} - installed)) missing packages" "$here/build/packages.log" \
    bash "$here/tools/install-dependencies.sh"
else
  say "packages: all ${#packages[@]} installed"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  step "configuring build/release" "$build/configure.log" \
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHVMEVA_SANITIZE= \
    -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF
fi
step "building build/release" "$build/build.log" \
  cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

say "starting $program${*:+ $*}"
exec "$program" "$@"
