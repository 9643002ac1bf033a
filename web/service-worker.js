// Keeps the site's files for playing offline: each build's files are kept under a cache named
// with the worker's scope and that build's version, taken whole when the worker installs, served
// from there first, and the same scope's caches of earlier builds are dropped once this one is
// active. Other copies of the site on the same origin, under other scopes, keep theirs. The build
// fills in the version and each file's SHA-256 digest: a file is kept only as the build made it,
// so an answer cut short (a host serving a file it is still uploading, a broken proxy, a
// truncated cache) never replaces a release that plays. What is kept is the file's bytes, never
// the host's headers: each file is served from here with headers of the release's own, so no
// header a host sent for one visit (a policy, a character set, a wrong type, a Vary) outlives
// that visit.
"use strict";

const version = "@ROZUNDA_SITE_VERSION@";
const digests = @ROZUNDA_SITE_DIGESTS@;
const cachePrefix = `rozunda ${self.registration.scope} `;
const cacheName = cachePrefix + version;

const hex = (buffer) => [...new Uint8Array(buffer)]
    .map((byte) => byte.toString(16).padStart(2, "0")).join("");

// The type each kind of file is served with, by its name's ending, text in UTF-8 as the build
// writes it. The page is kept as "./"; its policy is in its own <meta>.
const typesByEnding = {
    "/": "text/html; charset=utf-8",
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json; charset=utf-8",
};
const typeOf = (file) => typesByEnding[Object.keys(typesByEnding)
    .find((ending) => file.endsWith(ending))] ?? "application/octet-stream";

// The bytes of `file` as the host answers, if they are the build's file, else null. An answer is
// taken whatever its headers say, if it comes from the site itself (a redirect followed within
// the site counts, one to elsewhere does not) with a success status (a 206 that holds the whole
// file counts too): the digest proves the bytes.
async function buildsOwn(file, cacheMode) {
    let response = null;
    try {
        response = await fetch(new Request(file, {cache: cacheMode}));
    } catch {
        return null;
    }
    if (!response.ok || response.type !== "basic") return null;
    const body = await response.arrayBuffer();
    const digest = hex(await crypto.subtle.digest("SHA-256", body));
    return digest === digests[file] ? body : null;
}

// Fetches `file` as the build made it: first as `cacheMode` says, and once more from the host
// itself, past the HTTP cache, if that was not the build's file. Fails if neither was.
async function fetchChecked(file, cacheMode) {
    const body = await buildsOwn(file, cacheMode) ?? await buildsOwn(file, "reload");
    if (body === null) throw new Error(`${file} is not this release's file`);
    return body;
}

// A kept file as the release serves it: its bytes with the release's own headers.
const served = (file, body) =>
    new Response(body, {status: 200, headers: {"Content-Type": typeOf(file)}});

// On a first install the files come as the browser has them, from the HTTP cache the page has
// just filled where the host allows it, so a first visit fetches each file once. A worker that
// replaces an older one takes its files from the host itself: a host that sends max-age would
// otherwise hand it the older release's files again. Every file is checked before any is kept:
// if one is wrong the install fails, and the release already installed stays in use.
self.addEventListener("install", (event) => {
    const cacheMode = self.registration.active !== null ? "reload" : "default";
    const files = Object.keys(digests);
    event.waitUntil(Promise.all(files.map((file) => fetchChecked(file, cacheMode)))
        .then(async (bodies) => {
            const cache = await caches.open(cacheName);
            await Promise.all(files.map((file, index) => cache.put(
                new URL(file, self.registration.scope).href, served(file, bodies[index]))));
        }));
    self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page is kept once, as the scope's own address: index.html is the same file.
const indexFile = new URL("index.html", self.registration.scope).href;

// A kept file is served from the cache, whatever the request asks of its headers (Vary); any
// other request goes to the host.
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    const address = event.request.url.split("?")[0];
    const key = address === indexFile ? self.registration.scope : address;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(key, {ignoreSearch: true, ignoreVary: true}))
        .then((kept) => kept ?? fetch(event.request)));
});
