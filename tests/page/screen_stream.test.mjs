// The game's output as the page cuts it into screens, without a browser: the clear (a form feed)
// wherever the writes split the text, UTF-8 split across writes, and the first screen that the
// page already shows taken over by the game's own.
import assert from "node:assert/strict";
import {test} from "node:test";

import "../../web/screen_stream.js";

const clear = "\f";
const encoder = new TextEncoder();

// The parts of all the writes, with neighbouring texts joined, as the page shows them.
function shown(writes, shownAhead = "") {
    const stream = globalThis.rozunda.createScreenStream(shownAhead);
    const parts = [];
    for (const write of writes) {
        for (const part of stream.add(write)) {
            if (part.text !== undefined && parts.at(-1)?.text !== undefined) {
                parts.at(-1).text += part.text;
            } else {
                parts.push({...part});
            }
        }
    }
    return parts;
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

const firstScreen = "ここはレムリース地方のとある町である\n[Enter]で次へ進む";
const screens = `ボムが現れた!!\n[Enter]で次へ進む${clear}${clear}①通常攻撃②防御③魔法④逃げる\n`;
const expected = [{text: "ボムが現れた!!\n[Enter]で次へ進む"}, {clear: true}, {clear: true},
    {text: "①通常攻撃②防御③魔法④逃げる\n"}];

test("whole writes: the text, and each clear where it stands", () => {
    assert.deepEqual(shown([encoder.encode(screens)]), expected);
});

test("the same bytes cut at every offset, or one byte a write, come out the same", () => {
    const length = encoder.encode(screens).length;
    for (let offset = 1; offset < length; ++offset) {
        assert.deepEqual(shown(cut(screens, [offset])), expected, `cut at byte ${offset}`);
    }
    const everyByte = Array.from({length: length - 1}, (_, index) => index + 1);
    assert.deepEqual(shown(cut(screens, everyByte)), expected);
});

test("the first screen shown ahead is taken over, however the writes cut it", () => {
    const output = `${firstScreen}${clear}時代はムード星歴1800年代\n`;
    const rest = [{clear: true}, {text: "時代はムード星歴1800年代\n"}];
    const length = encoder.encode(output).length;
    for (let offset = 1; offset < length; ++offset) {
        assert.deepEqual(shown(cut(output, [offset]), firstScreen), rest, `cut at byte ${offset}`);
    }
});

const cases = [
    {name: "text alone", writes: ["case1\n"], parts: [{text: "case1\n"}]},
    {name: "a clear alone", writes: [clear], parts: [{clear: true}]},
    {name: "an escape sequence is text", writes: ["a\x1b[H\x1b[2Jb"],
        parts: [{text: "a\x1b[H\x1b[2Jb"}]},
    {name: "a four-byte character split over writes", writes: [[0xf0, 0x9f], [0x92, 0xa3]],
        parts: [{text: "\u{1F4A3}"}]},
    {name: "the text shown ahead, written whole, brings nothing", ahead: firstScreen,
        writes: [firstScreen], parts: []},
    {name: "what follows the text shown ahead in the same write comes", ahead: "ab",
        writes: ["abcd"], parts: [{text: "cd"}]},
    {name: "output that differs from the text shown ahead clears it and comes whole",
        ahead: "abc", writes: ["ab", "x"], parts: [{clear: true}, {text: "abx"}]},
    {name: "a clear before the text shown ahead is written clears it", ahead: "abc",
        writes: ["a\fab"], parts: [{clear: true}, {text: "ab"}]},
];

for (const {name, ahead = "", writes, parts} of cases) {
    test(name, () => {
        const bytes = writes.map((write) =>
            typeof write === "string" ? encoder.encode(write) : new Uint8Array(write));
        assert.deepEqual(shown(bytes, ahead), parts);
    });
}
