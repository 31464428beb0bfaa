#!/usr/bin/env bash
# run.sh in a copy of the clone whose program, package query and build tool
# are stand-ins that tell what they were given, started from another folder:
# - the task file argument reaches the program as the user wrote it,
#   relative to the user's folder;
# - the build tool is asked every time, for the program, our VISA library and
#   the LAN sensor, and decides itself what changed: also a source copied
#   with its old time kept, or a new source folder, reaches the build;
# - each step is told in one line, the build's output goes to a log that
#   line names, and on a terminal the line shows the build's progress;
# - a failed build shows the end of its log and the log's path, and run.sh
#   ends with the build's exit code without starting the program.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/clone with blank"
build="$clone/build/release"
user_folder="$scratch/user"
stand_ins="$scratch/bin"
mkdir -p "$clone/tools" "$clone/UILayer/SourceFiles" "$clone/Tests" "$build/bin" "$user_folder" "$stand_ins"
cp "$source_dir/run.sh" "$clone/"
cp "$source_dir"/tools/{install-dependencies,logged-step}.sh "$clone/tools/"
echo "project(x)" >"$clone/CMakeLists.txt"
echo "// a source" >"$clone/UILayer/SourceFiles/Window.cpp"
echo "// a test" >"$clone/Tests/WindowTest.cpp"

cat >"$build/bin/hvmeva" <<'PROGRAM'
#!/usr/bin/env bash
echo "program in $(pwd) with [$*]"
PROGRAM
touch "$build/bin/hvkylsim" "$build/bin/libHvVisa32.so" "$build/CMakeCache.txt"
cat >"$stand_ins/dpkg-query" <<'QUERY'
#!/usr/bin/env bash
for argument in "$@"; do case "$argument" in -*) ;; *) echo "install ok installed" ;; esac; done
QUERY
# A build of 400 steps and then a small target, as make tells them;
# CMAKE_EXIT makes it fail.
cat >"$stand_ins/cmake" <<'CMAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$(dirname "$0")/cmake.log"
if [ "$1" = "--build" ]; then
  for step in $(seq 1 400); do printf '[%3d%%] Building CXX object step%d.o\n' $((step / 4)) "$step"; done
  printf '[ 50%%] Building CXX object small.o\n[100%%] Built target small\n'
fi
if [ -n "${CMAKE_EXIT:-}" ]; then
  echo "Window.cpp:12: error: expected ';'" >&2
  exit "$CMAKE_EXIT"
fi
exit 0
CMAKE
chmod +x "$build/bin/hvmeva" "$stand_ins/dpkg-query" "$stand_ins/cmake"
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
expect() {
  grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in:"$'\n'"$1"
}
expect_lines() {
  [ "$(wc -l <<<"$1")" -eq "$2" ] || fail "expected $2 lines in:"$'\n'"$1"
}
# run.sh from the user's folder with the stand-ins; output in $output, the
# build tool's calls in $built.
run() {
  rm -f "$stand_ins/cmake.log"
  set +e
  output=$(cd "$user_folder" && PATH="$stand_ins:$PATH" DISPLAY=:0 "$clone/run.sh" "$@" 2>&1)
  status=$?
  set -e
  built=$(cat "$stand_ins/cmake.log" 2>/dev/null || true)
}
expect_build() {
  expect "$built" "cmake --build $build --parallel"
  expect "$built" "--target hvmeva hvkylsim HvVisa32"
  expect "$output" "run.sh: building build/release (output in $build/build.log)"
}

# Nothing changed: the build tool finds nothing to do, and the program starts
# in the user's folder, quickly.
start=$(date +%s%N)
run task.tsk "two words"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
expect "$output" "run.sh: packages: all"
expect_build
expect "$output" "run.sh: starting $build/bin/hvmeva task.tsk two words"
expect "$output" "program in $user_folder with [task.tsk two words]"
expect_lines "$output" 4
expect "$(cat "$build/build.log")" "[100%] Built target small"
if [ "$elapsed_ms" -ge 5000 ]; then
  fail "run.sh took $elapsed_ms ms to start the program"
fi

# A source copied in with its old time kept (cp -p, rsync -a, tar x), and a
# new source folder: no file time of run.sh's stands between them and the
# build.
echo "// from elsewhere" >"$scratch/Copied.cpp"
touch -d '2 days ago' "$scratch/Copied.cpp"
cp -p "$scratch/Copied.cpp" "$clone/UILayer/SourceFiles/"
run
expect_build
mkdir -p "$clone/NewLayer/SourceFiles"
cp -p "$scratch/Copied.cpp" "$clone/NewLayer/SourceFiles/"
run
expect_build

# No build folder yet: the configure step is told as it starts.
rm "$build/CMakeCache.txt"
run
expect "$built" "cmake -S $clone -B $build -DCMAKE_BUILD_TYPE=Release"
expect "$output" "run.sh: configuring build/release (output in $build/configure.log)"
expect_build
expect_lines "$output" 5
touch "$build/CMakeCache.txt"
run
[ "$(grep -c -- "-S $clone" <<<"$built")" -eq 0 ] || fail "configured again over a build folder: $built"

# On a terminal the build's line shows its progress, rewritten in place.
terminal=$(cd "$user_folder" && PATH="$stand_ins:$PATH" DISPLAY=:0 script -qec "'$clone/run.sh'" /dev/null)
expect "$terminal" $'\r\033[Krun.sh: building build/release: 50%'
expect "$terminal" "run.sh: building build/release: done (output in $build/build.log)"
[ "$(grep -c "Building CXX" <<<"$terminal")" -eq 0 ] || fail "the build's own lines reached the terminal"
shown=$(grep -o ': [0-9]*%' <<<"$terminal" | tr -d ': %')
[ "$shown" = "$(seq 0 100)" ] || fail "the build's line showed the percentages $(echo $shown), not 0 to 100 once each"

# A failed build: the end of its log, the log's path, the build's exit code,
# and no program.
CMAKE_EXIT=3 run
[ "$status" -eq 3 ] || fail "run.sh ended with $status after a build that ended with 3"
expect "$output" "run.sh: building build/release: failed with exit code 3"
expect "$output" "    Window.cpp:12: error: expected ';'"
expect "$output" "The whole output is in $build/build.log"
if grep -qF "program in" <<<"$output"; then
  fail "the program started after a failed build"
fi

[ "$failures" -eq 0 ] && echo "run.sh: passed"
exit "$failures"
