#!/usr/bin/env bash
# Lints the manual page with groff and mandoc; any warning fails.
# Usage: lint_man_page.sh rozunda.6
set -uo pipefail
page=$1
found=$( { groff -man -ww -z -Tutf8 "$page"; mandoc -T lint -W warning "$page"; } 2>&1)
if [[ -n $found ]]; then
    printf '%s\n' "$found"
    exit 1
fi
echo "the manual page reads cleanly with groff and mandoc"
