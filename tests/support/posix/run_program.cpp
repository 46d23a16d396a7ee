/*
 * Starts a program in a forked child with its output redirected to two files, waits for it, and
 * reads those files back into the result. Using files instead of pipes means a program with much
 * output cannot block on a full pipe. Setup failures show up as exit statuses of the child.
 */
#include "tests/support/posix/run_program.h"

#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace drumo::test {

namespace fs = std::filesystem;

namespace {

std::string Text(const fs::path& file)
{
    const auto bytes = ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& args,
                      const fs::path& cwd, const fs::path& logs,
                      const std::function<bool()>& inChild)
{
    const fs::path outFile = logs / "stdout";
    const fs::path errFile = logs / "stderr";
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into `words`, which must not change until execv has used them.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Log files are opened before chdir, so relative log paths start at the caller's folder,
        // while a relative program path starts at `cwd`. A failed setup gives 126, a failed execv
        // 127.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0)
            _exit(126);
        if (inChild && !inChild())
            _exit(125);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A failed fork or a signal leaves exitCode at -1 and both texts empty.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    run.out = Text(outFile);
    run.err = Text(errFile);
    return run;
}

}  // namespace drumo::test
