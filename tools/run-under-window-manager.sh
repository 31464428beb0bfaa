#!/usr/bin/env bash
# Runs a command on a virtual display of its own with a window manager, as
# users have the program: the toolkit then shows top-level windows the way it
# does on a desktop (it waits for the window manager's frame sizes before a
# window's first show), which a bare virtual display never exercises.
# Usage: run-under-window-manager.sh [--screen WIDTHxHEIGHT] [--dpi DOTS]
#                                    [--env NAME=VALUE]... COMMAND [ARGUMENTS...]
# The screen is 1280x1024 at 96 dpi unless given; each --env is set for the
# command (GDK_SCALE=2, say, for a screen scaled to 200 %).
# The command's exit code is the script's.
set -euo pipefail

screen=1280x1024
dpi=96
settings=()
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --env) settings+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "no command given" >&2; exit 2; }

work=$(mktemp -d /tmp/hvmeva-wm.XXXXXX)
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# await <seconds> <condition...>: polls the condition every 50 ms.
await() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The server picks a free display number and writes it once it accepts
# clients.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
await 60 test -s "$work/display" || { echo "the virtual display did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# The window manager runs its start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/managed" >"$work/openbox.log" 2>&1 &
manager=$!
await 60 test -e "$work/managed" || { echo "the window manager did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

status=0
env "${settings[@]}" "$@" || status=$?
exit "$status"
