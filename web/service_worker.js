// Keeps the site's files for playing offline: each build's files are kept under a cache named
// with that build's version, taken whole when the worker installs, served from there first, and
// the caches of earlier builds are dropped once this one is active. The build fills in the
// version and the list of files.
"use strict";

const version = "@ROZUNDA_SITE_VERSION@";
const files = [@ROZUNDA_SITE_FILES@];
const cacheName = `rozunda-${version}`;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(["./", ...files])));
    self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith("rozunda-") && name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
        .then((kept) => kept ?? fetch(event.request)));
});
