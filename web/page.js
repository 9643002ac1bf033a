// The page's side of the game: the terminal, the line input a real terminal gives a program, and
// the game's start and end. The game reads whole lines from here and writes its screens here,
// through the calls that web/console_library.js defines; this file provides what it names.
"use strict";

(() => {
    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const element = document.getElementById("terminal");
    const terminal = new Terminal({
        cols: 100, // the longest text is 92 columns: no text ever wraps
        rows: 30,
        convertEol: true, // a line break goes to the start of the next line, as a terminal's does
        cursorBlink: true,
        fontSize: 16,
        fontFamily: '"Noto Sans Mono CJK JP", "Source Han Code JP", "BIZ UDGothic", "MS Gothic", ' +
            '"Osaka-Mono", "Noto Sans CJK JP", monospace',
    });
    terminal.open(element);
    terminal.focus();
    // The browser test reads the screen through the terminal's own buffer; it asks for the
    // terminal by defining window.rozundaTest before this script runs. Players never have it.
    if (typeof window.rozundaTest === "object" && window.rozundaTest !== null) {
        window.rozundaTest.terminal = terminal;
    }

    const encoder = new TextEncoder();
    let echo = ""; // what the line input has to show, written with the game's next screen
    let line = []; // the characters typed on the current line, not yet handed to the game
    let typed = new Uint8Array(0); // lines ended with Enter that the game has not read yet
    let inputEnded = false; // Ctrl+D on an empty line: the game reads what is left, then the end
    let waitingRead = null; // the game's read while it waits: {capacity, resolve}
    let over = false; // the game has ended: the terminal takes no more input

    // How many columns a character takes: two for the wide characters of East Asian scripts.
    function columnsOf(character) {
        const code = character.codePointAt(0);
        const wide = (code >= 0x1100 && code <= 0x115f) || (code >= 0x2e80 && code <= 0x303e) ||
            (code >= 0x3041 && code <= 0x33ff) || (code >= 0x3400 && code <= 0x4dbf) ||
            (code >= 0x4e00 && code <= 0x9fff) || (code >= 0xa000 && code <= 0xa4cf) ||
            (code >= 0xac00 && code <= 0xd7a3) || (code >= 0xf900 && code <= 0xfaff) ||
            (code >= 0xfe30 && code <= 0xfe4f) || (code >= 0xff00 && code <= 0xff60) ||
            (code >= 0xffe0 && code <= 0xffe6) || (code >= 0x1f300 && code <= 0x1f64f) ||
            (code >= 0x20000 && code <= 0x3fffd);
        return wide ? 2 : 1;
    }

    // The terminal shows one write at its next frame, and a second write in the same moment only
    // at the frame after. So the echo of a key waits for the screen the key brings, if the game
    // writes one straight away, and both go to the terminal as one write.
    function show(text) {
        if (echo === "") setTimeout(() => writeToTerminal(new Uint8Array(0)), 0);
        echo += text;
    }

    function writeToTerminal(bytes) {
        if (echo === "") {
            if (bytes.length > 0) terminal.write(bytes);
            return;
        }
        const echoed = encoder.encode(echo);
        echo = "";
        const joined = new Uint8Array(echoed.length + bytes.length);
        joined.set(echoed);
        joined.set(bytes, echoed.length);
        terminal.write(joined);
    }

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

    // Ends the game's run on the page: no more input, and the exit status recorded on the
    // terminal's element as its data-exit-status attribute.
    function finish(status) {
        over = true;
        terminal.options.disableStdin = true;
        element.dataset.exitStatus = String(status);
    }

    // One key, or one character of pasted or composed text, as a terminal's line input takes it.
    function take(character) {
        if (character === "\r" || character === "\n") {
            show("\r\n");
            handOver(line.join("") + "\n");
            line = [];
        } else if (character === "\x7f" || character === "\b") {
            const erased = line.pop();
            if (erased !== undefined) {
                const columns = columnsOf(erased);
                show("\b".repeat(columns) + " ".repeat(columns) + "\b".repeat(columns));
            }
        } else if (character === "\x03") {
            show("^C");
            finish(interruptedStatus);
        } else if (character === "\x04") {
            // As on a terminal: on an empty line the end of input, else the line so far as it is.
            if (line.length === 0) inputEnded = true;
            handOver(line.join(""));
            line = [];
        } else if (character >= " ") {
            line.push(character);
            show(character);
        }
    }

    terminal.onData((data) => {
        // Escape sequences (arrows, function keys) edit nothing on a line like this one.
        if (over || data.startsWith("\x1b")) return;
        for (const character of data) {
            if (over) return;
            take(character);
        }
    });

    // What the game calls: its reads wait for typed lines, its screens go to the terminal whole.
    window.Module = {
        rozundaPage: {
            nextInput(capacity) {
                return new Promise((resolve) => {
                    waitingRead = {capacity, resolve};
                    answerRead();
                });
            },
            write(bytes) {
                if (!over) writeToTerminal(bytes);
            },
        },
        onRuntimeInitialized() {
            Module.ccall("main", "number", [], [], {async: true}).then((status) => {
                if (!over) finish(status);
            });
        },
    };
})();
