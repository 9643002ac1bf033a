// A page that came cut short, with no room to play in, says the game cannot start: its next
// load, from the service worker, is whole. Gives sayCutShort, for web/game_run.js.

// Puts the line under the screen that says the game cannot start where it would stand, if the
// page lacks it or has it cut (web/index.html's own line, put here by the build), and shows it:
// by web/while_loading.js where that ran, else by the style, or as a plain paragraph where the
// style came cut short too.
export function sayCutShort() {
    const cut = document.querySelector(".cannot-start");
    // Its last part there, the line came whole.
    if (cut?.querySelector(".reloading") == null) {
        const line = document.createElement("template");
        line.innerHTML = "@ROZUNDA_CANNOT_START_LINE@";
        const screen = document.getElementById("screen");
        if (cut !== null) {
            cut.replaceWith(line.content);
        } else {
            (screen?.parentNode ?? document.body).insertBefore(line.content,
                screen?.nextSibling ?? null);
        }
    }
    globalThis.rozunda?.cannotStart?.();
}
