#include "support/ChildProcess.h"

#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace zv::test {

namespace {
// Starts args[0] with args, its stdout set up by stdoutAction and its stderr into stderrPath; -1 when it
// cannot start.
pid_t spawnWith(const std::vector<std::string>& args, const std::string& stderrPath,
                const std::function<void(posix_spawn_file_actions_t&)>& stdoutAction) {
    if (args.empty()) return -1;
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    stdoutAction(fa);
    posix_spawn_file_actions_addopen(&fa, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}
}  // namespace

pid_t spawnQuiet(const std::vector<std::string>& args, const std::string& stderrPath) {
    return spawnWith(args, stderrPath,
                     [](posix_spawn_file_actions_t& fa) { posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0); });
}

pid_t spawnPiped(const std::vector<std::string>& args, const std::string& stderrPath, int& stdoutFd) {
    stdoutFd = -1;
    if (args.empty()) return -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid =
        spawnWith(args, stderrPath, [&](posix_spawn_file_actions_t& fa) { posix_spawn_file_actions_adddup2(&fa, fds[1], 1); });
    ::close(fds[1]);
    if (pid < 0) ::close(fds[0]);
    else stdoutFd = fds[0];
    return pid;
}

}  // namespace zv::test
