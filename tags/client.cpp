/*
 * Fetches the texts and numbers of the music files from a separate reader process, so that a file
 * that crashes or hangs the reader costs a note and a restart instead of the whole run. Requests
 * are encoded for the whole name table, sent in a window ahead of the answers, and matched to them
 * by order alone. A reader can be started ahead of time and is taken over by the first start that
 * the read needs. Its handshake must be taken before a request is sent. A reader that cannot be
 * started, or gives no valid handshake, ends the read with an exception.
 */
#include "tags/client.h"

#include "app/messages.h"
#include "platform/errors.h"
#include "tags/process.h"
#include "tags/protocol.h"

#include <cstdlib>
#include <charconv>
#include <string_view>

namespace drumo {

namespace {

// How long a reader has to end by itself once its input is closed.
constexpr unsigned kStopMilliseconds = 2000;
// The requests sent ahead of the answer awaited, at most, in bytes: well
// within a pipe's buffer (64 KB, on Windows as CreatePipe is asked), so
// that no write waits on a reader that hangs.
constexpr std::size_t kAheadBytes = 16 * 1024;

// The whole text must be a decimal number that fits: "20s", "-1" and an overflowing value give the
// fallback, while "0" is taken as 0.
unsigned Setting(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    unsigned value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc{} && end == view.data() + view.size() ? value : fallback;
}

// The reader's start-up, up to its handshake, is not a file's: it has a
// limit of its own, long enough for a loaded machine and a slow card.
unsigned HandshakeSeconds()
{
    return Setting("DRUMO_TAGS_START_SECONDS", 60);
}

ReaderLimits Limits()
{
    return {.memoryMegabytes = Setting("DRUMO_TAGS_MEMORY_MB", 512),
            .cpuSeconds = Setting("DRUMO_TAGS_CPU_SECONDS", 20),
            .fileSeconds = Setting("DRUMO_TAGS_FILE_SECONDS", 60)};
}

// The return after the switch serves Auto and also a value outside the enumeration.
const char* CharsetName(TagCharset charset)
{
    switch (charset) {
    case TagCharset::Latin1: return "latin1";
    case TagCharset::Cp1251: return "cp1251";
    case TagCharset::Auto: break;
    }
    return "auto";
}

// The next whole message from the reader into `body` (kept in `buffer`),
// waiting up to `seconds` for it.
enum class Reply { Message, Ended, TimedOut, Malformed };

// `body` points into `buffer`, so the caller decodes it first and only then erases the `used`
// bytes; a change to the buffer in between would leave the view dangling.
Reply NextReply(ReaderProcess& reader, std::string& buffer, std::string_view& body,
                std::size_t& used, unsigned seconds)
{
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps: a start at
    // 0xFFFFFF00 and a reading of 0x100 give 512 ms.
    const std::uint32_t start = MillisecondClock();
    const std::uint64_t limit = std::uint64_t{seconds} * 1000;
    for (;;) {
        // The buffer is looked at before the clock, since one receive may bring several answers: a
        // message already here is returned without waiting, even with a limit of 0.
        const TagFrame frame = NextTagMessage(buffer, body, used);
        if (frame == TagFrame::Complete)
            return Reply::Message;
        if (frame == TagFrame::Malformed)
            return Reply::Malformed;
        const std::uint32_t waited = MillisecondClock() - start;
        if (waited >= limit)
            return Reply::TimedOut;
        // A timed-out wait goes round the loop like new bytes do, so that the clock test above
        // alone decides when the time is up.
        switch (ReceiveFromReader(reader, buffer, static_cast<unsigned>(limit - waited))) {
        case ReaderOutput::Ended: return Reply::Ended;
        case ReaderOutput::TimedOut:
        case ReaderOutput::Bytes: break;
        }
    }
}

[[noreturn]] void CannotStart(const std::string& program, const std::string& why)
{
    throw ETagReaderNotStarted(
        Substitute(Translated("cannot start the tag reader \"%1\": %2"), {program, why}));
}

// `fileSeconds` is not passed on: the wall-clock limit is kept on this side, by NextReply.
std::vector<std::string> ReaderArguments(TagCharset charset, const ReaderLimits& limits)
{
    return {std::string("--tag-charset=") + CharsetName(charset),
            "--memory-mb=" + std::to_string(limits.memoryMegabytes),
            "--cpu-seconds=" + std::to_string(limits.cpuSeconds)};
}

// Takes the handshake of a reader just started; raises when it gives none
// of this protocol's version (the reader is then ended).
void TakeHandshake(const std::string& program, const ReaderLimits& limits, unsigned files,
                   ReaderProcess& reader, std::string& buffer)
{
    // Bytes left by an earlier reader would otherwise be read as the new one's handshake.
    buffer.clear();
    std::string_view body;
    std::size_t used = 0;
    const unsigned handshakeSeconds = HandshakeSeconds();
    const Reply reply = NextReply(reader, buffer, body, used, handshakeSeconds);
    std::uint32_t version = 0;
    std::string why;
    if (reply == Reply::Ended) {
        why = Substitute(Translated("it ended before its handshake (%1)"),
                         {StopReader(reader, kStopMilliseconds)});
    } else if (reply == Reply::TimedOut) {
        why = Substitute(Translated("it gave no handshake within %1 s"),
                         {std::to_string(handshakeSeconds)});
    } else if (reply == Reply::Malformed || !DecodeHello(body, version)) {
        why = Translated("its first answer is no handshake");
    } else if (version != TagProtocolVersion) {
        why = Substitute(Translated("it speaks protocol version %1, not %2"),
                         {std::to_string(version), std::to_string(TagProtocolVersion)});
    }
    // An empty `why` means that the handshake was good. In the Ended case the reader has already
    // been stopped above, to get the reason for the text, and is stopped here a second time.
    if (!why.empty()) {
        StopReader(reader, 0);
        CannotStart(program, why);
    }
    buffer.erase(0, used);
    // The limits are set only now, with the number of files still to be read, so a restart at file
    // 6 of 10 passes 5.
    LimitReaderProcess(reader, limits, files);
}

// Starts the reader and takes its handshake; raises when either fails. A
// reader started ahead (`ahead`, once) is taken over instead of a new one.
void StartWithHandshake(const std::string& program, TagCharset charset, const ReaderLimits& limits,
                        unsigned files, TagReaderAhead& ahead, ReaderProcess& reader,
                        std::string& buffer)
{
    // Clearing `asked` first makes the takeover happen once; a restart later in the same read goes
    // to the other branch.
    if (ahead.asked) {
        ahead.asked = false;
        if (!ahead.reader.started)
            CannotStart(program, ahead.failure);
        // Ownership moves here: without the reset, the destructor of `ahead` would stop the reader
        // now in use.
        reader = ahead.reader;
        ahead.reader = ReaderProcess{};
    } else {
        std::string reason;
        if (!StartReader(program, ReaderArguments(charset, limits), reader, reason))
            CannotStart(program, reason);
    }
    TakeHandshake(program, limits, files, reader, buffer);
}

}  // namespace

std::string InstalledTagReader()
{
    return RunningProgramFolder() + DRUMO_TAG_READER_FROM_BINDIR;
}

TagReaderAhead::~TagReaderAhead()
{
    EndTagReaderAhead(*this);
}

// Returns without waiting for the handshake, which is taken at the takeover. A failed start raises
// nothing here: `asked` stays true and `failure` holds the reason, which is raised when the reader
// is needed.
void StartTagReaderAhead(TagCharset charset, const std::string& program, TagReaderAhead& ahead)
{
    // A reader from an earlier call is ended before its handle is overwritten.
    EndTagReaderAhead(ahead);
    ahead.program = program.empty() ? InstalledTagReader() : program;
    ahead.charset = charset;
    ahead.limits = Limits();
    ahead.failure.clear();
    ahead.asked = true;
    if (!StartReader(ahead.program, ReaderArguments(charset, ahead.limits), ahead.reader,
                     ahead.failure))
        ahead.reader = ReaderProcess{};
}

void EndTagReaderAhead(TagReaderAhead& ahead)
{
    StopReader(ahead.reader, 0);
    ahead.asked = false;
}

TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes)
{
    TrackNumberTable numbers;
    return ReadTrackTextsInReader(names, charset, program, notes, numbers);
}

TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes,
                                      TrackNumberTable& numbers)
{
    // With `asked` false in this empty object, the reader is started when the first file needs it.
    TagReaderAhead none;
    return ReadTrackTextsInReader(names, charset, program, notes, numbers, none);
}

TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes,
                                      TrackNumberTable& numbers, TagReaderAhead& ahead)
{
    numbers = {};
    // Kept in a local because the takeover clears `asked`. A reader started ahead brings its own
    // program, charset and limits, which override the arguments, so that a restart runs under the
    // same ones.
    const bool started = ahead.asked;
    const std::string path = started           ? ahead.program
                             : program.empty() ? InstalledTagReader()
                                               : program;
    if (started)
        charset = ahead.charset;
    const ReaderLimits limits = started ? ahead.limits : Limits();
    TrackTextTable texts;
    ReaderProcess reader;
    std::string buffer;
    // The requests go ahead of the answers (the reader answers them in
    // order), so that the files do not wait on a round trip each; file k's
    // wall-clock limit starts when its answer is the one awaited.
    std::vector<std::string> requests;
    for (int k = 1; k <= names.count; ++k)
        requests.push_back(EncodeRead(FileName(names, k), FileKind(names, k)));
    int sent = 0;                // requests 1..sent went to the running reader
    std::size_t unanswered = 0;  // their bytes not yet answered
    bool sendFailed = false;
    try {
        for (int k = 1; k <= names.count; ++k) {
            // True for the first file and after each failure that stopped the reader; the loop
            // relies on StopReader to clear `started`.
            if (!reader.started) {
                StartWithHandshake(path, charset, limits,
                                   static_cast<unsigned>(names.count - k + 1), ahead, reader,
                                   buffer);
                // Requests that the old reader left unanswered are sent again: if it ended on file
                // 5 with 9 sent, file 5 gets the note, `sent` becomes 5 and files 6 to 9 go to the
                // new reader.
                sent = k - 1;
                unanswered = 0;
                sendFailed = false;
            }
            // `unanswered` is the size of requests k to `sent`. The test `sent < k` lets the
            // awaited request go whatever its size; without it, one larger than kAheadBytes would
            // not be sent at all. With requests of 100 bytes, up to 163 are outstanding.
            while (!sendFailed && sent < names.count &&
                   (sent < k ||
                    unanswered + requests[static_cast<std::size_t>(sent)].size() <= kAheadBytes)) {
                const std::string& request = requests[static_cast<std::size_t>(sent)];
                if (!SendToReader(reader, request)) {
                    sendFailed = true;  // it has ended: what it answered before is still read
                    break;
                }
                unanswered += request.size();
                ++sent;
            }
            std::string what;
            std::string_view body;
            std::size_t used = 0;
            TagAnswer answer;
            // The request for file k itself did not get through, so there is no answer to wait
            // for. If only a later one failed, the answers due before it are still read below.
            if (sent < k) {
                what = Substitute(Translated("the tag reader ended (%1)"),
                                  {StopReader(reader, kStopMilliseconds)});
            } else {
                switch (NextReply(reader, buffer, body, used, limits.fileSeconds)) {
                case Reply::Message:
                    if (DecodeTexts(body, answer)) {
                        buffer.erase(0, used);
                        unanswered -= requests[static_cast<std::size_t>(k - 1)].size();
                        texts[k - 1] = answer.texts;
                        numbers[k - 1] = answer.numbers;
                        // A failure reported in a well-formed answer leaves the reader running,
                        // and what the answer holds is stored beside the note.
                        if (!answer.failure.empty())
                            what = Substitute(Translated("the tag reader failed: %1"),
                                              {answer.failure});
                        break;
                    }
                    // A complete message that does not decode is treated as malformed framing:
                    // answers are matched by order, so the stream cannot be followed further and
                    // the next file gets a new reader.
                    [[fallthrough]];
                case Reply::Malformed:
                    StopReader(reader, 0);
                    what = Translated("the tag reader's answer is malformed");
                    break;
                case Reply::Ended:
                    what = Substitute(Translated("the tag reader ended (%1)"),
                                      {StopReader(reader, kStopMilliseconds)});
                    break;
                case Reply::TimedOut:
                    StopReader(reader, 0);
                    what = Substitute(Translated("the tag reader took more than %1 s"),
                                      {std::to_string(limits.fileSeconds)});
                    break;
                }
            }
            // Unless an answer was decoded, slot k keeps the table's initial values; the loop goes
            // on with the next file.
            if (!what.empty())
                notes.push_back({k, what});
        }
    } catch (...) {
        // Reached also when a restart fails in mid-table: the texts read so far are not returned,
        // and the reader gets no time to end by itself.
        StopReader(reader, 0);
        throw;
    }
    // With an empty table no reader was taken over, and one started ahead stays with `ahead`.
    StopReader(reader, kStopMilliseconds);
    return texts;
}

// Works on the tables that the read has filled, so it comes after it. Folders are cut off first:
// for "A/B.mp3" only "B.mp3" is parsed. Slot k of the names goes with index k - 1 of all three
// tables.
FromFileNameTable FillFromFileNames(const NameTable& names, TrackTextTable& texts,
                                    TrackNumberTable& numbers)
{
    FromFileNameTable from;
    for (int k = 1; k <= names.count; ++k) {
        TrackNumbers& track = numbers[k - 1];
        from[k - 1] = FillFromFileName(texts[k - 1], track.trackNumber, track.discNumber,
                                       TextsFromFileName(BareName(FileName(names, k))));
    }
    return from;
}

}  // namespace drumo
