// The game's output as the page shows it: its UTF-8 bytes decoded as a stream, and cut at each
// clear, so the page can start a new screen there. A character or the clear sequence may be split
// across two writes; both come out whole.
"use strict";

globalThis.rozunda ??= {};

// Makes a stream for output whose clears are written as `clearSequence`. Its add(bytes) returns
// what the bytes bring, in order: {clear: true} for each clear, {text} for the text between.
globalThis.rozunda.createScreenStream = (clearSequence) => {
    const decoder = new TextDecoder();
    let held = ""; // the end of the last write, which may be the start of a clear

    return {
        add(bytes) {
            let text = held + decoder.decode(bytes, {stream: true});
            held = "";
            const parts = [];
            for (let at = text.indexOf(clearSequence); at >= 0; at = text.indexOf(clearSequence)) {
                if (at > 0) parts.push({text: text.slice(0, at)});
                parts.push({clear: true});
                text = text.slice(at + clearSequence.length);
            }
            // The first characters of a clear, at the very end, wait for the rest of it.
            for (let kept = Math.min(text.length, clearSequence.length - 1); kept > 0; --kept) {
                if (clearSequence.startsWith(text.slice(-kept))) {
                    held = text.slice(-kept);
                    text = text.slice(0, -kept);
                    break;
                }
            }
            if (text !== "") parts.push({text});
            return parts;
        },
    };
};
