// Starting the built game on Linux and macOS with each of its standard streams set up as a test
// needs (a file, closed, a pipe, a pseudo-terminal), and always reaping it. The piped runs, the
// fault tests and the terminal test all start the game through here.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <chrono>
#include <string>

// What one of the game's standard streams is connected to.
enum class StreamKind {
    inherited,        // this test program's own stream
    file,             // a file opened by path (a script, /dev/null, /dev/full)
    closed,           // no stream at all
    pipe,             // a pipe whose other end this test holds
    terminal,         // a pseudo-terminal, the same one for every stream that asks for it
    listeningSocket,  // a TCP socket listening on 127.0.0.1, which no read can take from
};

struct StandardStream {
    StreamKind kind = StreamKind::inherited;
    const char* path = nullptr;  // for a file
    int openFlags = O_RDONLY;    // for a file
    bool nonBlocking = false;    // for a pipe: the game's end is left non-blocking (O_NONBLOCK)
};

struct GameStreams {
    StandardStream input;
    StandardStream output;
    StandardStream error;
    bool sigpipeIgnored = false;  // the game starts with SIGPIPE ignored, as a parent may leave it
};

// A started game: its process and this test's ends of its pipes and terminal (-1 where there is
// none). A game still running when this goes out of scope, after a failed assertion say, is killed
// and reaped, and every end still open is closed.
struct StartedGame {
    StartedGame() = default;
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;
    ~StartedGame();

    pid_t process = -1;  // -1 once reaped, or when nothing was started
    int input = -1;      // writes to the game's standard input
    int output = -1;     // reads the game's standard output
    int error = -1;      // reads the game's standard error
    int terminal = -1;   // the pseudo-terminal's controlling side
    std::chrono::steady_clock::time_point start;
};

// Starts the game beside this test program, with SIGPIPE at its default in the game (or ignored,
// when the streams ask for it) whatever this program does with it. Returns false, failing the
// running test, when it could not be started.
bool startGame(StartedGame& game, const GameStreams& streams);

struct ProgramEnding {
    int exitStatus = -1;  // -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, if any
    bool hung = false;    // it had to be killed after runLimit
};

// Waits until the game ends by itself, killing it once runLimit has passed since it started, and
// reaps it.
ProgramEnding waitForGame(StartedGame& game);

// The wait behind waitForGame. `child` must be a process this test started and has not waited
// for; anything else, -1 and 0 among them, fails the running test and is neither signalled nor
// waited on.
ProgramEnding waitForProgram(pid_t child, std::chrono::steady_clock::time_point start);

// Writes to the game's non-blocking input pipe what it takes now of the script, from `written` on,
// and closes the pipe once the whole script is written or the game has stopped reading. A full
// pipe is no end: the rest goes when the game has read more.
void feedScript(StartedGame& game, const std::string& script, std::size_t& written);

// Closes a descriptor of this test's and marks it closed.
void closeEnd(int& descriptor);
