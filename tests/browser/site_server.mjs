// The site served on 127.0.0.1 from a free port, for the browser test and the page's figures:
// files only from the site's own folder, with the types a static host gives them, compressed as
// static hosts do: with Brotli for a browser that takes it (Chromium does), else with gzip.
import {readdirSync, readFileSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {extname, join, resolve, sep} from "node:path";
import {brotliCompressSync, gzipSync} from "node:zlib";

const contentTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};

// Each file compressed once, as a static host keeps it compressed, not again for every request.
const compressed = new Map();
function compressedOnce(file, body, encoding) {
    const key = `${encoding} ${file}`;
    if (!compressed.has(key)) {
        compressed.set(key, encoding === "br" ? brotliCompressSync(body) : gzipSync(body));
    }
    return compressed.get(key);
}

// Starts serving the folder; resolves to the server once it listens.
export function serve(folder) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = resolve(root, "." + (path === "/" ? "/index.html" : path));
        let body = null;
        if (file.startsWith(root + sep)) {
            try {
                body = readFileSync(file);
            } catch {
                body = null;
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        const headers = {"Content-Type": contentTypes[extname(file)] ?? "application/octet-stream"};
        const accepted = request.headers["accept-encoding"] ?? "";
        const encoding = /\bbr\b/.test(accepted) ? "br" : /\bgzip\b/.test(accepted) ? "gzip" : null;
        if (encoding) {
            body = compressedOnce(file, body, encoding);
            headers["Content-Encoding"] = encoding;
        }
        response.writeHead(200, headers);
        response.end(body);
    });
    return new Promise((started) => server.listen(0, "127.0.0.1", () => started(server)));
}

// The origin the server answers on.
export function originOf(server) {
    return `http://127.0.0.1:${server.address().port}`;
}

// The bytes of every file of the site.
export function siteSize(folder) {
    return readdirSync(folder).reduce((total, name) => total + statSync(join(folder, name)).size, 0);
}

// The bytes of every file of the site, each compressed with gzip -9, and with Brotli.
export function compressedSiteSizes(folder) {
    const files = readdirSync(folder).map((name) => readFileSync(join(folder, name)));
    const total = (compress) => files.reduce((sum, file) => sum + compress(file).length, 0);
    return {gzip: total((file) => gzipSync(file, {level: 9})), brotli: total(brotliCompressSync)};
}
