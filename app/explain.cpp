/*
 * Turns an exception into the text a person sees: its message, then advice on what to do.
 * FailureText takes the message and asks ExplainFailure for the advice, which sorts errors by
 * their class; for an input or output error ExplainInOut then goes by the code. Where one code can
 * have several causes, the card itself is looked at again, in the current folder, so the advice is
 * right only while that is still the folder in which the press failed. These looks change nothing
 * on the card, and they report through error codes, not by throwing.
 */
#include "app/explain.h"

#include "app/messages.h"
#include "output/press.h"
#include "platform/errors.h"
#include "tags/client.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace drumo {

namespace {

namespace fs = std::filesystem;

// UTF-8 on Windows whatever the code page; elsewhere the name's bytes.
std::string Shown(const fs::path& path)
{
    // In C++20 u8string holds char8_t, which does not convert to std::string, so the bytes are
    // copied over one by one.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The char8_t string tells the path that the bytes are UTF-8; from plain char, Windows would read
// them in its code page.
fs::path FromUtf8(std::string_view text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Falls back to "." when the current folder cannot be read, so that a path can still be built and
// shown.
fs::path CardFolder()
{
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path(".") : folder;
}

// The database's folders below the card, outermost first.
constexpr std::string_view kDatabaseFolders[] = {"iTunes", "iTunes_Control", "iTunes"};

// Gives iTunes/iTunes_Control/iTunes, with backslashes on Windows. It serves both as text in
// messages and as a relative path in ExplainDenied.
std::string FolderPathShown()
{
    std::string path;
    for (const std::string_view name : kDatabaseFolders) {
        // No separator goes before the first name: a leading one would root the path, and joining
        // it to the card's folder would then drop that folder.
        if (!path.empty())
            path += static_cast<char>(fs::path::preferred_separator);
        path += name;
    }
    return path;
}

// Code 3: the first of the three folders that is not a folder.
std::string ExplainMissingFolder()
{
    // Always the last folder found good, so the message can name the parent: with iTunes present
    // and iTunes_Control absent, it says that iTunes_Control is missing in the card's iTunes.
    fs::path folder = CardFolder();
    for (const std::string_view name : kDatabaseFolders) {
        const fs::path inner = folder / FromUtf8(name);
        std::error_code error;
        // Links are followed, so a link that leads to a folder counts as one.
        const fs::file_status status = fs::status(inner, error);
        if (fs::is_directory(status)) {
            folder = inner;
            continue;
        }
        // Something other than a folder holds the name, so making the folder would fail until it
        // is moved away; hence a different advice.
        if (fs::exists(status))
            return Substitute(Translated("\"%1\" in \"%2\" is a file where the database needs a "
                                         "folder of that name. Rename or remove the file, make "
                                         "the folder and press again."),
                              {std::string(name), Shown(folder)});
        return Substitute(Translated("The folder \"%1\" is missing in \"%2\": the database goes "
                                     "into %3 on the card, and nothing here makes those folders. "
                                     "Make the missing folders, with exactly these names, and "
                                     "press again."),
                          {std::string(name), Shown(folder), FolderPathShown()});
    }
    // Reached when all three folders are there by now, for instance because one was made after the
    // failure; no single name can be given then.
    return Substitute(Translated("A folder of %1 is missing below \"%2\". Make the three folders, "
                                 "with exactly these names, and press again."),
                      {FolderPathShown(), Shown(CardFolder())});
}

// Code 5: the card's folder that may not be listed, a folder at the
// database's name, or a file that may not be written.
std::string ExplainDenied()
{
    std::error_code listing;
    // Opened only to see whether listing is refused. Another error here says nothing about
    // permissions and falls through to the checks of the database file.
    fs::directory_iterator(CardFolder(), listing);
    if (listing == std::errc::permission_denied)
        return Substitute(Translated(
                              "The card's folder \"%1\" may not be read, so its music cannot "
                              "be found: it belongs to another user, or its permissions "
                              "forbid listing it. Allow reading it (or change its owner) "
                              "and press again."),
                          {Shown(CardFolder())});
    const fs::path database = CardFolder() / FromUtf8(FolderPathShown()) / "iTunesdb";
    std::error_code error;
    // The entry itself is examined, not what a link points to. If it is absent or cannot be
    // examined, this is false and the general advice below is given.
    if (fs::is_directory(fs::symlink_status(database, error)))
        return Substitute(Translated("\"%1\" is a folder, where the database must be a file. "
                                     "Remove or rename that folder and press again."),
                          {Shown(database)});
    return Substitute(Translated("The database file \"%1\" or its folder may not be written: it "
                                 "is read-only, or belongs to another user. Clear the read-only "
                                 "mark in its properties (or change its owner) and press again."),
                      {Shown(database)});
}

std::string ExplainCardFull(std::uint64_t length)
{
    // Zero means there is no size to tell, so the sentence does without the number.
    if (length == 0)
        return Translated("The card is full: the new database is written beside the old one "
                          "before it takes its place. Delete or move some files from the card "
                          "and press again.");
    return Substitute(Translated("The card is full: the new database, %1 bytes, is written "
                                 "beside the old one before it takes its place, so the card "
                                 "needs that much free room. Delete or move some files and "
                                 "press again."),
                      {std::to_string(length)});
}

// The reason is set inside a sentence that brings its own full stop: "Disk error. " becomes "Disk
// error", not a text ending in two stops. A reason made only of these characters comes out empty,
// which ExplainInOut tests for.
std::string WithoutEnd(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string ExplainInOut(const EInOutError& error)
{
    // Codes with advice of their own return from the switch; any other leaves it and is explained
    // by the system's reason.
    switch (error.ErrorCode()) {
    case ioPathNotFound: return ExplainMissingFolder();
    case ioAccessDenied: return ExplainDenied();
    case ioWriteProtect:
        return Translated("The card is write-protected (or mounted read-only): slide the lock "
                          "switch on the side of the SD adapter away from \"Lock\", put the "
                          "card back and press again.");
    case ioSharingViolation:
        return Translated("Another program holds the database file open. Close the programs "
                          "that use the card (a music player, a file manager's preview) and "
                          "press again.");
    case ioDiskFull:
    case ioDiskFullWindows: return ExplainCardFull(error.Length());
    case ioCloseRefused:
        return Translated("The card did not close the file, so the new database may not be on "
                          "it whole. Press again, and take the card out only after ejecting it "
                          "(\"Eject\" or \"Safely Remove\").");
    case ioNetworkGone:
    case ioDeviceFailed:
        return Translated("The card was removed or stopped answering during the press; the old "
                          "database is kept. Put the card back, check that it opens, and press "
                          "again.");
    case ioNameLoop:
        return Substitute(Translated("The path to the database goes round a loop of links (a "
                                     "link that leads back to itself). Replace the links in %1 "
                                     "with real folders and press again."),
                          {FolderPathShown()});
    default: break;
    }
    const std::string reason = WithoutEnd(SystemReason(error.ErrorCode(), error.SystemError()));
    if (reason.empty())
        return Translated("The system gives no reason of its own for this failure. Check that "
                          "the card opens and can be written, and press again.");
    return Substitute(Translated("The system's reason: %1."), {reason});
}

}  // namespace

std::string ExplainFailure(const std::exception& error)
{
    // The pointer form of the cast gives null for another class, where the reference form would
    // throw.
    if (const auto* inOut = dynamic_cast<const EInOutError*>(&error))
        return ExplainInOut(*inOut);
    if (dynamic_cast<const ETagReaderNotStarted*>(&error) != nullptr)
        return Translated("The tag reader, a program that comes with this one, could not be "
                          "started from where it was looked for. Install the program again, or "
                          "press without --tags.");
    // Empty tells FailureText to add neither a blank line nor an explanation.
    return {};
}

std::string FailureText(const std::exception& error)
{
    const auto* own = dynamic_cast<const Exception*>(&error);
    // The message is made ready before the explanation is added, so the rule about its final "."
    // sees the message alone. Errors outside the Exception class have only what() to offer.
    std::string text = MessageForDisplay(own != nullptr ? own->Message() : error.what());
    if (const std::string explanation = ExplainFailure(error); !explanation.empty())
        text += "\n\n" + explanation;
    return text;
}

}  // namespace drumo
