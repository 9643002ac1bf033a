// The game's run on the page: the worker that keeps the page for playing offline, the game
// started, fed the player's lines a slice at a time, and ended, with Play again; it makes the
// page's other parts and hands each what it needs. The build has put the game's first screen on
// the screen already, and web/while_loading.js has kept the Enters pressed before this runs.
// Takes, from the scripts before it on globalThis.rozunda: createScreenStream
// (web/screen_stream.js), createLineInput and createEnterCounter (web/line_input.js),
// createScreenDrawing (web/screen_drawing.js), takePlayerInput (web/player_input.js), and
// takeEarlyLines and cannotStart (web/while_loading.js); it sets `started` there once the game
// starts. Gives: what the game calls, on window.Module (web/console_library.js).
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
        // The worker asks the host about the page once it has loaded (web/service-worker.js).
        addEventListener("load", () => workers?.controller?.postMessage("loaded"));
    }
    keepForOffline();

    // The line under the screen that says the game cannot start, put where it would stand if the
    // page lacks it or has it cut (web/index.html's own, put here by the build), and shown: by
    // web/while_loading.js where that ran, else by the style, or as a plain paragraph where the
    // style came cut short too.
    function sayCutShort() {
        const cut = document.querySelector(".cannot-start");
        // Its last part there, the line came whole.
        if (cut?.querySelector(".reloading") == null) {
            const line = document.createElement("template");
            line.innerHTML = "@ROZUNDA_CANNOT_START_LINE@";
            const screen = document.getElementById("screen");
            if (cut !== null) {
                cut.replaceWith(line.content);
            } else {
                (screen?.parentNode ?? document.body).insertBefore(line.content,
                    screen?.nextSibling ?? null);
            }
        }
        globalThis.rozunda?.cannotStart?.();
    }

    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const screen = document.getElementById("screen");
    const screenText = document.getElementById("screen-text");
    const form = document.getElementById("game-form");
    const field = document.getElementById("game-input");
    const cursor = document.getElementById("cursor");
    const touchKeys = document.querySelector(".touch-keys");
    const rozunda = globalThis.rozunda;
    // A page cut short, with no room to play in, says so: the next load, from the worker, is
    // whole.
    if (!screenText || !field || !touchKeys || typeof rozunda.takeEarlyLines !== "function") {
        sayCutShort();
        return;
    }

    // The style of what this brings, which the first frame did not need (web/page_late.css, put
    // here by the build).
    const lateStyle = document.createElement("style");
    lateStyle.textContent = "@ROZUNDA_LATE_STYLE@";
    document.head.append(lateStyle);

    // The game's first screen, on the screen since the page's first bytes: the game's own output
    // takes it over, so it is shown, and said by a screen reader, once.
    const stream = rozunda.createScreenStream(screenText.textContent);
    const lineInput = rozunda.createLineInput();
    const enters = rozunda.createEnterCounter();
    let over = false; // the game has ended: the field takes no more input

    const drawing = rozunda.createScreenDrawing({screenText, field, stream, lineInput,
        isOver: () => over});

    // The lines the player hands over are echoed as the game reads them, each line whole where
    // the game starts reading it: however long a paste, the screen holds no more of it than the
    // lines the game has taken, and a clear takes that away again.
    function echoRead() {
        const text = lineInput.takeEcho();
        if (text !== "" && !over) stream.echo(text);
    }

    // Ends the game's run on the page: no more input, the cursor and the touch keys gone, the exit
    // status recorded on the screen's element as its data-exit-status attribute, and the line
    // under the screen that says the game is over, with its button to play again, in view.
    function finish(status) {
        over = true;
        drawing.drawFrame();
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

    document.querySelector(".play-again").addEventListener("click", () => location.reload());

    // While the page says the game cannot start, what the player types goes nowhere.
    rozunda.takePlayerInput({screen, form, field, cursor, touchKeys, lineInput, enters, drawing,
        isOver: () => over || rozunda.failed === true,
        interrupt() {
            stream.echo("^C");
            finish(interruptedStatus);
        }});
    // The Enters pressed while the page loaded, each with its line, in order.
    lineInput.enterLines(rozunda.takeEarlyLines());

    // The browser test asks for a hook by defining window.rozundaTest before this script runs;
    // players never have it. settled() resolves true once nothing more will happen until the
    // player acts: the game waits for a line with every line handed over read, or has ended.
    if (typeof window.rozundaTest === "object" && window.rozundaTest !== null) {
        window.rozundaTest.settled = async () => {
            await new Promise((resolve) => setTimeout(resolve, 0));
            if (drawing.frameAsked()) {
                await new Promise((resolve) => requestAnimationFrame(resolve));
            }
            return over || (lineInput.waiting() && !drawing.frameAsked());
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
        if (waited) drawing.drawFrame();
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
        rozunda.cannotStart();
    }

    // The game started after all, once web/while_loading.js had said it could not (a script
    // slower than its wait for it): the page plays as if it had never said so.
    function startedLate() {
        if (!rozunda.failed) return;
        rozunda.failed = false;
        field.readOnly = false;
        screen.classList.remove("over");
        document.documentElement.classList.remove("start-failed");
        touchKeys.hidden = false;
    }

    // What the game calls: its reads wait for handed-over lines, its screens go to the screen.
    window.Module = {
        rozundaPage: {
            nextInput,
            write(bytes) {
                if (over) return;
                stream.add(bytes);
                drawing.askForFrame();
            },
        },
        onRuntimeInitialized() {
            rozunda.started = true;
            startedLate();
            window.Module.ccall("main", "number", [], [], {async: true}).then((status) => {
                if (!over) finish(status);
            }, cannotStart);
        },
        onAbort: cannotStart,
    };
})();
