// What the page's scripts find on the window besides the browser's own, for the type check
// (jsconfig.json): what the game calls (web/console_library.js), the browser test's hook
// (web/game_run.js), and what web/while_loading.js hands the modules.
interface Window {
    Module: any;
    rozundaTest?: {settled?: () => Promise<boolean>, startMilliseconds?: number};
}
declare var rozunda: {
    takeEarlyLines?: () => string[];
    cannotStart?: () => void;
    failed?: boolean;
    started?: boolean;
} | undefined;
