// The generator and the grader on 8 x 8 boards: how long one unique level of each mode and grade
// takes to make (median and 99th percentile over seeds), how long grading a generated level
// takes, and the solver's slowest verdict on those levels.
//
//   bench_generate [seeds per mode and grade (10)] [levels to grade (1000)]
//   bench_generate --by-size [settings per size and grade (48)] [seconds allowed (60)] [threads (1)]
//
// --by-size: every board size and grade over modes 2, 5, 7 and 9, one to four lasers and each
// sector rule (setting k of a size and grade: mode k mod 4, lasers k / 4 mod 4 + 1, rule k / 16
// mod 3, seed k + 1): the median and worst time of the levels made, the settings refused (at once,
// or after every level they allow was tried) with their reason, and those not met within the time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator.h"
#include "solver.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings a mode cannot meet would otherwise dominate the run; their count is reported.
constexpr uint64_t kAttempts = 500;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// One configuration per mode that the generator can meet at every grade on 8 x 8: the modes
// without start objects need a sector rule to have unique levels at all.
rb::GeneratorSettings Settings(int mode, rb::Grade grade, uint64_t seed)
{
    rb::GeneratorSettings s;
    s.size = 4;
    s.mode = mode;
    s.lasers = 2;
    s.grade = grade;
    s.seed = seed;
    rb::TMapRecord probe;
    probe.Mode = mode;
    s.objects = probe.HasStartObjects() ? 6 : 0;
    s.sectors = probe.HasStartObjects() ? rb::SectorRule::None : rb::SectorRule::ExactlyOne;
    return s;
}

const char* RuleName(rb::SectorRule rule)
{
    switch (rule) {
    case rb::SectorRule::None: return "none";
    case rb::SectorRule::AtMostOne: return "at-most-one";
    case rb::SectorRule::ExactlyOne: return "exactly-one";
    }
    return "?";
}

int BySize(int settings, double seconds, int threads)
{
    const int modes[] = {2, 5, 7, 9};
    const rb::Grade grades[] = {rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Hard, rb::Grade::Expert};
    std::printf("one level per setting, %d settings per size and grade, %.0f s allowed, %d thread(s)\n", settings,
                seconds, threads);
    std::printf("%-5s %-7s %6s %10s %10s %8s %8s\n", "size", "grade", "made", "median ms", "worst ms", "refused",
                "not met");
    std::vector<std::string> notMet;
    for (const int size : {2, 3, 4})
        for (const rb::Grade grade : grades) {
            std::vector<double> times;
            int refused = 0, missed = 0;
            for (int k = 0; k < settings; ++k) {
                rb::GeneratorSettings s;
                s.size = size;
                s.mode = modes[k % 4];
                s.lasers = k / 4 % 4 + 1;
                s.sectors = static_cast<rb::SectorRule>(k / 16 % 3);
                s.grade = grade;
                s.objects = 4;
                s.seed = uint64_t(k + 1);
                rb::GenerateOptions options;
                options.seconds = seconds;
                options.threads = threads;
                const Clock::time_point t0 = Clock::now();
                const rb::GenerateResult r = rb::GenerateLevel(s, options);
                const double ms = Milliseconds(Clock::now() - t0);
                char name[128];
                std::snprintf(name, sizeof name, "%dx%d %s mode %d, %d laser(s), %s", 2 * size, 2 * size,
                              rb::GradeName(grade), s.mode, s.lasers, RuleName(s.sectors));
                if (r.status == rb::GenerateStatus::Made)
                    times.push_back(ms);
                else if (r.status == rb::GenerateStatus::Impossible)
                    ++refused;
                else {
                    ++missed;
                    notMet.push_back(std::string(name) + ": " + std::to_string(r.tooEasy) + " too easy, " +
                                     std::to_string(r.tooHard) + " too hard, " + std::to_string(r.attempts) +
                                     " attempts");
                }
            }
            std::printf("%dx%-3d %-7s %6zu %10.1f %10.1f %8d %8d\n", 2 * size, 2 * size, rb::GradeName(grade),
                        times.size(), Percentile(times, 50), Percentile(times, 100), refused, missed);
            std::fflush(stdout);
        }
    std::printf("not met within the time:\n");
    for (const std::string& line : notMet)
        std::printf("  %s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--by-size")
        return BySize(argc > 2 ? std::atoi(argv[2]) : 48, argc > 3 ? std::atof(argv[3]) : 60,
                      argc > 4 ? std::atoi(argv[4]) : 1);
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 10;
    const size_t toGrade = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;
    const int modes[] = {1, 2, 3, 5, 6, 7, 8, 9};
    const rb::Grade grades[] = {rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Hard, rb::Grade::Expert};

    std::vector<rb::Level> made;
    std::printf("generating one 8 x 8 level, %d seeds per mode and grade (one thread, at most %llu attempts;"
                " times of the levels made)\n", seeds, static_cast<unsigned long long>(kAttempts));
    std::printf("%-6s %-8s %10s %10s %8s\n", "mode", "grade", "median ms", "p99 ms", "not met");
    std::vector<double> byGrade[4];
    for (const int mode : modes)
        for (const rb::Grade grade : grades) {
            std::vector<double> times;
            int notMet = 0;
            for (int seed = 1; seed <= seeds; ++seed) {
                const rb::GeneratorSettings s = Settings(mode, grade, uint64_t(seed));
                const Clock::time_point t0 = Clock::now();
                rb::GenerateOptions options;
                options.maxAttempts = kAttempts;
                const rb::GenerateResult r = rb::GenerateLevel(s, options);
                const double ms = Milliseconds(Clock::now() - t0);
                if (r.status == rb::GenerateStatus::Made) {
                    times.push_back(ms);
                    byGrade[int(grade)].push_back(ms);
                    made.push_back(rb::MakePlayLevel(r.record, s.sectors));
                } else {
                    ++notMet;
                }
            }
            std::printf("%-6d %-8s %10.1f %10.1f %8d\n", mode, rb::GradeName(grade), Percentile(times, 50),
                        Percentile(times, 99), notMet);
            std::fflush(stdout);
        }
    for (const rb::Grade grade : grades)
        std::printf("all modes, %-7s median %.1f ms, p99 %.1f ms\n", rb::GradeName(grade),
                    Percentile(byGrade[int(grade)], 50), Percentile(byGrade[int(grade)], 99));

    // Top the set up to the number to grade with medium levels of every mode.
    for (uint64_t seed = 1000; made.size() < toGrade; ++seed) {
        const rb::GeneratorSettings s = Settings(modes[seed % 8], rb::Grade::Medium, seed);
        const rb::GenerateResult r = rb::GenerateLevel(s);
        if (r.status == rb::GenerateStatus::Made)
            made.push_back(rb::MakePlayLevel(r.record, s.sectors));
    }
    std::vector<double> grading, solving;
    for (const rb::Level& level : made) {
        Clock::time_point t0 = Clock::now();
        const rb::GradeResult g = rb::GradeLevel(level);
        grading.push_back(Milliseconds(Clock::now() - t0));
        (void)g;
        t0 = Clock::now();
        const rb::SolveResult s = rb::Solve(level);
        solving.push_back(Milliseconds(Clock::now() - t0));
        if (s.verdict != rb::Verdict::Unique)
            std::printf("a generated level is not unique: %s\n", rb::VerdictName(s.verdict));
    }
    std::printf("grading %zu generated 8 x 8 levels: median %.3f ms, worst %.3f ms\n", made.size(),
                Percentile(grading, 50), Percentile(grading, 100));
    std::printf("solving the same levels: median %.3f ms, p99 %.3f ms, worst %.3f ms\n", Percentile(solving, 50),
                Percentile(solving, 99), Percentile(solving, 100));
    return 0;
}
