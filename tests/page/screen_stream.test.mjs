// The game's output as the page draws it, a frame at a time, without a browser: the clear (a form
// feed) wherever the writes split the text, UTF-8 split across writes, the echoed lines among the
// output, a frame that shows only what its last clear leaves, and the first screen that the page
// already shows taken over by the game's own.
import assert from "node:assert/strict";
import {test} from "node:test";

import {createScreenStream} from "../../web/screen_stream.js";
import {numbers} from "./seeded_numbers.mjs";

const clear = "\f";
const encoder = new TextEncoder();

// Plays `steps` (bytes written, or {echo: text}) into a stream, taking a frame after every step or
// only at the end, and returns the screen the frames draw, as [{text, echo}], with the frames that
// changed it.
function draw(steps, {ahead = "", everyStep = false, maxLines, maxLength} = {}) {
    const stream = createScreenStream(ahead, maxLines, maxLength);
    let screen = ahead === "" ? [] : [{text: ahead, echo: false}];
    const frames = [];
    const takeFrame = () => {
        const frame = stream.take();
        if (frame === null) return;
        frames.push(frame);
        screen = frame.clear ? [] : screen;
        for (const part of frame.parts) {
            if (screen.at(-1)?.echo === part.echo) {
                screen.at(-1).text += part.text;
            } else {
                screen.push({...part});
            }
        }
    };
    for (const step of steps) {
        if (step.echo !== undefined) {
            stream.echo(step.echo);
        } else {
            stream.add(step);
        }
        if (everyStep) takeFrame();
    }
    takeFrame();
    return {screen, frames};
}

// The bytes of `text` cut into writes at every one of the given byte offsets.
function cut(text, offsets) {
    const bytes = encoder.encode(text);
    const writes = [];
    let start = 0;
    for (const offset of [...offsets, bytes.length]) {
        writes.push(bytes.slice(start, offset));
        start = offset;
    }
    return writes;
}

const output = (text) => ({text, echo: false});
const firstScreen = "ここはレムリース地方のとある町である\n[Enter]で次へ進む";
const screens = `ボムが現れた!!\n[Enter]で次へ進む${clear}${clear}①通常攻撃②防御③魔法④逃げる\n`;
const menu = [output("①通常攻撃②防御③魔法④逃げる\n")];

test("the same bytes cut at every offset, or one byte a write, draw the same screen", () => {
    const length = encoder.encode(screens).length;
    for (const everyStep of [false, true]) {
        for (let offset = 1; offset < length; ++offset) {
            assert.deepEqual(draw(cut(screens, [offset]), {everyStep}).screen, menu,
                `cut at byte ${offset}, a frame ${everyStep ? "after every write" : "at the end"}`);
        }
        const everyByte = Array.from({length: length - 1}, (_, index) => index + 1);
        assert.deepEqual(draw(cut(screens, everyByte), {everyStep}).screen, menu);
    }
});

test("a frame after many screens holds only what the last clear leaves", () => {
    const many = Array.from({length: 1000}, (_, index) =>
        encoder.encode(`${clear}screen ${index}\n`));
    const last = [output("screen 999\n"), {text: "4\n", echo: true}];
    const {screen, frames} = draw([...many, {echo: "4\n"}]);
    assert.deepEqual(frames, [{clear: true, parts: last}]);
    assert.deepEqual(screen, last);
});

test("the first screen shown ahead is taken over, however the writes cut it", () => {
    const written = `${firstScreen}${clear}時代はムード星歴1800年代\n`;
    const length = encoder.encode(written).length;
    for (let offset = 1; offset < length; ++offset) {
        const {screen} = draw(cut(written, [offset]), {ahead: firstScreen, everyStep: true});
        assert.deepEqual(screen, [output("時代はムード星歴1800年代\n")], `cut at byte ${offset}`);
    }
    // Written whole, the first screen brings no frame at all: the live region never changes for
    // it, and a screen reader says it once.
    for (let offset = 1; offset < length; ++offset) {
        const taken = draw(cut(firstScreen, [offset]), {ahead: firstScreen, everyStep: true});
        assert.deepEqual(taken.frames, [], `cut at byte ${offset}`);
    }
});

test("a screen keeps its last lines and characters, however the frames bring them", () => {
    const lines = Array.from({length: 50}, (_, index) => `${index}\n`);
    const bookend = (text) => [output("menu\n"), {text, echo: true}];
    for (const everyStep of [false, true]) {
        const steps = [encoder.encode("menu\n"), ...lines.map((line) => ({echo: line}))];
        // The thousand lines of a screen, as ten.
        assert.deepEqual(draw(steps, {everyStep, maxLines: 10}).screen,
            [{text: lines.slice(-10).join(""), echo: true}]);
        assert.deepEqual(draw(steps.slice(0, 10), {everyStep, maxLines: 10}).screen,
            bookend(lines.slice(0, 9).join("")));
        // A long line keeps its end, and never half a character beyond the BMP.
        const long = [encoder.encode("ab" + "\u{1F4A3}".repeat(20))];
        assert.deepEqual(draw(long, {everyStep, maxLength: 11}).screen,
            [output("\u{1F4A3}".repeat(5))]);
    }
    // The text shown ahead counts too.
    assert.deepEqual(draw([encoder.encode("a\nb\n"), {echo: "x\n"}],
        {ahead: "a\nb\n", maxLines: 2}).screen,
        [output("b\n"), {text: "x\n", echo: true}]);
});

test("writes of any length before a frame all come, whatever they add up to", () => {
    const stream = createScreenStream("", 1000, 1_000_000);
    const long = "ロ".repeat(20_000);
    stream.add(encoder.encode(long));
    for (let count = 0; count < 5000; ++count) stream.add(encoder.encode("a"));
    stream.add(encoder.encode(long));
    assert.deepEqual(stream.take(),
        {clear: false, parts: [output(long + "a".repeat(5000) + long)]});
});

test("what the page keeps of a write is its own copy", () => {
    const stream = createScreenStream();
    const memory = encoder.encode("ab");
    stream.add(memory);
    memory.set(encoder.encode("xy"));
    assert.deepEqual(stream.take(), {clear: false, parts: [output("ab")]});
});

const cases = [
    {name: "text alone", steps: ["case1\n"], screen: [output("case1\n")]},
    {name: "a clear alone", steps: [clear], screen: [], frames: 1},
    {name: "nothing written, no frame", steps: [], screen: [], frames: 0},
    {name: "an escape sequence is text", steps: ["a\x1b[H\x1b[2Jb"],
        screen: [output("a\x1b[H\x1b[2Jb")]},
    {name: "a four-byte character split over writes", steps: [[0xf0, 0x9f], [0x92, 0xa3]],
        screen: [output("\u{1F4A3}")]},
    {name: "a character cut by a clear leaves nothing behind", steps: [[0xe3, 0x83], "\fロ"],
        screen: [output("ロ")]},
    {name: "the echo stands where the game read it", steps: ["menu", {echo: "4\n"}, "case"],
        screen: [output("menu"), {text: "4\n", echo: true}, output("case")]},
    {name: "what follows the text shown ahead in the same write comes", ahead: "ab",
        steps: ["abcd"], screen: [output("abcd")]},
    {name: "output that differs from the text shown ahead clears it and comes whole",
        ahead: "abc", steps: ["ab", "x"], screen: [output("abx")]},
    {name: "a clear before the text shown ahead is written clears it", ahead: "abc",
        steps: ["a\fab"], screen: [output("ab")]},
    {name: "a read before the text shown ahead is written shows what was written", ahead: "abc",
        steps: ["ab", {echo: "\n"}], screen: [output("ab"), {text: "\n", echo: true}]},
];

for (const {name, ahead = "", steps, screen, frames} of cases) {
    test(name, () => {
        const bytes = steps.map((step) => typeof step === "string" ? encoder.encode(step)
            : Array.isArray(step) ? new Uint8Array(step) : step);
        for (const everyStep of [false, true]) {
            const drawn = draw(bytes, {ahead, everyStep});
            assert.deepEqual(drawn.screen, screen);
            if (frames !== undefined) assert.equal(drawn.frames.length, frames);
        }
    });
}

// The screen a terminal of `maxLines` lines and `maxLength` characters keeps of `text` (pairs of a
// character and whether it is an echo): its last lines, then its last characters, never half of
// one beyond the BMP; as parts.
function kept(text, maxLines, maxLength) {
    let start = 0;
    let breaks = text.filter(([character]) => character === "\n").length;
    while (breaks > maxLines) if (text[start++][0] === "\n") --breaks;
    let units = text.slice(start).flatMap(([character, echo]) =>
        Array.from({length: character.length}, (_, index) => [character[index], echo]));
    if (units.length > maxLength) {
        let cut = units.length - maxLength;
        const unit = units[cut][0].charCodeAt(0);
        if (unit >= 0xdc00 && unit < 0xe000) ++cut;
        units = units.slice(cut);
    }
    const parts = [];
    for (const [unit, echo] of units) {
        if (parts.at(-1)?.echo === echo) parts.at(-1).text += unit;
        else parts.push({text: unit, echo});
    }
    return parts;
}

test("writes cut anywhere, echoes and frames in any order draw what a terminal would keep", () => {
    // The first and last characters beyond the BMP bring the low surrogates' bounds.
    const characters = ["a", "\n", "\n", "ロ", "\u{10000}", "\u{10ffff}", "\ud7ff", "\ue000", clear];
    const count = (list) => ({breaks: list.filter(([unit]) => unit === "\n").length,
        units: list.reduce((sum, [character]) => sum + character.length, 0)});
    for (let seed = 1; seed <= 400; ++seed) {
        const random = numbers(seed);
        const maxLines = 1 + random(4);
        const maxLength = 1 + random(12);
        const text = (length) => Array.from({length},
            () => characters[random(characters.length - 1)]).join("");
        const ahead = random(2) === 0 ? "" : text(1 + random(6));
        const aheadCharacters = [...ahead].map((character) => [character, false]);
        // The game's output: often the text shown ahead, or some of it, then anything.
        let output = random(3) === 0 ? "" : ahead.slice(0, random(ahead.length + 2));
        output += Array.from({length: random(12)},
            () => characters[random(characters.length)]).join("");
        const bytes = encoder.encode(output);
        const stream = createScreenStream(ahead, maxLines, maxLength);
        const model = new TextDecoder();
        let written = []; // the output and echoes since the last clear, as [character, echo]
        let aheadShows = ahead !== "";
        let writtenText = "";
        // What the last frame left on the screen, and what came since: whether the screen was
        // cleared, and what is to be added to it.
        let screen = aheadShows ? [{text: ahead, echo: false}] : [];
        let shown = aheadCharacters;
        let cleared = false;
        let added = [];
        const clearScreen = () => {
            cleared = true;
            added = [...written];
        };
        const where = () => `seed ${seed}, ahead ${JSON.stringify(ahead)}, output ` +
            `${JSON.stringify(output)}, ${maxLines} lines, ${maxLength} characters`;
        for (let at = 0; at < bytes.length || random(3) !== 0;) {
            const step = random(4);
            if (step === 0 && at < bytes.length) {
                const end = Math.min(bytes.length, at + 1 + random(5));
                stream.add(bytes.subarray(at, end));
                const decoded = model.decode(bytes.subarray(at, end), {stream: true});
                at = end;
                for (const character of decoded) {
                    if (character === clear) {
                        written = [];
                        aheadShows = false;
                        clearScreen();
                    } else {
                        written.push([character, false]);
                        writtenText += character;
                        if (!aheadShows) added.push([character, false]);
                    }
                }
                if (aheadShows && !ahead.startsWith(writtenText)) {
                    // Past the text shown ahead, what follows it is added; away from it, the
                    // screen is cleared for all that was written.
                    aheadShows = false;
                    if (writtenText.startsWith(ahead)) {
                        added = written.slice(aheadCharacters.length);
                    } else {
                        clearScreen();
                    }
                }
            } else if (step === 1 && at === bytes.length) {
                const line = text(random(3)) + "\n";
                stream.echo(line);
                for (const character of line) {
                    written.push([character, true]);
                    added.push([character, true]);
                }
                if (aheadShows && writtenText !== ahead) clearScreen();
                aheadShows = false;
            } else {
                const frame = stream.take();
                if (frame !== null) {
                    if (frame.clear) screen = [];
                    for (const part of frame.parts) {
                        if (screen.at(-1)?.echo === part.echo) {
                            screen.at(-1).text += part.text;
                        } else {
                            screen.push({...part});
                        }
                    }
                }
                // The text shown ahead stays as the page shows it until the game's output goes
                // past it or departs from it, or a read comes.
                const expected = aheadShows ? [{text: ahead, echo: false}] :
                    kept(written, maxLines, maxLength);
                assert.deepEqual(screen, expected, where());
                // A frame comes when something changed; it redraws the screen where it was
                // cleared or has too many lines or characters, and adds to it otherwise; its
                // parts are whole, each of another kind than the one before it.
                const untrimmed = count([...(cleared ? [] : shown), ...added]);
                const redrawn = cleared || untrimmed.breaks > maxLines ||
                    untrimmed.units > maxLength;
                assert.equal(frame !== null, cleared || added.length > 0, where());
                if (frame !== null) {
                    assert.equal(frame.clear, redrawn, `${where()}: the frame's clear`);
                    frame.parts.forEach((part, index) => {
                        assert.notEqual(part.text, "", where());
                        assert.notEqual(part.echo, frame.parts[index - 1]?.echo, where());
                    });
                }
                shown = expected.flatMap((part) => [...part.text].map((c) => [c, part.echo]));
                cleared = false;
                added = [];
            }
        }
    }
});
