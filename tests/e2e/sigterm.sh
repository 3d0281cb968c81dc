#!/usr/bin/env bash
# Starts the real game with the offscreen video driver, lets it run frames,
# then asks it to end with SIGTERM: it must leave cleanly with code 0.
set -u
exe="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$(mktemp -d)"
"$exe" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the game ended by itself with code $? before it was asked to"
  exit 1
fi
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not end within 10 s of SIGTERM"
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
rc=$?
rm -rf "$XDG_DATA_HOME"
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
echo "clean exit"
