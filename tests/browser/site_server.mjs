// The site served on 127.0.0.1 from a free port, for the browser test and the page's figures:
// files only from the site's own folders, with the types a static host gives them, compressed as
// static hosts do: with Brotli for a browser that takes it (Chromium does), else with gzip. A
// server may hold several copies of the site under their own paths, send max-age as a host can,
// count the requests for each path, be switched to a new release, and fail as hosts and proxies
// fail.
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

// Whether the fault counted in `faults` for `path` is due for this answer; counts it down.
function faultNow(faults, path) {
    const count = faults.get(path) ?? 0;
    if (count > 0) faults.set(path, count - 1);
    return count > 0;
}

// Starts serving; resolves to the server once it listens. `mounts` is a folder served at "/", or
// an object from path prefixes ("/a/") to folders. With `maxAge`, every answer says
// Cache-Control: max-age=maxAge. With `lastModified` (a date), every answer says the file was last
// modified then, and a request that asks whether it changed since is answered 304, not changed,
// as a host does for a file it thinks unchanged. The server counts the requests for each path in
// server.requestCounts and the bytes of the files it sent in server.bytesSent, keeps the headers
// of the last request in server.requestHeaders, and
// server.mounts may be changed to serve a new release. Faults can be set
// for a path, as a host or a proxy makes them; for each, the next `count` answers (Infinity: all)
// have it:
// - server.cutShort.set(path, count): the file's first half only (or its first
//   server.cutAt.get(path) bytes, where that is set), uncompressed, with a Content-Length that
//   matches it, so it looks whole;
// - server.wrongType.set(path, count): the whole file as text/plain, with nosniff, as a
//   misconfigured host serves it: a browser refuses it as a script;
// - server.missing.set(path, count): 404, as a deploy that has not uploaded the file yet;
// - server.headers.set(path, {count, set}): the file with the headers of `set` added, or taken
//   away where a header's value is null, as a host's setting gives them; the path "*" is every
//   file's;
// and server.stalls.set(path, {at, resume}): the next answer sends the file's first `at` bytes,
// uncompressed, and the rest once the promise `resume` resolves, as a slow connection would.
export function serve(mounts, {maxAge = null, lastModified = null} = {}) {
    let server = null;
    const handle = (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        server.requestCounts.set(path, (server.requestCounts.get(path) ?? 0) + 1);
        server.requestHeaders.set(path, request.headers);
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
        if (body === null || faultNow(server.missing, path)) {
            response.writeHead(404).end();
            return;
        }
        const headers = {"Content-Type": contentTypes[extname(file)] ?? "application/octet-stream"};
        if (maxAge !== null) headers["Cache-Control"] = `max-age=${maxAge}`;
        if (lastModified !== null) {
            headers["Last-Modified"] = lastModified.toUTCString();
            if (request.headers["if-modified-since"] !== undefined) {
                response.writeHead(304, headers).end();
                return;
            }
        }
        for (const key of [path, "*"]) {
            const fault = server.headers.get(key);
            if (fault === undefined || fault.count <= 0) continue;
            --fault.count;
            for (const [name, value] of Object.entries(fault.set)) {
                if (value === null) {
                    delete headers[name];
                } else {
                    headers[name] = value;
                }
            }
        }
        if (faultNow(server.wrongType, path)) {
            headers["Content-Type"] = "text/plain; charset=utf-8";
            headers["X-Content-Type-Options"] = "nosniff";
        }
        if (faultNow(server.cutShort, path)) {
            const cut = body.subarray(0, server.cutAt.get(path) ?? Math.floor(body.length / 2));
            response.writeHead(200, {...headers, "Content-Length": cut.length});
            server.bytesSent += cut.length;
            response.end(cut);
            return;
        }
        const stall = server.stalls.get(path);
        if (stall) {
            server.stalls.delete(path);
            response.writeHead(200, headers);
            server.bytesSent += body.length;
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
        server.bytesSent += body.length;
        response.end(body);
    };
    server = createServer(handle);
    server.mounts = typeof mounts === "string" ? {"/": mounts} : mounts;
    server.requestCounts = new Map();
    server.bytesSent = 0;
    server.requestHeaders = new Map();
    server.cutShort = new Map();
    server.cutAt = new Map();
    server.wrongType = new Map();
    server.missing = new Map();
    server.headers = new Map();
    server.stalls = new Map();
    return new Promise((started) => server.listen(0, "127.0.0.1", () => started(server)));
}

// The origin the server answers on.
export function originOf(server) {
    return `http://127.0.0.1:${server.address().port}`;
}

// The bytes of every file of the site.
export function siteSize(folder) {
    return readdirSync(folder)
        .reduce((total, name) => total + statSync(join(folder, name)).size, 0);
}

