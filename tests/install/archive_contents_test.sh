#!/usr/bin/env bash
# Builds a release archive with CPack and checks that it holds exactly the expected files with the
# modes packages have; that the .tar.gz's game is the one `cmake --install --strip` gives; and
# that each .txt in a .zip is a Windows player's text file: UTF-8 with a byte order mark, every
# line ended with CR LF, as Notepad reads them.
# Usage: archive_contents_test.sh CPACK CPACK_CONFIG ARCHIVE_NAME EXPECTED_FILE...
# (file paths inside the archive's top folder, which is named like the archive)
set -euo pipefail
cpack=$1
config=$2
name=$3
shift 3
# shellcheck source=package_checks.sh
source "$(dirname "$0")/package_checks.sh"
package_for_test "$cpack" "$config" "$name.*"
archive=$package
listed=$(cd "$work" && cmake -E tar tf "$(basename "$archive")" | grep -v '/$')
expect_files "$(basename "$archive")" "$listed" "$(printf "$name/%s\n" "$@")"
(cd "$work" && cmake -E tar tvf "$(basename "$archive")") | expect_modes "$(basename "$archive")"
if [[ $archive == *.tar.gz ]]; then
    # `cmake --install --strip` from the same build gives the packaged game to the byte.
    (cd "$work" && cmake -E tar xf "$(basename "$archive")")
    cmake --install "$(dirname "$config")" --strip --prefix "$work/installed" \
        > "$work/install.log" ||
        { cat "$work/install.log"; exit 1; }
    packaged=$(grep -E '/(games|bin)/rozunda$' <<<"$listed")
    cmp "$work/$packaged" "$work/installed/${packaged#"$name/"}" ||
        { echo "cmake --install --strip gives another game than the archive's"; exit 1; }
fi
if [[ $archive == *.zip ]]; then
    (cd "$work" && cmake -E tar xf "$(basename "$archive")")
    # shellcheck disable=SC2013 # the texts' names hold no space
    for text in $(grep '\.txt$' <<<"$listed"); do
        file=$work/$text
        [[ $(head -c 3 "$file" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
            { echo "$text does not start with a UTF-8 byte order mark"; exit 1; }
        lines=$(grep -c '' "$file")
        crlf=$(grep -c $'\r$' "$file" || true)
        ((lines > 0 && lines == crlf)) &&
            [[ $(tail -c 2 "$file" | od -An -tx1 | tr -d ' ') == 0d0a ]] ||
            { echo "$text has $((lines - crlf)) of $lines lines not ended with CR LF"; exit 1; }
    done
fi
echo "$(basename "$archive") holds what it should"
