#!/usr/bin/env bash
# Remakes the sample data set in data/sample/ (the fonts too) from the tools.
# Usage: tools/sampledata/make-sample-data.sh [BUILD_DIR]   (default: build)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target quarn_sampledata quarn_fontmaker
out="$src/data/sample"
# Files are written over in place: the set also holds hand-made files (the
# match-3 board description and frame, the level dialogs) that the generator
# does not make, so nothing is deleted here.
# The fonts first: the generator draws labels with them.
bash "$src/tools/fontmaker/make-sample-fonts.sh" "$build"
"$build/tools/sampledata/quarn_sampledata" "$out"
