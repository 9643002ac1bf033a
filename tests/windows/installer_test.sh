#!/usr/bin/env bash
# The Windows installer under Wine's msiexec, in a Wine prefix of the test's own (wine_guarded.sh):
# installed quietly, it puts rozunda.exe, README.txt and LICENSE.txt in Program Files\Rozunda, a
# Start-menu shortcut and an entry in Apps & features; the installed game plays a piped game; the
# next version installed over it leaves one entry, of the next version; an older one is refused
# over a newer; and uninstalling leaves nothing behind. The entry gives the installed size.
# Installed into a folder of the player's choosing (INSTALLDIR, with a space and Japanese in its
# name), the game plays from there, the next version goes there too, and uninstalling takes it
# from there.
# Usage: installer_test.sh MSI BUILD_MSI WIXL WXS STAGED ICON UPGRADE_CODE EXPECTED_TEXTS WINE
set -euo pipefail
msi=$1 build_msi=$2 wixl=$3 wxs=$4 staged=$5 icon=$6 upgrade_code=$7 expected_texts=$8 wine=$9
# shellcheck source=../install/package_checks.sh
source "$(dirname "$0")/../install/package_checks.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/rozunda-msi-XXXXXX")
trap 'rm -rf "$work"' EXIT

installed=$WINEPREFIX/drive_c/Program\ Files/Rozunda
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec in the work folder, where the packages are, named by their file names.
msiexec() {
    local status=0
    (cd "$work" && "$wine" msiexec "$@") </dev/null >"$work/msiexec.log" 2>&1 || status=$?
    return $status
}

# The Uninstall entries named Rozunda, as "DisplayVersion Publisher", one a line.
entries() {
    "$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ {
            if (name == "Rozunda") print version " " publisher
            name = ""; version = ""; publisher = ""
        }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { $1 = ""; $2 = ""; sub(/^ +/, ""); publisher = $0 }
        END { if (name == "Rozunda") print version " " publisher }'
}

# The Start-menu shortcuts named Rozunda; Wine puts a per-machine package's in the user's menu.
shortcuts() {
    find "$WINEPREFIX/drive_c" -iname 'Rozunda.lnk' -path '*Start Menu*'
}

# The installed size the package gives Apps & features, in KiB: its ARPSIZE, which Wine's msiexec
# writes as the entry's Size (Windows's own also works out EstimatedSize from the files; Wine's
# writes 0 there for every package).
estimated_size() {
    "$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ { if (name == "Rozunda") print size; name = ""; size = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "Size" { size = $3 }
        END { if (name == "Rozunda") print size }'
}

# The next version: the same files, its own version, ProductCode and package code.
cp "$msi" "$work/first.msi"
cp -r "$staged" "$work/next-staged"
bash "$build_msi" "$wixl" "$wxs" "$work/next-staged" "$icon" https://rozunda.org 1.0.1 \
    "$upgrade_code" 4F1D6A2C-8E3B-4C7D-9A5E-0B2C4D6E8F10 7A9C1E3B-5D2F-4B8A-8C6E-1F3A5B7D9E20 0 \
    "$work/next.msi" > "$work/next.log" 2>&1 || { cat "$work/next.log"; exit 1; }
# The prefix is the build's, kept from one run to the next: what a run that failed left installed
# goes first.
msiexec /x next.msi /qn || true
msiexec /x first.msi /qn || true

msiexec /i first.msi /qn ||
    { cat "$work/msiexec.log"; echo "msiexec /i failed"; exit 1; }
for file in rozunda.exe README.txt LICENSE.txt; do
    [[ -f $installed/$file ]] || { echo "not installed: Program Files\\Rozunda\\$file"; exit 1; }
done
cmp "$installed/rozunda.exe" "$staged/rozunda.exe" ||
    { echo "the installed game is not the stripped game the build installs"; exit 1; }
[[ -n $(shortcuts) ]] || { echo "no Start-menu shortcut Rozunda.lnk"; exit 1; }
[[ $(entries) == "1.0.0 The rozunda developers" ]] ||
    { echo "the Apps & features entries are: $(entries)"; exit 1; }
game_kib=$((($(stat -c %s "$staged/rozunda.exe") + 1023) / 1024))
size=$(estimated_size)
[[ $size =~ ^[0-9]+$ ]] && ((size >= game_kib)) ||
    { echo "Apps & features gives the installed size as '$size' KiB"; exit 1; }
echo "installed: the files, the shortcut and one entry, 1.0.0, of $size KiB"

# The game installed at the Windows path given, its output (code page 932 with CR LF when
# redirected) read back as UTF-8, as a program expect_game_plays can run.
installed_game() {
    cat > "$work/game" <<GAME
#!/usr/bin/env bash
set -o pipefail
"$wine" '$1' | iconv -f CP932 -t UTF-8 | tr -d '\r'
GAME
    chmod +x "$work/game"
    echo "$work/game"
}
expect_game_plays "$(installed_game 'C:\Program Files\Rozunda\rozunda.exe')" "$expected_texts"

msiexec /i next.msi /qn ||
    { cat "$work/msiexec.log"; echo "the next version did not install over the first"; exit 1; }
[[ $(entries) == "1.0.1 The rozunda developers" ]] ||
    { echo "after the next version, the entries are: $(entries)"; exit 1; }
if msiexec /i first.msi /qn; then
    echo "the older version installed over the newer"
    exit 1
fi
echo "the next version replaced the first, and the first is refused over it"

msiexec /x next.msi /qn ||
    { cat "$work/msiexec.log"; echo "msiexec /x failed"; exit 1; }
[[ ! -e $installed ]] || { echo "left behind: $(ls -A "$installed")"; exit 1; }
[[ -z $(shortcuts) ]] || { echo "left behind: $(shortcuts)"; exit 1; }
[[ -z $(entries) ]] || { echo "left behind in Apps & features: $(entries)"; exit 1; }
if "$wine" reg query 'HKCU\Software\Rozunda' >/dev/null 2>&1; then
    echo "left behind: HKCU\\Software\\Rozunda"
    exit 1
fi
echo "uninstalled: nothing left behind"

# A folder of the player's own, with a space and Japanese in its name; the game plays from there.
# shellcheck disable=SC1003 # a Windows path, ending with its backslash
chosen_windows='C:\ゲーム フォルダ\ロズンダ\'
chosen=$WINEPREFIX/drive_c/ゲーム\ フォルダ/ロズンダ
msiexec /i first.msi "INSTALLDIR=$chosen_windows" /qn ||
    { cat "$work/msiexec.log"; echo "msiexec /i with INSTALLDIR failed"; exit 1; }
[[ -f $chosen/rozunda.exe ]] ||
    { echo "not installed in the chosen folder $chosen_windows"; exit 1; }
[[ ! -e $installed ]] || { echo "installed in Program Files instead of $chosen_windows"; exit 1; }
expect_game_plays "$(installed_game "${chosen_windows}rozunda.exe")" "$expected_texts"
msiexec /i next.msi /qn ||
    { cat "$work/msiexec.log"; echo "the next version did not install over the first"; exit 1; }
[[ -f $chosen/rozunda.exe && ! -e $installed ]] ||
    { echo "the next version did not go where the first was: $(ls "$chosen" 2>&1)"; exit 1; }
[[ $(entries) == "1.0.1 The rozunda developers" ]] ||
    { echo "after the next version, in the chosen folder, the entries are: $(entries)"; exit 1; }
msiexec /x next.msi /qn ||
    { cat "$work/msiexec.log"; echo "msiexec /x failed"; exit 1; }
[[ ! -e $chosen ]] || { echo "left behind in the chosen folder: $(ls -A "$chosen")"; exit 1; }
[[ -z $(entries) ]] || { echo "left behind in Apps & features: $(entries)"; exit 1; }
echo "in a folder of the player's choosing: upgraded there, and uninstalled from there"
