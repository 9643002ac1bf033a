// Running the game on Windows: CreateProcess with pipes, fed and drained by two threads.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "program_run.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Feed {
    HANDLE pipe;
    const std::string* script;
};

DWORD WINAPI feedScript(void* context) {
    Feed& feed = *static_cast<Feed*>(context);
    const char* bytes = feed.script->data();
    DWORD left = static_cast<DWORD>(feed.script->size());
    DWORD count = 0;
    while (left > 0 && WriteFile(feed.pipe, bytes, left, &count, nullptr) && count > 0) {
        bytes += count;
        left -= count;
    }
    CloseHandle(feed.pipe);
    return 0;
}

struct Drain {
    HANDLE pipe;
    std::string* output;
};

DWORD WINAPI drainOutput(void* context) {
    Drain& drain = *static_cast<Drain*>(context);
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(drain.pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        drain.output->append(buffer, count);
    }
    CloseHandle(drain.pipe);
    return 0;
}

}  // namespace

std::string gamePath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + ROZUNDA_EXECUTABLE_NAME;
}

std::string asRedirectedText(const std::string& utf8) {
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        wideLength);
    const int narrowLength =
        WideCharToMultiByte(932, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(932, 0, wide.data(), wideLength, narrow.data(), narrowLength, nullptr,
                        nullptr);
    std::string withCarriageReturns;
    for (const char byte : narrow) {
        if (byte == '\n') withCarriageReturns += '\r';
        withCarriageReturns += byte;
    }
    return withCarriageReturns;
}

ProgramRun runGame(const std::string& script) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE inputRead, inputWrite, outputRead, outputWrite;
    if (!CreatePipe(&inputRead, &inputWrite, &inheritable, 0)) {
        ADD_FAILURE() << "no pipe for the game's input: error " << GetLastError();
        return {};
    }
    if (!CreatePipe(&outputRead, &outputWrite, &inheritable, 0)) {
        ADD_FAILURE() << "no pipe for the game's output: error " << GetLastError();
        CloseHandle(inputRead);
        CloseHandle(inputWrite);
        return {};
    }
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + gamePath() + "\"";
    const Clock::time_point start = Clock::now();
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (!started) {
        ADD_FAILURE() << "the game could not be started: CreateProcess error " << startError;
        CloseHandle(inputWrite);
        CloseHandle(outputRead);
        return {};
    }

    ProgramRun run;
    Feed feed = {inputWrite, &script};
    Drain drain = {outputRead, &run.output};
    HANDLE threads[2] = {CreateThread(nullptr, 0, feedScript, &feed, 0, nullptr),
                         CreateThread(nullptr, 0, drainOutput, &drain, 0, nullptr)};
    const DWORD limit =
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(runLimit).count());
    if (WaitForSingleObject(process.hProcess, limit) == WAIT_OBJECT_0) {
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        run.exitStatus = static_cast<int>(status);
    } else {
        TerminateProcess(process.hProcess, 255);
    }
    run.took = Clock::now() - start;
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    CloseHandle(threads[0]);
    CloseHandle(threads[1]);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return run;
}
