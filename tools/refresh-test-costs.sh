#!/usr/bin/env bash
# Writes what each group of cases took in the last runs of build/asan and
# build/tsan (ctest's own record) to Tests/Costs/, from where test.sh gives
# it to a fresh build tree: ctest starts the longest groups first only when
# it knows their times, and a cold run that started the program-close runs
# under the window manager last ended a minute and a half after the rest.
# Run it after ./test.sh now and then, and commit the files.
set -euo pipefail
cd "$(dirname "$0")/.."
for tree in asan tsan; do
  record=build/$tree/Testing/Temporary/CTestCostData.txt
  [ -f "$record" ] || continue
  # Only the groups the tree has now; a group's time rounded to 0.1 s.
  (cd "build/$tree" && ctest -N) | sed -n 's/^ *Test *#[0-9]*: //p' | sort >"/tmp/hvmeva-groups.$$"
  awk 'NF == 3 { printf "%s %.1f\n", $1, $3 } /^---/ { exit }' "$record" | sort |
    join - "/tmp/hvmeva-groups.$$" >"Tests/Costs/$tree.txt"
  rm -f "/tmp/hvmeva-groups.$$"
  echo "Tests/Costs/$tree.txt: $(wc -l <"Tests/Costs/$tree.txt") groups"
done
