#!/usr/bin/env bash
# Lists the sources' files, each path relative to SOURCE_DIR and ended by a NUL: in a git
# checkout those git tracks, as the working tree holds them; in sources unpacked from a source
# tarball, which have no .git, every file but those of build trees (a folder with a
# CMakeCache.txt, whatever its name). The source tarball holds these, and the documents' check
# knows the sources by them.
# Usage: source_files.sh SOURCE_DIR
set -euo pipefail
(($# == 1)) || { echo "usage: source_files.sh SOURCE_DIR" >&2; exit 2; }
cd "$1"
if [[ -e .git ]]; then
    git ls-files -z
else
    find . -type d -exec test -e '{}/CMakeCache.txt' ';' -prune -o -type f -printf '%P\0'
fi
