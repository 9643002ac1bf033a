// The page's sizes that the documents give (docs/figures/page-sizes.md) are the build's: each
// file of the built site, raw, with gzip -9 and with Brotli, the whole site and the portals' zip.
// A change to the page that changes a size fails here until the figures are retaken.
// Usage: node page_sizes_figures_test.mjs --site DIR --zip PATH --figures FILE
import {readFileSync} from "node:fs";

import {siteSizesTable} from "../bench/site_sizes.mjs";

const words = process.argv.slice(2);
const option = (name) => words[words.indexOf(`--${name}`) + 1];
const built = siteSizesTable(option("site"), option("zip"));
const written = readFileSync(option("figures"), "utf8").split("\n")
    .filter((line) => line.startsWith("|"));
const differing = built.filter((row, index) => written[index] !== row);
if (differing.length > 0 || written.length !== built.length) {
    console.log(`${option("figures")} gives other sizes than the build's:`);
    for (const row of differing) console.log(`  the build: ${row}`);
    console.log("Retake them:\n  node bench/page_figures.mjs --only sizes " +
        "--site build/test/web/site \\\n    --zip build/test/web/packages/rozunda-1.0.0-web.zip " +
        "--figures docs/figures");
    process.exit(1);
}
console.log("the page's sizes in the documents are the build's");
