#!/usr/bin/env bash
# The window-test runner, sent TERM, INT or HUP while its test runs (as a CI time limit or a
# Ctrl+C does), ends at once with 128 + the signal's number and leaves neither its test, its X
# server nor its buses behind; a test that ends by itself gives its own status, also leaving
# nothing behind.
#   runner_ends_on_signal.sh RUNNER
set -uo pipefail
# Job control: the runner starts in a process group of its own and, unlike a background command
# of a plain script, does not start with INT ignored.
set -m
runner="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The test: notes its process group, then runs until ended or, told to end by itself, ends with
# status 3 once the X server was seen.
cat >"$work/test.sh" <<'TEST'
#!/usr/bin/env bash
ps -o pgid= -p $$ | tr -d ' ' >"$1.tmp"
mv "$1.tmp" "$1"
if [ "$2" = exit ]; then
  while [ ! -e "$1.seen" ]; do sleep 0.05; done
  exit 3
fi
sleep 300
TEST
chmod +x "$work/test.sh"

failed=0
fail() {
  echo "FAIL ($1): $2" >&2
  failed=1
}
running() { # PGID: a process of the group still runs (a zombie has ended)
  ps -e -o pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { n++ } END { exit !n }'
}

for signal in TERM INT HUP none; do
  notes="$work/notes.$signal"
  how=wait
  [ "$signal" = none ] && how=exit
  "$runner" "$work/test.sh" "$notes" "$how" 2>"$work/errors.$signal" &
  pid=$!
  for _ in $(seq 300); do
    [ -s "$notes" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  if [ ! -s "$notes" ]; then
    fail "$signal" "the test did not start: $(cat "$work/errors.$signal")"
    kill -KILL -- "-$pid" 2>/dev/null
    continue
  fi
  xvfb="$(pgrep -P "$pid" Xvfb)"
  read -r group <"$notes"
  touch "$notes.seen"
  expected=3
  if [ "$signal" != none ]; then
    kill "-$signal" "$pid"
    expected=$((128 + $(kill -l "$signal")))
  fi
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$signal" "the runner still runs 5 s later"
    kill -KILL -- "-$pid" "-$group" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq "$expected" ] || fail "$signal" "status $status, expected $expected"
  if running "$group"; then
    fail "$signal" "left behind: $(ps -e -o pgid=,pid=,comm= | awk -v g="$group" '$1 == g')"
    kill -KILL -- "-$group" 2>/dev/null
  fi
  if [ -z "$xvfb" ]; then
    fail "$signal" "no X server found"
  elif kill -0 "$xvfb" 2>/dev/null; then
    fail "$signal" "the X server $xvfb still runs"
    kill -KILL "$xvfb" 2>/dev/null
  fi
done
exit "$failed"
