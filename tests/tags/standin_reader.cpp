// A stand-in for the tag reader that misbehaves on request, for the tests
// of the press's side (client_test.cpp). It takes the reader's arguments
// and sets the reader's limits; DRUMO_STANDIN_LOG names a file that gets a
// line for each start, with the arguments.
//
// Its handshake follows DRUMO_STANDIN_HELLO: empty the right one,
// "version2" another version, "garbage" bytes that are no message, "short"
// a cut message, "exit" none (it ends with status 3), "silent" none (it
// waits). Each file is answered by its name: one holding "crash" ends it by
// SIGSEGV (on Windows the run-time library ends it with status 3), "hang" has it wait, "spin" spend
// processor time, "eat" take memory until it has none, "quit" end without an answer, "garbage" a
// malformed answer, "huge" an answer of 4 GB announced, "fail" an answer
// with a failure; any other is answered with its name as title and
// "stand-in" as artist.
#include "tags/protocol.h"
#include "tags/reader/io.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void Wait()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

volatile unsigned long spinning = 0;

}  // namespace

int main(int argc, char* argv[])
{
    drumo::PrepareReader();
    unsigned memory = 0;
    unsigned cpu = 0;
    std::string line = "start";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        line += std::string(" ") + argv[i];
        if (arg.starts_with("--memory-mb="))
            memory = static_cast<unsigned>(std::stoul(std::string(arg.substr(12))));
        if (arg.starts_with("--cpu-seconds="))
            cpu = static_cast<unsigned>(std::stoul(std::string(arg.substr(14))));
    }
    if (const char* log = std::getenv("DRUMO_STANDIN_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }
    const char* hello = std::getenv("DRUMO_STANDIN_HELLO");
    const std::string_view mode = hello != nullptr ? hello : "";
    if (mode == "version2")
        drumo::WriteOutput(drumo::EncodeHello(drumo::TagProtocolVersion + 1));
    else if (mode == "garbage")
        drumo::WriteOutput(std::string("\0\0\0\x02Zz", 6));
    else if (mode == "short")
        return drumo::WriteOutput(drumo::EncodeHello(1).substr(0, 6)) ? 0 : 1;
    else if (mode == "exit")
        return 3;
    else if (mode == "silent")
        Wait();
    else
        drumo::WriteOutput(drumo::EncodeHello(drumo::TagProtocolVersion));
    drumo::LimitReader(memory, cpu);

    std::string buffer;
    char chunk[4096];
    std::vector<std::unique_ptr<char[]>> eaten;
    for (;;) {
        std::string_view body;
        std::size_t used = 0;
        if (drumo::NextTagMessage(buffer, body, used) != drumo::TagFrame::Complete) {
            const std::size_t got = drumo::ReadInput(chunk, sizeof chunk);
            if (got == 0)
                return 0;
            buffer.append(chunk, got);
            continue;
        }
        std::string name;
        drumo::TFileKind kind{};
        if (!drumo::DecodeRead(body, name, kind))
            return 2;
        buffer.erase(0, used);
        drumo::RenewCpuLimit(cpu);
        drumo::TagAnswer answer;
        if (name.find("crash") != std::string::npos) {
            std::raise(SIGSEGV);
        } else if (name.find("hang") != std::string::npos) {
            Wait();
        } else if (name.find("spin") != std::string::npos) {
            for (;;)
                spinning = spinning + 1;
        } else if (name.find("eat") != std::string::npos) {
            for (;;) {
                constexpr std::size_t size = 16 << 20;
                eaten.emplace_back(new char[size]);
                for (std::size_t at = 0; at < size; at += 4096)
                    eaten.back()[at] = 1;
            }
        } else if (name.find("quit") != std::string::npos) {
            return 0;
        } else if (name.find("garbage") != std::string::npos) {
            drumo::WriteOutput(std::string("\0\0\0\x05T\x77\0\0\0", 9));
            continue;
        } else if (name.find("huge") != std::string::npos) {
            drumo::WriteOutput("\xFF\xFF\xFF\xFF");
            continue;
        } else if (name.find("fail") != std::string::npos) {
            answer.failure = "it threw";
        } else {
            answer.texts = {name, "stand-in", "", ""};
        }
        drumo::WriteOutput(drumo::EncodeTexts(answer));
    }
}
