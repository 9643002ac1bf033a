// The game's output as the page draws it, a frame at a time, without a browser: the clear (a form
// feed) wherever the writes split the text, UTF-8 split across writes, the echoed lines among the
// output, a frame that shows only what its last clear leaves, and the first screen that the page
// already shows taken over by the game's own.
import assert from "node:assert/strict";
import {test} from "node:test";

import {createScreenStream} from "../../web/screen_stream.js";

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
