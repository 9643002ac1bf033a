// The page played with a keyboard on a desktop window: a whole game with what a terminal's line
// input does (composed and pasted text, keys typed ahead, Backspace), Ctrl+C and Ctrl+D, the one
// width rule, the screen's text for screen readers, the focus, and a cursor that keeps still.
import {
    expectStill, linesOf, terminalOption, waitForFirstRow, waitForScreen, waitUntil,
} from "./page_driver.mjs";
import {
    attackToTheEnd, expectEndLine, goToMenu, keyboard, openGame, playAgain, waitForExitStatus,
} from "./game_steps.mjs";

const interruptedStatus = "130";

async function wholeGame(run) {
    const {texts, screens} = run;
    const page = await openGame(run);
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(1), "after Enter, the second screen alone");

    // Japanese committed from an input method, on one line: it ends this wait only.
    await page.keyboard.insertText("ロズンダ");
    await page.keyboard.type("abc");
    await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(2), "a line of several characters");
    await expectStill(page, screens.story(2), "a line of several characters ended more than one wait");

    // Enters typed ahead, faster than the game answers, each end one wait.
    for (let count = 0; count < 3; ++count) await page.keyboard.press("Enter");
    await waitForScreen(page, screens.story(5), "three Enters typed ahead");
    await expectStill(page, screens.story(5), "three Enters typed ahead");

    // Pasted text is typed: each line break an Enter.
    await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData("text/plain", "x\ny\n");
        document.activeElement.dispatchEvent(
            new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true}));
    });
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
    await playAgain(page, run, (button) => button.click());
    await page.close();
}

async function interrupted(run) {
    const page = await openGame(run);
    await page.keyboard.press("Control+C");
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
    await page.keyboard.press("Control+D");
    await waitForExitStatus(page, "1", "Ctrl+D on an empty line");
    await expectEndLine(page, "after Ctrl+D");
    await page.close();
}

// The cells each circled numeral of the menu line takes, and where the cursor is.
function menuCells(page) {
    return page.evaluate(() => {
        const terminal = window.rozundaTest.terminal;
        const buffer = terminal.buffer.active;
        const line = buffer.getLine(buffer.viewportY);
        const numerals = [];
        for (let column = 0; column < terminal.cols; ++column) {
            const cell = line.getCell(column);
            if ("①②③④".includes(cell.getChars()) && cell.getChars() !== "") {
                numerals.push({numeral: cell.getChars(), width: cell.getWidth()});
            }
        }
        return {numerals, cursor: buffer.cursorX};
    });
}

// Typed at the menu prompt and erased with Backspace: each takes off exactly the columns it drew.
const erasedCharacters = [
    {name: "a circled numeral", typed: "①", columns: 2},
    {name: "an emoji", typed: "😀", columns: 2},
    {name: "a letter with a combining accent", typed: "e\u0301", columns: 1},
    {name: "a Japanese letter", typed: "ロ", columns: 2},
    {name: "a digit", typed: "3", columns: 1},
];

async function oneWidthRule(run) {
    const page = await openGame(run);
    await goToMenu(page, run, keyboard(page));
    const {numerals, cursor} = await menuCells(page);
    if (numerals.map((cell) => `${cell.numeral}${cell.width}`).join("") !== "①2②2③2④2") {
        throw new Error(`the menu's numerals take ${JSON.stringify(numerals)} instead of two cells each`);
    }
    // After a letter that stays, so an erase that goes too far shows.
    await page.keyboard.type("a");
    await waitForScreen(page, [run.screens.menu[0], run.screens.menu[1] + "a"], "a typed");
    for (const character of erasedCharacters) {
        await page.keyboard.insertText(character.typed);
        await waitUntil(page, async () => (await menuCells(page)).cursor === cursor + 1 +
            character.columns, `${character.name} drawn ${character.columns} columns wide`);
        await page.keyboard.press("Backspace");
        await waitForScreen(page, [run.screens.menu[0], run.screens.menu[1] + "a"],
            `Backspace after ${character.name}`);
        await waitUntil(page, async () => (await menuCells(page)).cursor === cursor + 1,
            `Backspace after ${character.name} took off exactly what it drew`);
    }
    await page.close();
}

// The live region's text: the screen the game waits on, whole, and nothing of the one before.
function liveText(page) {
    return page.locator("#screen-text").evaluate((region) => region.textContent);
}

async function screenText(run) {
    const {texts} = run;
    const page = await openGame(run);
    if (await page.locator("#screen-text").getAttribute("aria-live") !== "polite") {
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
    await page.close();
}

async function focusAndTab(run) {
    const page = await openGame(run);
    const focused = await page.evaluate(() => ({
        inInput: document.activeElement === window.rozundaTest.terminal.textarea,
        label: document.activeElement.getAttribute("aria-label"),
    }));
    if (!focused.inInput) throw new Error("the focus is not in the game's input at load");
    if (!/ゲーム/.test(focused.label ?? "")) {
        throw new Error(`the game's input is labelled "${focused.label}"`);
    }
    await page.keyboard.press("Tab");
    const kept = await page.evaluate(() =>
        document.activeElement === window.rozundaTest.terminal.textarea);
    if (kept) throw new Error("Tab does not move the focus out of the game's input");
    await page.close();
}

async function stillCursor(run) {
    const page = await openGame(run, {reducedMotion: "reduce"});
    if (await terminalOption(page, "cursorBlink")) {
        throw new Error("the cursor blinks under prefers-reduced-motion: reduce");
    }
    await page.emulateMedia({reducedMotion: "no-preference"});
    await waitUntil(page, () => terminalOption(page, "cursorBlink"),
        "the cursor blinks again once reduced motion is no longer asked for");
    await page.emulateMedia({reducedMotion: "reduce"});
    await waitUntil(page, async () => !await terminalOption(page, "cursorBlink"),
        "the cursor stops when reduced motion is asked for again");
    await page.close();
}

export const keyboardChecks = [
    ["a whole game on the keyboard, the end line and Play again", wholeGame],
    ["Ctrl+C", interrupted],
    ["Ctrl+D", inputEnded],
    ["one width rule: the menu's numerals, Backspace", oneWidthRule],
    ["the screen's text for screen readers, at once", screenText],
    ["the focus at load, and Tab", focusAndTab],
    ["the cursor under reduced motion", stillCursor],
];
