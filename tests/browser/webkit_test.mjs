// The page in WebKit, the engine of every iPhone's and iPad's browser and of Safari: Debian's
// WebKitGTK MiniBrowser, driven over WebDriver (webdriver_session.mjs) on the X display the
// environment gives (webkit_guarded.sh starts one of its own). The same steps as the other engines
// where WebDriver reaches them: the first screen from the HTML, a whole game typed to its end, one
// pasted whole with a real Ctrl+V from the X clipboard, Ctrl+D, Play again, Ctrl+C on a Russian
// layout, the host's opener and embedder policies on a visit the worker answers, the worker serving
// the game once the host answers nothing, a new release reaching the page over a host's max-age and
// then playing with the host gone, the game's script missing, the page with its JavaScript markup
// off, and axe-core at the first screen and the menu (with the browser checks' packages, where the
// test build installed them). Each check is a test of Node's test runner, in a session of its own.
//
// Usage: node [--test-name-pattern=PATTERN] webkit_test.mjs --site DIR --expected-texts PROGRAM
//            --driver PATH --browser PATH --xclip PATH --node-modules DIR
import {spawn} from "node:child_process";
import {existsSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {test} from "node:test";

import {attackToTheEnd, goToMenu} from "./game_steps.mjs";
import {
    linesOf, loadTexts, parseArguments, same, screen, screensOf, waitForScreen, waitUntil,
    withFolder,
} from "./page_driver.mjs";
import {hostMaxAge, laterRelease, reachRelease, workerSettled} from "./release_checks.mjs";
import {originOf, serve} from "./site_server.mjs";
import {keys, startWebKit} from "./webdriver_session.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "expected-texts", "driver", "browser", "xclip", "node-modules"]);
const axeScript = join(options["node-modules"], "axe-core/axe.min.js");
const texts = loadTexts(options["expected-texts"]);
const screens = screensOf(texts);
const run = {texts, screens};
// The longest a check may take, well past the slowest on a loaded machine of two cores.
const checkLimit = 180000;

// The session runs scripts in the page as puppeteer's pages do (evaluate), so the other engines'
// waits and game steps serve it as they are; only the keys are WebDriver's own.
const keysOf = (browser) => ({
    enter: () => browser.type("#game-input", keys.enter),
    digit: (digit) => browser.type("#game-input", digit),
});

const exitStatus = (browser) => browser.evaluate(() =>
    document.getElementById("screen").dataset.exitStatus ?? null);

async function waitForExitStatus(browser, status, what) {
    await waitUntil(browser, async () => await exitStatus(browser) === status,
        `${what}: the exit status ${status}`);
}

// Opens the site's page and waits for its first screen.
async function openGame(browser, server) {
    await browser.goto(originOf(server) + "/");
    await waitForScreen(browser, screens.story(0), "the first screen");
}

// Puts `text` on the X clipboard, as a player's copy does, for as long as `work()` runs: xclip
// holds it, in the foreground, until it is ended.
async function withClipboard(text, work) {
    const holder = spawn(options.xclip, ["-quiet", "-selection", "clipboard", "-in"],
        {stdio: ["pipe", "ignore", "inherit"]});
    const ended = new Promise((done) => holder.once("exit", done));
    holder.stdin.end(text);
    try {
        return await work();
    } finally {
        holder.kill();
        await ended;
    }
}

// A session on a server of the site of its own, served with `hosting` (site_server.mjs), its
// browser started with `browserArguments`; `work(browser, server)` then runs in it.
async function inWebKit(work, hosting = {}, browserArguments = []) {
    const server = await serve(options.site, hosting);
    const browser = await startWebKit(options.driver, options.browser, browserArguments);
    try {
        await work(browser, server);
    } finally {
        await browser.close();
        server.closeAllConnections?.();
        server.close();
    }
}

// The violations axe-core reports as serious or critical on the page as it stands. The script runs
// as the driver's, which the page's policy does not govern.
async function seriousViolations(browser) {
    const source = readFileSync(axeScript, "utf8");
    const violations = await browser.evaluate(`async () => {
        ${source}
        const found = await window.axe.run(document);
        if (found.passes.length === 0) throw new Error("axe-core checked nothing");
        return found.violations.filter((violation) =>
            ["serious", "critical"].includes(violation.impact)).map((violation) =>
            violation.id + " (" + violation.nodes.map((node) => node.target).join(" ") + ")");
    }`);
    return violations;
}

const checks = [
    ["the first screen from the page itself, then the game's own", async (browser, server) => {
        await openGame(browser, server);
        await keysOf(browser).enter();
        await waitForScreen(browser, screens.story(1), "the game's second screen");
    }],
    ["a whole game typed to its end, and Play again", async (browser, server) => {
        await openGame(browser, server);
        await goToMenu(browser, run, keysOf(browser));
        await attackToTheEnd(browser, run, keysOf(browser));
        await waitForExitStatus(browser, "0", "the battle's end");
        await browser.click(".play-again");
        await waitForScreen(browser, screens.story(0), "Play again: the first screen");
        await keysOf(browser).enter();
        await waitForScreen(browser, screens.story(1), "Play again: the game plays");
    }],
    ["a whole game pasted with Ctrl+V, many lines at once", async (browser, server) => {
        await openGame(browser, server);
        const script = "\n".repeat(Number(texts.entersToMenu)) + "1\n\n\n\n".repeat(100);
        await withClipboard(script, async () => {
            await browser.evaluate(() => document.getElementById("game-input").focus());
            await browser.pressWithControl("v");
            await waitForExitStatus(browser, "0", "a pasted game");
        });
        const seen = await screen(browser);
        if (![texts.winText, texts.attackLossText].some((end) => same(seen, linesOf(end)))) {
            throw new Error(`the pasted game ends on\n${seen.join("\n")}`);
        }
    }],
    ["Ctrl+D at the menu ends the input with status 1", async (browser, server) => {
        await openGame(browser, server);
        await goToMenu(browser, run, keysOf(browser));
        await browser.pressWithControl("d");
        await waitForExitStatus(browser, "1", "Ctrl+D at the menu");
    }],
    ["Ctrl+C on a Russian layout ends the game", async (browser, server) => {
        await openGame(browser, server);
        // The key where C stands, as a Russian layout sends it.
        await browser.evaluate(() => document.getElementById("game-input").dispatchEvent(
            new KeyboardEvent("keydown", {key: "с", code: "KeyC", ctrlKey: true, bubbles: true,
                cancelable: true})));
        await waitForExitStatus(browser, "130", "Ctrl+C on a Russian layout");
    }],
    ["the host's opener and embedder policies on a visit the worker answers",
        async (browser, server) => {
            server.headers.set("*", {count: Infinity, set: {
                "Cross-Origin-Opener-Policy": "same-origin",
                "Cross-Origin-Embedder-Policy": "require-corp"}});
            await openGame(browser, server);
            await workerSettled(browser);
            await browser.reload();
            await waitForScreen(browser, screens.story(0), "reloaded: the first screen");
            const isolated = await browser.evaluate(() =>
                navigator.serviceWorker.controller !== null && globalThis.crossOriginIsolated);
            if (!isolated) throw new Error("the visit the worker answers is not isolated");
        }],
    ["the worker serves the game once the host answers nothing", async (browser, server) => {
        await openGame(browser, server);
        await waitUntil(browser, () => browser.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration?.active !== null && registration?.active !== undefined &&
                navigator.serviceWorker.controller !== null && (await caches.keys()).length > 0;
        }), "the worker active, controlling the page, with its files kept");
        server.mounts = {};
        await browser.reload();
        await waitForScreen(browser, screens.story(0), "the host gone: the first screen");
        await keysOf(browser).enter();
        await waitForScreen(browser, screens.story(1), "the host gone: the game plays");
    }],
    ["a new release over a host that sends max-age, within three reloads, plays with the host gone",
        async (browser, server) => {
            await openGame(browser, server);
            await workerSettled(browser);
            await withFolder("rozunda-release-", async (folder) => {
                laterRelease(options.site, join(folder, "next"), "next");
                server.mounts = {"/": join(folder, "next")};
                await reachRelease(browser, run, "next");
                server.mounts = {};
            });
            await browser.reload();
            await waitForScreen(browser, screens.story(0), "the new release, the host gone");
            await keysOf(browser).enter();
            await waitForScreen(browser, screens.story(1), "the new release plays, the host gone");
        }, false, {maxAge: hostMaxAge}],
    ["the game's script missing: the page says so", async (browser, server) => {
        server.missing.set("/rozunda.js", Infinity);
        await browser.goto(originOf(server) + "/");
        await waitUntil(browser, () => browser.evaluate(() => {
            const line = document.querySelector(".cannot-start");
            return line !== null && getComputedStyle(line).display !== "none" &&
                line.innerText.includes("読み込めませんでした") &&
                line.innerText.includes("could not be loaded") &&
                document.getElementById("game-input").readOnly;
        }), "the line that says the game could not be loaded, the field read-only");
    }],
    ["with its JavaScript markup off: the first screen, and the line that the game needs it",
        async (browser, server) => {
            await openGame(browser, server);
            await waitUntil(browser, () => browser.evaluate(() => {
                const shown = (selector) => document.querySelector(selector)?.checkVisibility();
                return shown(".no-script") && document.querySelector(".no-script").innerText
                    .includes("JavaScript") && !shown(".cannot-start") && !shown(".game-form");
            }), "the line that says the game needs JavaScript, alone");
        }, false, {}, ["--enable-javascript-markup=false"]],
    ["axe-core at the first screen and at the menu", async (browser, server) => {
        await openGame(browser, server);
        const atFirst = await seriousViolations(browser);
        await goToMenu(browser, run, keysOf(browser));
        const atMenu = await seriousViolations(browser);
        if (atFirst.length + atMenu.length > 0) {
            throw new Error(`axe-core finds at the first screen: ${atFirst.join("; ")}; at the ` +
                `menu: ${atMenu.join("; ")}`);
        }
    }, existsSync(axeScript) ? false : `no axe-core in ${options["node-modules"]}: the test ` +
        "build installs it with the other browsers' packages"],
];

for (const [name, check, skip = false, hosting = {}, browserArguments = []] of checks) {
    test(name, {skip, timeout: checkLimit}, () => inWebKit(check, hosting, browserArguments));
}
