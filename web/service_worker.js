// Keeps the site's files for playing offline: each build's files are kept under a cache named
// with the worker's scope and that build's version, taken whole when the worker installs, served
// from there first, and the same scope's caches of earlier builds are dropped once this one is
// active. Other copies of the site on the same origin, under other scopes, keep theirs. The build
// fills in the version and each file's SHA-256 digest: a file is kept only as the build made it
// and as a browser can use it, so an answer cut short (a host serving a file it is still
// uploading, a broken proxy, a truncated cache) or served with the wrong type (a misconfigured
// host) never replaces a release that plays.
"use strict";

const version = "@ROZUNDA_SITE_VERSION@";
const digests = @ROZUNDA_SITE_DIGESTS@;
const cachePrefix = `rozunda ${self.registration.scope} `;
const cacheName = cachePrefix + version;

const hex = (buffer) => [...new Uint8Array(buffer)]
    .map((byte) => byte.toString(16).padStart(2, "0")).join("");

// The types a browser takes each kind of file as, by its name's ending: a script served as
// anything but JavaScript is refused under the host's nosniff, and would be refused from the cache
// too. The page is kept as "./".
const javaScript = ["text/javascript", "application/javascript", "application/x-javascript",
    "application/ecmascript", "application/x-ecmascript", "text/ecmascript", "text/x-javascript",
    "text/x-ecmascript", "text/jscript", "text/livescript"];
const typesByEnding = {
    "/": ["text/html"],
    ".html": ["text/html"],
    ".js": javaScript,
    ".png": ["image/png"],
    ".webmanifest": ["application/manifest+json", "application/json"],
};

// Whether the answer for `file` is one a browser can use: a plain 200 from the site itself, not
// redirected, with the type its kind needs.
function usable(file, response) {
    if (response.status !== 200 || response.type !== "basic" || response.redirected) return false;
    const ending = Object.keys(typesByEnding).find((end) => file.endsWith(end));
    const type = (response.headers.get("Content-Type") ?? "").split(";")[0].trim().toLowerCase();
    return ending !== undefined && typesByEnding[ending].includes(type);
}

// The host's answer for `file` if it is the build's file, served as a browser can use it, else
// null.
async function buildsOwn(file, cacheMode) {
    const response = await fetch(new Request(file, {cache: cacheMode}));
    if (!usable(file, response)) return null;
    const body = await response.clone().arrayBuffer();
    const digest = hex(await crypto.subtle.digest("SHA-256", body));
    return digest === digests[file] ? response : null;
}

// Fetches `file` as the build made it: first as `cacheMode` says, and once more from the host
// itself, past the HTTP cache, if that was not the build's file. Fails if neither was.
async function fetchChecked(file, cacheMode) {
    const response = await buildsOwn(file, cacheMode) ?? await buildsOwn(file, "reload");
    if (response === null) throw new Error(`${file} is not this release's file`);
    return response;
}

// On a first install the files come as the browser has them, from the HTTP cache the page has
// just filled where the host allows it, so a first visit fetches each file once. A worker that
// replaces an older one takes its files from the host itself: a host that sends max-age would
// otherwise hand it the older release's files again. Every file is checked before any is kept:
// if one is wrong the install fails, and the release already installed stays in use.
self.addEventListener("install", (event) => {
    const cacheMode = self.registration.active !== null ? "reload" : "default";
    const files = Object.keys(digests);
    event.waitUntil(Promise.all(files.map((file) => fetchChecked(file, cacheMode)))
        .then(async (responses) => {
            const cache = await caches.open(cacheName);
            await Promise.all(files.map((file, index) => cache.put(file, responses[index])));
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
const page = new URL("index.html", self.registration.scope).href;

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    const key = event.request.url.split("?")[0] === page ? self.registration.scope : event.request;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(key, {ignoreSearch: true}))
        .then((kept) => kept ?? fetch(event.request)));
});
