#!/usr/bin/env bash
# Reads the resources of the built rozunda.exe and checks what Windows shows of it: the icon group
# MAINICON with a 32-bit image of each of the icon's sizes (the largest a PNG), the manifest that
# runs the game as its invoker without UI access, and the version information.
# Usage: resources_test.sh path/to/rozunda.exe VERSION ICON_SIZE...
set -euo pipefail
exe=$1
version=$2
shift 2
sizes=("$@")
count=${#sizes[@]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The icon group, named MAINICON (group icon resources are type 14).
wrestool --extract --type=14 --name=MAINICON "$exe" > "$work/icon.ico" 2>/dev/null || true
if [[ ! -s $work/icon.ico ]]; then
    fail "no icon group named MAINICON"
else
    listing=$(icotool --list "$work/icon.ico")
    for size in "${sizes[@]}"; do
        grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$listing" ||
            fail "no 32-bit icon image of $size pixels"
    done
    [[ $(grep -c -- '--icon' <<<"$listing") == "$count" ]] ||
        fail "the icon group does not hold $count images"
    # Only the largest image is stored as PNG: its bytes start with PNG's signature.
    raw=$(wrestool --list "$exe" | grep -c -- '--type=3 ' || true)
    [[ $raw == "$count" ]] || fail "there are $raw icon images, not $count"
    png_images=0
    for name in $(wrestool --list --type=3 "$exe" | sed -n 's/.*--name=\([^ ]*\).*/\1/p'); do
        wrestool --extract --raw --type=3 --name="$name" "$exe" > "$work/image"
        signature=$(head -c 8 "$work/image" | od -An -tx1 | tr -d ' \n')
        [[ $signature == 89504e470d0a1a0a ]] && png_images=$((png_images + 1))
    done
    [[ $png_images == 1 ]] || fail "$png_images icon images are PNG, not just the largest"
fi

# The manifest (type 24), as the invoker and without UI access.
manifest=$(wrestool --extract --raw --type=24 "$exe" 2>/dev/null || true)
grep -q 'level="asInvoker"' <<<"$manifest" || fail "the manifest does not ask for asInvoker"
grep -q 'uiAccess="false"' <<<"$manifest" || fail "the manifest does not turn UI access off"

# The version information (type 16): each name is followed by its value, as UTF-16 strings.
wrestool --extract --raw --type=16 "$exe" > "$work/version" 2>/dev/null || true
value_of() { strings -e l "$work/version" | sed -n "/^$1\$/{n;p;q}"; }
[[ $(value_of ProductName) == rozunda ]] || fail "the version information does not name rozunda"
[[ $(value_of ProductVersion) == "$version" ]] || fail "the product version is not $version"
[[ $(value_of FileVersion) == "$version" ]] || fail "the file version is not $version"

if ((failures > 0)); then
    exit 1
fi
echo "the icon, the manifest and the version information are all there"
