// The page's figures for the README, measured in Debian's Chromium (headless, through
// puppeteer-core) on servers of their own on 127.0.0.1 that compress as static hosts do: the
// site's size, raw, with gzip -9 and with Brotli; the time from loading the page to the first
// frame that shows its first screen, beside the same for a floor page (a bare index.html that
// shows the game's first line in the same fonts, with no script), and the bytes loaded before
// that frame, as served; the same frame and paint on a repeat visit, the page answered by its
// service worker; and the time from a key press (or a tap) to the frame that shows the next
// screen. On a desktop with the local server, and on a phone profile (4× CPU slowdown,
// 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up). On the desktop, pastes of 20 KB, 100 KB and
// 1 MB of each kind of line, and a Backspace in a field that holds a line of 100,000 characters,
// against the same in a bare text field. It prints each kind of figure as a table; with --figures
// FOLDER it writes each table measured into its file there (docs/figures/page-*.md). It changes
// nothing else: resources/make_pictures.mjs retakes the README's pictures.
//
// Usage: node bench/page_figures.mjs --site DIR --zip PATH --node-modules DIR
//            --expected-texts PROGRAM --chromium PATH [--only sizes|loading|pastes|keys]
//            [--pairs N] [--figures FOLDER]
// (--zip: the portals' zip; --node-modules: the browser test's packages,
// build/test/browser_test/node_modules; --only sizes needs neither a browser nor its packages)
import {execFileSync} from "node:child_process";
import {readFileSync, writeFileSync} from "node:fs";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

import {siteSizesTable} from "./site_sizes.mjs";

import {
    launchBrowser, linesOf, loadTexts, median, newGamePage, newRecord, originOf, parseArguments,
    phone, runInBrowsers, screensOf, serve, sleep, waitForScreen, withFolder,
} from "../tests/browser/page_driver.mjs";
import {keyboard, touchKeys} from "../tests/browser/game_steps.mjs";

const options = parseArguments(process.argv.slice(2), ["site", "zip"]);
if (options.only !== "sizes") {
    parseArguments(process.argv.slice(2), ["node-modules", "expected-texts", "chromium"]);
}
// --only loading (the first screen against the floor page), --only pastes or --only keys measures
// those figures alone, with the sizes; --only sizes the sizes alone.
const measured = (figures) => options.only === undefined || options.only === figures;
// Each kind of figure measured, as the title of its table and the table's rows, in Markdown.
const tables = {
    sizes: {title: "The page's files", rows: siteSizesTable(options.site, options.zip)},
};
// Adds a row of `figure` and `value` to the table of `kind`, and shows it as it comes.
function addFigure(kind, title, figure, value) {
    tables[kind] ??= {title, rows: ["| figure | measured |", "|---|---|"]};
    tables[kind].rows.push(`| ${figure} | ${value} |`);
    console.error(`${figure}: ${value}`);
}
if (options.only === "sizes") {
    writeTables();
    process.exit(0);
}
const texts = loadTexts(options["expected-texts"]);
const screens = screensOf(texts);
const record = newRecord();
// How many times the site and the floor page are each loaded, in turn, on each profile
// (--pairs N for another number).
const pairs = Number(options.pairs ?? 40);

const profiles = {
    desktop: {name: "a desktop, local server", context: {viewport: {width: 1280, height: 720}},
        slow: false},
    phone: {name: "a phone profile", context: phone, slow: true},
};

// A page of the profile, throttled as a phone on a slow connection where the profile says so,
// with nothing kept from an earlier load.
async function profilePage(browser, profile) {
    const page = await newGamePage(browser, record, profile.context);
    if (profile.slow) {
        const session = await page.createCDPSession();
        await session.send("Emulation.setCPUThrottlingRate", {rate: 4});
        await session.send("Network.enable");
        await session.send("Network.emulateNetworkConditions", {
            offline: false,
            latency: 150,
            downloadThroughput: 1.6e6 / 8,
            uploadThroughput: 750e3 / 8,
        });
    }
    return page;
}

// Watches, from the start of every document, for the first animation frame whose page shows
// `text`, and records its time from the navigation's start; records the time the browser first
// painted any text, its first contentful paint; and the largest contentful paint so far, with the
// element it painted.
function watchForText(page, text) {
    return page.evaluateOnNewDocument((wanted) => {
        const look = () => {
            if (document.body?.textContent.includes(wanted)) {
                window.rozundaShown = performance.now();
                return;
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        new PerformanceObserver((list) => {
            const paint = list.getEntriesByName("first-contentful-paint")[0];
            if (paint) window.rozundaPainted = paint.startTime;
        }).observe({type: "paint", buffered: true});
        new PerformanceObserver((list) => {
            const largest = list.getEntries().at(-1);
            window.rozundaLargest = {time: largest.startTime,
                element: `${largest.element?.tagName ?? ""}.${largest.element?.className ?? ""}`};
        }).observe({type: "largest-contentful-paint", buffered: true});
    }, text);
}

// Resolves once the page has loaded and drawn three more frames, when every paint of its loading
// has been reported.
const loadedAndDrawn = (page) => page.evaluate(() => new Promise((done) => {
    const frames = (count) => (count === 0 ? setTimeout(done, 0)
        : requestAnimationFrame(() => frames(count - 1)));
    if (document.readyState === "complete") frames(3);
    else addEventListener("load", () => frames(3), {once: true});
}));

// Once the page has loaded: the bytes, as served (compressed), of the page and of every file that
// had come whole by the time `shown`.
function bytesLoadedBefore(page, shown) {
    return page.evaluate((before) => [...performance.getEntriesByType("navigation"),
        ...performance.getEntriesByType("resource")]
        .filter((entry) => entry.responseEnd <= before)
        .reduce((sum, entry) => sum + entry.encodedBodySize, 0), shown);
}

// Loads the page at `url` once, as a first-time player does: in a browser of its own, with no
// connection, cache or worker kept from another load. In milliseconds, the time to the first
// frame that shows the game's first line (`frame`), to the first contentful paint (`paint`) and
// to the largest (`largest`, and the element it painted); and the bytes loaded by the frame.
async function firstScreenTime(url, profile) {
    const browser = await launchBrowser("chromium", options.chromium, options["node-modules"]);
    try {
        const page = await profilePage(browser, profile);
        await watchForText(page, linesOf(texts.storyText0)[0]);
        await page.goto(url);
        await page.waitForFunction(() => window.rozundaShown !== undefined &&
            window.rozundaPainted !== undefined, {timeout: 30000});
        await loadedAndDrawn(page);
        const {frame, paint, largest} = await page.evaluate(() => ({frame: window.rozundaShown,
            paint: window.rozundaPainted, largest: window.rozundaLargest}));
        const bytes = await bytesLoadedBefore(page, frame);
        return {frame, paint, largest: largest.time, largestElement: largest.element, bytes};
    } finally {
        await browser.close();
    }
}

// Loads the page at `url` as a returning player does: a first visit in a browser of its own,
// until its service worker keeps the site and controls a page; then, in a new page of the same
// browser, throttled as the profile says, the visit measured as firstScreenTime measures one.
async function repeatScreenTime(url, profile) {
    const browser = await launchBrowser("chromium", options.chromium, options["node-modules"]);
    try {
        const context = await browser.createBrowserContext();
        const first = await newGamePage(browser, record, {...profile.context, context});
        await first.goto(url);
        await first.waitForFunction(async () => navigator.serviceWorker.controller !== null ||
            ((await navigator.serviceWorker.getRegistration())?.active ?? null) !== null &&
            (await caches.keys()).length > 0, {timeout: 30000});
        await first.close();
        const page = await profilePage(browser, {...profile,
            context: {...profile.context, context}});
        await watchForText(page, linesOf(texts.storyText0)[0]);
        await page.goto(url);
        await page.waitForFunction(() => window.rozundaShown !== undefined &&
            window.rozundaPainted !== undefined, {timeout: 30000});
        await loadedAndDrawn(page);
        const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
        if (!controlled) throw new Error("the repeat visit was not answered by the worker");
        return await page.evaluate(() =>
            ({frame: window.rozundaShown, paint: window.rozundaPainted}));
    } finally {
        await browser.close();
    }
}

// A first-time player's visit, in a browser of its own, from a host that sends validators (as
// static hosts do) or none: the bytes of the files the host sends until the page's worker keeps
// the site and nothing more has come for 3 s, and the files asked for.
async function firstVisitBytes(validators) {
    const server = await serve(options.site,
        validators ? {lastModified: new Date("2026-12-01T00:00:00Z")} : {});
    const browser = await launchBrowser("chromium", options.chromium, options["node-modules"]);
    try {
        const page = await newGamePage(browser, record);
        await page.goto(originOf(server) + "/");
        await page.waitForFunction(async () =>
            ((await navigator.serviceWorker.getRegistration())?.active ?? null) !== null &&
            (await caches.keys()).length > 0, {timeout: 30000});
        for (let sent = -1; sent !== server.bytesSent;) {
            sent = server.bytesSent;
            await sleep(3000);
        }
        return {bytes: server.bytesSent, files: [...server.requestCounts.keys()].sort()};
    } finally {
        await browser.close();
        server.close();
    }
}

// The median of the values and their interquartile range, the middle half's spread.
function spread(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (fraction) => sorted[Math.round(fraction * (sorted.length - 1))];
    return {median: median(values), range: at(0.75) - at(0.25)};
}

// The site's first screen against the floor page's, loaded in turn `pairs` times, so whatever
// the machine does meanwhile weighs on both alike: for the frame that shows it and for the first
// contentful paint, the medians of each and of the pairs' ratios, with their spread; and the
// bytes loaded.
async function firstScreenAgainstFloor(siteUrl, floorUrl, profile, pairs) {
    const loads = [];
    for (let pair = 0; pair < pairs; ++pair) {
        loads.push({site: await firstScreenTime(siteUrl, profile),
            floor: await firstScreenTime(floorUrl, profile)});
    }
    const figures = (time) => ({
        site: spread(loads.map((load) => load.site[time])).median,
        floor: spread(loads.map((load) => load.floor[time])).median,
        ratio: spread(loads.map((load) => load.site[time] / load.floor[time])),
    });
    const elements = [...new Set(loads.map((load) => load.site.largestElement))];
    return {frame: figures("frame"), paint: figures("paint"), largest: figures("largest"),
        largestElements: elements, bytes: median(loads.map((load) => load.site.bytes))};
}

// The lines a paste is made of, each with what it does: attacks end the game; a flight refused,
// an invalid selection and an empty line keep it going, back at the menu, to the paste's end.
const pastedLines = [
    {line: "1", what: "attacks"},
    {line: "4", what: "flights"},
    {line: "5", what: "invalid selections"},
    {line: "", what: "empty lines"},
];

// Pastes `kilobytes` KB of one line, each ended, into the field at the first screen, as one
// paste: the milliseconds the paste's handling holds the page, the milliseconds from the paste
// until the page has settled (the game has ended, or waits with every line read) and drawn its
// frame, and the longest task meanwhile (Chromium reports the tasks over 50 ms).
async function pasteTime(browser, origin, kilobytes, line) {
    const page = await profilePage(browser, profiles.desktop);
    await page.goto(origin + "/");
    await waitForScreen(page, screens.story(0), "the first screen");
    const times = await page.evaluate(async (size, pasted) => {
        let longestTask = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                longestTask = Math.max(longestTask, entry.duration);
            }
        }).observe({type: "longtask"});
        const data = new DataTransfer();
        data.setData("text/plain", (pasted + "\n").repeat(size * 1000 / (pasted.length + 1)));
        const field = document.getElementById("game-input");
        const start = performance.now();
        field.dispatchEvent(new ClipboardEvent("paste",
            {clipboardData: data, bubbles: true, cancelable: true}));
        const handled = performance.now() - start;
        while (!await window.rozundaTest.settled()) {
            await new Promise((next) => requestAnimationFrame(next));
        }
        const settled = performance.now() - start;
        // The long tasks are reported after they end.
        await new Promise((next) => setTimeout(next, 100));
        return {handled, settled, longestTask};
    }, kilobytes, line);
    await page.close();
    return times;
}

// Milliseconds from the next key press or touch to the first animation frame whose screen shows
// `expected`; fails after 10 s.
function timeToShow(page, expected) {
    return page.evaluate((text) => new Promise((done, fail) => {
        const screenText = document.getElementById("screen-text");
        let pressed = null;
        const start = () => { pressed ??= performance.now(); };
        document.addEventListener("keydown", start, {capture: true, once: true});
        document.addEventListener("pointerdown", start, {capture: true, once: true});
        const look = () => {
            if (pressed !== null && screenText.textContent.includes(text)) {
                done(performance.now() - pressed);
                return;
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        setTimeout(() => fail(new Error(`"${text}" not shown within 10 s`)), 10000);
    }), expected);
}

// The floor page, in a folder of its own: the game's first line on the screen's colours and in
// its fonts, and nothing else.
function writeFloorPage(folder) {
    // The screen's fonts, as the site's style names them.
    const style = readFileSync(join(options.site, "index.html"), "utf8");
    const fonts = /--screen-fonts:\s*([^;]+);/.exec(style)?.[1].replace(/\s+/g, " ");
    if (fonts === undefined) throw new Error("the site's style names no --screen-fonts");
    writeFileSync(join(folder, "index.html"), `<!doctype html>
<html lang="ja"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><link rel="icon" href="data:,">
<title>ロズンダ</title></head>
<body style="margin:0;background:#101216"><pre style="margin:24px 12px;padding:12px 14px;
background:#0c0c0c;color:#cccccc;font:16px/1.5 ${fonts.replaceAll('"', "'")};
white-space:pre-wrap">${linesOf(texts.storyText0)[0]}</pre></body></html>
`);
}

// Presses Enter (taps it, on the phone) on each story screen after the first; the median time to
// the next one shown.
async function screenChangeTime(browser, origin, profile) {
    const page = await profilePage(browser, profile);
    await page.goto(origin + "/");
    await waitForScreen(page, screens.story(0), "the first screen");
    const keys = profile.slow ? touchKeys(page) : keyboard(page);
    const changes = [];
    for (let index = 1; index < 9; ++index) {
        const shown = timeToShow(page, linesOf(texts["storyText" + index])[0]);
        await sleep(50);
        await keys.enter();
        changes.push(await shown);
    }
    await page.close();
    return median(changes);
}

// A bare text field in the screen's font, in the floor page's folder: what a key costs the
// browser alone.
function writeBareField(folder) {
    writeFileSync(join(folder, "field.html"), `<!doctype html>
<html lang="ja"><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>field</title>
</head><body><input id="game-input" style="font:16px/1.5 monospace;width:60em"></body></html>
`);
}

// Fills the field (#game-input) of the page at `url` with a line of 100,000 characters, the caret
// at its end, and presses Backspace in it 20 times: the medians of the milliseconds from each key
// press to the next animation frame after the field's input, which holds the browser's editing
// and layout and what the page does on the key, and of those the page's own listeners took.
// (Headless Chromium's renderer closes at a Backspace in a bare field of 300,000 characters or
// more.)
async function backspaceTime(browser, url) {
    const page = await profilePage(browser, profiles.desktop);
    await page.goto(url);
    await page.focus("#game-input");
    await page.$eval("#game-input", (field) => {
        field.value = "x".repeat(100000);
        field.setSelectionRange(field.value.length, field.value.length);
        field.dispatchEvent(new Event("input"));
    });
    const times = [];
    for (let press = 0; press < 20; ++press) {
        // Watching from before the key is sent.
        await page.evaluate(() => {
            window.rozundaKeyShown = new Promise((done) => {
                const field = document.getElementById("game-input");
                let pressed = null;
                let handlers = 0;
                // The page's own listeners on the field run between a listener on the window, in
                // the capture phase, and one added to the field after them.
                for (const type of ["keydown", "input"]) {
                    let start = 0;
                    addEventListener(type, () => {
                        start = performance.now();
                        pressed ??= start;
                    }, {capture: true, once: true});
                    field.addEventListener(type, () => { handlers += performance.now() - start; },
                        {once: true});
                }
                field.addEventListener("input", () => requestAnimationFrame(() =>
                    done({frame: performance.now() - pressed, handlers})), {once: true});
            });
        });
        await page.keyboard.press("Backspace");
        times.push(await page.evaluate(() => window.rozundaKeyShown));
    }
    await page.close();
    return {frame: median(times.map((time) => time.frame)),
        handlers: median(times.map((time) => time.handlers))};
}

const kilobytes = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;

// The first screen against the floor page, served from `floorOrigin`, and a screen change, on
// each profile; then the pastes on the desktop.
async function timings(browser, origin, floorOrigin) {
    for (const profile of measured("loading") ? Object.values(profiles) : []) {
        const first = await firstScreenAgainstFloor(origin + "/", floorOrigin + "/", profile,
            pairs);
        const change = options.only === undefined
            ? `${(await screenChangeTime(browser, origin, profile)).toFixed(1)} ms` : "";
        const against = (figures) => `${figures.site.toFixed(0)} ms, the floor page's ` +
            `${figures.floor.toFixed(0)} ms: ${figures.ratio.median.toFixed(3)} times (IQR ` +
            `${figures.ratio.range.toFixed(3)})`;
        const repeats = [];
        for (let visit = 0; visit < pairs; ++visit) {
            repeats.push(await repeatScreenTime(origin + "/", profile));
        }
        const repeated = (time) => {
            const figures = spread(repeats.map((visit) => visit[time]));
            return `${figures.median.toFixed(0)} ms (IQR ${figures.range.toFixed(0)} ms)`;
        };
        const loading = (figure, value) =>
            addFigure("loading", "The page's loading", `${profile.name}: ${figure}`, value);
        loading(`the frame that shows the first screen (medians of ${pairs} pairs)`,
            against(first.frame));
        loading(`the first contentful paint (medians of ${pairs} pairs)`, against(first.paint));
        loading(`the largest contentful paint (medians of ${pairs} pairs)`,
            `${against(first.largest)}: ${first.largestElements.join(", ")}`);
        loading("the bytes loaded before the first screen, as served", kilobytes(first.bytes));
        loading(`a repeat visit, the page answered by its worker: the frame that shows the ` +
            `first screen, the first contentful paint (medians of ${pairs})`,
            `${repeated("frame")}; ${repeated("paint")}`);
        if (change !== "") {
            loading("a screen change, to the next screen shown (median of 8)", change);
        }
    }
    for (const validators of measured("loading") ? [true, false] : []) {
        const visit = await firstVisitBytes(validators);
        addFigure("loading", "The page's loading",
            `a first visit from a host that sends ${validators ? "validators" : "none"}: the ` +
            "bytes sent until the worker keeps the site and the network is quiet for 3 s",
            `${visit.bytes.toLocaleString("en-US")} bytes: ${visit.files.join(", ")}`);
    }
    if (measured("keys")) {
        const game = await backspaceTime(browser, origin + "/");
        const bare = await backspaceTime(browser, floorOrigin + "/field.html");
        addFigure("keys", "The page's keys",
            `${profiles.desktop.name}: a Backspace in a line of 100,000 characters, to the ` +
            "next frame (median of 20)", `the page's field ${game.frame.toFixed(1)} ms, of ` +
            `which its own listeners ${game.handlers.toFixed(2)} ms; a bare text field's ` +
            `${bare.frame.toFixed(1)} ms`);
    }
    for (const {line, what} of measured("pastes") ? pastedLines : []) {
        for (const size of [20, 100, 1000]) {
            const paste = await pasteTime(browser, origin, size, line);
            const longest = paste.longestTask === 0 ? "none over 50 ms"
                : `${paste.longestTask.toFixed(0)} ms`;
            addFigure("pastes", "The page's pastes",
                `${profiles.desktop.name}: a paste of ${size} KB of ${what}`,
                `held the page ${paste.handled.toFixed(0)} ms; settled ` +
                `${paste.settled.toFixed(0)} ms after it; the longest task: ${longest}`);
        }
    }
}

// Prints each table measured, and with --figures FOLDER writes each into its file there, with when,
// on what and by what command it was measured.
function writeTables() {
    const command = ["node", "bench/page_figures.mjs", ...process.argv.slice(2)].join(" ");
    for (const [kind, {title, rows}] of Object.entries(tables)) {
        console.log(`${title}:\n${rows.join("\n")}\n`);
        if (options.figures === undefined) continue;
        execFileSync("bash", [fileURLToPath(new URL("figures_file.sh", import.meta.url)),
            join(options.figures, `page-${kind}.md`), title, command],
        {input: rows.join("\n"), stdio: ["pipe", "inherit", "inherit"]});
    }
}

await runInBrowsers({...options, firefox: undefined}, async (browser, origin) => {
    // The floor page's folder beside the site's, in its build folder, removed when done.
    await withFolder("rozunda-floor-", async (floorFolder) => {
        writeFloorPage(floorFolder);
        writeBareField(floorFolder);
        const floorServer = await serve(floorFolder);
        try {
            await timings(browser, origin, originOf(floorServer));
        } finally {
            floorServer.close();
        }
    }, dirname(resolve(options.site)));
    if (record.errors.length > 0) throw new Error(`script errors: ${record.errors.join("; ")}`);
    writeTables();
});
