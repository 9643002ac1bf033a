// Numbers drawn from a seed, the same on every run, for the page's tests that play many seeded
// games: a failing case comes back as it failed, named by its seed.
// Gives numbers, for the tests of tests/page/.

// A generator of `seed`'s numbers: each call gives the next, from 0 to below - 1.
export function numbers(seed) {
    let state = seed;
    return (below) => {
        state = (state + 0x6d2b79f5) | 0;
        let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
        mixed = (mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed)) ^ mixed;
        return ((mixed ^ (mixed >>> 14)) >>> 0) % below;
    };
}
