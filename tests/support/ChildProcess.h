#pragma once
// Starting the game (or any program) as a child of a test: stdout to /dev/null, stderr into a file.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zv::test {

// Starts args[0] with args; -1 when it could not be started.
pid_t spawnQuiet(const std::vector<std::string>& args, const std::string& stderrPath);

}  // namespace zv::test
