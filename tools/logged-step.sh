#!/usr/bin/env bash
# Usage: logged-step.sh TEXT LOG COMMAND [ARGUMENT...]
# Runs one step of run.sh (installing packages, configuring, building) with
# its output in the file LOG, and tells the step in one line: on a terminal
# TEXT with the step's progress (a build's percentage), rewritten in place,
# then "done"; otherwise TEXT followed by where the output goes. When the
# command fails, the last lines of LOG and its path go to standard error,
# and the command's exit code is this script's.
set -uo pipefail
text="$1"
log="$2"
shift 2
mkdir -p "$(dirname "$log")"

if [ -t 1 ]; then
  printf '%s' "$text"
  "$@" 2>&1 | {
    # The line only goes forward: a build of several targets starts the
    # percentage again for each small one after the program.
    shown=-1
    while IFS= read -r line; do
      printf '%s\n' "$line" >&3
      # Make's "[ 42%] ..." or Ninja's "[17/412] ...".
      if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        progress=$((10#${BASH_REMATCH[1]}))
      elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
        progress=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
      else
        continue
      fi
      [ "$progress" -gt "$shown" ] || continue
      printf '\r\033[K%s: %s%%' "$text" "$progress"
      shown=$progress
    done
  } 3>"$log"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ]; then
    printf '\r\033[K%s: done (output in %s)\n' "$text" "$log"
  else
    printf '\r\033[K%s\n' "$text"
  fi
else
  echo "$text (output in $log)"
  "$@" >"$log" 2>&1
  status=$?
fi

if [ "$status" -ne 0 ]; then
  {
    echo "$text: failed with exit code $status. The end of its output:"
    tail -n 30 "$log" | sed 's/^/    /'
    echo "The whole output is in $log"
  } >&2
fi
exit "$status"
