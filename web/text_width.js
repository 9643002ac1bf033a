// The page's one rule for how many terminal columns a character takes, as the Japanese console
// the game was written for counts them: two for East Asian wide, fullwidth and ambiguous characters
// (the menu's ①②③④ among them), none for a mark that joins the character before it, one for the
// rest. xterm.js lays the game's text out by it, through a Unicode version provider, and the line
// input erases by it, so a Backspace takes off exactly what a character drew.
"use strict";

window.rozunda = window.rozunda || {};
window.rozunda.textWidth = (() => {
    const {wide, joining, pictographic} = window.rozunda.characterWidths;
    const zeroWidthJoiner = 0x200d;
    const afterJoiner = 1; // the kind of a cluster that ends in a zero width joiner

    // Whether the code point is in a flat list of inclusive [first, last] ranges.
    function inRanges(ranges, codePoint) {
        let low = 0;
        let high = ranges.length / 2 - 1;
        while (low <= high) {
            const middle = (low + high) >> 1;
            if (codePoint < ranges[2 * middle]) {
                high = middle - 1;
            } else if (codePoint > ranges[2 * middle + 1]) {
                low = middle + 1;
            } else {
                return true;
            }
        }
        return false;
    }

    // The columns a character takes on its own.
    function ownWidth(codePoint) {
        if (inRanges(joining, codePoint)) return 0;
        return inRanges(wide, codePoint) ? 2 : 1;
    }

    // The packed form xterm.js takes: (kind << 3) | (width << 1) | joins, where width is that of
    // the whole cluster the character ends.
    const pack = (kind, width, joins) => (kind << 3) | (width << 1) | (joins ? 1 : 0);
    const widthOf = (properties) => (properties >> 1) & 3;
    const joinsPreceding = (properties) => (properties & 1) === 1;
    const kindOf = (properties) => properties >> 3;

    // What a character is after the one before it on the line (`preceding`, packed; 0 at the start
    // of a line): a joining mark, or a pictograph after a zero width joiner, joins it, and the
    // cluster is as wide as its widest part.
    function properties(codePoint, preceding) {
        const own = ownWidth(codePoint);
        const precedingWidth = widthOf(preceding);
        const joins = precedingWidth > 0 &&
            (own === 0 || (kindOf(preceding) === afterJoiner && inRanges(pictographic, codePoint)));
        const width = joins ? Math.max(own, precedingWidth) : own;
        const kind = joins && codePoint === zeroWidthJoiner ? afterJoiner : 0;
        return pack(kind, width, joins);
    }

    const provider = {
        version: "rozunda-console",
        wcwidth: ownWidth,
        charProperties: properties,
    };

    return {provider, properties, widthOf, joinsPreceding};
})();
