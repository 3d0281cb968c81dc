#!/usr/bin/env bash
# Remakes the sample data set in data/sample/ (the fonts too) from the tools.
# Usage: tools/sampledata/make-sample-data.sh [BUILD_DIR]   (default: build)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target quarn_sampledata quarn_fontmaker
out="$src/data/sample"
# Everything but the fonts is made afresh, so a file the generator no longer
# writes does not linger in the set.
find "$out" -mindepth 1 -maxdepth 1 ! -name fonts -exec rm -rf {} +
# The fonts first: the generator draws labels with them.
bash "$src/tools/fontmaker/make-sample-fonts.sh" "$build"
"$build/tools/sampledata/quarn_sampledata" "$out"
