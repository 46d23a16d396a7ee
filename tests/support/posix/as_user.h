// Running a piece of a test as a user whom file permissions bind (POSIX).
#pragma once

#include <functional>

namespace drumo::test {

// The exit status of a child that could not give up the superuser's rights.
inline constexpr int kCouldNotBecomeTheUser = 100;

// Runs `body` in a child process, as nobody when this process is the
// superuser (whom permissions do not bind), and returns the child's exit
// status: what `body` returned, kCouldNotBecomeTheUser, or -1 when the
// child did not exit (a signal ended it). `body` must not throw.
int ExitStatusAsUser(const std::function<int()>& body);

}  // namespace drumo::test
