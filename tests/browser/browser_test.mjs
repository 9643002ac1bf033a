// The page played in a real browser (Debian's chromium, headless, through playwright-core), as a
// player plays it: keys typed, the terminal's screen read back through its buffer. The site is
// served on 127.0.0.1 for the test's length. The expected texts come from the tests' one spelling
// of them.
//
// Usage: node browser_test.mjs --site DIR --node-modules DIR --expected-texts PROGRAM
//            --chromium PATH
import {
    expectStill, linesOf, loadTexts, newGamePage, parseArguments, runInBrowser, same, screen,
    waitForFirstRow, waitForScreen,
} from "./page_driver.mjs";
import {siteSize} from "./site_server.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "node-modules", "expected-texts", "chromium"]);
const texts = loadTexts(options["expected-texts"]);
const siteLimit = 1024 * 1024;
const interruptedStatus = "130";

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
    const page = await newGamePage(browser, record);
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
            const end = [texts.winText, texts.attackLossText].find((text) =>
                same(seen, linesOf(text)));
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
        document.activeElement.dispatchEvent(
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

// ---- The run ----

await runInBrowser(options, async (browser, origin) => {
    const record = {origin, requests: [], errors: []};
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
});
