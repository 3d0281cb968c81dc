#!/usr/bin/env bash
# Remakes the sample data set in data/sample/ (the fonts too) from the tools.
# Usage: tools/sampledata/make-sample-data.sh [BUILD_DIR]   (default: build)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target quarn_sampledata quarn_fontmaker
out="$src/data/sample"
# Every file of the set is made by the two tools, so the set is emptied
# first: a file the generator stopped making does not linger.
mkdir -p "$out"
find "$out" -mindepth 1 -delete
# The fonts first: the generator draws labels with them.
bash "$src/tools/fontmaker/make-sample-fonts.sh" "$build"
"$build/tools/sampledata/quarn_sampledata" "$out"
