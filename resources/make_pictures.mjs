// Retakes the README's two pictures of the page, in the middle of the battle (the attack's second
// screen), in Debian's Chromium (headless, through puppeteer-core): on a desktop window of
// 1280 × 720, the whole page, and on a phone of 390 × 844, the screen it shows, with the keys to
// tap. The cursor is kept still so the pictures show it. This is the command's one job: each
// picture is taken into a file beside its place and takes the place only once both are taken.
//
// Usage: node resources/make_pictures.mjs --site DIR --node-modules DIR --expected-texts PROGRAM
//            --chromium PATH --desktop FILE --phone FILE
// (the README's are resources/screenshot.png and resources/screenshot-phone.png)
import {renameSync, rmSync} from "node:fs";

import {
    linesOf, loadTexts, newRecord, parseArguments, phone, runInBrowsers, screensOf,
    waitForFirstRow,
} from "../tests/browser/page_driver.mjs";
import {goToMenu, keyboard, openGame, touchKeys} from "../tests/browser/game_steps.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "node-modules", "expected-texts", "chromium", "desktop", "phone"]);
const texts = loadTexts(options["expected-texts"]);
const screens = screensOf(texts);
const record = newRecord();

const pictures = [
    {file: options.desktop, view: {viewport: {width: 1280, height: 720}}, keys: keyboard,
        fullPage: true},
    {file: options.phone, view: phone, keys: touchKeys, fullPage: false},
];

// The page at the attack's second screen, shown as `view` says, pressed on with `keys`, into
// `file`.
async function picture(browser, origin, {file, view, keys, fullPage}) {
    const run = {browser, origin, record, texts, screens};
    const page = await openGame(run, {...view, deviceScaleFactor: 1, reducedMotion: "reduce"});
    const press = keys(page);
    await goToMenu(page, run, press);
    await press.digit("1");
    await press.enter();
    await waitForFirstRow(page, linesOf(texts.attackTrace)[0]);
    await press.enter();
    await waitForFirstRow(page, texts.attackAction);
    // Whatever the fonts still had to draw, drawn.
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({path: file, fullPage});
    await page.close();
}

await runInBrowsers({...options, firefox: undefined}, async (browser, origin) => {
    const taken = pictures.map((wanted) => ({...wanted, file: `${wanted.file}.new.png`}));
    try {
        for (const wanted of taken) await picture(browser, origin, wanted);
        if (record.errors.length > 0) throw new Error(`script errors: ${record.errors.join("; ")}`);
        pictures.forEach((wanted, index) => renameSync(taken[index].file, wanted.file));
    } finally {
        for (const {file} of taken) rmSync(file, {force: true});
    }
    for (const {file} of pictures) console.log(`retaken: ${file}`);
});
