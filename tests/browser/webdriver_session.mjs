// A browser driven over classic W3C WebDriver, the protocol WebKit's driver (WebKitWebDriver)
// speaks: its few HTTP calls, made with Node's own fetch, are all the WebKit check needs, so no
// client library is pinned for it. Starts the driver on a free port of 127.0.0.1, opens a session
// in WebKitGTK's MiniBrowser, and ends both however the check ends.
import {spawn} from "node:child_process";
import {createServer} from "node:net";

import {sleep} from "./page_driver.mjs";

// A free port on 127.0.0.1, as the system hands one out.
function freePort() {
    return new Promise((found, failed) => {
        const probe = createServer();
        probe.once("error", failed);
        probe.listen(0, "127.0.0.1", () => {
            const {port} = probe.address();
            probe.close(() => found(port));
        });
    });
}

// The keys WebDriver names by code points of its own.
export const keys = {enter: "\uE007", control: "\uE009"};

// Starts WebKitWebDriver at `driverPath` and a MiniBrowser session at `browserPath`, with the
// MiniBrowser options `browserArguments` (its settings, as --enable-javascript-markup=false), on
// the X display of the environment; resolves to the session's calls. The driver ends with
// close(), and with this process.
export async function startWebKit(driverPath, browserPath, browserArguments = []) {
    const port = await freePort();
    const driver = spawn(driverPath, [`--port=${port}`, "--host=127.0.0.1"],
        {stdio: ["ignore", "ignore", "inherit"]});
    const ended = new Promise((done) => driver.once("exit", done));
    process.once("exit", () => driver.kill("SIGKILL"));
    const base = `http://127.0.0.1:${port}`;

    async function call(method, path, body) {
        const answer = await fetch(base + path, {method,
            headers: {"Content-Type": "application/json"},
            body: body === undefined ? undefined : JSON.stringify(body)});
        const result = await answer.json();
        if (!answer.ok) {
            throw new Error(`WebDriver ${method} ${path}: ${result.value?.error} ` +
                `${result.value?.message ?? ""}`);
        }
        return result.value;
    }

    // The driver listens soon after it starts; it is asked until it answers, for 10 s at most.
    const deadline = Date.now() + 10000;
    for (;;) {
        try {
            await call("GET", "/status");
            break;
        } catch (error) {
            if (Date.now() > deadline) throw new Error(`WebKitWebDriver never answered: ${error}`);
            await sleep(50);
        }
    }
    const session = await call("POST", "/session", {capabilities: {alwaysMatch: {
        "webkitgtk:browserOptions": {binary: browserPath,
            args: ["--automation", ...browserArguments]},
    }}});
    const path = (rest) => `/session/${session.sessionId}${rest}`;
    // The session's path of the element that `selector` finds.
    const elementPath = async (selector) => {
        const element = await call("POST", path("/element"),
            {using: "css selector", value: selector});
        return path(`/element/${Object.values(element)[0]}`);
    };

    return {
        // Loads `url` and waits for its load.
        goto: (url) => call("POST", path("/url"), {url}),
        reload: () => call("POST", path("/refresh"), {}),
        // Runs `script` (a function's source) in the page with `args`; resolves to what it
        // returns, awaited.
        evaluate: (script, ...args) => call("POST", path("/execute/async"), {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve((${script})(...Array.from(arguments).slice(0, -1)))
                    .then(done, (error) => done({rozundaError: String(error)}));`,
            args,
        }).then((value) => {
            if (value?.rozundaError) throw new Error(value.rozundaError);
            return value;
        }),
        // Types `text` into the element that `selector` finds, as a keyboard would.
        type: async (selector, text) =>
            call("POST", `${await elementPath(selector)}/value`, {text}),
        // Presses `key` with Control held, on the focused element.
        pressWithControl: (key) => call("POST", path("/actions"), {actions: [{type: "key",
            id: "keyboard", actions: [{type: "keyDown", value: keys.control},
                {type: "keyDown", value: key}, {type: "keyUp", value: key},
                {type: "keyUp", value: keys.control}]}]}),
        click: async (selector) => call("POST", `${await elementPath(selector)}/click`, {}),
        async close() {
            await call("DELETE", path("")).catch(() => {});
            driver.kill();
            await ended;
        },
    };
}
