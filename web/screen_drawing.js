// The screen drawn once a frame with what the game has written since the last, and said by a
// screen reader once the game waits or has ended.
// Takes, from web/game_run.js, which makes it: the screen's text element, the field, the game's
// output stream (web/screen_stream.js), the line queue (web/line_queue.js) and whether the game
// is over. Gives createScreenDrawing.

// However many screens the game writes between two frames, the document gets one change and one
// layout. While the game works through lines handed over ahead of it (a paste, keys typed ahead),
// its screens pass faster than anyone reads them, so the live region keeps quiet; once the game
// waits for the player, or has ended, the screen it stopped at is said, once.
export function createScreenDrawing({screenText, field, stream, lineQueue, isOver}) {
    let frameAsked = false;
    let quiet = false; // the live region is off, and the screen has changed since

    function askForFrame() {
        if (frameAsked) return;
        frameAsked = true;
        requestAnimationFrame(drawFrame);
    }

    // A part of the screen's text. What the player typed stays on the screen, as a terminal
    // echoes it; the field has already said it to a screen reader, so the live region does not
    // say it again.
    function screenNode(part) {
        if (!part.echo) return document.createTextNode(part.text);
        const echoed = document.createElement("span");
        echoed.setAttribute("aria-hidden", "true");
        echoed.textContent = part.text;
        return echoed;
    }

    // Draws what the game has written since the last frame: at the next frame when the game
    // writes, at once when it waits for the player or has ended.
    function drawFrame() {
        frameAsked = false;
        const frame = stream.take();
        const settled = isOver() || lineQueue.waiting();
        if (frame !== null && !settled && !quiet) {
            quiet = true;
            screenText.setAttribute("aria-live", "off");
        }
        if (frame !== null) {
            const nodes = frame.parts.map(screenNode);
            if (frame.clear) {
                screenText.replaceChildren(...nodes);
            } else {
                screenText.append(...nodes);
            }
        }
        if (settled && quiet) {
            quiet = false;
            screenText.setAttribute("aria-live", "polite");
            // Put back anew, the screen the game stopped at is a change the region says.
            screenText.replaceChildren(...screenText.childNodes);
        }
        // Keeps the field where the player types in view as the screen's text grows; once the
        // game has ended, what is in view is its end and Play again, which a frame drawn after it
        // must not scroll away, at any zoom.
        if (!isOver()) field.scrollIntoView({block: "nearest", inline: "nearest"});
    }

    return {askForFrame, drawFrame, frameAsked: () => frameAsked};
}
