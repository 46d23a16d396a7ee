// The resources of drumo-itunesdb.exe as Windows reads them: the version
// record (what Explorer shows under Properties, Details) and the icon in
// every size.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Converts in two calls: the first, without a buffer, only measures. Given -1 as input length,
// Windows counts the terminating null too, so "FileVersion" measures 12.
std::wstring Wide(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    // Drops the counted null, 12 back to 11 for "FileVersion"; left in, it would sit inside any
    // text appended to the result.
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// The reverse of Wide, with the same measuring call and the same trimming of the counted null.
std::string Utf8(const std::wstring& text)
{
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

const std::wstring kProgram = Wide(DRUMO_PROGRAM);

// Reads the record afresh for each test. Query's results point into data_, so they hold only while
// the fixture lives and data_ is not resized.
class VersionRecord : public testing::Test {
protected:
    void SetUp() override
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
        // A fatal failure in SetUp makes googletest skip the test body, so no test queries an
        // empty buffer.
        ASSERT_NE(size, 0u) << "no version record, error " << GetLastError();
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(kProgram.c_str(), 0, size, data_.data()));
    }

    // Returns null and a length of 0 when the path is absent. The unit of length depends on the
    // path: bytes for the root and the translation, characters for a string value.
    void* Query(const std::wstring& path, UINT& length)
    {
        void* value = nullptr;
        length = 0;
        if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length))
            return nullptr;
        return value;
    }

    // The path names the string table by language and code page in hex: 0419 is Russian, 04E3 is
    // 1251. A text stored under another pair comes back as "(missing)", which then shows up in the
    // failure message.
    std::string Text(const char* name)
    {
        UINT length = 0;
        auto* value = static_cast<const wchar_t*>(
            Query(L"\\StringFileInfo\\041904E3\\" + Wide(name), length));
        // The length may include the terminating null; wcsnlen stops at it, yet never reads past
        // the value.
        return value != nullptr ? Utf8(std::wstring(value, wcsnlen(value, length))) : "(missing)";
    }

    std::vector<std::uint8_t> data_;
};

TEST_F(VersionRecord, FileAndProductVersionAre1100)
{
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each half packs two 16-bit numbers, the high word first.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);  // 1.1
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);  // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // The mask tells which flag bits are valid; the others are left out of the check.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug or pre-release build
}

TEST_F(VersionRecord, LanguageIsRussianWithCodePage1251)
{
    UINT length = 0;
    const auto* translation =
        static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    // The value is an array of WORD pairs, language then code page, 4 bytes a pair; a second
    // language would make it 8.
    ASSERT_EQ(length, 4u);  // exactly one language
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 1251);
}

// A text of the record and the words it must hold (UTF-8).
struct RecordText {
    const char* name;
    std::vector<const char*> words;
};

// googletest finds this by the argument's type, so it must stay in the namespace of RecordText.
void PrintTo(const RecordText& t, std::ostream* out)
{
    *out << t.name;
}

class VersionTexts : public VersionRecord, public testing::WithParamInterface<RecordText> {};

TEST_P(VersionTexts, HoldTheirWords)
{
    const RecordText& t = GetParam();
    const std::string text = Text(t.name);
    // Each word is sought on its own, so the wording around it may change, and one run reports all
    // that are missing.
    for (const char* word : t.words)
        EXPECT_NE(text.find(word), std::string::npos) << t.name << " = \"" << text << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, VersionTexts,
    testing::Values(RecordText{"FileVersion", {"1.1.0.0"}},
                    RecordText{"ProductVersion", {"1.1.0.0"}},
                    RecordText{"ProductName", {"Drumo iTunesdb"}},
                    RecordText{"OriginalFilename", {"drumo-itunesdb.exe"}},
                    // The phone the database is made for.
                    RecordText{"FileDescription", {"iTunesDB", "Motorola E398"}},
                    // Copy the program and the music to the card's root,
                    // start it there and press the button.
                    RecordText{"Comments",
                               {"\xD0\xA1\xD0\xBA\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x80\xD1\x83\xD0\xB9"
                                "\xD1\x82\xD0\xB5",  // Скопируйте
                                "\xD0\xBC\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD1\x83",  // музыку
                                "\xD0\xBA\xD0\xBE\xD1\x80\xD0\xB5\xD0\xBD\xD1\x8C "
                                "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B",  // корень карты
                                "\xD0\xB7\xD0\xB0\xD0\xBF\xD1\x83\xD1\x81\xD1\x82\xD0\xB8\xD1\x82"
                                "\xD0\xB5",  // запустите
                                "\xD0\xBD\xD0\xB0\xD0\xB6\xD0\xBC\xD0\xB8\xD1\x82\xD0\xB5",  // нажмите
                                "\xD0\xBA\xD0\xBD\xD0\xBE\xD0\xBF\xD0\xBA\xD1\x83"}}),  // кнопку
    [](const testing::TestParamInfo<RecordText>& info) { return std::string(info.param.name); });
// clang-format on

// The program's resources, loaded as data.
class ProgramResources : public testing::Test {
protected:
    void SetUp() override
    {
        // Loaded as data, the program is mapped without running its code or loading the DLLs it
        // imports.
        module_ = LoadLibraryExW(kProgram.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "error " << GetLastError();
    }
    void TearDown() override
    {
        // TearDown runs even after SetUp has failed, when there is no module to free.
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    // Copies the resource out, so the result does not depend on module_ staying loaded. A resource
    // that is not found gives an empty string, which the icon test counts as missing.
    std::string Bytes(const wchar_t* name, const wchar_t* type)
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr)
            return {};
        HGLOBAL loaded = LoadResource(module_, found);
        return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module_, found)};
    }

    HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// Laid out as in the resource, 14 bytes an entry. Without the packing of 2 the DWORD would pad it
// to 16, and every entry after the first would be read from the wrong place.
struct IconGroupEntry {
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResources, MainIconComesIn16To256Pixels)
{
    const std::string group = Bytes(L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u) << "no icon MAINICON";
    // The header is three WORDs, the last of them the count, at offset 4.
    const auto count = static_cast<std::size_t>(*reinterpret_cast<const WORD*>(group.data() + 4));
    // Seven pictures, for example, make 6 + 7 * 14 = 104 bytes. This check also keeps the loop's
    // reads inside the group.
    ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));
    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        const int width = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(width, entry.height == 0 ? 256 : entry.height) << "a square picture";
        EXPECT_EQ(entry.bitCount, 32) << width << " pixels with an alpha channel";
        // The group only lists the pictures; each one is a resource of its own, found by its id.
        EXPECT_FALSE(Bytes(MAKEINTRESOURCEW(entry.id), RT_ICON).empty()) << width << " pixels";
        sizes.insert(width);
    }
    // Further sizes are allowed; only a missing one of these fails.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.count(size)) << "no " << size << "-pixel picture";
}

}  // namespace
