#!/usr/bin/env bash
# Makes the release twice and checks that every artifact of it (the .deb, the .rpm, the Linux
# .tar.gz, the Windows .zip and .msi, the portals' zip, the source tarball and SHA256SUMS) is the
# same to the byte both times and names none of the builds' folders. The first release is made
# from a git checkout of the sources as they stand (a copy of them, committed); the second varies
# at once all that differs between builders, as reprotest does:
#   folder    another folder, of another name and depth
#   tarball   the sources unpacked from the first release's source tarball, with no .git, each
#             folder's files made in an order that no file system lists by name
#   filesystem  another file system: tmpfs (/dev/shm), where the first is not on one and it has
#             room, in a folder of its own
#   umask     umask 077
#   user      another user (nobody), when run as root, in a folder of its own (under /tmp, or in
#             /dev/shm with the file system)
#   timezone  another time zone (14 hours ahead of UTC)
#   locale    another locale (C.UTF-8, against C)
# Name some of them to vary those alone, to find which one makes a difference. No
# SOURCE_DATE_EPOCH is given unless the caller gives one: every release takes its date from the
# sources. On a difference it says which artifact differs, and which of the files inside it
# (ROZUNDA_KEEP_WORK=1 keeps the releases to look into it). Run
# as the test reproducible_builds; needs what the release needs (the default, windows and web
# presets, dpkg-dev, rpm, wixl and libmsi's bindings, bsdtar) and a git checkout, whose files it
# copies (tracked, or neither tracked nor ignored): in sources unpacked from the tarball, which has
# no .git, it skips, saying why.
# Usage: tests/reproducible_builds.sh VERSION [VARIATION...]   (from anywhere in the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
skipped=77
version=${1:?usage: reproducible_builds.sh VERSION [VARIATION...]}
shift
all_variations=(folder tarball filesystem umask user timezone locale)
variations=("$@")
((${#variations[@]} > 0)) || variations=("${all_variations[@]}")
for variation in "${variations[@]}"; do
    [[ " ${all_variations[*]} " == *" $variation "* ]] ||
        { echo "no such variation: $variation (${all_variations[*]})"; exit 2; }
done
varies() { [[ " ${variations[*]} " == *" $1 "* ]]; }

if [[ ! -e $root/.git ]]; then
    echo "skipped: the sources are not a git checkout (a source tarball), so which files are the" \
        "sources is not known"
    exit $skipped
fi
# shellcheck source=guard.sh
source "$root/tests/guard.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-reproducible-XXXXXX")
# ROZUNDA_KEEP_WORK=1 keeps the two releases' folders, to look into a difference; it says where.
if [[ -n ${ROZUNDA_KEEP_WORK:-} ]]; then
    echo "the releases are made in $work, kept"
else
    guard_on_exit rm -rf "$work"
fi

# The sources as they stand (what git tracks or would) copied into FOLDER and committed there, a
# checkout of a commit of their own: the release then finds its sources as a clone's are.
committed_copy() {
    mkdir -p "$1"
    (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
        tar -C "$1" -xf -
    # No setting of the user's or the system's (a signing key, hooks) applies to the commit.
    local git_here=(env GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -C "$1"
        -c user.name=rozunda -c user.email=rozunda@example.org)
    "${git_here[@]}" init -q && "${git_here[@]}" add -A &&
        "${git_here[@]}" commit -q -m "The sources as they stand" ||
        { echo "git could not commit the copy of the sources in $1"; exit 1; }
}

# The sources of the source tarball FILE in FOLDER, as an unpacked tarball holds them (no .git),
# but each folder's files made in the order of their names read backwards: whether the file system
# lists a folder in the order its files were made (XFS), the other way round (tmpfs) or by a hash
# of their names (ext4), none lists them in the order of their names.
unpack_out_of_order() {
    local file=$1 folder=$2 staging=$2.staging
    mkdir -p "$staging" "$folder"
    tar -C "$staging" --strip-components=1 -xzf "$file"
    (cd "$staging" && find . -type f -printf '%P\n' | rev | LC_ALL=C sort | rev |
        tar --no-recursion -T - -cf -) | tar -C "$folder" -xf -
    rm -rf "$staging"
}

# Makes the release in FOLDER in the time zone TIMEZONE and the locale LOCALE: as this script's
# own user, or, given OWNER (USER:GROUP), as that user, who is given the folder, run through
# COMMAND.
# Usage: release_in FOLDER TIMEZONE LOCALE [OWNER COMMAND...]
release_in() {
    local folder=$1 timezone=$2 locale=$3 owner=${4:-}
    local as_owner=("${@:5}")
    # A home of its own beside the folder, where rpm keeps its database: nothing of it lands in
    # the sources, nor in a source tarball made from them.
    mkdir -p "$folder.home"
    [[ -z $owner ]] || chown -R "$owner" "$folder" "$folder.home"
    (cd "$folder" && "${as_owner[@]}" env HOME="$folder.home" TZ="$timezone" LC_ALL="$locale" \
        cmake --workflow --preset release) > "$folder.log" 2>&1 ||
        { tail -n 60 "$folder.log"; echo "the release in $folder failed"; exit 1; }
}

first=$work/first
committed_copy "$first"
# The first release in UTC and the C locale; the second varies them where it is asked to.
release_in "$first" UTC C
artifacts=$first/build/release/artifacts

second=$work/second
folders=("$work" "$root")
varies folder && second=$work/a-second-folder/with-a-longer-name
if varies tarball; then
    unpack_out_of_order "$artifacts/rozunda-$version.tar.gz" "$second"
    [[ ! -e $second/.git ]] || { echo "the source tarball holds .git"; exit 1; }
fi
timezone=UTC locale=C
varies timezone && timezone=Etc/GMT-14
varies locale && locale=C.UTF-8
# The second release outside the build folder, where it varies the file system (on tmpfs, which
# gives a folder another size than ext4 does and lists it newest first) or the user (in a folder
# the unprivileged user owns, in one it may enter, whatever the checkout's folders let others do).
outside_base=""
if varies filesystem; then
    # A release's folder takes some 10 MB: tmpfs must have 256 MiB free.
    if [[ -d /dev/shm && -w /dev/shm && $(stat -f -c %T /dev/shm) == tmpfs &&
        $(stat -f -c %T "$work") != tmpfs ]] &&
        (($(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > 256 * 1024)); then
        outside_base=/dev/shm
    else
        echo "no tmpfs with 256 MiB free beside the build's own file system: no release on another"
    fi
fi
as_other_user=()
if varies user && (($(id -u) == 0)); then
    outside_base=${outside_base:-/tmp}
    as_other_user=(nobody:nogroup setpriv --reuid=nobody --regid=nogroup --clear-groups)
elif varies user; then
    echo "not root: no release as another user"
fi
if [[ -n $outside_base ]]; then
    outside=$(mktemp -d "$outside_base/rozunda-reproducible-XXXXXX")
    if [[ -n ${ROZUNDA_KEEP_WORK:-} ]]; then
        echo "the second release is made in $outside, kept"
    else
        guard_on_exit rm -rf "$outside"
    fi
    chmod 755 "$outside"
    moved=$outside/${second#"$work/"}
    mkdir -p "$(dirname "$moved")"
    if [[ -d $second ]]; then mv "$second" "$moved"; fi
    second=$moved
    folders+=("$outside")
fi
[[ -d $second ]] || committed_copy "$second"
if varies umask; then
    (umask 077 && release_in "$second" "$timezone" "$locale" "${as_other_user[@]}")
else
    release_in "$second" "$timezone" "$locale" "${as_other_user[@]}"
fi
echo "the second release varied: ${variations[*]}"

# Unpacks the archive FILE into FOLDER, and the archives inside it (a .deb's members) in turn.
unpack() {
    local file=$1 folder=$2
    mkdir -p "$folder"
    bsdtar -x -f "$file" -C "$folder" 2>/dev/null || return 1
    local inner
    while IFS= read -r -d '' inner; do
        unpack "$inner" "$inner.unpacked" && rm -f "$inner"
    done < <(find "$folder" -mindepth 1 -maxdepth 1 -type f -name '*.tar.*' -print0)
}

# Says what differs between two artifacts: the files inside them, or their own records.
explain() {
    local one=$1 other=$2 name
    name=$(basename "$one")
    case $name in
        *.deb | *.rpm | *.tar.gz | *.zip)
            local a=$work/explain/a/$name b=$work/explain/b/$name
            if unpack "$one" "$a" && unpack "$other" "$b"; then
                local files
                files=$(diff -rq "$a" "$b" | sed -e "s,$work/explain/[ab]/$name/,,g" || true)
                if [[ -n $files ]]; then
                    printf '    inside it: %s\n' "${files//$'\n'/$'\n    inside it: '}"
                else
                    echo "    the same files inside: the archive's own records differ" \
                        "(times, owners, modes or order)"
                fi
                return
            fi
            ;;
    esac
    echo "    from byte $(cmp "$one" "$other" | sed -n 's/.* byte \([0-9]*\),.*/\1/p')"
}

failures=0
mapfile -t names < <(cd "$artifacts" && ls)
((${#names[@]} > 0)) || { echo "the first release has no artifacts"; exit 1; }
for name in "${names[@]}"; do
    one=$artifacts/$name other=$second/build/release/artifacts/$name
    if [[ ! -e $other ]]; then
        echo "MISSING in the second release: $name"
        failures=$((failures + 1))
    elif ! cmp -s "$one" "$other"; then
        echo "DIFFERS: $name"
        explain "$one" "$other"
        failures=$((failures + 1))
    else
        named=""
        for folder in "${folders[@]}"; do
            ! grep -qaF -e "$folder" "$one" || named=$folder
        done
        if [[ -n $named ]]; then
            echo "NAMES ITS FOLDER ($named): $name"
            failures=$((failures + 1))
        else
            echo "same: $name"
        fi
    fi
done
((failures == 0)) || exit 1
echo "both releases gave the same bytes for every artifact"
