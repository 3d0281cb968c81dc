#!/usr/bin/env bash
# Remakes the sample data's fonts (data/sample/fonts/) with the font maker.
# Usage: tools/fontmaker/make-sample-fonts.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: make-sample-fonts.sh BUILD_DIR}
src=$(cd "$(dirname "$0")/../.." && pwd)
tool="$build/tools/fontmaker/quarn_fontmaker"
dejavu=/usr/share/fonts/truetype/dejavu
out="$src/data/sample/fonts"
mkdir -p "$out"
{
  "$tool" "$dejavu/DejaVuSans.ttf" 20 "$out" FONT_text
  "$tool" "$dejavu/DejaVuSerif-Italic.ttf" 22 "$out" FONT_text_italic
  "$tool" "$dejavu/DejaVuSans-Bold.ttf" 18 "$out" username
  "$tool" "$dejavu/DejaVuSans-Bold.ttf" 32 "$out" FONT_title
} > "$out/fonts.xml"
