// The line input a real terminal gives a program, for the game on the page: characters typed are
// echoed and kept on the current line until Enter hands the line to the game; Backspace erases the
// last character as drawn; Ctrl+C ends the game; Ctrl+D on an empty line ends its input.
"use strict";

window.rozunda = window.rozunda || {};

// A line input that shows its echo with `echo(text)` and calls `interrupt()` on Ctrl+C. The game
// reads from it with nextInput; keys, taps, pastes and composed text come in through take.
window.rozunda.createLineInput = (echo, interrupt) => {
    const {properties, widthOf, joinsPreceding} = window.rozunda.textWidth;
    const encoder = new TextEncoder();
    let line = []; // the current line, as the terminal draws it: clusters of {text, properties}
    let typed = new Uint8Array(0); // lines ended with Enter that the game has not read yet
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
        const bytes = encoder.encode(text);
        const joined = new Uint8Array(typed.length + bytes.length);
        joined.set(typed);
        joined.set(bytes, typed.length);
        typed = joined;
        answerRead();
    }

    function takeLine() {
        const text = line.map((cluster) => cluster.text).join("");
        line = [];
        return text;
    }

    // A printable character joins the cluster before it or starts one of its own, by the same
    // rule the terminal draws it by.
    function append(character) {
        const last = line.at(-1);
        const own = properties(character.codePointAt(0), last ? last.properties : 0);
        if (last && joinsPreceding(own)) {
            last.text += character;
            last.properties = own;
        } else {
            line.push({text: character, properties: own});
        }
        echo(character);
    }

    function erase() {
        const erased = line.pop();
        if (erased === undefined) return;
        const columns = widthOf(erased.properties);
        echo("\b".repeat(columns) + " ".repeat(columns) + "\b".repeat(columns));
    }

    // One key, or one character of pasted or composed text.
    function take(character) {
        if (closed) return;
        if (character === "\r" || character === "\n") {
            echo("\r\n");
            handOver(takeLine() + "\n");
        } else if (character === "\x7f" || character === "\b") {
            erase();
        } else if (character === "\x03") {
            echo("^C");
            interrupt();
        } else if (character === "\x04") {
            // As on a terminal: on an empty line the end of input, else the line so far as it is.
            if (line.length === 0) inputEnded = true;
            handOver(takeLine());
        } else if (character >= " ") {
            append(character);
        }
    }

    return {
        take,
        // The game's read: a promise of up to `capacity` bytes of typed lines, empty at the end.
        nextInput(capacity) {
            return new Promise((resolve) => {
                waitingRead = {capacity, resolve};
                answerRead();
            });
        },
        // Whether the game waits for a line with every line typed so far read: until a key comes,
        // nothing more happens.
        waiting() {
            return waitingRead !== null && typed.length === 0 && !inputEnded;
        },
        // Takes nothing more once the game has ended.
        close() {
            closed = true;
        },
    };
};
