// The game played a slice at a time: its reads resolve at once while lines are queued, so it
// would play a long paste in one task and hold the page meanwhile. After a slice of 8 ms, well
// within a frame, its next read resolves in a task of its own, so the page's keys, Play again and
// its frames come in between, whatever is still queued. Gives createGameSlices, for
// web/game_run.js.

const sliceMilliseconds = 8;

// A task of its own, sooner than a timer's: a message to this page's own channel.
function taskQueue() {
    const channel = new MessageChannel();
    const resumes = [];
    channel.port1.onmessage = () => resumes.shift()();
    return () => new Promise((resume) => {
        resumes.push(resume);
        channel.port2.postMessage(null);
    });
}

// `endOfSlice(waited)` is awaited after each read: a read that waited for the player starts a
// new slice; one past the slice's time resolves after the page's next turn.
export function createGameSlices() {
    const nextTask = taskQueue();
    let sliceStart = performance.now();
    return {
        async endOfSlice(waited) {
            if (!waited && performance.now() - sliceStart <= sliceMilliseconds) return;
            if (!waited) await nextTask();
            sliceStart = performance.now();
        },
    };
}
