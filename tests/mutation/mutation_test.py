#!/usr/bin/env python3
"""Mutation testing of the game's C++, the maintainer's own (not part of CI: its tool comes from
outside the machines' packages). universalmutator (Apache-2.0), in its regular-expression mode,
makes the mutants of every source of console/, prologue/ and battle/ that the native build
compiles: a comparison moved by one, a check removed, a constant changed, a statement dropped.
The tool drops the characters beyond ASCII of every line it reads, which would change every
Japanese text, so each mutant is made anew from the file's own lines: the one line the tool
changed replaces the file's line, and a mutant of a line beyond ASCII (a text) is left out.

Each mutant is built and the native build's tests of the game run against it (NATIVE_TESTS: the
C++ test programs, labelled cpp, the command line's test and the desktop entry's terminal), in
parallel, each worker in a copy of the sources of its own: a mutant that fails to build, or that a
test fails on, is killed; one that passes every test survives. Survivors judged equivalent are
listed in equivalent_mutants.txt beside this file, each with why no input or fault can tell it
apart; the run prints every survivor and fails on any not listed there.

Usage: mutation_test.py --tool UNIVERSALMUTATOR_DIR --work DIR [--jobs N] [--files PATH...]
                        [--figures FILE]
(--tool: a checkout of universalmutator; --files: sources to mutate, relative to the project,
all of them by default; --figures: where to write each file's score and the run's time, as
docs/figures/mutation-cpp.md; needs Debian's python3-tabulate, cmake, ninja, GoogleTest and tmux.)
"""
import argparse
import concurrent.futures
import difflib
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PROJECT = Path(__file__).resolve().parents[2]
EQUIVALENTS = Path(__file__).resolve().parent / "equivalent_mutants.txt"
# The sources the native build compiles, of the game's own code.
SOURCES = sorted(
    str(path.relative_to(PROJECT))
    for folder in ("console", "prologue", "battle")
    for path in (PROJECT / folder).glob("*.cpp")
) + ["console/platform/posix_console.cpp", "console/platform/system_console.cpp"]
TEST_LIMIT_SECONDS = 120
# The tests run against each mutant, as ctest's selections: the C++ test programs (the battle, the
# prologue, the consoles, the built game end to end and under faults), the command line's, and the
# terminal opened for the game alone (tmux).
NATIVE_TESTS = [["-L", "^cpp$"], ["-R", "^(command_line|desktop_entry_terminal)$"]]


def ascii_only(text):
    return "".join(character for character in text if ord(character) < 128)


def tool_mutants(tool, source, folder):
    """The tool's mutants of `source`, as the files it writes into `folder`."""
    folder.mkdir(parents=True, exist_ok=True)
    # Its comby mode is not used: a stand-in for the module it imports.
    shim = folder / "shim"
    shim.mkdir(exist_ok=True)
    (shim / "comby.py").write_text("class Comby:\n    pass\n")
    environment = dict(os.environ, PYTHONPATH=f"{tool}{os.pathsep}{shim}")
    subprocess.run(["/usr/bin/python3", "-c",
                    "import sys; from universalmutator import genmutants; genmutants.main()",
                    str(PROJECT / source), "--noCheck", "--mutantDir", str(folder)],
                   env=environment, check=True, stdout=subprocess.DEVNULL)
    return sorted(folder.glob("*.mutant.*"))


def own_mutants(source, files):
    """Each mutant made anew from the source's own lines: (line number, original line, mutated
    text of the whole file), one a change, without repeats; and how many were left out."""
    original = (PROJECT / source).read_text(encoding="utf-8").splitlines(keepends=True)
    seen = ascii_only("".join(original)).splitlines(keepends=True)
    mutants, left_out, made = [], 0, set()
    for file in files:
        mutated = file.read_text(encoding="utf-8", errors="replace").splitlines(keepends=True)
        changes = [op for op in difflib.SequenceMatcher(a=seen, b=mutated,
                                                        autojunk=False).get_opcodes()
                   if op[0] != "equal"]
        if len(changes) != 1:
            left_out += 1
            continue
        _, first, last, new_first, new_last = changes[0]
        touched = original[first:last]
        if any(ascii_only(line) != line for line in touched):
            left_out += 1
            continue
        # A comment changed is no fault: nothing compiled differs.
        if touched and all(line.strip().startswith("//") for line in touched):
            continue
        text = "".join(original[:first] + mutated[new_first:new_last] + original[last:])
        if text in made or text == "".join(original):
            continue
        made.add(text)
        shown = "".join(mutated[new_first:new_last]).strip() or "(the line removed)"
        mutants.append((first + 1, "".join(touched).strip(), shown, text))
    return mutants, left_out


def prepare_worker(folder):
    """A copy of the sources, built once, that mutants are built in."""
    copy = folder / "sources"
    files = subprocess.run(["bash", str(PROJECT / "cmake/scripts/source_files.sh"),
                            str(PROJECT)], check=True, capture_output=True).stdout
    for name in files.decode().split("\0"):
        if name and (PROJECT / name).is_file():
            (copy / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(PROJECT / name, copy / name)
    build = folder / "build"
    # Warnings are errors, as in CI: a mutant that CI would refuse to build is killed.
    subprocess.run(["cmake", "-S", str(copy), "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Debug", "-DROZUNDA_WARNINGS_AS_ERRORS=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--parallel", "1"], check=True,
                   stdout=subprocess.DEVNULL)
    return copy, build


def try_mutant(worker, source, text):
    """Whether the tests kill the mutant whose file `source` holds `text`."""
    copy, build = worker
    target = copy / source
    original = target.read_text(encoding="utf-8")
    target.write_text(text, encoding="utf-8")
    try:
        built = subprocess.run(["cmake", "--build", str(build), "--parallel", "1"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if built.returncode != 0:
            return True
        for selection in NATIVE_TESTS:
            try:
                tested = subprocess.run(["ctest", "--test-dir", str(build), *selection,
                                         "--stop-on-failure", "--timeout", "20"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        timeout=TEST_LIMIT_SECONDS)
            except subprocess.TimeoutExpired:
                return True
            if tested.returncode != 0:
                return True
        return False
    finally:
        target.write_text(original, encoding="utf-8")


def listed_equivalents():
    """The survivors judged equivalent: (file, mutated line) pairs."""
    listed = set()
    if not EQUIVALENTS.exists():
        return listed
    for line in EQUIVALENTS.read_text(encoding="utf-8").splitlines():
        if line.strip() == "" or line.startswith("#"):
            continue
        file, mutated = line.split("\t")[:2]
        listed.add((file, mutated.strip()))
    return listed


def write_figures(options, mutants, survivors, listed, seconds):
    """Writes each file's score and the run's time into the figures file, with figures_file.sh."""
    rows = ["| file | mutants | killed | survivors listed as equivalent | not listed |",
            "|---|---|---|---|---|"]
    for source in [*options.files, None]:
        made = [m for m in mutants if source in (None, m[0])]
        left = [s for s in survivors if source in (None, s[0])]
        equivalent = sum((s[0], s[3]) in listed for s in left)
        name = f"`{source}`" if source else "every file"
        rows.append(f"| {name} | {len(made)} | {len(made) - len(left)} "
                    f"({100 * (len(made) - len(left)) / max(len(made), 1):.1f}%) | "
                    f"{equivalent} | {len(left) - equivalent} |")
    rows.append(f"\nThe run took {seconds / 60:.1f} min with {options.jobs} workers.")
    command = " ".join(["python3", "tests/mutation/mutation_test.py", *sys.argv[1:]])
    subprocess.run(["bash", str(PROJECT / "bench/figures_file.sh"), str(options.figures),
                    "Mutation testing of the game's C++", command],
                   input="\n".join(rows).encode(), check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--files", nargs="*", default=SOURCES)
    parser.add_argument("--figures", type=Path)
    options = parser.parse_args()
    started = time.monotonic()
    options.work.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="rozunda-mutants-", dir=options.work))
    try:
        mutants = []
        for source in options.files:
            files = tool_mutants(options.tool.resolve(), source, work / "tool" / source)
            made, left_out = own_mutants(source, files)
            print(f"{source}: {len(made)} mutants ({left_out} of a text's line left out)",
                  flush=True)
            mutants += [(source, *mutant) for mutant in made]
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            workers = list(pool.map(prepare_worker,
                                    [work / f"worker-{n}" for n in range(options.jobs)]))
        free = list(workers)

        def run(mutant):
            worker = free.pop()
            try:
                return mutant, try_mutant(worker, mutant[0], mutant[4])
            finally:
                free.append(worker)

        survivors = []
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            for (source, line, before, after, _), killed in pool.map(run, mutants):
                if not killed:
                    survivors.append((source, line, before, after))
        listed = listed_equivalents()
        unlisted = [s for s in survivors if (s[0], s[3]) not in listed]
        for source, line, before, after in survivors:
            mark = "equivalent" if (source, after) in listed else "SURVIVES"
            print(f"{mark}: {source}:{line}: {before}  ->  {after}")
        killed = len(mutants) - len(survivors)
        share = 100 * killed / max(len(mutants), 1)
        print(f"{killed} of {len(mutants)} mutants killed ({share:.1f}%); "
              f"{len(survivors) - len(unlisted)} survivors listed as equivalent, "
              f"{len(unlisted)} not")
        if options.figures:
            write_figures(options, mutants, survivors, listed, time.monotonic() - started)
        return 1 if unlisted else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
