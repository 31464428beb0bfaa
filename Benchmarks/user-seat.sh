# The program as a user has it, for the benchmarks that measure from the
# user's seat (sourced by gui-thread-load.sh and at-screen.sh): the program
# of the plain Release build with four simulated peak sensors (pulses of 0,
# -20, 10 and -40 dBm, two of them with power between the pulses), on a
# virtual screen of 1600 x 1000 at 96 dpi with a window manager, its main
# window as large as the screen. Its settings live in a temporary folder,
# never the user's.
#
#   seat_start [task file]   starts it all; sets DISPLAY, seat_work (the
#                            temporary folder), seat_app (the program's
#                            process) and seat_window (its main window)
#   seat_display             only the screen and the window manager (the
#                            first part of seat_start)
#   seat_launch [task file]  only the program, on that screen, with its
#                            settings in $seat_work/config and its data in
#                            $seat_work/data (the second part of seat_start;
#                            returns once it runs)
#   seat_end_program         ends the program (as a signal to it would)
#                            and waits for its end
#
# SEAT_PROGRAM=<path> runs another build of the program (with the program's
# data files beside it), to set a figure before a change beside one after.
# Everything started is ended, and the folder removed, when the script
# exits, however it exits.

seat_program=${SEAT_PROGRAM:-build/release/bin/hvmeva}
seat_work="" seat_server="" seat_manager="" seat_app="" seat_window=""

seat_fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

seat_cleanup() {
  [ -n "$seat_app" ] && kill -TERM "$seat_app" 2>/dev/null && wait "$seat_app" 2>/dev/null || true
  [ -n "$seat_manager" ] && kill "$seat_manager" 2>/dev/null || true
  [ -n "$seat_server" ] && kill "$seat_server" 2>/dev/null || true
  [ -n "$seat_work" ] && rm -rf "$seat_work"
  return 0
}

seat_display() {
  [ -x "$seat_program" ] || seat_fail "build the program first: cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release"
  command -v xdotool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xdotool >/dev/null
  seat_work=$(mktemp -d /tmp/hvmeva-seat.XXXXXX)
  trap seat_cleanup EXIT
  trap 'exit 130' INT TERM

  mkfifo "$seat_work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -dpi 96 -nolisten tcp 3>"$seat_work/display" >/dev/null 2>&1 &
  seat_server=$!
  local number
  read -r -t 30 number <"$seat_work/display" || seat_fail "the virtual screen did not start"
  export DISPLAY=":$number"
  openbox >/dev/null 2>&1 &
  seat_manager=$!

  cat >"$seat_work/sensors" <<'EOF'
KYL-18P:100001 pulse=0 off=-60 noise=-70 period=1e-3 duty=0.1
KYL-18P:100002 pulse=-20 off=none noise=-70 period=1e-3 duty=0.25
KYL-18P:100003 pulse=10 off=-30 noise=-70 period=1e-3 duty=0.5
KYL-18P:100004 pulse=-40 off=none noise=-70 period=1e-3 duty=0.1
EOF
}

seat_launch() {
  env HOME="$seat_work" XDG_CONFIG_HOME="$seat_work/config" XDG_DATA_HOME="$seat_work/data" \
    HVKYL_SIM="@$seat_work/sensors" "$seat_program" "$@" >"$seat_work/output" 2>&1 &
  seat_app=$!
}

seat_end_program() {
  [ -n "$seat_app" ] && kill -TERM "$seat_app" 2>/dev/null && wait "$seat_app" 2>/dev/null || true
  seat_app=""
}

seat_start() {
  seat_display
  seat_launch "$@"

  for _ in $(seq 1 100); do
    seat_window=$(xdotool search --onlyvisible --name "MEVA" 2>/dev/null | head -n 1) || true
    [ -n "$seat_window" ] && break
    kill -0 "$seat_app" 2>/dev/null || seat_fail "the program ended at its start: $(tail -n 3 "$seat_work/output")"
    sleep 0.2
  done
  [ -n "$seat_window" ] || seat_fail "the main window did not appear"
  # The start-up picture goes after four seconds.
  sleep 5
  xdotool windowactivate --sync "$seat_window" >/dev/null 2>&1 || true
  xdotool windowmove "$seat_window" 0 0 windowsize "$seat_window" 1600 1000
}
