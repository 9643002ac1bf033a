#!/usr/bin/env bash
# Builds the Windows installer OUTPUT with Debian's wixl from WXS, out of the files installed and
# stripped in STAGED (rozunda.exe, README.txt, LICENSE.txt), with the given version, upgrade code
# and product code, then fixes what wixl makes anew each build: the cabinet's file times are
# EPOCH's, and so are the summary information's, whose package code becomes PACKAGE_CODE. Two builds
# of the same files give the same bytes. Apps & features is told the installed files' size. Run by
# the build (cmake/windows_installer.cmake) and by the test that installs a next version over the
# built one.
# Usage: build_msi.sh WIXL WXS STAGED ICON HOMEPAGE VERSION UPGRADE_CODE PRODUCT_CODE PACKAGE_CODE
#            EPOCH OUTPUT
set -euo pipefail
usage="usage: build_msi.sh WIXL WXS STAGED ICON HOMEPAGE VERSION UPGRADE_CODE PRODUCT_CODE"
(($# == 11)) || { echo "$usage PACKAGE_CODE EPOCH OUTPUT" >&2; exit 2; }
wixl=$1 wxs=$2 staged=$3 icon=$4 homepage=$5 version=$6 upgrade_code=$7 product_code=$8
package_code=$9 epoch=${10}
output=$(realpath -m "${11}")
wxs=$(realpath "$wxs")
mkdir -p "$(dirname "$output")"
cp "$icon" "$staged/rozunda.ico"
touch -d "@$epoch" "$staged"/*
# What Apps & features shows as the installed size: the installed files', in whole KiB.
installed_bytes=$(cd "$staged" && stat -c %s rozunda.exe README.txt LICENSE.txt |
    awk '{ total += $1 } END { print total }')
installed_kib=$(((installed_bytes + 1023) / 1024))
trap 'rm -f "$output.new"' EXIT
# wixl finds the files relative to the folder it runs in: it takes no absolute path.
(cd "$staged" && "$wixl" -a x64 -D Version="$version" -D UpgradeCode="$upgrade_code" \
    -D ProductCode="$product_code" \
    -D IconFile=rozunda.ico -D HomePage="$homepage" -D StagedDir=. \
    -D InstalledSize="$installed_kib" -o "$output.new" "$wxs")
/usr/bin/python3 "$(dirname "$0")/msi_summary.py" "$output.new" "$package_code" "$epoch"
mv "$output.new" "$output"
