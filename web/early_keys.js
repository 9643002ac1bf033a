// Runs as soon as the screen is parsed, while the rest of the page and the game still load: the
// first screen is already shown, so the field takes the keys now (unless the page is inside a
// game portal's frame), and each Enter pressed before the game has started is kept, with the
// line it ended, for page.js to hand over once it runs.
"use strict";

(() => {
    const form = document.getElementById("game-form");
    const field = document.getElementById("game-input");
    const lines = [];
    const keep = (event) => {
        event.preventDefault();
        lines.push(field.value);
        field.value = "";
    };
    form.addEventListener("submit", keep);
    globalThis.rozunda ??= {};
    // page.js takes the lines kept so far, and from then on every Enter is its own.
    globalThis.rozunda.takeEarlyLines = () => {
        form.removeEventListener("submit", keep);
        return lines;
    };
    // In the first frame, where the page is laid out anyway: focusing now would lay it out at
    // once, and the first screen would show later.
    if (window.self === window.top) requestAnimationFrame(() => field.focus());
})();
