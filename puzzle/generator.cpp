#include "generator.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "beamgeometry.h"
#include "checks.h"
#include "solver.h"

namespace rb {

namespace {

constexpr int kPlantings = 24;             // sets of mirrors tried on one layout of lasers and objects
constexpr int kMendings = 12;              // changes tried on a candidate with several solutions
constexpr uint64_t kSolveSteps = 3'000'000; // a candidate the solver cannot settle within this is dropped

using namespace numbered;


// A candidate on its way: the record, the mirrors meant as its solution, the fields their beams
// visit, and the blocks kept back to mend it with.
struct Candidate {
    Level level;
    std::vector<PlacedMirror> planted;
    bool visited[kMaxBoardSide][kMaxBoardSide] = {};
    int blocksLeft = 0;
};

class Maker {
public:
    Maker(const GeneratorSettings& settings, uint64_t seed) : s_(settings) { rng_.state = seed; }
    std::optional<std::pair<TMapRecord, GradeResult>> Make();

private:
    bool Lay(Candidate& c);
    bool Plant(Candidate& c);
    void PaintSectors(Candidate& c);
    bool Mend(Candidate& c, const Solution& other);
    bool AddBlock(Candidate& c, const std::vector<Field>& choices);
    Field RandomField(int side) { return {int(rng_.Below(side)), int(rng_.Below(side))}; }

    const GeneratorSettings& s_;
    SplitMix64 rng_;
};

// Lasers on distinct ring fields, each pointing into the board, and the start objects laid now.
bool Maker::Lay(Candidate& c)
{
    TMapRecord& r = c.level.record;
    const int side = 2 * s_.size;
    struct Port {
        Field at;
        int direction;
    };
    std::vector<Port> ring;
    for (int i = 0; i < side; ++i) {
        ring.push_back({{-1, i}, kRight});
        ring.push_back({{side, i}, kLeft});
        ring.push_back({{i, -1}, kDown});
        ring.push_back({{i, side}, kUp});
    }
    for (int l = 0; l < s_.lasers; ++l) {
        const size_t pick = l + rng_.Below(ring.size() - l);
        std::swap(ring[l], ring[pick]);
        r.Lasers[l] = {true, ring[l].at.x, ring[l].at.y, 0, 0, ring[l].direction};
    }
    if (!r.HasStartObjects())
        return true;
    // Up to half of the objects are blocks kept back to mend a candidate with several solutions.
    c.blocksLeft = s_.objects / 2 == 0 ? 0 : int(rng_.Below(s_.objects / 2 + 1));
    const int now = s_.objects - c.blocksLeft;
    for (int i = 0; i < now; ++i) {
        Field f;
        int tries = 0;
        do {
            f = RandomField(side);
        } while (++tries < 100 && std::any_of(r.Objects, r.Objects + r.ObjectCount, [&](const TStartObject& o) {
                     return o.X == f.x && o.Y == f.y;
                 }));
        if (tries >= 100)
            return false;
        r.Objects[r.ObjectCount++] = {f.x, f.y, int32_t(1 + rng_.Below(3))};
    }
    return true;
}

// A random set of mirrors whose beams all leave the board: their exits, counts and the mirrors
// they touch become the level's, and the touched mirrors its intended solution.
bool Maker::Plant(Candidate& c)
{
    TMapRecord& r = c.level.record;
    const StartBoard start = MakeStartBoard(r);
    const int side = start.side;
    for (int attempt = 0; attempt < kPlantings; ++attempt) {
        // Denser boards for harder grades: more mirrors, more to work out.
        const uint64_t percent = 12 + rng_.Below(18) + 8 * uint64_t(s_.grade);
        std::vector<PlacedMirror> mirrors;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                if (start.Free({x, y}) && rng_.Below(100) < percent)
                    mirrors.push_back({{x, y}, rng_.Below(2) == 0 ? Piece::Slash : Piece::Backslash});
        const std::vector<Beam> beams = TraceBeams(c.level, mirrors);
        if (!std::all_of(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }))
            continue;
        bool visited[kMaxBoardSide][kMaxBoardSide] = {};
        for (const Beam& b : beams)
            for (const BeamStep& step : b.path)
                if (start.OnBoard(step.field))
                    visited[step.field.x][step.field.y] = true;
        std::vector<PlacedMirror> touched;
        for (const PlacedMirror& m : mirrors)
            if (visited[m.field.x][m.field.y])
                touched.push_back(m);
        if (touched.empty())
            continue;
        for (size_t i = 0; i < beams.size(); ++i) {
            TLaserRecord& l = r.Lasers[i];
            l.ExitX = beams[i].at.x;
            l.ExitY = beams[i].at.y;
            if (r.HasBounces())
                r.Bounces[i] = beams[i].reflections;
        }
        if (r.HasMirrorLimits()) {
            r.MirrorsSlash = int32_t(std::count_if(touched.begin(), touched.end(), [](auto& m) { return m.kind == Piece::Slash; }));
            r.MirrorsBackslash = int32_t(touched.size()) - r.MirrorsSlash;
        }
        c.planted = std::move(touched);
        std::copy(&visited[0][0], &visited[0][0] + kMaxBoardSide * kMaxBoardSide, &c.visited[0][0]);
        return true;
    }
    return false;
}

// Sectors grown at random from one field each: every mirror of the intended solution and every
// start mirror (so each sector holds exactly one), and under "at most one" a few empty ones.
void Maker::PaintSectors(Candidate& c)
{
    TMapRecord& r = c.level.record;
    const int side = 2 * s_.size;
    std::vector<Field> seeds;
    for (const PlacedMirror& m : c.planted)
        seeds.push_back(m.field);
    const StartBoard start = MakeStartBoard(r);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            if (IsMirror(start.pieces[x][y]))
                seeds.push_back({x, y});
    if (c.level.sectors == SectorRule::AtMostOne) {
        const int extra = int(rng_.Below(3));
        for (int i = 0; i < extra; ++i) {
            const Field f = RandomField(side);
            if (std::find(seeds.begin(), seeds.end(), f) == seeds.end())
                seeds.push_back(f);
        }
    }
    for (size_t i = 0; i < seeds.size(); ++i)
        r.Sectors[seeds[i].x][seeds[i].y] = int32_t(i + 1);
    struct Grow {
        Field from, to;
    };
    for (;;) {
        std::vector<Grow> grows;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                if (r.Sectors[x][y] == 0)
                    continue;
                for (int d = kRight; d <= kUp; ++d) {
                    const Field n{x + StepX(d), y + StepY(d)};
                    if (n.x >= 0 && n.y >= 0 && n.x < side && n.y < side && r.Sectors[n.x][n.y] == 0)
                        grows.push_back({{x, y}, n});
                }
            }
        if (grows.empty())
            break;
        const Grow g = grows[rng_.Below(grows.size())];
        r.Sectors[g.to.x][g.to.y] = r.Sectors[g.from.x][g.from.y];
    }
}

bool Maker::AddBlock(Candidate& c, const std::vector<Field>& choices)
{
    if (c.blocksLeft == 0 || choices.empty())
        return false;
    const Field f = choices[rng_.Below(choices.size())];
    TMapRecord& r = c.level.record;
    r.Objects[r.ObjectCount++] = {f.x, f.y, 3};
    --c.blocksLeft;
    return true;
}

// One change that keeps the intended solution and rules out `other`: a block where `other` puts a
// mirror and no intended beam passes, or such a field moved into a sector where `other` has
// another mirror.
bool Maker::Mend(Candidate& c, const Solution& other)
{
    TMapRecord& r = c.level.record;
    const StartBoard start = MakeStartBoard(r);
    const int side = start.side;
    std::vector<Field> blockable;
    struct Repaint {
        Field field;
        int32_t sector;
    };
    std::vector<Repaint> repaints;
    for (const SolutionMirror& m : other) {
        const Field f = m.mirror.field;
        const bool intended = std::any_of(c.planted.begin(), c.planted.end(),
                                          [&](const PlacedMirror& p) { return p.field == f; });
        if (intended)
            continue;
        if (!c.visited[f.x][f.y] && start.Free(f))
            blockable.push_back(f);
        if (c.level.sectors == SectorRule::None)
            continue;
        for (int d = kRight; d <= kUp; ++d) {
            const Field n{f.x + StepX(d), f.y + StepY(d)};
            if (n.x < 0 || n.y < 0 || n.x >= side || n.y >= side || r.Sectors[n.x][n.y] == r.Sectors[f.x][f.y])
                continue;
            const int32_t target = r.Sectors[n.x][n.y];
            const bool clash = std::any_of(other.begin(), other.end(), [&](const SolutionMirror& o) {
                return o.mirror.field != f && r.Sectors[o.mirror.field.x][o.mirror.field.y] == target;
            });
            if (clash)
                repaints.push_back({f, target});
        }
    }
    const bool preferBlock = !blockable.empty() && c.blocksLeft > 0 && (repaints.empty() || rng_.Below(2) == 0);
    if (preferBlock)
        return AddBlock(c, blockable);
    if (repaints.empty())
        return false;
    const Repaint p = repaints[rng_.Below(repaints.size())];
    const int32_t before = r.Sectors[p.field.x][p.field.y];
    r.Sectors[p.field.x][p.field.y] = p.sector;
    // The intended solution must still keep the sector rule (an "exactly one" sector that loses
    // its only free field cannot take a mirror any more).
    bool stillHolds = Play(c.level, c.planted).solved;
    if (stillHolds && c.level.sectors == SectorRule::ExactlyOne) {
        const std::vector<Check> checks = CheckLevel(c.level);
        stillHolds = std::none_of(checks.begin(), checks.end(),
                                  [](const Check& k) { return k.code == CheckCode::SectorWithoutFreeField; });
    }
    if (!stillHolds)
        r.Sectors[p.field.x][p.field.y] = before;
    return stillHolds;
}

std::optional<std::pair<TMapRecord, GradeResult>> Maker::Make()
{
    Candidate c;
    c.level.sectors = s_.sectors;
    TMapRecord& r = c.level.record;
    r.Size = s_.size;
    r.Mode = s_.mode;
    if (!Lay(c) || !Plant(c))
        return std::nullopt;
    if (s_.sectors != SectorRule::None)
        PaintSectors(c);
    SolveLimits limits;
    limits.maxSteps = kSolveSteps;
    // The plain search alone, as when the generator was made: a seed keeps giving the level it
    // gave, since the sharp search may name another pair of solutions and so mend differently.
    limits.plainSteps = kSolveSteps;
    SolveResult solved = Solve(c.level, limits);
    for (int i = 0; i < kMendings && solved.verdict == Verdict::Several; ++i) {
        // Of the two solutions found, the one that is not the intended one.
        Solution mine;
        for (const PlacedMirror& m : c.planted)
            mine.push_back({m, false});
        std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a.mirror.field < b.mirror.field; });
        const Solution& other = solved.solutions[0] == mine ? solved.solutions[1] : solved.solutions[0];
        if (!Mend(c, other))
            return std::nullopt;
        solved = Solve(c.level, limits);
    }
    if (solved.verdict != Verdict::Unique)
        return std::nullopt;
    // The blocks still kept back go where no intended beam passes: a block only ever rules
    // solutions out, so the level stays unique, but it may become easier.
    if (c.blocksLeft > 0) {
        const StartBoard start = MakeStartBoard(r);
        std::vector<Field> quiet;
        for (int x = 0; x < start.side; ++x)
            for (int y = 0; y < start.side; ++y)
                if (start.Free({x, y}) && !c.visited[x][y])
                    quiet.push_back({x, y});
        while (c.blocksLeft > 0 && !quiet.empty()) {
            const size_t i = rng_.Below(quiet.size());
            r.Objects[r.ObjectCount++] = {quiet[i].x, quiet[i].y, 3};
            quiet.erase(quiet.begin() + i);
            --c.blocksLeft;
        }
        if (c.blocksLeft > 0)
            return std::nullopt;
    }
    const GradeResult grade = GradeLevel(c.level);
    if (grade.grade != s_.grade)
        return std::nullopt;
    if (!CheckLevel(c.level).empty())
        return std::nullopt;  // never hand out a level that draws a warning
    return std::make_pair(r, grade);
}

// splitmix64's finaliser, to spread a seed and an index over all 64 bits.
uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t SplitMix64::Next()
{
    state += 0x9e3779b97f4a7c15ull;
    return Mix(state);
}

uint64_t SplitMix64::Below(uint64_t n)
{
    return Next() % n;
}

uint64_t SeriesSeed(uint64_t seed, uint64_t n)
{
    return n == 0 ? seed : Mix(seed + 0x9e3779b97f4a7c15ull * n) ^ 0x5eed5eed5eed5eedull;
}

Level MakePlayLevel(const TMapRecord& record, SectorRule sectors)
{
    Level level;
    level.record = record;
    level.sectors = sectors;
    return level;
}

SettingsProblem CheckSettings(const GeneratorSettings& s)
{
    if (s.size < 2 || s.size > 4)
        return SettingsProblem::BoardSize;
    if (!IsPlayableMode(s.mode))
        return SettingsProblem::Mode;
    if (s.lasers < 1 || s.lasers > kLaserCount)
        return SettingsProblem::Lasers;
    if (s.objects < 0 || s.objects > kMaxStartObjects)
        return SettingsProblem::Objects;
    return SettingsProblem::None;
}

GenerateResult GenerateLevel(const GeneratorSettings& settings, const GenerateOptions& options)
{
    GenerateResult result;
    result.problem = CheckSettings(settings);
    if (result.problem != SettingsProblem::None) {
        result.status = GenerateStatus::BadSettings;
        return result;
    }
    GeneratorSettings s = settings;
    TMapRecord probe;
    probe.Mode = s.mode;
    if (!probe.HasStartObjects())
        s.objects = 0;

    // Attempt j is a pure function of (settings, seed, j); the level is the one of the lowest j
    // that succeeds, whichever thread gets there first.
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> best{UINT64_MAX};
    std::atomic<uint64_t> made{0};
    std::mutex lock;
    std::optional<std::pair<TMapRecord, GradeResult>> found;
    const auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    const auto work = [&] {
        for (;;) {
            const uint64_t j = next.fetch_add(1);
            if (j >= options.maxAttempts || j > best.load() || cancelled())
                return;
            std::optional<std::pair<TMapRecord, GradeResult>> level = Maker(s, Mix(s.seed ^ Mix(j + 1))).Make();
            const uint64_t done = made.fetch_add(1) + 1;
            if (options.progress)
                options.progress(done);
            if (!level)
                continue;
            const std::lock_guard<std::mutex> guard(lock);
            if (j < best.load()) {
                best = j;
                found = std::move(level);
            }
        }
    };
    const int threads = std::clamp(options.threads, 1, 64);
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (std::thread& t : pool)
            t.join();
    }
    if (cancelled()) {
        result.status = GenerateStatus::Cancelled;
        return result;
    }
    if (!found) {
        result.status = GenerateStatus::NotMet;
        result.attempts = options.maxAttempts;
        return result;
    }
    result.status = GenerateStatus::Made;
    result.record = found->first;
    result.grade = found->second;
    result.attempts = best.load() + 1;
    return result;
}

}  // namespace rb
