#!/usr/bin/env bash
# Usage: changed-sources.sh CLONE STAMP
# Prints the first file or folder the program's build reads that is newer
# than STAMP, relative to CLONE; prints nothing when there is none. A file
# added or removed makes its folder newer, so it counts too.
#
# Only what the build of the program, its VISA library and hvkylsim reads
# is looked at: the top CMakeLists.txt and the folders it adds, includes or
# globs. Anything else in the clone (a PDF printed into it, the tests, the
# documents, the build folders) is not. A new source folder belongs in
# build_inputs.
set -euo pipefail
clone="$1"
stamp="$2"

build_inputs=(CMakeLists.txt cmake App Platform Utilities MessageHandling Common SensorLayer UILayer Resources)

paths=()
for input in "${build_inputs[@]}"; do
  [ -e "$clone/$input" ] && paths+=("$clone/$input")
done
[ ${#paths[@]} -eq 0 ] && exit 0
changed=$(find "${paths[@]}" -newer "$stamp" -print -quit)
[ -n "$changed" ] && echo "${changed#"$clone"/}"
exit 0
