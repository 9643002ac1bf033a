// The page as a site: what axe-core and Chromium's accessibility tree find, the
// Content-Security-Policy that refuses any inline script, play offline after one visit, what
// Chromium says of installing it, play from the site's folder opened from disk with nothing
// logged, the first screen with JavaScript off, and the game portals' zip played in a sandboxed
// frame of another origin.
import {execFileSync} from "node:child_process";
import {readdirSync, readFileSync, statSync, writeFileSync} from "node:fs";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";

import {
    expectClean, launchBrowser, newGamePage, newRecord, phone, waitForScreen, waitUntil,
    withFolder,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {goToMenu, keyboard, openGame} from "./game_steps.mjs";

// The violations axe-core reports as serious or critical.
async function seriousViolations(page, run) {
    const source = readFileSync(join(resolve(run.options["node-modules"]), "axe-core/axe.min.js"),
        "utf8");
    // Evaluated by the browser's debugger, which the page's policy does not govern.
    await page.evaluate(source);
    const violations = await page.evaluate(async () =>
        (await window.axe.run(document, {resultTypes: ["violations"]})).violations);
    return violations.filter((violation) => ["serious", "critical"].includes(violation.impact))
        .map((violation) => `${violation.id} (${violation.nodes.map((node) => node.target)
            .join(" ")})`);
}

// The nodes of Chromium's accessibility tree with a role and a name.
async function accessibilityTree(page) {
    const session = await page.createCDPSession();
    const {nodes} = await session.send("Accessibility.getFullAXTree");
    await session.detach();
    return nodes.filter((node) => !node.ignored).map((node) => ({
        role: node.role?.value,
        name: node.name?.value ?? "",
        live: node.properties?.find((property) => property.name === "live")?.value?.value,
    }));
}

async function accessibility(run) {
    for (const [where, options] of [["a desktop", {}], ["a phone", phone]]) {
        const page = await openGame(run, options);
        const tree = await accessibilityTree(page);
        if (!tree.some((node) => node.role === "region" && node.name === "ゲーム画面")) {
            throw new Error(`${where}: no region named ゲーム画面 in the accessibility tree`);
        }
        if (!tree.some((node) => node.role === "textbox" && node.name.includes("ゲームへの入力"))) {
            throw new Error(`${where}: the game's input has no Japanese name`);
        }
        if (!tree.some((node) => node.live === "polite")) {
            throw new Error(`${where}: no polite live region in the accessibility tree`);
        }
        for (const screen of ["the first screen", "the battle menu"]) {
            if (screen === "the battle menu") await goToMenu(page, run, keyboard(page));
            const found = await seriousViolations(page, run);
            if (found.length > 0) {
                throw new Error(`${where}, ${screen}: axe-core finds ${found.join("; ")}`);
            }
        }
        await page.close();
    }
}

async function policy(run) {
    // The refusal this check causes on purpose is its own, not the run's.
    const page = await openGame({...run, record: newRecord()});
    const policyText = await page.$eval('meta[http-equiv="Content-Security-Policy"]',
        (meta) => meta.getAttribute("content"));
    for (const part of ["script-src 'self' 'wasm-unsafe-eval'", "object-src 'none'",
        "base-uri 'none'"]) {
        if (!policyText?.includes(part)) throw new Error(`the policy lacks ${part}: ${policyText}`);
    }
    // An inline script, as an injection would add one: refused, and reported. An inline script
    // that may run runs as it is added, so the flag is looked at once the refusal is reported.
    const ran = await page.evaluate(async () => {
        const reported = new Promise((done) =>
            document.addEventListener("securitypolicyviolation", done, {once: true}));
        const probe = document.createElement("script");
        probe.textContent = "window.rozundaProbeRan = true;";
        document.body.append(probe);
        if (window.rozundaProbeRan === true) return true;
        await Promise.race([reported, new Promise((done) => setTimeout(done, 5000))]);
        return window.rozundaProbeRan === true;
    });
    if (ran) throw new Error("an inline script ran");
    const violations = await page.evaluate(() => window.rozundaTest.violations);
    if (!violations.some((violation) => violation.startsWith("script-src-elem inline"))) {
        throw new Error(`the inline script was not reported refused: ${violations.join(", ")}`);
    }
    await page.close();
}

async function offline(run) {
    const page = await openGame(run);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitUntil(page, () => page.evaluate(async () =>
        (await caches.keys()).some((name) => name.startsWith("rozunda "))),
    "the site's files kept for offline play");
    await page.setOfflineMode(true);
    await page.reload();
    await waitForScreen(page, run.screens.story(0), "the first screen, offline");
    await page.keyboard.press("Enter");
    await waitForScreen(page, run.screens.story(1), "the second screen, offline");
    await page.setOfflineMode(false);
    await page.close();
}

async function installable(run) {
    await withFolder("rozunda-profile-", async (profile) => {
        const browser = await launchBrowser("chromium", run.options.chromium,
            run.options["node-modules"], profile);
        try {
            const page = await browser.newPage();
            await page.goto(run.origin + "/");
            await page.evaluate(() => navigator.serviceWorker.ready);
            const session = await page.createCDPSession();
            const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
            if (installabilityErrors.length > 0) {
                throw new Error(`not installable: ${installabilityErrors
                    .map((error) => error.errorId).join(", ")}`);
            }
        } finally {
            await browser.close();
        }
    });
}

// What Chromium itself logs as an error for a page (a refused manifest, a failed load), which no
// script sees, read from its log through the DevTools protocol. Chromium reads a page's manifest
// when it offers to install the page; asking for the manifest on the log's own session does the
// same, and its answer comes after the log's entries.
async function chromiumLog(page) {
    const errors = [];
    const session = await page.createCDPSession();
    session.on("Log.entryAdded", ({entry}) => {
        if (entry.level === "error") errors.push(`${entry.text} ${entry.url ?? ""}`.trim());
    });
    await session.send("Log.enable");
    return {
        async errorsOnInstall() {
            await session.send("Page.getAppManifest");
            return errors;
        },
    };
}

async function fromDisk(run) {
    // A record of its own: its requests are file: URLs, not the served site's.
    const record = newRecord();
    const page = await newGamePage(run.browser, record);
    const log = run.engine === "chromium" ? await chromiumLog(page) : null;
    page.on("requestfailed", (request) =>
        record.errors.push(`${request.url()}: ${request.failure()?.errorText}`));
    await page.goto(pathToFileURL(join(resolve(run.options.site), "index.html")).href);
    await waitForScreen(page, run.screens.story(0), "the first screen, from disk");
    await page.keyboard.press("Enter");
    await waitForScreen(page, run.screens.story(1), "the second screen, from disk");
    const violations = await page.evaluate(() => window.rozundaTest.violations);
    if (violations.length > 0) throw new Error(`from disk, the policy refused ${violations}`);
    if (record.errors.length > 0) throw new Error(`from disk: ${record.errors.join("; ")}`);
    const logged = await log?.errorsOnInstall() ?? [];
    if (logged.length > 0) throw new Error(`from disk, Chromium logged ${logged.join("; ")}`);
    await page.close();
}

// With JavaScript off, the page still shows the game's first screen, from its own bytes, with
// the line that says the game needs JavaScript, and nothing to type into.
async function withoutScript(run) {
    const page = await newGamePage(run.browser, newRecord());
    await page.setJavaScriptEnabled(false);
    await page.goto(run.origin + "/");
    await waitForScreen(page, run.screens.story(0), "with JavaScript off, the first screen");
    const shown = await page.evaluate(() => ({
        text: document.body.innerText,
        controls: [...document.querySelectorAll("input, button")]
            .filter((control) => control.getClientRects().length > 0).length,
    }));
    if (!shown.text.includes("JavaScriptが必要") || !shown.text.includes("needs JavaScript")) {
        throw new Error(`with JavaScript off, no line says the game needs it:\n${shown.text}`);
    }
    if (shown.controls > 0) throw new Error(`with JavaScript off, ${shown.controls} controls show`);
    await page.close();
}

// The sandbox a portal's frame has: the least, and what portals often add.
const portalSandboxes = ["allow-scripts",
    "allow-scripts allow-same-origin allow-pointer-lock allow-popups"];

// The zip a portal takes: index.html at its root, the site's files and nothing else, under 1 MiB.
function checkPortalZip(run, folder) {
    const zip = run.options.zip;
    if (statSync(zip).size >= 1024 * 1024) {
        throw new Error(`the zip is ${statSync(zip).size} bytes`);
    }
    const listed = execFileSync(run.options.cmake, ["-E", "tar", "tf", zip], {encoding: "utf8"})
        .split("\n").filter((name) => name !== "").sort();
    const site = readdirSync(run.options.site).sort();
    if (listed.join(" ") !== site.join(" ")) {
        throw new Error(
            `the zip holds ${listed.join(", ")} instead of the site's ${site.join(", ")}`);
    }
    execFileSync(run.options.cmake, ["-E", "tar", "xf", resolve(zip)], {cwd: folder});
}

async function portal(run) {
    await withFolder("rozunda-portal-", (work) => portalIn(run, work));
}

// The portal check in the folder `work`.
async function portalIn(run, work) {
    const unzipped = join(work, "game");
    const host = join(work, "host");
    execFileSync(run.options.cmake, ["-E", "make_directory", unzipped, host]);
    checkPortalZip(run, unzipped);
    // The portal's page on one origin, with its own search field that takes the focus at load;
    // the game on another.
    const game = await serve(unzipped);
    const portalServer = await serve(host);
    try {
        for (const sandbox of portalSandboxes) {
            writeFileSync(join(host, "index.html"), `<!doctype html><html lang="en"><head>
<meta charset="utf-8"><link rel="icon" href="data:,"><title>A portal</title></head><body>
<input id="search" aria-label="Search the portal" autofocus>
<iframe title="rozunda" sandbox="${sandbox}" src="${originOf(game)}/" width="800" height="600">
</iframe></body></html>`);
            const record = newRecord();
            const page = await newGamePage(run.browser, record);
            await page.goto(originOf(portalServer) + "/");
            const inFrame = () => page.frames().find((candidate) =>
                candidate.url().startsWith(originOf(game)));
            await waitUntil(page, async () => inFrame() !== undefined, `${sandbox}: no game frame`);
            await waitForScreen(inFrame(), run.screens.story(0), `${sandbox}: the first screen`);
            const focused = await page.evaluate(() => document.activeElement?.id);
            if (focused !== "search") {
                throw new Error(
                    `${sandbox}: the game took the focus from the portal's search field`);
            }
            // The first click gives the game the keys.
            await inFrame().click("#screen");
            await page.keyboard.press("Enter");
            await waitForScreen(inFrame(), run.screens.story(1),
                `${sandbox}: after a click, Enter`);
            // The requests go to two origins, the portal's and the game's.
            expectClean(record, undefined, sandbox);
            await page.close();
        }
    } finally {
        game.close();
        portalServer.close();
    }
}

export const siteChecks = [
    ["axe-core and the accessibility tree, on a desktop and a phone", accessibility,
        {engine: "chromium", why: "the accessibility tree is read through the DevTools protocol"}],
    ["the Content-Security-Policy refuses an inline script", policy],
    ["offline after one visit", offline],
    ["installable", installable,
        {engine: "chromium", why: "what Chromium says of installing a page is its own"}],
    ["opened from disk, with nothing logged", fromDisk],
    ["the first screen with JavaScript off", withoutScript,
        {engine: "chromium", why: "Firefox's WebDriver BiDi cannot turn scripts off"}],
    ["the portals' zip, in a sandboxed frame of another origin", portal],
];
