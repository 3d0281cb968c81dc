#!/usr/bin/env bash
# The real game in a folder of its own with a damaged data.bin and no loose
# files: it must tell the player (standard error here, where no box can
# show) and end by itself with a non-zero code, not sit on a black window.
set -u
exe="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
dir="$(mktemp -d)"
export XDG_DATA_HOME="$dir/user"
cp "$exe" "$dir/morvandine2"
head -c 4096 /dev/urandom >"$dir/data.bin"
timeout 20 "$dir/morvandine2" 2>"$dir/stderr"
rc=$?
err="$(cat "$dir/stderr")"
rm -rf "$dir"
if [ "$rc" -eq 124 ]; then echo "the game was still running after 20 s"; exit 1; fi
if [ "$rc" -eq 0 ]; then echo "the game ended with code 0"; exit 1; fi
case "$err" in
  *"cannot be found"*) echo "told the player and ended with code $rc" ;;
  *) echo "nothing on standard error says the files are missing:"; echo "$err"; exit 1 ;;
esac
