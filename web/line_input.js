// The lines the player hands the game, as a terminal's line input hands them over: each line ended
// with Enter goes to the game with its line break, lines typed ahead wait for the game's next
// reads, and Ctrl+D ends the input on an empty line. The editing of a line is the text field's.
"use strict";

globalThis.rozunda ??= {};

// A line input the game reads from with nextInput; the page hands it lines with enter and
// endOfInput.
globalThis.rozunda.createLineInput = () => {
    const encoder = new TextEncoder();
    let typed = new Uint8Array(0); // lines handed over that the game has not read yet
    let inputEnded = false; // Ctrl+D on an empty line: the game reads what is left, then the end
    let waitingRead = null; // the game's read while it waits: {capacity, resolve}
    let closed = false; // the game has ended: nothing more is taken

    // Gives the game as much of the typed lines as its read can take, or the end of input.
    function answerRead() {
        if (waitingRead === null || (typed.length === 0 && !inputEnded)) return;
        const bytes = typed.slice(0, waitingRead.capacity);
        typed = typed.slice(bytes.length);
        const {resolve} = waitingRead;
        waitingRead = null;
        resolve(bytes);
    }

    function handOver(text) {
        if (closed) return;
        const bytes = encoder.encode(text);
        const joined = new Uint8Array(typed.length + bytes.length);
        joined.set(typed);
        joined.set(bytes, typed.length);
        typed = joined;
        answerRead();
    }

    return {
        // A line ended with Enter.
        enter(line) {
            handOver(line + "\n");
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
            return waitingRead !== null && typed.length === 0 && !inputEnded;
        },
        // Takes nothing more once the game has ended.
        close() {
            closed = true;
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
