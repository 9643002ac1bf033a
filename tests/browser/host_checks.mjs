// The page on hosts that fail as hosts do: the game's script missing, cut short or served with
// the wrong type, so the game cannot start, and the page says so; a script served with the wrong
// type for one visit is never kept for offline play, so the next load plays; and a first visit
// whose page came cut short, then kept by the browser's cache, heals at the next reload.
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {
    linesOf, newGamePage, newRecord, screen, waitForScreen, waitUntil,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {playsOffline, workerSettled} from "./release_checks.mjs";

// Once the next two frames are drawn, whatever a key pressed before them did is on the screen.
const twoFrames = (page) => page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));

// The page says the game could not be loaded, in Japanese and English, in a status that screen
// readers say; its field takes no input, the cursor and the keys are gone, and Enter does
// nothing.
async function expectCannotStart(page, run, what) {
    await waitUntil(page, () => page.$eval(".game-over-text", (line) =>
        line.innerText.includes("読み込めませんでした") && line.innerText.includes("could not be " +
            "loaded")), `${what}: no line says the game could not be loaded`);
    const shown = await page.evaluate(() => ({
        role: document.querySelector(".game-over-text").getAttribute("role"),
        readOnly: document.getElementById("game-input").readOnly,
        cursor: getComputedStyle(document.getElementById("cursor")).visibility,
        keys: [...document.querySelectorAll(".touch-key")]
            .filter((key) => key.getClientRects().length > 0).length,
    }));
    if (shown.role !== "status" || !shown.readOnly || shown.cursor === "visible" ||
        shown.keys > 0) {
        throw new Error(`${what}: the page that cannot start shows ${JSON.stringify(shown)}`);
    }
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await twoFrames(page);
    const seen = await screen(page);
    const first = run.screens.story(0);
    if (seen.join("\n") !== first.join("\n")) {
        throw new Error(`${what}: after Enter the screen shows\n${seen.join("\n")}`);
    }
}

// A server of the site whose game script has the fault `fault` (a map of site_server.mjs's) on
// every answer; `work(server, page)` then runs on a page of it. The page's errors are the fault's,
// not the run's.
async function withFaultyScript(run, fault, work) {
    const server = await serve(run.options.site);
    try {
        server[fault].set("/rozunda.js", Infinity);
        const page = await newGamePage(run.browser, newRecord());
        await page.goto(originOf(server) + "/");
        await waitForScreen(page, run.screens.story(0), `the game's script ${fault}`);
        await work(server, page);
        await page.close();
    } finally {
        server.close();
    }
}

async function scriptMissingOrCut(run) {
    for (const fault of ["missing", "cutShort", "wrongType"]) {
        await withFaultyScript(run, fault, (server, page) =>
            expectCannotStart(page, run, `the game's script ${fault}`));
    }
}

// The worker tried to install and is done: it kept the site, or it kept nothing and is gone. The
// page fetched the script once; the worker's tries come after.
async function installTried(page, server) {
    await waitUntil(page, async () => (server.requestCounts.get("/rozunda.js") ?? 0) >= 2 &&
        page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration === undefined || (registration.installing === null &&
                registration.waiting === null && registration.active !== null);
        }), "the service worker's install tried");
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
    const server = await serve(run.options.site, {maxAge: tenMinutes, lastModified: aDayAgo()});
    try {
        // Cut inside the first screen's first character, as a host mid-deploy cuts it.
        const firstLine = linesOf(run.texts.storyText0)[0];
        const html = readFileSync(join(run.options.site, "index.html"));
        server.cutAt.set("/", html.indexOf(Buffer.from(firstLine)) + 2);
        server.cutShort.set("/", 1);
        const page = await newGamePage(run.browser, newRecord());
        await page.goto(originOf(server) + "/");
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
        await page.close();
    } finally {
        server.close();
    }
}

export const hostChecks = [
    ["the game's script missing, cut short or refused: the page says so", scriptMissingOrCut],
    ["a script served with the wrong type for one visit: never kept, the next load plays",
        wrongTypeForOneVisit],
    ["a first visit cut short heals at the next reload, and plays offline", firstVisitCutShort],
];
