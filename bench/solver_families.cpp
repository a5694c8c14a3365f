// The solver's hardest families: thousands of seeded levels per family, each solved once with the
// default limits, reporting the verdicts, the steps and times (median and worst), every level
// that answers unknown or takes longer than a second, and the slowest seeds of each family.
//
//   bench_solver_families [levels per family (1000)] [options]
//     --before      also solve every level as the earlier search did: the plain look-ahead for
//                   the whole budget (SolveLimits::plainSteps = maxSteps): its unknowns and
//                   times, and every level where the two answers differ
//     --sharp       also solve every level with the sharp look-ahead alone, for the whole budget
//                   (SolveLimits::plainSteps 0, no SAT back end): its unknowns and times, and
//                   every level where its verdict differs or a solution it gives does not solve it
//     --searches    also solve every level with the two searches alone, as before the SAT back
//                   end (SolveLimits::complete false, sharpSteps = maxSteps)
//     --sat         also solve every level with the SAT back end alone (SolveBySat)
//     --plain-sat   also solve every level with the plain search, then the SAT back end
//                   (SolveLimits::sharpSteps 0)
//     --z3 N        the N slowest levels of each family also through the Z3 model
//     --family NAME only the families whose name starts with NAME
//     --hard        only the fixed list of hardest seeds below (--z3 N then takes all of them)
//     --seed FAMILY SEED   one level: its verdict, steps and time, and the level's lines
//     --typed-counts [S]  instead of the families: one laser on an empty board, mode 2, its count
//                   typed from moderate up past the most a beam can turn there, each solved once
//                   (cancelled after S seconds, 30 by default): verdict, steps and time
//     --typed-exits [S]  one laser left of the top row on an empty board, mode 2, to every exit,
//                   counts from half the board's room to its end (6 x 6 each, 8 x 8 every fourth):
//                   the verdicts, the levels over a second and the worst
//     --one-laser-trial [S] [THREADS]  every level of one laser beside an empty board, up to the
//                   board's symmetries, with only its count (mode 2, 6 x 6 and 8 x 8) or only its
//                   mirror limits (mode 6, every size), solved and graded, each cancelled after S
//                   seconds (120 by default), on THREADS threads (every processor by default):
//                   what the generator's refusals Obstacle::OneCountNeverPins and
//                   Obstacle::OnlyLimitsNeverPin rest on
//     --exits-trial [LASERS] [THREADS]  every level of two to LASERS lasers (3 by default) beside
//                   an empty board with nothing but their exits (mode 1), on every board size (four
//                   lasers on 4 x 4 and 6 x 6 only: 42 minutes on 15 processors), up
//                   to the board's symmetries and the lasers' order, solved and graded on THREADS
//                   threads, and how many of those with one solution are worth playing as the
//                   generator counts it: what its refusal Obstacle::NothingPinsTheBeams rests on
//     --several-lasers SIDE LEVELS LOW HIGH SEED [S]  instead of the families: LEVELS levels of
//                   two to four lasers on an empty SIDE x SIDE board, drawn as --typed-counts
//                   draws its samples (mode 2, counts LOW to HIGH) from the seed SEED, each solved
//                   once and cancelled after S seconds (20 by default): the verdicts, the levels
//                   over half a second, how many over one, and the worst
//     --cpu         every time is the process's processor time instead of the wall clock's: what
//                   a run costs on a machine shared with other work
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generator.h"
#include "levelmaker.h"
#include "satsearch.h"
#include "solver.h"
#include "z3model.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class T>
T Percentile(std::vector<T> v, double p)
{
    if (v.empty())
        return T{};
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

constexpr int32_t kModes[] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr int32_t kCountModes[] = {2, 5, 7, 9};

// A family: a name and the level of its i-th seed. Seeds are the family's base plus i, so a level
// printed by its seed can be made again with --seed.
struct Family {
    const char* name;
    uint64_t base;
    std::function<rb::Level(uint64_t seed, uint64_t index)> make;
};

rb::Level Random(uint64_t seed, uint64_t index, int side, rb::SectorRule rule, rb::SectorPainting painting,
                 double painted, double density, int minLasers, int maxLasers, const int32_t* modes, size_t modeCount,
                 double onBoard = 0)
{
    rb::RandomLevelShape shape;
    shape.onBoard = onBoard;
    shape.side = side;
    shape.mode = modes[index % modeCount];
    shape.sectors = rule;
    shape.painting = painting;
    shape.painted = painted;
    shape.density = density;
    shape.minLasers = minLasers;
    shape.maxLasers = maxLasers;
    return rb::MakeRandomLevel(seed, shape).level;
}

// The sector rule of a random level: each in turn, changing with the mode cycle's round.
rb::SectorRule RuleOfIndex(uint64_t index)
{
    return rb::SectorRule((index / std::size(kModes)) % 3);
}

std::vector<Family> Families()
{
    using rb::SectorPainting;
    using rb::SectorRule;
    return {
        {"random-6x6", 6'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 6, RuleOfIndex(i), SectorPainting::Squares, 1.0, 0.15, 1, 4, kModes, 8);
         }},
        {"random-8x8", 8'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, RuleOfIndex(i), SectorPainting::Squares, 1.0, 0.15, 1, 4, kModes, 8);
         }},
        {"board-lasers-6x6", 7'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 6, RuleOfIndex(i), SectorPainting::Squares, 1.0, 0.2, 1, 4, kModes, 8, 0.5);
         }},
        {"board-lasers-8x8", 9'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, RuleOfIndex(i), SectorPainting::Squares, 1.0, 0.2, 1, 4, kModes, 8, 0.5);
         }},
        {"pairs-exactly-one-6x6", 16'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 6, SectorRule::ExactlyOne, SectorPainting::Pairs, 0.5, 0.1, 1, 4, kModes, 8);
         }},
        {"pairs-exactly-one-8x8", 18'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, SectorRule::ExactlyOne, SectorPainting::Pairs, 0.5, 0.1, 1, 4, kModes, 8);
         }},
        {"pairs-at-most-one-8x8", 28'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, SectorRule::AtMostOne, SectorPainting::Pairs, 0.8, 0.15, 1, 4, kModes, 8);
         }},
        {"grown-exactly-one-8x8", 38'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, SectorRule::ExactlyOne, SectorPainting::Grown, 1.0, 0.3, 2, 4, kModes, 8);
         }},
        {"grown-dense-exactly-one-8x8", 39'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, SectorRule::ExactlyOne, SectorPainting::Grown, 1.0, 0.45, 2, 4, kModes, 8);
         }},
        {"long-counts-8x8", 48'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, SectorRule::None, SectorPainting::None, 1.0, 0.35, 1, 2, kCountModes, 4);
         }},
        {"long-counts-squares-8x8", 58'000'000,
         [](uint64_t s, uint64_t i) {
             return Random(s, i, 8, RuleOfIndex(i * 2), SectorPainting::Squares, 1.0, 0.35, 1, 3, kCountModes, 4);
         }},
        {"generated-hard-8x8", 68'000'000,
         [](uint64_t s, uint64_t i) {
             // The generator's own levels, hard and expert, two to four lasers, every mode; a
             // setting it cannot meet gives the level of no laser, which the solver settles at once.
             rb::GeneratorSettings g;
             g.size = 4;
             g.mode = kModes[i % 8];
             g.lasers = 2 + int((i / 8) % 3);
             g.grade = (i / 24) % 2 == 0 ? rb::Grade::Hard : rb::Grade::Expert;
             rb::TMapRecord probe;
             probe.Mode = g.mode;
             g.objects = probe.HasStartObjects() ? 6 : 0;
             g.sectors = probe.HasStartObjects() ? SectorRule::None : SectorRule::ExactlyOne;
             g.seed = s;
             rb::GenerateOptions o;
             o.maxAttempts = 200;
             const rb::GenerateResult r = rb::GenerateLevel(g, o);
             return rb::MakePlayLevel(r.record, g.sectors);
         }},
    };
}

struct Outcome {
    rb::SolveResult result;
    double ms = 0;
};

// Set by --cpu: the times are the processor time of the whole process (every thread of it).
bool gCpuTime = false;

double NowMilliseconds()
{
    if (gCpuTime)
        return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
    return Milliseconds(Clock::now().time_since_epoch());
}

template <class SolveFunction>
Outcome Timed(SolveFunction solve, const rb::Level& level)
{
    const double start = NowMilliseconds();
    Outcome o{solve(level, rb::SolveLimits{}), 0};
    o.ms = NowMilliseconds() - start;
    return o;
}

bool SameAnswer(const rb::SolveResult& a, const rb::SolveResult& b)
{
    return a.verdict == b.verdict && a.solutions == b.solutions && a.differing == b.differing;
}

struct Row {
    uint64_t seed;
    rb::Level level;
    Outcome now;
};

struct Options {
    int levels = 1000;
    bool before = false;
    bool sharp = false;
    bool searches = false;
    bool sat = false;
    bool plainSat = false;
    int z3 = 0;
    std::string family;
    bool hard = false;
};

// The slowest levels of a full run (3,000 levels a family, 300 of generated-hard-8x8;
// bench/README.md), kept to time again after changes and to compare with Z3.
struct HardLevel {
    const char* family;
    uint64_t seed;
};
constexpr HardLevel kHardest[] = {
    {"random-6x6", 6000928},
    {"random-6x6", 6001433},
    {"random-8x8", 8000356},
    {"random-8x8", 8002532},
    {"board-lasers-6x6", 7002516},
    {"board-lasers-8x8", 9001064},
    {"board-lasers-8x8", 9002302},
    {"pairs-exactly-one-6x6", 16001648},
    {"pairs-exactly-one-6x6", 16000869},
    {"pairs-exactly-one-6x6", 16002948},
    {"pairs-exactly-one-8x8", 18001676},
    {"pairs-exactly-one-8x8", 18001986},
    {"pairs-exactly-one-8x8", 18001136},
    {"pairs-exactly-one-8x8", 18002048},
    {"pairs-exactly-one-8x8", 18001170},
    {"pairs-at-most-one-8x8", 28002874},  // 4.7 s before the SAT back end was told of the exit
    {"pairs-at-most-one-8x8", 28002954},
    {"pairs-at-most-one-8x8", 28002756},
    {"grown-exactly-one-8x8", 38002457},
    {"grown-exactly-one-8x8", 38000801},
    {"grown-exactly-one-8x8", 38002021},
    {"grown-dense-exactly-one-8x8", 39001109},
    {"grown-dense-exactly-one-8x8", 39000853},
    {"grown-dense-exactly-one-8x8", 39000477},
    {"grown-dense-exactly-one-8x8", 39000157},
    {"long-counts-8x8", 48002507},
    {"long-counts-8x8", 48002618},
    {"long-counts-8x8", 48001290},
    {"long-counts-squares-8x8", 58001514},
    {"long-counts-squares-8x8", 58000925},
    {"long-counts-squares-8x8", 58002954},
    {"generated-hard-8x8", 68000092},
    {"generated-hard-8x8", 68000044},
    {"generated-hard-8x8", 68000040},
};

// Whether every solution given solves the level under Play (idle mirrors included).
bool SolutionsHold(const rb::Level& level, const rb::SolveResult& result)
{
    for (const rb::Solution& solution : result.solutions) {
        std::vector<rb::PlacedMirror> placed;
        for (const rb::SolutionMirror& m : solution)
            placed.push_back(m.mirror);
        if (!rb::Play(level, placed).solved)
            return false;
    }
    return true;
}

// Another way of solving the same levels: its times, its unknowns, and every level where its
// verdict differs from the default's or a solution it gives does not solve the level.
void ReportVariant(const std::string& label, const std::vector<Row>& rows, const std::vector<Outcome>& outcomes)
{
    int wrong = 0, unknown = 0, slow = 0;
    std::vector<double> times;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Outcome& o = outcomes[i];
        times.push_back(o.ms);
        unknown += o.result.verdict == rb::Verdict::Unknown;
        slow += o.ms > 1000;
        const rb::Verdict now = rows[i].now.result.verdict;
        if ((now != rb::Verdict::Unknown && o.result.verdict != rb::Verdict::Unknown && o.result.verdict != now) ||
            !SolutionsHold(rows[i].level, o.result)) {
            ++wrong;
            std::printf("%-26s   %s DIFFERS: seed %llu: %s, default %s\n", "", label.c_str(),
                        static_cast<unsigned long long>(rows[i].seed), rb::VerdictName(o.result.verdict),
                        rb::VerdictName(now));
        }
    }
    std::printf("%-26s %s: unknown %d, over 1 s %d, time median %.3f ms p99 %.2f ms worst %.2f ms; wrong %d\n", "",
                label.c_str(), unknown, slow, Percentile(times, 50), Percentile(times, 99), Percentile(times, 100),
                wrong);
}

void Report(const char* name, const std::vector<Row>& rows, const std::vector<Outcome>& before,
            const std::vector<std::pair<std::string, std::vector<Outcome>>>& variants, const Options& options)
{
    std::map<rb::Verdict, int> mix;
    std::vector<uint64_t> steps;
    std::vector<double> times;
    for (const Row& r : rows) {
        ++mix[r.now.result.verdict];
        steps.push_back(r.now.result.steps);
        times.push_back(r.now.ms);
    }
    std::printf("%-26s %5zu levels  steps median %9llu worst %10llu  time median %8.3f ms p99 %8.2f ms worst %8.2f ms\n",
                name, rows.size(), static_cast<unsigned long long>(Percentile(steps, 50)),
                static_cast<unsigned long long>(Percentile(steps, 100)), Percentile(times, 50), Percentile(times, 99),
                Percentile(times, 100));
    std::printf("%-26s verdicts:", "");
    for (const auto& [v, n] : mix)
        std::printf(" %s %d", rb::VerdictName(v), n);
    std::printf("\n");
    for (const Row& r : rows)
        if (r.now.result.verdict == rb::Verdict::Unknown || r.now.ms > 1000)
            std::printf("%-26s   SLOW OR UNKNOWN: seed %llu: %s, %llu steps, %.0f ms\n", "",
                        static_cast<unsigned long long>(r.seed), rb::VerdictName(r.now.result.verdict),
                        static_cast<unsigned long long>(r.now.result.steps), r.now.ms);
    if (!before.empty()) {
        int unknown = 0, differ = 0, slow = 0;
        std::vector<double> beforeTimes;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Outcome& b = before[i];
            beforeTimes.push_back(b.ms);
            unknown += b.result.verdict == rb::Verdict::Unknown;
            slow += b.ms > 1000;
            if (b.result.verdict != rb::Verdict::Unknown && !SameAnswer(b.result, rows[i].now.result)) {
                ++differ;
                std::printf("%-26s   DIFFERENT ANSWER: seed %llu: before %s, now %s\n", "",
                            static_cast<unsigned long long>(rows[i].seed), rb::VerdictName(b.result.verdict),
                            rb::VerdictName(rows[i].now.result.verdict));
            }
        }
        std::printf("%-26s before: unknown %d, over 1 s %d, time median %.3f ms worst %.2f ms; answers differ on %d\n", "",
                    unknown, slow, Percentile(beforeTimes, 50), Percentile(beforeTimes, 100), differ);
    }
    for (const auto& [label, outcomes] : variants)
        ReportVariant(label, rows, outcomes);
    std::vector<const Row*> slowest;
    for (const Row& r : rows)
        slowest.push_back(&r);
    std::sort(slowest.begin(), slowest.end(), [](const Row* a, const Row* b) { return a->now.ms > b->now.ms; });
    slowest.resize(std::min<size_t>(slowest.size(), options.hard ? slowest.size() : size_t(std::max(5, options.z3))));
    std::printf("%-26s slowest seeds:", "");
    for (const Row* r : slowest)
        std::printf(" %llu (%.1f ms)", static_cast<unsigned long long>(r->seed), r->now.ms);
    std::printf("\n");
    if (options.z3 <= 0)
        return;
    std::vector<double> ours, theirs;
    for (size_t i = 0; i < slowest.size() && int(i) < options.z3; ++i) {
        const Row& r = *slowest[i];
        const double start = NowMilliseconds();
        const rb::Verdict z3 = rb::Z3Verdict(r.level);
        const double ms = NowMilliseconds() - start;
        ours.push_back(r.now.ms);
        theirs.push_back(ms);
        std::printf("%-26s   Z3 seed %llu: %s in %.1f ms (Solve %s in %.2f ms, ratio %.1f)%s\n", "",
                    static_cast<unsigned long long>(r.seed), rb::VerdictName(z3), ms,
                    rb::VerdictName(r.now.result.verdict), r.now.ms, ms / std::max(r.now.ms, 1e-3),
                    z3 != rb::Verdict::Unknown && r.now.result.verdict != rb::Verdict::Unknown && z3 != r.now.result.verdict
                        ? "  DISAGREE"
                        : "");
    }
}

// Runs `run` with a cancel flag that is set after `seconds`; its time in milliseconds.
double RunWithin(double seconds, const std::function<void(const std::atomic<bool>*)>& run)
{
    std::atomic<bool> cancel = false;
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread watch([&] {
        std::unique_lock lock(m);
        if (!done.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished; }))
            cancel = true;
    });
    const double start = NowMilliseconds();
    run(&cancel);
    const double ms = NowMilliseconds() - start;
    {
        std::lock_guard lock(m);
        finished = true;
    }
    done.notify_one();
    watch.join();
    return ms;
}

// Solve, cancelled after `seconds`.
Outcome SolveWithin(const rb::Level& level, double seconds)
{
    Outcome o;
    o.ms = RunWithin(seconds, [&](const std::atomic<bool>* cancel) {
        rb::SolveLimits limits;
        limits.cancel = cancel;
        o.result = rb::Solve(level, limits);
    });
    return o;
}

// `levels` levels of two to four lasers on distinct ring fields of an empty board, mode 2, each
// with an exit on the ring and a count from `low` to `high`, drawn from `random`, each solved once
// (cancelled after `seconds`): the verdicts, the worst time, and every level over `listFrom` ms.
void SeveralLasers(int side, int levels, int low, int high, std::mt19937& random, double seconds, double listFrom)
{
    std::vector<std::pair<int, int>> ports;  // a ring field and the direction into the board
    std::vector<int> into;
    for (int i = 0; i < side; ++i) {
        ports.push_back({-1, i}), into.push_back(1);
        ports.push_back({side, i}), into.push_back(3);
        ports.push_back({i, -1}), into.push_back(2);
        ports.push_back({i, side}), into.push_back(4);
    }
    std::map<std::string, int> verdicts;
    int listed = 0, overASecond = 0;
    double worst = 0;
    std::printf("%dx%d, %d levels of 2 to 4 lasers, counts %d to %d:\n", side, side, levels, low, high);
    for (int n = 0; n < levels; ++n) {
        rb::Level level;
        level.record.Size = side / 2;
        level.record.Mode = 2;
        std::vector<int> order(ports.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), random);
        const int lasers = 2 + int(random() % 3);
        std::string counts;
        for (int l = 0; l < lasers; ++l) {
            const auto& [at, d] = std::pair{ports[order[2 * l]], into[order[2 * l]]};
            const auto& exit = ports[order[2 * l + 1]];
            level.record.Lasers[l] = {true, at.first, at.second, exit.first, exit.second, d};
            level.record.Bounces[l] = low + int(random() % (high - low + 1));
            counts += (l ? ", " : "") + std::to_string(level.record.Bounces[l]);
        }
        const Outcome o = SolveWithin(level, seconds);
        ++verdicts[rb::VerdictName(o.result.verdict)];
        worst = std::max(worst, o.ms);
        overASecond += o.ms > 1000;
        if (o.ms > listFrom) {
            ++listed;
            std::printf("  level %3d: counts %-14s %-10s %9.1f ms\n", n, counts.c_str(),
                        rb::VerdictName(o.result.verdict), o.ms);
        }
    }
    std::printf("  verdicts:");
    for (const auto& [name, count] : verdicts)
        std::printf(" %s %d", name.c_str(), count);
    std::printf("; over %.1f s: %d; over 1 s: %d; worst %.1f ms\n", listFrom / 1000, listed, overASecond, worst);
}

// Counts a designer might type on an empty board, mode 2: one laser left of the top row firing
// right, its exit above the first column, from moderate counts up past the most a beam can turn
// there; then two to four lasers on distinct ring fields with random exits and counts (a fixed
// seed), of which those over 0.3 s are listed.
void TypedCounts(double seconds)
{
    struct Typed {
        int side;
        std::vector<int> counts;
    };
    const Typed boards[] = {
        {6, {21, 31, 35, 41, 45, 47, 49, 51, 53, 55, 73}},
        {8, {41, 51, 61, 71, 81, 85, 91, 95, 101, 103, 129}},
    };
    std::printf("A count typed on an empty board (mode 2, one laser; cancelled after %.0f s)\n", seconds);
    for (const Typed& t : boards)
        for (const int count : t.counts) {
            rb::Level level;
            level.record.Size = t.side / 2;
            level.record.Mode = 2;
            level.record.Lasers[0] = {true, -1, 0, 0, -1, 1};
            level.record.Bounces[0] = count;
            const Outcome o = SolveWithin(level, seconds);
            std::printf("%dx%d count %3d  %-10s steps %9llu  %9.1f ms\n", t.side, t.side, count,
                        rb::VerdictName(o.result.verdict), static_cast<unsigned long long>(o.result.steps), o.ms);
        }

    std::mt19937 random(2026);
    SeveralLasers(6, 150, 8, 30, random, seconds, 300);
    SeveralLasers(8, 100, 10, 40, random, seconds, 300);
}

// Long counts to every exit: the room is tightest at its end, where a level has few solutions
// or none, and which exit decides how the beam must wind.
void TypedExits(double seconds)
{
    struct Sweep {
        int side, low, high, step;
    };
    for (const Sweep& sweep : {Sweep{6, 27, 54, 1}, Sweep{8, 52, 100, 4}}) {
        std::map<std::string, int> verdicts;
        std::vector<double> times;
        std::printf("%dx%d, one laser from (-1, 0) to every exit, counts %d to %d by %d (cancelled after %.0f s):\n",
                    sweep.side, sweep.side, sweep.low, sweep.high, sweep.step, seconds);
        for (int count = sweep.low; count <= sweep.high; count += sweep.step)
            for (int i = 0; i < sweep.side; ++i)
                for (const auto& [x, y] : {std::pair{i, -1}, {i, sweep.side}, {-1, i}, {sweep.side, i}}) {
                    if (x == -1 && y == 0)
                        continue;
                    rb::Level level;
                    level.record.Size = sweep.side / 2;
                    level.record.Mode = 2;
                    level.record.Lasers[0] = {true, -1, 0, x, y, 1};
                    level.record.Bounces[0] = count;
                    const Outcome o = SolveWithin(level, seconds);
                    ++verdicts[rb::VerdictName(o.result.verdict)];
                    times.push_back(o.ms);
                    if (o.ms > 1000)
                        std::printf("  count %3d exit (%d, %d): %-10s %9.1f ms\n", count, x, y,
                                    rb::VerdictName(o.result.verdict), o.ms);
                }
        std::sort(times.begin(), times.end());
        std::printf("  verdicts:");
        for (const auto& [name, n] : verdicts)
            std::printf(" %s %d", name.c_str(), n);
        std::printf("; median %.1f ms, 90th %.1f ms, worst %.1f ms; over 0.3 s: %d, over 1 s: %d\n",
                    times[times.size() / 2], times[times.size() * 9 / 10], times.back(),
                    int(std::count_if(times.begin(), times.end(), [](double t) { return t > 300; })),
                    int(std::count_if(times.begin(), times.end(), [](double t) { return t > 1000; })));
    }
}

// Every level of one laser beside an empty board with nothing but its count (mode 2), or with
// nothing but its mirror limits (mode 6), solved and graded. A rotation or a reflection of the
// board takes a level and its solutions to another level and its solutions ('/' and '\' swap
// under a reflection, and so do the two limits), so the laser's place on any side is one on the
// left side, and the reflection top to bottom takes row r there to row side - 1 - r: the rows of
// the upper half of the left side stand for every place. Counts above twice the fields are
// refused by the rules' bound (a beam turns on each mirror at most twice), and a limit above the
// fields is as good as one of the fields, so both are left out.
void OneLaserTrial(double seconds, int threads)
{
    struct Trial {
        int mode, side;
    };
    for (const Trial trial : {Trial{2, 6}, Trial{2, 8}, Trial{6, 4}, Trial{6, 6}, Trial{6, 8}}) {
        const int side = trial.side, fields = side * side;
        const bool counts = trial.mode == 2;
        std::vector<rb::Level> levels;
        for (int row = 0; row < side / 2; ++row)
            for (const rb::RingPort& exit : rb::RingPorts(side)) {
                if (exit.at == rb::Field{-1, row})
                    continue;
                rb::Level level;
                level.record.Size = side / 2;
                level.record.Mode = trial.mode;
                level.record.Lasers[0] = {true, -1, row, exit.at.x, exit.at.y, 1};
                for (int a = 0; a <= (counts ? 2 * fields : fields); ++a)
                    for (int b = 0; b <= (counts ? 0 : fields); ++b) {
                        level.record.Bounces[0] = counts ? a : 0;
                        level.record.MirrorsSlash = counts ? 0 : a;
                        level.record.MirrorsBackslash = b;
                        levels.push_back(level);
                    }
            }
        struct Assessed {
            rb::Assessment assessment;
            double ms = 0;
        };
        std::vector<Assessed> outcomes(levels.size());
        std::atomic<size_t> next = 0;
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next.fetch_add(1)) < levels.size();)
                    outcomes[i].ms = RunWithin(seconds, [&](const std::atomic<bool>* cancel) {
                        rb::SolveLimits limits;
                        limits.cancel = cancel;
                        outcomes[i].assessment = rb::Assess(levels[i], limits);
                    });
            });
        for (std::thread& t : pool)
            t.join();
        std::map<std::string, int> verdicts, grades;
        int flagged = 0;
        double worst = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const rb::Assessment& a = outcomes[i].assessment;
            const rb::TMapRecord& r = levels[i].record;
            ++verdicts[rb::VerdictName(a.solve.verdict)];
            if (a.graded)
                ++grades[rb::GradeName(a.grade.grade)];
            worst = std::max(worst, outcomes[i].ms);
            // What the generator's refusals rest on: a lone count pins no beam from 2 up (on the
            // boards wider than 4), a beam under limits alone takes its simplest way.
            const bool against =
                a.graded && (counts ? r.Bounces[0] >= 2 || a.solve.solutions.front().size() > 1
                                    : a.grade.grade != rb::Grade::Easy);
            flagged += against;
            if (against || a.solve.verdict == rb::Verdict::Unknown || outcomes[i].ms > 1000)
                std::printf("  row %d to (%d, %d), %s %d / %d: %-10s %s %9.1f ms\n", r.Lasers[0].Y, r.Lasers[0].ExitX,
                            r.Lasers[0].ExitY, counts ? "count" : "limits", counts ? r.Bounces[0] : r.MirrorsSlash,
                            r.MirrorsBackslash, rb::VerdictName(a.solve.verdict),
                            a.graded ? rb::GradeName(a.grade.grade) : "", outcomes[i].ms);
        }
        std::printf("%dx%d, mode %d, one laser left of rows 0 to %d, every exit, %s (%zu levels, cancelled after %.0f "
                    "s):", side, side, trial.mode, side / 2 - 1,
                    counts ? ("counts 0 to " + std::to_string(2 * fields)).c_str()
                           : ("each limit 0 to " + std::to_string(fields)).c_str(),
                    levels.size(), seconds);
        for (const auto& [name, n] : verdicts)
            std::printf(" %s %d", name.c_str(), n);
        std::printf("; one solution:");
        for (const auto& [name, n] : grades)
            std::printf(" %s %d", name.c_str(), n);
        std::printf("; worst %.1f ms\n  %s: %d\n", worst,
                    counts ? "one solution with a count of 2 or more, or more than one mirror"
                           : "one solution graded above easy",
                    flagged);
    }
}

// Every level of several lasers beside an empty board with only their exits (mode 1). The lasers
// stand on distinct ring fields and each may leave at any ring field. A rotation or reflection of
// the board takes a level and its solutions to another's, and so does swapping two lasers' colours
// (a beam's colour plays no part in mode 1), so only one level of each class is solved: the one
// whose sorted (laser place, exit) pairs are least among its eight images.
void ExitsTrial(int maxLasers, int threads)
{
    for (int side : {4, 6, 8})
        for (int k = 2; k <= maxLasers && (k < 4 || side < 8); ++k) {
            const std::vector<rb::RingPort> ports = rb::RingPorts(side);
            const int count = int(ports.size());
            auto indexOf = [&](rb::Field f) {
                return int(std::find_if(ports.begin(), ports.end(), [&](const rb::RingPort& p) { return p.at == f; }) -
                           ports.begin());
            };
            // image[s][p]: the ring field p goes to under symmetry s (bit 0 mirrors x, 1 mirrors y,
            // 2 swaps the axes).
            std::vector<std::vector<int>> image(8, std::vector<int>(count));
            for (int sym = 0; sym < 8; ++sym)
                for (int p = 0; p < count; ++p) {
                    int x = ports[p].at.x, y = ports[p].at.y;
                    if (sym & 1)
                        x = side - 1 - x;
                    if (sym & 2)
                        y = side - 1 - y;
                    if (sym & 4)
                        std::swap(x, y);
                    image[sym][p] = indexOf({x, y});
                }
            // The lasers' places, ascending, then each laser's exit: level i of `total`.
            std::vector<std::vector<int>> places;
            std::vector<int> place(k);
            std::function<void(int, int)> choose = [&](int j, int from) {
                if (j == k) {
                    places.push_back(place);
                    return;
                }
                for (int p = from; p < count; ++p) {
                    place[j] = p;
                    choose(j + 1, p + 1);
                }
            };
            choose(0, 0);
            uint64_t exitsEach = 1;
            for (int j = 0; j < k; ++j)
                exitsEach *= uint64_t(count);
            const uint64_t total = places.size() * exitsEach;
            std::atomic<uint64_t> next = 0, solved = 0;
            std::mutex m;
            std::map<std::string, uint64_t> verdicts, grades, worth;
            std::vector<std::string> shown;
            std::vector<std::thread> pool;
            const double start = NowMilliseconds();
            for (int t = 0; t < threads; ++t)
                pool.emplace_back([&] {
                    std::map<std::string, uint64_t> myVerdicts, myGrades, myWorth;
                    for (uint64_t i; (i = next.fetch_add(1)) < total;) {
                        const std::vector<int>& at = places[i / exitsEach];
                        std::vector<std::pair<int, int>> level(k), other(k);
                        for (uint64_t j = 0, e = i % exitsEach; j < uint64_t(k); ++j, e /= uint64_t(count))
                            level[j] = {at[j], int(e % uint64_t(count))};
                        bool least = true;
                        for (int sym = 1; sym < 8 && least; ++sym) {
                            for (int j = 0; j < k; ++j)
                                other[j] = {image[sym][level[j].first], image[sym][level[j].second]};
                            std::sort(other.begin(), other.end());
                            least = !(other < level);
                        }
                        if (!least)
                            continue;
                        rb::Level play;
                        play.record.Size = side / 2;
                        play.record.Mode = 1;
                        for (int j = 0; j < k; ++j) {
                            const rb::RingPort& from = ports[level[j].first];
                            const rb::Field exit = ports[level[j].second].at;
                            play.record.Lasers[j] = {true, from.at.x, from.at.y, exit.x, exit.y, int(from.direction)};
                        }
                        const rb::Assessment a = rb::Assess(play);
                        ++solved;
                        ++myVerdicts[rb::VerdictName(a.solve.verdict)];
                        if (a.graded) {
                            // Worth playing, as the generator asks from "medium" up: more mirrors
                            // than lasers, and no beam on its one simplest path.
                            bool worth = a.solve.solutions.front().size() > size_t(k);
                            std::vector<rb::PlacedMirror> placed;
                            for (const rb::SolutionMirror& m : a.solve.solutions.front())
                                placed.push_back(m.mirror);
                            for (const rb::Beam& beam : rb::TraceBeams(play, placed))
                                worth = worth && !rb::TakesTheSimplestPath(play, int(beam.laser), beam);
                            ++myGrades[rb::GradeName(a.grade.grade)];
                            myWorth[rb::GradeName(a.grade.grade)] += worth;
                            std::string text;
                            for (int j = 0; j < k; ++j)
                                text += "(" + std::to_string(play.record.Lasers[j].X) + ", " +
                                        std::to_string(play.record.Lasers[j].Y) + ") to (" +
                                        std::to_string(play.record.Lasers[j].ExitX) + ", " +
                                        std::to_string(play.record.Lasers[j].ExitY) + ")  ";
                            std::lock_guard lock(m);
                            if (shown.size() < 5)
                                shown.push_back(text + rb::GradeName(a.grade.grade));
                        }
                    }
                    std::lock_guard lock(m);
                    for (const auto& [name, n] : myVerdicts)
                        verdicts[name] += n;
                    for (const auto& [name, n] : myGrades)
                        grades[name] += n;
                    for (const auto& [name, n] : myWorth)
                        worth[name] += n;
                });
            for (std::thread& t : pool)
                t.join();
            std::printf("%dx%d, mode 1, %d lasers beside the board, every place and exit (%llu levels, %llu up to "
                        "symmetry, %.1f s):",
                        side, side, k, static_cast<unsigned long long>(total),
                        static_cast<unsigned long long>(solved.load()), (NowMilliseconds() - start) / 1000);
            for (const auto& [name, n] : verdicts)
                std::printf(" %s %llu", name.c_str(), static_cast<unsigned long long>(n));
            std::printf("; one solution:");
            for (const auto& [name, n] : grades)
                std::printf(" %s %llu (%llu worth playing)", name.c_str(), static_cast<unsigned long long>(n),
                            static_cast<unsigned long long>(worth[name]));
            std::printf("\n");
            for (const std::string& text : shown)
                std::printf("  %s\n", text.c_str());
        }
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    std::string onlyFamily;
    uint64_t onlySeed = 0;
    bool one = false;
    int i = 1;
    // An option's optional number: taken, and passed over, when the next argument is a positive
    // one, else `fallback`.
    const auto seconds = [&](double fallback) {
        return i + 1 < argc && std::atof(argv[i + 1]) > 0 ? std::atof(argv[++i]) : fallback;
    };
    const auto count = [&](int fallback) {
        return i + 1 < argc && std::atoi(argv[i + 1]) > 0 ? std::atoi(argv[++i]) : fallback;
    };
    const int processors = std::max(1, int(std::thread::hardware_concurrency()));
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--before")
            options.before = true;
        else if (a == "--sharp")
            options.sharp = true;
        else if (a == "--searches")
            options.searches = true;
        else if (a == "--sat")
            options.sat = true;
        else if (a == "--plain-sat")
            options.plainSat = true;
        else if (a == "--z3" && i + 1 < argc)
            options.z3 = std::atoi(argv[++i]);
        else if (a == "--family" && i + 1 < argc)
            options.family = argv[++i];
        else if (a == "--hard")
            options.hard = true;
        else if (a == "--cpu")
            gCpuTime = true;
        else if (a == "--typed-counts" || a == "--typed-exits") {
            (a == "--typed-counts" ? TypedCounts : TypedExits)(seconds(30));
            return 0;
        }
        else if (a == "--one-laser-trial") {
            const double limit = seconds(120);
            OneLaserTrial(limit, count(processors));
            return 0;
        }
        else if (a == "--exits-trial") {
            const int lasers = std::min(4, count(3));
            ExitsTrial(lasers, count(processors));
            return 0;
        }
        else if (a == "--several-lasers") {
            // Every number must be one: a value left out would otherwise shift the others.
            const auto number = [&](int at, long low, long high, long& into) {
                if (at >= argc)
                    return false;
                char* end = nullptr;
                into = std::strtol(argv[at], &end, 10);
                return end != argv[at] && *end == '\0' && into >= low && into <= high;
            };
            long side = 0, levels = 0, low = 0, high = 0, seed = 0;
            if (!number(i + 1, 4, 8, side) || side % 2 != 0 || !number(i + 2, 1, 1'000'000, levels) ||
                !number(i + 3, 0, 1000, low) || !number(i + 4, low, 1000, high) ||
                !number(i + 5, 0, 4'294'967'295L, seed)) {
                std::fprintf(stderr, "--several-lasers SIDE (4, 6 or 8) LEVELS LOW HIGH (counts, 0 to 1000) SEED [S]\n");
                return 2;
            }
            i += 5;
            const double limit = seconds(20);
            std::mt19937 random(static_cast<uint32_t>(seed));
            std::printf("seed %ld, each level cancelled after %.0f s\n", seed, limit);
            SeveralLasers(int(side), int(levels), int(low), int(high), random, limit, 500);
            return 0;
        }
        else if (a == "--seed" && i + 2 < argc) {
            onlyFamily = argv[++i];
            onlySeed = std::strtoull(argv[++i], nullptr, 10);
            one = true;
        } else
            options.levels = std::atoi(argv[i]);
    }
    std::printf("Solve on seeded level families (default limits: %llu steps)\n",
                static_cast<unsigned long long>(rb::SolveLimits{}.maxSteps));
    for (const Family& f : Families()) {
        if (one && onlyFamily != f.name)
            continue;
        if (!options.family.empty() && std::strncmp(f.name, options.family.c_str(), options.family.size()) != 0)
            continue;
        std::vector<uint64_t> indices;
        if (one) {
            indices.push_back(onlySeed - f.base);
        } else if (options.hard) {
            for (const HardLevel& h : kHardest)
                if (std::strcmp(h.family, f.name) == 0)
                    indices.push_back(h.seed - f.base);
        } else {
            for (int i = 0; i < options.levels; ++i)
                indices.push_back(uint64_t(i));
        }
        if (indices.empty())
            continue;
        std::vector<Row> rows;
        std::vector<Outcome> before;
        std::vector<std::pair<std::string, std::vector<Outcome>>> variants;
        rb::SolveLimits sharpOnly;
        sharpOnly.plainSteps = 0;
        sharpOnly.complete = false;
        sharpOnly.sharpSteps = sharpOnly.maxSteps;
        rb::SolveLimits plainOnly;
        plainOnly.plainSteps = plainOnly.maxSteps;
        rb::SolveLimits searchesOnly;
        searchesOnly.complete = false;
        searchesOnly.sharpSteps = searchesOnly.maxSteps;
        const auto with = [](const rb::SolveLimits& limits) {
            return [limits](const rb::Level& l, const rb::SolveLimits&) { return rb::Solve(l, limits); };
        };
        if (options.sharp)
            variants.push_back({"sharp only", {}});
        if (options.searches)
            variants.push_back({"searches only", {}});
        if (options.sat)
            variants.push_back({"SAT only", {}});
        rb::SolveLimits plainThenSat;
        plainThenSat.sharpSteps = 0;
        if (options.plainSat)
            variants.push_back({"plain, then SAT", {}});
        for (const uint64_t i : indices) {
            const rb::Level level = f.make(f.base + i, i);
            rows.push_back({f.base + i, level, Timed(rb::Solve, level)});
            if (options.before)
                before.push_back(Timed(with(plainOnly), level));
            size_t v = 0;
            if (options.sharp)
                variants[v++].second.push_back(Timed(with(sharpOnly), level));
            if (options.searches)
                variants[v++].second.push_back(Timed(with(searchesOnly), level));
            if (options.sat)
                variants[v++].second.push_back(
                    Timed([](const rb::Level& l, const rb::SolveLimits&) { return rb::SolveBySat(l, nullptr); }, level));
            if (options.plainSat)
                variants[v++].second.push_back(Timed(with(plainThenSat), level));
            if (one)
                std::printf("%s\n", rb::DescribeLevel(level).c_str());
        }
        Report(f.name, rows, before, variants, options);
    }
    return 0;
}
