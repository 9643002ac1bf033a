#!/usr/bin/env bash
# The README's install command for the tests names exactly the Debian packages that CI installs,
# the list kept in .ci/debian-packages: none missing, none extra.
# Usage: readme_packages_test.sh README.md .ci/debian-packages
set -euo pipefail
readme=$1
list=$2

# The words of the README's `apt-get install` command, its continued lines joined: spaces and
# backslashes both become line breaks.
# shellcheck disable=SC1003,SC2020
named=$(awk '/apt-get install/ { on = 1 } on { print; if ($0 !~ /\\$/) exit }' "$readme" |
    tr ' \\' '\n\n' | sed -n '/^install$/,$p' | sed -e '1d' -e '/^-/d' -e '/^$/d' | sort -u)
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" | sort -u)
[[ -n $named ]] || { echo "the README has no apt-get install command"; exit 1; }

missing=$(comm -13 <(printf '%s\n' "$named") <(printf '%s\n' "$listed"))
extra=$(comm -23 <(printf '%s\n' "$named") <(printf '%s\n' "$listed"))
[[ -z $missing ]] || echo "the README's install command lacks: $(tr '\n' ' ' <<<"$missing")"
[[ -z $extra ]] ||
    echo "the README's install command names what CI does not install: $(tr '\n' ' ' <<<"$extra")"
[[ -z $missing && -z $extra ]] || exit 1
echo "the README names every Debian package CI installs, and no other"
