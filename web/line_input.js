// The lines the player hands the game, as a terminal's line input hands them over: each line ended
// with Enter goes to the game with its line break, lines typed ahead wait for the game's next
// reads, and Ctrl+D ends the input on an empty line. The editing of a line is the text field's.
"use strict";

globalThis.rozunda ??= {};

// A line input the game reads from with nextInput; the page hands it lines with enter and
// endOfInput.
globalThis.rozunda.createLineInput = () => {
    const encoder = new TextEncoder();
    // The lines handed over that the game has not read yet, as the pieces they were handed over
    // in: the game reads from piece `first`, `offset` bytes in; `left` bytes are still to read. A
    // piece is never copied again once queued, so a paste of many lines costs the same per line
    // however long the queue.
    let pieces = [];
    let first = 0;
    let offset = 0;
    let left = 0;
    let inputEnded = false; // Ctrl+D on an empty line: the game reads what is left, then the end
    let waitingRead = null; // the game's read while it waits: {capacity, resolve}
    let closed = false; // the game has ended: nothing more is taken

    // Takes up to `capacity` of the queued bytes, in order.
    function take(capacity) {
        const bytes = new Uint8Array(Math.min(capacity, left));
        for (let filled = 0; filled < bytes.length;) {
            const piece = pieces[first];
            const count = Math.min(piece.length - offset, bytes.length - filled);
            bytes.set(piece.subarray(offset, offset + count), filled);
            filled += count;
            offset += count;
            if (offset === piece.length) {
                ++first;
                offset = 0;
            }
        }
        left -= bytes.length;
        // The pieces read are let go once they are half the queue, so forgetting them costs a
        // constant per piece too.
        if (first > 64 && first * 2 > pieces.length) {
            pieces = pieces.slice(first);
            first = 0;
        }
        return bytes;
    }

    // Gives the game as much of the typed lines as its read can take, or the end of input.
    function answerRead() {
        if (waitingRead === null || (left === 0 && !inputEnded)) return;
        const {capacity, resolve} = waitingRead;
        waitingRead = null;
        resolve(take(capacity));
    }

    function handOver(text) {
        if (closed) return;
        const bytes = encoder.encode(text);
        if (bytes.length > 0) {
            pieces.push(bytes);
            left += bytes.length;
        }
        answerRead();
    }

    return {
        // A line ended with Enter.
        enter(line) {
            handOver(line + "\n");
        },
        // An array of lines each ended with Enter, as a paste brings them: handed over together.
        enterLines(lines) {
            if (lines.length > 0) handOver(lines.join("\n") + "\n");
        },
        // Ctrl+D: on an empty line the end of input; else the line so far as it is, as a
        // terminal hands it over.
        endOfInput(line) {
            if (closed) return;
            if (line === "") inputEnded = true;
            handOver(line);
        },
        // The game's read: a promise of up to `capacity` bytes of typed lines, empty at the end.
        nextInput(capacity) {
            return new Promise((resolve) => {
                waitingRead = {capacity, resolve};
                answerRead();
            });
        },
        // Whether the game waits for a line with every line handed over read: until the player
        // does something, nothing more happens.
        waiting() {
            return waitingRead !== null && left === 0 && !inputEnded;
        },
        // Takes nothing more once the game has ended, and lets go of what it never read.
        close() {
            closed = true;
            pieces = [];
            left = 0;
        },
    };
};

// Text pasted into the field's line `value` over its selection from `start` to `end`: each line
// break in it ends a line, as Enter would. Returns the lines it ends, in order, and what the field
// then holds, with the caret's place in it.
globalThis.rozunda.pasteLines = (value, start, end, pasted) => {
    const parts = pasted.split(/\r\n|\r|\n/);
    const before = value.slice(0, start);
    const after = value.slice(end);
    if (parts.length === 1) {
        return {lines: [], value: before + pasted + after, caret: start + pasted.length};
    }
    const last = parts.at(-1);
    return {
        lines: [before + parts[0], ...parts.slice(1, -1)],
        value: last + after,
        caret: last.length,
    };
};

// Tells which signals of an Enter count. One key press may bring several: the field's keydown that
// submits its form, or an input method's key (keyCode 229) followed by a line-break input; only
// its first counts. A signal with no key press around it (an on-screen keyboard's line-break
// input event, a tap on the touch Enter) counts on its own.
globalThis.rozunda.createEnterCounter = () => {
    let press = null; // the key held down: {counted}

    return {
        keyDown() {
            press = {counted: false};
        },
        keyUp() {
            press = null;
        },
        // An Enter arrived: whether it counts.
        enter() {
            if (press === null) return true;
            if (press.counted) return false;
            press.counted = true;
            return true;
        },
    };
};
