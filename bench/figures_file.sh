#!/usr/bin/env bash
# Writes a figures file of docs/figures/: its title, when and on what the figures were measured
# (the date, the system, the cores and the CPU), the command that retakes them, and the table the
# measuring command gives on standard input. Each measuring command calls it with --figures FILE,
# so every figure the documents give is written by what measures it.
# Usage: figures_file.sh FILE TITLE COMMAND < TABLE
set -euo pipefail
(($# == 3)) || { echo "usage: figures_file.sh FILE TITLE COMMAND < TABLE" >&2; exit 2; }
file=$1 title=$2 command=$3
cpu=$(LC_ALL=C lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
table=$(cat)
{
    printf '# %s\n\n' "$title"
    printf 'Measured on %s, on %s with %s cores (%s), by:\n\n' "$(date -u +%F)" \
        "$(uname -sm)" "$(nproc)" "${cpu:-a CPU that does not say its name}"
    printf '```sh\n%s\n```\n\n%s\n' "$command" "$table"
} > "$file.new"
mv "$file.new" "$file"
echo "wrote $file"
