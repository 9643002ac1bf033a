// The page kept for playing offline, when it is played from a web host: its web app manifest
// linked and its service worker (web/service-worker.js) registered, told once the page has loaded.
// Gives keepForOffline, for web/game_run.js.

// From disk the page needs no keeping, and the browser could not read the manifest. A sandboxed
// frame with no origin of its own may refuse even the question (reading navigator.serviceWorker
// throws) or the registration: the game plays on without it.
export function keepForOffline() {
    if (location.protocol !== "https:" && location.protocol !== "http:") return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    let workers = null;
    try {
        workers = navigator.serviceWorker ?? null;
    } catch {
        return;
    }
    // Registered once the page has loaded, so that a first install finds each file in the
    // browser's cache, as the page loaded it; the worker asks the host about the page then too.
    addEventListener("load", () => {
        workers?.register("service-worker.js").catch(() => {});
        workers?.controller?.postMessage("loaded");
    });
}
