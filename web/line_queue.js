// The lines the player hands the game, as a terminal's line input hands them over: each line ended
// with Enter goes to the game with its line break, lines typed ahead wait for the game's next
// reads, Ctrl+D on an empty line ends the input where it was pressed, and each line is echoed
// whole where the game reads it. The editing of a line is the text field's.
// Gives createLineQueue, for web/game_run.js.

// A line queue the game reads from with nextInput; the page hands it lines with enter,
// enterLines, enterText and endOfInput, and after each read takes what the screen echoes of it
// with takeEcho. `windowLength` is how many UTF-16 units of the queued text are made ready for
// reading at a time.
export function createLineQueue(windowLength = 65536) {
    const encoder = new TextEncoder();
    // Ctrl+D on an empty line, kept among the pieces where it was pressed: the game reads what
    // came before it, then the end of input, and never what was typed after it first.
    const endOfInputMark = {};
    // The text handed over that the game has not read yet, as the pieces it was handed over in: a
    // paste is one piece, however long. A piece is read where it lies, a window at a time with its
    // line breaks made plain and encoded a read at a time, so handing over a paste costs nothing
    // in proportion to its length, and each read costs the same however long the queue. A piece
    // read to its end is let go at once, and so is a window read to its end: only what the game
    // has yet to read is kept.
    let pieces = [];
    let first = 0; // the piece the window comes from next
    let offset = 0; // where in it the next window starts
    let window = ""; // the text being read, its CR LF and CR made LF
    let windowRead = 0; // how much of it the game has read
    let carry = null; // the rest of a character's bytes that the last read had no room for
    let lastRead = ""; // the text of the last read, a character split by it counted whole
    let echoedAhead = 0; // how much of the text after the last read the screen has echoed
    let waitingRead = null; // the game's read while it waits: {capacity, resolve}
    let closed = false; // the game has ended: nothing more is taken

    const queued = () => carry !== null || windowRead < window.length || first < pieces.length;
    const plain = (text) => (text.includes("\r") ? text.replace(/\r\n?/g, "\n") : text);
    // A copy of `text` that shares nothing with the string it was cut from: the engines keep a
    // slice as a view of the whole string, so what is read, kept on the screen as its echo, would
    // keep the whole paste alive. Joined, then cut again, the text is copied anew.
    const ownCopy = (text) => (" " + text).slice(1);

    // Lets go of the piece read to its end.
    function passPiece() {
        pieces[first] = null;
        ++first;
        offset = 0;
        // The array itself is cut down once the pieces passed are half of it, so forgetting them
        // costs a constant per piece too.
        if (first > 64 && first * 2 > pieces.length) {
            pieces = pieces.slice(first);
            first = 0;
        }
    }

    // The next window of the pieces, never ending between a CR and its LF or inside a character.
    function nextWindow() {
        const piece = pieces[first];
        let end = Math.min(piece.length, offset + windowLength);
        if (end < piece.length) {
            const last = piece.charCodeAt(end - 1);
            const next = piece.charCodeAt(end);
            if ((last === 0x0d && next === 0x0a) || (last >= 0xd800 && last < 0xdc00)) ++end;
        }
        window = plain(piece.slice(offset, end));
        windowRead = 0;
        offset = end;
        if (offset === piece.length) passPiece();
    }

    // Takes up to `capacity` bytes of the queued text, in order, up to the end of input if it is
    // next: as UTF-8, a character split between reads only where a read has no room for all of it.
    function take(capacity) {
        const bytes = new Uint8Array(capacity);
        const texts = [];
        let filled = 0;
        if (carry !== null) {
            filled = Math.min(carry.length, capacity);
            bytes.set(carry.subarray(0, filled));
            carry = filled < carry.length ? carry.subarray(filled) : null;
        }
        while (filled < capacity && carry === null) {
            if (windowRead === window.length) {
                if (first === pieces.length || pieces[first] === endOfInputMark) break;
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
                const character = window.slice(windowRead, windowRead + units);
                const whole = encoder.encode(character);
                texts.push(character);
                windowRead += units;
                bytes.set(whole.subarray(0, capacity - filled), filled);
                carry = whole.subarray(capacity - filled);
                filled = capacity;
                break;
            }
            texts.push(window.slice(windowRead, windowRead + read));
            windowRead += read;
            filled += written;
        }
        if (windowRead === window.length) {
            window = "";
            windowRead = 0;
        }
        lastRead = ownCopy(texts.join(""));
        return bytes.subarray(0, filled);
    }

    // The text after the last read to the end of its line, its line break included: the rest of
    // the window and, past it, of the window's piece.
    function restOfLine() {
        const inWindow = window.indexOf("\n", windowRead);
        if (inWindow >= 0) return window.slice(windowRead, inWindow + 1);
        let rest = window.slice(windowRead);
        const piece = pieces[first];
        if (offset > 0 && typeof piece === "string") {
            const lineBreak = /\r\n?|\n/g;
            lineBreak.lastIndex = offset;
            const found = lineBreak.exec(piece);
            rest += plain(piece.slice(offset, found === null ? piece.length :
                found.index + found[0].length));
        }
        return rest;
    }

    // Gives the game as much of the typed lines as its read can take, or the end of input, once.
    function answerRead() {
        if (waitingRead === null || !queued()) return;
        const {capacity, resolve} = waitingRead;
        waitingRead = null;
        const bytes = take(capacity);
        if (bytes.length === 0) passPiece();
        resolve(bytes);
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
        // Ctrl+D: on an empty line the end of input, after what is queued; else the line so far as
        // it is, as a terminal hands it over.
        endOfInput(line) {
            if (closed) return;
            if (line === "") {
                pieces.push(endOfInputMark);
                answerRead();
            } else {
                handOver(line);
            }
        },
        // The game's read: a promise of up to `capacity` bytes of typed lines, empty at the end.
        nextInput(capacity) {
            return new Promise((resolve) => {
                waitingRead = {capacity, resolve};
                answerRead();
            });
        },
        // What the screen echoes of the last read: a line is echoed whole where the game starts
        // reading it, as a terminal shows it where it was typed, however many reads the game
        // takes it in; the reads of the rest of it echo nothing more.
        takeEcho() {
            let text = lastRead;
            lastRead = "";
            if (echoedAhead >= text.length) {
                echoedAhead -= text.length;
                return "";
            }
            text = text.slice(echoedAhead);
            echoedAhead = 0;
            if (text.endsWith("\n")) return text;
            const rest = restOfLine();
            echoedAhead = rest.length;
            return ownCopy(text + rest);
        },
        // Whether the game waits for a line with every line handed over read: until the player
        // does something, nothing more happens.
        waiting() {
            return waitingRead !== null && !queued();
        },
        // Takes nothing more once the game has ended, and lets go of what it never read.
        close() {
            closed = true;
            pieces = [];
            first = 0;
            offset = 0;
            window = "";
            windowRead = 0;
            carry = null;
            lastRead = "";
        },
    };
}
