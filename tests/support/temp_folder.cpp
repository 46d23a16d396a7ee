/*
 * Sets up and tears down the folders that tests work in, and reads and writes whole files. In a
 * CardFolder, temp is declared before inside, so the former current folder is restored before the
 * temporary one is removed. Failed reads and writes throw, while the destructors do not.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace drumo::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path(MakeTempFolder()) {}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error code form keeps the destructor from throwing; a folder that cannot be removed
    // stays behind.
    fs::remove_all(path, ignored);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous(fs::current_path())
{
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder()
{
    std::error_code failed;
    fs::current_path(previous, failed);
    if (failed)
        std::abort();  // the tests after this one would run in the wrong folder
}

void MakeDatabaseFolders(const fs::path& card)
{
    fs::create_directories(card / "iTunes" / "iTunes_Control" / "iTunes");
}

fs::path DatabaseFileIn(const fs::path& card)
{
    return card / "iTunes" / "iTunes_Control" / "iTunes" / "iTunesdb";
}

CardFolder::CardFolder(std::initializer_list<const char*> songs, DatabaseFolders folders)
{
    if (folders == DatabaseFolders::Made)
        MakeDatabaseFolders(temp.path);
    for (const char* song : songs)
        WriteFile(temp.path / song);
}

fs::path NamePath(std::string_view name)
{
    return fs::path(std::u8string(name.begin(), name.end()));
}

void WriteFile(const fs::path& file, const std::string& content)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushing here reports write errors that closing in the destructor would swallow. A failed
    // open is caught here too, as the stream is already in a failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::uint8_t> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace drumo::test
