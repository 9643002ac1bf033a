// The page's line queue and typed text without a browser: the lines the game reads, typed ahead or
// not, Ctrl+D, a pasted block, what the screen echoes of each read, that what has been read is let
// go, and which signals of an Enter count.
import assert from "node:assert/strict";
import {test} from "node:test";
import {setFlagsFromString} from "node:v8";
import {runInNewContext} from "node:vm";

import {createLineQueue} from "../../web/line_queue.js";
import {createScreenStream} from "../../web/screen_stream.js";
import {createEnterCounter, pasteLines} from "../../web/typed_text.js";
import {numbers} from "./seeded_numbers.mjs";
const decoder = new TextDecoder();

// What the game's next read gives, as text; null while it still waits.
async function nextRead(input, capacity = 4096) {
    let given = null;
    input.nextInput(capacity).then((bytes) => { given = decoder.decode(bytes); });
    await new Promise((resolve) => setImmediate(resolve));
    return given;
}

const cases = [
    {name: "a line ended with Enter", steps: (input) => input.enter("1"), reads: ["1\n"]},
    {name: "lines typed ahead wait for the reads, together",
        steps: (input) => { input.enter(""); input.enter("ab"); }, reads: ["\nab\n"]},
    {name: "Japanese, as UTF-8", steps: (input) => input.enter("ロズンダ"),
        reads: ["ロズンダ\n"]},
    {name: "Ctrl+D on an empty line ends the input",
        steps: (input) => input.endOfInput(""), reads: [""]},
    {name: "Ctrl+D in the middle of a line hands over the line so far, with no line break",
        steps: (input) => input.endOfInput("12"), reads: ["12", null]},
    {name: "Ctrl+D after lines typed ahead: the lines, then the end",
        steps: (input) => { input.enter("4"); input.endOfInput(""); }, reads: ["4\n", ""]},
    {name: "a line typed after Ctrl+D is read only after the end, where it was typed",
        steps: (input) => { input.enterText("4\n4\n"); input.endOfInput(""); input.enter("1"); },
        reads: ["4\n4\n", "", "1\n"]},
    {name: "nothing typed: the read waits", steps: () => {}, reads: [null]},
    {name: "nothing is taken once the game has ended",
        steps: (input) => { input.close(); input.enter("1"); }, reads: [null]},
    {name: "nor Ctrl+D", steps: (input) => { input.close(); input.endOfInput(""); }, reads: [null]},
    {name: "an empty paste hands over nothing, not the end", steps: (input) => input.enterText(""),
        reads: [null]},
    {name: "no lines hand over no Enter", steps: (input) => input.enterLines([]), reads: [null]},
];

for (const {name, steps, reads} of cases) {
    test(name, async () => {
        const input = createLineQueue();
        steps(input);
        const given = [];
        for (let count = 0; count < reads.length; ++count) {
            const read = await nextRead(input);
            given.push(read);
            if (read === null) break;
        }
        assert.deepEqual(given, reads);
    });
}

test("a read takes no more than its capacity; the rest waits for the next", async () => {
    const input = createLineQueue();
    input.enter("abcdef");
    assert.equal(await nextRead(input, 4), "abcd");
    assert.equal(await nextRead(input, 4), "ef\n");
});

test("lines handed over together are read as typed one by one", async () => {
    const input = createLineQueue();
    input.enterLines(["1", "", "ロ"]);
    assert.equal(await nextRead(input), "1\n\nロ\n");
});

test("many lines queued come out whole and in order, whatever the reads take", async () => {
    const input = createLineQueue();
    const lines = Array.from({length: 1000}, (_, index) => "x".repeat(index % 11) + index);
    for (const line of lines) input.enter(line);
    let read = "";
    const length = lines.join("\n").length + 1;
    for (let capacity = 1; read.length < length; capacity = capacity % 13 + 1) {
        read += await nextRead(input, capacity);
    }
    assert.equal(read, lines.map((line) => line + "\n").join(""));
    assert.equal(await nextRead(input), null);
});

test("a waiting read is answered by the next line, and the input says when all is read",
    async () => {
    const input = createLineQueue();
    let given = null;
    input.nextInput(4096).then((bytes) => { given = decoder.decode(bytes); });
    assert.equal(input.waiting(), true);
    input.enter("3");
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(given, "3\n");
    assert.equal(input.waiting(), false);
});

const pastes = [
    {name: "one line: into the field at the caret", value: "ab", start: 1, end: 1, pasted: "x",
        result: {text: "", value: "axb", caret: 2}},
    {name: "two lines, each ended: two lines handed over", value: "", start: 0, end: 0,
        pasted: "x\ny\n", result: {text: "x\ny\n", value: "", caret: 0}},
    {name: "the last line unended stays in the field", value: "1", start: 1, end: 1,
        pasted: "2\n3", result: {text: "12\n", value: "3", caret: 1}},
    {name: "CR LF and CR are line breaks too", value: "", start: 0, end: 0,
        pasted: "a\r\nb\rc", result: {text: "a\r\nb\r", value: "c", caret: 1}},
    {name: "over a selection, with text after the caret kept", value: "start-end", start: 5,
        end: 6, pasted: "\n", result: {text: "start\n", value: "end", caret: 0}},
];

for (const {name, value, start, end, pasted, result} of pastes) {
    test(`a paste: ${name}`, () => {
        assert.deepEqual(pasteLines(value, start, end, pasted), result);
    });
}

// Reads `input` through reads of the given capacities in turn until it has given `length` bytes;
// returns what they gave, decoded whole, and checks what the screen echoes meanwhile: each line
// once, whole, at the read that starts it, and in all the same text as was read.
async function readAll(input, length, capacities) {
    const bytes = [];
    const echoes = [];
    for (let index = 0; bytes.length < length; ++index) {
        let given = null;
        input.nextInput(capacities[index % capacities.length]).then((read) => { given = read; });
        await new Promise((resolve) => setImmediate(resolve));
        assert.notEqual(given, null,
            `read ${index} waits with ${length - bytes.length} bytes left`);
        assert.ok(given.length <= capacities[index % capacities.length]);
        bytes.push(...given);
        const echo = input.takeEcho();
        if (echo !== "") {
            assert.ok(echo.endsWith("\n"), `read ${index} echoes part of a line: ${echo}`);
            echoes.push(echo);
        }
    }
    const read = decoder.decode(new Uint8Array(bytes));
    assert.equal(echoes.join(""), read);
    return read;
}

// What the next read echoes, with its capacity.
async function echoOfRead(input, capacity = 4096) {
    await nextRead(input, capacity);
    return input.takeEcho();
}

test("a line longer than a read is echoed whole at its first read, and its rest echoes nothing",
    async () => {
        const input = createLineQueue(1000);
        input.enterText("4" + "x".repeat(5000) + "\r\n1\n");
        assert.equal(await echoOfRead(input), "4" + "x".repeat(5000) + "\n");
        assert.equal(await echoOfRead(input, 905), "");
        assert.equal(await echoOfRead(input), "1\n");
    });

test("a character cut by a read's end is echoed whole with its line", async () => {
    const input = createLineQueue();
    input.enter("ロズンダ");
    assert.equal(await echoOfRead(input, 4), "ロズンダ\n");
    assert.equal(await echoOfRead(input, 4), "");
    assert.equal(await echoOfRead(input, 4), "");
});

test("the screen echoes a read once, and nothing before the first or after the game's end",
    async () => {
        const input = createLineQueue();
        assert.equal(input.takeEcho(), "");
        input.enter("1");
        input.enter("2");
        assert.equal(await echoOfRead(input, 1), "1\n");
        assert.equal(input.takeEcho(), "");
        await nextRead(input, 2);
        input.close();
        assert.equal(input.takeEcho(), "");
    });

test("a line handed over unended by Ctrl+D is echoed as it is, and what follows it apart",
    async () => {
        const input = createLineQueue();
        input.endOfInput("12");
        assert.equal(await echoOfRead(input), "12");
        input.endOfInput("34");
        input.enter("5");
        assert.equal(await echoOfRead(input, 2), "34");
        assert.equal(await echoOfRead(input), "5\n");
    });

test("a paste read to its end is let go: only what the game has yet to read is kept, and what " +
    "the screen shows of it", async () => {
    setFlagsFromString("--expose-gc");
    const collect = runInNewContext("gc");
    const input = createLineQueue();
    // The screen echoes what is read, as the page's does, and keeps its last lines.
    const screen = createScreenStream("");
    collect();
    const before = process.memoryUsage().heapUsed;
    input.enterText("4\n".repeat(10_000_000));
    let read = 0;
    while (read < 20_000_000) {
        let given = null;
        // A megabyte at a time, and the last one 4,096 bytes at a time, as the game reads.
        input.nextInput(read < 19_000_000 ? 1 << 20 : 4096).then((bytes) => { given = bytes; });
        await new Promise((resolve) => setImmediate(resolve));
        read += given.length;
        screen.echo(input.takeEcho());
        screen.add(new TextEncoder().encode("にげられない！\n"));
        screen.take();
    }
    collect();
    const kept = process.memoryUsage().heapUsed - before;
    assert.ok(kept < 5_000_000, `a 20 MB paste read whole still holds ${kept} bytes`);
});

test("a window that ends on a CR before a character beyond the BMP keeps it whole", async () => {
    const input = createLineQueue(2);
    input.enterText("a\r\u{1F4A3}\n");
    assert.equal(await readAll(input, 7, [4096]), "a\n\u{1F4A3}\n");
});

test("pasted text is read with every line break an LF, whatever the reads cut", async () => {
    // CR LF, CR, Japanese and a character beyond the BMP at every distance from the reads' and
    // the windows' ends.
    const line = (index) => ["ロ", "\u{1F4A3}", "a"][index % 3].repeat(index % 7);
    const breaks = ["\n", "\r\n", "\r"];
    let pasted = "";
    for (let index = 0; index < 2000; ++index) pasted += line(index) + breaks[index % 3];
    const expected = pasted.replace(/\r\n?/g, "\n");
    for (const [windowLength, capacities] of [[65536, [4096]], [5, [4096]], [7, [1, 2, 3, 4, 5]],
        [11, [3, 1, 4]]]) {
        const input = createLineQueue(windowLength);
        input.enterText(pasted);
        input.enter("end");
        const length = new TextEncoder().encode(expected + "end\n").length;
        assert.equal(await readAll(input, length, capacities), expected + "end\n");
        assert.equal(await nextRead(input), null);
    }
});

const enterSignals = [
    {name: "each key press counts once, however many signals it brings",
        signals: ["down", "enter", "enter", "up", "down", "enter", "up"], counted: 2},
    {name: "an input method's key then its line break, then the form's submission",
        signals: ["down", "enter", "enter", "enter", "up"], counted: 1},
    {name: "signals with no key press each count (on-screen keyboards, taps)",
        signals: ["enter", "enter"], counted: 2},
    {name: "a key held down repeats, each repeat a press", signals: ["down", "enter", "down",
        "enter", "up"], counted: 2},
];

for (const {name, signals, counted} of enterSignals) {
    test(`Enter: ${name}`, () => {
        const counter = createEnterCounter();
        let count = 0;
        for (const signal of signals) {
            if (signal === "down") counter.keyDown();
            if (signal === "up") counter.keyUp();
            if (signal === "enter" && counter.enter()) ++count;
        }
        assert.equal(count, counted);
    });
}

test("lines handed over and read in any order give the game every byte once, and the screen " +
    "each line whole at its first read", async () => {
    // Characters of one to four bytes, the last of the BMP and the first and last beyond it, and
    // every kind of line break, at every distance from the windows' and the reads' ends.
    const characters = ["a", "ロ", "\uffff", "\u{10000}", "\u{10ffff}", "\u{1f4a3}"];
    const lineBreaks = ["\n", "\r\n", "\r"];
    const encoder = new TextEncoder();
    for (let seed = 1; seed <= 200; ++seed) {
        const random = numbers(seed);
        const windowLength = 1 + random(6);
        const input = createLineQueue(windowLength);
        // The text handed over, its line breaks made LF, as bytes; and where each line ends (a
        // line break, or the end of what Ctrl+D handed over unended).
        const handed = [];
        const lineEnds = [];
        const line = () => Array.from({length: random(5)},
            () => characters[random(characters.length)]).join("");
        const keep = (text, ended) => {
            handed.push(...encoder.encode(text.replace(/\r\n?/g, "\n")));
            if (ended) lineEnds.push(handed.length);
        };
        const read = [];
        const echoed = [];
        for (let step = 0; step < 120; ++step) {
            const kind = random(5);
            if (kind === 0) {
                const text = line();
                input.enter(text);
                keep(text + "\n", true);
            } else if (kind === 1) {
                let text = "";
                for (let count = 1 + random(3); count > 0; --count) {
                    text += line() + lineBreaks[random(lineBreaks.length)];
                }
                input.enterText(text);
                for (const ended of text.replace(/\r\n?/g, "\n").split(/(?<=\n)/)) {
                    keep(ended, true);
                }
            } else if (kind === 2 && read.length === handed.length) {
                // Ctrl+D with the line so far, once the game has read all before it.
                const text = line() || "a";
                input.endOfInput(text);
                keep(text, true);
            } else if (read.length < handed.length) {
                const capacity = 1 + random(8);
                let given = null;
                input.nextInput(capacity).then((bytes) => { given = bytes; });
                await new Promise((resolve) => setImmediate(resolve));
                const where = `seed ${seed}, step ${step}`;
                assert.notEqual(given, null, `${where}: the read waits`);
                read.push(...given);
                echoed.push(...encoder.encode(input.takeEcho()));
                const lineEnd = lineEnds.find((end) => end >= read.length);
                assert.deepEqual(read, handed.slice(0, read.length), `${where}: the bytes read`);
                assert.equal(decoder.decode(new Uint8Array(echoed)),
                    decoder.decode(new Uint8Array(handed.slice(0, lineEnd))),
                    `${where}: the screen's echo`);
            }
        }
    }
});
