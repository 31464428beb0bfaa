#!/usr/bin/env bash
# run.sh started from another folder, in a copy of the clone whose program,
# package query and build tool are stand-ins that tell what they were given:
# the task file argument reaches the program as the user wrote it, relative
# to the user's folder; nothing is installed or built when nothing changed,
# and each step is told in one line.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/clone with blank"
user_folder="$scratch/user"
stand_ins="$scratch/bin"
mkdir -p "$clone/tools" "$clone/build/release/bin" "$user_folder" "$stand_ins"
cp "$source_dir/run.sh" "$clone/"
cp "$source_dir/tools/install-dependencies.sh" "$clone/tools/"
echo "project(x)" >"$clone/CMakeLists.txt"

cat >"$clone/build/release/bin/hvmeva" <<'PROGRAM'
#!/usr/bin/env bash
echo "program in $(pwd) with [$*]"
PROGRAM
cat >"$stand_ins/dpkg-query" <<'QUERY'
#!/usr/bin/env bash
for argument in "$@"; do case "$argument" in -*) ;; *) echo "install ok installed" ;; esac; done
QUERY
cat >"$stand_ins/cmake" <<'CMAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$(dirname "$0")/cmake.log"
CMAKE
chmod +x "$clone/build/release/bin/hvmeva" "$stand_ins/dpkg-query" "$stand_ins/cmake"
touch -d '1 hour ago' "$clone/run.sh" "$clone/tools/install-dependencies.sh" "$clone/CMakeLists.txt" \
  "$clone/tools" "$clone"
failures=0
expect() {
  if ! grep -qF -- "$2" <<<"$1"; then
    echo "FAILED: expected \"$2\" in:"
    echo "$1"
    failures=$((failures + 1))
  fi
}

# Nothing changed: straight to the program, in the user's folder.
cd "$user_folder"
start=$(date +%s%N)
output=$(PATH="$stand_ins:$PATH" DISPLAY=:0 "$clone/run.sh" task.tsk "two words" 2>&1)
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
expect "$output" "run.sh: packages: all"
expect "$output" "run.sh: build/release is up to date"
expect "$output" "run.sh: starting $clone/build/release/bin/hvmeva task.tsk two words"
expect "$output" "program in $user_folder with [task.tsk two words]"
if [ -e "$stand_ins/cmake.log" ]; then
  echo "FAILED: the build ran although nothing changed: $(cat "$stand_ins/cmake.log")"
  failures=$((failures + 1))
fi
if [ "$elapsed_ms" -ge 5000 ]; then
  echo "FAILED: run.sh took $elapsed_ms ms to start an up-to-date program"
  failures=$((failures + 1))
fi

# A changed source: the build runs, in the clone's build folder.
echo "// changed" >>"$clone/CMakeLists.txt"
output=$(PATH="$stand_ins:$PATH" DISPLAY=:0 "$clone/run.sh" 2>&1)
expect "$output" "run.sh: building build/release (changed: CMakeLists.txt)"
expect "$(cat "$stand_ins/cmake.log" 2>/dev/null)" "cmake --build $clone/build/release"
expect "$output" "program in $user_folder with []"

[ "$failures" -eq 0 ] && echo "run.sh from another folder: passed"
exit "$failures"
