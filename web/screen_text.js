// The text of the screen the game waits on, for screen readers: the game's own output since its
// last clear, copied into a polite live region each time the game writes (it writes once at each
// wait, the whole screen since the clear or what it adds to it), so the previous screen's text
// leaves the region as the new one comes, at once.
"use strict";

window.rozunda = window.rozunda || {};

// Copies into `region` the text since the last `clearSequence` of what the game writes.
window.rozunda.createScreenText = (region, clearSequence) => {
    const decoder = new TextDecoder();
    let text = "";

    return {
        // The game wrote these bytes.
        add(bytes) {
            text += decoder.decode(bytes, {stream: true});
            const cleared = text.lastIndexOf(clearSequence);
            if (cleared >= 0) text = text.slice(cleared + clearSequence.length);
            // A new paragraph each time, so a screen like the one before it is read out again.
            const paragraph = document.createElement("p");
            paragraph.textContent = text;
            region.replaceChildren(paragraph);
        },
    };
};
