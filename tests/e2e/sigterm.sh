#!/usr/bin/env bash
# Starts the real game with the offscreen video driver, waits until its log
# says that frames are running, then asks it to end with SIGTERM: it must
# leave cleanly with code 0, having run more than its first frame.
set -u
exe="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$(mktemp -d)"
log="$XDG_DATA_HOME/Morvandine2/Morvandine2.log"
"$exe" 2>"$XDG_DATA_HOME/stderr" &
pid=$!
running=0
for _ in $(seq 1 300); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the game ended by itself with code $? before it was asked to"
    cat "$XDG_DATA_HOME/stderr"
    exit 1
  fi
  if grep -q "^Frames running" "$log" 2>/dev/null; then running=1; break; fi
  sleep 0.1
done
if [ "$running" -ne 1 ]; then
  echo "the game never said that frames are running"
  kill -KILL "$pid"
  exit 1
fi
sleep 1  # let it run frames beyond the first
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
frames=$(sed -n 's/^Frames run: \([0-9]*\)$/\1/p' "$log")
rm -rf "$XDG_DATA_HOME"
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ -n "$frames" ] && [ "$frames" -gt 1 ] || { echo "frames run: '${frames}'"; exit 1; }
echo "clean exit after $frames frames"
