#!/usr/bin/env bash
# Validates the desktop entry; a warning fails as an error does. It must start the game in a
# terminal, and only when the game is installed. Usage: validate_desktop_entry.sh rozunda.desktop
set -uo pipefail
entry=$1
found=$(desktop-file-validate "$entry" 2>&1)
status=$?
if ((status != 0)) || [[ -n $found ]]; then
    printf '%s\n' "$found"
    exit 1
fi
grep -qx 'Terminal=true' "$entry" ||
    { echo "the entry does not start the game in a terminal"; exit 1; }
grep -qx 'TryExec=rozunda' "$entry" || { echo "the entry does not depend on rozunda"; exit 1; }
grep -qE '^Exec=(.*[ "])?rozunda([ "]|$)' "$entry" ||
    { echo "the entry does not start rozunda"; exit 1; }
echo "the desktop entry is valid"
