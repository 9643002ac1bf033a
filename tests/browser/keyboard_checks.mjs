// The page played with a keyboard on a desktop window: a whole game with what a terminal's line
// input gives (composed and pasted text, keys typed ahead, Backspace), Ctrl+C (and copying with
// it, the keys going on to the game after) and Ctrl+D, an Enter pressed while the page loads,
// Backspace over any character, the screen's text for screen readers, the focus, and a cursor
// that keeps still and stays in forced colours.
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {
    expectClean, expectStill, insertText, linesOf, newGamePage, newRecord, pasteText,
    pressWithControl, reduceMotion, waitForFirstRow, waitForScreen, waitUntil,
} from "./page_driver.mjs";
import {originOf, serve} from "./site_server.mjs";
import {
    attackToTheEnd, exitStatus, expectEndLine, goToMenu, keyboard, openGame, playAgain,
    waitForExitStatus, walkStory,
} from "./game_steps.mjs";

const interruptedStatus = "130";

async function wholeGame(run) {
    const {texts, screens} = run;
    const page = await openGame(run);
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(1), "after Enter, the second screen alone");

    // Japanese committed from an input method, on one line: it ends this wait only.
    await insertText(page, "ロズンダ");
    await page.keyboard.type("abc");
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(2), "a line of several characters");
    await expectStill(page, screens.story(2),
        "a line of several characters ended more than one wait");

    // Enters typed ahead, faster than the game answers, each end one wait.
    for (let count = 0; count < 3; ++count) await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(5), "three Enters typed ahead");
    await expectStill(page, screens.story(5), "three Enters typed ahead");

    // Pasted text is typed: each line break an Enter. Firefox gives a page's own paste event no
    // text, so there the two lines are typed instead.
    if (run.engine === "firefox") {
        console.log("skipped in firefox: a pasted block of two lines (Firefox reads no text from " +
            "a paste event a page makes)");
        for (const line of ["x", "y"]) {
            await page.keyboard.type(line);
            await page.keyboard.press("Enter");
        }
    } else {
        await pasteText(page, "x\ny\n");
    }
    await waitForScreen(page, screens.story(7), "two pasted lines");
    // The last story screen's Enter echoes a line break, then the opening lines come under it.
    await goToMenu(page, run, keyboard(page), 7);

    // Backspace erases what it should and no more: 4 becomes 1 before Enter.
    await page.keyboard.type("4");
    await waitForScreen(page, [screens.menu[0], screens.menu[1] + "4"], "the 4 echoed");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await waitForScreen(page, screens.menu, "Backspace, twice, erased the 4 and nothing more");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await waitForScreen(page, linesOf(texts.firstAttackScreen), "the attack's first screen");
    await page.keyboard.press("Enter");
    await waitForFirstRow(page, texts.attackAction);
    await page.keyboard.press("Enter");
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.menu, "the menu after a turn");

    await page.keyboard.type("x");
    await page.keyboard.press("Enter");
    await waitForScreen(page, linesOf(texts.invalidSelectionScreen), "an invalid entry");
    await page.keyboard.press("Enter");

    const end = await attackToTheEnd(page, run, keyboard(page));
    await waitForExitStatus(page, "0", "a game to its end text");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await expectStill(page, linesOf(end), "after the end text");
    await expectEndLine(page, "after the end text");
    await playAgain(page, run, (button) => page.click(button));
    await page.close();
}

async function interrupted(run) {
    const page = await openGame(run);
    await pressWithControl(page, "c");
    await waitForExitStatus(page, interruptedStatus, "Ctrl+C");
    const first = run.screens.story(0);
    const withEcho = [...first.slice(0, -1), first.at(-1) + "^C"];
    await waitForScreen(page, withEcho, "Ctrl+C echoed");
    await page.keyboard.press("Enter");
    await expectStill(page, withEcho, "after Ctrl+C");
    await expectEndLine(page, "after Ctrl+C");
    await page.close();
}

async function inputEnded(run) {
    const page = await openGame(run);
    await pressWithControl(page, "d");
    await waitForExitStatus(page, "1", "Ctrl+D on an empty line");
    await expectEndLine(page, "after Ctrl+D");
    await page.close();
}

// Layouts whose letters are not Latin, with what the keys where C and D stand type there; Ctrl
// plus those keys is Ctrl+C and Ctrl+D, as on a terminal.
const nonLatinLayouts = [["Russian", "с", "в"], ["Greek", "ψ", "δ"], ["Hebrew", "ב", "ג"]];

// Presses Ctrl and the key at `code` that types `key` on the field, as the layout sends it;
// whether the page kept the browser from doing what it does with the key.
const pressOnLayout = (page, key, code) => page.$eval("#game-input", (field, pressed) => {
    const event = new KeyboardEvent("keydown", {...pressed, ctrlKey: true, bubbles: true,
        cancelable: true});
    return !field.dispatchEvent(event);
}, {key, code});

async function controlOnAnyLayout(run) {
    for (const [layout, c, d] of nonLatinLayouts) {
        for (const [key, code, status] of [[c, "KeyC", interruptedStatus], [d, "KeyD", "1"]]) {
            const what = `Ctrl+${code.slice(3)} on a ${layout} layout`;
            const page = await openGame(run);
            if (!await pressOnLayout(page, key, code)) {
                throw new Error(`${what}: the browser's own shortcut runs`);
            }
            await waitForExitStatus(page, status, what);
            await page.close();
        }
    }
}

// A flight typed at the menu as a line longer than the game's reads (4,096 bytes), and as one
// longer than the screen keeps (100,000 characters): the line is shown whole where it was typed,
// before what the game answers, so the flight's screen shows the game's text and nothing of the
// line, as a terminal shows it. The line is put in the field at once, as a paste would.
async function longLineEchoedWhole(run) {
    for (const length of [5000, 200000]) {
        const page = await openGame(run);
        await goToMenu(page, run, keyboard(page));
        await page.$eval("#game-input", (field, line) => {
            field.value = line;
            field.dispatchEvent(new Event("input"));
        }, "4" + "x".repeat(length));
        await page.keyboard.press("Enter");
        await waitForScreen(page, linesOf(run.texts.fleeRefused + run.texts.pausePrompt),
            `a flight typed as a line of ${length + 1} characters`);
        await page.close();
    }
}

// Typed at the menu prompt after a letter that stays, and erased with one Backspace each: the
// field erases whole characters, however many code points they take.
const erasedCharacters = [
    {name: "a circled numeral", typed: "①"},
    {name: "an emoji", typed: "😀"},
    {name: "a flag", typed: "🇯🇵"},
    {name: "a heart with its emoji presentation", typed: "❤️"},
    {name: "a family joined by zero-width joiners", typed: "👨‍👩‍👧", notIn: {engine: "firefox",
        why: "Firefox's own Backspace takes such a family apart one person at a time"}},
    {name: "a Japanese letter", typed: "ロ"},
    {name: "a digit", typed: "3"},
];

async function backspaceOverAnyCharacter(run) {
    const page = await openGame(run);
    await goToMenu(page, run, keyboard(page));
    const withLetter = [run.screens.menu[0], run.screens.menu[1] + "a"];
    await page.keyboard.type("a");
    await waitForScreen(page, withLetter, "a typed");
    for (const character of erasedCharacters) {
        if (character.notIn?.engine === run.engine) {
            console.log(`skipped in ${run.engine}: one Backspace over ${character.name} ` +
                `(${character.notIn.why})`);
            continue;
        }
        await insertText(page, character.typed);
        await waitForScreen(page, [withLetter[0], withLetter[1] + character.typed],
            `${character.name} typed`);
        await page.keyboard.press("Backspace");
        await waitForScreen(page, withLetter, `one Backspace after ${character.name}`);
    }
    await page.close();
}

// Selects the screen's first line with the mouse, as a player about to copy it does: the focus
// leaves the field for the page itself.
async function selectFirstLine(page) {
    const box = await page.evaluate(() => {
        const text = document.getElementById("screen-text").firstChild;
        const range = document.createRange();
        range.setStart(text, 0);
        range.setEnd(text, text.textContent.indexOf("\n"));
        const {left, right, top, bottom} = range.getBoundingClientRect();
        return {left, right, middle: (top + bottom) / 2};
    });
    await page.mouse.move(box.left + 1, box.middle);
    await page.mouse.down();
    await page.mouse.move(box.right - 1, box.middle, {steps: 5});
    await page.mouse.up();
}

// Ctrl+C with text selected copies it, as a player copying a line would, and the game goes on:
// the keys pressed next, Enter or a letter, go to the game although the focus has left the field.
async function copyWithCtrlC(run) {
    const {texts, screens} = run;
    const page = await openGame(run);
    await page.evaluate(() => {
        window.rozundaTest.copied = "";
        document.addEventListener("copy", () => {
            window.rozundaTest.copied = String(window.getSelection());
        });
    });
    await selectFirstLine(page);
    await pressWithControl(page, "c");
    const copied = await page.evaluate(() => window.rozundaTest.copied);
    if (!copied.includes(linesOf(texts.storyText0)[0])) {
        throw new Error(`Ctrl+C with the first line selected copied "${copied}"`);
    }
    await expectStill(page, screens.story(0), "Ctrl+C with a selection");
    if (await exitStatus(page) !== null) throw new Error("Ctrl+C with a selection ended the game");
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(1), "Enter after copying");
    await selectFirstLine(page);
    await pressWithControl(page, "c");
    await page.keyboard.type("a");
    await waitForScreen(page, [...screens.story(1).slice(0, -1), screens.story(1).at(-1) + "a"],
        "a letter typed after copying, in the field");
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(2), "the line ended after copying");
    await page.close();
}

// An Enter pressed while the page still loads, its first screen already shown from the page's
// first bytes and the game not yet started, counts once the game has started, and once only.
async function enterWhileLoading(run) {
    const server = await serve(run.options.site);
    let resume = null;
    const resumed = new Promise((done) => { resume = done; });
    const page = readFileSync(join(run.options.site, "index.html"));
    server.stalls.set("/", {at: page.indexOf('<p class="no-script">'), resume: resumed});
    try {
        const record = newRecord();
        const loading = await newGamePage(run.browser, record);
        const loaded = loading.goto(originOf(server) + "/");
        await waitForScreen(loading, run.screens.story(0), "the first screen, while loading");
        if (await loading.evaluate(() => window.Module !== undefined)) {
            throw new Error("the page loaded whole before the stall");
        }
        await loading.keyboard.press("Enter");
        resume();
        await loaded;
        await waitForScreen(loading, run.screens.story(1), "the Enter pressed while loading");
        await expectStill(loading, run.screens.story(1), "the Enter pressed while loading");
        await loading.close();
        expectClean(record, originOf(server), "while loading");
    } finally {
        resume();
        server.close();
    }
}

// The live region's text as a screen reader takes it: the screen the game waits on, whole, and
// nothing of the one before; the player's echoed lines, which the field has already said, left
// out.
function liveText(page) {
    return page.$eval("#screen-text", (region) => [...region.childNodes]
        .filter((node) => node.nodeType === Node.TEXT_NODE || !node.hasAttribute("aria-hidden"))
        .map((node) => node.textContent).join(""));
}

async function screenText(run) {
    const {texts} = run;
    const page = await openGame(run);
    if (await page.$eval("#screen-text", (region) => region.getAttribute("aria-live")) !==
        "polite") {
        throw new Error("the screen's text is not in a polite live region");
    }
    await waitUntil(page, async () => await liveText(page) === texts.storyScreen0,
        "the first screen's text in the live region");
    // Enters pressed quickly, each as soon as its screen is shown: the region follows at once.
    for (let index = 1; index < 5; ++index) {
        await page.keyboard.press("Enter");
        const wanted = texts["storyScreen" + index];
        await waitUntil(page, async () => await liveText(page) === wanted,
            `screen ${index + 1}'s text alone in the live region`, 500);
    }
    // The line typed at the last story screen stays on it, under the battle's opening lines, but
    // only the field has said it.
    await walkStory(page, run, keyboard(page), 4, 8);
    await page.keyboard.press("Enter");
    await waitForScreen(page, run.screens.lastStory, "the last story screen");
    await page.keyboard.type("x");
    await page.keyboard.press("Enter");
    await waitForScreen(page, [...run.screens.lastStory, "x", ...linesOf(texts.openingLines)],
        "the battle's opening under the line typed");
    const echoHidden = await page.$$eval("#screen-text span", (spans) =>
        spans.length > 0 && spans.every((span) => span.getAttribute("aria-hidden") === "true"));
    if (!echoHidden) throw new Error("the echoed line is in the live region's reading too");
    await page.close();
}

async function focusAndTab(run) {
    const page = await openGame(run);
    // The field takes the focus once the first screen is drawn.
    await waitUntil(page, () => page.evaluate(() =>
        document.activeElement === document.getElementById("game-input")), "the focus at load");
    const focused = await page.evaluate(() => ({
        inInput: document.activeElement === document.getElementById("game-input"),
        label: document.activeElement.getAttribute("aria-label"),
    }));
    if (!focused.inInput) throw new Error("the focus is not in the game's input at load");
    if (!/ゲーム/.test(focused.label ?? "")) {
        throw new Error(`the game's input is labelled "${focused.label}"`);
    }
    await page.keyboard.press("Tab");
    const kept = await page.evaluate(() =>
        document.activeElement === document.getElementById("game-input"));
    if (kept) throw new Error("Tab does not move the focus out of the game's input");
    await page.close();
}

// The cursor's blinking and its colour, as drawn.
function cursorStyle(page) {
    return page.$eval("#cursor", (cursor) => {
        const style = getComputedStyle(cursor);
        return {animation: style.animationName, visibility: style.visibility,
            background: style.backgroundColor, width: cursor.getBoundingClientRect().width};
    });
}

async function stillCursor(run) {
    const page = await openGame(run, {reducedMotion: "reduce"});
    const blinks = async () => (await cursorStyle(page)).animation !== "none";
    if (await blinks()) throw new Error("the cursor blinks under prefers-reduced-motion: reduce");
    await reduceMotion(page, "no-preference");
    await waitUntil(page, blinks,
        "the cursor blinks again once reduced motion is no longer asked for");
    await reduceMotion(page, "reduce");
    await waitUntil(page, async () => !await blinks(),
        "the cursor stops when reduced motion is asked for again");
    // In forced colours the cursor is drawn in the system's text colour, not lost.
    const session = await page.createCDPSession();
    await session.send("Emulation.setEmulatedMedia", {features: [
        {name: "forced-colors", value: "active"},
        {name: "prefers-reduced-motion", value: "reduce"}]});
    const forced = await cursorStyle(page);
    if (forced.visibility !== "visible" || forced.width < 4 ||
        /rgba\(0, 0, 0, 0\)|transparent/.test(forced.background)) {
        throw new Error(`in forced colours the cursor is ${JSON.stringify(forced)}`);
    }
    await page.close();
}

export const keyboardChecks = [
    ["a whole game on the keyboard, the end line and Play again", wholeGame],
    ["Ctrl+C", interrupted],
    ["Ctrl+D", inputEnded],
    ["Ctrl+C and Ctrl+D on a layout whose letters are not Latin", controlOnAnyLayout],
    ["a line longer than a read is shown whole where it was typed", longLineEchoedWhole],
    ["Backspace over any character", backspaceOverAnyCharacter],
    ["Ctrl+C with text selected copies it, and the keys still go to the game", copyWithCtrlC],
    ["an Enter pressed while the page loads counts once the game starts", enterWhileLoading],
    ["the screen's text for screen readers, at once", screenText],
    ["the focus at load, and Tab", focusAndTab],
    ["the cursor under reduced motion and in forced colours", stillCursor,
        {engine: "chromium",
            why: "emulating the system's media features needs the DevTools protocol"}],
];
