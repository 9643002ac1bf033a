// Keeps the site's files for playing offline: each build's files are kept under a cache named
// with the worker's scope and that build's version, those that playing needs taken whole when the
// worker installs (the manifest's icons only once the browser asks for them, for installing the
// page as an app), served from there first, and the same scope's caches of earlier builds are
// dropped once this one is active. Other copies of the site on the same origin, under other
// scopes, keep theirs. The build fills in the version, each file's SHA-256 digest and the files
// kept on demand: a file is kept only as the build made it, so an answer cut short (a host
// serving a file it is still uploading, a broken proxy, a truncated cache) never replaces a
// release that plays.
// The page is kept with the policies the host last sent with it (a frame, an opener or a
// permissions policy, a referrer policy...), and every visit the host answers replaces them with
// the ones it sends then; the other files are kept as bytes alone, served with headers of the
// release's own. Every visit also makes the copy whole again, where a storage cleanup took files
// from it. A host retires the game by removing service-worker.js from the folder, or by sending
// Clear-Site-Data: "storage" with the page: the worker then drops what it keeps and unregisters.
"use strict";

const version = "@ROZUNDA_SITE_VERSION@";
const digests = @ROZUNDA_SITE_DIGESTS@;
// The files kept only once the browser asks for them.
const onDemand = new Set(@ROZUNDA_ON_DEMAND@);
// What the install keeps: all that playing needs.
const installed = Object.keys(digests).filter((file) => !onDemand.has(file));
const cachePrefix = `rozunda ${self.registration.scope} `;
const cacheName = cachePrefix + version;

// The page is kept once, under the scope's own address: index.html is the same file.
const pageFile = "./";
const scope = self.registration.scope;
const pageAddresses = [scope, new URL("index.html", scope).href];

const hex = (buffer) => [...new Uint8Array(buffer)]
    .map((byte) => byte.toString(16).padStart(2, "0")).join("");

// The type each kind of file is served with, by its name's ending, text in UTF-8 as the build
// writes it: the bytes are the build's own, whatever type a host gave them.
const typesByEnding = {
    "/": "text/html; charset=utf-8",
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json; charset=utf-8",
};
const typeOf = (file) => typesByEnding[Object.keys(typesByEnding)
    .find((ending) => file.endsWith(ending))] ?? "application/octet-stream";

// The headers of a host's answer that say how its bytes travelled or how long to cache them,
// rather than how the page is to run: the kept page does not take them.
const transportHeaders = new Set(["accept-ranges", "age", "cache-control", "clear-site-data",
    "connection", "content-encoding", "content-length", "content-range", "content-type", "date",
    "etag", "expires", "keep-alive", "last-modified", "pragma", "transfer-encoding", "vary"]);

// The host's policies for the page, from its answer: every header but the transport's.
const policiesOf = (answer) => [...answer.headers]
    .filter(([name]) => !transportHeaders.has(name.toLowerCase()));

// A kept file as the release serves it: its bytes with the release's own type and, for the page,
// the host's policies.
const served = (file, body, policies = []) => new Response(body,
    {status: 200, headers: [...policies, ["Content-Type", typeOf(file)]]});

const keyOf = (file) => new URL(file, scope).href;

// The files kept on demand, by the address the browser asks for each at.
const onDemandAt = new Map([...onDemand].map((file) => [keyOf(file), file]));

// Whether the host's answer is a success from the site itself: a redirect followed within the
// site counts, one to elsewhere does not; a 206 that holds the whole file counts too, as the
// digest shows.
const fromTheSite = (answer) => answer.ok && answer.type === "basic";

// The host's answer for `address`, as `cacheMode` asks it, if it is from the site itself, with
// its bytes; else null.
async function hostAnswer(address, cacheMode) {
    try {
        const answer = await fetch(new Request(address, {cache: cacheMode}));
        if (!fromTheSite(answer)) return null;
        return {answer, body: await answer.arrayBuffer()};
    } catch {
        return null;
    }
}

// Whether the host's answer asks the browser to clear the site's storage.
const clearsStorage = (answer) => /"(storage|\*)"/
    .test(answer.headers.get("Clear-Site-Data") ?? "");

const sha256 = async (body) => hex(await crypto.subtle.digest("SHA-256", body));

// The build's `file` as the release serves it (with the host's policies where it is the page),
// from the host's answer `got`, if that holds the build's bytes; else null.
async function keptFrom(file, got) {
    if (got === null || await sha256(got.body) !== digests[file]) return null;
    return served(file, got.body, file === pageFile ? policiesOf(got.answer) : []);
}

// The build's `file`, fetched from `address` (the file's own by default): first as `cacheMode`
// says, then once more from the host itself, past the HTTP cache, if that was not the build's
// file. Null if neither was, or if the host asks the browser to keep nothing of the site.
async function fetchChecked(file, cacheMode, address = file) {
    for (const mode of [cacheMode, "reload"]) {
        const got = await hostAnswer(new URL(address, scope).href, mode);
        if (got !== null && clearsStorage(got.answer)) return null;
        const kept = await keptFrom(file, got);
        if (kept !== null) return kept;
    }
    return null;
}

// The addresses the page may be fetched from, the one it was opened by first: a host with no
// folder index answers only index.html, and one that rewrites addresses may answer only "./".
async function pageAddressesToTry() {
    const opened = (await self.clients.matchAll({type: "window", includeUncontrolled: true}))
        .map((client) => client.url.split(/[?#]/)[0]);
    return [...new Set([...opened.filter((url) => pageAddresses.includes(url)),
        ...pageAddresses])];
}

// The page as the build made it, from the first of its addresses that gives it.
async function fetchPage(cacheMode) {
    for (const address of await pageAddressesToTry()) {
        const page = await fetchChecked(pageFile, cacheMode, address);
        if (page !== null) return page;
    }
    return null;
}

// On a first install the files come as the browser has them, from the HTTP cache the page has
// just filled, fresh or not (the page registers the worker once it has loaded), so a first visit
// fetches each file once whatever the host says of caching: a file the cache holds with other
// bytes than the build's is fetched again from the host. A worker that replaces an older one
// takes its files from the host itself: a host that sends max-age would otherwise hand it the
// older release's files again. Every file is checked before any is kept: if one is wrong the
// install fails, and the release already installed stays in use. An install that fails, a full
// storage included, leaves nothing behind.
async function install() {
    const cacheMode = self.registration.active !== null ? "reload" : "force-cache";
    const files = installed;
    const answers = await Promise.all(files.map((file) =>
        (file === pageFile ? fetchPage(cacheMode) : fetchChecked(file, cacheMode))));
    const wrong = files.filter((file, index) => answers[index] === null);
    if (wrong.length > 0) throw new Error(`${wrong.join(", ")}: not this release's files`);
    try {
        const cache = await caches.open(cacheName);
        await Promise.all(files.map((file, index) => cache.put(keyOf(file), answers[index])));
    } catch (error) {
        await caches.delete(cacheName);
        throw error;
    }
}

self.addEventListener("install", (event) => {
    event.waitUntil(install());
    self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The host has retired the game: what the worker keeps goes, and so does the worker, so the
// next load is the host's.
async function retire() {
    const names = (await caches.keys()).filter((name) => name.startsWith(cachePrefix));
    await Promise.all(names.map((name) => caches.delete(name)));
    await self.registration.unregister();
}

// What a visit the host answers does, after the page is shown: the page kept with the policies
// the host sent with it now, and every file the copy lacks fetched again, each only as the build
// made it. An answer that is not this release's page (a new release, a deploy still uploading)
// leaves the kept page as it is. A page that is not the game's, from a folder that no longer has
// service-worker.js, or Clear-Site-Data, retires it.
async function afterVisit(address) {
    const got = await hostAnswer(address, "no-cache");
    if (got !== null && clearsStorage(got.answer)) return retire();
    const cache = await caches.open(cacheName);
    const page = await keptFrom(pageFile, got);
    if (page !== null) {
        await cache.put(keyOf(pageFile), page);
    } else if (got !== null && await workerGone()) {
        return retire();
    }
    const files = installed.filter((file) => file !== pageFile);
    await Promise.all(files.map(async (file) => {
        if (await cache.match(keyOf(file)) !== undefined) return;
        const kept = await fetchChecked(file, "default");
        if (kept !== null) await cache.put(keyOf(file), kept);
    }));
}

// Whether the host says the worker's script is gone from the folder (404, 410).
async function workerGone() {
    try {
        const answer = await fetch(new Request(self.location.href, {cache: "no-cache"}));
        return answer.status === 404 || answer.status === 410;
    } catch {
        return false;
    }
}

// A visit's page says when it has loaded, so what follows its visit waits for that: a host's
// answer that clears the site's storage (the browser's own doing too), or a retirement, never
// takes a file from a page still loading. A page whose scripts never ran says nothing: its visit
// is followed all the same once it has had this long to load.
const loadMilliseconds = 10000;
const loading = new Map();

function loaded(clientId) {
    return new Promise((resolve) => {
        loading.set(clientId, resolve);
        setTimeout(resolve, loadMilliseconds);
    }).finally(() => loading.delete(clientId));
}

self.addEventListener("message", (event) => {
    if (event.data === "loaded") loading.get(event.source?.id)?.();
});

// A file asked for that is kept only on demand: the host's answer, kept where it holds the
// build's bytes.
async function keptOnDemand(file, request) {
    const answer = await fetch(request);
    const got = fromTheSite(answer) ? {answer, body: await answer.clone().arrayBuffer()} : null;
    const kept = await keptFrom(file, got);
    if (kept !== null) {
        await caches.open(cacheName).then((cache) => cache.put(keyOf(file), kept))
            .catch(() => {});
    }
    return answer;
}

// A kept file is served from the cache, whatever the request asks of its headers (Vary); any
// other request goes to the host, and a file kept on demand is kept then. A visit to the page,
// kept or not, is followed by afterVisit.
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    const address = event.request.url.split(/[?#]/)[0];
    const isPage = pageAddresses.includes(address);
    const key = isPage ? keyOf(pageFile) : address;
    const file = onDemandAt.get(address);
    // Matched without opening the cache, which would make it anew once a host retired the game.
    event.respondWith(caches.match(key, {cacheName, ignoreSearch: true, ignoreVary: true})
        .then((kept) => kept ?? (file === undefined ? fetch(event.request)
            : keptOnDemand(file, event.request))));
    if (isPage && event.request.mode === "navigate") {
        // A storage the browser clears meanwhile, or one that is full, keeps the copy as it is.
        event.waitUntil(loaded(event.resultingClientId).then(() => afterVisit(address))
            .catch(() => {}));
    }
});
