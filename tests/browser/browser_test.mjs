// The page played in real browsers (Debian's chromium and firefox-esr, headless, through
// puppeteer-core), as players play it: on a desktop with the keyboard, on a phone by taps, in
// narrow and zoomed windows, with a screen reader's view of it, offline and from disk, in a
// portal's sandboxed frame, and across a new release. Keys are typed or tapped and the screen is
// read back as a player sees it, the document's text. The site is served on 127.0.0.1 for the
// test's length. The expected texts come from the tests' one spelling of them. A check that one
// engine cannot run says so by name, with why.
//
// Usage: node browser_test.mjs --site DIR --zip PORTAL_ZIP --cmake CMAKE --node-modules DIR
//            --expected-texts PROGRAM --chromium PATH [--firefox PATH] [--only TEXT]
// (--only: only the checks whose names hold TEXT)
import {keyboardChecks} from "./keyboard_checks.mjs";
import {
    expectClean, loadTexts, newRecord, parseArguments, runInBrowsers, screensOf,
} from "./page_driver.mjs";
import {phoneChecks} from "./phone_checks.mjs";
import {releaseChecks} from "./release_checks.mjs";
import {siteChecks} from "./site_checks.mjs";
import {siteSize} from "./site_server.mjs";

const options = parseArguments(process.argv.slice(2),
    ["site", "zip", "cmake", "node-modules", "expected-texts", "chromium"]);
const texts = loadTexts(options["expected-texts"]);
const siteLimit = 1024 * 1024;

await runInBrowsers(options, async (browser, origin, engine) => {
    const record = newRecord();
    const run = {browser, origin, engine, record, texts, screens: screensOf(texts), options};
    const size = siteSize(options.site);
    if (size > siteLimit) throw new Error(`the site is ${size} bytes, over ${siteLimit}`);
    console.log(`ok in ${engine}: the site is ${size} bytes`);
    for (const [name, check, onlyIn] of [...keyboardChecks, ...phoneChecks, ...siteChecks,
        ...releaseChecks]) {
        if (options.only && !name.includes(options.only)) continue;
        if (onlyIn && onlyIn.engine !== engine) {
            console.log(`skipped in ${engine}: ${name} (${onlyIn.why})`);
            continue;
        }
        await check(run);
        console.log(`ok in ${engine}: ${name}`);
    }
    expectClean(record, origin, "the checks' pages");
    console.log(`ok in ${engine}: ${record.requests.length} requests, all to the site; no script ` +
        "error and nothing refused by the page's policy");
});
