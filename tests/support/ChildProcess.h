#pragma once
// Starting the game (or any program) as a child of a test: stdout to /dev/null, stderr into a file.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zv::test {

// Starts args[0] with args; -1 when it could not be started.
pid_t spawnQuiet(const std::vector<std::string>& args, const std::string& stderrPath);
// The same with stdout into a pipe whose reading end goes to stdoutFd (the caller closes it).
pid_t spawnPiped(const std::vector<std::string>& args, const std::string& stderrPath, int& stdoutFd);

}  // namespace zv::test
