// The site served on 127.0.0.1 from a free port, for the browser test and the page's figures:
// files only from the site's own folder, with the types a static host gives them, compressed with
// gzip for a browser that takes it, as static hosts do.
import {readdirSync, readFileSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {extname, join, resolve, sep} from "node:path";
import {gzipSync} from "node:zlib";

const contentTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};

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
        if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
            body = gzipSync(body);
            headers["Content-Encoding"] = "gzip";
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

// The bytes of every file of the site, each compressed with gzip -9.
export function compressedSiteSize(folder) {
    return readdirSync(folder).reduce((total, name) =>
        total + gzipSync(readFileSync(join(folder, name)), {level: 9}).length, 0);
}
