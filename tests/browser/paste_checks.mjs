// The page under a long paste of lines that keep the game going (flights, refused, back at the
// menu): the live region keeps quiet while the game works through them and says the screen it
// stops at once, Ctrl+C ends the game at once, however much is still queued, and Ctrl+D ends the
// input where it was pressed, before what is typed after it.
import {
    expectStill, linesOf, pasteText, pressWithControl, screen, waitForScreen,
} from "./page_driver.mjs";
import {openGame, waitForExitStatus} from "./game_steps.mjs";

// Firefox gives a page's own paste event no text, so these checks run in Chromium.
const pasteInChromium = {engine: "chromium",
    why: "Firefox gives a paste event that a page makes no text"};

// Lines that reach the menu and then flee `flights` times, each flight's refusal ended with an
// Enter, so the game waits at the menu once it has read them all.
function flightScript(run, flights) {
    return "\n".repeat(Number(run.texts.entersToMenu)) + "4\n4\n".repeat(flights);
}

// Records, from now on, each change of the screen's text that a screen reader would say: the
// changes made while the region is a polite live region.
function watchLiveRegion(page) {
    return page.evaluate(() => {
        const region = document.getElementById("screen-text");
        const said = [];
        window.rozundaSaid = said;
        let live = region.getAttribute("aria-live");
        new MutationObserver((records) => {
            for (const [index, record] of records.entries()) {
                if (record.type === "attributes") {
                    // What the attribute became: the next change's old value, or what it is now.
                    const next = records.slice(index + 1)
                        .find((later) => later.type === "attributes");
                    live = next ? next.oldValue : region.getAttribute("aria-live");
                } else if (live === "polite") {
                    said.push(region.textContent);
                }
            }
        }).observe(region, {attributes: true, attributeFilter: ["aria-live"],
            attributeOldValue: true, childList: true, characterData: true, subtree: true});
    });
}

async function liveRegionQuiet(run) {
    const page = await openGame(run);
    await watchLiveRegion(page);
    await pasteText(page, flightScript(run, 5000));
    await waitForScreen(page, run.screens.menu, "the menu after 5,000 flights");
    await expectStill(page, run.screens.menu, "the menu after 5,000 flights");
    const said = await page.evaluate(() => window.rozundaSaid);
    if (said.length !== 1 || said[0] !== run.texts.menu) {
        throw new Error(`the live region said ${said.length} screens for a paste of 10,000 ` +
            `screens, instead of the menu once, the first beginning: ` +
            JSON.stringify(said.slice(0, 3).map((text) => text.slice(0, 60))));
    }
    if (await page.$eval("#screen-text", (region) => region.getAttribute("aria-live")) !==
        "polite") {
        throw new Error("after the paste, the screen's text is no longer a polite live region");
    }
    await page.close();
}

// The longest the page may take to take a key during a long paste, and to act on Ctrl+C once it
// has: well past a frame or two, well short of the whole paste.
const keyLimit = 500;

async function ctrlCDuringAPaste(run) {
    const page = await openGame(run);
    await page.evaluate(() => {
        document.addEventListener("keydown", (event) => {
            if (event.ctrlKey && event.key === "c") window.rozundaPressed = event.timeStamp;
        }, {capture: true});
        new MutationObserver(() => {
            window.rozundaEnded ??= performance.now();
        }).observe(document.getElementById("screen"), {attributeFilter: ["data-exit-status"]});
    });
    // A megabyte of flights: the game plays it in a good part of a second at best.
    await page.evaluate(() => { window.rozundaPasted = performance.now(); });
    await pasteText(page, flightScript(run, 250000));
    await pressWithControl(page, "c");
    await waitForExitStatus(page, "130", "Ctrl+C during a long paste");
    const {pasted, pressed, ended} = await page.evaluate(() => ({pasted: window.rozundaPasted,
        pressed: window.rozundaPressed, ended: window.rozundaEnded}));
    // The key is timed from when the browser took it in: a page held by the game takes it late.
    if (!(pressed - pasted <= keyLimit)) {
        throw new Error(`Ctrl+C reached the page ${pressed - pasted} ms into the paste`);
    }
    if (!(ended - pressed <= keyLimit)) {
        throw new Error(`Ctrl+C during a long paste ended the game ${ended - pressed} ms after ` +
            "it was pressed");
    }
    await page.close();
}

// Ctrl+D on an empty line while a long paste is still queued, then an attack typed: the game reads
// the paste, then the end of input, where Ctrl+D was pressed, and ends with status 1 at the menu,
// the attack typed after it never played.
async function ctrlDDuringAPaste(run) {
    const page = await openGame(run);
    await pasteText(page, flightScript(run, 250000));
    await pressWithControl(page, "d");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await waitForExitStatus(page, "1", "Ctrl+D during a long paste");
    const shown = await screen(page);
    if (shown.some((line) => line.includes(linesOf(run.texts.attackTrace)[0]))) {
        throw new Error(`the attack typed after Ctrl+D was played:\n${shown.join("\n")}`);
    }
    await page.close();
}

export const pasteChecks = [
    ["a long paste: the live region quiet until the game waits, then the screen said once",
        liveRegionQuiet, pasteInChromium],
    ["a long paste: Ctrl+C ends the game at once", ctrlCDuringAPaste, pasteInChromium],
    ["a long paste: Ctrl+D ends the input where it was pressed", ctrlDDuringAPaste,
        pasteInChromium],
];
