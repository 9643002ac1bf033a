// The page while the game loads, inline right after the screen: the first screen is already shown,
// so the field takes the keys soon (unless the page is inside a game portal's frame), each Enter
// pressed before the game has started is kept, with the line it ended, and a game that never
// starts (its script missing, cut short or refused) is said so under the screen rather than left
// at a screen that will never move. That this script runs is marked on the page ("scripted"):
// where it never does, the style says the game cannot start instead.
// Takes nothing from the other scripts, which come after it. Gives, on globalThis.rozunda:
// takeEarlyLines and cannotStart, for web/game_run.js, which sets `started` there once the game
// starts.
"use strict";

(() => {
    document.documentElement.classList.add("scripted");
    const form = document.getElementById("game-form");
    const field = /** @type {HTMLInputElement} */ (document.getElementById("game-input"));
    const lines = [];
    const keep = (event) => {
        event.preventDefault();
        lines.push(field.value);
        field.value = "";
    };
    form.addEventListener("submit", keep);
    // An Enter pressed before the field has the focus counts too, as web/player_input.js counts
    // it, but inside a game portal's frame, which takes no key before the player's first click.
    const keepEnter = (event) => {
        if (event.key === "Enter" && document.activeElement === document.body &&
            window.self === window.top) {
            keep(event);
        }
    };
    document.addEventListener("keydown", keepEnter);
    const rozunda = (globalThis.rozunda ??= {});
    // web/game_run.js takes the lines kept so far, and from then on every Enter is the page's.
    rozunda.takeEarlyLines = () => {
        form.removeEventListener("submit", keep);
        document.removeEventListener("keydown", keepEnter);
        return lines;
    };

    // The game could not be loaded or started: the field takes no more input, the cursor and the
    // keys go, and the line under the screen, a status that screen readers say once, tells the
    // player what to do, with its link that loads the page again.
    rozunda.cannotStart = () => {
        if (rozunda.failed) return;
        rozunda.failed = true;
        form.removeEventListener("submit", keep);
        document.removeEventListener("keydown", keepEnter);
        field.readOnly = true;
        document.getElementById("screen").classList.add("over");
        document.documentElement.classList.add("start-failed");
        // A page cut short may lack what follows the screen.
        const keys = /** @type {HTMLElement | null} */ (document.querySelector(".touch-keys"));
        if (keys !== null) keys.hidden = true;
        const line = document.querySelector(".cannot-start");
        if (line === null) return;
        // Put back anew once shown, its text is a change the status says.
        requestAnimationFrame(() => line.replaceChildren(...line.childNodes));
        line.querySelector(".reload")?.addEventListener("click", reloadAfresh);
    };

    // Reload, with the page's scripts fetched again from the host first, past the browser's
    // cache: a script that came cut short or refused is kept there for as long as the host let
    // it be (max-age), and the reload would meet it again though the host now serves it whole.
    // The line says at once that the page reloads, and a host that holds the scripts back is
    // waited for this long at most.
    const refetchMilliseconds = 5000;
    function reloadAfresh(event) {
        event.preventDefault();
        const line = document.querySelector(".cannot-start");
        line.querySelector(".reloading")?.removeAttribute("hidden");
        /** @type {HTMLElement} */ (line.querySelector(".reload")).hidden = true;
        const stop = new AbortController();
        const scripts =
            [...document.scripts].filter((script) => script.src).map((script) => script.src);
        const refetched = Promise.allSettled(scripts.map((script) =>
            fetch(script, {cache: "reload", signal: stop.signal})
                .then((answer) => answer.arrayBuffer())));
        const bound = new Promise((done) => setTimeout(done, refetchMilliseconds));
        Promise.race([refetched, bound]).then(() => {
            stop.abort();
            location.reload();
        });
    }

    // Every script has run by the page's load: the game has started unless something kept it from
    // it. A script that stalls keeps the load from ever coming: the game that has not started
    // this long after the page is shown cannot start, or starts late.
    const startMilliseconds = 30000;
    addEventListener("load", () => {
        if (!rozunda.started) rozunda.cannotStart();
    });
    setTimeout(() => {
        if (!rozunda.started) rozunda.cannotStart();
    }, window.rozundaTest?.startMilliseconds ?? startMilliseconds);

    // In a task after the first frame the field takes the keys: focusing lays the page out at
    // once, and in the first frame it would delay the first screen.
    requestAnimationFrame(() => setTimeout(() => {
        if (window.self === window.top && !rozunda.failed) field.focus();
    }));
})();
