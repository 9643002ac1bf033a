// The site as returning players meet it: a new release deployed over a host that sends max-age
// reaches them within three reloads and plays offline, and a deploy whose answers are cut short
// never breaks the page; two copies of the site on one origin keep their offline files apart; a
// first visit fetches each file once, and the icons only once the browser asks for them.
import {createHash} from "node:crypto";
import {cpSync, readFileSync, statSync, writeFileSync} from "node:fs";
import {join, resolve} from "node:path";

import {
    expectClean, newGamePage, newRecord, waitForScreen, waitUntil, withFolder,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";

// How long hosts often let browsers keep a file: an hour.
export const hostMaxAge = 3600;

// Waits until the page's service worker is active, has no newer one still installing, and its
// files are kept. With `lookForNewer`, it first asks the host for a newer worker, as a load does,
// if the page has one, and waits for that answer.
export async function workerSettled(page, lookForNewer = true) {
    const active = () => page.evaluate(async () =>
        ((await navigator.serviceWorker.getRegistration())?.active ?? null) !== null);
    if (lookForNewer) {
        await waitUntil(page, active, "the service worker active");
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    }
    await waitUntil(page, () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const scope = registration?.scope ?? "";
        const kept = (await caches.keys()).some((name) => name.includes(scope));
        return registration !== undefined && registration.installing === null &&
            registration.waiting === null && registration.active !== null && kept;
    }), "the service worker active, with its files kept");
}

// A copy of the site as a later release named `name`: the page says so, and the worker has its
// digest and a version of its own, as the build would write them.
export function laterRelease(site, folder, name) {
    cpSync(resolve(site), folder, {recursive: true});
    const page = join(folder, "index.html");
    const text = readFileSync(page, "utf8")
        .replace("<head>", `<head>\n  <meta name="rozunda-release" content="${name}">`);
    writeFileSync(page, text);
    const digest = createHash("sha256").update(text).digest("hex");
    const worker = join(folder, "service-worker.js");
    writeFileSync(worker, readFileSync(worker, "utf8")
        .replace(/const version = "([^"]*)"/, `const version = "$1-${name}"`)
        .replace(/"\.\/": "[0-9a-f]+"/, `"./": "${digest}"`));
}

const releaseShown = (page) => page.evaluate(() =>
    document.querySelector('meta[name="rozunda-release"]')?.content ?? "first");

// Reloads the page until it shows the release named `name`, at most three times; each reload
// plays.
export async function reachRelease(page, run, name) {
    for (let reloads = 1; await releaseShown(page) !== name; ++reloads) {
        if (reloads > 3) throw new Error(`the release ${name} did not show within three reloads`);
        await page.reload();
        await waitForScreen(page, run.screens.story(0), `${name}: reload ${reloads}`);
        await workerSettled(page);
    }
}

// Offline, the page still shows the release named `name`, and plays.
export async function playsOffline(page, run, name) {
    await page.setOfflineMode(true);
    await page.reload();
    await waitForScreen(page, run.screens.story(0), `${name}, offline`);
    const shown = await releaseShown(page);
    if (shown !== name) throw new Error(`offline, the release ${shown} came instead of ${name}`);
    await page.keyboard.press("Enter");
    await waitForScreen(page, run.screens.story(1), `${name} plays offline`);
    await page.setOfflineMode(false);
}

// The site served with max-age, a page playing its first release with its worker settled, and a
// folder for later releases; `work(server, page, folder)` then deploys them.
async function withInstalledRelease(run, what, work) {
    await withFolder("rozunda-release-", async (folder) => {
        const server = await serve(run.options.site, {maxAge: hostMaxAge});
        try {
            const record = newRecord();
            const page = await newGamePage(run.browser, record);
            await page.goto(originOf(server) + "/");
            await waitForScreen(page, run.screens.story(0), `${what}: the first release`);
            await workerSettled(page);
            await work(server, page, folder);
            await page.close();
            expectClean(record, originOf(server), what);
        } finally {
            server.close();
        }
    });
}

// Serves the release named `name` from now on.
function deploy(run, server, folder, name) {
    laterRelease(run.options.site, join(folder, name), name);
    server.mounts = {"/": join(folder, name)};
}

async function newReleaseOverMaxAge(run) {
    await withInstalledRelease(run, "a new release", async (server, page, folder) => {
        deploy(run, server, folder, "next");
        await reachRelease(page, run, "next");
        await playsOffline(page, run, "next");
    });
}

// A deploy whose answers for the page are cut short yet look whole, as a host still uploading
// the file or a broken proxy gives them. Cut once, the worker asks the host again and keeps the
// whole page. Cut for as long as the upload takes, the release already installed stays in use,
// online and offline, and the new one comes once the page is whole.
async function deployCutShort(run) {
    await withInstalledRelease(run, "a deploy cut short", async (server, page, folder) => {
        deploy(run, server, folder, "next");
        server.cutShort.set("/", 1);
        await reachRelease(page, run, "next");
        await playsOffline(page, run, "next");

        // The page's file is cut short, under both of its addresses.
        deploy(run, server, folder, "third");
        server.cutShort.set("/", Infinity);
        server.cutShort.set("/index.html", Infinity);
        for (let reload = 1; reload <= 2; ++reload) {
            await page.reload();
            await waitForScreen(page, run.screens.story(0), `cut short: reload ${reload}`);
            await workerSettled(page);
            const shown = await releaseShown(page);
            if (shown !== "next") throw new Error(`cut short: reload ${reload} shows ${shown}`);
        }
        await playsOffline(page, run, "next");
        server.cutShort.delete("/");
        server.cutShort.delete("/index.html");
        await reachRelease(page, run, "third");
        await playsOffline(page, run, "third");
    });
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

// A first visit fetches what playing needs, each file once, whatever the host says of caching:
// max-age, validators alone, or nothing; and no icon of the manifest, which only installing the
// page as an app needs.
async function firstVisitFetchesEachFileOnce(run) {
    const hosts = [["max-age", {maxAge: hostMaxAge}],
        ["validators", {lastModified: new Date("2026-12-01T00:00:00Z")}], ["nothing", {}]];
    for (const [says, caching] of hosts) {
        const server = await serve(run.options.site, caching);
        try {
            const record = newRecord();
            const page = await newGamePage(run.browser, record);
            await page.goto(originOf(server) + "/");
            await waitForScreen(page, run.screens.story(0), "a first visit");
            await workerSettled(page, false);
            const twice = [...server.requestCounts].filter(([, count]) => count > 1)
                .map(([path, count]) => `${path} ${count} times`);
            if (twice.length > 0) {
                throw new Error(`a first visit from a host that sends ${says} fetched ` +
                    twice.join(", "));
            }
            const icons = [...server.requestCounts.keys()].filter((path) => /icon-/.test(path));
            if (icons.length > 0) throw new Error(`a first visit fetched ${icons.join(", ")}`);
            await page.close();
            expectClean(record, originOf(server), "a first visit");
        } finally {
            server.close();
        }
    }
}

// The manifest's icons, once the browser asks for them (as it does to install the page as an
// app), are kept: offline they are still there, with the build's bytes.
async function iconsKeptOnDemand(run) {
    const server = await serve(run.options.site);
    const record = newRecord();
    const page = await newGamePage(run.browser, record);
    try {
        await page.goto(originOf(server) + "/");
        await workerSettled(page, false);
        await waitUntil(page,
            () => page.evaluate(() => navigator.serviceWorker.controller !== null),
            "the page controlled by its worker");
        const sizes = () => page.evaluate(() => Promise.all(["icon-192.png", "icon-512.png"]
            .map(async (icon) => (await fetch(icon)).arrayBuffer().then((body) => body.byteLength)
                .catch(() => 0))));
        const online = await sizes();
        server.close();
        const offline = await sizes();
        const built = ["icon-192.png", "icon-512.png"]
            .map((icon) => statSync(join(run.options.site, icon)).size);
        if (JSON.stringify(online) !== JSON.stringify(built) ||
            JSON.stringify(offline) !== JSON.stringify(built)) {
            throw new Error(`the icons' sizes: ${online} online, ${offline} offline, not ${built}`);
        }
    } finally {
        server.close();
        await page.close();
    }
}

export const releaseChecks = [
    ["a new release over a host that sends max-age, within three reloads and offline",
        newReleaseOverMaxAge],
    ["a deploy whose page is cut short never replaces the release that plays", deployCutShort],
    ["two copies of the site on one origin, each offline", twoCopiesOnOneOrigin],
    ["a first visit fetches each file once, and no icon, from any host",
        firstVisitFetchesEachFileOnce],
    ["the manifest's icons are kept once the browser asks for them", iconsKeptOnDemand],
];
