#!/usr/bin/env bash
# Builds the program optimised (build/release) and starts it with the
# simulated power sensors: two by default, or those that HVKYL_SIM names.
# Installs the packages that are missing first (as root; with sudo
# otherwise). Arguments are handed to the program as they were given (a
# task file to open, relative to the folder run.sh was started from).
#
# Nothing is installed or built when nothing changed: the packages are
# asked for in one query, and the build runs only when a file of the clone
# is newer than the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$here/build/release/bin/hvmeva"

say() { echo "run.sh: $*"; }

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
  say "installing the missing packages"
  bash "$here/tools/install-dependencies.sh"
else
  say "packages: all ${#packages[@]} installed"
fi

# Any file of the clone (build folders and version control aside) newer
# than the program, or a file added or removed (its folder is newer).
changed=""
if [ -x "$program" ]; then
  changed=$(find "$here" \( -path "$here/build" -o -path "$here/build-*" -o -path "$here/.git" \) -prune -o \
    -newer "$program" -print -quit)
else
  changed="(no program built yet)"
fi
if [ -n "$changed" ]; then
  say "building build/release (changed: ${changed#"$here"/})"
  if [ ! -f "$here/build/release/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DHVMEVA_SANITIZE= \
      -DHVMEVA_BUILD_TESTS=OFF -DHVMEVA_BUILD_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build "$here/build/release" --parallel "$(nproc)" --target hvmeva
  # The link may leave the program as it was: mark it as built now.
  touch "$program"
else
  say "build/release is up to date"
fi

say "starting $program${*:+ $*}"
exec "$program" "$@"
