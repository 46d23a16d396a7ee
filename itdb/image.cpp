#include "itdb/records.h"

#include "itdb/format.h"

#include <algorithm>

namespace drumo {

namespace {

// The image buffer of a press holds its largest image: it never has to grow
// for names that a folder delivers (a longer name makes it grow rather than
// be written past).
constexpr std::size_t ImageBufferSize(std::size_t limit)
{
    return format::LargestImageLength(limit);
}

// The one place where bytes enter the buffer: it grows (zero-filled) rather
// than let a record reach past its end.
std::uint8_t* Reserve(Image& image, std::size_t offset, std::size_t count)
{
    if (offset + count > image.buffer.size())
        image.buffer.resize(offset + count, 0);
    // The pointer holds only until the next Reserve, since a resize may move the buffer; callers
    // therefore use it at once.
    return image.buffer.data() + offset;
}

}  // namespace

void ClearImage(Image& image, std::size_t limit)
{
    image.buffer.assign(ImageBufferSize(limit), 0);
    image.position = 0;
}

void PutTag(Image& image, std::size_t offset, std::string_view name)
{
    // Four letters are read whatever the name's length, so it must have at least four.
    std::reverse_copy(name.begin(), name.begin() + 4, Reserve(image, offset, 4));
}

void PutBE32(Image& image, std::size_t offset, std::uint32_t value)
{
    std::uint8_t* p = Reserve(image, offset, 4);
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

void PutBE16(Image& image, std::size_t offset, std::uint16_t value)
{
    std::uint8_t* p = Reserve(image, offset, 2);
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

void PutByte(Image& image, std::size_t offset, std::uint8_t value)
{
    *Reserve(image, offset, 1) = value;
}

void PutRecordHead(Image& image, std::size_t offset, std::string_view name,
                   std::uint32_t headerLength, std::uint32_t totalOrCount)
{
    PutTag(image, offset, name);
    PutBE32(image, offset + 4, headerLength);
    PutBE32(image, offset + 8, totalOrCount);
}

std::size_t PutStringRecord(Image& image, std::size_t offset, std::uint32_t type,
                            std::string_view text)
{
    const std::size_t length = format::StringRecordPrefix + text.size();
    PutRecordHead(image, offset, format::DataObjectTag, format::DataObjectHeaderLength,
                  static_cast<std::uint32_t>(length));
    PutBE32(image, offset + format::DataObjectTypeAt, type);
    PutBE32(image, offset + format::StringEncodingAt, format::Utf8Encoding);
    PutBE32(image, offset + format::StringLengthAt, static_cast<std::uint32_t>(text.size()));
    PutByte(image, offset + format::StringFixedByteAt, format::StringFixedByte);
    std::copy(text.begin(), text.end(),
              Reserve(image, offset + format::StringRecordPrefix, text.size()));
    return length;
}

void BuildImage(Image& image, const NameTable& names, std::uint8_t count,
                const TrackTextTable& texts, const TrackNumberTable& numbers)
{
    ClearImage(image, names.limit);
    PutTag(image, 0, format::DatabaseTag);
    PutBE32(image, 4, format::DatabaseHeaderLength);
    PutBE32(image, format::HeaderFixedOneAt, format::HeaderFixedOne);
    PutBE32(image, format::HeaderVersionAt, format::DatabaseVersion);
    PutBE32(image, format::HeaderDatasetCountAt, format::DatasetCount);
    const std::string_view mark = format::DatabaseMark;
    std::copy(mark.begin(), mark.end(), Reserve(image, format::HeaderIdentifierAt, mark.size()));
    PutByte(image, format::HeaderFixedByteAt, format::HeaderFixedByte);
    image.position = format::DatabaseHeaderLength;

    image.position += BuildTrackDataset(image, names, texts, numbers, image.position, count);
    image.position +=
        BuildPlaylistDataset(image, names, image.position, format::FirstPlaylistDataset, count);
    image.position +=
        BuildPlaylistDataset(image, names, image.position, format::SecondPlaylistDataset, count);
    // The image ends with zero bytes that were never stored; the buffer must
    // reach the image's end even when the image outgrew its usual size.
    Reserve(image, 0, image.position);
    PutBE32(image, 8, static_cast<std::uint32_t>(image.position));
}

std::size_t ImageLength(const Image& image)
{
    return image.position;
}

std::span<const std::uint8_t> ImageBytes(const Image& image)
{
    return {image.buffer.data(), std::min(image.position, image.buffer.size())};
}

}  // namespace drumo
