#!/usr/bin/env bash
# The platform room's toolkit part reaches into members of the toolkit's
# 3.2 series (UILayer/platform/gtk/ToolkitInternals.h): with the toolkit it
# is built against it compiles; told that the toolkit is of another series,
# the build stops with the reason.
# Usage: ToolkitVersionGuardTest.sh <C++ compiler>
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
compiler="${1:-c++}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
read -r -a toolkit_flags <<<"$(wx-config --cxxflags)"
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
# Compiles the guard after the toolkit's version was made major.minor
# (empty: the toolkit's own); prints the compiler's output.
compile() {
  {
    echo '#include <wx/version.h>'
    if [ -n "$1" ]; then
      echo "#undef wxMAJOR_VERSION"
      echo "#define wxMAJOR_VERSION ${1%.*}"
      echo "#undef wxMINOR_VERSION"
      echo "#define wxMINOR_VERSION ${1#*.}"
    fi
    echo '#include "ToolkitInternals.h"'
  } >"$scratch/guard.cpp"
  "$compiler" -std=c++17 -fsyntax-only "${toolkit_flags[@]}" -I"$source_dir/UILayer/platform/gtk" \
    "$scratch/guard.cpp" 2>&1
}

output=$(compile "") || fail "the guard refused the toolkit it is built with:"$'\n'"$output"
for version in 3.3 3.1 4.0 2.8; do
  if output=$(compile "$version"); then
    fail "the guard let a toolkit $version through"
  elif ! grep -qF "uses members of the toolkit's 3.2 series" <<<"$output"; then
    fail "toolkit $version: the build stopped without the reason:"$'\n'"$output"
  fi
done

[ "$failures" -eq 0 ] && echo "toolkit version guard: only the 3.2 series builds"
exit "$failures"
