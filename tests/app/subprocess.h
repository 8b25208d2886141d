#pragma once
// Runs the real binaries: a forked child with its own file-size limit, its stdout and stderr
// gathered. The binaries are the ones built beside the tests.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

inline std::string GameBinary() {
    return std::string(DECANT_BINARY_DIR) + "/src/decant";
}
inline std::string LevelTool() {
    return std::string(DECANT_BINARY_DIR) + "/tools/decant-levels";
}

struct RunSpec {
    explicit RunSpec(std::vector<std::string> a, std::optional<rlim_t> limit = std::nullopt)
        : args(std::move(a)), fileSizeLimit(limit) {}
    std::vector<std::string> args;        // args[0] is the binary
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE of the child
};

struct RunResult {
    int exitCode = -1;  // -1 when it died of a signal
    int signal = 0;
    std::string out;  // stdout and stderr together
};

// Starts the child with stdout and stderr on one pipe; returns its pid and the read end.
inline pid_t Spawn(const RunSpec& spec, int* readFd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        if (spec.fileSizeLimit) {
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = *spec.fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        signal(SIGXFSZ, SIG_DFL);  // as a shell would start it
        std::vector<char*> argv;
        for (const auto& a : spec.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    *readFd = fds[0];
    return pid;
}

inline RunResult Wait(pid_t pid) {
    RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

inline RunResult RunBinary(const RunSpec& spec) {
    int fd = -1;
    pid_t pid = Spawn(spec, &fd);
    if (pid < 0) return {};
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    RunResult r = Wait(pid);
    r.out = std::move(out);
    return r;
}

}  // namespace apptest
