// The site as returning players meet it: a new release deployed over a host that sends max-age
// reaches them within three reloads and plays offline; two copies of the site on one origin keep
// their offline files apart; and a first visit fetches each file once.
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";

import {expectClean, newGamePage, newRecord, waitForScreen, waitUntil} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";

// How long hosts often let browsers keep a file: an hour.
const hostMaxAge = 3600;

// Waits until the page's service worker is active, has no newer one still installing, and its
// files are kept. With `lookForNewer`, it first asks the host for a newer worker, as a load does,
// and waits for that answer.
async function workerSettled(page, lookForNewer = true) {
    await page.evaluate(async (look) => {
        const registration = await navigator.serviceWorker.ready;
        if (look) await registration.update();
    }, lookForNewer);
    await waitUntil(page, () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const scope = registration?.scope ?? "";
        const kept = (await caches.keys()).some((name) => name.includes(scope));
        return registration !== undefined && registration.installing === null &&
            registration.waiting === null && registration.active !== null && kept;
    }), "the service worker active, with its files kept");
}

// A copy of the site as its next release: the page says so, and the worker's version differs.
function nextRelease(site, folder) {
    cpSync(resolve(site), folder, {recursive: true});
    const page = join(folder, "index.html");
    writeFileSync(page, readFileSync(page, "utf8")
        .replace("<head>", '<head>\n  <meta name="rozunda-release" content="next">'));
    const worker = join(folder, "service-worker.js");
    writeFileSync(worker, readFileSync(worker, "utf8")
        .replace(/const version = "([^"]*)"/, 'const version = "$1-next"'));
}

const isNextRelease = (page) => page.evaluate(() =>
    document.querySelector('meta[name="rozunda-release"]')?.content === "next");

async function newReleaseOverMaxAge(run) {
    const folder = mkdtempSync(join(tmpdir(), "rozunda-release-"));
    const server = await serve(run.options.site, {maxAge: hostMaxAge});
    const origin = originOf(server);
    try {
        const record = newRecord();
        const page = await newGamePage(run.browser, record);
        await page.goto(origin + "/");
        await waitForScreen(page, run.screens.story(0), "the first release");
        await workerSettled(page);
        nextRelease(run.options.site, join(folder, "next"));
        server.mounts = {"/": join(folder, "next")};
        let reloads = 0;
        while (!await isNextRelease(page)) {
            if (++reloads > 3) throw new Error("the new release did not show within three reloads");
            await page.reload();
            await waitForScreen(page, run.screens.story(0), `reload ${reloads}`);
            await workerSettled(page);
        }
        await page.setOfflineMode(true);
        await page.reload();
        await waitForScreen(page, run.screens.story(0), "the new release, offline");
        if (!await isNextRelease(page)) throw new Error("offline, the old release came back");
        await page.keyboard.press("Enter");
        await waitForScreen(page, run.screens.story(1), "the new release plays offline");
        await page.setOfflineMode(false);
        await page.close();
        expectClean(record, origin, "a new release");
    } finally {
        server.close();
        rmSync(folder, {recursive: true, force: true});
    }
}

async function twoCopiesOnOneOrigin(run) {
    const server = await serve({"/a/": run.options.site, "/b/": run.options.site});
    const origin = originOf(server);
    const record = newRecord();
    // One context: one origin's storage, as a portal's players have it.
    const context = await run.browser.createBrowserContext();
    try {
        for (const path of ["/a/", "/b/"]) {
            const page = await newGamePage(run.browser, record, {context});
            await page.goto(origin + path);
            await waitForScreen(page, run.screens.story(0), `the copy at ${path}`);
            await workerSettled(page);
        }
        for (const path of ["/a/", "/b/"]) {
            const page = await newGamePage(run.browser, record, {context});
            await page.setOfflineMode(true);
            await page.goto(origin + path).catch((error) => {
                throw new Error(`offline, the copy at ${path} does not load: ${error.message}`);
            });
            await waitForScreen(page, run.screens.story(0), `the copy at ${path}, offline`);
            await page.keyboard.press("Enter");
            await waitForScreen(page, run.screens.story(1), `the copy at ${path} plays offline`);
        }
        expectClean(record, origin, "two copies");
    } finally {
        await context.close();
        server.close();
    }
}

async function firstVisitFetchesEachFileOnce(run) {
    const server = await serve(run.options.site, {maxAge: hostMaxAge});
    try {
        const record = newRecord();
        const page = await newGamePage(run.browser, record);
        await page.goto(originOf(server) + "/");
        await waitForScreen(page, run.screens.story(0), "a first visit");
        await workerSettled(page, false);
        const twice = [...server.requestCounts].filter(([, count]) => count > 1)
            .map(([path, count]) => `${path} ${count} times`);
        if (twice.length > 0) throw new Error(`a first visit fetched ${twice.join(", ")}`);
        await page.close();
        expectClean(record, originOf(server), "a first visit");
    } finally {
        server.close();
    }
}

export const releaseChecks = [
    ["a new release over a host that sends max-age, within three reloads and offline",
        newReleaseOverMaxAge],
    ["two copies of the site on one origin, each offline", twoCopiesOnOneOrigin],
    ["a first visit fetches each file once", firstVisitFetchesEachFileOnce],
];
