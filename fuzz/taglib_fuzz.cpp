// Feeds arbitrary file bytes to TagLib as the press reads tags (tags/tags.cpp):
// the same bytes as an MPEG file (ID3v2, APE and ID3v1 tags) and as an MP4
// file (its ilst atoms), from memory, read-only, without audio properties,
// with the press's own reading of 8-bit text installed; the title, artist,
// album and genre of every tag found are taken as UTF-8 and cleaned.
// What it looks for are crashes, hangs and sanitizer reports inside TagLib:
// the texts themselves are checked by tag_text_fuzz.cpp.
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
#include "tags/text.h"

#include <taglib/apetag.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// 8-bit text read as the press reads it, in the reading chosen per input.
class EightBitText final : public TagLib::ID3v1::StringHandler,
                           public TagLib::ID3v2::Latin1StringHandler {
public:
    drumo::TagCharset charset = drumo::TagCharset::Auto;

    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        return {drumo::DecodeEightBit({data.data(), data.size()}, charset), TagLib::String::UTF8};
    }
};

// TagLib's complaints about broken files go nowhere: they are expected.
class Quiet final : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

EightBitText eightBit;
Quiet quiet;

// Where the texts go, so that reading them is not optimised away.
volatile std::size_t sink;

void Take(const TagLib::String& text)
{
    sink = sink + drumo::CleanTagText(text.to8Bit(true)).size();
}

void Read(const TagLib::Tag* tag)
{
    if (tag == nullptr)
        return;
    for (const TagLib::String& text : {tag->title(), tag->artist(), tag->album(), tag->genre()})
        Take(text);
}

// The press reads an ID3v2 tag's text frames by their first value, and a
// genre given by its number as the ID3v1 list names it.
void Read(const TagLib::ID3v2::Tag* tag)
{
    if (tag == nullptr)
        return;
    Read(static_cast<const TagLib::Tag*>(tag));
    const TagLib::ID3v2::FrameListMap& frames = tag->frameListMap();
    for (const char* id : {"TIT2", "TPE1", "TALB", "TCON"}) {
        const auto found = frames.find(id);
        if (found == frames.end() || found->second.isEmpty())
            continue;
        const auto* frame =
            dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(found->second.front());
        if (frame == nullptr || frame->fieldList().isEmpty())
            continue;
        const TagLib::String first = frame->fieldList().front();
        Take(first);
        bool number = false;
        const int index = first.toInt(&number);
        if (number && index >= 0 && index <= 255)
            Take(TagLib::ID3v1::genre(index));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TagLib::setDebugListener(&quiet);
    TagLib::ID3v1::Tag::setStringHandler(&eightBit);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&eightBit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr drumo::TagCharset kCharsets[] = {
        drumo::TagCharset::Auto, drumo::TagCharset::Latin1, drumo::TagCharset::Cp1251};
    eightBit.charset = kCharsets[size % 3];
    const TagLib::ByteVector bytes(reinterpret_cast<const char*>(data),
                                   static_cast<unsigned int>(size));
    {
        TagLib::ByteVectorStream stream(bytes);
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid()) {
            Read(file.ID3v2Tag());
            Read(file.APETag());
            Read(file.ID3v1Tag());
        }
    }
    {
        TagLib::ByteVectorStream stream(bytes);
        TagLib::MP4::File file(&stream, false);
        if (file.isValid()) {
            Read(file.tag());
            if (const TagLib::MP4::Tag* tag = file.tag())
                sink = sink + tag->itemMap().size();
        }
    }
    return 0;
}
