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
#   Benchmarks/at-screen.sh opened [repetitions]
#       The first activation of a just-opened task's continuous and trace
#       windows: File > Open of the four tabbed windows (the time-slot
#       window active), then Alt+Right to the continuous window and again
#       to the trace window, each until it shows its values (a region over
#       each read-out, the diagram and the table).
#   Benchmarks/at-screen.sh channels [repetitions]
#       Configure > Channel Settings (clicked in the menu) while the trace
#       window's four traces stream, until the dialog stands drawn in its
#       place.
#   Benchmarks/at-screen.sh start [repetitions]
#       The program's start with a kept set-up of four tiled windows, its
#       main window at its normal size: from the main window's first
#       appearance until it shows its windows as they stay (the left half
#       of the client area: the grab leaves out the start-up picture in the
#       middle of the screen, whose own coming and going is no figure).
#   Benchmarks/at-screen.sh start-maximized [repetitions]
#       The same with a main window kept maximised and the default window.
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
  switch | switch-menu | start | start-maximized | channels) repetitions=${2:-8} ;;
  opened) repetitions=${2:-4} ;;
  *) echo "usage: $0 open|opened|switch|switch-menu|trigger|channels|start|start-maximized [repetitions]" >&2
     exit 2 ;;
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

# Waits for a menu of the program to open (the toolkit names its menus'
# windows after the program) and sets X, Y, WIDTH and HEIGHT to its place.
await_menu() {
  local name=$1 menu=""
  for _ in $(seq 1 50); do
    menu=$(xdotool search --onlyvisible --name "^$(basename "$seat_program")\$" 2>/dev/null | head -n 1) || true
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || seat_fail "the $name menu did not open"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$menu")"
}

# A dialog of that title just opened: waits until it stands, sets dialog to
# the area it takes (x,y,w,h) and closes it again by Escape.
learn_dialog_area() {
  local title=$1
  wait_window "$title"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)")"
  dialog="$X,$Y,$WIDTH,$HEIGHT"
  close_dialog "$title"
}

# Closes the dialog of that title by Escape once it stands, and waits a while.
close_dialog() {
  wait_window "$1"
  xdotool key Escape
  wait_window "$1" gone
  sleep 1.5
}

# Beside the continuous window of the start, the trace, statistics and
# time-slot windows, tabbed.
open_four_windows() {
  for key in F2 F3 F7; do
    xdotool key "$key"
    sleep 1.5
  done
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

# The settings of a start: the main window at 40,30 in its normal size,
# maximised or not ($1: 1 or 0), the kept set-up brought back.
start_settings() {
  mkdir -p "$seat_work/config/Halvik"
  cat >"$seat_work/config/Halvik/Halvik.conf" <<EOF
[MEVA]
WindowMaximized=$1
WindowPosX=40
WindowPosY=30
WindowSizeX=1028
WindowSizeY=738
StartupMode=0
EOF
}

settled=() drawn=() filled=() blank_runs=0 loads=() unlike=()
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

# measure_start LABEL OPTIONS...: one start of the program timed from its
# first appearance in the regions: the grab begins before the program.
measure_start() {
  local label=$1
  shift
  local frames=() load line status=0 grabber
  if [ -n "${SEAT_FRAMES:-}" ]; then
    mkdir -p "$SEAT_FRAMES"
    frames=(--frames "$SEAT_FRAMES/$scenario-${label// /-}")
  fi
  load=$(load_average)
  "$seat_time" "$@" "${frames[@]}" none >"$seat_work/line" &
  grabber=$!
  seat_launch
  wait "$grabber" || status=$?
  line=$(cat "$seat_work/line")
  seat_end_program
  [ "$status" -eq 0 ] || seat_fail "repetition $label: bench_seat_time ended with $status: $line"
  local first now
  first=$(sed -n 's/.*first change \([0-9.]*\) ms.*/\1/p' <<<"$line")
  now=$(sed -n 's/.*drawn \([0-9.]*\) ms.*/\1/p' <<<"$line")
  unlike+=("$(awk -v a="$first" -v b="$now" 'BEGIN { printf "%.1f", b - a }')")
  printf '%-14s %s; unlike its final picture %s ms; load %s\n' "$label" "$line" "${unlike[-1]}" "$load"
  loads+=("$load")
}

case "$scenario" in
  start | start-maximized)
    seat_display
    seat_launch
    for _ in $(seq 1 100); do
      seat_window=$(xdotool search --onlyvisible --name "MEVA" 2>/dev/null | head -n 1) || true
      [ -n "$seat_window" ] && break
      sleep 0.2
    done
    [ -n "$seat_window" ] || seat_fail "the main window did not appear"
    sleep 5
    if [ "$scenario" = start ]; then
      # The kept set-up: the continuous window of the start, then trace,
      # statistics and time slots, tiled.
      xdotool windowactivate --sync "$seat_window" >/dev/null 2>&1 || true
      open_four_windows
      xdotool key alt+t
      sleep 1.5
      save_task "$seat_work/tiled.tsk"
      grep -q '<WindowArrangement>Tiled' "$seat_work/tiled.tsk" || seat_fail "the tiled task was not saved tiled"
      maximized=0
      # The left quarters of the client area, beside the start-up picture
      # (470-1100 x 254-724).
      regions=(--region 50,140,410,270 --region 50,440,410,280)
    else
      maximized=1
      regions=(--region 10,100,450,880)
    fi
    seat_end_program
    kept="$seat_work/data/Halvik/MEVA/TaskFiles/_currtsk.tmp"
    for i in $(seq 1 "$repetitions"); do
      start_settings "$maximized"
      rm -f "$kept"
      if [ "$scenario" = start ]; then
        mkdir -p "$(dirname "$kept")"
        cp "$seat_work/tiled.tsk" "$kept"
      fi
      sleep 1
      measure_start "start $i" --ms 7000 "${regions[@]}"
    done
    low=$(printf '%s\n' "${loads[@]}" | sort -g | head -n 1)
    high=$(printf '%s\n' "${loads[@]}" | sort -g | tail -n 1)
    printf '%s: unlike its final picture %s (n = %d, load %s-%s)\n' "Start ($scenario)" \
      "$(median_worst "${unlike[@]}")" "${#unlike[@]}" "$low" "$high"
    ;;
  opened)
    seat_start
    open_four_windows
    save_task "$seat_work/tabbed.tsk"
    # The continuous window's four read-outs and the trace window's diagram
    # and table, on the 1600 x 1000 screen.
    readouts=(--region 640,190,460,90 --region 640,400,460,90 --region 640,610,460,90 --region 640,820,460,90)
    traces=(--region 30,160,1190,360 --region 60,640,780,70)
    for i in $(seq 1 "$repetitions"); do
      open_task "$seat_work/tabbed.tsk"
      sleep 3
      measure "continuous $i" key:alt+Right --ms 1500 --region "$client" "${readouts[@]}"
      sleep 1.5
      measure "trace $i" key:alt+Right --ms 1500 --region "$client" "${traces[@]}"
      sleep 1.5
    done
    summary "First activation after File > Open (continuous, trace)"
    ;;
  channels)
    seat_start
    xdotool key F2
    sleep 1.5
    xdotool key F10
    sleep 3
    # Opens the Configure menu and gives the place of its Channel Settings
    # item (its sixth, below two separators).
    open_configure_menu() {
      xdotool key alt+o
      await_menu Configure
      item_x=$((X + 60)) item_y=$((Y + 140))
    }
    open_configure_menu
    xdotool mousemove "$item_x" "$item_y" click 1
    learn_dialog_area "Channel Settings"
    for i in $(seq 1 "$repetitions"); do
      open_configure_menu
      measure "channels $i" "click:$item_x,$item_y" --ms 1500 --region "$dialog"
      close_dialog "Channel Settings"
    done
    summary "Configure > Channel Settings"
    ;;
  open)
    seat_start
    # The four windows: the continuous window of the start, then trace,
    # statistics and time slots, tabbed; saved so, and tiled.
    open_four_windows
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
        await_menu Window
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
    learn_dialog_area "Trigger"
    for i in $(seq 1 "$repetitions"); do
      # The Trigger menu opens on its first item, Settings...
      xdotool key alt+r
      sleep 0.5
      measure "trigger $i" key:Return --ms 1500 --region "$dialog"
      close_dialog "Trigger"
    done
    summary "Trigger > Settings"
    ;;
esac
