// Driving the page in Debian's Chromium and Firefox (headless, through puppeteer-core: the DevTools
// protocol for Chromium, WebDriver BiDi for Firefox), the one module that the browser test, the
// page's figures (bench/page_figures.mjs) and the README's pictures (resources/make_pictures.mjs)
// share: the command line, the tests' expected texts, the browsers, the devices they emulate, the
// site's server (site_server.mjs, given on from here), the keys as a player types them, and the
// screen read as a player sees it: the document's text of the screen and what the field holds.
import {execFileSync} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";

import {originOf, serve} from "./site_server.mjs";

export {originOf, serve, siteSize} from "./site_server.mjs";

// A phone, as the checks, the figures and the pictures emulate it.
export const phone = {
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
};

// Reads `--name value` and `--flag` words; every name in `needed` must be given.
export function parseArguments(words, needed) {
    const parsed = {};
    for (let index = 0; index < words.length; ++index) {
        const name = words[index].replace(/^--/, "");
        const value = words[index + 1];
        if (value === undefined || value.startsWith("--")) {
            parsed[name] = true;
        } else {
            parsed[name] = value;
            ++index;
        }
    }
    for (const name of needed) {
        if (!parsed[name]) throw new Error(`--${name} is needed`);
    }
    return parsed;
}

// The tests' expected texts, from the program that spells them once for every test.
export function loadTexts(program) {
    return JSON.parse(execFileSync(program, ["--json"], {encoding: "utf8"}));
}

export const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

// Runs `work(folder)` with a new folder named from `prefix` inside `parent` (the temporary
// folder, TMPDIR, which the tests' CTest sets inside the build folder, unless given), and removes
// the folder however `work` ends.
export async function withFolder(prefix, work, parent = tmpdir()) {
    const folder = mkdtempSync(join(parent, prefix));
    try {
        return await work(folder);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

// Chromium reaches for Google's services at every start unless told not to; the machines that run
// the tests reach no network. As root it does not start without --no-sandbox, which players,
// never root, do not need.
const chromiumArguments = ["--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])];

function puppeteer(nodeModules) {
    return createRequire(join(resolve(nodeModules), "noop.js"))("puppeteer-core");
}

// Starts a browser, headless: `engine` is "chromium" or "firefox", at `path`, with puppeteer-core
// from the given node_modules folder. `userDataDir` gives it a profile of its own, as a player's
// browser has; what Chromium says of installing a page needs one.
export async function launchBrowser(engine, path, nodeModules, userDataDir = undefined) {
    return puppeteer(nodeModules).launch({
        browser: engine === "firefox" ? "firefox" : "chrome",
        executablePath: path,
        headless: true,
        args: engine === "firefox" ? [] : chromiumArguments,
        userDataDir,
    });
}

// Serves the site (--site) on 127.0.0.1 and, in each browser given (--chromium, --firefox), runs
// `work(browser, origin, engine)`; then stops them and ends the process, with status 1 if `work`
// threw in any.
export async function runInBrowsers(options, work) {
    const server = await serve(options.site);
    let failed = false;
    for (const engine of ["chromium", "firefox"].filter((name) => options[name])) {
        const browser = await launchBrowser(engine, options[engine], options["node-modules"]);
        try {
            await work(browser, originOf(server), engine);
        } catch (error) {
            console.error(`FAIL in ${engine}: ${error.message}`);
            failed = true;
        } finally {
            await browser.close();
        }
    }
    server.close();
    process.exit(failed ? 1 : 0);
}

// An empty record of what pages request, the script errors they meet and what the page's policy
// refuses (see newGamePage).
export function newRecord() {
    return {requests: [], errors: [], violations: []};
}

// What the page's own policy refuses is said on the console with this start, so every engine
// reports it the same way.
const violationMark = "rozunda-test policy refused: ";

// A new page, in a browser context of its own (or in `view.context`, to share one origin's storage
// with other pages), shown as `view` says: {viewport, deviceScaleFactor, isMobile, hasTouch} as on
// a phone, {reducedMotion: "reduce"}. It asks the game's page for its test hook (see
// web/game_run.js). Every request, every script error and every Content-Security-Policy violation
// goes into `record` (requests, errors, violations); the page's own violations are in
// window.rozundaTest.violations too. Closing the page closes the context it made.
export async function newGamePage(browser, record, view = {}) {
    const context = view.context ?? await browser.createBrowserContext();
    const page = await context.newPage();
    if (!view.context) page.once("close", () => context.close().catch(() => {}));
    if (view.viewport) {
        await page.setViewport({...view.viewport, deviceScaleFactor: view.deviceScaleFactor ?? 1,
            isMobile: view.isMobile ?? false, hasTouch: view.hasTouch ?? false});
    }
    if (view.reducedMotion) await reduceMotion(page, view.reducedMotion);
    await page.evaluateOnNewDocument((mark) => {
        window.rozundaTest = {violations: []};
        document.addEventListener("securitypolicyviolation", (event) => {
            const text = `${event.violatedDirective} ${event.blockedURI}`;
            window.rozundaTest.violations.push(text);
            console.info(mark + text);
        });
    }, violationMark);
    page.on("request", (request) => record.requests.push(request.url()));
    page.on("pageerror", (error) => record.errors.push(String(error)));
    page.on("console", (message) => {
        if (message.text().startsWith(violationMark)) {
            record.violations?.push(message.text().slice(violationMark.length));
        } else if (message.type() === "error") {
            record.errors.push(message.text());
        }
    });
    return page;
}

// Fails unless the pages of `record` met no script error and nothing their policy refused, and,
// when `origin` is given, asked for nothing but files of that origin. `what` starts the message.
export function expectClean(record, origin, what) {
    const foreign = origin === undefined ? []
        : record.requests.filter((url) => !url.startsWith(origin + "/"));
    if (foreign.length > 0) {
        throw new Error(`${what}: requests outside the site: ${foreign.join(", ")}`);
    }
    if (record.errors.length > 0) {
        throw new Error(`${what}: script errors: ${record.errors.join("; ")}`);
    }
    if (record.violations.length > 0) {
        throw new Error(`${what}: refused by the page's policy: ${record.violations.join("; ")}`);
    }
}

// Asks for reduced motion ("reduce") or not ("no-preference"), as the system would.
export function reduceMotion(page, value) {
    return page.emulateMediaFeatures([{name: "prefers-reduced-motion", value}]);
}

// Types text as an input method commits it, one character after another.
export async function insertText(page, text) {
    for (const character of text) await page.keyboard.sendCharacter(character);
}

// Pastes text into the focused element, as the browser's paste hands it to the page. Firefox
// gives a page's own paste event no text, so there the page sees an empty paste.
export function pasteText(page, text) {
    return page.evaluate((pasted) => {
        const data = new DataTransfer();
        data.setData("text/plain", pasted);
        document.activeElement.dispatchEvent(
            new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
}

// Presses a key with Control held, as Ctrl+C or Ctrl+D.
export async function pressWithControl(page, key) {
    await page.keyboard.down("Control");
    await page.keyboard.press(key);
    await page.keyboard.up("Control");
}

// The lines a text shows on the screen, without the empty line after its last line break.
export function linesOf(text) {
    const lines = text.split("\n");
    if (lines.at(-1) === "") lines.pop();
    return lines;
}

// The lines the screen shows: its text and, after it, the line the player is typing; trailing
// blanks and empty lines at the bottom left out. While the page is being loaded anew, it shows
// nothing.
export async function screen(page) {
    return page.evaluate(() => {
        const text = document.getElementById("screen-text");
        const field = document.getElementById("game-input");
        if (!text || !field) return [];
        const shown = (text.textContent + field.value).split("\n").map((line) => line.trimEnd());
        while (shown.length > 0 && shown.at(-1) === "") shown.pop();
        return shown;
    }).catch((error) => {
        if (/context was destroyed|navigat/i.test(error.message)) return [];
        throw error;
    });
}

export function same(seen, expected) {
    return seen.length === expected.length && seen.every((line, index) => line === expected[index]);
}

// Waits until the screen's lines pass `accepted(lines)`, for at most 10 s, and returns them;
// else fails with the message `failure(lines)` makes of the last lines seen.
export async function waitForLines(page, accepted, failure) {
    const deadline = Date.now() + 10000;
    let seen = [];
    while (Date.now() < deadline) {
        seen = await screen(page);
        if (accepted(seen)) return seen;
        await sleep(20);
    }
    throw new Error(failure(seen));
}

// Waits until the screen shows exactly these lines.
export async function waitForScreen(page, expected, what) {
    await waitForLines(page, (seen) => same(seen, expected), (seen) =>
        `${what}: the screen shows\n${seen.join("\n")}\ninstead of\n${expected.join("\n")}`);
}

// Once the page has settled (the game waits for the next key with every line typed so far read, or
// has ended), the screen still shows the same lines.
export async function expectStill(page, expected, what) {
    await waitUntil(page, (tested) => tested.evaluate(() => window.rozundaTest.settled()),
        `${what}: the page never settled`);
    const seen = await screen(page);
    if (!same(seen, expected)) {
        throw new Error(`${what}: the screen changed to\n${seen.join("\n")}`);
    }
}

// Waits until the screen's first line starts with the text: the screen it begins has come.
export async function waitForFirstRow(page, start) {
    await waitForLines(page, (seen) => (seen[0] ?? "").startsWith(start), (seen) =>
        `no screen starting "${start}": the screen shows\n${seen.join("\n")}`);
}

// The screens the checks wait for, from the expected texts.
export function screensOf(texts) {
    return {
        story: (index) => linesOf(texts["storyScreen" + index]),
        lastStory: linesOf(texts.storyText9 + texts.monsterAppears + texts.nextPrompt),
        menu: linesOf(texts.menu),
    };
}

// Waits until `condition(page)` resolves true, for at most `milliseconds`.
export async function waitUntil(page, condition, what, milliseconds = 10000) {
    const deadline = Date.now() + milliseconds;
    while (Date.now() < deadline) {
        if (await condition(page)) return;
        await sleep(20);
    }
    throw new Error(`${what}: not within ${milliseconds} ms`);
}

export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}
