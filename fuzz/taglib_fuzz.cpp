// Feeds arbitrary file bytes to the tag reader's own entry, in-process:
// ReadFileTags (tags/tags.h), which the reader runs for each file, reads
// the bytes as a file of the current folder, once as MPEG (ID3v2, APE and
// ID3v1 tags) and once as MP4 (its ilst atoms), in the reading of 8-bit
// text chosen per input. Every answer it gives must then pass the press's
// checks on receipt (tags/protocol.h): encoded and decoded again, it is the
// same. What it looks for are crashes, hangs and sanitizer reports inside
// TagLib and answers that the press would refuse: the texts themselves are
// checked by tag_text_fuzz.cpp.
//
// Local only, never in CI. Against the system's TagLib:
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
//       -DDRUMO_BUILD_FUZZ=ON -DDRUMO_BUILD_TAGLIB_FUZZ=ON
//   cmake --build build-fuzz --target drumo_taglib_fuzz
//   build-fuzz/fuzz/drumo_taglib_fuzz CORPUS -max_len=65536 -timeout=10
//
// The system's library is not instrumented, so the fuzzer sees none of its
// branches. For that, build Debian's source of it (apt-get source taglib,
// with Debian's patches) as a static library with clang-14 and
// CFLAGS/CXXFLAGS "-fsanitize=fuzzer-no-link,address,undefined
// -fsanitize-recover=undefined -g -O1 -isystem /usr/include/utf8cpp",
// -DBUILD_SHARED_LIBS=OFF, install it to a prefix and configure with
// -DDRUMO_TAGLIB_FUZZ_PREFIX=PREFIX as well; run with
// UBSAN_OPTIONS=halt_on_error=0. (TagLib 1.13 keeps a frame's text encoding
// byte, whatever it is, in its String::Type enum, which UBSan reports at
// once; recovering from it lets the run go on to what else there is.)
#include "tags/protocol.h"
#include "tags/tags.h"

#include <taglib/tdebuglistener.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// TagLib's complaints about broken files go nowhere: they are expected.
class Quiet final : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

Quiet quiet;

constexpr char kInput[] = "input";

// The answer as the press takes it: it must be one.
void Check(const drumo::TagAnswer& answer)
{
    const std::string message = drumo::EncodeTexts(answer);
    std::string_view body;
    std::size_t used = 0;
    drumo::TagAnswer taken;
    if (drumo::NextTagMessage(message, body, used) != drumo::TagFrame::Complete ||
        used != message.size() || !drumo::DecodeTexts(body, taken) || !(taken == answer)) {
        std::fprintf(stderr, "the press would refuse the reader's answer\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TagLib::setDebugListener(&quiet);
    // The inputs are written to a folder of the run's own, as the reader
    // reads files of the current folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("drumo-taglib-fuzz-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr drumo::TagCharset kCharsets[] = {
        drumo::TagCharset::Auto, drumo::TagCharset::Latin1, drumo::TagCharset::Cp1251};
    {
        std::ofstream out(kInput, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const drumo::TFileKind kind : {drumo::TFileKind::MPEG, drumo::TFileKind::AAC})
        Check(drumo::ReadFileTags(kInput, kind, kCharsets[size % 3]));
    return 0;
}
