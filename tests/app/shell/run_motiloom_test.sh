#!/usr/bin/env bash
# `make run` on a fresh machine: the program started the way `make run`
# starts it, with a fresh HOME, shows its main window (grabbed for review);
# a second start beside it (same version) shows a second one; asked to
# close, both end with 0 and leave no slot held in the instance list.
# With --missing-document in place of the screenshot: started with a
# document that does not exist, the program reports it once its main window
# is up, runs on after the message is closed and then ends with 0.
# With --second-run SCREENSHOT: the window resized in a first run comes back
# at that size in a second run with the same preferences (grabbed for review).
#   run_motiloom_test.sh SOURCE_DIR MOTILOOM X11_TOOL SCREENSHOT|--missing-document|--second-run SCREENSHOT
set -uo pipefail
source_dir=$1 motiloom=$2 tool=$3 shot=$4
# The main window's caption: the product name.
title="Velqar Motiloom"
# A display of its own, of a size the window sizes below fit in, whatever
# display (or none) the test was started under.
if [[ -z "${MO_RUN_TEST_DISPLAY:-}" ]]; then
  MO_RUN_TEST_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
home=$(mktemp -d)
runtime=$(mktemp -d)
# An instance list of the test's own, apart from the user's.
block=MoRunTest$$
pids=()
# The usage-log senders the instances started (each in a session of its
# own, with the test's runtime folder): asked to make their last rounds
# now, and waited for, so that none writes into the home once it is gone.
senders() {
  local p
  for p in /proc/[0-9]*; do
    [[ $(cat "$p/comm" 2>/dev/null) == qdlogsend ]] || continue
    tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$runtime" && echo "${p#/proc/}"
  done
}
stop_senders() {
  local pid
  for pid in $(senders); do kill -TERM "$pid" 2>/dev/null; done
  for _ in $(seq 100); do
    [[ -z $(senders) ]] && return
    sleep 0.1
  done
  for pid in $(senders); do kill -KILL "$pid" 2>/dev/null; done
}
# An instance that takes no notice of TERM (a hung one) is killed: a failed
# test leaves no program behind.
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
  done
  stop_senders
  rm -rf "$home" "$runtime" "/dev/shm/${block}_u$(id -u)_1"
}
trap cleanup EXIT
fail() {
  echo "$1" >&2
  cat "$home/Documents/Motiloom/Motiloom.log" >&2 2>/dev/null
  exit 1
}
# An instance that did not end: the windows it still shows (a modal one
# holds a close of the main window until it is closed) and where its
# threads stand.
dump_instance() {
  echo "windows shown: $("$tool" list)" >&2
  command -v gdb >/dev/null &&
    timeout 25 gdb -p "$1" -batch -nx -ex 'thread apply all bt 40' </dev/null 2>&1 | grep -v '^\[New LWP' >&2
}
# Starts an instance; its arguments are the program's.
start() {
  HOME=$home XDG_RUNTIME_DIR=$runtime MOTILOOM_GUARD_BLOCK=$block "$source_dir/scripts/run-motiloom" "$motiloom" "$@" &
  pids+=($!)
}
# Asks the main windows to close; every instance must end, with 0.
close_and_expect_clean_ends() {
  "$tool" close "$title" || fail "could not ask the windows to close"
  for pid in "${pids[@]}"; do
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      dump_instance "$pid"
      fail "an instance did not end after its window was closed"
    fi
    wait "$pid"
    rc=$?
    [[ $rc -eq 0 ]] || fail "an instance ended with $rc"
  done
  pids=()
}

# Whether the start-up of the instance (its process id) has logged its end.
started_up() {
  grep -q "\[PID: *$1 .*Finished initialization\." "$home/Documents/Motiloom/Motiloom.log" 2>/dev/null
}
# A start shows its notices (the usage-statistics notice once per
# installation, the version-6 introduction until it is told not to), one
# after the other: each is closed when it comes. A notice holds the start-up
# until it is closed, so none comes once the start-up of the instance last
# started has logged its end; a busy machine may take long to show one.
dismiss_notices() {
  local notice pid=${pids[-1]}
  for _ in $(seq 300); do
    started_up "$pid" && return
    for notice in "Information" "Welcome to Velqar Motiloom 6 !!"; do
      if "$tool" wait "$notice" 100; then
        "$tool" close "$notice" || fail "could not close the notice $notice"
        "$tool" gone "$notice" 10000 || fail "the notice $notice stayed"
      fi
    done
  done
  fail "the start-up did not end"
}

if [[ $shot == --missing-document ]]; then
  start "$home/no such folder/hero.mopj"
  "$tool" wait "$title" 60000 || fail "the main window did not come up"
  dismiss_notices
  "$tool" wait Error 60000 || fail "the missing document was not reported"
  "$tool" close Error || fail "could not close the message"
  "$tool" gone Error 10000 || fail "the message stayed"
  "$tool" wait "$title" 1000 || fail "the main window went with the message"
  # The message came from the loading window's modal run, which ends a turn
  # later; until then the main window, blocked, takes no close (as it takes
  # no click of a user's).
  for _ in $(seq 100); do
    [[ $("$tool" list) == "$title" ]] && break
    sleep 0.1
  done
  [[ $("$tool" list) == "$title" ]] || fail "windows left over the main window: $("$tool" list)"
  close_and_expect_clean_ends
  echo "reported, ran on and ended with 0"
  exit 0
fi

if [[ $shot == --second-run ]]; then
  # The window left at another size by the first run comes back at that size.
  shot=$5
  start
  "$tool" wait "$title" 60000 || fail "the main window did not come up"
  dismiss_notices
  "$tool" resize "$title" 1400 900 || fail "could not resize the main window"
  sleep 1
  [[ $("$tool" size "$title") == 1400x900 ]] || fail "the resize did not take"
  close_and_expect_clean_ends
  start
  "$tool" wait "$title" 60000 || fail "the main window did not come up again"
  dismiss_notices
  sleep 1  # its first paint
  size=$("$tool" size "$title")
  [[ $size == 1400x900 ]] || fail "the second run's window is $size, not the first run's last 1400x900"
  mkdir -p "$(dirname "$shot")"
  /usr/bin/import -window root "$shot" || fail "no screenshot"
  close_and_expect_clean_ends
  echo "the second run restored the first run's last layout"
  exit 0
fi

start
"$tool" wait "$title" 60000 || fail "the main window did not come up"
dismiss_notices
sleep 1  # its first paint
mkdir -p "$(dirname "$shot")"
/usr/bin/import -window root "$shot" || fail "no screenshot"

start
"$tool" wait "$title" 60000 2 || fail "a second instance of the same version did not start"
dismiss_notices
close_and_expect_clean_ends

# Every slot's "active" byte (offset 8 + 72 * slot) is 0 again.
list="/dev/shm/${block}_u$(id -u)_1"
[[ -f $list ]] || fail "no instance list was made"
for slot in $(seq 0 63); do
  active=$(od -An -tu1 -j $((8 + 72 * slot)) -N1 "$list" | tr -d ' ')
  [[ $active == 0 ]] || fail "slot $slot is still held"
done
echo "both instances ended with 0 and freed their slots"
