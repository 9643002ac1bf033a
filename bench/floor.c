/* The least an interactive program must do for a piped script: for each line of input, write one
   block of the game's mean screen size. The game's own run is measured against this. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void) {
    char line[4096];
    char block[106];
    memset(block, 'x', sizeof block);
    while (fgets(line, sizeof line, stdin) != NULL) {
        if (write(STDOUT_FILENO, block, sizeof block) < 0) return 1;
    }
    return 0;
}
