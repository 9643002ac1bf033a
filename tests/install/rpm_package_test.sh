#!/usr/bin/env bash
# Builds the .rpm with CPack, has rpmlint check it as Fedora sets rpmlint up (no error, no warning),
# checks that it is not relocatable, unpacks it with rpm2cpio and cpio and checks that it holds
# exactly the expected files, with root as their owner, then plays a piped game with the unpacked
# game.
# Usage: rpm_package_test.sh CPACK CPACK_CONFIG EXPECTED_TEXTS RPMLINT_CONFIG RPMLINTRC
#            EXPECTED_FILE... (paths inside the package, without a leading slash)
set -euo pipefail
cpack=$1
config=$2
expected_texts=$3
rpmlint_config=$4
rpmlintrc=$5
shift 5
# shellcheck source=package_checks.sh
source "$(dirname "$0")/package_checks.sh"
package_for_test "$cpack" "$config" 'rozunda-*.rpm' -G RPM
rpm=$package

found=$(rpmlint -c "$rpmlint_config" -r "$rpmlintrc" "$rpm" 2>&1)
grep -q ' 0 errors, 0 warnings' <<<"$found" || { printf 'rpmlint finds:\n%s\n' "$found"; exit 1; }
echo "rpmlint finds nothing"

# As Fedora's packages are: installed where they were built for, not relocatable (no prefix that
# rpm --relocate could move; rpm -qi then shows no relocations, or says "(not relocatable)").
prefixes=$(rpm -qp --queryformat '[%{PREFIXES} ]' "$rpm")
[[ -z $prefixes ]] || { echo "the .rpm is relocatable, from $prefixes"; exit 1; }

owners=$(rpm -qp --queryformat '[%{FILEUSERNAME}:%{FILEGROUPNAME}\n]' "$rpm" | sort -u)
[[ $owners == root:root ]] || { echo "the files' owners are $owners, not root:root"; exit 1; }

rpm -qlvp "$rpm" | expect_modes "$(basename "$rpm")"

mkdir "$work/unpacked"
(cd "$work/unpacked" && rpm2cpio "$rpm" | cpio -idm --quiet)
listed=$(cd "$work/unpacked" && find . -type f -o -type l | sed 's|^\./||')
expect_files "$(basename "$rpm")" "$listed" "$(printf '%s\n' "$@")"
echo "it holds what it should"

expect_game_plays "$work/unpacked/usr/bin/rozunda" "$expected_texts"
