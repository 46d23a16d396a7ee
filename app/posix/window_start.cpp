// The window program's start on Linux: its answers on the terminal, and the
// folder dialog of --choose.
#include "app/window_start.h"

#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>

namespace drumo {

namespace {

// Where the folder dialog opens: the folder in which the desktop mounts
// this user's cards, when there is one, or else the home folder.
QString FirstFolderToChooseFrom()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty()) {
        for (const QString& mounts : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
            if (QFileInfo(mounts + user).isDir())
                return mounts + user;
        }
    }
    return QDir::homePath();
}

}  // namespace

std::optional<int> AnswerWithoutDisplay(const CommandLine& line)
{
    return AnswerOnConsole(kWindowProgram, line);
}

std::optional<int> AnswerInBox(const CommandLine& /*line*/)
{
    return std::nullopt;
}

// The folder's own bytes, which need not be valid in the locale's encoding.
std::optional<std::string> CardFolderNamed(const std::string& word)
{
    return word;
}

std::optional<std::string> AskedCardFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        nullptr, QString::fromStdString(Translated("Choose the memory card's folder")),
        FirstFolderToChooseFrom());
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace drumo
