#!/usr/bin/env bash
# Renders resources/rozunda.svg at each of the icon's sizes (icons/sizes.txt; the smallest from its
# own drawing, resources/rozunda-16.svg): as resources/icons/rozunda-SIZE.png for the desktop's
# icon theme, and packed into resources/rozunda.ico for Windows (32-bit images, the largest stored
# as PNG), and at the sizes the page's web app manifest names, as resources/icons/rozunda-SIZE.png.
# Run it after changing the drawing or the sizes and commit what it writes; the build itself needs
# neither tool.
# Needs rsvg-convert (Debian librsvg2-bin), icotool (Debian icoutils), pngquant (Debian pngquant)
# and zopflipng (Debian zopfli).
# Everything is made in a folder of its own first, and the committed files are replaced only once
# all of it has been made: a missing tool or a failure leaves them as they were.
set -euo pipefail
cd "$(dirname "$0")"

missing=()
for tool in rsvg-convert:librsvg2-bin icotool:icoutils pngquant:pngquant zopflipng:zopfli; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]} > 0)); then
    echo "make_icon.sh needs the Debian packages: ${missing[*]}" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-icons-XXXXXX")
trap 'rm -rf "$work"' EXIT

mapfile -t sizes < <(grep -E '^[0-9]+$' icons/sizes.txt)
smallest=${sizes[0]}
largest=${sizes[-1]}

for size in "${sizes[@]}"; do
    drawing=rozunda.svg
    [[ $size == "$smallest" ]] && drawing=rozunda-16.svg
    rsvg-convert --width "$size" --height "$size" --format png "$drawing" \
        > "$work/rozunda-$size.png"
done

# --bit-depth=32 keeps every image 32-bit; icotool would make the few-coloured small one 4-bit.
images=()
for size in "${sizes[@]}"; do
    [[ $size == "$largest" ]] || images+=("$work/rozunda-$size.png")
done
icotool --create --bit-depth=32 --output "$work/rozunda.ico" "${images[@]}" \
    --raw="$work/rozunda-$largest.png"
icotool --list "$work/rozunda.ico"

# The page's icons, at the sizes its web app manifest names (web/manifest.webmanifest): a first
# visit downloads them, so each is cut to a palette of 256 colours, dithered, and refused below a
# quality of 95 of pngquant's 100 (the drawing's few gradients give 98, with no banding a home
# screen or a splash shows), then squeezed losslessly: half the bytes of the full-colour image.
# shellcheck disable=SC2013 # the sizes are numbers, one a word
for size in $(grep -o '"sizes": "[0-9]*x' ../web/manifest.webmanifest | grep -o '[0-9]*'); do
    rsvg-convert --width "$size" --height "$size" --format png rozunda.svg > "$work/full-$size.png"
    pngquant --speed 1 --strip --quality 95-100 --output "$work/rozunda-$size.png" \
        "$work/full-$size.png"
    rm "$work/full-$size.png"
    zopflipng -y -m "$work/rozunda-$size.png" "$work/rozunda-$size.png" >/dev/null
done

# All made: into place.
mv "$work/rozunda.ico" rozunda.ico
for image in "$work"/rozunda-*.png; do
    mv "$image" "icons/$(basename "$image")"
done
