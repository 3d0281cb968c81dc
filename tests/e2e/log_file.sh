#!/usr/bin/env bash
# The real game's log: "Morvandine2.log" in the player's folder, started
# afresh at each run; with no per-user folder the log, the settings and the
# profiles go beside the program, the log says so, and error lines also
# reach standard error.
set -u
exe="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# Runs the program given after the file to watch until that file holds
# "Frames running" (at most 60 s, so a loaded machine does not fail it), then
# asks it to end.
run_until_running() {
  local watch="$1"
  shift
  "$@" 2>"$work/stderr" &
  local pid=$!
  for _ in $(seq 600); do
    grep -qs "^Frames running" "$watch" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
}

export XDG_DATA_HOME="$work/data"
log="$XDG_DATA_HOME/Morvandine2/Morvandine2.log"
mkdir -p "$(dirname "$log")"
echo "a line of the last run" >"$log"
run_until_running "$log" "$exe"
[ -f "$log" ] || fail "no log in the player's folder"
grep -q "last run" "$log" && fail "the log was not started afresh"
grep -qx "Quarn Started.." "$log" || fail "the engine's start-up lines are not in the log"

# No per-user folder: a copy of the program in a folder of its own.
mkdir "$work/program"
cp "$exe" "$work/program/"
beside="$work/program/Morvandine2.log"
run_until_running "$beside" env -u HOME -u XDG_DATA_HOME "$work/program/$(basename "$exe")"
[ -f "$beside" ] || fail "no log beside the program"
[ -f "$work/program/Settings.dat" ] || fail "no settings beside the program"
grep -q "^Cannot make the per-user folder (.*): Settings.dat, Profiles.dat and the log are kept beside the program in $work/program/" "$beside" ||
  fail "the log does not say where the files went"
grep -q "^Cannot make the per-user folder" "$work/stderr" || fail "the fall-back did not reach standard error"
grep -q "Quarn Started" "$work/stderr" && fail "plain lines went to standard error"
echo "log written"
