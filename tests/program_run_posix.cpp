// Running the game on Linux and macOS: fork, pipes and poll.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "program_run.h"
#include "program_run_posix.h"

using Clock = std::chrono::steady_clock;

namespace {

void closeBoth(int (&pipeEnds)[2]) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace

std::string gamePath() { return ROZUNDA_EXECUTABLE; }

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
            waitpid(child, &status, 0);
            ending.hung = true;
            return ending;
        }
        usleep(1000);
    }
    if (WIFEXITED(status)) ending.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    return ending;
}

std::string asRedirectedText(const std::string& utf8) { return utf8; }

ProgramRun runGame(const std::string& script) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0) {
        ADD_FAILURE() << "no pipe for the game's input: " << std::strerror(errno);
        return {};
    }
    if (pipe(fromGame) != 0) {
        ADD_FAILURE() << "no pipe for the game's output: " << std::strerror(errno);
        closeBoth(toGame);
        return {};
    }
    const Clock::time_point start = Clock::now();
    const std::string path = gamePath();
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "the game could not be started: fork: " << std::strerror(errno);
        closeBoth(toGame);
        closeBoth(fromGame);
        return {};
    }
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);  // the parent ignores it; the game must get the default
        dup2(toGame[0], STDIN_FILENO);
        dup2(fromGame[1], STDOUT_FILENO);
        close(toGame[0]);
        close(toGame[1]);
        close(fromGame[0]);
        close(fromGame[1]);
        execl(path.c_str(), "rozunda", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    // The script is written as the game reads it, so a long one cannot block both sides.
    fcntl(toGame[1], F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    if (script.empty()) close(toGame[1]);

    ProgramRun run;
    char buffer[65536];
    for (;;) {
        const auto left = runLimit - (Clock::now() - start);
        if (left <= Clock::duration::zero()) break;
        pollfd fds[2] = {{fromGame[0], POLLIN, 0}, {-1, POLLOUT, 0}};
        if (written < script.size()) fds[1].fd = toGame[1];
        poll(fds, 2,
             static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        if (fds[1].revents & (POLLOUT | POLLERR)) {
            const ssize_t count =
                write(toGame[1], script.data() + written, script.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            if (count < 0 || written == script.size()) {
                close(toGame[1]);
                written = script.size();
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t count = read(fromGame[0], buffer, sizeof buffer);
            if (count <= 0) break;
            run.output.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(fromGame[0]);
    if (written < script.size()) close(toGame[1]);
    // The output has closed; the game should be exiting. Give it what is left of the time.
    const ProgramEnding ending = waitForProgram(child, start);
    run.exitStatus = ending.exitStatus;
    run.signal = ending.signal;
    run.took = Clock::now() - start;
    return run;
}
