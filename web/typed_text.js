// What the player's keys and pastes give, before the line queue takes it: which signals of an
// Enter count, and a paste cut into the lines it ends. Gives createEnterCounter, for
// web/game_run.js, and pasteLines, for web/player_input.js.

// Text pasted into the field's line `value` over its selection from `start` to `end`: each line
// break in it (LF, CR LF or CR) ends a line, as Enter would. Returns the text of the lines it
// ends, with their breaks, to hand over as it is ("" if it ends none), and what the field then
// holds, with the caret's place in it. However long the paste, this only finds its last break.
export function pasteLines(value, start, end, pasted) {
    const before = value.slice(0, start);
    const after = value.slice(end);
    const ended = Math.max(pasted.lastIndexOf("\n"), pasted.lastIndexOf("\r")) + 1;
    if (ended === 0) {
        return {text: "", value: before + pasted + after, caret: start + pasted.length};
    }
    const last = pasted.slice(ended);
    return {text: before + pasted.slice(0, ended), value: last + after, caret: last.length};
}

// Tells which signals of an Enter count. One key press may bring several: the field's keydown that
// submits its form, or an input method's key (keyCode 229) followed by a line-break input; only
// its first counts. A signal with no key press around it (an on-screen keyboard's line-break
// input event, a tap on the touch Enter) counts on its own.
export function createEnterCounter() {
    let press = null; // the key held down: {counted}

    return {
        keyDown() {
            press = {counted: false};
        },
        keyUp() {
            press = null;
        },
        // An Enter arrived: whether it counts.
        enter() {
            if (press === null) return true;
            if (press.counted) return false;
            press.counted = true;
            return true;
        },
    };
}
