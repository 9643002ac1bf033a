#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: the inputs that matter, each as the fuzzer reads them (one
byte telling how many roll bytes follow, the rolls, then the input stream). Run it after changing
a seed and commit what it writes.

Usage: make_corpus.py [EXPECTED_TEXTS]   (default: build/test/rozunda_expected_texts, the tests'
expected texts program, which gives the number of Enters from the first screen to the menu)"""
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]
expected_texts = sys.argv[1] if len(sys.argv) > 1 else root / "build/test/rozunda_expected_texts"
enters_to_menu = int(subprocess.run([expected_texts, "entersToMenu"], check=True,
                                    capture_output=True, text=True).stdout)
here = pathlib.Path(__file__).parent / "corpus"
prologue = b"\n" * enters_to_menu  # the ten story screens and the opening


def seed(name, rolls, stream):
    (here / name).write_bytes(bytes([len(rolls)]) + bytes(rolls) + stream)


here.mkdir(exist_ok=True)
seed("win_by_attacks", [49, 0] * 3, prologue + b"1\n\n\n\n" * 3)
seed("win_by_attacks_crlf", [49, 0] * 3,
     prologue.replace(b"\n", b"\r\n") + b"1\r\n\r\n\r\n\r\n" * 3)
seed("loss_while_defending", [29] * 8, prologue + b"2\n\n\n" * 8)
seed("loss_after_magic", [0, 0, 29] * 4, prologue + b"3\n\n\n" * 4)
seed("mp_spent_then_refused", [29, 0, 0] * 4, prologue + b"3\n\n\n" * 5 + b"4\n\n")
seed("both_fall_in_one_turn", [49, 29, 49, 29, 49, 29, 49, 29], prologue + b"1\n\n\n\n" * 4)
seed("nul_bytes", [], b"\0\n" * enters_to_menu + b"\0\0\n\n\x004\n\n")
seed("megabyte_line", [], b"z" * (1 << 20) + b"\n" + prologue + b"9" * (1 << 20) + b"\n\n")
seed("huge_and_signed_numbers", [1, 2, 3, 4, 5, 6], prologue
     + b"99999999999\n\n-99999999999\n\n2147483648\n\n-2147483649\n\n"
     + b"+3\n\n\n-0\n\n0003\n\n\n3.5\n\n\n")
seed("full_width_digits", [], prologue + "３\n\n１\n\n".encode())
seed("invalid_utf8", [], b"\xff\xfe\n" * enters_to_menu + b"\xc3\x28\n\n\xed\xa0\x80\n\n")
seed("type_ahead_at_last_pause", [7, 7, 7], b"\n" * (enters_to_menu - 1) + b"a2\n\n\n\n")
seed("letters_and_empty_lines", [], prologue + b"\n\n\nabc\n\n \t\n4xyz\n\n")
seed("last_line_without_line_break", [10, 10], prologue + b"1")
seed("sign_at_the_end", [], prologue + b"-")
seed("empty", [], b"")
