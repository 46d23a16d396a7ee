// The press's side of the tag reader's process, one backend per system:
// starting it with two pipes, writing to it, reading from it with a time
// limit, and ending it. Nothing here knows what is said over the pipes.
#pragma once

#include "platform/program.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drumo {

// A started reader: its process and the press's ends of its two pipes, as
// the system names them (a process id and descriptors, or handles).
struct ReaderProcess {
    std::intptr_t process = 0;
    std::intptr_t toReader = -1;
    std::intptr_t fromReader = -1;
    std::intptr_t job = 0;  // Windows: the job object that bounds it
    bool started = false;
};

// The limits of a reader after its handshake.
struct ReaderLimits {
    unsigned memoryMegabytes = 0;  // 0: none
    unsigned cpuSeconds = 0;       // per file
    unsigned fileSeconds = 0;      // wall-clock, per file
};

// A clock of milliseconds that only goes forward (it wraps after 49 days:
// only differences of it count).
std::uint32_t MillisecondClock();

// Starts `program` (an absolute path) with `arguments`, in the current
// folder, without a window, its standard input and output the two pipes
// and nothing else of the press's handed down. False with the system's
// reason in `reason` when it cannot be started.
bool StartReader(const std::string& program, const std::vector<std::string>& arguments,
                 ReaderProcess& reader, std::string& reason);

// After the handshake: the limits that the press itself sets (Windows' job
// object: its memory, and its processor time for all its files). False
// when they cannot be set; the reader runs on, bounded by the wall clock.
bool LimitReaderProcess(ReaderProcess& reader, const ReaderLimits& limits, unsigned files);

// Writes all of `bytes` to the reader; false when it has ended.
bool SendToReader(ReaderProcess& reader, const std::string& bytes);

enum class ReaderOutput { Bytes, Ended, TimedOut };

// Waits up to `milliseconds` for output of the reader and appends what
// there is to `buffer`: Bytes when some came, Ended when its output is
// closed (it ended), TimedOut when nothing came in time.
ReaderOutput ReceiveFromReader(ReaderProcess& reader, std::string& buffer, unsigned milliseconds);

// Ends the reader: closes its input and waits up to `milliseconds` for it
// to end by itself, then kills it. Returns how it ended ("exit status 0",
// "signal 11"), in the user's language.
std::string StopReader(ReaderProcess& reader, unsigned milliseconds);

}  // namespace drumo
