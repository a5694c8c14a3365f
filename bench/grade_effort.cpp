// Grade against effort: for seeded random levels with exactly one solution, per board size, the
// grader's grade and score beside the conflicts the Z3 model meets, and the rank correlation
// (Spearman) of the score with those conflicts: finding a first solution, as a player does, and
// deciding the verdict. Also the grades' mix and the grader's time.
//
// Two samples: seeded random levels (tests/support/levelmaker.h) that happen to have one solution, and
// the generator's levels, asked for each grade in turn (a setting it cannot meet in 200 attempts
// is skipped).
//
//   bench_grade_effort [levels per board size and sample (60)]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "generator.h"
#include "grader.h"
#include "levelmaker.h"
#include "z3model.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ranks 1..n, ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values)
{
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        for (size_t k = i; k <= j; ++k)
            ranks[order[k]] = (double(i) + double(j)) / 2 + 1;
        i = j + 1;
    }
    return ranks;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::vector<double> ra = Ranks(a), rb = Ranks(b);
    const double n = double(a.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += ra[i] / n;
        mb += rb[i] / n;
    }
    double cov = 0, va = 0, vb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        cov += (ra[i] - ma) * (rb[i] - mb);
        va += (ra[i] - ma) * (ra[i] - ma);
        vb += (rb[i] - mb) * (rb[i] - mb);
    }
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 60;
    constexpr int32_t kModes[] = {2, 3, 5, 6, 7, 8, 9};
    std::printf("Grade against effort (levels with one solution, seeded random levels)\n");
    for (const bool generated : {false, true})
        for (const int side : {4, 6, 8}) {
            std::vector<double> scores, find, decide;
            std::map<rb::Grade, int> mix;
            int contradictions = 0;
            std::vector<double> times;
            for (uint64_t i = 0; int(scores.size()) < wanted && i < uint64_t(wanted) * (generated ? 4 : 200); ++i) {
                rb::Level level;
                if (generated) {
                    rb::GeneratorSettings g;
                    g.size = side / 2;
                    g.mode = kModes[i % std::size(kModes)];
                    g.lasers = 1 + int((i / 7) % 3);
                    g.grade = rb::Grade(i % 4);
                    rb::TMapRecord probe;
                    probe.Mode = g.mode;
                    g.objects = probe.HasStartObjects() ? 4 : 0;
                    g.sectors = probe.HasStartObjects() ? rb::SectorRule::None : rb::SectorRule::ExactlyOne;
                    g.seed = 7000 + i;
                    rb::GenerateOptions o;
                    o.maxAttempts = 200;
                    const rb::GenerateResult r = rb::GenerateLevel(g, o);
                    if (r.status != rb::GenerateStatus::Made)
                        continue;
                    level = rb::MakePlayLevel(r.record, g.sectors);
                } else {
                    rb::RandomLevelShape shape;
                    shape.side = side;
                    shape.mode = kModes[i % std::size(kModes)];
                    shape.sectors = rb::SectorRule((i / std::size(kModes)) % 3);
                    shape.painting = rb::SectorPainting::Squares;
                    shape.density = 0.15;
                    shape.minLasers = 1;
                    shape.maxLasers = side == 4 ? 2 : 4;
                    level = rb::MakeRandomLevel(100'000 * uint64_t(side) + i, shape).level;
                    if (rb::Solve(level).verdict != rb::Verdict::Unique)
                        continue;
                }
                const Clock::time_point start = Clock::now();
                const rb::GradeResult g = rb::GradeLevel(level);
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                contradictions += g.contradiction;
                ++mix[g.grade];
                const rb::Z3Effort effort = rb::Z3Conflicts(level);
                scores.push_back(double(g.score));
                find.push_back(double(effort.find));
                decide.push_back(double(effort.decide));
            }
            std::sort(times.begin(), times.end());
            std::printf("%s %dx%d: %zu levels; grades", generated ? "generated" : "random   ", side, side, scores.size());
            for (const rb::Grade grade : {rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Hard, rb::Grade::Expert})
                std::printf(" %s %d", rb::GradeName(grade), mix[grade]);
            std::printf("; contradictions %d; grading median %.2f ms worst %.1f ms\n", contradictions,
                        times.empty() ? 0.0 : times[times.size() / 2], times.empty() ? 0.0 : times.back());
            std::printf("      rank correlation of the score with Z3's conflicts: finding a solution %.2f, deciding %.2f\n",
                        Spearman(scores, find), Spearman(scores, decide));
        }
    return 0;
}
