// The steps of a game on the page that several browser checks take: opening it, pressing keys by
// keyboard or by tapping the touch keys, walking to the menu, attacking to the end, and what the
// page shows once the game is over.
import {
    linesOf, newGamePage, same, waitForFirstRow, waitForLines, waitForScreen, waitUntil,
} from "./page_driver.mjs";

// Opens the game in a new page shown as `view` says (see newGamePage) and waits for its first
// screen.
export async function openGame(run, view = {}) {
    const page = await newGamePage(run.browser, run.record, view);
    await page.goto(run.origin + "/");
    await waitForScreen(page, run.screens.story(0), "the first screen");
    return page;
}

// The player's keys: typed on the keyboard, or tapped on the keys under the screen.
export const keyboard = (page) => ({
    enter: () => page.keyboard.press("Enter"),
    digit: (digit) => page.keyboard.type(digit),
});
export const touchKeys = (page) => ({
    enter: () => page.tap('.touch-key[data-key="Enter"]'),
    digit: (digit) => page.tap(`.touch-key[data-key="${digit}"]`),
});

// From story screen `from` to story screen `to` (counted from 0), one Enter a screen; `where`, if
// given, starts each failure's message.
export async function walkStory(page, run, keys, from, to, where = "") {
    for (let index = from + 1; index <= to; ++index) {
        await keys.enter();
        await waitForScreen(page, run.screens.story(index), `${where}story screen ${index + 1}`);
    }
}

// From a story screen (counted from 0; the first by default) to the battle's first menu, one
// Enter a screen.
export async function goToMenu(page, run, keys, from = 0) {
    await walkStory(page, run, keys, from, 8);
    await keys.enter();
    await waitForScreen(page, run.screens.lastStory, "the last story screen");
    await keys.enter();
    await waitForScreen(page, [...run.screens.lastStory, "", ...linesOf(run.texts.openingLines)],
        "the battle's opening under the last story screen");
    await keys.enter();
    await waitForScreen(page, run.screens.menu, "the menu alone");
}

// From the menu, attacks until an end text shows; returns it.
export async function attackToTheEnd(page, run, keys) {
    const {texts} = run;
    const endOf = (seen) => [texts.winText, texts.attackLossText].find((text) =>
        same(seen, linesOf(text)));
    for (let turn = 0; turn < 100; ++turn) {
        await waitForScreen(page, run.screens.menu, "the menu");
        await keys.digit("1");
        await keys.enter();
        for (const next of [texts.attackTrace, texts.attackAction, texts.monsterAttack]) {
            await waitForFirstRow(page, linesOf(next)[0]);
            await keys.enter();
        }
        const seen = await waitForLines(page,
            (lines) => endOf(lines) || same(lines, run.screens.menu),
            (lines) => `after attack ${turn + 1}, neither an end text nor the menu: the ` +
                `screen shows\n${lines.join("\n")}`);
        const end = endOf(seen);
        if (end) return end;
    }
    throw new Error("no end text after 100 turns");
}

export async function exitStatus(page) {
    return page.$eval("#screen", (screen) => screen.getAttribute("data-exit-status"));
}

export async function waitForExitStatus(page, status, what) {
    await page.waitForFunction((wanted) =>
        document.getElementById("screen").dataset.exitStatus === wanted, {timeout: 10000}, status)
        .catch(async () => {
            throw new Error(`${what}: exit status ${await exitStatus(page)} instead of ${status}`);
        });
}

// Once the game has ended: the cursor and the touch keys gone, and under the screen the line that
// says so, with its button to play again.
export async function expectEndLine(page, what) {
    await waitUntil(page, () => playAgainShown(page), `${what}: no Play again`);
    const line = await page.$eval(".game-over-text", (ending) => ending.innerText);
    if (!line.includes("ゲームは終わりました") || !line.includes("The game is over")) {
        throw new Error(`${what}: the end line says "${line}"`);
    }
    const cursorShown = await page.$eval("#cursor", (cursor) =>
        getComputedStyle(cursor).visibility !== "hidden");
    if (cursorShown) throw new Error(`${what}: the cursor still shows`);
    const keysShown = await page.$$eval(".touch-key", (keys) =>
        keys.filter((key) => key.getClientRects().length > 0).map((key) => key.dataset.key));
    if (keysShown.length > 0) throw new Error(`${what}: the touch keys ${keysShown} still show`);
}

function playAgainShown(page) {
    return page.$eval(".play-again", (button) => !button.hidden && button.offsetParent !== null);
}

// Plays again from the end line, with `press(selector)`: a new game's first screen, with no end
// line and no exit status.
export async function playAgain(page, run, press) {
    await press(".play-again");
    await waitForScreen(page, run.screens.story(0), "a new game after Play again");
    if (await exitStatus(page) !== null) throw new Error("the new game has an exit status");
    if (await playAgainShown(page)) throw new Error("Play again still shows");
}
