// The game's output as the page cuts it into screens, without a browser: the clear wherever the
// writes split it, and UTF-8 split across writes.
import assert from "node:assert/strict";
import {test} from "node:test";

import "../../web/screen_stream.js";

const clear = "\x1b[H\x1b[2J";
const encoder = new TextEncoder();

// The parts of all the writes, with neighbouring texts joined, as the page shows them.
function shown(writes) {
    const stream = globalThis.rozunda.createScreenStream(clear);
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

const screens = `ボムが現れた!!\n[Enter]で次へ進む${clear}${clear}①通常攻撃②防御③魔法④逃げる\n`;
const expected = [{text: "ボムが現れた!!\n[Enter]で次へ進む"}, {clear: true}, {clear: true},
    {text: "①通常攻撃②防御③魔法④逃げる\n"}];

test("whole writes: the text, and each clear where it stands", () => {
    assert.deepEqual(shown([encoder.encode(screens)]), expected);
});

test("the same bytes cut at every offset come out the same", () => {
    const length = encoder.encode(screens).length;
    for (let offset = 1; offset < length; ++offset) {
        assert.deepEqual(shown(cut(screens, [offset])), expected, `cut at byte ${offset}`);
    }
});

test("one byte a write: every character and clear whole", () => {
    const length = encoder.encode(screens).length;
    const everyByte = Array.from({length: length - 1}, (_, index) => index + 1);
    assert.deepEqual(shown(cut(screens, everyByte)), expected);
});

const cases = [
    {name: "text alone", writes: ["case1\n"], parts: [{text: "case1\n"}]},
    {name: "a clear alone", writes: [clear], parts: [{clear: true}]},
    {name: "an escape that starts no clear is text", writes: ["a\x1b", "[Hb"],
        parts: [{text: "a\x1b[Hb"}]},
    {name: "a clear's start at the end waits for its rest", writes: ["win\n\x1b[H\x1b"],
        parts: [{text: "win\n"}]},
    {name: "a four-byte character split over writes", writes: [[0xf0, 0x9f], [0x92, 0xa3]],
        parts: [{text: "\u{1F4A3}"}]},
];

for (const {name, writes, parts} of cases) {
    test(name, () => {
        const bytes = writes.map((write) =>
            typeof write === "string" ? encoder.encode(write) : new Uint8Array(write));
        assert.deepEqual(shown(bytes), parts);
    });
}
