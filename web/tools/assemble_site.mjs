// Assembles the site that plays the game, one folder any static web host can serve, from the
// page's files in web/, the game's rozunda.js and the icons:
// - index.html, from web/index.html, with the game's first screen already in its text (from the
//   game itself, through the first-screen program), its style in a <style> element, and
//   web/while_loading.js inline right after the screen. It is all a slow connection needs to show
//   the first screen, and it is small, so it comes soon: the scripts that play come beside it.
//   The page's policy allows the inline script by its SHA-256 digest, and refuses any other.
// - page.js, the page's scripts joined and minified by esbuild from web/game_run.js and the modules
//   it imports, as one classic script (so the page still opens from disk, with no extra request),
//   with the style of what they bring (web/page_late.css), which the first frame does not need,
//   and the cannot-start line for a page cut short before it; and the game's rozunda.js.
//   index.html loads both, deferred, so they are fetched while it is read and run, page.js first,
//   once it is.
// - the web app manifest and the icons it names, and the favicon;
// - service-worker.js, from web/service-worker.js, with every file's SHA-256 digest, which it
//   checks before keeping a file for offline play, and a version made of them all.
// Also writes the list of the site's files, for the portals' zip, and prints the site's size.
//
// Usage: node assemble_site.mjs --web DIR --icons DIR --game rozunda.js
//            --first-screen rozunda_first_screen.js --esbuild PATH --site DIR --file-list FILE
import {execFileSync} from "node:child_process";
import {createHash} from "node:crypto";
import {copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {parseArgs} from "node:util";

const {values: options} = parseArgs({options: {
    "web": {type: "string"}, "icons": {type: "string"}, "game": {type: "string"},
    "first-screen": {type: "string"}, "esbuild": {type: "string"}, "site": {type: "string"},
    "file-list": {type: "string"},
}});
for (const name of ["web", "icons", "game", "first-screen", "esbuild", "site", "file-list"]) {
    if (!options[name]) throw new Error(`--${name} is needed`);
}
const web = (name) => join(options.web, name);
const site = (name) => join(options.site, name);

const sha256 = (bytes, encoding) => createHash("sha256").update(bytes).digest(encoding);

// The page's scripts, from web/game_run.js and what it imports, as one classic script, minified.
// Its text stays UTF-8, as the page's texts are.
function bundledScripts() {
    return execFileSync(options.esbuild, [web("game_run.js"), "--bundle", "--format=iife",
        "--minify", "--charset=utf8", "--legal-comments=none", "--log-level=warning"],
    {encoding: "utf8"});
}

// The script that runs inside the page, and its digest as the policy names it.
function inlineScript(file) {
    const text = withoutLineComments(readFileSync(file, "utf8"));
    if (/<\/script/i.test(text)) {
        throw new Error(`${file} holds a closing script tag: it cannot stand inside the page`);
    }
    return {element: `<script>${text}</script>`, hash: `'sha256-${sha256(text, "base64")}'`};
}

// The game's first screen, as the game writes it.
function firstScreen() {
    const hex = execFileSync(process.execPath, [options["first-screen"]], {encoding: "utf8"});
    const text = Buffer.from(hex.trim(), "hex").toString("utf8");
    if (text === "") throw new Error("the first-screen program wrote no screen");
    return text;
}

const escapeHtml = (text) =>
    text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");

// The page's and the style's comments are the maintainers': the site is sent without them, so the
// first screen and the game wait for fewer bytes.
const withoutHtmlComments = (text) => text.replace(/[ \t]*<!--[\s\S]*?-->\n?/g, "");
const withoutCssComments = (text) => text.replace(/[ \t]*\/\*[\s\S]*?\*\/\n?/g, "");
// The inline script's and the worker's comments are the maintainers' too: a line that holds only
// a comment is left out.
const withoutLineComments = (text) => text.replace(/^[ \t]*\/\/.*\n/gm, "");

function writePage() {
    const early = inlineScript(web("while_loading.js"));
    const fill = {
        "@ROZUNDA_SCRIPT_HASHES@": " " + early.hash,
        "@ROZUNDA_PAGE_STYLE@": withoutCssComments(readFileSync(web("page.css"), "utf8")),
        "@ROZUNDA_FIRST_SCREEN@": escapeHtml(firstScreen()),
        "@ROZUNDA_LOADING_SCRIPT@": early.element,
    };
    let page = withoutHtmlComments(readFileSync(web("index.html"), "utf8"));
    for (const [placeholder, text] of Object.entries(fill)) {
        if (!page.includes(placeholder)) throw new Error(`index.html lacks ${placeholder}`);
        // A function, so that no "$" in the text is read as a replacement pattern.
        page = page.replace(placeholder, () => text);
    }
    writeFileSync(site("index.html"), page);
    const lateStyle =
        JSON.stringify(withoutCssComments(readFileSync(web("page_late.css"), "utf8")));
    const scripts = bundledScripts();
    // The line that says the game cannot start, for a page cut short before it.
    const cannotStart = /<p class="cannot-start"[\s\S]*?<\/p>/.exec(page)?.[0];
    if (cannotStart === undefined) throw new Error("index.html lacks its cannot-start line");
    const scriptFill = {
        '"@ROZUNDA_LATE_STYLE@"': lateStyle,
        '"@ROZUNDA_CANNOT_START_LINE@"': JSON.stringify(cannotStart),
    };
    let pageScript = scripts;
    for (const [placeholder, text] of Object.entries(scriptFill)) {
        if (!pageScript.includes(placeholder)) throw new Error(`page.js lacks ${placeholder}`);
        pageScript = pageScript.replace(placeholder, () => text);
    }
    writeFileSync(site("page.js"), pageScript);
    copyFileSync(options.game, site("rozunda.js"));
    return ["page.js", "rozunda.js"];
}

// The manifest, and the icons it names, icon-SIZE.png, from the icon's renderings.
function copyManifestAndIcons() {
    copyFileSync(web("manifest.webmanifest"), site("manifest.webmanifest"));
    const manifest = JSON.parse(readFileSync(web("manifest.webmanifest"), "utf8"));
    for (const icon of manifest.icons) {
        const size = icon.sizes.split("x")[0];
        copyFileSync(join(options.icons, `rozunda-${size}.png`), site(icon.src));
    }
    copyFileSync(join(options.icons, "rozunda-32.png"), site("favicon.png"));
    return ["manifest.webmanifest", ...manifest.icons.map((icon) => icon.src), "favicon.png"];
}

// The files that playing never needs, which the worker keeps only once the browser asks for them:
// the manifest's icons, for installing the page as an app.
function onDemandFiles() {
    return JSON.parse(readFileSync(web("manifest.webmanifest"), "utf8")).icons
        .map((icon) => icon.src);
}

// The worker keeps the page as the scope's own address, "./", and every other file by its name;
// it is not a file to keep itself.
function writeWorker(files) {
    const digests = {"./": sha256(readFileSync(site("index.html")), "hex")};
    for (const name of [...files].sort()) digests[name] = sha256(readFileSync(site(name)), "hex");
    const version = sha256(Object.entries(digests).map(([name, digest]) => `${name} ${digest}\n`)
        .join(""), "hex").slice(0, 16);
    const worker = withoutLineComments(readFileSync(web("service-worker.js"), "utf8"))
        .replace("@ROZUNDA_SITE_VERSION@", () => version)
        .replace("@ROZUNDA_SITE_DIGESTS@", () => JSON.stringify(digests, null, 4))
        .replace("@ROZUNDA_ON_DEMAND@", () => JSON.stringify(onDemandFiles()));
    writeFileSync(site("service-worker.js"), worker);
}

rmSync(options.site, {recursive: true, force: true});
mkdirSync(options.site, {recursive: true});
const files = [...writePage(), ...copyManifestAndIcons()];
writeWorker(files);
const allFiles = ["index.html", ...files, "service-worker.js"];
writeFileSync(options["file-list"], allFiles.join("\n") + "\n");

const size = (name) => readFileSync(site(name)).length;
const total = allFiles.reduce((sum, name) => sum + size(name), 0);
console.log(`the site: ${total} bytes in ${allFiles.length} files, ` +
    `index.html ${size("index.html")} ` +
    "bytes");
