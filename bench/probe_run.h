// Running a probe program as its own process, for the benchmarks that time a whole start-up.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

struct ProbeRun {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs program (with at most one argument) in folder and measures its wall time and peak
// resident memory; a program that cannot be started or fails ends the benchmark.
inline ProbeRun Spawn(const std::string& program, const std::filesystem::path& folder, const char* argument = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::current_path(previous);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        std::exit(2);
    }
    return {seconds, usage.ru_maxrss / 1024.0};
}
