#!/usr/bin/env bash
# `make run` on a fresh machine: the program started the way `make run`
# starts it, with a fresh HOME, shows its main window (grabbed for review);
# a second start beside it (same version) shows a second one; asked to
# close, both end with 0 and leave no slot held in the instance list.
#   run_motiloom_test.sh SOURCE_DIR MOTILOOM X11_TOOL SCREENSHOT
set -uo pipefail
source_dir=$1 motiloom=$2 tool=$3 shot=$4
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
home=$(mktemp -d)
runtime=$(mktemp -d)
# An instance list of the test's own, apart from the user's.
block=MoRunTest$$
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$home" "$runtime" "/dev/shm/${block}_u$(id -u)_1"
}
trap cleanup EXIT
fail() {
  echo "$1" >&2
  cat "$home/Documents/Motiloom/Motiloom.log" >&2 2>/dev/null
  exit 1
}
start() {
  HOME=$home XDG_RUNTIME_DIR=$runtime MOTILOOM_GUARD_BLOCK=$block "$source_dir/scripts/run-motiloom" "$motiloom" &
  pids+=($!)
}

start
"$tool" wait Motiloom 60000 || fail "the main window did not come up"
sleep 1  # its first paint
mkdir -p "$(dirname "$shot")"
/usr/bin/import -window root "$shot" || fail "no screenshot"

start
"$tool" wait Motiloom 60000 2 || fail "a second instance of the same version did not start"

"$tool" close Motiloom || fail "could not ask the windows to close"
for pid in "${pids[@]}"; do
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "an instance did not end after its window was closed"
  wait "$pid"
  rc=$?
  [[ $rc -eq 0 ]] || fail "an instance ended with $rc"
done
pids=()

# Every slot's "active" byte (offset 8 + 72 * slot) is 0 again.
list="/dev/shm/${block}_u$(id -u)_1"
[[ -f $list ]] || fail "no instance list was made"
for slot in $(seq 0 63); do
  active=$(od -An -tu1 -j $((8 + 72 * slot)) -N1 "$list" | tr -d ' ')
  [[ $active == 0 ]] || fail "slot $slot is still held"
done
echo "both instances ended with 0 and freed their slots"
