/*
 * Settles which folder to work in, a named one going before --choose, and enters it. An empty
 * result lets the program go on; a number is its exit code.
 */
#include "app/start_folder.h"

#include "app/folder.h"
#include "app/window_start.h"
#include "platform/window/window.h"

#include <string>

namespace drumo {

std::optional<int> EnterStartFolder(const CommandLine& line)
{
    std::string folder;
    if (line.folderGiven) {
        const std::optional<std::string> named = CardFolderNamed(line.folder);
        // No folder came of the word, as with an empty one on Windows: the program stays where it
        // was started.
        if (!named)
            return std::nullopt;
        folder = *named;
    } else if (line.choose) {
        const std::optional<std::string> chosen = AskedCardFolder();
        if (!chosen)
            return 0;  // cancelled: nothing to do
        folder = *chosen;
    } else {
        return std::nullopt;
    }
    std::string reason;
    if (EnterFolder(folder, reason))
        return std::nullopt;
    ShowException(folder + ": " + reason);
    return 1;
}

}  // namespace drumo
