#!/usr/bin/env bash
# What the user waits for, timed on the screen: the program runs as a user
# has it (Benchmarks/user-seat.sh), the scene is set up by keys and clicks,
# and the last key or click of each repetition is sent by bench_seat_time,
# which grabs the screen until it shows the settled result. Per repetition
# it prints the time to the settled frame (the windows drawn with their
# data), to the first frame drawn like it (the windows stand, their data
# aside), to the first frame that holds every result (filled: the last
# ones drawn as not yet renewed count), and any blank frame on the way (a
# window gone to one flat colour); then the medians and the worst, with the
# load average, which any figure taken on a shared machine needs beside it.
#
#   Benchmarks/at-screen.sh open [repetitions]
#       File > Open of a task of four tiled windows (continuous, trace,
#       statistics, time slots): the path typed in the chooser, Return sent,
#       until the four windows are drawn. Each repetition first opens the
#       same four windows tabbed, so every open replaces four windows.
#   Benchmarks/at-screen.sh switch [repetitions]
#       Alt+Right while four tabbed windows measure, until the window
#       switched to shows its data (round the four windows in tab order),
#       the statistics window's curves and read-outs among them: its
#       sensors average 2,048 captures for each result, about two seconds,
#       so the grab lasts five.
#   Benchmarks/at-screen.sh switch-menu [repetitions]
#       The same by mouse: Window > Activate Next.
#   Benchmarks/at-screen.sh trigger [repetitions]
#       Trigger > Settings while the trace window's four traces stream,
#       until the dialog stands drawn in its place (the area it takes when
#       open, learnt from a first opening, shows it whole).
#
# Repetitions: 5 by default (8 for the switches, twice round the windows).
# SEAT_FRAMES=<folder> keeps each repetition's frames there (PGM).
# Needs Xvfb, openbox, xdotool and bench_seat_time (built with the program
# by the plain Release build).
set -euo pipefail
cd "$(dirname "$0")/.."

scenario=${1:-}
case "$scenario" in
  open | trigger) repetitions=${2:-5} ;;
  switch | switch-menu) repetitions=${2:-8} ;;
  *) echo "usage: $0 open|switch|switch-menu|trigger [repetitions]" >&2; exit 2 ;;
esac
seat_time=build/release/bin/bench_seat_time
source Benchmarks/user-seat.sh
[ -x "$seat_time" ] || seat_fail "build bench_seat_time first (cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHVMEVA_BUILD_BENCHMARKS=ON && cmake --build build/release --target bench_seat_time)"

# The main window's client area (below the tool bar, above the status bar)
# and its four tiled quarters, on the 1600 x 1000 screen.
client=0,80,1600,900
quarters=(--region 0,90,800,445 --region 800,90,800,445 --region 0,535,800,445 --region 800,535,800,445)
# A tabbed window's result areas, beside the client area: the statistics
# diagram's curves and its marker box (the read-outs), each small enough
# that its values count (the switch regions serve every window alike).
switch_regions=(--region "$client" --region 58,176,1334,774 --region 1096,184,284,120)

load_average() { cut -d ' ' -f 1 /proc/loadavg; }

# Waits until a window of that exact name is shown (or gone, with "gone").
wait_window() {
  local name=$1 state=${2:-shown}
  for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; then
      [ "$state" = shown ] && return 0
    else
      [ "$state" = gone ] && return 0
    fi
    sleep 0.1
  done
  seat_fail "the window \"$name\" is not $state after 10 s"
}

# Types a path into the file chooser of that name and lets it go with Return.
choose_file() {
  local chooser=$1 path=$2
  wait_window "$chooser"
  xdotool key ctrl+a
  xdotool type --delay 5 "$path"
  # The chooser completes what is typed before it takes Return.
  sleep 0.5
  xdotool key Return
  wait_window "$chooser" gone
}

save_task() {
  xdotool key ctrl+s
  choose_file "Save Task" "$1"
  for _ in $(seq 1 50); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  seat_fail "the task was not saved to $1"
}

open_task() {
  xdotool key ctrl+o
  choose_file "Open Task" "$1"
}

settled=() drawn=() filled=() blank_runs=0 loads=()
# measure LABEL ACTION OPTIONS...: one repetition timed by bench_seat_time.
measure() {
  local label=$1 action=$2
  shift 2
  local frames=() load line status=0
  if [ -n "${SEAT_FRAMES:-}" ]; then
    mkdir -p "$SEAT_FRAMES"
    frames=(--frames "$SEAT_FRAMES/$scenario-${label// /-}")
  fi
  load=$(load_average)
  line=$("$seat_time" "$@" "${frames[@]}" "$action") || status=$?
  [ "$status" -eq 0 ] || seat_fail "repetition $label: bench_seat_time ended with $status: $line"
  printf '%-14s %s; load %s\n' "$label" "$line" "$load"
  settled+=("$(sed -n 's/.*settled \([0-9.]*\) ms.*/\1/p' <<<"$line")")
  drawn+=("$(sed -n 's/.*drawn \([0-9.]*\) ms.*/\1/p' <<<"$line")")
  filled+=("$(sed -n 's/.*filled \([0-9.]*\) ms.*/\1/p' <<<"$line")")
  loads+=("$load")
  grep -q 'blank none' <<<"$line" || blank_runs=$((blank_runs + 1))
}

# The median and the worst of a list of times.
median_worst() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { printf "median %.0f ms, worst %.0f ms", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'
}

summary() {
  local low high
  low=$(printf '%s\n' "${loads[@]}" | sort -g | head -n 1)
  high=$(printf '%s\n' "${loads[@]}" | sort -g | tail -n 1)
  printf '%s: settled %s; drawn %s; filled %s (n = %d, load %s-%s); blank frames in %d of %d\n' "$1" \
    "$(median_worst "${settled[@]}")" "$(median_worst "${drawn[@]}")" "$(median_worst "${filled[@]}")" \
    "${#settled[@]}" "$low" "$high" "$blank_runs" "${#settled[@]}"
}

case "$scenario" in
  open)
    seat_start
    # The four windows: the continuous window of the start, then trace,
    # statistics and time slots, tabbed; saved so, and tiled.
    for key in F2 F3 F7; do
      xdotool key "$key"
      sleep 1.5
    done
    save_task "$seat_work/tabbed.tsk"
    xdotool key alt+t
    sleep 1.5
    save_task "$seat_work/tiled.tsk"
    grep -q '<WindowArrangement>Tiled' "$seat_work/tiled.tsk" || seat_fail "the tiled task was not saved tiled"
    for i in $(seq 1 "$repetitions"); do
      open_task "$seat_work/tabbed.tsk"
      sleep 3
      "$seat_time" "${quarters[@]}" "grab:$seat_work/before.pgm"
      xdotool key ctrl+o
      wait_window "Open Task"
      xdotool type --delay 5 "$seat_work/tiled.tsk"
      sleep 0.7
      measure "open $i" key:Return --ms 4000 "${quarters[@]}" --reference "$seat_work/before.pgm"
      wait_window "Open Task" gone
    done
    summary "File > Open of four tiled windows"
    ;;
  switch | switch-menu)
    seat_start
    # Four tabbed windows, the time-slot window (the last opened) measuring;
    # the statistics window has measured its curves before (its first
    # result lays its ranges out, the second is measured over them).
    xdotool key F2
    sleep 1.5
    xdotool key F3
    sleep 6
    xdotool key F7
    sleep 1.5
    windows=("continuous" "trace" "statistics" "time slots")
    for i in $(seq 1 "$repetitions"); do
      label="to ${windows[$(((i - 1) % 4))]}"
      if [ "$scenario" = switch ]; then
        measure "$label" key:alt+Right --ms 5000 "${switch_regions[@]}"
      else
        # The Window menu by its title; Activate Next is its third item,
        # below a separator.
        xdotool mousemove 328 32 click 1
        menu=""
        for _ in $(seq 1 50); do
          # The toolkit names its menus' windows after the program.
          menu=$(xdotool search --onlyvisible --name "^$(basename "$seat_program")\$" 2>/dev/null | head -n 1) || true
          [ -n "$menu" ] && break
          sleep 0.1
        done
        [ -n "$menu" ] || seat_fail "the Window menu did not open"
        sleep 0.3
        eval "$(xdotool getwindowgeometry --shell "$menu")"
        measure "$label" "click:$((X + 60)),$((Y + 62))" --ms 5000 "${switch_regions[@]}"
      fi
      sleep 1.5
    done
    summary "Window > Activate Next ($scenario)"
    ;;
  trigger)
    seat_start
    # The trace window with its four traces, measuring.
    xdotool key F2
    sleep 1.5
    xdotool key F10
    sleep 3
    # Where the dialog stands: it opens centred over the main window, the
    # same place each time; what is timed is that area showing it drawn.
    xdotool key alt+r
    sleep 0.5
    xdotool key Return
    wait_window "Trigger"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Trigger$' | head -n 1)")"
    dialog="$X,$Y,$WIDTH,$HEIGHT"
    xdotool key Escape
    wait_window "Trigger" gone
    sleep 1.5
    for i in $(seq 1 "$repetitions"); do
      # The Trigger menu opens on its first item, Settings...
      xdotool key alt+r
      sleep 0.5
      measure "trigger $i" key:Return --ms 1500 --region "$dialog"
      wait_window "Trigger"
      xdotool key Escape
      wait_window "Trigger" gone
      sleep 1.5
    done
    summary "Trigger > Settings"
    ;;
esac
