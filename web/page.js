// The page's side of the game: the screen as text in the document, the text field the player
// types in, the keys for touch screens, and the game's start and end. The game reads whole lines
// from here and writes its screens here, through the calls that web/console_library.js defines;
// this file provides what it names. The build has put the game's first screen on the screen
// already, and web/early_keys.js has kept the Enters pressed before this runs.
"use strict";

(() => {
    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const screen = document.getElementById("screen");
    const screenText = document.getElementById("screen-text");
    const form = document.getElementById("game-form");
    const field = document.getElementById("game-input");
    const cursor = document.getElementById("cursor");
    const touchKeys = document.querySelector(".touch-keys");

    // The game's first screen, on the screen since the page's first bytes: the game's own output
    // takes it over, so it is shown, and said by a screen reader, once.
    const stream = window.rozunda.createScreenStream(screenText.textContent);
    const lineInput = window.rozunda.createLineInput();
    const enters = window.rozunda.createEnterCounter();
    let over = false; // the game has ended: the field takes no more input

    // Keeps the field where the player types in view as the screen's text grows.
    function keepFieldInView() {
        field.scrollIntoView({block: "nearest", inline: "nearest"});
    }

    // Shows what the game wrote: a clear empties the screen, text is added to it.
    function showOutput(bytes) {
        for (const part of stream.add(bytes)) {
            if (part.clear) {
                screenText.replaceChildren();
            } else {
                screenText.append(document.createTextNode(part.text));
            }
        }
        keepFieldInView();
    }

    // What the player typed as it stays on the screen, as a terminal echoes it. The field has
    // already said it to a screen reader, so the live region does not say it again.
    function echo(text) {
        const echoed = document.createElement("span");
        echoed.setAttribute("aria-hidden", "true");
        echoed.textContent = text;
        screenText.append(echoed);
    }

    // The field as wide as what it holds, so it sits inline after the last text like a
    // terminal's line, with room for the caret. What it holds is measured in a copy laid out as
    // the screen lays out text, so a player's own spacing or font is measured too.
    const measure = document.createElement("span");
    measure.className = "field-measure";
    measure.setAttribute("aria-hidden", "true");
    screen.append(measure);
    function fitField() {
        measure.textContent = field.value;
        field.style.width = `${Math.ceil(measure.getBoundingClientRect().width) + 2}px`;
        // The block cursor stands for the caret at the line's end; elsewhere the field's own
        // caret shows where an edit goes.
        const atEnd = field.selectionStart === field.value.length &&
            field.selectionEnd === field.value.length;
        screen.classList.toggle("caret-inside", !atEnd);
    }

    function takeFieldLine() {
        const line = field.value;
        field.value = "";
        fitField();
        return line;
    }

    // The lines the player hands over are echoed as the game reads them, each read in one piece:
    // however long a paste, the screen holds no more of it than the game has taken, and a clear
    // takes that away again.
    const echoDecoder = new TextDecoder();
    function echoRead(bytes) {
        const text = echoDecoder.decode(bytes, {stream: true});
        if (text !== "" && !over) echo(text);
    }

    // Enter: the field's line is handed over.
    function enterLine() {
        if (over) return;
        lineInput.enter(takeFieldLine());
        keepFieldInView();
    }

    function typeText(text) {
        const start = field.selectionStart ?? field.value.length;
        const end = field.selectionEnd ?? start;
        field.setRangeText(text, start, end, "end");
        fitField();
    }

    // Ends the game's run on the page: no more input, the cursor and the touch keys gone, the exit
    // status recorded on the screen's element as its data-exit-status attribute, and the line
    // under the screen that says the game is over, with its button to play again, in view.
    function finish(status) {
        over = true;
        lineInput.close();
        field.readOnly = true;
        screen.classList.add("over");
        screen.dataset.exitStatus = String(status);
        touchKeys.hidden = true;
        const ending = document.querySelector(".game-over-text");
        const japanese = document.createElement("span");
        japanese.lang = "ja";
        japanese.textContent = "ゲームは終わりました。";
        const english = document.createElement("span");
        english.lang = "en";
        english.textContent = "The game is over.";
        ending.replaceChildren(japanese, " ", english);
        const again = document.querySelector(".play-again");
        again.hidden = false;
        again.scrollIntoView({block: "nearest"});
    }

    // Whether the player has text selected, in the field or on the page: Ctrl+C then copies it.
    function textSelected() {
        if (field.selectionStart !== field.selectionEnd) return true;
        return String(window.getSelection() ?? "") !== "";
    }

    // Ctrl+C with nothing selected ends the game; Ctrl+D on an empty line ends the input, else
    // hands over the line so far as it is, as on a terminal.
    function controlKey(event) {
        if (over || !event.ctrlKey || event.altKey || event.metaKey) return;
        const key = event.key.toLowerCase();
        if (key === "c" && !textSelected()) {
            event.preventDefault();
            echo("^C");
            finish(interruptedStatus);
        } else if (key === "d") {
            event.preventDefault();
            lineInput.endOfInput(takeFieldLine());
        }
    }

    field.addEventListener("keydown", (event) => {
        enters.keyDown();
        controlKey(event);
    });
    field.addEventListener("keyup", () => enters.keyUp());
    field.addEventListener("blur", () => enters.keyUp());
    // Enter submits the field's form, on a keyboard and on an on-screen keyboard alike.
    form.addEventListener("submit", (event) => {
        event.preventDefault();
        if (enters.enter()) enterLine();
    });
    // Some on-screen keyboards send their Enter as an input that would insert a line break.
    const isLineBreak = (event) =>
        event.inputType === "insertLineBreak" || event.inputType === "insertParagraph";
    field.addEventListener("beforeinput", (event) => {
        if (!isLineBreak(event)) return;
        event.preventDefault();
        if (enters.enter()) enterLine();
    });
    field.addEventListener("input", (event) => {
        if (isLineBreak(event) && enters.enter()) enterLine();
        fitField();
    });
    // A pasted block of several lines counts as that many lines.
    field.addEventListener("paste", (event) => {
        const pasted = event.clipboardData?.getData("text/plain") ?? "";
        if (over || !/[\r\n]/.test(pasted)) return;
        event.preventDefault();
        const result = window.rozunda.pasteLines(field.value, field.selectionStart,
            field.selectionEnd, pasted);
        lineInput.enterLines(result.lines);
        field.value = result.value;
        field.setSelectionRange(result.caret, result.caret);
        fitField();
        keepFieldInView();
    });
    for (const type of ["select", "selectionchange", "keyup", "click"]) {
        field.addEventListener(type, fitField);
    }
    // A click or tap on the screen gives the field the keys, unless it selects text to copy.
    screen.addEventListener("click", () => {
        if (!over && !textSelected()) field.focus();
    });

    // Keys pressed while the focus is on the page itself, on no control (as after selecting a
    // line on the screen to copy it), go to the game, as a terminal's keys do, and give the field
    // the focus again. Inside a game portal's frame the page takes no key before the player's
    // first click or tap in it.
    let keysTaken = window.self === window.top;
    document.addEventListener("pointerdown", () => { keysTaken = true; }, {capture: true});
    document.addEventListener("keydown", (event) => {
        const focused = document.activeElement;
        if (over || !keysTaken || event.defaultPrevented || event.isComposing ||
            (focused !== null && focused !== document.body)) {
            return;
        }
        if (event.ctrlKey || event.altKey || event.metaKey) {
            controlKey(event);
        } else if (event.key === "Enter") {
            event.preventDefault();
            field.focus();
            enterLine();
        } else if ([...event.key].length === 1) {
            event.preventDefault();
            field.focus();
            field.setSelectionRange(field.value.length, field.value.length);
            typeText(event.key);
        }
    });

    // The keys under the screen on a touch screen: each types what a player would. They keep the
    // focus where it is, so an on-screen keyboard that is open stays open.
    for (const key of document.querySelectorAll(".touch-key")) {
        key.addEventListener("pointerdown", (event) => event.preventDefault());
        key.addEventListener("click", () => {
            if (over) return;
            if (key.dataset.key === "Enter") {
                enterLine();
            } else {
                typeText(key.dataset.key);
            }
        });
    }
    document.querySelector(".play-again").addEventListener("click", () => location.reload());

    fitField();
    // web/early_keys.js has given the field the focus, unless the page is inside a game portal's
    // frame, where the first click or tap on the screen gives the game the keys.
    cursor.hidden = false;
    // The Enters pressed while the page loaded, each with its line, in order.
    lineInput.enterLines(window.rozunda.takeEarlyLines());

    // The browser test asks for a hook by defining window.rozundaTest before this script runs;
    // players never have it. settled() resolves true once nothing more will happen until the
    // player acts: the game waits for a line with every line handed over read, or has ended.
    if (typeof window.rozundaTest === "object" && window.rozundaTest !== null) {
        window.rozundaTest.settled = async () => {
            await new Promise((resolve) => setTimeout(resolve, 0));
            return over || lineInput.waiting();
        };
    }

    // Played from a web host, the page links its web app manifest and keeps its files for playing
    // offline; from disk it needs no keeping, and the browser could not read the manifest. A
    // sandboxed frame with no origin of its own may refuse even the question (reading
    // navigator.serviceWorker throws) or the registration: the game plays on without it.
    function keepForOffline() {
        if (location.protocol !== "https:" && location.protocol !== "http:") return;
        const manifest = document.createElement("link");
        manifest.rel = "manifest";
        manifest.href = "manifest.webmanifest";
        document.head.append(manifest);
        let workers = null;
        try {
            workers = navigator.serviceWorker ?? null;
        } catch {
            return;
        }
        workers?.register("service-worker.js").catch(() => {});
    }
    keepForOffline();

    // What the game calls: its reads wait for handed-over lines, its screens go to the document.
    window.Module = {
        rozundaPage: {
            nextInput: (capacity) => lineInput.nextInput(capacity).then((bytes) => {
                echoRead(bytes);
                return bytes;
            }),
            write(bytes) {
                if (!over) showOutput(bytes);
            },
        },
        onRuntimeInitialized() {
            window.Module.ccall("main", "number", [], [], {async: true}).then((status) => {
                if (!over) finish(status);
            });
        },
    };
})();
