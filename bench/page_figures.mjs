// The page's figures for the README, measured in Debian's Chromium (headless, through
// playwright-core) on a server of its own on 127.0.0.1 that compresses as static hosts do: the
// site's size, raw, with gzip -9 and with Brotli; the time from loading the page to its first screen
// and from a key press (or a tap) to the next screen shown, on a desktop with the local server and
// on a phone profile (4× CPU slowdown, 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up). With
// --screenshot and --phone-screenshot, also the README's pictures of the page in the middle of the
// battle.
//
// Usage: node bench/page_figures.mjs --site DIR --node-modules DIR --expected-texts PROGRAM
//            --chromium PATH [--screenshot FILE] [--phone-screenshot FILE]
// (--node-modules: the browser test's packages, build/test/browser_test/node_modules)
import {
    linesOf, loadTexts, median, newGamePage, newRecord, parseArguments, runInBrowser, screensOf,
    waitForFirstRow, waitForScreen,
} from "../tests/browser/page_driver.mjs";
import {goToMenu, keyboard, openGame, touchKeys} from "../tests/browser/game_steps.mjs";
import {phone} from "../tests/browser/phone_checks.mjs";
import {compressedSiteSizes, siteSize} from "../tests/browser/site_server.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "node-modules", "expected-texts", "chromium"]);
const texts = loadTexts(options["expected-texts"]);
const screens = screensOf(texts);
const record = newRecord();

const profiles = {
    desktop: {name: "a desktop, local server", context: {}, slow: false},
    phone: {name: "a phone profile", context: phone, slow: true},
};

// A page of the profile, throttled as a phone on a slow connection where the profile says so,
// with nothing kept from an earlier load.
async function profilePage(browser, profile) {
    const page = await newGamePage(browser, record, profile.context);
    if (profile.slow) {
        const session = await page.context().newCDPSession(page);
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

// Loads the page seven times; the median time to its first screen, in milliseconds.
async function firstScreenTime(browser, origin, profile) {
    const loads = [];
    for (let count = 0; count < 7; ++count) {
        const page = await profilePage(browser, profile);
        const start = Date.now();
        await page.goto(origin + "/");
        await waitForScreen(page, screens.story(0), "the first screen");
        loads.push(Date.now() - start);
        await page.close();
    }
    return median(loads);
}

// Milliseconds from the next key press or touch to the terminal's first render that shows
// `expected` (on any width: the rows are read as one text); fails after 10 s.
function timeToShow(page, expected) {
    return page.evaluate((text) => new Promise((done, fail) => {
        const terminal = window.rozundaTest.terminal;
        let pressed = null;
        const start = () => { pressed ??= performance.now(); };
        document.addEventListener("keydown", start, {capture: true, once: true});
        document.addEventListener("pointerdown", start, {capture: true, once: true});
        const rendered = terminal.onRender(() => {
            if (pressed === null) return;
            const buffer = terminal.buffer.active;
            let shown = "";
            for (let row = 0; row < terminal.rows; ++row) {
                shown += buffer.getLine(buffer.viewportY + row)?.translateToString(true) ?? "";
            }
            if (shown.includes(text)) {
                rendered.dispose();
                done(performance.now() - pressed);
            }
        });
        setTimeout(() => fail(new Error(`"${text}" not shown within 10 s`)), 10000);
    }), expected);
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
        await page.waitForTimeout(50);
        await keys.enter();
        changes.push(await shown);
    }
    await page.close();
    return median(changes);
}

// The page at the attack's second screen, as the README shows it.
async function screenshot(browser, origin, profile, file) {
    const run = {browser, origin, record, texts, screens};
    const page = await openGame(run, profile.context);
    const keys = profile.slow ? touchKeys(page) : keyboard(page);
    await goToMenu(page, run, keys);
    await keys.digit("1");
    await keys.enter();
    await waitForFirstRow(page, linesOf(texts.attackTrace)[0]);
    await keys.enter();
    await waitForFirstRow(page, texts.attackAction);
    await page.waitForTimeout(200);
    await page.screenshot({path: file, fullPage: !profile.slow, scale: "css"});
    await page.close();
}

await runInBrowser(options, async (browser, origin) => {
    const kilobytes = (bytes) => `${Math.round(bytes / 1000)} KB`;
    const compressed = compressedSiteSizes(options.site);
    console.log(`the site: ${kilobytes(siteSize(options.site))}, ` +
        `${kilobytes(compressed.gzip)} with gzip -9, ${kilobytes(compressed.brotli)} with Brotli`);
    for (const profile of Object.values(profiles)) {
        const load = await firstScreenTime(browser, origin, profile);
        const change = await screenChangeTime(browser, origin, profile);
        console.log(`${profile.name}: first screen ${load} ms after loading (median of 7); ` +
            `a screen change ${change.toFixed(1)} ms (median of 8)`);
    }
    if (options.screenshot) await screenshot(browser, origin, profiles.desktop, options.screenshot);
    if (options["phone-screenshot"]) {
        await screenshot(browser, origin, profiles.phone, options["phone-screenshot"]);
    }
    if (record.errors.length > 0) throw new Error(`script errors: ${record.errors.join("; ")}`);
});
