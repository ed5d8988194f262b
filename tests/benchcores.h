#ifndef BENCHCORES_H
#define BENCHCORES_H

// Runs a benchmark twice, each time in a child process of its own: once on every core
// this process may use, once held to two of them (a classroom laptop), with the
// toolkit's thread pool limited to two as well. Each line a run prints comes out
// prefixed with the cores it ran on, so both sets of lines stand side by side.
// Processes the benchmark itself starts inherit the two cores.

#include <QByteArray>
#include <QThreadPool>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchcores {

constexpr const char* kVariable = "SCOPORA_BENCH_CORES";

// Limits the thread pool when this process is the run held to two cores.
inline void applyInRun()
{
    if (qgetenv(kVariable) == "2")
        QThreadPool::globalInstance()->setMaxThreadCount(2);
}

// The first two cores of the given set; false when there are fewer.
inline bool firstTwo(const cpu_set_t& all, cpu_set_t* two)
{
    CPU_ZERO(two);
    int found = 0;
    for (int c = 0; c < CPU_SETSIZE && found < 2; ++c) {
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, two);
            ++found;
        }
    }
    return found == 2;
}

// One run; its output goes through a pipe to be prefixed line by line.
inline int runChild(char** argv, const char* cores, const cpu_set_t* mask, const char* prefix)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 1;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[1]);
        if (mask && sched_setaffinity(0, sizeof *mask, mask) != 0)
            _exit(3);
        setenv(kVariable, cores, 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* in = fdopen(pipeEnds[0], "r");
    char line[4096];
    bool atStart = true;
    while (in && std::fgets(line, sizeof line, in)) {
        if (atStart)
            std::printf("%s", prefix);
        std::fputs(line, stdout);
        atStart = std::strchr(line, '\n') != nullptr;
        std::fflush(stdout);
    }
    if (in)
        std::fclose(in);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Call first in main: returns -1 in a run (go on and measure, after applyInRun), or the
// exit code once both runs are over.
inline int runOnAllAndTwoCores(char** argv)
{
    if (qEnvironmentVariableIsSet(kVariable)) {
        applyInRun();
        return -1;
    }
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return 1;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[%d cores] ", CPU_COUNT(&all));
    int failed = runChild(argv, "all", nullptr, prefix);
    cpu_set_t two;
    if (!firstTwo(all, &two)) {
        std::printf("[2 cores] fewer than two cores available\n");
        return failed;
    }
    const int twoFailed = runChild(argv, "2", &two, "[2 cores] ");
    return failed ? failed : twoFailed;
}

} // namespace benchcores

#endif
