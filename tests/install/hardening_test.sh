#!/usr/bin/env bash
# Checks a built game against the table of the hardening it must carry.
# Usage: hardening_test.sh elf GAME READELF GAME_LIBRARY
#        hardening_test.sh exe GAME.exe OBJDUMP NM
# For the Linux game: bound at load (BIND_NOW), its relocations read-only after (RELRO), a
# position-independent executable, the stack protector (__stack_chk_fail), and control-flow
# protection: every object of the game's own library marked for IBT and SHSTK. The executable
# carries that mark only when the C library's start files do too, which Debian 12's do not, so
# the linker leaves it off there; it is checked where they have it.
# For the .exe: the three DllCharacteristics, the stack protector linked in, and no DLL it needs
# beyond those every Windows has.
set -uo pipefail
kind=$1
game=$2
failures=0
check() {
    local what=$1
    shift
    if "$@" > /dev/null 2>&1; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

if [[ $kind == elf ]]; then
    readelf=$3
    library=$4
    dynamic=$("$readelf" -dW "$game")
    check "BIND_NOW" grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic"
    check "RELRO" grep -q GNU_RELRO <<<"$("$readelf" -lW "$game")"
    check "PIE" grep -q 'DYN (Position-Independent Executable' <<<"$("$readelf" -hW "$game")"
    check "the stack protector" grep -q __stack_chk_fail <<<"$("$readelf" --dyn-syms -W "$game")"
    objects=$("$readelf" -nW "$library" | grep -c '^File: ')
    marked=$("$readelf" -nW "$library" | grep -c 'x86 feature: IBT, SHSTK')
    check "IBT and SHSTK on all $objects objects of the game's library" \
        test "$objects" -gt 0 -a "$marked" -eq "$objects"
    start_files=$(gcc -print-file-name=crti.o 2>/dev/null)
    if [[ -f $start_files ]] && "$readelf" -nW "$start_files" | grep -q 'IBT, SHSTK'; then
        check "IBT and SHSTK on the executable" grep -q 'x86 feature: IBT, SHSTK' \
            <<<"$("$readelf" -nW "$game")"
    else
        echo "not checked: IBT and SHSTK on the executable (the C library's start files lack them)"
    fi
else
    objdump=$3
    nm=$4
    headers=$("$objdump" -p "$game")
    for characteristic in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
        check "$characteristic" grep -qw "$characteristic" <<<"$headers"
    done
    check "the stack protector" grep -qw __stack_chk_fail <<<"$("$nm" "$game")"
    foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" |
        grep -viE '^(kernel32|msvcrt|advapi32|user32|ucrtbase|api-ms-win-.*)\.dll$' || true)
    check "no DLL beyond Windows' own${foreign:+ (needs $foreign)}" test -z "$foreign"
fi

((failures == 0)) || exit 1
echo "the hardening holds"
