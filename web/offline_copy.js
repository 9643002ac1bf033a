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
    workers?.register("service-worker.js").catch(() => {});
    // The worker asks the host about the page once it has loaded.
    addEventListener("load", () => workers?.controller?.postMessage("loaded"));
}
