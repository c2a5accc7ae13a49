#!/usr/bin/env bash
# Runs one test program on an X server of its own, inside a D-Bus session of its own with the
# accessibility bus up, then ends them all. Such a test meets what a user's desktop has (the real
# X clipboard and primary selection, keyboard focus, accessibility events), and tests that run at
# once never share a clipboard or a focus.
#   run-on-desktop.sh PROGRAM [ARGUMENT]...
set -euo pipefail
for tool in Xvfb dbus-run-session dbus-send; do
  if ! command -v "$tool" >/dev/null; then
    echo "run-on-desktop: $tool is missing; scripts/deps.sh installs it" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
xpid=""
session=""
# Ends the test's process group: TERM, and KILL to what still runs 5 s later. Init reaps those
# whose parent ended first, so a zombie counts as ended.
end_session() {
  kill -TERM -- "-$session" 2>/dev/null || return 0
  for _ in $(seq 50); do
    ps -e -o pgid=,stat= | awk -v g="$session" '$1 == g && $2 !~ /^Z/ { n++ } END { exit !n }' ||
      return 0
    sleep 0.1
  done
  kill -KILL -- "-$session" 2>/dev/null || true
}
finish() {
  if [ -n "$session" ]; then
    end_session
    wait "$session" 2>/dev/null || true
  fi
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display itself and writes its number once it takes connections.
mkfifo "$work/ready"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/ready" \
  >"$work/xvfb.log" 2>&1 &
xpid=$!
display=""
if ! read -r -t 30 display <"$work/ready" || [ -z "$display" ]; then
  echo "run-on-desktop: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# Qt's bridge to the accessibility bus then starts as it does under a screen reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0

# The session bus starts the accessibility bus on demand; asking for its address waits until it
# is up, so the program finds it at start. The test and its buses run in the background as a
# session of their own, which ends whole with this script: a trap runs only once the command the
# shell waits on in the foreground has ended, while `wait` gives way to it at once. A background
# command starts with INT and QUIT ignored; the test gets them back.
status=0
setsid env --default-signal=INT,QUIT dbus-run-session -- bash -c '
  if ! dbus-send --session --print-reply --reply-timeout=20000 --dest=org.a11y.Bus \
         /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null; then
    echo "run-on-desktop: the accessibility bus did not start" >&2
    exit 1
  fi
  "$@"
' run-on-desktop "$@" <&0 &
session=$!
wait "$session" || status=$?
exit "$status"
