#!/usr/bin/env bash
# Renders resources/rozunda.svg at the icon's six sizes (the 16-pixel one from its own drawing,
# resources/rozunda-16.svg): as resources/icons/rozunda-SIZE.png for
# the desktop's icon theme, and packed into resources/rozunda.ico for Windows (32-bit images of 16
# to 128 pixels, the 256-pixel one stored as PNG). Run it after changing the drawing and commit
# what it writes; the build itself needs neither tool.
# Needs rsvg-convert (Debian librsvg2-bin) and icotool (Debian icoutils).
set -euo pipefail
cd "$(dirname "$0")"

mkdir -p icons
rsvg-convert --width 16 --height 16 --format png rozunda-16.svg > icons/rozunda-16.png
for size in 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png rozunda.svg > "icons/rozunda-$size.png"
done

# --bit-depth=32 keeps every image 32-bit; icotool would make the few-coloured small one 4-bit.
icotool --create --bit-depth=32 --output rozunda.ico icons/rozunda-{16,32,48,64,128}.png \
    --raw=icons/rozunda-256.png
icotool --list rozunda.ico
