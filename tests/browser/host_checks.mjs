// The page on hosts that fail as hosts do: the game's script missing, cut short or served with
// the wrong type, or every script refused by the host's policy, so the game cannot start, and the
// page says so; a script served with the wrong type for one visit is never kept for offline
// play, so the next load plays, and a script kept bad by the browser's cache plays at the first
// Reload once the host is mended; headers a host sends for one visit (a policy, a character set)
// never outlive it, and a host's odd headers (Vary, no type) still give an offline copy; and a
// first visit whose page came cut short, then kept by the browser's cache, heals at the next
// reload.
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";

import {
    linesOf, newGamePage, newRecord, screen, waitForScreen, waitUntil,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {hostMaxAge, playsOffline, workerSettled} from "./release_checks.mjs";

// Once the next two frames are drawn, whatever a key pressed before them did is on the screen.
const twoFrames = (page) => page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));

// The page says the game could not be loaded, in Japanese and English, in a status that screen
// readers say, with a link to load it again; its field takes no input (read-only, or gone where
// no script of the page's runs), the cursor and the keys are gone, and Enter does nothing.
async function expectCannotStart(page, run, what) {
    await waitUntil(page, () => page.$eval(".cannot-start", (line) => line.checkVisibility() &&
        line.innerText.includes("読み込めませんでした") && line.innerText.includes("could not be " +
            "loaded") && line.querySelector(".reload").checkVisibility()),
    `${what}: no line says the game could not be loaded`);
    const shown = await page.evaluate(() => {
        // A page cut short may lack the field and the cursor.
        const field = document.getElementById("game-input");
        return {
            role: document.querySelector(".cannot-start").getAttribute("role"),
            takesInput: field !== null && !field.readOnly &&
                getComputedStyle(field).visibility === "visible",
            cursor: document.getElementById("cursor")?.checkVisibility({visibilityProperty: true})
                ?? false,
            keys: [...document.querySelectorAll(".touch-key")]
                .filter((key) => key.checkVisibility()).length,
        };
    });
    if (shown.role !== "status" || shown.takesInput || shown.cursor ||
        shown.keys > 0) {
        throw new Error(`${what}: the page that cannot start shows ${JSON.stringify(shown)}`);
    }
    const before = await screen(page);
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await twoFrames(page);
    const seen = await screen(page);
    if (seen.join("\n") !== before.join("\n")) {
        throw new Error(`${what}: after Enter the screen shows\n${seen.join("\n")}`);
    }
}

// A server of the site (with site_server.mjs's `hosting`) that `spoil(server)` sets its faults on,
// and a page that has loaded the site from it; `work(server, page)` then runs on the page. The
// page's errors are the host's, not the run's.
async function onFaultyHost(run, spoil, work, hosting = {}) {
    const server = await serve(run.options.site, hosting);
    try {
        spoil(server);
        const page = await newGamePage(run.browser, newRecord());
        await page.goto(originOf(server) + "/");
        await work(server, page);
        await page.close();
    } finally {
        server.close();
    }
}

// A host whose game script has the fault `fault` (a map of site_server.mjs's) on every answer;
// `work(server, page)` runs once the page shows its first screen.
async function withFaultyScript(run, fault, work, hosting = {}) {
    await onFaultyHost(run, (server) => server[fault].set("/rozunda.js", Infinity),
        async (server, page) => {
            await waitForScreen(page, run.screens.story(0), `the game's script ${fault}`);
            await work(server, page);
        }, hosting);
}

async function scriptMissingOrCut(run) {
    for (const fault of ["missing", "cutShort", "wrongType"]) {
        await withFaultyScript(run, fault, (server, page) =>
            expectCannotStart(page, run, `the game's script ${fault}`));
    }
}

// The worker tried to install and is done: it kept the site, taking the script's bytes from the
// browser's cache where they are the build's, or it fetched the script again from the host,
// kept nothing and is gone.
async function installTried(page, server) {
    await waitUntil(page, async () => {
        const state = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            if (registration === undefined) return "none";
            return registration.installing === null && registration.waiting === null &&
                registration.active !== null ? "active" : "installing";
        });
        return state === "active" ||
            (state === "none" && (server.requestCounts.get("/rozunda.js") ?? 0) >= 2);
    }, "the service worker's install tried");
}

// A host whose policy refuses the page's scripts, all of them, the inline one, or the game's
// compiling: whichever runs, the page says the game cannot start.
const refusingPolicies = [
    "script-src 'none'",
    "script-src 'self'",
    "script-src 'self' 'unsafe-inline'",
];

async function scriptsRefused(run) {
    for (const policy of refusingPolicies) {
        await onFaultyHost(run, (server) => server.headers.set("*",
            {count: Infinity, set: {"Content-Security-Policy": policy}}), async (server, page) => {
            await waitForScreen(page, run.screens.story(0), `the policy ${policy}`);
            await expectCannotStart(page, run, `the policy ${policy}`);
        });
    }
}

// After the game's script came cut short or refused under max-age, and the host is mended, the
// first press of Reload plays: the browser's cache still holds the bad script.
async function reloadHealsAtOnce(run) {
    for (const fault of ["cutShort", "wrongType"]) {
        await withFaultyScript(run, fault, async (server, page) => {
            await expectCannotStart(page, run, `the game's script ${fault} under max-age`);
            server[fault].delete("/rozunda.js");
            await Promise.all([page.waitForNavigation(), page.click(".cannot-start .reload")]);
            await waitForScreen(page, run.screens.story(0), `${fault}, mended: the first screen`);
            await page.keyboard.press("Enter");
            await waitForScreen(page, run.screens.story(1),
                `${fault}, mended: the game plays at the first Reload`);
        }, {maxAge: hostMaxAge});
    }
}

// Reloads the page; whether it then shows the first screen and the game plays.
async function reloadPlays(page, run, what) {
    await page.reload();
    try {
        await waitForScreen(page, run.screens.story(0), `${what}: the first screen`);
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), `${what}: the game plays`);
        return true;
    } catch {
        return false;
    }
}

// Headers a host sends for one visit, on the files of the path given ("*" every file), each of
// which keeps the game from starting on that visit; once the host is mended, the game plays
// within two reloads, its text as it should be, whatever the worker kept on that visit.
const oneVisitHeaders = [
    ["*", {"Content-Security-Policy": "script-src 'self'"}],
    ["*", {"Content-Security-Policy": "script-src 'self' 'wasm-unsafe-eval'"}],
    ["/", {"Content-Type": "text/html; charset=iso-8859-1"}],
];

async function headersForOneVisit(run) {
    for (const [path, set] of oneVisitHeaders) {
        const what = `${path} with ${JSON.stringify(set)} for one visit`;
        await onFaultyHost(run, (server) => server.headers.set(path, {count: Infinity, set}),
            async (server, page) => {
                await workerSettled(page, false);
                // The host is mended.
                server.headers.delete(path);
                if (!await reloadPlays(page, run, `${what}, reload 1`) &&
                    !await reloadPlays(page, run, `${what}, reload 2`)) {
                    throw new Error(`${what}: the game does not play within two reloads`);
                }
            });
    }
}

// Hosts a browser plays from whose headers are odd, for every answer of the paths given ("*"
// every file, "kept" every file the worker keeps): each gives an offline copy once the worker
// is in. Firefox registers no worker whose own script comes with Vary: *, whatever the script.
const oddHeaders = [
    ["*", {"Vary": "Accept"}],
    ["kept", {"Vary": "*"}],
    ["/rozunda.js", {"Content-Type": null}],
];

async function oddHeadersPlayOffline(run) {
    const kept = ["/", ...readdirSync(run.options.site).filter((name) => name !== "index.html" &&
        name !== "service-worker.js").map((name) => "/" + name)];
    for (const [path, set] of oddHeaders) {
        const what = `${path} with ${JSON.stringify(set)}`;
        await onFaultyHost(run, (server) => {
            for (const each of path === "kept" ? kept : [path]) {
                server.headers.set(each, {count: Infinity, set});
            }
        }, async (server, page) => {
            await waitForScreen(page, run.screens.story(0), `${what}: the first screen`);
            await workerSettled(page, false).catch((error) => {
                throw new Error(`${what}: ${error.message}`);
            });
            await playsOffline(page, run, "first");
        });
    }
}

async function wrongTypeForOneVisit(run) {
    await withFaultyScript(run, "wrongType", async (server, page) => {
        await expectCannotStart(page, run, "a visit with the script served as text");
        await installTried(page, server);
        // The host is mended.
        server.wrongType.delete("/rozunda.js");
        await page.reload();
        await waitForScreen(page, run.screens.story(0), "the host mended: the first screen");
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), "the host mended: the game plays");
        await workerSettled(page);
        await playsOffline(page, run, "first");
    });
}

// How a host answers a file it has had for a day: kept for ten minutes, then "not modified".
const tenMinutes = 600;
const aDayAgo = () => new Date(Date.now() - 24 * 3600 * 1000);

async function firstVisitCutShort(run) {
    // Cut inside the first screen's first character, as a host mid-deploy cuts it.
    const firstLine = linesOf(run.texts.storyText0)[0];
    const html = readFileSync(join(run.options.site, "index.html"));
    await onFaultyHost(run, (server) => {
        server.cutAt.set("/", html.indexOf(Buffer.from(firstLine)) + 2);
        server.cutShort.set("/", 1);
    }, async (server, page) => {
        if ((await screen(page)).length > 0) throw new Error("the page cut short shows the game");
        for (let reload = 1; ; ++reload) {
            await workerSettled(page, false);
            await page.reload();
            const shown = await page.evaluate(() => document.body?.textContent ?? "");
            if (shown.includes(firstLine) && (await screen(page)).length > 0) break;
            if (reload === 2) throw new Error("a page cut short on the first visit still shows " +
                "cut after two reloads");
        }
        await waitForScreen(page, run.screens.story(0), "healed: the first screen");
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), "healed: the game plays");
        await playsOffline(page, run, "first");
    }, {maxAge: tenMinutes, lastModified: aDayAgo()});
}

// Whether the page, cut short, plays or says it cannot start, whichever comes.
async function playsOrSaysSo(page, run, what) {
    await waitUntil(page, () => page.evaluate(() => globalThis.rozunda?.started === true ||
        document.querySelector(".cannot-start")?.checkVisibility() === true),
    `${what}: neither the game nor the line that says it cannot start`);
    if (await page.evaluate(() => globalThis.rozunda?.started === true)) {
        await waitForScreen(page, run.screens.story(0), `${what}: the first screen`);
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), `${what}: the game plays`);
    } else {
        await expectCannotStart(page, run, what);
    }
}

// The page cut short anywhere after its scripts' tags, as a host mid-deploy or a broken proxy
// cuts it: at a dozen places evenly apart, inside the inline script, and just before the line
// that says the game cannot start. (Cut before the tags, nothing of the page's can run.)
async function pageCutAnywhere(run) {
    const html = readFileSync(join(run.options.site, "index.html"), "utf8");
    const bytes = (text) => Buffer.byteLength(html.slice(0, html.indexOf(text)));
    const from = bytes('<script src="rozunda.js"') + '<script src="rozunda.js" defer></script>'
        .length;
    const to = Buffer.byteLength(html);
    const cuts = [...Array(12).keys()].map((step) => Math.round(from + (to - from) * step / 12));
    cuts.push(bytes("<script>") + 40, bytes('<p class="cannot-start"'));
    for (const cut of cuts) {
        await onFaultyHost(run, (server) => {
            server.cutAt.set("/", cut);
            server.cutShort.set("/", 1);
        }, (server, page) => playsOrSaysSo(page, run, `the page cut at byte ${cut} of ${to}`));
    }
}

// A promise, with what settles it.
function settleable() {
    let settle = null;
    const promise = new Promise((done) => { settle = done; });
    return {promise, settle};
}

// The game's script stalls after its first 1,000 bytes: once the page has waited for it (as
// long as the test hook says), it says the game cannot start; when the rest comes after all, the
// game plays.
async function scriptStalls(run) {
    const stalled = settleable();
    const server = await serve(run.options.site);
    try {
        server.stalls.set("/rozunda.js", {at: 1000, resume: stalled.promise});
        const page = await newGamePage(run.browser, newRecord());
        await page.evaluateOnNewDocument(() => { window.rozundaTest.startMilliseconds = 2000; });
        page.goto(originOf(server) + "/").catch(() => {});
        await waitForScreen(page, run.screens.story(0), "a stalled script: the first screen");
        await expectCannotStart(page, run, "a stalled game script");
        stalled.settle();
        await waitUntil(page, () => page.evaluate(() => globalThis.rozunda.started === true &&
            !document.querySelector(".cannot-start").checkVisibility()),
        "the stalled script come after all: the game started, the line gone");
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), "the stalled script come: the game plays");
        await page.close();
    } finally {
        stalled.settle();
        server.close();
    }
}

// Reload pressed while the host holds the game's script back: the line says at once that the
// page reloads, and the page reloads without waiting for the script.
async function reloadWhileHeldBack(run) {
    const held = settleable();
    try {
        await withFaultyScript(run, "missing", async (server, page) => {
            await expectCannotStart(page, run, "the game's script missing");
            server.missing.delete("/rozunda.js");
            server.stalls.set("/rozunda.js", {at: 1000, resume: held.promise});
            const navigated = page.waitForNavigation();
            await page.click(".cannot-start .reload");
            await waitUntil(page, () => page.evaluate(() =>
                document.querySelector(".reloading")?.checkVisibility() === true),
            "Reload pressed: no line says the page reloads");
            await navigated;
            await waitForScreen(page, run.screens.story(0), "reloaded: the first screen");
            await page.keyboard.press("Enter");
            await waitForScreen(page, run.screens.story(1), "reloaded: the game plays");
        });
    } finally {
        held.settle();
    }
}

export const hostChecks = [
    ["the game's script missing, cut short or refused: the page says so", scriptMissingOrCut],
    ["a host's policy refusing any of the page's scripts: the page says so", scriptsRefused],
    ["a script kept bad by the browser's cache: the first Reload plays once the host is mended",
        reloadHealsAtOnce],
    ["a script served with the wrong type for one visit: the next load plays",
        wrongTypeForOneVisit],
    ["a policy or character set a host sent for one visit never outlives it", headersForOneVisit],
    ["a host's Vary or missing type still gives an offline copy", oddHeadersPlayOffline],
    ["a first visit cut short heals at the next reload, and plays offline", firstVisitCutShort],
    ["a page cut short anywhere after its scripts' tags plays or says it cannot", pageCutAnywhere],
    ["a game script that stalls: the page says so, and plays if it comes after all", scriptStalls],
    ["Reload while the host holds the game back says so at once, and reloads", reloadWhileHeldBack],
];
