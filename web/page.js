// The page's side of the game: the screen as text in the document, the text field the player
// types in, the keys for touch screens, and the game's start and end. The game reads whole lines
// from here and writes its screens here, through the calls that web/console_library.js defines;
// this file provides what it names. The build has put the game's first screen on the screen
// already, and web/while_loading.js has kept the Enters pressed before this runs.
"use strict";

(() => {
    // Played from a web host, the page links its web app manifest and keeps its files for playing
    // offline; from disk it needs no keeping, and the browser could not read the manifest. A
    // sandboxed frame with no origin of its own may refuse even the question (reading
    // navigator.serviceWorker throws) or the registration: the game plays on without it. This
    // comes first, before anything that needs the page's elements: a page that came cut short
    // lacks them, and its worker, which fetches the whole page past the HTTP cache, is what
    // serves the whole page at the next load.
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

    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const screen = document.getElementById("screen");
    const screenText = document.getElementById("screen-text");
    const form = document.getElementById("game-form");
    const field = document.getElementById("game-input");
    const cursor = document.getElementById("cursor");
    const touchKeys = document.querySelector(".touch-keys");
    const page = globalThis.rozunda;
    // A page cut short, with no room to play in: the next load, from the worker, is whole.
    if (!screenText || !field || !touchKeys || typeof page.takeEarlyLines !== "function") return;

    // The style of what this brings, which the first frame did not need (web/page_late.css, put
    // here by the build).
    const lateStyle = document.createElement("style");
    lateStyle.textContent = "@ROZUNDA_LATE_STYLE@";
    document.head.append(lateStyle);

    // The game's first screen, on the screen since the page's first bytes: the game's own output
    // takes it over, so it is shown, and said by a screen reader, once.
    const stream = page.createScreenStream(screenText.textContent);
    const lineInput = page.createLineInput();
    const enters = page.createEnterCounter();
    let over = false; // the game has ended: the field takes no more input

    // The screen is drawn once a frame, with what the game has written since the last: however
    // many screens it writes meanwhile, the document gets one change and one layout. While the
    // game works through lines handed over ahead of it (a paste, keys typed ahead), its screens
    // pass faster than anyone reads them, so the live region keeps quiet; once the game waits
    // for the player, or has ended, the screen it stopped at is said, once.
    let frameAsked = false;
    let quiet = false; // the live region is off, and the screen has changed since
    function askForFrame() {
        if (frameAsked) return;
        frameAsked = true;
        requestAnimationFrame(drawFrame);
    }

    // A part of the screen's text. What the player typed stays on the screen, as a terminal
    // echoes it; the field has already said it to a screen reader, so the live region does not
    // say it again.
    function screenNode(part) {
        if (!part.echo) return document.createTextNode(part.text);
        const echoed = document.createElement("span");
        echoed.setAttribute("aria-hidden", "true");
        echoed.textContent = part.text;
        return echoed;
    }

    // Draws what the game has written since the last frame: at the next frame when the game
    // writes, at once when it waits for the player or has ended.
    function drawFrame() {
        frameAsked = false;
        const frame = stream.take();
        const settled = over || lineInput.waiting();
        if (frame !== null && !settled && !quiet) {
            quiet = true;
            screenText.setAttribute("aria-live", "off");
        }
        if (frame !== null) {
            const nodes = frame.parts.map(screenNode);
            if (frame.clear) {
                screenText.replaceChildren(...nodes);
            } else {
                screenText.append(...nodes);
            }
        }
        if (settled && quiet) {
            quiet = false;
            screenText.setAttribute("aria-live", "polite");
            // Put back anew, the screen the game stopped at is a change the region says.
            screenText.replaceChildren(...screenText.childNodes);
        }
        // Keeps the field where the player types in view as the screen's text grows; once the
        // game has ended, what is in view is its end and Play again (finish), which a frame drawn
        // after it must not scroll away, at any zoom.
        if (!over) field.scrollIntoView({block: "nearest", inline: "nearest"});
    }

    // The field as wide as what it holds, so it sits inline after the last text like a
    // terminal's line, with room for the caret, and no wider than the screen (its style's
    // max-width). What it holds is measured in a copy laid out as the screen lays out text, so a
    // player's own spacing or font is measured too; only as much of it as the screen's width
    // needs, so a key in a long line costs the page a short measure, not the whole line's.
    const measure = document.createElement("span");
    measure.className = "field-measure";
    measure.setAttribute("aria-hidden", "true");
    screen.append(measure);
    // A start of the line already measured wider than the screen, and the screen's width then:
    // while the line starts with it, the field is as wide as it can be, with nothing to measure.
    let overflowing = {start: null, room: 0};
    function fitField() {
        const value = field.value;
        const room = screen.clientWidth;
        placeCaret();
        if (overflowing.start !== null && room === overflowing.room &&
            value.startsWith(overflowing.start)) {
            return;
        }
        let width = 0;
        let length = Math.min(value.length, 256);
        for (;;) {
            measure.textContent = value.slice(0, length);
            width = measure.getBoundingClientRect().width;
            if (length === value.length || width > room) break;
            length = Math.min(value.length, length * 4);
        }
        overflowing = {start: width > room ? value.slice(0, length) : null, room};
        field.style.width = `${Math.ceil(width) + 2}px`;
    }

    // The block cursor stands for the caret at the line's end; elsewhere the field's own caret
    // shows where an edit goes.
    function placeCaret() {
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

    // The lines the player hands over are echoed as the game reads them, each line whole where
    // the game starts reading it: however long a paste, the screen holds no more of it than the
    // lines the game has taken, and a clear takes that away again.
    function echoRead() {
        const text = lineInput.takeEcho();
        if (text !== "" && !over) stream.echo(text);
    }

    // Enter: the field's line is handed over.
    function enterLine() {
        if (over) return;
        lineInput.enter(takeFieldLine());
        askForFrame();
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
        drawFrame();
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
            stream.echo("^C");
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
        const result = page.pasteLines(field.value, field.selectionStart,
            field.selectionEnd, pasted);
        lineInput.enterText(result.text);
        field.value = result.value;
        field.setSelectionRange(result.caret, result.caret);
        fitField();
        askForFrame();
    });
    for (const type of ["select", "selectionchange", "keyup", "click"]) {
        field.addEventListener(type, placeCaret);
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
    // web/while_loading.js gives the field the focus, unless the page is inside a game portal's
    // frame, where the first click or tap on the screen gives the game the keys.
    cursor.hidden = false;
    // The Enters pressed while the page loaded, each with its line, in order.
    lineInput.enterLines(page.takeEarlyLines());

    // The browser test asks for a hook by defining window.rozundaTest before this script runs;
    // players never have it. settled() resolves true once nothing more will happen until the
    // player acts: the game waits for a line with every line handed over read, or has ended.
    if (typeof window.rozundaTest === "object" && window.rozundaTest !== null) {
        window.rozundaTest.settled = async () => {
            await new Promise((resolve) => setTimeout(resolve, 0));
            if (frameAsked) await new Promise((resolve) => requestAnimationFrame(resolve));
            return over || (lineInput.waiting() && !frameAsked);
        };
    }

    // The game's reads resolve at once while lines are queued, so it would play a long paste in
    // one task and hold the page meanwhile. After a slice of this many milliseconds, well within
    // a frame, its next read resolves in a task of its own: the page's keys, Play again and its
    // frames come in between, whatever is still queued.
    const sliceMilliseconds = 8;
    let sliceStart = performance.now();
    const nextTask = (() => {
        const channel = new MessageChannel();
        const resumes = [];
        channel.port1.onmessage = () => resumes.shift()();
        return () => new Promise((resume) => {
            resumes.push(resume);
            channel.port2.postMessage(null);
        });
    })();

    async function nextInput(capacity) {
        const read = lineInput.nextInput(capacity);
        // The game waits for the player: the screen it waits on is drawn now, as it would be
        // after one screen, and the game's next slice starts when the player hands it a line.
        const waited = lineInput.waiting();
        if (waited) drawFrame();
        const bytes = await read;
        if (waited) {
            sliceStart = performance.now();
        } else if (performance.now() - sliceStart > sliceMilliseconds) {
            await nextTask();
            sliceStart = performance.now();
            // Ended meanwhile (Ctrl+C): the game reads nothing more.
            if (over) return new Promise(() => {});
        }
        echoRead();
        return bytes;
    }

    // The game could not start, or stopped on a fault of its own: the page says so, as when its
    // script never came.
    function cannotStart() {
        if (over) return;
        over = true;
        lineInput.close();
        page.cannotStart();
    }

    // What the game calls: its reads wait for handed-over lines, its screens go to the screen.
    window.Module = {
        rozundaPage: {
            nextInput,
            write(bytes) {
                if (over) return;
                stream.add(bytes);
                askForFrame();
            },
        },
        onRuntimeInitialized() {
            page.started = true;
            window.Module.ccall("main", "number", [], [], {async: true}).then((status) => {
                if (!over) finish(status);
            }, cannotStart);
        },
        onAbort: cannotStart,
    };
})();
