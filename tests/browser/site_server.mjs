// The site served on 127.0.0.1 from a free port, for the browser test and the page's figures:
// files only from the site's own folders, with the types a static host gives them, compressed as
// static hosts do: with Brotli for a browser that takes it (Chromium does), else with gzip. A
// server may hold several copies of the site under their own paths, send max-age as a host can,
// count the requests for each path, and be switched to a new release.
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

// Starts serving; resolves to the server once it listens. `mounts` is a folder served at "/", or
// an object from path prefixes ("/a/") to folders. With `maxAge`, every answer says
// Cache-Control: max-age=maxAge. The server counts the requests for each path in
// server.requestCounts, and server.mounts may be changed to serve a new release. Two faults can be
// set for a path, as a host or a proxy makes them:
// - server.cutShort.set(path, count): the next `count` answers (Infinity: all) hold only the
//   file's first half, uncompressed, with a Content-Length that matches it, so they look whole;
// - server.stalls.set(path, {at, resume}): the next answer sends the file's first `at` bytes,
//   uncompressed, and the rest once the promise `resume` resolves, as a slow connection would.
export function serve(mounts, {maxAge = null} = {}) {
    let server = null;
    const handle = (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        server.requestCounts.set(path, (server.requestCounts.get(path) ?? 0) + 1);
        const prefix = Object.keys(server.mounts).filter((mount) => path.startsWith(mount))
            .sort((a, b) => b.length - a.length)[0];
        let body = null;
        let file = "";
        if (prefix !== undefined) {
            const root = resolve(server.mounts[prefix]);
            const inside = path.slice(prefix.length);
            file = resolve(root, "." + (inside === "" || inside.endsWith("/") ? "/" + inside +
                "index.html" : "/" + inside));
            if (file.startsWith(root + sep)) {
                try {
                    body = readFileSync(file);
                } catch {
                    body = null;
                }
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        const headers = {"Content-Type": contentTypes[extname(file)] ?? "application/octet-stream"};
        if (maxAge !== null) headers["Cache-Control"] = `max-age=${maxAge}`;
        const cuts = server.cutShort.get(path) ?? 0;
        if (cuts > 0) {
            server.cutShort.set(path, cuts - 1);
            const half = body.subarray(0, Math.floor(body.length / 2));
            response.writeHead(200, {...headers, "Content-Length": half.length});
            response.end(half);
            return;
        }
        const stall = server.stalls.get(path);
        if (stall) {
            server.stalls.delete(path);
            response.writeHead(200, headers);
            response.write(body.subarray(0, stall.at));
            stall.resume.then(() => response.end(body.subarray(stall.at)));
            return;
        }
        const accepted = request.headers["accept-encoding"] ?? "";
        const encoding = /\bbr\b/.test(accepted) ? "br" : /\bgzip\b/.test(accepted) ? "gzip" : null;
        if (encoding) {
            body = compressedOnce(file, body, encoding);
            headers["Content-Encoding"] = encoding;
        }
        response.writeHead(200, headers);
        response.end(body);
    };
    server = createServer(handle);
    server.mounts = typeof mounts === "string" ? {"/": mounts} : mounts;
    server.requestCounts = new Map();
    server.cutShort = new Map();
    server.stalls = new Map();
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
