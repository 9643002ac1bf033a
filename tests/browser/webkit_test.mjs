// The page in WebKit, the engine of every iPhone's and iPad's browser and of Safari: Debian's
// WebKitGTK MiniBrowser, driven over WebDriver (webdriver_session.mjs) on the X display the
// environment gives (webkit_guarded.sh starts one of its own). The same steps as the other
// engines where WebDriver reaches them: the first screen from the HTML, a whole game typed to its
// end, one pasted whole with a real Ctrl+V from the X clipboard, Ctrl+D, Play again, the worker
// serving the game once the host answers nothing, the game's script missing, and axe-core at the
// first screen and the menu (with the browser checks' packages, where the test build installed
// them). Each check is a test of Node's test runner, in a session of its own.
//
// Usage: node [--test-name-pattern=PATTERN] webkit_test.mjs --site DIR --expected-texts PROGRAM
//            --driver PATH --browser PATH --xclip PATH --node-modules DIR
import {spawn} from "node:child_process";
import {existsSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {test} from "node:test";

import {linesOf, loadTexts, parseArguments, screensOf} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {keys, startWebKit} from "./webdriver_session.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "expected-texts", "driver", "browser", "xclip", "node-modules"]);
const axeScript = join(options["node-modules"], "axe-core/axe.min.js");
const texts = loadTexts(options["expected-texts"]);
const screens = screensOf(texts);
// The longest a check may take, well past the slowest on a loaded machine of two cores.
const checkLimit = 180000;

const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

// The screen's lines, as a player sees them: the document's text of the screen.
const screenLines = (browser) => browser.evaluate(() =>
    (document.getElementById("screen-text")?.textContent ?? "").split("\n"));

const same = (seen, expected) => seen.join("\n").replace(/\n+$/, "") ===
    expected.join("\n").replace(/\n+$/, "");

// Waits, for 10 s at most, until `condition()` resolves true.
async function waitUntil(condition, what) {
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline) {
        if (await condition()) return;
        await sleep(20);
    }
    throw new Error(`${what}: not within 10 s`);
}

async function waitForScreen(browser, expected, what) {
    let seen = [];
    await waitUntil(async () => same(seen = await screenLines(browser), expected), what)
        .catch(() => {
            throw new Error(`${what}: the screen shows\n${seen.join("\n")}\ninstead of\n` +
                expected.join("\n"));
        });
}

const exitStatus = (browser) => browser.evaluate(() =>
    document.getElementById("screen").dataset.exitStatus ?? null);

async function waitForExitStatus(browser, status, what) {
    await waitUntil(async () => await exitStatus(browser) === status,
        `${what}: the exit status ${status}`);
}

const enter = (browser) => browser.type("#game-input", keys.enter);

// From the first screen to the battle's menu, one Enter a screen.
async function goToMenu(browser) {
    for (let index = 1; index <= 8; ++index) {
        await enter(browser);
        await waitForScreen(browser, screens.story(index), `story screen ${index + 1}`);
    }
    await enter(browser);
    await waitForScreen(browser, screens.lastStory, "the last story screen");
    await enter(browser);
    await waitForScreen(browser, [...screens.lastStory, "", ...linesOf(texts.openingLines)],
        "the battle's opening");
    await enter(browser);
    await waitForScreen(browser, screens.menu, "the menu");
}

// From the menu, attacks until the battle ends: each turn's screens one Enter each.
async function attackToTheEnd(browser) {
    for (let turn = 0; turn < 100; ++turn) {
        await browser.type("#game-input", "1" + keys.enter);
        for (const next of [texts.attackTrace, texts.attackAction, texts.monsterAttack]) {
            await waitUntil(async () => (await screenLines(browser))[0]
                .startsWith(linesOf(next)[0]), `the screen starting ${next}`);
            const seen = await screenLines(browser);
            if ([texts.winText, texts.attackLossText].some((end) => same(seen, linesOf(end)))) {
                return;
            }
            await enter(browser);
        }
        await waitUntil(async () => {
            const seen = await screenLines(browser);
            return same(seen, screens.menu) ||
                [texts.winText, texts.attackLossText].some((end) => same(seen, linesOf(end)));
        }, "the menu or the battle's end");
        if (await exitStatus(browser) !== null) return;
    }
    throw new Error("the battle did not end within 100 attacks");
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

// A session on a server of the site of its own; `work(browser, server)` then runs in it.
async function inWebKit(work) {
    const server = await serve(options.site);
    const browser = await startWebKit(options.driver, options.browser);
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
    ["the first screen from the page itself, then the game's own", (browser, server) =>
        browser.goto(originOf(server) + "/").then(async () => {
            await waitForScreen(browser, screens.story(0), "the first screen");
            await enter(browser);
            await waitForScreen(browser, screens.story(1), "the game's second screen");
        })],
    ["a whole game typed to its end, and Play again", async (browser, server) => {
        await browser.goto(originOf(server) + "/");
        await waitForScreen(browser, screens.story(0), "the first screen");
        await goToMenu(browser);
        await attackToTheEnd(browser);
        await waitForExitStatus(browser, "0", "the battle's end");
        await browser.click(".play-again");
        await waitForScreen(browser, screens.story(0), "Play again: the first screen");
        await enter(browser);
        await waitForScreen(browser, screens.story(1), "Play again: the game plays");
    }],
    ["a whole game pasted with Ctrl+V, many lines at once", async (browser, server) => {
        await browser.goto(originOf(server) + "/");
        await waitForScreen(browser, screens.story(0), "the first screen");
        const script = "\n".repeat(Number(texts.entersToMenu)) + "1\n\n\n\n".repeat(100);
        await withClipboard(script, async () => {
            await browser.evaluate(() => document.getElementById("game-input").focus());
            await browser.pressWithControl("v");
            await waitForExitStatus(browser, "0", "a pasted game");
        });
        const seen = await screenLines(browser);
        if (![texts.winText, texts.attackLossText].some((end) => same(seen, linesOf(end)))) {
            throw new Error(`the pasted game ends on\n${seen.join("\n")}`);
        }
    }],
    ["Ctrl+D at the menu ends the input with status 1", async (browser, server) => {
        await browser.goto(originOf(server) + "/");
        await waitForScreen(browser, screens.story(0), "the first screen");
        await goToMenu(browser);
        await browser.pressWithControl("d");
        await waitForExitStatus(browser, "1", "Ctrl+D at the menu");
    }],
    ["the worker serves the game once the host answers nothing", async (browser, server) => {
        await browser.goto(originOf(server) + "/");
        await waitForScreen(browser, screens.story(0), "the first screen");
        await waitUntil(() => browser.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration?.active !== null && registration?.active !== undefined &&
                navigator.serviceWorker.controller !== null && (await caches.keys()).length > 0;
        }), "the worker active, controlling the page, with its files kept");
        server.mounts = {};
        await browser.reload();
        await waitForScreen(browser, screens.story(0), "the host gone: the first screen");
        await enter(browser);
        await waitForScreen(browser, screens.story(1), "the host gone: the game plays");
    }],
    ["the game's script missing: the page says so", async (browser, server) => {
        server.missing.set("/rozunda.js", Infinity);
        await browser.goto(originOf(server) + "/");
        await waitUntil(() => browser.evaluate(() => {
            const line = document.querySelector(".cannot-start");
            return line !== null && getComputedStyle(line).display !== "none" &&
                line.innerText.includes("読み込めませんでした") &&
                line.innerText.includes("could not be loaded") &&
                document.getElementById("game-input").readOnly;
        }), "the line that says the game could not be loaded, the field read-only");
    }],
    ["axe-core at the first screen and at the menu", async (browser, server) => {
        await browser.goto(originOf(server) + "/");
        await waitForScreen(browser, screens.story(0), "the first screen");
        const atFirst = await seriousViolations(browser);
        await goToMenu(browser);
        const atMenu = await seriousViolations(browser);
        if (atFirst.length + atMenu.length > 0) {
            throw new Error(`axe-core finds at the first screen: ${atFirst.join("; ")}; at the ` +
                `menu: ${atMenu.join("; ")}`);
        }
    }, existsSync(axeScript) ? false : `no axe-core in ${options["node-modules"]}: the test ` +
        "build installs it with the other browsers' packages"],
];

for (const [name, check, skip = false] of checks) {
    test(name, {skip, timeout: checkLimit}, () => inWebKit(check));
}
