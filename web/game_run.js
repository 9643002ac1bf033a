// The game's run on the page: the game started, fed the player's lines and ended, with Play
// again; this wires the page's parts, each made here and handed what it needs. The build has put
// the game's first screen on the screen already, and web/while_loading.js, inline before this
// script, has kept the Enters pressed before it runs: it gives takeEarlyLines and cannotStart on
// globalThis.rozunda, where this sets `started` once the game starts. Gives what the game calls,
// on window.Module (web/console_library.js).
import {sayCutShort} from "./cut_page.js";
import {createGameSlices} from "./game_slices.js";
import {createLineQueue} from "./line_queue.js";
import {keepForOffline} from "./offline_copy.js";
import {takePlayerInput} from "./player_input.js";
import {createScreenDrawing} from "./screen_drawing.js";
import {createScreenStream} from "./screen_stream.js";
import {createEnterCounter} from "./typed_text.js";

// First, before anything that needs the page's elements: a page that came cut short lacks them,
// and its worker, registered once the page has loaded, fetches the whole page past the HTTP cache
// and serves it whole at the next load.
keepForOffline();

(() => {
    const interruptedStatus = 130; // what a shell reports for a program ended by Ctrl+C
    const screen = document.getElementById("screen");
    const screenText = document.getElementById("screen-text");
    const form = document.getElementById("game-form");
    const field = /** @type {HTMLInputElement} */ (document.getElementById("game-input"));
    const cursor = document.getElementById("cursor");
    const touchKeys = /** @type {HTMLElement} */ (document.querySelector(".touch-keys"));
    const rozunda = globalThis.rozunda ?? {};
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
    const stream = createScreenStream(screenText.textContent);
    const lineQueue = createLineQueue();
    const enters = createEnterCounter();
    let over = false; // the game has ended: the field takes no more input

    const drawing = createScreenDrawing({screenText, field, stream, lineQueue,
        isOver: () => over});

    // The lines the player hands over are echoed as the game reads them, each line whole where
    // the game starts reading it: however long a paste, the screen holds no more of it than the
    // lines the game has taken, and a clear takes that away again.
    function echoRead() {
        const text = lineQueue.takeEcho();
        if (text !== "" && !over) stream.echo(text);
    }

    // Ends the game's run on the page: no more input, the cursor and the touch keys gone, the exit
    // status recorded on the screen's element as its data-exit-status attribute, and the line
    // under the screen that says the game is over, with its button to play again, in view.
    function finish(status) {
        over = true;
        drawing.drawFrame();
        lineQueue.close();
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
        const again = /** @type {HTMLElement} */ (document.querySelector(".play-again"));
        again.hidden = false;
        again.scrollIntoView({block: "nearest"});
    }

    document.querySelector(".play-again").addEventListener("click", () => location.reload());

    // While the page says the game cannot start, what the player types goes nowhere.
    takePlayerInput({screen, form, field, cursor, touchKeys, lineQueue, enters, drawing,
        isOver: () => over || rozunda.failed === true,
        interrupt() {
            stream.echo("^C");
            finish(interruptedStatus);
        }});
    // The Enters pressed while the page loaded, each with its line, in order.
    lineQueue.enterLines(rozunda.takeEarlyLines());

    // The browser test asks for a hook by defining window.rozundaTest before this script runs;
    // players never have it. settled() resolves true once nothing more will happen until the
    // player acts: the game waits for a line with every line handed over read, or has ended.
    if (typeof window.rozundaTest === "object" && window.rozundaTest !== null) {
        window.rozundaTest.settled = async () => {
            await new Promise((resolve) => setTimeout(resolve, 0));
            if (drawing.frameAsked()) {
                await new Promise((resolve) => requestAnimationFrame(resolve));
            }
            return over || (lineQueue.waiting() && !drawing.frameAsked());
        };
    }

    const slices = createGameSlices();

    async function nextInput(capacity) {
        const read = lineQueue.nextInput(capacity);
        // The game waits for the player: the screen it waits on is drawn now, as it would be
        // after one screen, and the game's next slice starts when the player hands it a line.
        const waited = lineQueue.waiting();
        if (waited) drawing.drawFrame();
        const bytes = await read;
        await slices.endOfSlice(waited);
        // Ended meanwhile (Ctrl+C): the game reads nothing more.
        if (over) return new Promise(() => {});
        echoRead();
        return bytes;
    }

    // The game could not start, or stopped on a fault of its own: the page says so, as when its
    // script never came.
    function cannotStart() {
        if (over) return;
        over = true;
        lineQueue.close();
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
