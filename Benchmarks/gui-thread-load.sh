#!/usr/bin/env bash
# The GUI thread's load as the user has it: the program built by the plain
# Release build runs with four simulated peak sensors (pulses of 0, -20, 10
# and -40 dBm, two of them with power between the pulses) on a virtual screen
# of 1600 x 1000 with a window manager, its main window as large as the
# screen; keys and clicks set up what is measured, and the CPU time of the
# GUI thread and of the whole program is read from /proc over the measuring
# time.
#
#   Benchmarks/gui-thread-load.sh trace [seconds]
#       the trace window with its four traces, pulse analysis on
#   Benchmarks/gui-thread-load.sh recording [seconds]
#       the continuous window recording its four results in the recorder
#
# Seconds: 30 by default. Prints "GUI thread: <x> % of a core, program: <y> %".
# Needs Xvfb, openbox and xdotool (xdotool is installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

scenario=${1:-trace}
seconds=${2:-30}
source Benchmarks/user-seat.sh

case "$scenario" in
  # The program measures from its start; the trace window comes with F2.
  trace) steps=(key:F2 key:F10) ;;
  # Recording choices are taken while nothing is measured: each result
  # panel's menu, Record..., its first result; then the recorder (F12), its
  # Start (the button has the keyboard), and the measurement again.
  recording)
    steps=(key:F11)
    for y in 200 420 640 850; do
      steps+=("menu:300,$y" key:Down key:Down key:Down key:Right key:Return)
    done
    steps+=(key:F12 key:space key:F10)
    ;;
  *) echo "usage: $0 trace|recording [seconds]" >&2; exit 2 ;;
esac

seat_start
app=$seat_app
for step in "${steps[@]}"; do
  case "$step" in
    key:*) xdotool key "${step#key:}" ;;
    menu:*) at=${step#menu:}; xdotool mousemove "${at%,*}" "${at#*,}" click 3 ;;
  esac
  sleep 1.5
done
# Settled: the windows drawn, the sensors delivering.
sleep 5

ticks=$(getconf CLK_TCK)
gui_time() { awk '{ print $14 + $15 }' "/proc/$app/task/$app/stat"; }
all_time() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
gui0=$(gui_time) all0=$(all_time)
sleep "$seconds"
gui1=$(gui_time) all1=$(all_time)
awk -v g=$((gui1 - gui0)) -v a=$((all1 - all0)) -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "GUI thread: %.1f %% of a core, program: %.1f %%\n", 100 * g / t / s, 100 * a / t / s }'
