/*
 * Starts child processes with posix_spawnp and collects their exit status. A pid from start must
 * be handed to wait, or to poll until it answers true, since that is what reaps the child;
 * afterwards the pid is spent.
 */
#include "platform/services/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace zv::ProgramRun {

namespace {
// A child killed by a signal has no exit code and gives -1.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
}  // namespace

pid_t start(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call; the list must end in a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int wait(pid_t pid) {
    if (pid <= 0) return -1;
    int raw = 0;
    pid_t r;
    do {
        r = waitpid(pid, &raw, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid ? statusOf(raw) : -1;
}

bool poll(pid_t pid, int* status) {
    if (pid <= 0) return true;
    int raw = 0;
    pid_t r = waitpid(pid, &raw, WNOHANG);
    // Zero means still running. An error counts as ended, with status -1, so a caller does not
    // poll forever.
    if (r == 0) return false;
    if (status) *status = r == pid ? statusOf(raw) : -1;
    return true;
}

int run(const std::vector<std::string>& argv) { return wait(start(argv)); }

}  // namespace zv::ProgramRun
