#include "tags/tags.h"

#include "tags/mpeg_frames.h"
#include "tags/open.h"

#include <taglib/apetag.h>
#include <taglib/mp4properties.h>
#include <taglib/mpegheader.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

#include <cstdint>
#include <exception>
#include <typeinfo>
#include <string>

namespace drumo {

namespace {

// 8-bit text of ID3v1 fields and of ID3v2 frames in text encoding 0, read as
// the press asks. TagLib hands every such field to the one handler of its
// kind, so one object serves both.
class EightBitText final : public TagLib::ID3v1::StringHandler,
                           public TagLib::ID3v2::Latin1StringHandler {
public:
    explicit EightBitText(TagCharset charset) : charset_(charset) {}

    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        return {DecodeEightBit({data.data(), data.size()}, charset_), TagLib::String::UTF8};
    }

private:
    TagCharset charset_;
};

// TagLib keeps its handlers for the whole process: a reading sets its own
// and puts TagLib's own back when it ends.
class EightBitTextInUse {
public:
    explicit EightBitTextInUse(const EightBitText& text)
    {
        TagLib::ID3v1::Tag::setStringHandler(&text);
        TagLib::ID3v2::Tag::setLatin1StringHandler(&text);
    }
    ~EightBitTextInUse()
    {
        TagLib::ID3v1::Tag::setStringHandler(nullptr);
        TagLib::ID3v2::Tag::setLatin1StringHandler(nullptr);
    }
    EightBitTextInUse(const EightBitTextInUse&) = delete;
    EightBitTextInUse& operator=(const EightBitTextInUse&) = delete;
};

// A field that no earlier tag gave takes this tag's text, cleaned. TagLib
// gives an empty text for one it cannot decode (UTF-16 without a byte-order
// mark); CleanTagText gives one for text that is no valid UTF-8.
void TakeWhereEmpty(std::string& field, const TagLib::String& text)
{
    if (field.empty())
        field = CleanTagText(text.to8Bit(true));
}

void TakeWhereEmpty(TrackTexts& texts, const TagLib::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeWhereEmpty(texts.title, tag->title());
    TakeWhereEmpty(texts.artist, tag->artist());
    TakeWhereEmpty(texts.album, tag->album());
    TakeWhereEmpty(texts.genre, tag->genre());
}

// The first value of an ID3v2 text frame. A frame may hold several, with a
// NUL between them, and old writers end the text with a NUL and leave
// whatever was in their buffer after it: the text ends at the first NUL.
TagLib::String FirstValue(const TagLib::ID3v2::Tag& tag, const char* id)
{
    const TagLib::ID3v2::FrameListMap& frames = tag.frameListMap();
    const auto found = frames.find(id);
    if (found == frames.end() || found->second.isEmpty())
        return {};
    const auto* frame =
        dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(found->second.front());
    if (frame == nullptr || frame->fieldList().isEmpty())
        return {};
    return frame->fieldList().front();
}

void TakeWhereEmpty(TrackTexts& texts, const TagLib::ID3v2::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeWhereEmpty(texts.title, FirstValue(*tag, "TIT2"));
    TakeWhereEmpty(texts.artist, FirstValue(*tag, "TPE1"));
    TakeWhereEmpty(texts.album, FirstValue(*tag, "TALB"));
    // A genre given by its number in the ID3v1 list ("17", or "(17)" in
    // ID3v2.3, which TagLib reads as "17") is that genre's name.
    TagLib::String genre = FirstValue(*tag, "TCON");
    bool number = false;
    const int index = genre.toInt(&number);
    if (number && index >= 0 && index <= 255)
        genre = TagLib::ID3v1::genre(index);
    TakeWhereEmpty(texts.genre, genre);
}

// "N" or "N/M" (ID3v2's TRCK and TPOS, APE's Track and Disc): N into
// `first`, M into `second`, each where it is a number above 0 and the field
// is still 0.
void TakeNumberPair(std::uint32_t& first, std::uint32_t& second, const TagLib::String& text)
{
    const std::string pair = text.to8Bit(true);
    const std::size_t slash = pair.find('/');
    const auto number = [](const std::string& digits) -> std::uint32_t {
        const TagLib::String trimmed = TagLib::String(digits).stripWhiteSpace();
        bool ok = false;
        const int value = trimmed.toInt(&ok);
        return ok && value > 0 ? static_cast<std::uint32_t>(value) : 0;
    };
    if (first == 0)
        first = number(pair.substr(0, slash));
    if (second == 0 && slash != std::string::npos)
        second = number(pair.substr(slash + 1));
}

void TakeWhereZero(std::uint32_t& field, unsigned int value)
{
    if (field == 0)
        field = value;
}

// The year and track number any tag gives (TagLib reads "3/12" as 3 and a
// date "1988-01-05" as 1988).
void TakeNumbersWhereZero(TrackNumbers& numbers, const TagLib::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeWhereZero(numbers.trackNumber, tag->track());
    TakeWhereZero(numbers.year, tag->year());
}

void TakeNumbersWhereZero(TrackNumbers& numbers, const TagLib::ID3v2::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeNumberPair(numbers.trackNumber, numbers.trackCount, FirstValue(*tag, "TRCK"));
    TakeNumberPair(numbers.discNumber, numbers.discCount, FirstValue(*tag, "TPOS"));
    TakeNumbersWhereZero(numbers, static_cast<const TagLib::Tag*>(tag));
}

// The first value of an APE item, which may hold several.
TagLib::String FirstValue(const TagLib::APE::Tag& tag, const char* key)
{
    const TagLib::APE::ItemListMap& items = tag.itemListMap();
    const auto found = items.find(key);
    if (found == items.end() || found->second.type() != TagLib::APE::Item::Text)
        return {};
    const TagLib::StringList values = found->second.values();
    return values.isEmpty() ? TagLib::String() : values.front();
}

void TakeWhereEmpty(TrackTexts& texts, TrackNumbers& numbers, const TagLib::APE::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeWhereEmpty(texts.title, FirstValue(*tag, "TITLE"));
    TakeWhereEmpty(texts.artist, FirstValue(*tag, "ARTIST"));
    TakeWhereEmpty(texts.album, FirstValue(*tag, "ALBUM"));
    TakeWhereEmpty(texts.genre, FirstValue(*tag, "GENRE"));
    TakeNumberPair(numbers.trackNumber, numbers.trackCount, FirstValue(*tag, "TRACK"));
    TakeNumberPair(numbers.discNumber, numbers.discCount, FirstValue(*tag, "DISC"));
    TakeNumbersWhereZero(numbers, static_cast<const TagLib::Tag*>(tag));
}

// The first value of an MP4 text atom, which may hold several.
TagLib::String FirstValue(const TagLib::MP4::Tag& tag, const char* name)
{
    const TagLib::MP4::ItemMap items = tag.itemMap();
    const auto found = items.find(name);
    if (found == items.end())
        return {};
    const TagLib::StringList values = found->second.toStringList();
    return values.isEmpty() ? TagLib::String() : values.front();
}

void TakeWhereZero(std::uint32_t& field, int value)
{
    if (field == 0 && value > 0)
        field = static_cast<std::uint32_t>(value);
}

void TakeWhereEmpty(TrackTexts& texts, TrackNumbers& numbers, const TagLib::MP4::Tag* tag)
{
    if (tag == nullptr)
        return;
    TakeWhereEmpty(texts.title, FirstValue(*tag, "\251nam"));
    TakeWhereEmpty(texts.artist, FirstValue(*tag, "\251ART"));
    TakeWhereEmpty(texts.album, FirstValue(*tag, "\251alb"));
    // TagLib gives a gnre atom (a number in the ID3v1 list) as ©gen.
    TakeWhereEmpty(texts.genre, FirstValue(*tag, "\251gen"));
    const TagLib::MP4::ItemMap items = tag->itemMap();
    if (const auto track = items.find("trkn"); track != items.end()) {
        TakeWhereZero(numbers.trackNumber, track->second.toIntPair().first);
        TakeWhereZero(numbers.trackCount, track->second.toIntPair().second);
    }
    if (const auto disc = items.find("disk"); disc != items.end()) {
        TakeWhereZero(numbers.discNumber, disc->second.toIntPair().first);
        TakeWhereZero(numbers.discCount, disc->second.toIntPair().second);
    }
    TakeWhereZero(numbers.year, tag->year());
}

// What the audio header says: TagLib's average reading, from the movie's
// headers (MP4), never a walk through the whole stream.
void TakeProperties(TrackNumbers& numbers, const TagLib::AudioProperties* properties)
{
    if (properties == nullptr)
        return;
    TakeWhereZero(numbers.length, properties->lengthInMilliseconds());
    TakeWhereZero(numbers.bitRate, properties->bitrate());
    TakeWhereZero(numbers.sampleRate, properties->sampleRate());
}

// Whether an MPEG stream's length and bit rate, as TagLib gives them, hold
// for the whole stream. With an Info, Xing or VBRI header they do (it counts
// the frames). Without one TagLib takes the first frame's bit rate for all
// of them, which is the truth only at a constant bit rate: a variable one
// (ffmpeg's -write_xing 0, old encoders) makes a 12 s song 1.7 s long. The
// frames at a quarter, a half, three quarters and the end are looked at
// (a few bytes each, never the whole stream); one of another bit rate makes
// the length and bit rate unknown, so that they keep the fixed values.
bool SteadyBitRate(TagLib::MPEG::File& file, const MpegAudio& audio)
{
    if (audio.counted)
        return true;
    const long first = audio.firstFrame;
    const long last = audio.lastFrame;
    if (first < 0 || last < first)
        return false;
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // TagLib finds a frame only where another follows: near the end,
        // the last one.
        const long next =
            quarter == 4 ? -1 : NextMpegFrame(file, first + (last - first) / 4 * quarter);
        const long at = next < 0 || next > last ? last : next;
        const TagLib::MPEG::Header header(&file, at, false);
        if (!header.isValid() || header.bitrate() != audio.bitRate)
            return false;
    }
    return true;
}

// TagLib's average reading of the audio properties (ReadMpegAudio), its last
// frame found once for the length and the sampling.
void TakeProperties(TrackNumbers& numbers, TagLib::MPEG::File& file)
{
    const MpegAudio audio = ReadMpegAudio(file);
    if (SteadyBitRate(file, audio)) {
        TakeWhereZero(numbers.length, audio.lengthMilliseconds);
        TakeWhereZero(numbers.bitRate, audio.bitRate);
    }
    TakeWhereZero(numbers.sampleRate, audio.sampleRate);
}

// A file of 4 GiB or more has no size in 32 bits: it keeps the fixed 0.
std::uint32_t FileSize(TagLib::IOStream& stream)
{
    const auto length = stream.length();
    return length > 0 && static_cast<std::uint64_t>(length) <= 0xFFFFFFFFu
               ? static_cast<std::uint32_t>(length)
               : 0;
}

// The texts and numbers of one file, by the reader its kind selects.
TagAnswer ReadFile(const std::string& name, TFileKind kind)
{
    TagAnswer answer;
    const auto stream = OpenForTags(name);
    if (stream == nullptr)
        return answer;
    TrackTexts& texts = answer.texts;
    TrackNumbers& numbers = answer.numbers;
    if (kind == TFileKind::MPEG) {
        // The audio properties are read here (TakeProperties), not by TagLib.
        TagLib::MPEG::File file(stream.get(), TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid()) {
            TakeWhereEmpty(texts, file.ID3v2Tag());
            TakeNumbersWhereZero(numbers, file.ID3v2Tag());
            TakeWhereEmpty(texts, numbers, file.APETag());
            TakeWhereEmpty(texts, file.ID3v1Tag());
            TakeNumbersWhereZero(numbers, file.ID3v1Tag());
            TakeProperties(numbers, file);
        }
    } else {
        TagLib::MP4::File file(stream.get(), true, TagLib::AudioProperties::Average);
        if (file.isValid()) {
            TakeWhereEmpty(texts, numbers, file.tag());
            TakeProperties(numbers, file.audioProperties());
        }
    }
    numbers.fileSize = FileSize(*stream);
    answer.numbers = WithinTagRanges(numbers);
    return answer;
}

}  // namespace

TagAnswer ReadFileTags(const std::string& name, TFileKind kind, TagCharset charset)
{
    const EightBitText eightBit(charset);
    const EightBitTextInUse inUse(eightBit);
    TagAnswer answer;
    try {
        answer = ReadFile(name, kind);
    } catch (const std::exception& error) {
        // The fixed texts and numbers, as for a file without tags.
        answer = {};
        // What TagLib threw, or its mere kind when it says nothing.
        const std::string what = CleanTagText(error.what());
        answer.failure = what.empty() ? typeid(error).name() : what;
    }
    return answer;
}

TrackTextTable ReadTrackTexts(const NameTable& names, TagCharset charset)
{
    TrackTextTable texts;
    for (int k = 1; k <= names.count; ++k)
        texts[k - 1] = ReadFileTags(FileName(names, k), FileKind(names, k), charset).texts;
    return texts;
}

}  // namespace drumo
