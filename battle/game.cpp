// The run from set-up to the battle's end.
#include "battle/game.h"

#include "battle/battle_state.h"
#include "battle/turn_loop.h"
#include "console/screen_output.h"
#include "prologue/prologue.h"

int playGame(Console& console) {
    BattleState state;
    setUpBattleState(state);
    runPrologue(console);
    runBattle(console, state);
    // The end text is still buffered, as no wait follows it; flushing before the checks lets a
    // failure of this last write reach the status.
    flushOutput(console);
    if (outputFailed(console)) return outputFailedStatus;
    return inputEnded(console) ? inputEndedStatus : battleEndedStatus;
}
