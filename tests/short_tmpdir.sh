#!/usr/bin/env bash
# Runs COMMAND with a temporary folder whose path a socket's can hold (107 bytes at most): the
# browsers put their sockets in TMPDIR, and a build folder deep enough, or named in Japanese (three
# bytes a letter), makes them too long. Where TMPDIR's path is longer than 50 bytes, COMMAND gets
# a folder of /tmp of its own instead, which goes when it ends, even when it is killed (guard.sh).
# Usage: short_tmpdir.sh COMMAND...
set -euo pipefail
# shellcheck source=guard.sh
source "$(dirname "$0")/guard.sh"
if (($(printf %s "${TMPDIR:-/tmp}" | wc -c) > 50)); then
    TMPDIR=$(mktemp -d /tmp/rozunda-XXXXXX)
    export TMPDIR
    guard_on_exit rm -rf "$TMPDIR"
fi
"$@"
