// The page's side of the game: the terminal, its line input, its keys for touch screens, the
// screen's text for screen readers, and the game's start and end. The game reads whole lines from
// here and writes its screens here, through the calls that web/console_library.js defines; this
// file provides what it names.
"use strict";

(() => {
    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const terminalClear = "\x1b[H\x1b[2J"; // what the game writes to clear its screen
    const element = document.getElementById("terminal");
    const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");

    window.Terminal.strings.promptLabel = "ゲームへの入力 (the game's input)";
    const terminal = new window.Terminal({
        cols: 100, // the longest text is 92 columns: on a wide window no text ever wraps
        rows: 30,
        convertEol: true, // a line break goes to the start of the next line, as a terminal's does
        cursorBlink: !reducedMotion.matches,
        fontSize: 16,
        fontFamily: '"Noto Sans Mono CJK JP", "Source Han Code JP", "BIZ UDGothic", "MS Gothic", ' +
            '"Osaka-Mono", "Noto Sans CJK JP", monospace',
        allowProposedApi: true, // for the Unicode version provider
    });
    // One width rule for the terminal and the line input, set before anything is written.
    terminal.unicode.register(window.rozunda.textWidth.provider);
    terminal.unicode.activeVersion = window.rozunda.textWidth.provider.version;
    terminal.open(element);
    window.rozunda.fitTerminal(terminal, element);
    // A Backspace at the start of a wrapped row goes back to the end of the row above.
    terminal.write("\x1b[?45h");
    terminal.focus();
    // The browser test reads the screen through the terminal's own buffer; it asks for the
    // terminal by defining window.rozundaTest before this script runs. Players never have it.
    const tested = typeof window.rozundaTest === "object" && window.rozundaTest !== null;
    if (tested) window.rozundaTest.terminal = terminal;

    let over = false; // the game has ended: the terminal takes no more input
    reducedMotion.addEventListener("change", () => {
        if (!over) terminal.options.cursorBlink = !reducedMotion.matches;
    });

    // The terminal shows one write at its next frame, and a second write in the same moment only
    // at the frame after. So the echo of a key waits for the screen the key brings, if the game
    // writes one straight away, and both go to the terminal as one write.
    const encoder = new TextEncoder();
    let echo = "";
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

    const screenText = window.rozunda.createScreenText(document.getElementById("screen-text"),
        terminalClear);
    const lineInput = window.rozunda.createLineInput(show, () => finish(interruptedStatus));

    // For the browser test: resolves true once nothing more will happen until the next key (the
    // game waits for a line with every typed line read, or has ended) and the terminal has drawn
    // all it was given, echo included; else false.
    if (tested) {
        window.rozundaTest.settled = async () => {
            await new Promise((resolve) => setTimeout(resolve, 0)); // after the echo's own wait
            await new Promise((resolve) => terminal.write("", resolve));
            return over || lineInput.waiting();
        };
    }

    // Ends the game's run on the page: no more input, the cursor still, the exit status recorded
    // on the terminal's element as its data-exit-status attribute, and the line under the
    // terminal that says the game is over, with its button to play again.
    function finish(status) {
        over = true;
        lineInput.close();
        terminal.options.disableStdin = true;
        terminal.options.cursorBlink = false;
        element.dataset.exitStatus = String(status);
        const ending = document.querySelector(".game-over-text");
        const japanese = document.createElement("span");
        japanese.lang = "ja";
        japanese.textContent = "ゲームは終わりました。";
        const english = document.createElement("span");
        english.lang = "en";
        english.textContent = "The game is over.";
        ending.replaceChildren(japanese, " ", english);
        document.querySelector(".play-again").hidden = false;
    }

    terminal.onData((data) => {
        // Escape sequences (arrows, function keys) edit nothing on a line like this one.
        if (over || data.startsWith("\x1b")) return;
        for (const character of data) lineInput.take(character);
    });
    // Tab moves the focus on, as everywhere on the page: the game takes no tab.
    terminal.attachCustomKeyEventHandler((event) => event.key !== "Tab");
    // An on-screen keyboard's Enter can come as an input event that inserts a line break, with no
    // key event the terminal would turn into a line's end.
    terminal.textarea.addEventListener("input", (event) => {
        if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
            if (!over) lineInput.take("\r");
        }
    });
    element.addEventListener("click", () => terminal.focus());

    // The keys under the terminal on a touch screen: each types what a player would. They keep the
    // focus where it is, so an on-screen keyboard that is open stays open.
    for (const key of document.querySelectorAll(".touch-key")) {
        key.addEventListener("pointerdown", (event) => event.preventDefault());
        key.addEventListener("click", () => {
            if (over) return;
            lineInput.take(key.dataset.key === "Enter" ? "\r" : key.dataset.key);
        });
    }
    document.querySelector(".play-again").addEventListener("click", () => location.reload());

    // Played from a web host, the page keeps its files for playing offline; from disk it needs no
    // keeping.
    if ((location.protocol === "https:" || location.protocol === "http:") &&
        "serviceWorker" in navigator) {
        navigator.serviceWorker.register("service-worker.js");
    }

    // What the game calls: its reads wait for typed lines, its screens go to the terminal whole.
    window.Module = {
        rozundaPage: {
            nextInput: (capacity) => lineInput.nextInput(capacity),
            write(bytes) {
                if (over) return;
                screenText.add(bytes);
                writeToTerminal(bytes);
            },
        },
        onRuntimeInitialized() {
            window.Module.ccall("main", "number", [], [], {async: true}).then((status) => {
                if (!over) finish(status);
            });
        },
    };
})();
