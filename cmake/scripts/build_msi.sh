#!/usr/bin/env bash
# Builds the Windows installer OUTPUT with Debian's wixl from WXS, out of the files installed and
# stripped in STAGED (rozunda.exe, README.txt, LICENSE.txt), with the given version and product
# code, then fixes what wixl makes anew each build: the cabinet's file times are EPOCH's, and so
# are the summary information's, whose package code becomes PACKAGE_CODE. Two builds of the same
# files give the same bytes. Run by the build (cmake/windows_installer.cmake) and by the test that
# installs a next version over the built one.
# Usage: build_msi.sh WIXL WXS STAGED ICON HOMEPAGE VERSION PRODUCT_CODE PACKAGE_CODE EPOCH OUTPUT
set -euo pipefail
(($# == 10)) || { echo "usage: build_msi.sh WIXL WXS STAGED ICON HOMEPAGE VERSION PRODUCT_CODE PACKAGE_CODE EPOCH OUTPUT" >&2; exit 2; }
wixl=$1 wxs=$2 staged=$3 icon=$4 homepage=$5 version=$6 product_code=$7 package_code=$8 epoch=$9
output=$(realpath -m "${10}")
wxs=$(realpath "$wxs")
mkdir -p "$(dirname "$output")"
cp "$icon" "$staged/rozunda.ico"
touch -d "@$epoch" "$staged"/*
# wixl finds the files relative to the folder it runs in: it takes no absolute path.
(cd "$staged" && "$wixl" -a x64 -D Version="$version" -D ProductCode="$product_code" \
    -D IconFile=rozunda.ico -D HomePage="$homepage" -D StagedDir=. -o "$output.new" "$wxs")
/usr/bin/python3 "$(dirname "$0")/msi_summary.py" "$output.new" "$package_code" "$epoch"
mv "$output.new" "$output"
