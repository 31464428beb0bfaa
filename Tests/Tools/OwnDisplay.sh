#!/usr/bin/env bash
# Runs one test process on a virtual display of its own, so that no other
# test's windows take its keyboard focus, its pointer or its stacking order
# (several tests run at once). Xvfb picks a free display number and writes
# it to a pipe once clients may connect; the display goes with the test.
#
#   OwnDisplay.sh <test program> [arguments...]
set -u

fifo=$(mktemp -u "${TMPDIR:-/tmp}/hvmeva-display.XXXXXX")
mkfifo "$fifo" || exit 1
# The server's output goes nowhere: a server left behind must not hold the
# test's output open for ctest.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
server=$!
number=""
read -r -t 30 number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
  echo "OwnDisplay.sh: the virtual display did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
trap 'kill "$server" 2>/dev/null' EXIT
trap 'exit 143' TERM INT

DISPLAY=":$number" "$@"
