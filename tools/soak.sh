#!/usr/bin/env bash
# The soak: the sample match-3 levels played by the level lab's random bot in
# one process under AddressSanitizer, 100000 bot moves by default (or the
# number given), the three modes in turn, with the memory in use reported
# twenty times on the way (tools/m3soak). It fails on any sanitizer report,
# on a leak found at the end, and when the live heap grows by more than
# 8 MB after the first round of the levels.
#
#   bash tools/soak.sh          # the full soak, some twenty minutes
#   bash tools/soak.sh 5000     # the short one, which the sanitizer suite runs as soak.m3
set -euo pipefail
cd "$(dirname "$0")/.."
moves=${1:-100000}
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

# A sanitizer build of its own, optimised (the test suite's is not, and plays
# a tenth as fast), with neither tests nor benches.
build=build-soak
if [ ! -f "$build/CMakeCache.txt" ]; then
  export CC=${CC:-clang} CXX=${CXX:-clang++}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_SANITIZE=ON -DQUARN_BUILD_TESTS=OFF \
    -DQUARN_BUILD_BENCH=OFF
fi
cmake --build "$build" --target m3soak sample_data

every=$(( moves / 20 ))
[ "$every" -ge 100 ] || every=100
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/bin/m3soak" --moves "$moves" --report-every "$every" --level-moves 100 --max-growth-kb 8192
