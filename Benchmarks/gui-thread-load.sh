#!/usr/bin/env bash
# The GUI thread's load as the user has it: the program built by the plain
# Release build runs with four simulated peak sensors (pulses of 0, -20, 10
# and -40 dBm, two of them with power between the pulses) on a virtual screen
# of 1600 x 1000 with a window manager, its main window as large as the
# screen; keys and clicks set up what is measured, and the CPU time of the
# GUI thread, of the whole program and of its busiest threads is read from
# /proc over the measuring time.
#
#   Benchmarks/gui-thread-load.sh trace [seconds] [runs]
#       the trace window with its four traces, pulse analysis on
#   Benchmarks/gui-thread-load.sh recording [seconds] [runs]
#       the continuous window recording its four results in the recorder
#   Benchmarks/gui-thread-load.sh recording-beside [seconds] [runs]
#       the same with the trace window open beside it (the two tiled; only
#       the continuous window measures)
#   Benchmarks/gui-thread-load.sh idle [seconds] [runs]
#       four windows open and tiled (continuous, trace, statistics, gated),
#       the measurement stopped
#
# Seconds: 30 by default; runs: measuring intervals one after the other in
# the same program, 1 by default. Prints per run "GUI thread: <x> % of a
# core, program: <y> %", the load average before and after and the busiest
# threads (the GUI thread marked), then the median and worst of the runs.
# SEAT_PROGRAM names another build of the program (user-seat.sh). Needs
# Xvfb, openbox and xdotool (xdotool is installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

scenario=${1:-trace}
seconds=${2:-30}
runs=${3:-1}
source Benchmarks/user-seat.sh

# Recording choices are taken while nothing is measured: each result panel's
# menu (opened at x on the panel rows), Record..., its first result; then the
# recorder (F12), its Start (the button has the keyboard), and the
# measurement again.
record_steps() {
  local x=$1
  for y in 200 420 640 850; do
    steps+=("menu:$x,$y" key:Down key:Down key:Down key:Right key:Return)
  done
  steps+=(key:F12 key:space key:F10)
}

steps=()
case "$scenario" in
  # The program measures from its start; the trace window comes with F2.
  trace) steps=(key:F2 key:F10) ;;
  recording)
    steps=(key:F11)
    record_steps 300
    ;;
  # The trace window (F2) opens and measures; tiled (Alt+T) it stands left
  # of the continuous window, which is activated again (Alt+Left) and so
  # takes the sensors back; its panels lie in the right half of the screen.
  recording-beside)
    steps=(key:F2 key:alt+t key:alt+Left key:F11)
    record_steps 1150
    ;;
  # The continuous window of the start and three more, tiled; Stop ends the
  # measurement of the active one.
  idle) steps=(key:F2 key:F3 key:F5 key:alt+t key:F11) ;;
  *) echo "usage: $0 trace|recording|recording-beside|idle [seconds] [runs]" >&2; exit 2 ;;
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
# Settled: the windows drawn, the sensors delivering (or quiet).
sleep 5

ticks=$(getconf CLK_TCK)
# "<tid> <utime+stime>" for every thread of the program, and the program's
# total as "all <ticks>".
snapshot() {
  for task in /proc/"$app"/task/*; do
    awk -v id="${task##*/}" '{ sub(/^.*\) /, ""); print id, $12 + $13 }' "$task/stat" 2>/dev/null || true
  done
  awk '{ sub(/^.*\) /, ""); print "all", $12 + $13 }' "/proc/$app/stat"
}
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

results=()
for run in $(seq 1 "$runs"); do
  load0=$(loadavg)
  snapshot >"$seat_work/before"
  start=$(date +%s.%N)
  sleep "$seconds"
  snapshot >"$seat_work/after"
  end=$(date +%s.%N)
  load1=$(loadavg)
  line=$(awk -v gui="$app" -v t="$ticks" -v s0="$start" -v s1="$end" '
    NR == FNR { before[$1] = $2; next }
    { used[$1] = $2 - before[$1] }
    END {
      wall = s1 - s0
      printf "GUI thread: %.2f %% of a core, program: %.2f %%", 100 * used[gui] / t / wall, 100 * used["all"] / t / wall
      n = 0
      for (id in used) if (id != "all") { share[id] = 100 * used[id] / t / wall; order[++n] = id }
      # The four busiest threads, busiest first.
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j)
        if (share[order[j]] > share[order[i]]) { k = order[i]; order[i] = order[j]; order[j] = k }
      printf ";"
      for (i = 1; i <= n && i <= 4; ++i)
        printf " %s%s %.2f %%", order[i], order[i] == gui ? " (GUI)" : "", share[order[i]]
      printf "\n"
    }' "$seat_work/before" "$seat_work/after")
  echo "run $run: ${line%%;*} (load $load0 -> $load1); busiest threads:${line#*;}"
  results+=("$line")
done

# The median and the worst of a column of numbers.
median_worst() {
  sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                                       printf "median %.2f %%, worst %.2f %%", m, v[NR] }'
}
if [ "$runs" -gt 1 ]; then
  gui=$(printf '%s\n' "${results[@]}" | awk '{ print $3 }' | median_worst)
  all=$(printf '%s\n' "${results[@]}" | awk '{ print $9 + 0 }' | median_worst)
  echo "over $runs runs: GUI thread $gui; program $all"
fi
