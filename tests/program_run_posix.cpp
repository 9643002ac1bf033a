// Running the game on Linux and macOS: posix_spawn with the streams a test asks for, and poll.
#include "program_run_posix.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "program_run.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

// How long a killed game may take to be reaped before the test gives up on it.
constexpr std::chrono::seconds reapLimit{5};

// Moves a new descriptor above the three standard ones, close-on-exec, so that neither the game's
// streams nor a game started later can take it by accident. -1 stays -1.
int aboveStandardStreams(int descriptor) {
    if (descriptor < 0 || descriptor > STDERR_FILENO) {
        if (descriptor >= 0) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        return descriptor;
    }
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}

// Waits, for at most reapLimit, for a child this test has just killed.
void reapKilled(pid_t child) {
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < reapLimit) {
        const pid_t waited = waitpid(child, nullptr, WNOHANG);
        if (waited == child || (waited < 0 && errno != EINTR)) return;
        usleep(1000);
    }
    ADD_FAILURE() << "the killed game " << child << " was not reaped within " << reapLimit.count()
                  << " s";
}

// The pseudo-terminal for the streams that ask for one: this test's side, and the path the game
// opens its own side by.
struct PseudoTerminal {
    int controlling = -1;
    std::string gameSide;
};

bool openPseudoTerminal(PseudoTerminal& terminal) {
    terminal.controlling = aboveStandardStreams(posix_openpt(O_RDWR | O_NOCTTY));
    if (terminal.controlling < 0) return false;
    const char* name = nullptr;
    if (grantpt(terminal.controlling) == 0 && unlockpt(terminal.controlling) == 0)
        name = ptsname(terminal.controlling);
    if (name == nullptr) return false;
    terminal.gameSide = name;
    return true;
}

// This test's ends of the pipes and the terminal as they are being set up, closed on failure.
struct Setup {
    posix_spawn_file_actions_t actions;
    PseudoTerminal terminal;
    int terminalStream = -1;         // the first of the game's streams on the terminal
    int gameEnds[3] = {-1, -1, -1};  // the game's ends of its pipes, closed here once it started
    int testEnds[3] = {-1, -1, -1};

    ~Setup() {
        for (int& end : gameEnds) closeEnd(end);
        for (int& end : testEnds) closeEnd(end);
        closeEnd(terminal.controlling);
    }
};

// Adds the file actions that connect the game's stream `number` as `stream` says. Returns 0, or
// the error that stopped it: posix_spawn's calls return theirs and leave errno alone.
int connectStream(Setup& setup, int number, const StandardStream& stream) {
    posix_spawn_file_actions_t* actions = &setup.actions;
    switch (stream.kind) {
        case StreamKind::inherited:
            return 0;
        case StreamKind::file:
            return posix_spawn_file_actions_addopen(actions, number, stream.path, stream.openFlags,
                                                    0644);
        case StreamKind::closed:
            return posix_spawn_file_actions_addclose(actions, number);
        case StreamKind::pipe: {
            int ends[2];
            if (pipe(ends) != 0) return errno;
            const bool gameReads = number == STDIN_FILENO;
            setup.gameEnds[number] = aboveStandardStreams(ends[gameReads ? 0 : 1]);
            setup.testEnds[number] = aboveStandardStreams(ends[gameReads ? 1 : 0]);
            if (setup.gameEnds[number] < 0 || setup.testEnds[number] < 0) return errno;
            if (stream.nonBlocking && fcntl(setup.gameEnds[number], F_SETFL, O_NONBLOCK) != 0)
                return errno;
            return posix_spawn_file_actions_adddup2(actions, setup.gameEnds[number], number);
        }
        case StreamKind::listeningSocket: {
            const int listening = aboveStandardStreams(socket(AF_INET, SOCK_STREAM, 0));
            setup.gameEnds[number] = listening;
            if (listening < 0) return errno;
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                listen(listening, 1) != 0)
                return errno;
            return posix_spawn_file_actions_adddup2(actions, listening, number);
        }
        case StreamKind::terminal:
            if (setup.terminalStream >= 0)
                return posix_spawn_file_actions_adddup2(actions, setup.terminalStream, number);
            if (!openPseudoTerminal(setup.terminal)) return errno != 0 ? errno : ENOTTY;
            setup.terminalStream = number;
            // Opened by the game after it has made a session of its own, the terminal becomes its
            // controlling terminal, as a terminal emulator's is.
            return posix_spawn_file_actions_addopen(actions, number,
                                                    setup.terminal.gameSide.c_str(), O_RDWR, 0);
    }
    return EINVAL;
}

// SIGPIPE ignored while this test writes to a game that may have stopped reading, or starts a game
// that must begin with it ignored, then put back as it was, so the rest of the test program keeps
// its own handling of it.
struct IgnoredSigpipe {
    IgnoredSigpipe() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &saved);
    }
    ~IgnoredSigpipe() { sigaction(SIGPIPE, &saved, nullptr); }
    IgnoredSigpipe(const IgnoredSigpipe&) = delete;
    IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

    struct sigaction saved = {};
};

}  // namespace

void closeEnd(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

StartedGame::~StartedGame() {
    if (process > 0) {
        kill(process, SIGKILL);
        reapKilled(process);
    }
    closeEnd(input);
    closeEnd(output);
    closeEnd(error);
    closeEnd(terminal);
}

std::string gamePath() { return ROZUNDA_EXECUTABLE; }

bool startGame(StartedGame& game, const GameStreams& streams) {
    Setup setup;
    int failed = posix_spawn_file_actions_init(&setup.actions);
    if (failed != 0) {
        ADD_FAILURE() << "the game could not be started: no file actions: "
                      << std::strerror(failed);
        return false;
    }
    const StandardStream* wanted[3] = {&streams.input, &streams.output, &streams.error};
    for (int number = 0; number < 3 && failed == 0; ++number)
        failed = connectStream(setup, number, *wanted[number]);

    // No signal blocked in the game and SIGPIPE at its default, or ignored when asked, whatever
    // this program does; a session of its own, so a terminal it opens becomes its controlling
    // terminal. An ignored signal stays ignored across the start, so this program ignores SIGPIPE
    // itself while it starts such a game.
    posix_spawnattr_t attributes;
    const int attributesFailed = posix_spawnattr_init(&attributes);
    if (failed == 0) failed = attributesFailed;
    sigset_t signals;
    sigemptyset(&signals);
    if (failed == 0) failed = posix_spawnattr_setsigmask(&attributes, &signals);
    if (!streams.sigpipeIgnored) sigaddset(&signals, SIGPIPE);
    if (failed == 0) failed = posix_spawnattr_setsigdefault(&attributes, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    if (setup.terminalStream >= 0) flags |= POSIX_SPAWN_SETSID;
#endif
    if (failed == 0) failed = posix_spawnattr_setflags(&attributes, flags);

    pid_t child = -1;
    if (failed == 0) {
        const std::string path = gamePath();
        char* arguments[] = {const_cast<char*>("rozunda"), nullptr};
        std::optional<IgnoredSigpipe> ignored;
        if (streams.sigpipeIgnored) ignored.emplace();
        game.start = Clock::now();
        failed = posix_spawn(&child, path.c_str(), &setup.actions, &attributes, arguments, environ);
    }
    if (attributesFailed == 0) posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&setup.actions);
    if (failed != 0 || child <= 0) {
        ADD_FAILURE() << "the game could not be started: "
                      << (failed != 0 ? std::strerror(failed) : "no process id");
        return false;
    }
    game.process = child;
    game.input = setup.testEnds[STDIN_FILENO];
    game.output = setup.testEnds[STDOUT_FILENO];
    game.error = setup.testEnds[STDERR_FILENO];
    game.terminal = setup.terminal.controlling;
    for (int& end : setup.testEnds) end = -1;  // now the game's to close
    setup.terminal.controlling = -1;
    return true;
}

ProgramEnding waitForProgram(pid_t child, Clock::time_point start) {
    ProgramEnding ending;
    if (child <= 0) {
        ADD_FAILURE() << "no started game to wait for (process id " << child << ")";
        return ending;
    }
    int status = 0;
    for (;;) {
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) break;
        if (waited < 0 && errno != EINTR) {
            ADD_FAILURE() << "waiting for the game failed: " << std::strerror(errno);
            return ending;
        }
        if (Clock::now() - start > runLimit) {
            kill(child, SIGKILL);
            reapKilled(child);
            ending.hung = true;
            return ending;
        }
        usleep(1000);
    }
    if (WIFEXITED(status)) ending.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    return ending;
}

ProgramEnding waitForGame(StartedGame& game) {
    const ProgramEnding ending = waitForProgram(game.process, game.start);
    game.process = -1;
    return ending;
}

std::string asRedirectedText(const std::string& utf8) { return utf8; }

void feedScript(StartedGame& game, const std::string& script, std::size_t& written) {
    const ssize_t count = write(game.input, script.data() + written, script.size() - written);
    if (count > 0) written += static_cast<std::size_t>(count);
    const bool full = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    if ((count < 0 && !full) || written == script.size()) closeEnd(game.input);
}

ProgramRun runGame(const std::string& script, OutputReader reader) {
    StartedGame game;
    GameStreams streams;
    streams.input.kind = StreamKind::pipe;
    streams.output.kind = StreamKind::pipe;
    if (!startGame(game, streams)) return {};

    // The script is written as the game reads it, so a long one cannot block both sides; a game
    // that stops reading makes the write fail rather than end this test program.
    const IgnoredSigpipe ignored;
    fcntl(game.input, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (script.empty()) closeEnd(game.input);
    if (reader == OutputReader::gone) closeEnd(game.output);

    ProgramRun run;
    char buffer[65536];
    while (game.output >= 0 || game.input >= 0) {
        const auto left = runLimit - (Clock::now() - game.start);
        if (left <= Clock::duration::zero()) break;
        pollfd fds[2] = {{game.output, POLLIN, 0}, {game.input, POLLOUT, 0}};
        const int ready = poll(
            fds, 2,
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "waiting on the game's streams failed: " << std::strerror(errno);
            break;
        }
        if (fds[1].revents & (POLLOUT | POLLERR)) feedScript(game, script, written);
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t count = read(game.output, buffer, sizeof buffer);
            if (count <= 0) break;  // the game has closed its output: it is ending
            run.output.append(buffer, static_cast<std::size_t>(count));
        }
    }
    closeEnd(game.output);
    closeEnd(game.input);
    // The output has closed; the game should be exiting. Give it what is left of the time.
    const ProgramEnding ending = waitForGame(game);
    run.exitStatus = ending.exitStatus;
    run.signal = ending.signal;
    run.took = Clock::now() - game.start;
    return run;
}
