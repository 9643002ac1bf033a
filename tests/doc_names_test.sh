#!/usr/bin/env bash
# What the documents name in code exists, so that they cannot drift from the build unnoticed. In
# README.md, CONTRIBUTING.md, SECURITY.md, NEWS.md and docs/, in `code` and in code blocks:
# - a path in the sources (one that starts with a top-level folder or file of theirs) exists, and a
#   script a document runs as a command has its run bit;
# - a file named alone with a source's extension is a source file, or is named by one (a file the
#   build makes);
# - a preset given to cmake, ctest or cpack is one of CMakePresets.json's, of that kind;
# - a test or target name written alone (snake_case) is a registered test or a word of the build's
#   CMake files, a `ctest -R` pattern matches a registered test, and a ROZUNDA_ setting is read by
#   the build or a script;
# no line of the guide is over 400 characters, a wall; and no figure is typed into the prose: a
# time, size or rate outside code stands only in the figures' files of docs/figures/, each of
# which says when, on what and by what command it was measured, or is a promise listed in
# doc_promises.txt, whose file holds it as the list says.
# Usage: doc_names_test.sh SOURCE_DIR BUILD_DIR CMAKE CTEST CPACK
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3 ctest=$4 cpack=$5
cd "$source_dir"
documents=(README.md CONTRIBUTING.md SECURITY.md NEWS.md docs/*.md docs/figures/*.md)
promises=$(dirname "$(realpath "$0")")/doc_promises.txt
failures=0
fail() { echo "$1: $2"; failures=$((failures + 1)); }

# The sources' files, as the source tarball holds them.
mapfile -d '' -t sources < <(bash cmake/scripts/source_files.sh .)
declare -A top_level=() basenames=()
for file in "${sources[@]}"; do
    top_level[${file%%/*}]=1
    basenames[${file##*/}]=1
done
# What the build and its scripts say, the documents apart: where a made file or a setting is named.
mapfile -t build_files < <(printf '%s\n' "${sources[@]}" | grep -v '\.md$')
build_words=$(grep -hI '' "${build_files[@]}")
cmake_words=$(printf '%s\n' "${sources[@]}" | grep -E '(^|/)CMakeLists\.txt$|\.cmake$' |
    xargs cat | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u)
tests=$("$ctest" --test-dir "$build_dir" -N | sed -n 's/^ *Test *#[0-9]*: //p')
presets() { "$@" 2>/dev/null | sed -n 's/^ *"\([^"]*\)".*/\1/p'; }
declare -A preset_names=(
    [configure]=$(presets "$cmake" --list-presets=configure)
    [build]=$(presets "$cmake" --list-presets=build)
    [test]=$(presets "$cmake" --list-presets=test)
    [workflow]=$(presets "$cmake" --list-presets=workflow)
    [package]=$(presets "$cpack" --list-presets))

# Each document's code, one piece a line as "LINE<TAB>KIND<TAB>TEXT": KIND "inline" for `code`,
# "block" for a line of a code block (a line ending in \ joined with the next).
code_of() {
    awk -v OFS='\t' '
        /^ *```/ { block = !block; next }
        block {
            if (joined != "") line = joined " " $0; else { line = $0; start = NR }
            if (line ~ /\\$/) { joined = substr(line, 1, length(line) - 1); next }
            joined = ""; print start, "block", line; next
        }
        {
            rest = $0
            while (match(rest, /`[^`]+`/)) {
                print NR, "inline", substr(rest, RSTART + 1, RLENGTH - 2)
                rest = substr(rest, RSTART + RLENGTH)
            }
        }' "$1"
}

# A time, size or rate: a number with its unit, a ratio of times, or games a second.
figure_pattern='[0-9][0-9,.]*(( to |–)[0-9][0-9,.]*)? ?(µs|ns|ms|s|min|minutes|seconds|hours|bytes|'
figure_pattern+='KB|kB|KiB|MB|MiB|GB|Mbit/s|kbit/s)\b|[0-9]+\.[0-9]+ times|games a second'
# Each figure in the prose of DOCUMENT, code blocks and `code` apart, as "LINE:FIGURE".
prose_figures() {
    awk '/^ *```/ { block = !block; print ""; next }
        block { print ""; next }
        { gsub(/`[^`]*`/, "``"); print }' "$1" | grep -noE "$figure_pattern" || true
}

# Whether WORD names a path in the sources; a path with * in it names what it matches.
is_source_path() {
    local first=${1%%/*}
    [[ -n $first && -n ${top_level[$first]:-} ]] && [[ $1 == */* || -e $1 ]]
}
exists() { compgen -G "$1" > /dev/null; }

# Checks COMMAND, a command the document gives: in `code` (KIND inline) only with arguments, as a
# path alone there is named, not run.
check_command() {
    local where=$1 kind=$2 command=$3
    local -a words
    read -r -a words <<<"$command"
    local i=0
    # Settings and sudo before the command itself.
    while ((i < ${#words[@]})) && [[ ${words[i]} == *=* || ${words[i]} == sudo ]]; do
        i=$((i + 1))
    done
    ((i < ${#words[@]})) || return 0
    local program=${words[i]}
    [[ $kind == block ]] || ((i + 1 < ${#words[@]})) || return 0
    if is_source_path "$program" && [[ -f $program && ! -x $program ]]; then
        fail "$where" "runs $program, which has no run bit"
    fi
    local preset_kind=configure word previous=""
    case $program in
        ctest) preset_kind="test" ;;
        cpack) preset_kind=package ;;
    esac
    for word in "${words[@]:i}"; do
        case $word in
            --workflow) preset_kind=workflow ;;
            --build) [[ $program == cmake ]] && preset_kind=build ;;
        esac
        if [[ $previous == --preset && $program =~ ^(cmake|ctest|cpack)$ ]] &&
            ! grep -qxF -e "$word" <<<"${preset_names[$preset_kind]}"; then
            fail "$where" "no $preset_kind preset $word"
        fi
        # A word in capitals stands for what the reader chooses (NAME).
        if [[ $previous == -R && $program == ctest && ! $word =~ ^[A-Z_]+$ ]]; then
            local pattern=${word//\'/}
            grep -qE -e "$pattern" <<<"$tests" ||
                fail "$where" "no registered test matches $pattern"
        fi
        if [[ $previous == --target ]] && ! grep -qxF -e "$word" <<<"$cmake_words"; then
            fail "$where" "no target $word"
        fi
        previous=$word
    done
}

# Checks each word of TEXT, a piece of code the document gives, that names a file or a setting;
# and TEXT itself when it is one name alone.
check_words() {
    local where=$1 text=$2 word
    local -a words
    read -r -a words <<<"$text"
    for word in "${words[@]}"; do
        word=${word%[,.;:)]}
        word=${word#[(\"\']}
        if is_source_path "${word%/}"; then
            exists "$word" || fail "$where" "no such file in the sources: $word"
        elif [[ $word =~ ^[A-Za-z0-9_*.-]+\.(cpp|h|c|cmake|sh|py|mjs|js|css|json)$ ]]; then
            # A file named alone: a source of that name, or one the build or a script names.
            local pattern=${word//./\\.} found=""
            pattern=${pattern//\*/.*}
            for name in "${!basenames[@]}"; do
                [[ $name =~ ^$pattern$ ]] && { found=1; break; }
            done
            [[ -n $found ]] || grep -qF -e "$word" <<<"$build_words" ||
                fail "$where" "no source file $word, and none names it"
        fi
        if [[ $word =~ ROZUNDA_[A-Z0-9_]+ ]]; then
            grep -qw -e "${BASH_REMATCH[0]}" <<<"$build_words" ||
                fail "$where" "nothing reads the setting ${BASH_REMATCH[0]}"
        fi
    done
    # A name alone in `code`, of the form tests and targets have.
    if [[ $text =~ ^[a-z][a-z0-9]*(_[a-z0-9]+)+$ ]] && ! grep -qxF -e "$text" <<<"$tests" &&
        ! grep -qxF -e "$text" <<<"$cmake_words"; then
        fail "$where" "no test, target or CMake name $text"
    fi
}

for document in "${documents[@]}"; do
    while IFS=$'\t' read -r line kind text; do
        where="$document:$line"
        check_words "$where" "$text"
        # Each command of the piece: a code block's lines, and `code` that reads as a command.
        while IFS= read -r command; do
            check_command "$where" "$kind" "$command"
        done < <(sed -e 's/&&/\n/g' -e 's/||/\n/g' -e 's/;/\n/g' -e 's/ | /\n/g' <<<"$text")
    done < <(code_of "$document")

    # The guide is read in one sitting: no paragraph of it is a wall.
    if [[ $document == docs/maintainers.md ]]; then
        while IFS=: read -r line _; do
            fail "$document:$line" "a line over 400 characters: a wall"
        done < <(LC_ALL=C.UTF-8 grep -nE '^.{401,}' "$document" || true)
    fi
    if [[ $document == docs/figures/* ]]; then
        grep -qE '^Measured on [0-9]{4}-[0-9]{2}-[0-9]{2}, on .* with [0-9]+ cores' "$document" ||
            fail "$document" "says not when and on what machine its figures were measured"
        grep -q '^```sh' "$document" || fail "$document" "gives no command that retakes it"
        continue
    fi
    # Each figure of the prose must be a promise of the list, held where the list says.
    while IFS=: read -r line figure; do
        holder=$(awk -F'\t' -v d="$document" -v f="$figure" \
            '$1 == d && $2 == f { print $3 "\t" $4; exit }' "$promises")
        if [[ -z $holder ]]; then
            fail "$document:$line" "\"$figure\" typed into the prose (docs/figures/, or a promise)"
        elif ! grep -qF -- "${holder#*$'\t'}" "${holder%%$'\t'*}"; then
            fail "$document:$line" \
                "\"$figure\" not held: no \"${holder#*$'\t'}\" in ${holder%%$'\t'*}"
        fi
    done < <(prose_figures "$document")
done

((failures == 0)) || exit 1
echo "every name the documents give in code exists, and every figure is measured or promised"
