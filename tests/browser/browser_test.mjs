// The page played in a real browser (Debian's chromium, headless, through playwright-core), as a
// player plays it: keys typed, the terminal's rows read back. The site is served on 127.0.0.1 for
// the test's length. The expected texts come from the tests' one spelling of them.
//
// Usage: node browser_test.mjs --site DIR --node-modules DIR --expected-texts PROGRAM
//            --chromium PATH [--figures] [--screenshot FILE]
import {execFileSync} from "node:child_process";
import {readdirSync, readFileSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {createRequire} from "node:module";
import {extname, join, resolve, sep} from "node:path";

const options = parseArguments(process.argv.slice(2));
const {chromium} = createRequire(join(resolve(options["node-modules"]), "noop.js"))("playwright-core");
const texts = JSON.parse(execFileSync(options["expected-texts"], ["--json"], {encoding: "utf8"}));
const siteLimit = 1024 * 1024;
const interruptedStatus = "130";

function parseArguments(words) {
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
    for (const needed of ["site", "node-modules", "expected-texts", "chromium"]) {
        if (!parsed[needed]) throw new Error(`--${needed} is needed`);
    }
    return parsed;
}

// ---- The site, served on 127.0.0.1 from a free port, files only from its own folder ----

const contentTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
};

function serve(folder) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = resolve(root, "." + (path === "/" ? "/index.html" : path));
        let body = null;
        if (file.startsWith(root + sep)) {
            try {
                body = readFileSync(file);
            } catch {
                body = null;
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {"Content-Type": contentTypes[extname(file)] ?? "application/octet-stream"});
        response.end(body);
    });
    return new Promise((started) => server.listen(0, "127.0.0.1", () => started(server)));
}

function siteSize(folder) {
    return readdirSync(folder).reduce((total, name) => total + statSync(join(folder, name)).size, 0);
}

// ---- Reading the terminal as the player sees it ----

// The lines a text shows on the terminal, without the empty line after its last line break.
function linesOf(text) {
    const lines = text.split("\n");
    if (lines.at(-1) === "") lines.pop();
    return lines;
}

// The terminal's rows as shown, trailing blanks and empty rows at the bottom left out.
async function screen(page) {
    return page.evaluate(() => {
        const rows = [...document.querySelectorAll("#terminal .xterm-rows > div")].map((row) =>
            row.textContent.replace(/\u00a0/g, " ").trimEnd());
        while (rows.length > 0 && rows.at(-1) === "") rows.pop();
        return rows;
    });
}

function same(seen, expected) {
    return seen.length === expected.length && seen.every((line, index) => line === expected[index]);
}

// Waits until the terminal shows exactly these lines.
async function waitForScreen(page, expected, what) {
    const deadline = Date.now() + 10000;
    let seen = [];
    while (Date.now() < deadline) {
        seen = await screen(page);
        if (same(seen, expected)) return;
        await page.waitForTimeout(20);
    }
    throw new Error(`${what}: the terminal shows\n${seen.join("\n")}\ninstead of\n${expected.join("\n")}`);
}

// The terminal still shows the same lines a little later: nothing more came.
async function expectStill(page, expected, what) {
    await page.waitForTimeout(300);
    const seen = await screen(page);
    if (!same(seen, expected)) throw new Error(`${what}: the terminal changed to\n${seen.join("\n")}`);
}

// Waits until the terminal's first row starts with the text: the screen it begins has come.
async function waitForFirstRow(page, start) {
    await page.waitForFunction((text) => document.querySelector("#terminal .xterm-rows > div")
        .textContent.startsWith(text), start, {timeout: 10000});
}

async function exitStatus(page) {
    return page.locator("#terminal").getAttribute("data-exit-status");
}

async function waitForExitStatus(page, status, what) {
    await page.waitForFunction((wanted) =>
        document.getElementById("terminal").dataset.exitStatus === wanted, status, {timeout: 10000})
        .catch(async () => {
            throw new Error(`${what}: exit status ${await exitStatus(page)} instead of ${status}`);
        });
}

const storyScreen = (index) => linesOf(texts["storyScreen" + index]);
const lastStoryScreen = linesOf(texts.storyText9 + texts.monsterAppears + texts.nextPrompt);
const menu = linesOf(texts.menu);

// ---- Playing ----

async function openGame(browser, record) {
    const page = await browser.newPage();
    page.on("request", (request) => record.requests.push(request.url()));
    page.on("pageerror", (error) => record.errors.push(String(error)));
    page.on("console", (message) => {
        if (message.type() === "error") record.errors.push(message.text());
    });
    await page.goto(record.origin + "/");
    await waitForScreen(page, storyScreen(0), "the first screen");
    return page;
}

// From the menu, attacks until an end text shows; returns it.
async function attackToTheEnd(page) {
    for (let turn = 0; turn < 100; ++turn) {
        await waitForScreen(page, menu, "the menu");
        await page.keyboard.type("1");
        await page.keyboard.press("Enter");
        for (const next of [texts.attackTrace, texts.attackAction, texts.monsterAttack]) {
            await waitForFirstRow(page, linesOf(next)[0]);
            await page.keyboard.press("Enter");
        }
        const deadline = Date.now() + 10000;
        while (Date.now() < deadline) {
            const seen = await screen(page);
            const end = [texts.winText, texts.attackLossText].find((text) => same(seen, linesOf(text)));
            if (end) return end;
            if (same(seen, menu)) break;
            await page.waitForTimeout(20);
        }
    }
    throw new Error("no end text after 100 turns");
}

async function wholeGame(browser, record) {
    const page = await openGame(browser, record);
    await page.keyboard.press("Enter");
    await waitForScreen(page, storyScreen(1), "after Enter, the second screen alone");

    // Japanese committed from an input method, on one line: it ends this wait only.
    await page.keyboard.insertText("ロズンダ");
    await page.keyboard.type("abc");
    await page.keyboard.press("Enter");
    await waitForScreen(page, storyScreen(2), "a line of several characters");
    await expectStill(page, storyScreen(2), "a line of several characters ended more than one wait");

    // Enters typed ahead, faster than the game answers, each end one wait.
    for (let count = 0; count < 3; ++count) await page.keyboard.press("Enter");
    await waitForScreen(page, storyScreen(5), "three Enters typed ahead");
    await expectStill(page, storyScreen(5), "three Enters typed ahead");

    // Pasted text is typed: each line break an Enter.
    await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData("text/plain", "x\ny\n");
        document.querySelector("#terminal textarea").dispatchEvent(
            new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
    });
    await waitForScreen(page, storyScreen(7), "two pasted lines");

    await page.keyboard.press("Enter");
    await waitForScreen(page, storyScreen(8), "the ninth screen");
    await page.keyboard.press("Enter");
    await waitForScreen(page, lastStoryScreen, "the last story screen");
    // Its Enter echoes a line break, then the battle's opening lines come under it.
    await page.keyboard.press("Enter");
    await waitForScreen(page, [...lastStoryScreen, "", ...linesOf(texts.openingLines)],
        "the battle's opening under the last story screen");
    await page.keyboard.press("Enter");
    await waitForScreen(page, menu, "the menu alone");

    // Backspace erases what it should and no more: 4 becomes 1 before Enter.
    await page.keyboard.type("4");
    await waitForScreen(page, [menu[0], menu[1] + "4"], "the 4 echoed");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await waitForScreen(page, menu, "Backspace, twice, erased the 4 and nothing more");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await waitForScreen(page, linesOf(texts.firstAttackScreen), "the attack's first screen");
    await page.keyboard.press("Enter");
    await waitForFirstRow(page, texts.attackAction);
    if (options.screenshot) {
        await page.waitForTimeout(200);
        await page.locator("main").screenshot({path: options.screenshot});
    }
    await page.keyboard.press("Enter");
    await page.keyboard.press("Enter");
    await waitForScreen(page, menu, "the menu after a turn");

    await page.keyboard.type("x");
    await page.keyboard.press("Enter");
    await waitForScreen(page, linesOf(texts.invalidSelectionScreen), "an invalid entry");
    await page.keyboard.press("Enter");

    const end = await attackToTheEnd(page);
    await waitForExitStatus(page, "0", "a game to its end text");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await expectStill(page, linesOf(end), "after the end text");
    await page.close();
}

async function interrupted(browser, record) {
    const page = await openGame(browser, record);
    await page.keyboard.press("Control+C");
    await waitForExitStatus(page, interruptedStatus, "Ctrl+C");
    const first = storyScreen(0);
    const withEcho = [...first.slice(0, -1), first.at(-1) + "^C"];
    await waitForScreen(page, withEcho, "Ctrl+C echoed");
    await page.keyboard.press("Enter");
    await expectStill(page, withEcho, "after Ctrl+C");
    await page.close();
}

async function inputEnded(browser, record) {
    const page = await openGame(browser, record);
    await page.keyboard.press("Control+D");
    await waitForExitStatus(page, "1", "Ctrl+D on an empty line");
    await page.close();
}

// ---- Figures ----

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function figures(browser, record) {
    const loads = [];
    for (let count = 0; count < 7; ++count) {
        const page = await browser.newPage();
        const start = Date.now();
        await page.goto(record.origin + "/");
        await waitForScreen(page, storyScreen(0), "the first screen");
        loads.push(Date.now() - start);
        await page.close();
    }
    const page = await openGame(browser, record);
    const changes = [];
    for (let index = 1; index < 9; ++index) {
        // From the key press to the next screen shown in the terminal's rows.
        const shown = page.evaluate((expected) => new Promise((done) => {
            const rows = document.querySelector("#terminal .xterm-rows");
            let pressed = null;
            document.addEventListener("keydown", () => { pressed ??= performance.now(); },
                {capture: true, once: true});
            new MutationObserver((changes, observer) => {
                if (pressed !== null && rows.textContent.includes(expected)) {
                    observer.disconnect();
                    done(performance.now() - pressed);
                }
            }).observe(rows, {childList: true, subtree: true, characterData: true});
        }), linesOf(texts["storyText" + index])[0]);
        await page.waitForTimeout(50);
        await page.keyboard.press("Enter");
        changes.push(await shown);
    }
    await page.close();
    console.log(`figures: site ${siteSize(options.site)} bytes; first screen ${median(loads)} ms ` +
        `after loading (median of ${loads.length}); a screen change ${median(changes).toFixed(1)} ms ` +
        `(median of ${changes.length})`);
}

// ---- The run ----

const server = await serve(options.site);
const record = {origin: `http://127.0.0.1:${server.address().port}`, requests: [], errors: []};
const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync"],
});
let failed = false;
try {
    const size = siteSize(options.site);
    if (size > siteLimit) throw new Error(`the site is ${size} bytes, over ${siteLimit}`);
    for (const [name, play] of [["a whole game", wholeGame], ["Ctrl+C", interrupted],
        ["Ctrl+D", inputEnded]]) {
        await play(browser, record);
        console.log(`ok: ${name}`);
    }
    const foreign = record.requests.filter((url) => !url.startsWith(record.origin + "/"));
    if (foreign.length > 0) throw new Error(`requests outside the site: ${foreign.join(", ")}`);
    if (record.errors.length > 0) throw new Error(`script errors: ${record.errors.join("; ")}`);
    console.log(`ok: ${record.requests.length} requests, all to the site; no script error`);
    if (options.figures) await figures(browser, record);
} catch (error) {
    console.error(`FAIL: ${error.message}`);
    failed = true;
} finally {
    await browser.close();
    server.close();
}
process.exit(failed ? 1 : 0);
