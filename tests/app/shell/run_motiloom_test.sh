#!/usr/bin/env bash
# `make run` on a fresh machine: the program started the way `make run`
# starts it, with a fresh HOME, shows its main window (grabbed for review)
# and, asked to close it, ends with 0.
#   run_motiloom_test.sh SOURCE_DIR MOTILOOM X11_TOOL SCREENSHOT
set -uo pipefail
source_dir=$1 motiloom=$2 tool=$3 shot=$4
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
home=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

HOME=$home "$source_dir/scripts/run-motiloom" "$motiloom" &
pid=$!
if ! "$tool" wait Motiloom 60000; then
  echo "the main window did not come up" >&2
  cat "$home/Documents/Motiloom/Motiloom.log" >&2
  exit 1
fi
sleep 1  # its first paint
mkdir -p "$(dirname "$shot")"
/usr/bin/import -window root "$shot" || { echo "no screenshot" >&2; exit 1; }
"$tool" close Motiloom || { echo "could not ask the window to close" >&2; exit 1; }
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after its window was closed" >&2
  exit 1
fi
wait "$pid"
rc=$?
pid=
echo "exit code $rc"
exit "$rc"
