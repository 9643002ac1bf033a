// Keeps the site's files for playing offline: each build's files are kept under a cache named
// with the worker's scope and that build's version, taken whole when the worker installs, served
// from there first, and the same scope's caches of earlier builds are dropped once this one is
// active. Other copies of the site on the same origin, under other scopes, keep theirs. The build
// fills in the version and the list of files.
"use strict";

const version = "@ROZUNDA_SITE_VERSION@";
const files = [@ROZUNDA_SITE_FILES@];
const cachePrefix = `rozunda ${self.registration.scope} `;
const cacheName = cachePrefix + version;

// On a first install the files come as the browser has them, from the HTTP cache the page has
// just filled where the host allows it, so a first visit fetches each file once. A worker that
// replaces an older one takes its files from the host itself: a host that sends max-age would
// otherwise hand it the older release's files again.
self.addEventListener("install", (event) => {
    const replacing = self.registration.active !== null;
    const requests = ["./", ...files].map((file) =>
        new Request(file, {cache: replacing ? "reload" : "default"}));
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(requests)));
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
