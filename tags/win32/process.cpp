// CreateProcessW with two anonymous pipes, the only handles the reader is
// given: the pipes are made not inheritable and only the reader's two ends
// are marked so, just before the start. XP's anonymous pipes have no
// overlapped I/O, so the press polls on its one thread: PeekNamedPipe tells
// what can be read without blocking, and WaitForSingleObject on the process
// waits a little in between. After its handshake the reader is put in a job
// object that bounds its memory and processor time and ends it when the
// press closes the job. Before Windows 8 a process already in a job (one
// that a launcher made) cannot be put in another; Wine does not enforce a
// job's memory limit: the wall-clock limit per file holds either way.
#include "tags/process.h"

#include "app/messages.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <cstdio>

namespace drumo {

namespace {

HANDLE Handle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

std::intptr_t Value(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

void CloseValue(std::intptr_t& value, std::intptr_t none)
{
    if (value != none && value != 0)
        CloseHandle(Handle(value));
    value = none;
}

// The system's text for `code` in the user's language, without its end of
// line.
std::string SystemText(DWORD code)
{
    wchar_t text[512];
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, static_cast<DWORD>(std::size(text)), nullptr);
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                          text[length - 1] == L' ' || text[length - 1] == L'.'))
        --length;
    std::string utf8;
    if (length == 0 || !Utf8(std::wstring_view(text, length), utf8))
        return Substitute(Translated("system error %1"), {std::to_string(code)});
    return utf8;
}

std::string Ending(DWORD code)
{
    if (code >= 0xC0000000u) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        return Substitute(Translated("exception %1"), {hex});
    }
    return Substitute(Translated("exit status %1"), {std::to_string(code)});
}

}  // namespace

std::uint32_t MillisecondClock()
{
    return GetTickCount();
}

bool StartReader(const std::string& program, const std::vector<std::string>& arguments,
                 ReaderProcess& reader, std::string& reason)
{
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    // 64 KB for the requests, so that those sent ahead never wait.
    if (!CreatePipe(&inputRead, &inputWrite, nullptr, 65536)) {
        reason = SystemText(GetLastError());
        return false;
    }
    if (!CreatePipe(&outputRead, &outputWrite, nullptr, 0)) {
        reason = SystemText(GetLastError());
        CloseHandle(inputRead);
        CloseHandle(inputWrite);
        return false;
    }
    SetHandleInformation(inputRead, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(outputWrite, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    const std::wstring application = Wide(program);
    std::wstring line = L"\"" + application + L"\"";
    for (const std::string& argument : arguments)
        line += L" " + Wide(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = nullptr;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                                   CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    const DWORD error = GetLastError();
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (!ok) {
        CloseHandle(inputWrite);
        CloseHandle(outputRead);
        reason = SystemText(error);
        return false;
    }
    CloseHandle(started.hThread);
    reader.process = Value(started.hProcess);
    reader.toReader = Value(inputWrite);
    reader.fromReader = Value(outputRead);
    reader.job = 0;
    reader.started = true;
    return true;
}

bool LimitReaderProcess(ReaderProcess& reader, const ReaderLimits& limits, unsigned files)
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION information{};
    JOBOBJECT_BASIC_LIMIT_INFORMATION& basic = information.BasicLimitInformation;
    basic.LimitFlags =
        JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (limits.cpuSeconds != 0) {
        // A job counts a process's time as a whole: the files still to read
        // share it.
        basic.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_TIME;
        basic.PerProcessUserTimeLimit.QuadPart =
            static_cast<LONGLONG>(limits.cpuSeconds) * (files == 0 ? 1 : files) * 10'000'000;
    }
    if (limits.memoryMegabytes != 0) {
        basic.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        information.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memoryMegabytes) << 20;
    }
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &information,
                                 sizeof information) ||
        !AssignProcessToJobObject(job, Handle(reader.process))) {
        CloseHandle(job);
        return false;
    }
    reader.job = Value(job);
    return true;
}

bool SendToReader(ReaderProcess& reader, const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(Handle(reader.toReader), bytes.data() + at,
                       static_cast<DWORD>(bytes.size() - at), &put, nullptr) ||
            put == 0)
            return false;
        at += put;
    }
    return true;
}

ReaderOutput ReceiveFromReader(ReaderProcess& reader, std::string& buffer, unsigned milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(Handle(reader.fromReader), nullptr, 0, nullptr, &available, nullptr))
            return ReaderOutput::Ended;  // its end is closed: the reader has ended
        if (available > 0) {
            char chunk[4096];
            DWORD got = 0;
            if (!ReadFile(Handle(reader.fromReader), chunk,
                          available < sizeof chunk ? available : static_cast<DWORD>(sizeof chunk),
                          &got, nullptr) ||
                got == 0)
                return ReaderOutput::Ended;
            buffer.append(chunk, got);
            return ReaderOutput::Bytes;
        }
        const DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds)
            return ReaderOutput::TimedOut;
        const DWORD left = milliseconds - waited;
        WaitForSingleObject(Handle(reader.process), left < 10 ? left : 10);
    }
}

std::string StopReader(ReaderProcess& reader, unsigned milliseconds)
{
    if (!reader.started)
        return {};
    CloseValue(reader.toReader, -1);
    const HANDLE process = Handle(reader.process);
    if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
    }
    DWORD code = 0;
    const std::string ending = GetExitCodeProcess(process, &code) ? Ending(code) : "?";
    CloseValue(reader.fromReader, -1);
    CloseValue(reader.job, 0);
    CloseValue(reader.process, 0);
    reader = ReaderProcess{};
    return ending;
}

}  // namespace drumo
