// What the player hands the game: the lines typed in the field (sized to what it holds, with its
// block cursor), Enter on a keyboard or an on-screen keyboard, pastes of many lines, Ctrl+C and
// Ctrl+D as on a terminal, keys pressed while the focus is on the page, and the touch keys.
// Takes, from web/game_run.js, which makes it: the page's elements, the line queue
// (web/line_queue.js), the Enter counter (web/typed_text.js), the screen's drawing
// (web/screen_drawing.js), whether the game is over, and what ends it on Ctrl+C. Gives
// takePlayerInput.
import {pasteLines} from "./typed_text.js";

export function takePlayerInput({
    screen, form, field, cursor, touchKeys, lineQueue, enters, drawing, isOver, interrupt,
}) {
    // The field as wide as what it holds, so it sits inline after the last text like a
    // terminal's line, with room for the caret, and no wider than the screen (its style's
    // max-width). What it holds is measured in a copy laid out as the screen lays out text, so a
    // player's own spacing or font is measured too; only as much of it as the screen's width
    // needs, so a key in a long line costs the page a short measure, not the whole line's.
    const measure = document.createElement("span");
    measure.className = "field-measure";
    measure.setAttribute("aria-hidden", "true");
    screen.append(measure);
    // A start of the line already measured wider than the screen, and the screen's width then:
    // while the line starts with it, the field is as wide as it can be, with nothing to measure.
    let overflowing = {start: null, room: 0};
    function fitField() {
        const value = field.value;
        const room = screen.clientWidth;
        placeCaret();
        if (overflowing.start !== null && room === overflowing.room &&
            value.startsWith(overflowing.start)) {
            return;
        }
        let width = 0;
        let length = Math.min(value.length, 256);
        for (;;) {
            measure.textContent = value.slice(0, length);
            width = measure.getBoundingClientRect().width;
            if (length === value.length || width > room) break;
            length = Math.min(value.length, length * 4);
        }
        overflowing = {start: width > room ? value.slice(0, length) : null, room};
        field.style.width = `${Math.ceil(width) + 2}px`;
    }

    // The block cursor stands for the caret at the line's end; elsewhere the field's own caret
    // shows where an edit goes.
    function placeCaret() {
        const atEnd = field.selectionStart === field.value.length &&
            field.selectionEnd === field.value.length;
        screen.classList.toggle("caret-inside", !atEnd);
    }

    function takeFieldLine() {
        const line = field.value;
        field.value = "";
        fitField();
        return line;
    }

    // Enter: the field's line is handed over.
    function enterLine() {
        if (isOver()) return;
        lineQueue.enter(takeFieldLine());
        drawing.askForFrame();
    }

    function typeText(text) {
        const start = field.selectionStart ?? field.value.length;
        const end = field.selectionEnd ?? start;
        field.setRangeText(text, start, end, "end");
        fitField();
    }

    // Whether the player has text selected, in the field or on the page: Ctrl+C then copies it.
    function textSelected() {
        if (field.selectionStart !== field.selectionEnd) return true;
        return String(window.getSelection() ?? "") !== "";
    }

    // The letter a terminal reads in Ctrl plus this key: the key's own where it is a Latin
    // letter, else the one of the Latin layout's key in its place, so that on a Russian, Greek or
    // Hebrew layout Ctrl and the key where C stands is Ctrl+C.
    function controlLetter(event) {
        const key = event.key.toLowerCase();
        if (/^[a-z]$/.test(key)) return key;
        return /^Key([A-Z])$/.exec(event.code ?? "")?.[1].toLowerCase() ?? key;
    }

    // Ctrl+C with nothing selected ends the game; Ctrl+D on an empty line ends the input, else
    // hands over the line so far as it is, as on a terminal.
    function controlKey(event) {
        if (isOver() || !event.ctrlKey || event.altKey || event.metaKey) return;
        const key = controlLetter(event);
        if (key === "c" && !textSelected()) {
            event.preventDefault();
            interrupt();
        } else if (key === "d") {
            event.preventDefault();
            lineQueue.endOfInput(takeFieldLine());
        }
    }

    field.addEventListener("keydown", (event) => {
        enters.keyDown();
        controlKey(event);
    });
    field.addEventListener("keyup", () => enters.keyUp());
    field.addEventListener("blur", () => enters.keyUp());
    // Enter submits the field's form, on a keyboard and on an on-screen keyboard alike.
    form.addEventListener("submit", (event) => {
        event.preventDefault();
        if (enters.enter()) enterLine();
    });
    // Some on-screen keyboards send their Enter as an input that would insert a line break.
    const isLineBreak = (event) =>
        event.inputType === "insertLineBreak" || event.inputType === "insertParagraph";
    field.addEventListener("beforeinput", (event) => {
        if (!isLineBreak(event)) return;
        event.preventDefault();
        if (enters.enter()) enterLine();
    });
    field.addEventListener("input", (event) => {
        if (isLineBreak(event) && enters.enter()) enterLine();
        fitField();
    });
    // A pasted block of several lines counts as that many lines.
    field.addEventListener("paste", (event) => {
        const pasted = event.clipboardData?.getData("text/plain") ?? "";
        if (isOver() || !/[\r\n]/.test(pasted)) return;
        event.preventDefault();
        const result = pasteLines(field.value, field.selectionStart,
            field.selectionEnd, pasted);
        lineQueue.enterText(result.text);
        field.value = result.value;
        field.setSelectionRange(result.caret, result.caret);
        fitField();
        drawing.askForFrame();
    });
    for (const type of ["select", "selectionchange", "keyup", "click"]) {
        field.addEventListener(type, placeCaret);
    }
    // A click or tap on the screen gives the field the keys, unless it selects text to copy.
    screen.addEventListener("click", () => {
        if (!isOver() && !textSelected()) field.focus();
    });

    // Keys pressed while the focus is on the page itself, on no control (as after selecting a
    // line on the screen to copy it), go to the game, as a terminal's keys do, and give the field
    // the focus again. Inside a game portal's frame the page takes no key before the player's
    // first click or tap in it.
    let keysTaken = window.self === window.top;
    document.addEventListener("pointerdown", () => { keysTaken = true; }, {capture: true});
    document.addEventListener("keydown", (event) => {
        const focused = document.activeElement;
        if (isOver() || !keysTaken || event.defaultPrevented || event.isComposing ||
            (focused !== null && focused !== document.body)) {
            return;
        }
        if (event.ctrlKey || event.altKey || event.metaKey) {
            controlKey(event);
        } else if (event.key === "Enter") {
            event.preventDefault();
            field.focus();
            enterLine();
        } else if ([...event.key].length === 1) {
            event.preventDefault();
            field.focus();
            field.setSelectionRange(field.value.length, field.value.length);
            typeText(event.key);
        }
    });

    // The keys under the screen on a touch screen: each types what a player would. They keep the
    // focus where it is, so an on-screen keyboard that is open stays open.
    for (const key of touchKeys.querySelectorAll(".touch-key")) {
        key.addEventListener("pointerdown", (event) => event.preventDefault());
        key.addEventListener("click", () => {
            if (isOver()) return;
            if (key.dataset.key === "Enter") {
                enterLine();
            } else {
                typeText(key.dataset.key);
            }
        });
    }

    fitField();
    // The screen's width changes with the window's (a phone turned): the field follows it.
    new ResizeObserver(fitField).observe(screen);
    // web/while_loading.js gives the field the focus, unless the page is inside a game portal's
    // frame, where the first click or tap on the screen gives the game the keys.
    cursor.hidden = false;
}
