#!/usr/bin/env bash
# The Standalone starts on a display without a sound device and quits cleanly
# on an interrupt, as when its window is closed from a terminal session.
set -u
app="$1"
[ -n "${DISPLAY:-}" ] || { echo "no display: run under xvfb-run"; exit 1; }
HOME="$(mktemp -d)"; export HOME
trap 'rm -rf "$HOME"' EXIT

"$app" > "$HOME/out.log" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "exited early"; cat "$HOME/out.log"; exit 1; }
kill -INT "$pid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "did not quit"; kill -9 "$pid"; exit 1
fi
wait "$pid"; rc=$?
cat "$HOME/out.log"
exit $rc
