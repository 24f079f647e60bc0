#pragma once
// Starting another program with an argument list (no shell between: nothing in an argument is ever
// read as a command), its output thrown away.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zv::ProgramRun {

// Starts argv[0] (looked up in PATH) with argv; -1 when it cannot be started.
pid_t start(const std::vector<std::string>& argv);
// Waits for a child that start() gave; its exit status, or -1 when it did not exit by itself.
int wait(pid_t pid);
// Whether a child that start() gave has ended; its status goes to *status (as wait() gives it).
bool poll(pid_t pid, int* status);
// start() and wait(): the exit status, -1 when it could not start or did not exit by itself (a
// program that is not installed gives 127).
int run(const std::vector<std::string>& argv);

}  // namespace zv::ProgramRun
