#include "generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <numeric>
#include <queue>
#include <tuple>
#include <optional>
#include <thread>
#include <vector>

#include "beamgeometry.h"
#include "beamsearch.h"
#include "checks.h"
#include "solver.h"

namespace rb {

namespace {

constexpr int kPlantings = 24;             // sets of mirrors tried on one layout of lasers and objects
constexpr int kMendings = 12;              // changes tried on a candidate with several solutions
constexpr int kSteerings = 24;             // changes tried on a unique candidate of another grade
constexpr int kNearSteerings = 300;        // the same, once it is within half a grade
constexpr int kWalks = 8;                  // walks tried for one beam of a grown solution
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

// What one attempt came to: a level, or how close it came.
struct Attempt {
    std::optional<std::pair<TMapRecord, GradeResult>> level;
    bool tooEasy = false;
    bool tooHard = false;
    bool plain = false;  // too easy only because a player finds its solution at once
    bool unsettled = false;  // the solver could not decide the candidate
};

class Maker {
public:
    Maker(const GeneratorSettings& settings, uint64_t seed, const std::atomic<bool>* cancel)
        : s_(settings), cancel_(cancel)
    {
        rng_.state = seed;
    }
    Attempt Make();

private:
    bool Lay(Candidate& c);
    bool Plant(Candidate& c);
    bool Grow(Candidate& c);
    bool Adopt(Candidate& c, const std::vector<PlacedMirror>& mirrors);
    bool Reroute(Candidate& c, Field f);
    bool RerouteWhereTheyDiffer(Candidate& c, std::vector<Field> differing);
    GradeResult Ranked(const Candidate& c, GradeResult grade) const;
    int Distance(const Candidate& c, const GradeResult& grade) const;
    bool Steer(Candidate& c, GradeResult& grade);
    bool Nudge(Candidate& c);
    bool StillSolvedByPlan(Candidate& c);
    void PaintSectors(Candidate& c);
    bool Mend(Candidate& c, const Solution& other, bool moveBlocks);
    SolveResult MendToUnique(Candidate& c, SolveResult solved, bool moveBlocks);
    bool AddBlock(Candidate& c, const std::vector<Field>& choices);
    Field RandomField(int side) { return {int(rng_.Below(side)), int(rng_.Below(side))}; }

    const GeneratorSettings& s_;
    const std::atomic<bool>* cancel_;
    SplitMix64 rng_;
};

// Worth playing (asked of "medium" and up): the solution needs more mirrors than there are beams,
// and no beam is solved by the first path a player tries.
bool WorthPlaying(const Level& level, const std::vector<PlacedMirror>& planted)
{
    const std::vector<Beam> beams = TraceBeams(level, planted);
    if (planted.size() <= beams.size())
        return false;
    for (size_t i = 0; i < beams.size(); ++i)
        if (TakesTheSimplestPath(level, int(beams[i].laser), beams[i]))
            return false;
    return true;
}

// The grade a graded candidate counts as: from "medium" up, one not worth playing is easy.
Grade RankedGrade(const GeneratorSettings& s, const Level& level, const std::vector<PlacedMirror>& planted,
                  Grade graded)
{
    const bool plain = s.grade != Grade::Easy && graded != Grade::Easy && !WorthPlaying(level, planted);
    return plain ? Grade::Easy : graded;
}

// Which way a candidate missed the grade asked for.
void MarkMiss(Attempt& attempt, Grade asked, Grade graded, Grade ranked)
{
    attempt.tooEasy = ranked < asked;
    attempt.tooHard = ranked > asked;
    attempt.plain = attempt.tooEasy && graded >= asked;
}

// A level of the grade asked for, handed out unless it draws a warning.
void HandOut(Attempt& attempt, const Level& level, const GradeResult& grade)
{
    if (CheckLevel(level).empty())
        attempt.level = std::make_pair(level.record, grade);
}

// Lasers on distinct ring fields, each pointing into the board, and the start objects laid now.
bool Maker::Lay(Candidate& c)
{
    TMapRecord& r = c.level.record;
    const int side = 2 * s_.size;
    std::vector<LaserColour> colours;
    for (int l = 0; l < s_.lasers; ++l)
        colours.push_back(LaserColour(l));
    PlaceRingLasers(r, side, colours, rng_);
    if (!r.HasStartObjects())
        return true;
    // Up to half of the objects are blocks kept back to mend a candidate with several solutions.
    c.blocksLeft = s_.objects / 2 == 0 ? 0 : int(rng_.Below(s_.objects / 2 + 1));
    return PlaceStartObjects(r, side, s_.objects - c.blocksLeft, rng_);
}

// Makes `mirrors` the candidate's intended solution: their beams must all leave the board; the
// exits, counts and limits are read from them, and the mirrors they touch are kept.
bool Maker::Adopt(Candidate& c, const std::vector<PlacedMirror>& mirrors)
{
    TMapRecord& r = c.level.record;
    const StartBoard start = MakeStartBoard(r);
    const std::vector<Beam> beams = TraceBeams(c.level, mirrors);
    if (!std::all_of(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }))
        return false;
    bool visited[kMaxBoardSide][kMaxBoardSide] = {};
    for (const Beam& b : beams)
        for (const BeamStep& step : b.path)
            if (start.OnBoard(step.field))
                visited[step.field.x][step.field.y] = true;
    std::vector<PlacedMirror> touched = TouchedMirrors(mirrors, beams);
    if (touched.empty())
        return false;
    ReadTargetsFromBeams(r, beams, touched);
    c.planted = std::move(touched);
    std::copy(&visited[0][0], &visited[0][0] + kMaxBoardSide * kMaxBoardSide, &c.visited[0][0]);
    return true;
}

// A random set of mirrors whose beams all leave the board becomes the intended solution.
bool Maker::Plant(Candidate& c)
{
    const StartBoard start = MakeStartBoard(c.level.record);
    const int side = start.side;
    for (int attempt = 0; attempt < kPlantings; ++attempt) {
        // Denser boards for harder grades: more mirrors, more to work out.
        const uint64_t percent = 12 + rng_.Below(18) + 8 * uint64_t(s_.grade);
        std::vector<PlacedMirror> mirrors;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                if (start.Free({x, y}) && rng_.Below(100) < percent)
                    mirrors.push_back({{x, y}, rng_.Below(2) == 0 ? Piece::Slash : Piece::Backslash});
        if (Adopt(c, mirrors))
            return true;
    }
    return false;
}

// The intended solution grown beam by beam: each beam walks from its laser, and on every free
// field no beam has crossed yet a mirror stands with some chance, so a beam makes many reflections
// and later beams run through the ways of earlier ones. A walk that meets a block or loops is
// dropped; of a few walks the one with the most reflections is kept. Without a sector rule, what
// makes a level hard is mostly such a beam: a player cannot weigh all the ways of a long count
// at once, while the mirrors scattered by Plant give short beams.
bool Maker::Grow(Candidate& c)
{
    const TMapRecord& r = c.level.record;
    const StartBoard start = MakeStartBoard(r);
    const int side = start.side;
    using Board = std::array<std::array<Piece, kMaxBoardSide>, kMaxBoardSide>;
    Board settled;  // free fields a beam has crossed: what stands there; Block where none has
    for (auto& column : settled)
        column.fill(Piece::Block);
    for (const TLaserRecord& laser : r.Lasers) {
        if (!laser.Present)
            continue;
        const std::optional<Field> first = FirstField({laser.X, laser.Y}, Direction(laser.Direction), side);
        if (!first)
            return false;
        std::optional<Board> best;
        int bestTurns = -1;
        for (int walk = 0; walk < kWalks; ++walk) {
            Board trial = settled;
            const uint64_t percent = 25 + rng_.Below(40);
            Arrivals arrivals;
            Field f = *first;
            Direction d = Direction(laser.Direction);
            int turns = 0;
            bool leaves = true;
            while (OnBoard(f, side)) {
                if (!arrivals.Note(f, d)) {
                    leaves = false;  // it loops
                    break;
                }
                Piece& here = trial[f.x][f.y];
                if (start.Free(f) && here == Piece::Block)
                    here = rng_.Below(100) >= percent ? Piece::Empty
                                                     : rng_.Below(2) == 0 ? Piece::Slash : Piece::Backslash;
                const FieldAction act = ActOn(start.Free(f) ? here : start.pieces[f.x][f.y], d);
                if (act.stopped) {
                    leaves = false;
                    break;
                }
                turns += act.reflected;
                d = act.leaving;
                f = Next(f, d);
            }
            if (leaves && turns > bestTurns) {
                bestTurns = turns;
                best = trial;
            }
        }
        if (!best)
            return false;
        settled = *best;
    }
    std::vector<PlacedMirror> mirrors;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            if (start.Free({x, y}) && IsMirror(settled[x][y]))
                mirrors.push_back({{x, y}, settled[x][y]});
    return Adopt(c, mirrors);
}

// The intended solution changed on one field its beams visit (a mirror put there, turned or
// taken away): the beams take other ways, so the exits, counts and limits tell another story.
// Kept only when the beams still leave and the sector rule still holds.
bool Maker::Reroute(Candidate& c, Field f)
{
    const StartBoard start = MakeStartBoard(c.level.record);
    if (!start.Free(f))
        return false;
    std::vector<PlacedMirror> mirrors = c.planted;
    const auto at = std::find_if(mirrors.begin(), mirrors.end(), [&](const PlacedMirror& m) { return m.field == f; });
    if (at == mirrors.end())
        mirrors.push_back({f, rng_.Below(2) == 0 ? Piece::Slash : Piece::Backslash});
    else if (rng_.Below(2) == 0)
        at->kind = at->kind == Piece::Slash ? Piece::Backslash : Piece::Slash;
    else
        mirrors.erase(at);
    const Candidate before = c;
    if (Adopt(c, mirrors) && (c.level.sectors == SectorRule::None || StillSolvedByPlan(c)))
        return true;
    c = before;
    return false;
}

// One of the fields where two solutions differ that the intended beams visit, rerouted.
bool Maker::RerouteWhereTheyDiffer(Candidate& c, std::vector<Field> differing)
{
    std::erase_if(differing, [&](const Field& f) { return !c.visited[f.x][f.y]; });
    while (!differing.empty()) {
        const size_t i = rng_.Below(differing.size());
        if (Reroute(c, differing[i]))
            return true;
        differing.erase(differing.begin() + long(i));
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
    GrowSectors(r, side, seeds, rng_);
}

// The start blocks: no intended beam ever reaches one (a beam that meets a block does not leave),
// so each can move to any other field no intended beam passes and the intended solution holds.
std::vector<int> Blocks(const TMapRecord& r)
{
    std::vector<int> blocks;
    if (r.HasStartObjects())
        for (int i = 0; i < r.ObjectCount; ++i)
            if (r.Objects[i].Type == 3)
                blocks.push_back(i);
    return blocks;
}

// A block on one of `choices`: one kept back, or, when none is left, one already on the board
// moved there (it may let back a solution it ruled out; the solver, asked again, says so).
bool Maker::AddBlock(Candidate& c, const std::vector<Field>& choices)
{
    TMapRecord& r = c.level.record;
    if (choices.empty())
        return false;
    const Field f = choices[rng_.Below(choices.size())];
    if (c.blocksLeft > 0) {
        r.Objects[r.ObjectCount++] = {f.x, f.y, 3};
        --c.blocksLeft;
        return true;
    }
    const std::vector<int> blocks = Blocks(r);
    if (blocks.empty())
        return false;
    TStartObject& moved = r.Objects[blocks[rng_.Below(blocks.size())]];
    moved.X = f.x;
    moved.Y = f.y;
    return true;
}

// One change that keeps the intended solution and rules out `other`: a block where `other` puts a
// mirror and no intended beam passes, or such a field moved into a sector where `other` has
// another mirror.
bool Maker::Mend(Candidate& c, const Solution& other, bool moveBlocks)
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
    const bool anyBlock = c.blocksLeft > 0 || (moveBlocks && !Blocks(r).empty());
    const bool preferBlock = !blockable.empty() && anyBlock && (repaints.empty() || rng_.Below(2) == 0);
    if (preferBlock)
        return AddBlock(c, blockable);
    if (repaints.empty())
        return false;
    const Repaint p = repaints[rng_.Below(repaints.size())];
    const int32_t before = r.Sectors[p.field.x][p.field.y];
    r.Sectors[p.field.x][p.field.y] = p.sector;
    // The intended solution must still keep the sector rule (an "exactly one" sector that loses
    // its only free field cannot take a mirror any more).
    const bool stillHolds = StillSolvedByPlan(c);
    if (!stillHolds)
        r.Sectors[p.field.x][p.field.y] = before;
    return stillHolds;
}

// The intended solution still solves the level and, under "exactly one", every sector can
// still take its mirror.
bool Maker::StillSolvedByPlan(Candidate& c)
{
    if (!Play(c.level, c.planted).solved)
        return false;
    if (c.level.sectors != SectorRule::ExactlyOne)
        return true;
    const std::vector<Check> checks = CheckLevel(c.level);
    return std::none_of(checks.begin(), checks.end(),
                        [](const Check& k) { return k.code == CheckCode::SectorWithoutFreeField; });
}

// One random change of the information a level gives that keeps its intended solution: a start
// block moved to another field no beam passes, a mirror limit raised or lowered by one (never
// below what the solution uses), a field at a sector border given to the sector beside it, or the
// intended solution changed on one field of its beams (and so its exits and counts).
bool Maker::Nudge(Candidate& c)
{
    TMapRecord& r = c.level.record;
    const int side = 2 * s_.size;
    const std::vector<int> blocks = Blocks(r);
    enum Kind { MoveBlock, Limit, Border, Path };
    std::vector<Kind> kinds{Path};
    if (!blocks.empty())
        kinds.push_back(MoveBlock);
    if (r.HasMirrorLimits())
        kinds.push_back(Limit);
    if (c.level.sectors != SectorRule::None)
        kinds.push_back(Border);
    switch (kinds[rng_.Below(kinds.size())]) {
    case Path: {
        // Where a beam takes the one simplest path, that beam's way is the one to change.
        const std::vector<Beam> beams = TraceBeams(c.level, c.planted);
        std::vector<Field> onPath;
        for (size_t i = 0; i < beams.size() && onPath.empty(); ++i)
            if (s_.grade != Grade::Easy && TakesTheSimplestPath(c.level, int(beams[i].laser), beams[i]))
                for (const BeamStep& step : beams[i].path)
                    if (OnBoard(step.field, side))
                        onPath.push_back(step.field);
        if (onPath.empty())
            for (int x = 0; x < side; ++x)
                for (int y = 0; y < side; ++y)
                    if (c.visited[x][y])
                        onPath.push_back({x, y});
        return !onPath.empty() && Reroute(c, onPath[rng_.Below(onPath.size())]);
    }
    case MoveBlock: {
        const StartBoard start = MakeStartBoard(r);
        std::vector<Field> quiet;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                if (start.Free({x, y}) && !c.visited[x][y])
                    quiet.push_back({x, y});
        if (quiet.empty())
            return false;
        TStartObject& block = r.Objects[blocks[rng_.Below(blocks.size())]];
        const Field to = quiet[rng_.Below(quiet.size())];
        block.X = to.x;
        block.Y = to.y;
        return true;
    }
    case Limit: {
        const int32_t slashes = int32_t(std::count_if(c.planted.begin(), c.planted.end(),
                                                      [](const PlacedMirror& m) { return m.kind == Piece::Slash; }));
        const bool slash = rng_.Below(2) == 0;
        int32_t& limit = slash ? r.MirrorsSlash : r.MirrorsBackslash;
        const int32_t used = slash ? slashes : int32_t(c.planted.size()) - slashes;
        if (limit > used && rng_.Below(2) == 0)
            --limit;
        else if (limit < used + 4)
            ++limit;
        else
            return false;
        return true;
    }
    case Border: {
        const Field f{int(rng_.Below(side)), int(rng_.Below(side))};
        const int d = int(kRight + rng_.Below(4));
        const Field n{f.x + StepX(d), f.y + StepY(d)};
        if (n.x < 0 || n.y < 0 || n.x >= side || n.y >= side || r.Sectors[n.x][n.y] == r.Sectors[f.x][f.y])
            return false;
        r.Sectors[f.x][f.y] = r.Sectors[n.x][n.y];
        if (!StillSolvedByPlan(c))
            return false;
        return true;
    }
    }
    return false;
}

// The grade as steering sees it: from "medium" up a level not worth playing counts as easy with
// no score, since a player solves it at once whatever proving it costs.
GradeResult Maker::Ranked(const Candidate& c, GradeResult grade) const
{
    if (RankedGrade(s_, c.level, c.planted, grade.grade) != grade.grade)
        return {Grade::Easy, 0};
    return grade;
}

// How far a graded candidate is from the grade asked for, in half grades: a level not worth
// playing (from "medium" up) sits half a grade beyond its own grade, since what makes a beam take
// a way of its own is yet to be found; an easy one is only its grades away.
int Maker::Distance(const Candidate& c, const GradeResult& grade) const
{
    const int own = 2 * std::abs(int(grade.grade) - int(s_.grade));
    if (s_.grade == Grade::Easy || grade.grade == Grade::Easy)
        return own;
    return own + (WorthPlaying(c.level, c.planted) ? 0 : 1);
}

// Works a unique candidate towards the grade asked for: a change is kept when the level stays
// unique and comes closer (then, as close, its score moves the right way). A candidate already
// within half a grade gets many more changes: such candidates are rare, and near one of the
// grade asked for.
bool Maker::Steer(Candidate& c, GradeResult& grade)
{
    SolveLimits limits;
    limits.maxSteps = kSolveSteps;
    limits.cancel = cancel_;
    int distance = Distance(c, grade);
    for (int i = 0; i < (distance <= 1 ? kNearSteerings : kSteerings) && distance > 0; ++i) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed))
            return false;
        const Candidate before = c;
        if (!Nudge(c)) {
            c = before;
            continue;
        }
        // A change towards a harder level mostly lets other solutions in; they are mended as a
        // new candidate's are, so that the level keeps what made it harder.
        SolveResult solved = Solve(c.level, limits);
        // Only where a block or a sector border can do it: rerouting alone seldom ends unique and
        // costs many solver runs.
        const bool mendable = c.level.sectors != SectorRule::None || !Blocks(c.level.record).empty();
        if (solved.verdict == Verdict::Several && grade.grade <= s_.grade && mendable)
            solved = MendToUnique(c, std::move(solved), true);
        if (solved.verdict != Verdict::Unique) {
            c = before;
            continue;
        }
        const GradeResult now = GradeLevel(c.level, limits);
        const int distanceNow = Distance(c, now);
        // At the grade asked for but not worth playing, any score will do.
        const bool scoreTowards = grade.grade == s_.grade ||
                                  (grade.grade < s_.grade ? now.score >= grade.score : now.score <= grade.score);
        if (distanceNow > distance || (distanceNow == distance && !scoreTowards)) {
            c = before;
            continue;
        }
        grade = now;
        distance = distanceNow;
    }
    return distance == 0;
}

// Changes the candidate until it has exactly one solution, or gives up after a few changes:
// `solved` is the solver's answer on it as it stands, and the answer on the candidate returned.
SolveResult Maker::MendToUnique(Candidate& c, SolveResult solved, bool moveBlocks)
{
    SolveLimits limits;
    limits.maxSteps = kSolveSteps;
    limits.cancel = cancel_;
    for (int i = 0; i < kMendings && solved.verdict == Verdict::Several; ++i) {
        // Of the two solutions found, the one that is not the intended one.
        Solution mine;
        for (const PlacedMirror& m : c.planted)
            mine.push_back({m, false});
        std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a.mirror.field < b.mirror.field; });
        const Solution& other = solved.solutions[0] == mine ? solved.solutions[1] : solved.solutions[0];
        // A block or a sector border first, where the level has them, since they keep the beams;
        // else the beams take another way where the two solutions differ.
        if (!Mend(c, other, moveBlocks) && !RerouteWhereTheyDiffer(c, solved.differing))
            return solved;
        solved = Solve(c.level, limits);
    }
    return solved;
}

Attempt Maker::Make()
{
    Attempt attempt;
    Candidate c;
    c.level.sectors = s_.sectors;
    TMapRecord& r = c.level.record;
    r.Size = s_.size;
    r.Mode = s_.mode;
    // On a 4 x 4 board the walls pin a long beam, so half of the candidates there have their
    // solution grown; on larger boards such a beam has detours and its levels are seldom unique.
    const bool grow = s_.size == 2 && s_.sectors == SectorRule::None && s_.grade != Grade::Easy && rng_.Below(2) == 0;
    if (!Lay(c) || !(grow ? Grow(c) : Plant(c)))
        return attempt;
    if (s_.sectors != SectorRule::None)
        PaintSectors(c);
    SolveLimits limits;
    limits.maxSteps = kSolveSteps;
    limits.cancel = cancel_;
    const SolveResult solved = MendToUnique(c, Solve(c.level, limits), false);
    if (solved.verdict != Verdict::Unique)
        return attempt;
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
            return attempt;
    }
    GradeResult grade = GradeLevel(c.level, limits);
    if (!Steer(c, grade)) {
        MarkMiss(attempt, s_.grade, grade.grade, Ranked(c, grade).grade);
        return attempt;
    }
    HandOut(attempt, c.level, grade);
    return attempt;
}

// What a level tells a player beside its exits is exactly the reflection counts (`bounces`) and
// the mirror limits (`limits`) asked for: no start objects, no sector rule.
bool OnlyTheseTell(const GeneratorSettings& s, bool bounces, bool limits)
{
    const GameMode mode = GameModeOf(s.mode);
    const bool objects = mode.startObjects && s.objects > 0;
    return s.sectors == SectorRule::None && mode.bounces == bounces && mode.mirrorLimits == limits && !objects;
}

// One laser with a count and nothing else to go by.
bool OnlyACountPins(const GeneratorSettings& s) { return s.lasers == 1 && OnlyTheseTell(s, true, false); }

// One laser with mirror limits and nothing else to go by.
bool OnlyLimitsPin(const GeneratorSettings& s) { return s.lasers == 1 && OnlyTheseTell(s, false, true); }

// One laser in a mode with counts and nothing else to go by (no limits, no start objects, no
// sector rule): a level is where the laser stands, where its beam leaves and its count. On a 4 x 4
// board there are few enough of them (16 places, 16 exits, counts 0 to 64, of which those above
// the 22 turns an empty board has room for the solver refuses before any step) to try every one,
// so a grade that none has is shown missing rather than merely not found. Attempt j tries the j-th level of an order the seed shuffles.
ShuffledOrder TriedWhole(const GeneratorSettings& s)
{
    if (s.size != 2 || !OnlyACountPins(s))
        return {};
    const int side = 2 * s.size;
    const uint64_t ports = RingPorts(side).size();
    return {ports * ports * (4 * uint64_t(side) * side + 1), s.seed};
}

// The level of `index` in the whole space, solved and graded.
Attempt TryLevel(const GeneratorSettings& s, uint64_t index, const std::atomic<bool>* cancel)
{
    Attempt attempt;
    const int side = 2 * s.size;
    const std::vector<RingPort> ring = RingPorts(side);
    const RingPort& laser = ring[index % ring.size()];
    index /= ring.size();
    const Field exit = ring[index % ring.size()].at;
    const int32_t count = int32_t(index / ring.size());
    Level level = MakePlayLevel({}, s.sectors);
    TMapRecord& r = level.record;
    r.Size = s.size;
    r.Mode = s.mode;
    r.Lasers[Green] = {true, laser.at.x, laser.at.y, exit.x, exit.y, int32_t(laser.direction)};
    r.Bounces[Green] = count;
    // The solver's own limits: a level it cannot decide leaves the space unsettled, and then no
    // grade is said to be missing.
    SolveLimits limits;
    limits.cancel = cancel;
    const SolveResult solved = Solve(level, limits);
    attempt.unsettled = solved.verdict == Verdict::Unknown;
    if (solved.verdict != Verdict::Unique)
        return attempt;
    const GradeResult grade = GradeLevel(level, limits);
    std::vector<PlacedMirror> planted;
    for (const SolutionMirror& m : solved.solutions.front())
        planted.push_back(m.mirror);
    const Grade ranked = RankedGrade(s, level, planted, grade.grade);
    if (ranked != s.grade)
        MarkMiss(attempt, s.grade, grade.grade, ranked);
    else
        HandOut(attempt, level, grade);
    return attempt;
}

}  // namespace

size_t FirstLevelToTry(const GeneratorSettings& settings, const std::vector<Grade>& grades)
{
    for (size_t i = 0; i < grades.size(); ++i) {
        GeneratorSettings one = settings;
        one.grade = grades[i];
        if (CheckSettings(one) != SettingsProblem::None || FindObstacle(one) != Obstacle::None)
            return i;
    }
    return 0;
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

bool OnlyExitsPin(const GeneratorSettings& s)
{
    return OnlyTheseTell(s, false, false);
}

int MostBeamsThatNeverPin(int32_t size)
{
    // Every level was tried: four beams straight across a 4 x 4 board fill it and have one
    // solution, while a 6 x 6 board leaves four beams room for a way round in every level. On
    // 8 x 8 four lasers have too many levels to try, so only three are known never to pin.
    return size == 3 ? 4 : 3;
}

Obstacle FindObstacle(const GeneratorSettings& s)
{
    // A lone beam on an open board: the straight way has a detour round a neighbouring row, the
    // way with one turn one with three, and a way with two turns another place for its middle
    // stretch (every board is at least 4 fields wide). More beams never pinned each other in any
    // level tried, up to MostBeamsThatNeverPin.
    if (OnlyExitsPin(s) && s.lasers <= MostBeamsThatNeverPin(s.size))
        return Obstacle::NothingPinsTheBeams;
    // A lone count on a board wider than 4: every level of it was tried, and from a count of 2 up
    // each has another way with the same count (on 4 x 4 the walls pin a few long ones).
    if (OnlyACountPins(s) && s.size > 2 && s.grade != Grade::Easy)
        return Obstacle::OneCountNeverPins;
    // Limits alone leave a lone beam its simplest way: every level of them was tried too.
    if (OnlyLimitsPin(s) && s.grade != Grade::Easy)
        return Obstacle::OnlyLimitsNeverPin;
    return Obstacle::None;
}

Shortfall FindShortfall(const GeneratorSettings& s, const GenerateResult& result)
{
    if (result.status != GenerateStatus::NotMet)
        return Shortfall::None;
    if (OnlyExitsPin(s))
        return Shortfall::OnlyExits;
    if (result.tooEasy > result.tooHard)
        return s.sectors == SectorRule::None && s.grade != Grade::Easy ? Shortfall::PlainWithoutSectors
                                                                      : Shortfall::Easier;
    if (result.tooHard > 0)
        return Shortfall::Harder;
    return Shortfall::NoneUnique;
}

bool TakesTheSimplestPath(const Level& level, int laser, const Beam& beam)
{
    const TMapRecord& r = level.record;
    const TLaserRecord& l = r.Lasers[laser];
    if (!l.Present || beam.outcome != BeamOutcome::Leaves || l.Direction < 1 || l.Direction > 4)
        return false;
    const StartBoard start = MakeStartBoard(r);
    const int side = start.side;
    const std::optional<Field> first = FirstField({l.X, l.Y}, Direction(l.Direction), side);
    if (!first)
        return false;
    // A way a player does not see at the first look is found only by supposing.
    if (NoWayInSight(level, LaserColour(laser)))
        return false;
    const Field exit{l.ExitX, l.ExitY};
    const bool counted = r.HasBounces();
    const int wanted = counted ? r.Bounces[laser] : -1;
    // The cheapest (turns, fields) ways out through the exit, over every path the start board
    // allows, a field being free to turn the beam whatever another stretch of the path does there,
    // and how many there are (one, or more). The states carry their turns, so a state's cost is its
    // fields alone, and a state's count is settled when it is taken from the queue.
    constexpr int kMaxTurns = 4 * kMaxBoardSide * kMaxBoardSide;
    if (counted && (wanted < 0 || wanted > kMaxTurns))
        return false;
    const int layers = counted ? wanted + 1 : kMaxTurns + 1;
    using Cost = std::tuple<int, int, int, int, int>;  // turns, fields, x, y, direction
    std::priority_queue<Cost, std::vector<Cost>, std::greater<>> open;
    const size_t states = size_t(layers) * kMaxBoardSide * kMaxBoardSide * 4;
    std::vector<int> fields(states, std::numeric_limits<int>::max());
    std::vector<uint8_t> ways(states, 0);  // shortest ways to the state, counted up to two
    std::vector<uint8_t> done(states, 0);
    const auto key = [](int t, int x, int y, int d) {
        return ((size_t(t) * kMaxBoardSide + size_t(x)) * kMaxBoardSide + size_t(y)) * 4 + size_t(d - 1);
    };
    std::optional<std::pair<int, int>> best;
    int bestWays = 0;
    const auto reach = [&](int t, int n, Field f, int d, uint8_t count) {
        if (!OnBoard(f, side)) {
            if (f != exit || (counted && t != wanted))
                return;
            const std::pair<int, int> cost{t, n};
            if (!best || cost < *best) {
                best = cost;
                bestWays = count;
            } else if (cost == *best) {
                bestWays = std::min(2, bestWays + count);
            }
            return;
        }
        if (t >= layers)
            return;
        const size_t k = key(t, f.x, f.y, d);
        if (n < fields[k]) {
            fields[k] = n;
            ways[k] = count;
            open.push({t, n, f.x, f.y, d});
        } else if (n == fields[k]) {
            ways[k] = uint8_t(std::min(2, ways[k] + count));
        }
    };
    reach(0, 1, *first, l.Direction, 1);
    while (!open.empty()) {
        const auto [t, n, x, y, d] = open.top();
        open.pop();
        if (best && !counted && std::make_pair(t, n) > *best)
            break;
        const size_t k = key(t, x, y, d);
        if (done[k])
            continue;
        done[k] = 1;
        const Piece piece = start.pieces[x][y];
        if (piece == Piece::Block)
            continue;
        std::vector<std::pair<int, int>> next;  // direction on, turns added
        if (IsMirror(piece))
            next.push_back({int(Turn(piece, Direction(d))), 1});
        else {
            next.push_back({d, 0});
            if (start.Free({x, y}))
                for (const Piece p : {Piece::Slash, Piece::Backslash})
                    next.push_back({int(Turn(p, Direction(d))), 1});
        }
        for (const auto& [on, turn] : next)
            reach(t + turn, n + 1, Next({x, y}, Direction(on)), on, ways[k]);
    }
    const std::pair<int, int> mine{beam.reflections, int(beam.path.size())};
    if (best && *best == mine && bestWays == 1)
        return true;
    // The search above lets a field act one way on one pass and another way on the next, so
    // its cheapest ways may be no ways at all. Ways a board can hold (each field one content),
    // other than the beam's own, as simple as it or simpler, looked for one by one:
    const int leaving = LeavingNumber(exit, side);
    if (leaving == 0)
        return false;
    uint8_t laid[kMaxBoardSide][kMaxBoardSide] = {};
    uint8_t arrived[kMaxBoardSide][kMaxBoardSide] = {};
    std::vector<Field> fieldsOn;  // the way so far
    std::vector<Field> beamFields;
    for (const BeamStep& step : beam.path)
        beamFields.push_back(step.field);
    constexpr int kMostSteps = 200'000;  // past this, the beam counts as simplest: a level is never
    int steps = 0;                       // called worth playing on a guess
    bool another = false;
    const auto simpler = [&](int t, int n) {
        return counted ? t == wanted && n <= mine.second : std::make_pair(t, n) <= mine;
    };
    const auto walk = [&](auto&& self, Field f, int d, int t, int n) -> void {
        if (another || ++steps > kMostSteps)
            return;
        fieldsOn.push_back(f);
        if (!OnBoard(f, side)) {
            if (f == exit && d == leaving && simpler(t, n) && fieldsOn != beamFields)
                another = true;
            fieldsOn.pop_back();
            return;
        }
        const uint8_t bit = uint8_t(1u << (d - 1));
        if (arrived[f.x][f.y] & bit) {
            fieldsOn.pop_back();
            return;
        }
        arrived[f.x][f.y] |= bit;
        const bool free = start.Free(f);
        const uint8_t options = !free ? FixedBits(start.pieces[f.x][f.y])
                                : laid[f.x][f.y] != 0 ? laid[f.x][f.y] : uint8_t(kEmptyBit | kMirrorBits);
        for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash}) {
            if (!(options & ContentBit(kind)))
                continue;
            const int on = Turn(kind, d);
            const int turns = t + IsMirror(kind);
            const int least = MinTurns(f.x, f.y, on, exit, leaving);
            const int moves = std::abs(exit.x - f.x) + std::abs(exit.y - f.y);
            if (counted ? !TurnsFit(least, wanted - turns) || n + moves > mine.second
                        : std::make_pair(turns + least, n + moves) > mine)
                continue;
            const bool first = free && laid[f.x][f.y] == 0;
            if (first)
                laid[f.x][f.y] = ContentBit(kind);
            self(self, Field{f.x + StepX(on), f.y + StepY(on)}, on, turns, n + 1);
            if (first)
                laid[f.x][f.y] = 0;
        }
        arrived[f.x][f.y] = uint8_t(arrived[f.x][f.y] & ~bit);
        fieldsOn.pop_back();
    };
    walk(walk, *first, l.Direction, 0, 1);
    return steps > kMostSteps || !another;
}

bool ParseCurve(const std::string& text, std::vector<CurveStep>& curve)
{
    std::vector<CurveStep> read;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const size_t colon = part.find(':');
        if (colon == std::string::npos)
            return false;
        CurveStep step;
        if (!ParseGrade(part.substr(0, colon).c_str(), step.grade))
            return false;
        const std::string number = part.substr(colon + 1);
        if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        step.count = std::stoi(number);
        read.push_back(step);
        at = comma + 1;
    }
    const bool any = std::any_of(read.begin(), read.end(), [](const CurveStep& c) { return c.count > 0; });
    if (!any)
        return false;
    // Easiest first, whatever order the text gives.
    std::stable_sort(read.begin(), read.end(), [](const CurveStep& a, const CurveStep& b) { return a.grade < b.grade; });
    curve = std::move(read);
    return true;
}

GenerateResult GenerateLevel(const GeneratorSettings& settings, const GenerateOptions& options)
{
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    GenerateResult result;
    result.problem = CheckSettings(settings);
    if (result.problem != SettingsProblem::None) {
        result.status = GenerateStatus::BadSettings;
        return result;
    }
    result.obstacle = FindObstacle(settings);
    if (result.obstacle != Obstacle::None) {
        result.status = GenerateStatus::Impossible;
        return result;
    }
    GeneratorSettings s = settings;
    if (!GameModeOf(s.mode).startObjects)
        s.objects = 0;

    // Attempt j is a pure function of (settings, seed, j); the level is the one of the lowest j
    // that succeeds, whichever thread gets there first. Once one is found the time limit no
    // longer stops the attempts below it, so the level never depends on the machine's speed.
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> best{UINT64_MAX};
    std::atomic<uint64_t> made{0};
    std::atomic<uint64_t> tooEasy{0}, tooHard{0}, tooPlain{0};
    std::atomic<bool> timeUp{false};
    std::mutex lock;
    std::optional<std::pair<TMapRecord, GradeResult>> found;
    const auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    const ShuffledOrder whole = TriedWhole(s);
    uint64_t maxAttempts = options.maxAttempts == 0 ? UINT64_MAX : options.maxAttempts;
    if (whole.size > 0)
        maxAttempts = std::min(maxAttempts, whole.size);
    std::atomic<uint64_t> unsettled{0}, repeats{0};
    const auto work = [&] {
        for (;;) {
            if (options.seconds > 0 && best.load() == UINT64_MAX && elapsed() > options.seconds)
                timeUp = true;
            if (timeUp && best.load() == UINT64_MAX)
                return;
            const uint64_t j = next.fetch_add(1);
            if (j >= maxAttempts || j > best.load() || cancelled())
                return;
            Attempt attempt = whole.size > 0 ? TryLevel(s, whole.At(j), options.cancel)
                                             : Maker(s, Mix(s.seed ^ Mix(j + 1)), options.cancel).Make();
            unsettled += attempt.unsettled ? 1 : 0;
            const uint64_t done = made.fetch_add(1) + 1;
            if (options.progress)
                options.progress(done);
            tooEasy += attempt.tooEasy ? 1 : 0;
            tooHard += attempt.tooHard ? 1 : 0;
            tooPlain += attempt.plain ? 1 : 0;
            if (!attempt.level)
                continue;
            if (std::find(options.avoid.begin(), options.avoid.end(), attempt.level->first) != options.avoid.end()) {
                ++repeats;
                continue;
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (j < best.load()) {
                best = j;
                found = std::move(attempt.level);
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
    result.seconds = elapsed();
    if (cancelled()) {
        result.status = GenerateStatus::Cancelled;
        return result;
    }
    if (!found && whole.size > 0 && made.load() == whole.size && unsettled.load() == 0) {
        result.status = GenerateStatus::Impossible;
        result.obstacle = repeats.load() > 0 ? Obstacle::AllInTheSeries : Obstacle::NoLevelHasTheGrade;
        result.attempts = made.load();
        result.repeats = repeats.load();
        return result;
    }
    if (!found) {
        result.status = GenerateStatus::NotMet;
        result.attempts = made.load();
        result.tooEasy = tooEasy.load();
        result.tooHard = tooHard.load();
        result.tooPlain = tooPlain.load();
        result.repeats = repeats.load();
        return result;
    }
    result.status = GenerateStatus::Made;
    result.record = found->first;
    result.grade = found->second;
    result.attempts = best.load() + 1;
    return result;
}

}  // namespace rb
