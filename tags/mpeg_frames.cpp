#include "tags/mpeg_frames.h"

#include <taglib/apefooter.h>
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/xingheader.h>

#include <algorithm>

namespace drumo {

namespace {

// The bytes read at a time, as TagLib reads them for its own search.
constexpr long kBlock = 1024;

// Two bytes that may begin a frame header: eleven bits set, the second
// byte not 0xFF.
bool IsFrameSync(unsigned char first, unsigned char second)
{
    return first == 0xFF && second != 0xFF && (second & 0xE0) == 0xE0;
}

// A frame whose header TagLib takes and whose length leads to the next
// frame's header (or the stream's end).
bool IsFrameAt(TagLib::MPEG::File& file, long offset, long& frameLength)
{
    const TagLib::MPEG::Header header(&file, offset, true);
    frameLength = header.frameLength();
    return header.isValid();
}

const unsigned char* Bytes(const TagLib::ByteVector& block)
{
    return reinterpret_cast<const unsigned char*>(block.data());
}

// The frame just before `position`, as MPEG::File::previousFrameOffset
// finds it: the last sync below the last byte before `position` whose frame
// TagLib takes, and, as it gives it, the offset of the frame after that.
long PreviousMpegFrame(TagLib::MPEG::File& file, long position)
{
    unsigned char after = 0;  // the byte after the block; none at first
    while (position > 0) {
        const long asked = std::min(position, kBlock);
        position -= asked;
        file.seek(position);
        const TagLib::ByteVector block = file.readBlock(static_cast<unsigned long>(asked));
        const unsigned char* bytes = Bytes(block);
        const long size = static_cast<long>(block.size());
        for (long i = size - 1; i >= 0; --i) {
            const unsigned char next = i + 1 < size ? bytes[i + 1] : after;
            long length = 0;
            if (IsFrameSync(bytes[i], next) && IsFrameAt(file, position + i, length))
                return position + i + length;
        }
        if (size > 0)
            after = bytes[0];
    }
    return -1;
}

}  // namespace

long NextMpegFrame(TagLib::MPEG::File& file, long position)
{
    unsigned char before = 0;  // the byte before the block; none at first
    for (;; position += kBlock) {
        file.seek(position);
        const TagLib::ByteVector block = file.readBlock(static_cast<unsigned long>(kBlock));
        if (block.isEmpty())
            return -1;
        const unsigned char* bytes = Bytes(block);
        const long size = static_cast<long>(block.size());
        for (long i = 0; i < size; ++i) {
            const unsigned char previous = i > 0 ? bytes[i - 1] : before;
            long length = 0;
            if (IsFrameSync(previous, bytes[i]) && IsFrameAt(file, position + i - 1, length))
                return position + i - 1;
        }
        before = bytes[size - 1];
    }
}

long LastMpegFrame(TagLib::MPEG::File& file)
{
    // TagLib finds an ID3v1 tag in the last 128 bytes of a file of 131 bytes
    // or more; below that its search is left to it.
    const long length = file.length();
    if (length < 131)
        return file.lastFrameOffset();
    // Its search starts below the first byte of the tags at the end.
    const long id3v1 = file.hasID3v1Tag() ? length - 128 : -1;
    long below = length;
    if (file.hasAPETag() && file.APETag() != nullptr)
        below = (id3v1 >= 0 ? id3v1 : length) -
                static_cast<long>(file.APETag()->footer()->completeTagSize()) - 1;
    else if (id3v1 >= 0)
        below = id3v1 - 1;
    return PreviousMpegFrame(file, below);
}

MpegAudio ReadMpegAudio(TagLib::MPEG::File& file)
{
    MpegAudio audio;
    audio.firstFrame = file.firstFrameOffset();
    if (audio.firstFrame < 0)
        return audio;
    const TagLib::MPEG::Header first(&file, audio.firstFrame, false);
    file.seek(audio.firstFrame);
    const TagLib::MPEG::XingHeader counts(
        file.readBlock(static_cast<unsigned long>(first.frameLength())));
    audio.counted = counts.isValid();
    if (audio.counted && first.samplesPerFrame() > 0 && first.sampleRate() > 0) {
        const double frameMilliseconds = first.samplesPerFrame() * 1000.0 / first.sampleRate();
        const double length = frameMilliseconds * counts.totalFrames();
        audio.lengthMilliseconds = static_cast<int>(length + 0.5);
        audio.bitRate = static_cast<int>(counts.totalSize() * 8.0 / length + 0.5);
    } else if (first.bitrate() > 0) {
        // No count: a constant bit rate is assumed, the stream's length
        // being from the first frame to the end of the last.
        audio.bitRate = first.bitrate();
        audio.lastFrame = LastMpegFrame(file);
        if (audio.lastFrame >= 0) {
            const TagLib::MPEG::Header last(&file, audio.lastFrame, false);
            const long stream = audio.lastFrame - audio.firstFrame + last.frameLength();
            if (stream > 0)
                audio.lengthMilliseconds = static_cast<int>(stream * 8.0 / audio.bitRate + 0.5);
        }
    }
    audio.sampleRate = first.sampleRate();
    return audio;
}

}  // namespace drumo
