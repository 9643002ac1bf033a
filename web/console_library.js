// The meeting point of the game and its page: the two calls the game's console makes
// (console/platform/browser_console.cpp) and what the page (web/game_run.js) provides for them.
// Linked into rozunda.js with Emscripten's --js-library (cmake/web_site.cmake).
//
// The page provides, on the global Module object, before rozunda.js is loaded (web/index.html
// loads the page's scripts, page.js, then rozunda.js):
//   Module.rozundaPage.nextInput(capacity)  a promise of a Uint8Array of at most `capacity` bytes:
//                                           the UTF-8 of the lines typed so far, each ended by
//                                           Enter; an empty array once the input has ended
//   Module.rozundaPage.write(bytes)         shows a Uint8Array of the game's UTF-8 output, which
//                                           may end inside a character; a form feed in it is a
//                                           clear. The array is a view of the game's memory,
//                                           valid during the call only: what the page keeps of
//                                           it, it copies
//   Module.onRuntimeInitialized()           starts the game: Module.ccall("main", "number", [], [],
//                                           {async: true}), whose promise gives the exit status
mergeInto(LibraryManager.library, {
    // Waits, through Asyncify, for the page to hand over input; returns how many bytes it wrote
    // into the game's memory at `into`, 0 when the input has ended.
    readFromPage: function(into, capacity) {
        return Asyncify.handleAsync(async () => {
            const bytes = await Module.rozundaPage.nextInput(capacity);
            HEAPU8.set(bytes, into);
            return bytes.length;
        });
    },
    readFromPage__sig: "iii",

    // Hands a screen's bytes to the page in one call, uncopied: a clear later in them, or in a
    // later write before the page's next frame, makes most of them never shown.
    writeToPage: function(bytes, length) {
        Module.rozundaPage.write(HEAPU8.subarray(bytes, bytes + length));
    },
    writeToPage__sig: "vii",
});
