#!/usr/bin/env bash
# Renders resources/rozunda.svg at the icon's six sizes and packs them into resources/rozunda.ico:
# 32-bit images of 16 to 128 pixels, and the 256-pixel one stored as PNG. Run it after changing
# the drawing and commit both files; the build itself needs neither tool.
# Needs rsvg-convert (Debian librsvg2-bin) and icotool (Debian icoutils).
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

images=()
for size in 16 32 48 64 128; do
    rsvg-convert --width "$size" --height "$size" --format png rozunda.svg > "$work/$size.png"
    images+=("$work/$size.png")
done
rsvg-convert --width 256 --height 256 --format png rozunda.svg > "$work/256.png"

icotool --create --output rozunda.ico "${images[@]}" --raw="$work/256.png"
icotool --list rozunda.ico
