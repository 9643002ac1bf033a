// The page on a phone and in every window: a whole game played by taps alone, an on-screen
// keyboard's Enter counted once however it comes, the screen inside the viewport at any width or
// zoom and with the text-spacing override, the game's long lines wrapped and reflowed when the
// phone is turned, and the end of the game in view on the commonest laptop windows.
import {
    expectStill, phone, pressWithControl, waitForScreen, waitUntil,
} from "./page_driver.mjs";
import {
    attackToTheEnd, expectEndLine, goToMenu, keyboard, openGame, playAgain, touchKeys,
    waitForExitStatus, walkStory,
} from "./game_steps.mjs";


// The WCAG 1.4.12 text-spacing override, as a reader's own style sheet sets it.
const textSpacing = "* { line-height: 1.5 !important; letter-spacing: 0.12em !important; " +
    "word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }";

// The windows the page must fit, in CSS pixels: the narrowest phone, a 1280 by 800 window at 200%
// and at 400% zoom, a phone, and the narrowest with the text-spacing override.
const narrowWindows = [
    {name: "a 320 px window", options: {viewport: {width: 320, height: 640}}},
    {name: "a 1280 px window at 200% zoom", options: {viewport: {width: 640, height: 400},
        deviceScaleFactor: 2}},
    {name: "a 1280 px window at 400% zoom", options: {viewport: {width: 320, height: 200},
        deviceScaleFactor: 4}},
    {name: "a phone", options: phone},
    {name: "a 320 px window with the text-spacing override",
        options: {viewport: {width: 320, height: 640}}, style: textSpacing},
];

// What a player could see outside the viewport horizontally, whether the page scrolls sideways,
// what is clipped (an element whose content is wider than its box, the field included), and the
// screen's font size.
function layout(page) {
    return page.evaluate(() => {
        // Seen by the eye: the headings kept for screen readers alone are left out.
        const visible = (element) => {
            const style = getComputedStyle(element);
            return style.visibility === "visible" && style.opacity !== "0" &&
                element.getBoundingClientRect().width > 0 &&
                !element.classList.contains("visually-hidden");
        };
        const shown = [...document.querySelectorAll("main *")].filter(visible);
        const outside = shown.filter((element) => {
            const box = element.getBoundingClientRect();
            return box.left < -0.5 || box.right > innerWidth + 0.5;
        }).map((element) => element.id || element.className || element.tagName);
        const clipped = shown.filter((element) => element.scrollWidth > element.clientWidth + 1 &&
            getComputedStyle(element).display !== "inline")
            .map((element) => element.id || element.className || element.tagName);
        return {
            outside,
            clipped,
            scrolls: document.documentElement.scrollWidth > innerWidth,
            font: parseFloat(getComputedStyle(document.getElementById("screen")).fontSize),
        };
    });
}

// How many rows the screen's lines take as drawn.
function rowsShown(page) {
    return page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById("screen-text"));
        const tops = new Set([...range.getClientRects()].filter((rect) => rect.width > 0)
            .map((rect) => Math.round(rect.top)));
        return tops.size;
    });
}

function expectInside(shown, where) {
    if (shown.outside.length > 0 || shown.scrolls) {
        throw new Error(`${where}: outside the viewport: ${shown.outside.join(", ")}`);
    }
    if (shown.clipped.length > 0) throw new Error(`${where}: clipped: ${shown.clipped.join(", ")}`);
}

// Dispatches, on the field, what an on-screen keyboard sends for an Enter: a keydown of keyCode
// 229 (an input method's key), then the given events, then its keyup.
function onScreenEnter(page, events) {
    return page.evaluate((kinds) => {
        const field = document.getElementById("game-input");
        const key = (type) => {
            const event = new KeyboardEvent(type, {key: "Unidentified", bubbles: true});
            Object.defineProperty(event, "keyCode", {value: 229});
            field.dispatchEvent(event);
        };
        key("keydown");
        for (const kind of kinds) {
            if (kind === "submit") {
                field.form.requestSubmit();
            } else {
                field.dispatchEvent(new InputEvent(kind,
                    {inputType: "insertLineBreak", bubbles: true,
                        cancelable: kind === "beforeinput"}));
            }
        }
        key("keyup");
    }, events);
}

async function byTapsAlone(run) {
    const page = await openGame(run, phone);
    for (const key of ["1", "2", "3", "4", "Enter"]) {
        const box = await (await page.$(`.touch-key[data-key="${key}"]`)).boundingBox();
        if (!box || box.width < 44 || box.height < 44) {
            throw new Error(`the touch key ${key} is ${box?.width}×${box?.height}, under 44×44`);
        }
    }
    // A tap on the screen brings the focus back to the game's input.
    await page.evaluate(() => document.activeElement.blur());
    await page.tap("#screen");
    await waitUntil(page, () => page.evaluate(() =>
        document.activeElement === document.getElementById("game-input")),
    "a tap on the screen focuses the game's input");
    // An on-screen keyboard's Enter: a line-break input event alone, or an input method's key
    // that brings a line break, its input and the form's submission. Each counts once.
    const enters = [
        ["a line-break input event alone", () => page.evaluate(() =>
            document.getElementById("game-input").dispatchEvent(
                new InputEvent("input", {inputType: "insertLineBreak", bubbles: true})))],
        ["keyCode 229, then a line break", () => onScreenEnter(page, ["beforeinput", "input"])],
        ["keyCode 229, a line break and the form's submission",
            () => onScreenEnter(page, ["beforeinput", "input", "submit"])],
    ];
    for (const [index, [name, press]] of enters.entries()) {
        await press();
        await waitForScreen(page, run.screens.story(index + 1), `an on-screen Enter: ${name}`);
        await expectStill(page, run.screens.story(index + 1), `${name} counted more than once`);
    }
    // Then taps alone, from the screen after.
    const taps = touchKeys(page);
    await goToMenu(page, run, taps, enters.length);
    await attackToTheEnd(page, run, taps);
    await waitForExitStatus(page, "0", "a game played by taps");
    await expectEndLine(page, "a game played by taps");
    await playAgain(page, run, (button) => page.tap(button));
    await page.close();
}

async function anyWidth(run) {
    for (const window of narrowWindows) {
        const page = await openGame(run, window.options);
        if (window.style) await page.addStyleTag({content: window.style});
        expectInside(await layout(page), window.name);
        const shown = await layout(page);
        if (shown.font < 14) throw new Error(`${window.name}: a ${shown.font} px font`);
        // The story's longest line wraps, and reads as the whole line.
        await walkStory(page, run, keyboard(page), 0, 5, `${window.name}: `);
        if (await rowsShown(page) <= run.screens.story(5).length) {
            throw new Error(`${window.name}: the longest line did not wrap`);
        }
        // A line typed in the field is shown whole.
        await page.keyboard.type("ロズンダ abc");
        expectInside(await layout(page), `${window.name}, with a line typed`);
        await page.close();
    }
}

async function turningThePhone(run) {
    const page = await openGame(run, phone);
    await walkStory(page, run, keyboard(page), 0, 5);
    const upright = await rowsShown(page);
    // A line typed that is wider than the upright screen, and fits the turned one.
    await page.keyboard.type("x".repeat(60));
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: phone.deviceScaleFactor,
        isMobile: true, hasTouch: true});
    await waitUntil(page, async () => await rowsShown(page) < upright,
        "the long line reflowed onto fewer rows once the phone is turned");
    await waitUntil(page, () => page.$eval("#game-input", (field) =>
        field.scrollWidth <= field.clientWidth), "the field as wide as its line, turned");
    await pressWithControl(page, "a");
    await page.keyboard.press("Backspace");
    await waitForScreen(page, run.screens.story(5), "the screen after turning the phone");
    expectInside(await layout(page), "turned");
    await page.close();
}

// The commonest laptop windows, a short phone, a 1280×720 window at 300%, 400% and 500% zoom and
// a 1366×657 one at 500%: when the game ends, the screen's last line, the end line and Play again
// are all in view (to a pixel, as engines lay out in fractions of one).
const endWindows = [
    {viewport: {width: 1366, height: 657}},
    {viewport: {width: 1280, height: 720}},
    {viewport: {width: 1440, height: 789}},
    {viewport: {width: 390, height: 560}},
    {viewport: {width: 427, height: 240}, deviceScaleFactor: 3},
    {viewport: {width: 320, height: 180}, deviceScaleFactor: 4},
    {viewport: {width: 256, height: 144}, deviceScaleFactor: 5},
    {viewport: {width: 273, height: 131}, deviceScaleFactor: 5},
];

async function endInView(run) {
    for (const view of endWindows) {
        const {viewport, deviceScaleFactor = 1} = view;
        const where = `${viewport.width}×${viewport.height} at ${deviceScaleFactor * 100}%`;
        const page = await openGame(run, view);
        await goToMenu(page, run, keyboard(page));
        await attackToTheEnd(page, run, keyboard(page));
        await expectEndLine(page, where);
        const outOfView = await page.evaluate(() => {
            const range = document.createRange();
            range.selectNodeContents(document.getElementById("screen-text"));
            const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
            const boxes = {
                "the screen's last line": rects.at(-1),
                "the end line": document.querySelector(".game-over-text").getBoundingClientRect(),
                "Play again": document.querySelector(".play-again").getBoundingClientRect(),
            };
            return Object.entries(boxes).filter(([, box]) =>
                !box || box.top < -1 || box.bottom > innerHeight + 1).map(([name, box]) =>
                `${name} (${Math.round(box?.top)} to ${Math.round(box?.bottom)} of ` +
                `${innerHeight})`);
        });
        if (outOfView.length > 0) throw new Error(`${where}: out of view: ${outOfView.join(", ")}`);
        await page.close();
    }
}

export const phoneChecks = [
    ["a whole game on a phone, by taps alone, and an on-screen Enter counted once", byTapsAlone,
        {engine: "chromium", why: "emulating a touch screen needs the DevTools protocol"}],
    ["the screen inside the viewport at 320 px, at 200% and 400% zoom, on a phone and with the " +
        "text-spacing override", anyWidth],
    ["turning the phone reflows the screen", turningThePhone],
    ["the end of the game in view on laptop windows, a short phone, and at 300% to 500% zoom",
        endInView],
];
