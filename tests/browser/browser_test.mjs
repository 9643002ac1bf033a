// The page played in a real browser (Debian's chromium or firefox-esr, headless, through
// puppeteer-core), as players play it: on a desktop with the keyboard, on a phone by taps, in
// narrow and zoomed windows, with a screen reader's view of it, offline and from disk, in a
// portal's sandboxed frame, and across new releases. Keys are typed or tapped and the screen is
// read back as a player sees it, the document's text. The site is served on 127.0.0.1 for the
// test's length. The expected texts come from the tests' one spelling of them. Each check is a
// test of Node's test runner, named as in the lists of checks; one that this engine cannot run is
// reported skipped, with why. One engine a run: CTest runs it once for each.
//
// Usage: node [--test-name-pattern=PATTERN] browser_test.mjs --engine chromium|firefox
//            --site DIR --zip PORTAL_ZIP --cmake CMAKE --node-modules DIR
//            --expected-texts PROGRAM --chromium PATH [--firefox PATH]
// (--chromium is needed in either engine: the installability check starts a Chromium of its own.
// --test-name-pattern runs only the checks whose names match, as the runner reads it.)
import {after, before, test} from "node:test";

import {hostChecks} from "./host_checks.mjs";
import {keyboardChecks} from "./keyboard_checks.mjs";
import {offlineCopyChecks} from "./offline_copy_checks.mjs";
import {pasteChecks} from "./paste_checks.mjs";
import {
    expectClean, launchBrowser, loadTexts, newRecord, parseArguments, screensOf,
} from "./page_driver.mjs";
import {phoneChecks} from "./phone_checks.mjs";
import {releaseChecks} from "./release_checks.mjs";
import {siteChecks} from "./site_checks.mjs";
import {originOf, serve, siteSize} from "./site_server.mjs";

const options = parseArguments(process.argv.slice(2),
    ["engine", "site", "zip", "cmake", "node-modules", "expected-texts", "chromium"]);
const engine = options.engine;
if (!["chromium", "firefox"].includes(engine) || !options[engine]) {
    throw new Error(`--engine must be chromium or firefox, with --${engine} giving its path`);
}
const texts = loadTexts(options["expected-texts"]);
const siteLimit = 1024 * 1024;
// The longest a check may take, well past the slowest on a loaded machine of two cores.
const checkLimit = 180000;

let server = null;
let browser = null;
const run = {engine, record: newRecord(), texts, screens: screensOf(texts), options};

before(async () => {
    server = await serve(options.site);
    browser = await launchBrowser(engine, options[engine], options["node-modules"]);
    run.browser = browser;
    run.origin = originOf(server);
});

after(async () => {
    await browser?.close();
    server?.close();
});

test("the site is under 1 MiB", () => {
    const size = siteSize(options.site);
    if (size > siteLimit) throw new Error(`the site is ${size} bytes, over ${siteLimit}`);
});

for (const [name, check, onlyIn] of [...keyboardChecks, ...pasteChecks, ...phoneChecks,
    ...siteChecks, ...releaseChecks, ...hostChecks, ...offlineCopyChecks]) {
    const skip = onlyIn && onlyIn.engine !== engine ? onlyIn.why : false;
    test(name, {skip, timeout: checkLimit}, () => check(run));
}

// Last: what every check above asked for and met, on the pages of the run's own record.
test("every request to the site, no script error and nothing refused by the page's policy",
    () => expectClean(run.record, run.origin, "the checks' pages"));
