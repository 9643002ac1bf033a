// The lines the player hands the game, as a terminal's line input hands them over: each line ended
// with Enter goes to the game with its line break, lines typed ahead wait for the game's next
// reads, and Ctrl+D ends the input on an empty line. The editing of a line is the text field's.
"use strict";

globalThis.rozunda ??= {};

// A line input the game reads from with nextInput; the page hands it lines with enter,
// enterLines, enterText and endOfInput. `windowLength` is how many UTF-16 units of the queued
// text are made ready for reading at a time.
globalThis.rozunda.createLineInput = (windowLength = 65536) => {
    const encoder = new TextEncoder();
    // The text handed over that the game has not read yet, as the pieces it was handed over in: a
    // paste is one piece, however long. A piece is read where it lies, a window at a time with its
    // line breaks made plain and encoded a read at a time, so handing over a paste costs nothing
    // in proportion to its length, and each read costs the same however long the queue.
    let pieces = [];
    let first = 0; // the piece the window comes from next
    let offset = 0; // where in it the next window starts
    let window = ""; // the text being read, its CR LF and CR made LF
    let windowRead = 0; // how much of it the game has read
    let carry = null; // the rest of a character's bytes that the last read had no room for
    let inputEnded = false; // Ctrl+D on an empty line: the game reads what is left, then the end
    let waitingRead = null; // the game's read while it waits: {capacity, resolve}
    let closed = false; // the game has ended: nothing more is taken

    const queued = () => carry !== null || windowRead < window.length || first < pieces.length;

    // The next window of the pieces, never ending between a CR and its LF or inside a character.
    function nextWindow() {
        const piece = pieces[first];
        let end = Math.min(piece.length, offset + windowLength);
        if (end < piece.length) {
            const last = piece.charCodeAt(end - 1);
            const next = piece.charCodeAt(end);
            if ((last === 0x0d && next === 0x0a) || (last >= 0xd800 && last < 0xdc00)) ++end;
        }
        const text = piece.slice(offset, end);
        window = text.includes("\r") ? text.replace(/\r\n?/g, "\n") : text;
        windowRead = 0;
        offset = end;
        if (offset === piece.length) {
            ++first;
            offset = 0;
            // The pieces read are let go once they are half the queue, so forgetting them costs
            // a constant per piece too.
            if (first > 64 && first * 2 > pieces.length) {
                pieces = pieces.slice(first);
                first = 0;
            }
        }
    }

    // Takes up to `capacity` bytes of the queued text, in order: as UTF-8, a character split
    // between reads only where a read has no room for all of it.
    function take(capacity) {
        const bytes = new Uint8Array(capacity);
        let filled = 0;
        if (carry !== null) {
            filled = Math.min(carry.length, capacity);
            bytes.set(carry.subarray(0, filled));
            carry = filled < carry.length ? carry.subarray(filled) : null;
        }
        while (filled < capacity) {
            if (windowRead === window.length) {
                if (first === pieces.length) break;
                nextWindow();
                continue;
            }
            // No more units than bytes of room: a character cut at the slice's end never fits.
            const end = Math.min(window.length, windowRead + capacity - filled);
            const {read, written} = encoder.encodeInto(window.slice(windowRead, end),
                bytes.subarray(filled));
            if (read === 0) {
                // No room for the next character: the bytes that fit now, the rest next read.
                const units = window.codePointAt(windowRead) > 0xffff ? 2 : 1;
                const whole = encoder.encode(window.slice(windowRead, windowRead + units));
                windowRead += units;
                bytes.set(whole.subarray(0, capacity - filled), filled);
                carry = whole.subarray(capacity - filled);
                filled = capacity;
                break;
            }
            windowRead += read;
            filled += written;
        }
        return bytes.subarray(0, filled);
    }

    // Gives the game as much of the typed lines as its read can take, or the end of input.
    function answerRead() {
        if (waitingRead === null || (!queued() && !inputEnded)) return;
        const {capacity, resolve} = waitingRead;
        waitingRead = null;
        resolve(take(capacity));
    }

    function handOver(text) {
        if (closed) return;
        if (text !== "") pieces.push(text);
        answerRead();
    }

    return {
        // A line ended with Enter.
        enter(line) {
            handOver(line + "\n");
        },
        // An array of lines each ended with Enter: handed over together.
        enterLines(lines) {
            if (lines.length > 0) handOver(lines.join("\n") + "\n");
        },
        // Text of whole lines, each ended by a line break (LF, CR LF or CR), as a paste brings
        // them: handed over as it is, each break an Enter.
        enterText(text) {
            handOver(text);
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
            return waitingRead !== null && !queued() && !inputEnded;
        },
        // Takes nothing more once the game has ended, and lets go of what it never read.
        close() {
            closed = true;
            pieces = [];
            first = 0;
            window = "";
            windowRead = 0;
            carry = null;
        },
    };
};

// Text pasted into the field's line `value` over its selection from `start` to `end`: each line
// break in it (LF, CR LF or CR) ends a line, as Enter would. Returns the text of the lines it
// ends, with their breaks, to hand over as it is ("" if it ends none), and what the field then
// holds, with the caret's place in it. However long the paste, this only finds its last break.
globalThis.rozunda.pasteLines = (value, start, end, pasted) => {
    const before = value.slice(0, start);
    const after = value.slice(end);
    const ended = Math.max(pasted.lastIndexOf("\n"), pasted.lastIndexOf("\r")) + 1;
    if (ended === 0) {
        return {text: "", value: before + pasted + after, caret: start + pasted.length};
    }
    const last = pasted.slice(ended);
    return {text: before + pasted.slice(0, ended), value: last + after, caret: last.length};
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
