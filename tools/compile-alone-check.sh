#!/usr/bin/env bash
# Fails when a source file or a header does not compile on its own.
#   tools/compile-alone-check.sh [--all] [--record] [throw-away build folder]   (build/compile-alone)
#
# The unity builds of test.sh compile eight files of a target as one, so a
# file that leans on what an earlier file of its batch included, or on a name
# another file's "using" brought in, passes there and breaks a plain build.
# This check configures a plain tree (no unity batches, tests, benchmarks and
# fuzz targets included; configured only, nothing built), then has clang
# check the syntax of every source of compile_commands.json with that file's
# own flags, and of every header of the program, its platform layers, tests
# and benchmarks that no source includes first (those are checked with that
# source) alone with the flags of a source that includes it (or of the
# sources beside it), several at once.
#
# Whether a file compiles alone depends only on its text and the text of the
# headers it includes. tools/compile-alone-base names a commit at which every
# file passed; by default only the files that differ from that commit, or
# that include (at any depth) a header that does, are checked: a file like
# the other 800 costs about 2.5 s of processor time, nearly all of it in the
# toolkit's and the test framework's headers, and every file is 38 minutes.
# --all checks every file (also when the commit is not in the history, as in
# a shallow clone); --record then writes the commit checked (HEAD, when the
# tree has no change beside it) to tools/compile-alone-base.
# Each file that does not compile is named with its first errors.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check_all=0
record=0
while [ $# -gt 0 ]; do
  case "$1" in
    --all) check_all=1; shift ;;
    --record) record=1; shift ;;
    *) break ;;
  esac
done
tree=${1:-$here/build/compile-alone}
mkdir -p "$tree"

# The files that differ from the last commit at which every file passed
# (committed or not, and new ones); "all" when that cannot be told.
base_file=$here/tools/compile-alone-base
changed_list=$tree/changed-files.txt
base=""
[ -f "$base_file" ] && base=$(tr -d '[:space:]' <"$base_file")
if [ "$check_all" = 0 ] && [ -n "$base" ] && git -C "$here" cat-file -e "$base^{commit}" 2>/dev/null; then
  {
    git -C "$here" diff --name-only "$base" --
    git -C "$here" ls-files --others --exclude-standard
  } | sort -u >"$changed_list"
  echo "compile-alone-check: files that differ from ${base:0:12}, and those that include them"
else
  echo all >"$changed_list"
  echo "compile-alone-check: every file"
fi

# clang: the fuzz targets need it, and its syntax check is the quicker one.
if ! CC=clang CXX=clang++ cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=OFF \
  -DHVMEVA_SANITIZE= -DHVMEVA_BUILD_TESTS=ON -DHVMEVA_BUILD_BENCHMARKS=ON -DHVMEVA_BUILD_FUZZERS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$tree/configure.log" 2>&1; then
  tail -n 30 "$tree/configure.log" >&2
  echo "compile-alone-check: configuring $tree failed (log: $tree/configure.log)" >&2
  exit 1
fi

status=0
python3 - "$here" "$tree" "$(nproc)" "$changed_list" <<'PYTHON' || status=$?
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

source_dir, tree, jobs, changed_list = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
header_roots = ["Utilities", "MessageHandling", "Common", "SensorLayer", "UILayer", "Platform", "Tests",
                "Benchmarks", "App"]


def flags_of(entry):
    """The entry's compiler and flags, without its output, its input and -c."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c" and os.path.normpath(os.path.join(entry["directory"], arg)) != entry["file"]:
            kept.append(arg)
    return kept


with open(os.path.join(tree, "compile_commands.json")) as stream:
    entries = json.load(stream)
checks = []  # (file shown, directory, command)
seen = set()
flags_by_folder = {}
for entry in entries:
    entry["file"] = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not entry["file"].startswith(source_dir + os.sep):
        continue  # made in the build tree
    flags = flags_of(entry)
    # A file of several targets is checked once for each set of folders and
    # definitions it is compiled with (code generation flags aside: the fuzz
    # targets compile some readers a second time, instrumented).
    key = (entry["file"], tuple(arg for arg in flags if not arg.startswith(("-f", "-O", "-g", "-W"))))
    if key in seen:
        continue
    seen.add(key)
    checks.append((entry["file"], entry["directory"], flags + ["-fsyntax-only", entry["file"]]))
    flags_by_folder.setdefault(os.path.dirname(entry["file"]), (entry["directory"], flags))


def flags_for_header(folder):
    """The flags of a source beside the header: HeaderFiles -> SourceFiles,
    include/... -> src, else the folder itself or the nearest one above."""
    candidates = [folder.replace(os.sep + "HeaderFiles", os.sep + "SourceFiles")]
    if os.sep + "include" in folder:
        candidates.append(folder.split(os.sep + "include")[0] + os.sep + "src")
    while folder.startswith(source_dir + os.sep):
        candidates.append(folder)
        folder = os.path.dirname(folder)
    for candidate in candidates:
        if candidate in flags_by_folder:
            return flags_by_folder[candidate]
    return None


def include_folders(source, flags):
    """Where the compiler looks for the headers a file includes: beside the
    file, then along its -I folders."""
    folders = [os.path.dirname(source)]
    for index, arg in enumerate(flags):
        if arg == "-I" and index + 1 < len(flags):
            folders.append(flags[index + 1])
        elif arg.startswith("-I") and len(arg) > 2:
            folders.append(arg[2:])
    return folders


def included_headers(source, directory, flags, folders=None):
    """The headers of this tree a file includes, found as the compiler would
    (see include_folders); and whether the first of them comes before any
    other directive."""
    folders = folders or include_folders(source, flags)
    headers, first_is_own, directives = [], False, 0
    try:
        with open(source, errors="replace") as stream:
            lines = stream.readlines()
    except OSError:
        return headers, False
    for line in lines:
        if not re.match(r"\s*#", line):
            continue
        directives += 1
        match = re.match(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', line)
        if not match:
            continue
        quoted, name = match.group(1) is not None, match.group(1) or match.group(2)
        # <...> is looked for along the -I folders only.
        for folder in folders if quoted else folders[1:]:
            candidate = os.path.normpath(os.path.join(directory, folder, name))
            if os.path.isfile(candidate) and candidate.startswith(source_dir + os.sep):
                headers.append(os.path.realpath(candidate))
                first_is_own = first_is_own or (directives == 1 and quoted)
                break
    return headers, first_is_own


def with_headers(file, directory, flags):
    """The file and every header of this tree it includes, at any depth."""
    folders = include_folders(file, flags)
    seen, pending = {os.path.realpath(file)}, [file]
    while pending:
        current = pending.pop()
        # A header's own "..." includes are looked for beside it first.
        for header in included_headers(current, directory, flags, [os.path.dirname(current)] + folders[1:])[0]:
            if header not in seen:
                seen.add(header)
                pending.append(header)
    return seen


# A header that a source includes first is compiled alone with that source
# already; the others are checked by themselves, with the flags of a source
# that includes them (the folders it sees are the ones the header may use).
proven = set()
flags_of_includer = {}
for shown, directory, command in list(checks):
    headers, first_is_own = included_headers(shown, directory, command)
    if first_is_own:
        proven.add(headers[0])
    for header in headers:
        flags_of_includer.setdefault(header, (directory, command[: command.index("-fsyntax-only")]))

for root in header_roots:
    for folder, dirs, files in os.walk(os.path.join(source_dir, root)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp")):
                continue
            header = os.path.join(folder, name)
            if os.path.realpath(header) in proven:
                continue
            found = flags_of_includer.get(os.path.realpath(header)) or flags_for_header(folder)
            if found is None:
                checks.append((header, tree, None))
                continue
            directory, flags = found
            language = "c-header" if flags[0].endswith(("clang", "cc", "gcc")) else "c++-header"
            checks.append((header, directory, flags + ["-fsyntax-only", "-x", language, header]))


# Only what differs from the last commit at which everything passed, and
# what includes it (see the head of this script).
with open(changed_list) as stream:
    changed = [line.strip() for line in stream if line.strip()]
checked_all = changed == ["all"]
if not checked_all:
    changed = {os.path.realpath(os.path.join(source_dir, name)) for name in changed}
    total = len(checks)
    checks = [check for check in checks
              if check[2] is None or not changed.isdisjoint(
                  with_headers(check[0], check[1], check[2][: check[2].index("-fsyntax-only")]))]
    print(f"compile-alone-check: {len(checks)} of {total} files differ or include a header that does")


def run(check):
    shown, directory, command = check
    if command is None:
        return shown, "no source beside it gives flags to check it with"
    result = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode == 0:
        return shown, None
    errors = [line for line in result.stdout.splitlines() if "error" in line]
    return shown, "\n".join(errors[:5]) or result.stdout[-2000:]


failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for shown, problem in pool.map(run, checks):
        if problem:
            failed.append(os.path.relpath(shown, source_dir))
            print(f"{os.path.relpath(shown, source_dir)} does not compile on its own:\n{problem}\n", flush=True)
sources = sum(1 for check in checks if not check[0].endswith((".h", ".hpp")))
print(f"compile-alone-check: {sources} sources, {len(proven)} headers that a source includes first, "
      f"{len(checks) - sources} other headers checked")
if failed:
    print(f"compile-alone-check: {len(failed)} of {len(checks)} files do not compile on their own: "
          + ", ".join(failed))
    sys.exit(1)
print("compile-alone-check: every file checked compiles on its own")
PYTHON

if [ "$status" = 0 ] && [ "$record" = 1 ]; then
  if [ "$(cat "$changed_list")" != all ]; then
    echo "compile-alone-check: --record needs --all" >&2
    exit 2
  fi
  if [ -z "$(git -C "$here" status --porcelain --untracked-files=normal)" ]; then
    git -C "$here" rev-parse HEAD >"$base_file"
    echo "compile-alone-check: $(cat "$base_file") recorded in tools/compile-alone-base"
  else
    echo "compile-alone-check: not recorded: the tree differs from HEAD" >&2
  fi
fi
exit "$status"
