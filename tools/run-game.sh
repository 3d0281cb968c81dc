#!/usr/bin/env bash
# Installs what the game needs, builds it with its sample data and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF
cmake --build build --target morvandine2 sample_data
exec ./build/bin/morvandine2
