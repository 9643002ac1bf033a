// Fitting the terminal to the window. Where 100 columns fit at a 16 px font, it keeps the 100 by
// 30 the game was laid out for; on a narrower window, a phone or a zoomed page, it takes a 14 px
// font and as many columns as fit, up to 100, and as many rows as fit the window's height, up to
// 30. The game's longer lines then wrap, as any terminal wraps them, and xterm.js reflows what is
// shown when the window changes.
"use strict";

window.rozunda = window.rozunda || {};

// Keeps `terminal`, opened in `frame`, fitted to the window from now on.
window.rozunda.fitTerminal = (terminal, frame) => {
    const wideSize = {columns: 100, rows: 30, font: 16};
    const narrowFont = 14;
    const fewestRows = 8;
    const cellWidths = new Map(); // font size → cell width in CSS pixels, once measured

    const screenElement = () => terminal.element.querySelector(".xterm-screen");

    // The cell's width at a font size: measured where it has been, else scaled from one measured.
    function cellWidthAt(font) {
        if (cellWidths.has(font)) return cellWidths.get(font);
        const [measuredFont, width] = cellWidths.entries().next().value;
        return width * font / measuredFont;
    }

    function fit() {
        const screen = screenElement().getBoundingClientRect();
        if (screen.width === 0 || terminal.cols === 0) return;
        const font = terminal.options.fontSize;
        cellWidths.set(font, screen.width / terminal.cols);
        const cellHeight = screen.height / terminal.rows;

        // The frame's padding and border around the terminal's cells, horizontally.
        const frameStyle = getComputedStyle(frame);
        const chromeWidth = ["paddingLeft", "paddingRight", "borderLeftWidth", "borderRightWidth"]
            .reduce((total, side) => total + parseFloat(frameStyle[side]), 0);
        const container = frame.parentElement;
        const style = getComputedStyle(container);
        const available = container.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);

        let size;
        if (wideSize.columns * cellWidthAt(wideSize.font) + chromeWidth <= available) {
            size = wideSize;
        } else {
            // Everything but the terminal's rows keeps its height: the rows get the rest.
            const others = container.getBoundingClientRect().height - screen.height;
            const rows = Math.floor((window.innerHeight - others) / (cellHeight * narrowFont / font));
            size = {
                columns: Math.max(1, Math.min(wideSize.columns,
                    Math.floor((available - chromeWidth) / cellWidthAt(narrowFont)))),
                rows: Math.max(fewestRows, Math.min(wideSize.rows, rows)),
                font: narrowFont,
            };
        }
        if (size.font !== font) {
            // The new font's cells are measured once the terminal has taken it.
            terminal.options.fontSize = size.font;
            requestAnimationFrame(fit);
            return;
        }
        if (size.columns !== terminal.cols || size.rows !== terminal.rows) {
            terminal.resize(size.columns, size.rows);
        }
    }

    let scheduled = false;
    function scheduleFit() {
        if (scheduled) return;
        scheduled = true;
        requestAnimationFrame(() => {
            scheduled = false;
            fit();
        });
    }

    fit();
    window.addEventListener("resize", scheduleFit);
    // The font the page asks for may come after the first measure.
    document.fonts?.ready.then(scheduleFit);
};
