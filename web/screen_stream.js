// The game's output as the page shows it: its UTF-8 bytes decoded as a stream, a character split
// across two writes coming out whole, and cut at each clear, a form feed, so the page can start a
// new screen there. The page may already show the game's first screen, put there by the build:
// the game's own output then takes that text over rather than showing it twice.
"use strict";

globalThis.rozunda ??= {};

const clear = "\f";

// Makes a stream for output that may start with `shownAhead`, the text the page already shows.
// Its add(bytes) returns what the bytes bring, in order: {clear: true} for each clear, {text} for
// the text between. What matches the text shown ahead brings nothing; output that differs from it
// first clears it, then comes whole.
globalThis.rozunda.createScreenStream = (shownAhead = "") => {
    const decoder = new TextDecoder();
    let ahead = shownAhead; // the text shown ahead that the game has not written yet
    let matched = ""; // what the game has written of it so far

    // The parts a stretch of text between clears brings.
    function textParts(text) {
        if (ahead === "" || text === "") return text === "" ? [] : [{text}];
        if (ahead.startsWith(text)) {
            ahead = ahead.slice(text.length);
            matched += text;
            return [];
        }
        if (text.startsWith(ahead)) {
            const rest = text.slice(ahead.length);
            ahead = "";
            return rest === "" ? [] : [{text: rest}];
        }
        const whole = matched + text;
        ahead = "";
        return [{clear: true}, {text: whole}];
    }

    return {
        add(bytes) {
            const parts = [];
            decoder.decode(bytes, {stream: true}).split(clear).forEach((text, index) => {
                if (index > 0) {
                    // A clear before the game wrote all of the text shown ahead clears it too.
                    ahead = "";
                    parts.push({clear: true});
                }
                parts.push(...textParts(text));
            });
            return parts;
        },
    };
};
