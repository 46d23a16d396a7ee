#include "tags/tags.h"

#include "tags/open.h"

#include <taglib/apetag.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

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

// The texts of one file, by the reader its kind selects; no audio
// properties are read.
TrackTexts ReadFile(const std::string& name, TFileKind kind)
{
    TrackTexts texts;
    const auto stream = OpenForTags(name);
    if (stream == nullptr)
        return texts;
    if (kind == TFileKind::MPEG) {
        TagLib::MPEG::File file(stream.get(), TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid()) {
            TakeWhereEmpty(texts, file.ID3v2Tag());
            TakeWhereEmpty(texts, file.APETag());
            TakeWhereEmpty(texts, file.ID3v1Tag());
        }
    } else {
        TagLib::MP4::File file(stream.get(), false);
        if (file.isValid())
            TakeWhereEmpty(texts, file.tag());
    }
    return texts;
}

}  // namespace

TagAnswer ReadFileTags(const std::string& name, TFileKind kind, TagCharset charset)
{
    const EightBitText eightBit(charset);
    const EightBitTextInUse inUse(eightBit);
    TagAnswer answer;
    try {
        answer.texts = ReadFile(name, kind);
    } catch (const std::exception& error) {
        // The fixed texts, as for a file without tags.
        answer.texts = {};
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
