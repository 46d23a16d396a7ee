// drumo-itunesdb-tags: the tag reader. The press starts it for --tags and
// asks it, over its standard input and output (tags/protocol.h), for the
// texts of one file after the other, in the folder it was started in. It
// is the only program that runs TagLib, so that whatever TagLib does with
// a damaged file (recursing until the stack ends, reading a gigabyte,
// inflating a frame into gigabytes) ends here, within the limits the
// reader sets itself after its handshake, and never in the press.
//
//   drumo-itunesdb-tags [--tag-charset=auto|latin1|cp1251] [--memory-mb=N]
//                       [--cpu-seconds=N]
//
// Exit status: 0 at the end of its input, 2 on a wrong argument or a
// malformed request.
#include "tags/protocol.h"
#include "tags/reader/io.h"
#include "tags/tags.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

bool TakeNumber(std::string_view text, unsigned& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char* argv[])
{
    drumo::PrepareReader();
    drumo::TagCharset charset = drumo::TagCharset::Auto;
    unsigned memory = 0;
    unsigned cpu = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view value = arg.substr(arg.find('=') + 1);
        bool good = arg.find('=') != std::string_view::npos;
        if (arg.starts_with("--tag-charset=")) {
            const auto named = drumo::TagCharsetNamed(value);
            good = good && named.has_value();
            if (named)
                charset = *named;
        } else if (arg.starts_with("--memory-mb=")) {
            good = good && TakeNumber(value, memory);
        } else if (arg.starts_with("--cpu-seconds=")) {
            good = good && TakeNumber(value, cpu);
        } else {
            good = false;
        }
        if (!good)
            return 2;
    }
    if (!drumo::WriteOutput(drumo::EncodeHello(drumo::TagProtocolVersion)))
        return 0;
    drumo::LimitReader(memory, cpu);

    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::string_view body;
        std::size_t used = 0;
        const drumo::TagFrame frame = drumo::NextTagMessage(buffer, body, used);
        if (frame == drumo::TagFrame::Malformed)
            return 2;
        if (frame == drumo::TagFrame::Incomplete) {
            const std::size_t got = drumo::ReadInput(chunk, sizeof chunk);
            if (got == 0)
                return buffer.empty() ? 0 : 2;
            buffer.append(chunk, got);
            continue;
        }
        std::string name;
        drumo::TFileKind kind{};
        if (!drumo::DecodeRead(body, name, kind))
            return 2;
        buffer.erase(0, used);
        drumo::RenewCpuLimit(cpu);
        if (!drumo::WriteOutput(drumo::EncodeTexts(drumo::ReadFileTags(name, kind, charset))))
            return 0;
    }
}
