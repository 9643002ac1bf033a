// The page on a phone and in narrow or zoomed windows: a whole game played by taps alone, the
// terminal inside the viewport at any width with the game's long lines wrapped, and the lines
// reflowed when the phone is turned.
import {waitForScreen, waitUntil} from "./page_driver.mjs";
import {
    attackToTheEnd, expectEndLine, goToMenu, keyboard, openGame, playAgain, touchKeys,
    waitForExitStatus, walkStory,
} from "./game_steps.mjs";

export const phone = {
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
};

// The window sizes the page must fit, in CSS pixels: the narrowest phone, and a 1280 by 800
// window at 200% zoom.
const narrowWindows = [
    {name: "a 320 px window", options: {viewport: {width: 320, height: 640}}},
    {name: "a 1280 px window at 200% zoom", options: {viewport: {width: 640, height: 400},
        deviceScaleFactor: 2}},
    {name: "a phone", options: phone},
];

// What a player could see outside the viewport horizontally (xterm.js's own hidden helpers left
// out), whether the page scrolls sideways, and the terminal's size and font.
function layout(page) {
    return page.evaluate(() => {
        const terminal = window.rozundaTest.terminal;
        const outside = [...document.querySelectorAll("main *")].filter((element) => {
            const box = element.getBoundingClientRect();
            const style = getComputedStyle(element);
            const seen = style.visibility === "visible" && style.opacity !== "0";
            return seen && box.width > 0 && (box.left < -0.5 || box.right > innerWidth + 0.5);
        }).map((element) => element.className || element.tagName);
        return {
            outside,
            scrolls: document.documentElement.scrollWidth > innerWidth,
            columns: terminal.cols,
            rows: terminal.rows,
            font: terminal.options.fontSize,
        };
    });
}

// How many rows of the terminal the screen's lines take.
function rowsShown(page) {
    return page.evaluate(() => {
        const terminal = window.rozundaTest.terminal;
        const buffer = terminal.buffer.active;
        let last = -1;
        for (let row = 0; row < terminal.rows; ++row) {
            if (buffer.getLine(buffer.viewportY + row).translateToString(true) !== "") last = row;
        }
        return last + 1;
    });
}

async function byTapsAlone(run) {
    const page = await openGame(run, phone);
    for (const key of ["1", "2", "3", "4", "Enter"]) {
        const box = await page.locator(`.touch-key[data-key="${key}"]`).boundingBox();
        if (!box || box.width < 44 || box.height < 44) {
            throw new Error(`the touch key ${key} is ${box?.width}×${box?.height}, under 44×44`);
        }
    }
    // A tap on the terminal brings the focus back to the game's input.
    await page.evaluate(() => document.activeElement.blur());
    await page.locator("#terminal").tap();
    await waitUntil(page, () => page.evaluate(() =>
        document.activeElement === window.rozundaTest.terminal.textarea),
    "a tap on the terminal focuses the game's input");
    // An on-screen keyboard's Enter that comes as an input event inserting a line break.
    for (const inputType of ["insertLineBreak", "insertParagraph"]) {
        await page.evaluate((type) => window.rozundaTest.terminal.textarea.dispatchEvent(
            new InputEvent("input", {inputType: type, bubbles: true})), inputType);
        const index = inputType === "insertLineBreak" ? 1 : 2;
        await waitForScreen(page, run.screens.story(index), `an ${inputType} input event`);
    }
    // Then taps alone, from the screen after.
    const taps = touchKeys(page);
    await goToMenu(page, run, taps, 2);
    await attackToTheEnd(page, run, taps);
    await waitForExitStatus(page, "0", "a game played by taps");
    await expectEndLine(page, "a game played by taps");
    await playAgain(page, run, (button) => button.tap());
    await page.close();
}

async function anyWidth(run) {
    for (const window of narrowWindows) {
        const page = await openGame(run, window.options);
        await waitUntil(page, async () => (await layout(page)).columns < 100,
            `${window.name}: the terminal takes fewer columns`);
        const shown = await layout(page);
        if (shown.outside.length > 0 || shown.scrolls) {
            throw new Error(`${window.name}: outside the viewport: ${shown.outside.join(", ")}`);
        }
        if (shown.font < 14) throw new Error(`${window.name}: a ${shown.font} px font`);
        // The story's longest line wraps, and reads as the whole line.
        await walkStory(page, run, keyboard(page), 0, 5, `${window.name}: `);
        if (await rowsShown(page) <= run.screens.story(5).length) {
            throw new Error(`${window.name}: the longest line did not wrap`);
        }
        await page.close();
    }
}

async function turningThePhone(run) {
    const page = await openGame(run, phone);
    await walkStory(page, run, keyboard(page), 0, 5);
    const upright = {columns: (await layout(page)).columns, rows: await rowsShown(page)};
    await page.setViewportSize({width: 844, height: 390});
    await waitUntil(page, async () => (await layout(page)).columns > upright.columns,
        "the terminal takes more columns once the phone is turned");
    await waitForScreen(page, run.screens.story(5), "the screen after turning the phone");
    if (await rowsShown(page) >= upright.rows) {
        throw new Error("the long line was not reflowed onto fewer rows");
    }
    const shown = await layout(page);
    if (shown.outside.length > 0 || shown.scrolls) {
        throw new Error(`turned: outside the viewport: ${shown.outside.join(", ")}`);
    }
    await page.close();
}

export const phoneChecks = [
    ["a whole game on a phone, by taps alone", byTapsAlone],
    ["the terminal inside the viewport at 320 px, at 200% zoom and on a phone", anyWidth],
    ["turning the phone reflows the screen", turningThePhone],
];
