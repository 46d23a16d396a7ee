#include "tests/support/temp_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace drumo::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

TempFolder::TempFolder()
{
    std::string templ = (fs::temp_directory_path() / "drumo-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr)
        Fail("mkdtemp " + templ);
    path = templ;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous(fs::current_path())
{
    if (chdir(folder.c_str()) != 0)
        Fail("chdir " + folder.string());
}

CurrentFolder::~CurrentFolder()
{
    if (chdir(previous.c_str()) != 0)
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

void WriteFile(const fs::path& file, const std::string& content)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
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

std::vector<std::string> DirectoryOrder(const fs::path& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        Fail("opendir " + folder.string());
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

}  // namespace drumo::test
