#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the whole test
# suite headless. QUARN_SANITIZE=1 builds and runs it under AddressSanitizer
# and UndefinedBehaviorSanitizer in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

build=build-tests
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${QUARN_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  args=(-DCMAKE_BUILD_TYPE=Debug -DQUARN_SANITIZE=ON -DQUARN_BUILD_BENCH=OFF)
  export CC=${CC:-clang} CXX=${CXX:-clang++}
  args+=(-DQUARN_FUZZ=ON)
fi
cmake -S . -B "$build" -G Ninja "${args[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
