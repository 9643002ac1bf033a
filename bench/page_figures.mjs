// The page's figures for the README, measured in Debian's Chromium (headless, through
// playwright-core) on a server of its own on 127.0.0.1: the site's size, the time from loading the
// page to its first screen, and from a key press to the next screen shown. With --screenshot, also
// the README's picture of the page in the middle of the battle.
//
// Usage: node bench/page_figures.mjs --site DIR --node-modules DIR --expected-texts PROGRAM
//            --chromium PATH [--screenshot FILE]
// (--node-modules: the browser test's packages, build/test/browser_test/node_modules)
import {
    linesOf, loadTexts, median, newGamePage, parseArguments, runInBrowser, waitForFirstRow,
    waitForScreen,
} from "../tests/browser/page_driver.mjs";
import {siteSize} from "../tests/browser/site_server.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "node-modules", "expected-texts", "chromium"]);
const texts = loadTexts(options["expected-texts"]);
const storyScreen = (index) => linesOf(texts["storyScreen" + index]);
const record = {requests: [], errors: []};

// Loads the page seven times; the median time to its first screen, in milliseconds.
async function firstScreenTime(browser, origin) {
    const loads = [];
    for (let count = 0; count < 7; ++count) {
        const page = await newGamePage(browser, record);
        const start = Date.now();
        await page.goto(origin + "/");
        await waitForScreen(page, storyScreen(0), "the first screen");
        loads.push(Date.now() - start);
        await page.close();
    }
    return {median: median(loads), count: loads.length};
}

// Milliseconds from the next key press to the terminal's first render that shows `expected`.
function timeToShow(page, expected) {
    return page.evaluate((text) => new Promise((done) => {
        const terminal = window.rozundaTest.terminal;
        let pressed = null;
        document.addEventListener("keydown", () => { pressed ??= performance.now(); },
            {capture: true, once: true});
        const rendered = terminal.onRender(() => {
            if (pressed === null) return;
            const buffer = terminal.buffer.active;
            for (let row = 0; row < terminal.rows; ++row) {
                if (buffer.getLine(buffer.viewportY + row)?.translateToString(true).includes(text)) {
                    rendered.dispose();
                    done(performance.now() - pressed);
                    return;
                }
            }
        });
    }), expected);
}

// Presses Enter on each story screen after the first; the median time to the next one shown.
async function screenChangeTime(browser, origin) {
    const page = await newGamePage(browser, record);
    await page.goto(origin + "/");
    await waitForScreen(page, storyScreen(0), "the first screen");
    const changes = [];
    for (let index = 1; index < 9; ++index) {
        const shown = timeToShow(page, linesOf(texts["storyText" + index])[0]);
        await page.waitForTimeout(50);
        await page.keyboard.press("Enter");
        changes.push(await shown);
    }
    await page.close();
    return {median: median(changes), count: changes.length};
}

// The page at the attack's second screen, as the README shows it.
async function screenshot(browser, origin, file) {
    const page = await newGamePage(browser, record);
    await page.goto(origin + "/");
    await waitForScreen(page, storyScreen(0), "the first screen");
    for (let count = 0; count < Number(texts.entersToMenu); ++count) {
        await page.keyboard.press("Enter");
        await page.waitForTimeout(30);
    }
    await waitForScreen(page, linesOf(texts.menu), "the menu");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await waitForFirstRow(page, linesOf(texts.attackTrace)[0]);
    await page.keyboard.press("Enter");
    await waitForFirstRow(page, texts.attackAction);
    await page.waitForTimeout(200);
    await page.locator("main").screenshot({path: file});
    await page.close();
}

await runInBrowser(options, async (browser, origin) => {
    const loads = await firstScreenTime(browser, origin);
    const changes = await screenChangeTime(browser, origin);
    console.log(`figures: site ${siteSize(options.site)} bytes; first screen ${loads.median} ms ` +
        `after loading (median of ${loads.count}); a screen change ${changes.median.toFixed(1)} ms ` +
        `(median of ${changes.count})`);
    if (options.screenshot) {
        await screenshot(browser, origin, options.screenshot);
        console.log(`the picture: ${options.screenshot}`);
    }
    if (record.errors.length > 0) throw new Error(`script errors: ${record.errors.join("; ")}`);
});
