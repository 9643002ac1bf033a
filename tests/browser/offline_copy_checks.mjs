// The offline copy as a site owner meets it: the host's policies hold on every visit it answers,
// and offline under the ones it sent last; a copy that a storage cleanup emptied or cut heals at
// the next visit; a host with no folder index gets a copy too; an install that the storage cannot
// hold leaves nothing; and a host retires the game, by removing its worker or by asking the
// browser to clear the site's storage.
import {writeFileSync} from "node:fs";
import {join} from "node:path";

import {
    newGamePage, newRecord, waitForScreen, waitUntil, withFolder,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {laterRelease, playsOffline, workerSettled} from "./release_checks.mjs";

// A page of a new browser context playing from a server of the site that `hosting` (a folder or
// site_server.mjs's mounts) and `spoil(server)` set up, opened at `path`;
// `work(server, page)` then runs on it. The page's errors are the host's, not the run's.
async function withHost(run, {path = "/", mounts = run.options.site, spoil = () => {}}, work) {
    const server = await serve(mounts);
    try {
        spoil(server);
        const page = await newGamePage(run.browser, newRecord());
        await page.goto(originOf(server) + path);
        await waitForScreen(page, run.screens.story(0), `${path}: the first screen`);
        await work(server, page);
        await page.close();
    } finally {
        server.close();
    }
}

// Security headers a host sends on every answer.
const policies = {
    "X-Frame-Options": "DENY",
    "Content-Security-Policy": "frame-ancestors 'none'",
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Permissions-Policy": "geolocation=()",
    "Referrer-Policy": "no-referrer",
};

// Whether the page at hand is cross-origin isolated, and may use geolocation where the engine
// says.
const isolationAndGeolocation = (page) => page.evaluate(() => ({
    isolated: globalThis.crossOriginIsolated,
    geolocation: document.featurePolicy?.allowsFeature("geolocation") ?? false,
}));

// What the page at hand runs under, as the host's policies decide it: whether it is
// cross-origin isolated, may use geolocation (where the engine says), sends a Referer with its
// requests, and plays inside a frame of a page on another port of the same host (`framer`, a
// server whose page frames the game).
async function policiesInForce(page, server, framer) {
    await page.evaluate(() => fetch("referrer-probe").catch(() => {}));
    const inPage = await isolationAndGeolocation(page);
    const referer = server.requestHeaders.get("/referrer-probe")?.referer ?? null;
    if (framer === null) return {...inPage, referer};
    const framing = await page.browserContext().newPage();
    try {
        await framing.goto(originOf(framer) + "/");
        await framing.waitForFunction(() => window.frameLoaded === true);
        const frame = framing.frames().find((each) => each !== framing.mainFrame());
        const framed = await frame?.evaluate(() => document.getElementById("screen") !== null)
            .catch(() => false) ?? false;
        return {...inPage, referer, framed};
    } finally {
        await framing.close();
    }
}

async function policiesOnEveryVisit(run) {
    await withFolder("rozunda-framer-", async (folder) => {
        const expected = JSON.stringify({isolated: true, geolocation: false, referer: null,
            framed: false});
        await withHost(run, {spoil: (server) => server.headers.set("*",
            {count: Infinity, set: policies})}, async (server, page) => {
            writeFileSync(join(folder, "index.html"), `<!doctype html><title>framer</title>
<iframe src="${originOf(server)}/" onload="window.frameLoaded = true"></iframe>`);
            const framer = await serve(folder);
            try {
                await workerSettled(page);
                for (const visit of ["the first visit", "a visit the worker answers"]) {
                    const shown = JSON.stringify(await policiesInForce(page, server, framer));
                    if (shown !== expected) throw new Error(`${visit} runs under ${shown}`);
                    await page.reload();
                    await waitForScreen(page, run.screens.story(0), `${visit}: reloaded`);
                }
            } finally {
                framer.close();
            }
            // Offline, under the policies the host sent last.
            await page.setOfflineMode(true);
            await page.reload();
            await waitForScreen(page, run.screens.story(0), "offline: the first screen");
            const offline = await isolationAndGeolocation(page);
            await page.setOfflineMode(false);
            if (!offline.isolated || offline.geolocation) {
                throw new Error(`offline, the page runs under ${JSON.stringify(offline)}`);
            }
        });
    });
}

// What the worker keeps for the page's scope, file by file.
const keptFiles = (page) => page.evaluate(async () => {
    const scope = (await navigator.serviceWorker.getRegistration()).scope;
    const names = (await caches.keys()).filter((name) => name.includes(scope));
    const files = [];
    for (const name of names) {
        for (const request of await (await caches.open(name)).keys()) files.push(request.url);
    }
    return files;
});

// Storage cleanups that take files from the copy while the page is open: all of it, or the game.
const cleanups = [
    ["a cache cleared", () => caches.keys()
        .then((names) => Promise.all(names.map((name) => caches.delete(name))))],
    ["the game's file taken", () => caches.keys().then((names) => Promise.all(names.map(
        async (name) => (await caches.open(name)).delete(new URL("rozunda.js", location).href))))],
];

async function copyHeals(run) {
    for (const [what, cleanup] of cleanups) {
        await withHost(run, {}, async (server, page) => {
            await workerSettled(page);
            const whole = (await keptFiles(page)).sort().join("\n");
            await page.evaluate(cleanup);
            await page.reload();
            await waitForScreen(page, run.screens.story(0), `${what}: the next visit`);
            await waitUntil(page, async () => (await keptFiles(page)).sort().join("\n") === whole,
                `${what}: the copy whole again after the next visit`);
            await playsOffline(page, run, "first");
        });
    }
}

// Hosts with no folder index, whose "/" answers 404 or a listing of the folder (bytes that are
// not the page): a player opens index.html.
const withoutIndex = [
    ["a 404", (server) => server.missing.set("/", Infinity)],
    ["a listing", (server) => {
        server.cutAt.set("/", 100);
        server.cutShort.set("/", Infinity);
    }],
];

async function hostWithoutIndex(run) {
    for (const [what, spoil] of withoutIndex) {
        await withHost(run, {path: "/index.html", spoil}, async (server, page) => {
            await workerSettled(page, false).catch((error) => {
                throw new Error(`"/" answering ${what}: ${error.message}`);
            });
            await playsOffline(page, run, "first");
        });
    }
}

// A storage with room for one release but not two: the second's install fails, and leaves none
// of its files behind; the first plays on.
async function fullStorage(run) {
    await withFolder("rozunda-full-", async (folder) => {
        await withHost(run, {}, async (server, page) => {
            await workerSettled(page);
            const session = await page.createCDPSession();
            const used =
                await page.evaluate(async () => (await navigator.storage.estimate()).usage);
            await session.send("Storage.overrideQuotaForOrigin",
                {origin: originOf(server), quotaSize: Math.round(used * 1.5)});
            const cacheNames = () => page.evaluate(() => caches.keys());
            const before = await cacheNames();
            laterRelease(run.options.site, join(folder, "next"), "next");
            server.mounts = {"/": join(folder, "next")};
            const asked = server.requestCounts.get("/rozunda.js") ?? 0;
            await page.reload();
            await waitForScreen(page, run.screens.story(0), "the storage full: reloaded");
            await waitUntil(page, async () => (server.requestCounts.get("/rozunda.js") ?? 0) >
                asked && page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return registration.installing === null && registration.waiting === null;
            }), "the storage full: the new release's install tried");
            const after = await cacheNames();
            if (JSON.stringify(after) !== JSON.stringify(before)) {
                throw new Error(`a failed install left the caches ${after.join(", ")}`);
            }
            await playsOffline(page, run, "first");
        });
    });
}

// Whether the page's origin keeps no worker and no cache. (Firefox keeps an unregistered
// registration, with no worker, while a page it controlled is open.)
const nothingKept = (page) => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return (registration === undefined || (registration.active ?? registration.installing ??
        registration.waiting) === null) && (await caches.keys()).length === 0;
});

// Loads the page again offline; whether the game still came.
async function gameOffline(page) {
    await page.setOfflineMode(true);
    await page.reload().catch(() => {});
    const game = await page.$("#screen").catch(() => null);
    await page.setOfflineMode(false);
    return game !== null;
}

// How a host retires the game: another site in its folder, with no service-worker.js; or
// Clear-Site-Data on every answer. The next visit is the kept game's last: at the one after it
// the host's answer shows, and offline the game is gone.
async function hostRetiresGame(run) {
    await withFolder("rozunda-other-", async (folder) => {
        writeFileSync(join(folder, "index.html"), "<!doctype html><title>other</title>" +
            "<p id=\"other\">another site</p>");
        const retirements = [
            ["another site, and no worker", (server) => {
                server.mounts = {"/": folder};
            }, "#other"],
            ["Clear-Site-Data", (server) => server.headers.set("*",
                {count: Infinity, set: {"Clear-Site-Data": '"storage"'}}), "#screen"],
        ];
        for (const [what, retire, shows] of retirements) {
            await withHost(run, {}, async (server, page) => {
                await workerSettled(page);
                retire(server);
                await page.reload();
                await waitUntil(page, nothingKept, `${what}: the game kept after the next visit`);
                const registrations = server.requestCounts.get("/service-worker.js") ?? 0;
                await page.reload();
                await page.waitForSelector(shows);
                // Where the page is the game's, it asks for its worker again, and gets none.
                await waitUntil(page, async () => (shows !== "#screen" ||
                    (server.requestCounts.get("/service-worker.js") ?? 0) > registrations) &&
                    nothingKept(page), `${what}: the game kept again`);
                if (await gameOffline(page)) throw new Error(`${what}: the game plays offline`);
            });
        }
    });
}

export const offlineCopyChecks = [
    ["the host's policies hold on every visit it answers, and offline", policiesOnEveryVisit],
    ["a copy a storage cleanup emptied or cut heals at the next visit", copyHeals],
    ["a host with no folder index gets an offline copy", hostWithoutIndex],
    ["an install the storage cannot hold leaves nothing behind", fullStorage,
        {engine: "chromium", why: "only Chromium lets a test set an origin's quota"}],
    ["a host retires the game", hostRetiresGame],
];
