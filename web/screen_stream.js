// The game's output as the page shows it, a frame at a time: its UTF-8 bytes decoded as a stream
// (a character split across two writes comes out whole), the player's lines echoed among them, and
// each clear, a form feed, dropping all that came before it. The page takes what a frame shows
// once a frame, so text that a later clear removes before the frame never reaches the document,
// however many screens the game writes meanwhile. The page may already show the game's first
// screen, put there by the build: the game's own output then takes that text over rather than
// showing it twice. A screen keeps its last thousand lines, as a terminal keeps its scrollback:
// a flood of empty lines at the menu, which the game reads on and on, never makes the page lay
// out more than that.
// Gives createScreenStream, for web/game_run.js.

// Makes a stream for output that may start with `shownAhead`, the text the page already shows.
// add(bytes) takes the game's output, echo(text) a line the game has read, and take() what the
// next frame shows: null if nothing changed, else {clear, parts}, where clear says the screen is
// emptied first and parts are its new text, in order, each {text, echo}. What matches the text
// shown ahead brings nothing; output that differs from it first clears it, then comes whole. A
// frame that would leave more than `maxLines` lines or `maxLength` characters on the screen clears
// it and shows the screen's last ones.
export function createScreenStream(shownAhead = "", maxLines = 1000, maxLength = 100000) {
    const formFeed = 0x0c;
    let decoder = new TextDecoder();
    let ahead = shownAhead; // the text shown ahead that the game has not written yet
    let matched = ""; // what the game has written of it so far
    let cleared = false; // the next frame starts with an empty screen
    let parts = []; // the next frame's text, as far as it is decoded
    // The output since the last clear, echo or frame, not decoded yet: decoding only what a frame
    // keeps makes a write cost a copy of its bytes, whatever it holds.
    let pending = new Uint8Array(4096);
    let pendingLength = 0;
    // What the frames taken have left on the screen, with its line breaks and characters counted.
    let screen = {parts: [], breaks: 0, length: 0};

    // Appends text to the parts `list`, joined to the last part when it is of the same kind (the
    // game's or an echo); a part joined to is replaced, never changed, so a frame handed out keeps
    // its parts.
    function appendPart(list, text, echo) {
        const last = list.at(-1);
        if (last !== undefined && last.echo === echo) {
            list[list.length - 1] = {text: last.text + text, echo};
        } else {
            list.push({text, echo});
        }
    }

    function lineBreaks(text) {
        let count = 0;
        for (let at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1)) ++count;
        return count;
    }

    function addToScreen(part) {
        appendPart(screen.parts, part.text, part.echo);
        screen.breaks += lineBreaks(part.text);
        screen.length += part.text.length;
    }

    // Drops the screen's oldest text until it holds no more than its most lines and characters.
    function trimScreen() {
        let lines = screen.breaks - maxLines; // line breaks to drop, and all before them
        while (lines > 0) {
            const part = screen.parts[0];
            const breaks = lineBreaks(part.text);
            if (breaks < lines) {
                screen.parts.shift();
                screen.length -= part.text.length;
                screen.breaks -= breaks;
                lines -= breaks;
                continue;
            }
            let at = -1;
            for (let count = 0; count < lines; ++count) at = part.text.indexOf("\n", at + 1);
            screen.parts[0] = {text: part.text.slice(at + 1), echo: part.echo};
            screen.length -= at + 1;
            screen.breaks -= lines;
            lines = 0;
        }
        // The line breaks of what the characters' limit drops are dropped from the count too, so
        // that the next frame's lines are counted from what is on the screen.
        while (screen.length > maxLength) {
            const part = screen.parts[0];
            let cut = screen.length - maxLength;
            if (cut >= part.text.length) {
                screen.parts.shift();
                screen.length -= part.text.length;
                screen.breaks -= lineBreaks(part.text);
                continue;
            }
            // Never half a character beyond the BMP.
            const unit = part.text.charCodeAt(cut);
            if (unit >= 0xdc00 && unit < 0xe000) ++cut;
            screen.parts[0] = {text: part.text.slice(cut), echo: part.echo};
            screen.length -= cut;
            screen.breaks -= lineBreaks(part.text.slice(0, cut));
        }
        screen.parts = screen.parts.filter((part) => part.text !== "");
    }
    if (shownAhead !== "") addToScreen({text: shownAhead, echo: false});

    function addPart(text, echo) {
        if (text !== "") appendPart(parts, text, echo);
    }

    function clearScreen() {
        cleared = true;
        parts = [];
        ahead = "";
        matched = "";
    }

    // The game's own text, taking over the text shown ahead as far as it matches it.
    function addOutputText(text) {
        if (ahead !== "" && text !== "") {
            if (ahead.startsWith(text)) {
                ahead = ahead.slice(text.length);
                matched += text;
                return;
            }
            if (text.startsWith(ahead)) {
                text = text.slice(ahead.length);
                ahead = "";
                matched = "";
            } else {
                text = matched + text;
                clearScreen();
            }
        }
        addPart(text, false);
    }

    function decodePending() {
        if (pendingLength === 0) return;
        addOutputText(decoder.decode(pending.subarray(0, pendingLength), {stream: true}));
        pendingLength = 0;
    }

    return {
        // The bytes may be a view that the caller reuses once this returns: what is kept is copied.
        add(bytes) {
            const lastClear = bytes.lastIndexOf(formFeed);
            if (lastClear >= 0) {
                // What came before the clear never shows. A form feed is never part of a longer
                // character, so the text after it starts afresh.
                clearScreen();
                pendingLength = 0;
                decoder = new TextDecoder();
                bytes = bytes.subarray(lastClear + 1);
            }
            if (pendingLength + bytes.length > pending.length) {
                const larger = new Uint8Array(Math.max(pending.length * 2,
                    pendingLength + bytes.length));
                larger.set(pending.subarray(0, pendingLength));
                pending = larger;
            }
            pending.set(bytes, pendingLength);
            pendingLength += bytes.length;
        },
        // A line the game has read, shown where the game read it.
        echo(text) {
            decodePending();
            // The game waits with less of the text shown ahead written than is shown: the screen
            // shows what it wrote.
            if (ahead !== "") {
                const written = matched;
                clearScreen();
                addPart(written, false);
            }
            addPart(text, true);
        },
        take() {
            decodePending();
            if (!cleared && parts.length === 0) return null;
            let frame = {clear: cleared, parts};
            if (cleared) screen = {parts: [], breaks: 0, length: 0};
            for (const part of parts) addToScreen(part);
            if (screen.breaks > maxLines || screen.length > maxLength) {
                trimScreen();
                frame = {clear: true, parts: [...screen.parts]};
            }
            cleared = false;
            parts = [];
            return frame;
        },
    };
}
