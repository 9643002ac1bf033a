// The site's sizes as a table: each file of the site, raw, with gzip -9 and with Brotli (as a
// static host compresses it), the whole site, and the portals' zip. page_figures.mjs writes it into
// docs/figures/page-sizes.md, and the test figures_page_sizes checks that file against the build.
import {readdirSync, readFileSync, statSync} from "node:fs";
import {join} from "node:path";
import {brotliCompressSync, gzipSync} from "node:zlib";

const bytes = (count) => `${count.toLocaleString("en-US")} bytes`;

// The table's lines, in Markdown, for the site in `site` and the zip at `zip`.
export function siteSizesTable(site, zip) {
    const rows = readdirSync(site).sort().map((name) => {
        const body = readFileSync(join(site, name));
        return {name: `\`${name}\``, raw: body.length, gzip: gzipSync(body, {level: 9}).length,
            brotli: brotliCompressSync(body).length};
    });
    const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
    rows.push({name: "the site, every file", raw: total("raw"), gzip: total("gzip"),
        brotli: total("brotli")});
    return [
        "| file | raw | gzip -9 | Brotli |",
        "|---|---|---|---|",
        ...rows.map((row) => `| ${row.name} | ${bytes(row.raw)} | ${bytes(row.gzip)} | ` +
            `${bytes(row.brotli)} |`),
        `| the portals' zip, \`${zip.split("/").pop()}\` | ${bytes(statSync(zip).size)} | — | — |`,
    ];
}
