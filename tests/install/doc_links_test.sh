#!/usr/bin/env bash
# The README and the notes that the packages install in share/doc/rozunda link only to what is
# installed beside them: every relative link of theirs (a Markdown link or an image), its anchor
# left aside, names a file there. A link to an address (https:) is left to the reader.
# Usage: doc_links_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-doc-links-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
docs=$prefix/share/doc/rozunda
[[ -f $docs/README.md ]] || { echo "no README.md in share/doc/rozunda"; exit 1; }

broken=0
checked=0
while IFS= read -r -d '' page; do
    while IFS= read -r link; do
        target=${link%%#*}
        [[ -n $target && $target != *:* ]] || continue
        checked=$((checked + 1))
        if [[ ! -e $(dirname "$page")/$target ]]; then
            echo "${page#"$docs/"} links to $link, which is not installed beside it"
            broken=$((broken + 1))
        fi
    done < <(grep -oE '\]\([^)]+\)|src="[^"]+"' "$page" |
        sed -E 's/^\]\((.*)\)$/\1/; s/^src="(.*)"$/\1/')
done < <(find "$docs" -name '*.md' -print0)
((broken == 0)) || exit 1
echo "the installed README and notes: $checked links, each to a file installed beside them"
