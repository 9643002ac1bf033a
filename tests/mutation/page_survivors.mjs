// The survivors of a mutation run over the page's logic (page_mutation.sh): prints each, marked as
// listed equivalent or not, with the share killed, and fails on any not listed. With TABLE, it
// writes each file's score there too, as the rows of a table in Markdown.
// Usage: node page_survivors.mjs STRYKER_JSON_REPORT EQUIVALENTS [TABLE]
import {readFileSync, writeFileSync} from "node:fs";

const [reportFile, equivalentsFile, tableFile] = process.argv.slice(2);
const report = JSON.parse(readFileSync(reportFile, "utf8"));
// Code as the list gives it: its first line, its white space made single spaces.
const plain = (text) => text.split("\n")[0].trim().replace(/\s+/g, " ");

// The list: the file, a tab, the line the mutant starts on, a tab, the code it changes, a tab,
// what it puts there (* for every mutant of that code), a tab, and why.
const listed = readFileSync(equivalentsFile, "utf8").split("\n")
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => line.split("\t").slice(0, 4).map(plain));

// The code a mutant changes, from its start to its end (lines and columns counted from 1).
function changedCode(lines, {start, end}) {
    const first = lines[start.line - 1];
    if (start.line === end.line) return first.slice(start.column - 1, end.column - 1);
    return first.slice(start.column - 1);
}

let mutants = 0;
let unlisted = 0;
const survivors = [];
const rows = ["| file | mutants | killed | survivors listed as equivalent | not listed |",
    "|---|---|---|---|---|"];
const row = (name, count, left, notListed) => rows.push(`| ${name} | ${count} | ` +
    `${count - left} (${(100 * (count - left) / count).toFixed(1)}%) | ${left - notListed} | ` +
    `${notListed} |`);
for (const [file, {source, mutants: found}] of Object.entries(report.files)) {
    const lines = source.split("\n");
    const before = {survivors: survivors.length, unlisted};
    for (const mutant of found) {
        ++mutants;
        if (mutant.status !== "Survived" && mutant.status !== "NoCoverage") continue;
        const line = plain(lines[mutant.location.start.line - 1]);
        const changed = plain(changedCode(lines, mutant.location));
        const replacement = plain(mutant.replacement ?? "");
        const equivalent = listed.some(([listedFile, listedLine, listedChanged, listedBy]) =>
            listedFile === file && listedLine === line && listedChanged === changed &&
            (listedBy === "*" || listedBy === replacement));
        if (!equivalent) ++unlisted;
        survivors.push(`${equivalent ? "equivalent" : "SURVIVES"}: ${file}:` +
            `${mutant.location.start.line}: ${line}\n    ${changed}  ->  ${replacement}`);
    }
    row(`\`${file}\``, found.length, survivors.length - before.survivors,
        unlisted - before.unlisted);
}
row("every file", mutants, survivors.length, unlisted);
if (tableFile !== undefined) writeFileSync(tableFile, rows.join("\n") + "\n");
for (const survivor of survivors) console.log(survivor);
const killed = mutants - survivors.length;
console.log(`${killed} of ${mutants} mutants killed (${(100 * killed / mutants).toFixed(1)}%); ` +
    `${survivors.length - unlisted} survivors listed as equivalent, ${unlisted} not`);
process.exitCode = unlisted === 0 ? 0 : 1;
