// Real folders for tests that touch the disk: a fresh temporary folder that
// is removed with its content, a scoped change of the current folder, a card
// folder made of both, and a few small file helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace drumo::test {

// Creates a new, empty folder below the system's temporary folder.
std::filesystem::path MakeTempFolder();

// A new, empty folder below the system's temporary folder; removed with
// everything inside when the object goes out of scope.
struct TempFolder {
    std::filesystem::path path;

    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
};

// Makes `folder` the current folder until the object goes out of scope,
// then returns to the folder that was current before.
struct CurrentFolder {
    std::filesystem::path previous;

    explicit CurrentFolder(const std::filesystem::path& folder);
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder();
};

// Creates the three folders of the database path below `card`.
void MakeDatabaseFolders(const std::filesystem::path& card);
// The database file below `card`.
std::filesystem::path DatabaseFileIn(const std::filesystem::path& card);

enum class DatabaseFolders { Made, Missing };

// A card root in a fresh temporary folder, holding the given (empty) music
// files and, unless told otherwise, the three folders of the database path.
// It is the current folder for the object's lifetime.
struct CardFolder {
    TempFolder temp;
    CurrentFolder inside{temp.path};

    explicit CardFolder(std::initializer_list<const char*> songs = {},
                        DatabaseFolders folders = DatabaseFolders::Made);

    const std::filesystem::path& Root() const { return temp.path; }
    std::filesystem::path Database() const { return DatabaseFileIn(temp.path); }
};

// A folder entry's name as a path: on Windows the name is read as UTF-8, on
// Linux its bytes are taken as they are.
std::filesystem::path NamePath(std::string_view name);

// Creates (or replaces) a file holding `content`.
void WriteFile(const std::filesystem::path& file, const std::string& content = {});
// The whole content of a file.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file);

// The names of a folder's entries in the system's directory order, without
// "." and "..": the bytes readdir gives, on Windows FindFirstFileW's names
// as UTF-8.
std::vector<std::string> DirectoryOrder(const std::filesystem::path& folder);

// The number of descriptors (on Windows: handles) this process holds open.
int OpenDescriptorCount();

// Sets (or, with no value, removes) a variable of this process's
// environment, which the programs it starts then inherit.
void SetEnvironment(const char* name, const char* value);

// An environment variable set for the object's lifetime, then put back as
// it was.
struct EnvironmentSetting {
    std::string name;
    bool wasSet = false;
    std::string before;
    EnvironmentSetting(const char* variable, const std::string& value) : name(variable)
    {
        if (const char* old = std::getenv(variable)) {
            wasSet = true;
            before = old;
        }
        SetEnvironment(variable, value.c_str());
    }
    ~EnvironmentSetting() { SetEnvironment(name.c_str(), wasSet ? before.c_str() : nullptr); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;
};

}  // namespace drumo::test
