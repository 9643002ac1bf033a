// Running the game on Windows: CreateProcess with pipes, fed and drained by two threads.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

using Clock = std::chrono::steady_clock;

namespace {

// How long the threads may take to end once the game has gone.
constexpr std::chrono::seconds threadLimit{5};

DWORD milliseconds(std::chrono::seconds duration) {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// Whether all the threads end within threadLimit.
bool allEnded(const HANDLE* threads, DWORD count) {
    if (count == 0) return true;
    const DWORD waited = WaitForMultipleObjects(count, threads, TRUE, milliseconds(threadLimit));
    return waited < WAIT_OBJECT_0 + count;
}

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

// The game's path, beside this program's, in UTF-16: the ANSI calls would turn the letters of a
// folder named in Japanese that the system's code page lacks into question marks.
std::wstring gamePathWide() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    const std::string name = ROZUNDA_EXECUTABLE_NAME;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) +
           std::wstring(name.begin(), name.end());
}

}  // namespace

std::string gamePath() {
    const std::wstring wide = gamePathWide();
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), path.data(), length,
                        nullptr, nullptr);
    return path;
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

ProgramRun runGame(const std::string& script, OutputReader reader) {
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

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = L"\"" + gamePathWide() + L"\"";
    const Clock::time_point start = Clock::now();
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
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
    if (reader == OutputReader::gone) {
        CloseHandle(outputRead);
        outputRead = nullptr;
    }
    Feed feed = {inputWrite, &script};
    Drain drain = {outputRead, &run.output};
    // A thread that cannot be started leaves its pipe closed at once: the game then sees the end
    // of its input, or the end of its readers, instead of waiting for a thread that never comes.
    HANDLE threads[2];
    DWORD threadCount = 0;
    if (HANDLE thread = CreateThread(nullptr, 0, feedScript, &feed, 0, nullptr)) {
        threads[threadCount++] = thread;
    } else {
        ADD_FAILURE() << "no thread to feed the script: error " << GetLastError();
        CloseHandle(inputWrite);
    }
    if (outputRead == nullptr) {
        // Nobody reads: the game meets a closed pipe at its first write.
    } else if (HANDLE thread = CreateThread(nullptr, 0, drainOutput, &drain, 0, nullptr)) {
        threads[threadCount++] = thread;
    } else {
        ADD_FAILURE() << "no thread to read the game's output: error " << GetLastError();
        CloseHandle(outputRead);
    }
    if (WaitForSingleObject(process.hProcess, milliseconds(runLimit)) == WAIT_OBJECT_0) {
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        run.exitStatus = static_cast<int>(status);
    } else {
        TerminateProcess(process.hProcess, 255);
        WaitForSingleObject(process.hProcess, milliseconds(threadLimit));
    }
    run.took = Clock::now() - start;
    // The game is gone, so both pipes end and so do the threads. Should one still be blocked (a
    // process the game started holding a pipe), its blocking read or write is cancelled; `feed`
    // and `drain` must outlive every thread that uses them.
    if (!allEnded(threads, threadCount)) {
        for (DWORD index = 0; index < threadCount; ++index) CancelSynchronousIo(threads[index]);
        if (!allEnded(threads, threadCount)) {
            ADD_FAILURE() << "the threads feeding and reading the game did not end";
            for (DWORD index = 0; index < threadCount; ++index) TerminateThread(threads[index], 1);
        }
    }
    for (DWORD index = 0; index < threadCount; ++index) CloseHandle(threads[index]);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return run;
}
